// Many starts of the program while it saves a large tab: each start is the real program
// (VX_PROGRAM_DIR, or VX_BENCH_PROGRAM_DIR when set), started with a file of its own, which it
// hands to the running program (this benchmark's main window, which holds the program folder's
// lock and listens on its channel) and ends. The starts come evenly over a few seconds; the first as the save of a 64 MB tab
// begins. The counters:
//   held_s            the longest stretch in which the window did not answer, from the save to
//                     the last file's tab (the aim: under half a second)
//   opened            the handed files that opened in a tab of their own (the aim: all)
//   ended             the starts that ended having handed their file over (the aim: all)
//   save_s            the save's own seconds
//   last_end_s        from the save's end to the end of the last start, and
//   last_tab_s        to the last tab (the aim for both: within seconds of the save's end,
//                     however many came during it)
//   longest_start_s   the longest any one start took from its launch to its end
//   start_cpu_s       the processor time a start took, on average, and
//   start_cpu_most_s  the most any one took (what the starts cost the machine)
// The starts are launched at their times by a thread of the benchmark's own, and their ends
// noted by another: the window's event loop, which the machine's load slows down like any
// other, delays neither.
//
// Arguments: the starts, and the seconds over which they come. The main window runs on Qt's
// offscreen platform, and so do the starts.

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/tab_loading_window.h"
#include "platform/single_instance.h"
#include "support/main_window_fixture.h"

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QTemporaryDir& benchDir()
{
    static QTemporaryDir dir;
    return dir;
}

bool writeScript(const QString& path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray line = "\tB_GiveInvItems (self, other, ItMi_Gold, 1); // a line of a script\r\n";
    for (qint64 written = 0; written < bytes; written += line.size()) {
        if (f.write(line) != line.size())
            return false;
    }
    return true;
}

// One start: when it was launched and when it ended (ms on the run's clock, -1: not), whether
// it ended having handed its file over, and the processor time it took.
struct Start {
    pid_t pid = -1;
    qint64 launchedAt = -1;
    qint64 endedAt = -1;
    bool handedOver = false;
    double cpuSeconds = 0;
};

// The starts, launched evenly over `overMs` by a thread of their own and waited for by
// another, so that neither the launches nor the times of their ends wait for the event loop of
// the window (which the machine's load may slow down like any other); a start is spawned
// without copying this large process.
class Starts {
public:
    Starts(const QString& program, const QStringList& files, int overMs, const QElapsedTimer& clock)
        : program_(QFile::encodeName(program)), overMs_(overMs), clock_(clock), starts_(files.size())
    {
        for (const QString& f : files)
            files_.push_back(QFile::encodeName(f));
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
                environment_.emplace_back(*e);
        }
        environment_.emplace_back("QT_QPA_PLATFORM=offscreen");
    }
    ~Starts() { finish(); }

    void begin()
    {
        launcher_ = std::thread([this] { launch(); });
        reaper_ = std::thread([this] { reap(); });
    }
    bool allEnded() const { return ended_ == int(starts_.size()); }
    // Kills the starts that have not ended, and gives what each did.
    std::vector<Start> finish()
    {
        stop_ = true;
        if (launcher_.joinable())
            launcher_.join();
        {
            const std::lock_guard<std::mutex> locked(mutex_);
            for (const Start& s : starts_) {
                if (s.pid > 0 && s.endedAt < 0)
                    ::kill(s.pid, SIGKILL);
            }
        }
        if (reaper_.joinable())
            reaper_.join();
        const std::lock_guard<std::mutex> locked(mutex_);
        return starts_;
    }

private:
    void launch()
    {
        std::vector<char*> envp;
        for (std::string& e : environment_)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const auto t0 = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < starts_.size() && !stop_; ++i) {
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(overMs_ * qint64(i) / qint64(starts_.size())));
            char* argv[] = {program_.data(), files_[i].data(), nullptr};
            const std::lock_guard<std::mutex> locked(mutex_);
            pid_t pid = -1;
            if (posix_spawn(&pid, program_.constData(), &actions, nullptr, argv, envp.data()) == 0) {
                starts_[i].pid = pid;
                starts_[i].launchedAt = clock_.elapsed();
            } else {
                starts_[i].endedAt = clock_.elapsed();  // (failed at once)
                ++ended_;
            }
            ++launched_;
        }
        posix_spawn_file_actions_destroy(&actions);
        launchDone_ = true;
    }

    void reap()
    {
        while (ended_ < int(starts_.size())) {
            int status = 0;
            rusage usage{};
            const pid_t pid = ::wait4(-1, &status, 0, &usage);
            if (pid < 0) {
                if (errno == ECHILD && launchDone_ && ended_ >= launched_)
                    break;  // none left, none to come
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            const qint64 now = clock_.elapsed();
            const std::lock_guard<std::mutex> locked(mutex_);
            for (Start& s : starts_) {
                if (s.pid != pid)
                    continue;
                s.endedAt = now;
                s.handedOver = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                s.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
                ++ended_;
            }
        }
    }

    QByteArray program_;
    std::vector<QByteArray> files_;
    std::vector<std::string> environment_;
    const int overMs_;
    const QElapsedTimer& clock_;
    std::mutex mutex_;
    std::vector<Start> starts_;
    std::atomic<int> launched_{0};
    std::atomic<int> ended_{0};
    std::atomic<bool> launchDone_{false};
    std::atomic<bool> stop_{false};
    std::thread launcher_, reaper_;
};

