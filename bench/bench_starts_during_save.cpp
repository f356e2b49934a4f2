// Many starts of the program while it saves a large tab: each start is the real program
// (VX_PROGRAM_DIR), started with a file of its own, which it hands to the running program (this
// benchmark's main window, which holds the program folder's lock and listens on its channel)
// and ends. The starts come evenly over a few seconds; the first as the save of a 64 MB tab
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
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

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

void BM_StartsDuringASave(benchmark::State& state)
{
    const int starts = int(state.range(0));
    const int overMs = int(state.range(1)) * 1000;
    const QString program = QStringLiteral(VX_PROGRAM_DIR "/vyxtrelda");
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
    vx::SingleInstance guard(vx::SingleInstance::identifierFor(QStringLiteral(VX_PROGRAM_DIR)),
                             vx::SingleInstance::lockFileFor(QStringLiteral(VX_PROGRAM_DIR)));
    if (!guard.listen()) {
        state.SkipWithError("the program runs on its folder: it would take the files");
        return;
    }
    window.form->AttachSingleInstance(&guard);
    QApplication::processEvents();

    double held = 0, save = 0, lastEnd = 0, lastTab = 0, longestStart = 0;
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
        std::vector<std::unique_ptr<QProcess>> processes;
        std::vector<qint64> launched, endedAt;
        QTimer launcher;
        launcher.setInterval(std::max(1, overMs / std::max(1, starts)));
        const auto launch = [&] {
            if (int(processes.size()) >= starts) {
                launcher.stop();
                return;
            }
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p->setProcessEnvironment(env);
            p->setProgram(program);
            p->setArguments({files.at(int(processes.size()))});
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(QProcess::nullDevice());
            const std::size_t index = processes.size();
            QObject::connect(p.get(), &QProcess::finished, p.get(), [&, index](int code, QProcess::ExitStatus status) {
                endedAt[index] = clock.elapsed();
                if (status == QProcess::NormalExit && code == 0)
                    ++ended;
            });
            launched.push_back(clock.elapsed());
            endedAt.push_back(-1);
            p->start();
            processes.push_back(std::move(p));
        };
        QObject::connect(&launcher, &QTimer::timeout, launch);
        ended = 0;
        qint64 saveEnd = 0;
        const auto allOpen = [&] { return Edits.size() == starts + 1; };
        const auto allEnded = [&] {
            return int(processes.size()) == starts &&
                   std::all_of(endedAt.cbegin(), endedAt.cend(), [](qint64 t) { return t >= 0; });
        };
        qint64 tabsAt = -1;
        held = benchbase::longestHoldDuring([&] {
            clock.start();
            launch();
            launcher.start();
            if (!window.form->SaveMyFile(0, false))
                state.SkipWithError("the tab was not saved");
            saveEnd = clock.elapsed();
            // A bound, far past any aim: what has not come by then is counted as missing.
            while ((!allOpen() || !allEnded()) && clock.elapsed() < 180'000) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                if (tabsAt < 0 && allOpen())
                    tabsAt = clock.elapsed();
            }
        });
        launcher.stop();
        save = double(saveEnd) / 1000;
        opened = int(Edits.size()) - 1;
        qint64 last = 0, longest = 0;
        for (std::size_t i = 0; i < processes.size(); ++i) {
            if (endedAt[i] < 0) {
                processes[i]->kill();
                processes[i]->waitForFinished(5000);
                continue;
            }
            last = std::max(last, endedAt[i]);
            longest = std::max(longest, endedAt[i] - launched[i]);
        }
        lastEnd = double(last - saveEnd) / 1000;
        lastTab = tabsAt < 0 ? -1 : double(tabsAt - saveEnd) / 1000;
        longestStart = double(longest) / 1000;
        processes.clear();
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
