#pragma once
// The one way outside programs are started. The game, its editor and tools are Windows
// programs: on Windows they start directly; elsewhere they start through Wine (found on
// the search path; Wine itself honours WINEPREFIX). Native programs (ours) start directly
// everywhere. A program always gets an argument list and a working folder of its own and
// is never run through a shell.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {

struct ProgramCall {
    QString program;          // full path of the executable
    QStringList arguments;
    QString workingFolder;    // empty: the program's own folder
};

struct RunOutcome {
    bool started = false;
    bool finished = false;    // ended by itself within the time allowed
    bool timedOut = false;    // was ended because it ran too long
    bool crashed = false;
    int exitCode = -1;
    QString error;            // why it could not start or did not end normally; empty when fine
    bool normalExit() const { return started && finished && !crashed && exitCode == 0; }
};

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;

    // Empty when the program can be started here, else the reason (missing program,
    // missing Wine for a Windows program).
    virtual QString whyNotRunnable(const QString& program) const = 0;
    bool canRun(const QString& program) const { return whyNotRunnable(program).isEmpty(); }

    // Starts the program and leaves it running on its own.
    virtual bool startDetached(const ProgramCall& call, QString* error) = 0;

    // Starts the program and waits until it ends, at most timeoutMs (then it is ended).
    virtual RunOutcome runAndWait(const ProgramCall& call, int timeoutMs) = 0;

    // Starts the program and hands back the running process, whose finished() signal tells
    // when it ends; nullptr (with the reason) when it could not start.
    virtual std::unique_ptr<QProcess> startWatched(const ProgramCall& call, QString* error) = 0;
};

// The desktop runner.
class DesktopProgramRunner : public ProgramRunner {
public:
    // winePath: the Wine executable to use for Windows programs off Windows; empty means
    // "look for wine on the search path".
    explicit DesktopProgramRunner(QString winePath = {});

    QString whyNotRunnable(const QString& program) const override;
    bool startDetached(const ProgramCall& call, QString* error) override;
    RunOutcome runAndWait(const ProgramCall& call, int timeoutMs) override;
    std::unique_ptr<QProcess> startWatched(const ProgramCall& call, QString* error) override;

    // True when this program is a Windows executable that needs Wine here.
    bool needsWine(const QString& program) const;
    // The executable and arguments actually started for a call.
    void resolve(const ProgramCall& call, QString& executable, QStringList& arguments, QString& folder) const;

private:
    QString wine() const;
    QString winePath_;
};

// The reasons the desktop runner gives, with %1 for the program and %2 for an exit code.
enum class RunnerText { NotFound, NeedsWine, NotExecutable, TimedOut, Crashed, ExitCode };
// The program installs the texts of its interface language; without them the reasons are in
// English. A text from `texts` without its places (%1, and %2 for the exit code) counts as
// missing.
void setRunnerTexts(std::function<QString(RunnerText)> texts);
QString runnerText(RunnerText which);
// Why a program that ended did not end normally: it crashed, or its exit code is not 0 (the
// runner's texts, naming the program's file name); empty for a normal end.
QString endedReason(const QString& program, bool crashed, int exitCode);

// The program's runner (the desktop one unless another was installed).
ProgramRunner& programRunner();
// Installs a runner (ownership passes); nullptr brings back the desktop one.
void installProgramRunner(std::unique_ptr<ProgramRunner> runner);

}  // namespace vx