void BM_StartsDuringASave(benchmark::State& state)
{
    const int starts = int(state.range(0));
    const int overMs = int(state.range(1)) * 1000;
    // The program folder: this build's, or another build's to compare with
    // (VX_BENCH_PROGRAM_DIR).
    const QString folder = qEnvironmentVariable("VX_BENCH_PROGRAM_DIR", QStringLiteral(VX_PROGRAM_DIR));
    const QString program = folder + QStringLiteral("/vyxtrelda");
    if (!QFile::exists(program)) {
        state.SkipWithError("the program is not built");
        return;
    }
    const QString large = benchDir().filePath(QStringLiteral("Large.d"));
    QStringList files;
    for (int i = 0; i < starts; ++i)
        files.append(benchDir().filePath(QStringLiteral("Handed_%1.d").arg(i)));
    if (!writeScript(large, 64'000'000) ||
        !std::all_of(files.cbegin(), files.cend(), [](const QString& f) { return writeScript(f, 4000); })) {
        state.SkipWithError("cannot write the files");
        return;
    }
    MainWindowFixture window;
    window.setUp();
    window.form->resize(1280, 800);
    window.form->show();
    Form17 = new TForm17();
    // The running program of the program folder the starts come from.
    vx::SingleInstance guard(vx::SingleInstance::identifierFor(folder), vx::SingleInstance::lockFileFor(folder));
    if (!guard.listen()) {
        state.SkipWithError("the program runs on its folder: it would take the files");
        return;
    }
    window.form->AttachSingleInstance(&guard);
    QApplication::processEvents();

    double held = 0, save = 0, lastEnd = 0, lastTab = 0, longestStart = 0, startCpu = 0, startCpuMost = 0;
    int opened = 0, ended = 0;
    for (auto _ : state) {
        window.dialogs->answers = {0, 0};
        window.form->OpenFile(large, false);
        QApplication::processEvents();
        if (Edits.size() != 1) {
            state.SkipWithError("the large file did not open");
            break;
        }
        Edits[0].Edit->insertAt(QStringLiteral("// saved\r\n"), 0, 0);

        QElapsedTimer clock;
        Starts launched(program, files, overMs, clock);
        const auto allOpen = [&] { return Edits.size() == starts + 1; };
        qint64 saveEnd = 0;
        qint64 tabsAt = -1;
        held = benchbase::longestHoldDuring([&] {
            clock.start();
            launched.begin();
            if (!window.form->SaveMyFile(0, false))
                state.SkipWithError("the tab was not saved");
            saveEnd = clock.elapsed();
            // A bound, far past any aim: what has not come by then is counted as missing.
            while ((!allOpen() || !launched.allEnded()) && clock.elapsed() < 180'000) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                if (tabsAt < 0 && allOpen())
                    tabsAt = clock.elapsed();
            }
        });
        const std::vector<Start> done = launched.finish();
        save = double(saveEnd) / 1000;
        opened = int(Edits.size()) - 1;
        ended = 0;
        qint64 last = 0, longest = 0;
        double cpu = 0;
        startCpuMost = 0;
        for (const Start& s : done) {
            if (s.endedAt < 0)
                continue;
            ended += s.handedOver ? 1 : 0;
            last = std::max(last, s.endedAt);
            longest = std::max(longest, s.endedAt - s.launchedAt);
            cpu += s.cpuSeconds;
            startCpuMost = std::max(startCpuMost, s.cpuSeconds);
        }
        startCpu = done.empty() ? 0 : cpu / double(done.size());
        lastEnd = double(last - saveEnd) / 1000;
        lastTab = tabsAt < 0 ? -1 : double(tabsAt - saveEnd) / 1000;
        longestStart = double(longest) / 1000;
        state.PauseTiming();
        while (!Edits.isEmpty())
            window.form->CloseFile(Edits.size() - 1);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["held_s"] = held;
    state.counters["opened"] = opened;
    state.counters["ended"] = ended;
    state.counters["save_s"] = save;
    state.counters["last_end_s"] = lastEnd;
    state.counters["last_tab_s"] = lastTab;
    state.counters["longest_start_s"] = longestStart;
    state.counters["start_cpu_s"] = startCpu;
    state.counters["start_cpu_most_s"] = startCpuMost;
    delete Form17;
    Form17 = nullptr;
    window.tearDown();
}

}  // namespace

BENCHMARK(BM_StartsDuringASave)->Args({200, 10})->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return benchbase::runWindowBenchmarks(argc, argv);
}
