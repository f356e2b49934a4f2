/*
 * Starts outside programs through a ProgramRunner held in one process-wide slot, a
 * DesktopProgramRunner unless another was installed. Each start first asks whyNotRunnable. Then
 * resolve turns the call into the executable, arguments and folder actually used, putting Wine in
 * front of a Windows program off Windows. Failure reasons come from runnerText, which takes the
 * installed interface texts when they keep their placeholders and the English ones otherwise.
 */
#include "platform/program_runner.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace vx {

namespace {
std::function<QString(RunnerText)>& runnerTexts()
{
    static std::function<QString(RunnerText)> texts;
    return texts;
}
}  // namespace

void setRunnerTexts(std::function<QString(RunnerText)> texts) { runnerTexts() = std::move(texts); }

QString runnerText(RunnerText which)
{
    if (runnerTexts()) {
        // A text without the places for the program's name (and the exit code) would leave
        // them out: the English one stands in for it.
        const QString text = runnerTexts()(which);
        // E.g. a translated NotFound text without %1 would drop the program's name, so the English
        // one is used; ExitCode also needs %2.
        if (text.contains(QLatin1String("%1")) && (which != RunnerText::ExitCode || text.contains(QLatin1String("%2"))))
            return text;
    }
    switch (which) {
    case RunnerText::NotFound: return QStringLiteral("The program %1 was not found.");
    case RunnerText::NeedsWine: return QStringLiteral("%1 is a Windows program; Wine is needed to start it and was not found.");
    case RunnerText::NotExecutable: return QStringLiteral("The program %1 cannot be executed.");
    case RunnerText::TimedOut: return QStringLiteral("The program %1 did not end in time and was stopped.");
    case RunnerText::Crashed: return QStringLiteral("The program %1 ended abnormally.");
    case RunnerText::ExitCode: return QStringLiteral("The program %1 ended with code %2.");
    }
    return {};
}

DesktopProgramRunner::DesktopProgramRunner(QString winePath) : winePath_(std::move(winePath)) {}

QString DesktopProgramRunner::wine() const
{
    if (!winePath_.isEmpty())
        return winePath_;
    // Empty when wine is not on the search path; whyNotRunnable then reports NeedsWine.
    return QStandardPaths::findExecutable(QStringLiteral("wine"));
}

bool DesktopProgramRunner::needsWine(const QString& program) const
{
#ifdef Q_OS_WIN
    Q_UNUSED(program);
    return false;
#else
    // Decided by the suffix alone, ignoring case, so "GOTHIC2.EXE" counts too.
    return program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)
        || program.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive);
#endif
}

QString DesktopProgramRunner::whyNotRunnable(const QString& program) const
{
    const QFileInfo fi(program);
    if (program.isEmpty() || !fi.exists() || fi.isDir())
        return runnerText(RunnerText::NotFound).arg(program);
    // A program started through Wine needs no executable bit of its own, only an executable Wine.
    if (needsWine(program)) {
        const QString w = wine();
        if (w.isEmpty() || !QFileInfo(w).isExecutable())
            return runnerText(RunnerText::NeedsWine).arg(fi.fileName());
        return {};
    }
    if (!fi.isExecutable())
        return runnerText(RunnerText::NotExecutable).arg(program);
    return {};
}

void DesktopProgramRunner::resolve(const ProgramCall& call, QString& executable, QStringList& arguments,
                                   QString& folder) const
{
    folder = call.workingFolder.isEmpty() ? QFileInfo(call.program).absolutePath() : call.workingFolder;
    if (needsWine(call.program)) {
        executable = wine();
        // E.g. "/g/System/Gothic2.exe" with ["-a"] becomes wine with ["/g/System/Gothic2.exe",
        // "-a"], run in "/g/System" when no folder was given.
        arguments = QStringList{call.program} + call.arguments;
    } else {
        executable = call.program;
        arguments = call.arguments;
    }
}

namespace {
void prepare(QProcess& p, const QString& exe, const QStringList& args, const QString& folder)
{
    p.setProgram(exe);
    p.setArguments(args);
    p.setWorkingDirectory(folder);
    // The program's output goes to this program's own output and error, and it reads this
    // program's input.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
}
}  // namespace

bool DesktopProgramRunner::startDetached(const ProgramCall& call, QString* error)
{
    const QString why = whyNotRunnable(call.program);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    QString exe, folder;
    QStringList args;
    resolve(call, exe, args, folder);
    // A detached start gets only the program, arguments and folder; the process runs on after this
    // QProcess is gone.
    QProcess p;
    p.setProgram(exe);
    p.setArguments(args);
    p.setWorkingDirectory(folder);
    if (!p.startDetached()) {
        if (error)
            *error = p.errorString();
        return false;
    }
    return true;
}

RunOutcome DesktopProgramRunner::runAndWait(const ProgramCall& call, int timeoutMs)
{
    RunOutcome r;
    r.error = whyNotRunnable(call.program);
    if (!r.error.isEmpty())
        return r;
    QString exe, folder;
    QStringList args;
    resolve(call, exe, args, folder);
    QProcess p;
    prepare(p, exe, args, folder);
    p.start();
    if (!p.waitForStarted()) {
        r.error = p.errorString();
        return r;
    }
    r.started = true;
    if (!p.waitForFinished(timeoutMs)) {
        r.timedOut = true;
        // After the kill the process gets up to 3 s more to end; the outcome stays timed out, with
        // finished false and exitCode -1.
        p.kill();
        p.waitForFinished(3000);
        r.error = runnerText(RunnerText::TimedOut).arg(QFileInfo(call.program).fileName());
        return r;
    }
    r.finished = true;
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.error = endedReason(call.program, r.crashed, r.exitCode);
    return r;
}

QString endedReason(const QString& program, bool crashed, int exitCode)
{
    const QString name = QFileInfo(program).fileName();
    // A crash is reported before any exit code.
    if (crashed)
        return runnerText(RunnerText::Crashed).arg(name);
    if (exitCode != 0)
        return runnerText(RunnerText::ExitCode).arg(name).arg(exitCode);
    return {};
}

std::unique_ptr<QProcess> DesktopProgramRunner::startWatched(const ProgramCall& call, QString* error)
{
    const QString why = whyNotRunnable(call.program);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return nullptr;
    }
    QString exe, folder;
    QStringList args;
    resolve(call, exe, args, folder);
    auto p = std::make_unique<QProcess>();
    prepare(*p, exe, args, folder);
    p->start();
    if (!p->waitForStarted()) {
        if (error)
            *error = p->errorString();
        return nullptr;
    }
    // The caller owns the process; it has no QObject parent.
    return p;
}

namespace {
std::unique_ptr<ProgramRunner>& slot()
{
    static std::unique_ptr<ProgramRunner> runner;
    return runner;
}
}  // namespace

ProgramRunner& programRunner()
{
    auto& r = slot();
    // Made on first use, and again after installProgramRunner(nullptr). A reference taken earlier
    // refers to the runner that was in the slot then, and that runner goes when another is
    // installed.
    if (!r)
        r = std::make_unique<DesktopProgramRunner>();
    return *r;
}

void installProgramRunner(std::unique_ptr<ProgramRunner> runner)
{
    slot() = std::move(runner);
}

}  // namespace vx
