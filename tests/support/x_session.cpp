/*
 * Starts a private X display for tests. The constructor checks that Xvfb, openbox and xdotool are
 * all found, starts Xvfb with -displayfd so that it picks a free display and writes the number to
 * its standard output, then starts openbox on that display and waits until it reports that it
 * manages the screen. An empty display_ means the session is not running, and why_ then holds the
 * reason. The window manager can be stopped, restarted or held while the server keeps running, and
 * the destructor ends the manager before the server.
 */
#include "support/x_session.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

XSession::XSession(QSize screen)
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString keys = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QStringList missing;
    // Every missing program is collected first, so the message names all of them at once.
    for (const auto& [program, name] : {std::pair{server, "Xvfb"}, {manager, "openbox"}, {keys, "xdotool"}})
        if (program.isEmpty())
            missing << QLatin1String(name);
    if (!missing.isEmpty()) {
        why_ = missing.join(QStringLiteral(", ")) + QStringLiteral(" not installed");
        return;
    }
    // The server takes the first free display and says its number.
    server_.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"),
                           QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    // Polling in 200 ms steps ends at the first newline, when the server exits, or after 20 s,
    // whichever comes first.
    while (!said.contains('\n') && server_.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
        server_.waitForReadyRead(200);
        said += server_.readAllStandardOutput();
    }
    bool ok = false;
    // For example "3\n" trims to "3" and gives the display ":3"; no number at all means the server
    // failed to start.
    const int number = said.trimmed().toInt(&ok);
    if (!ok) {
        why_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    display_ = QStringLiteral(":%1").arg(number);
    managerProgram_ = manager;
    // If openbox fails, clearing display_ makes isRunning() false, and why_ has already been set
    // by startManager().
    if (!startManager())
        display_.clear();
}

bool XSession::startManager()
{
    // The window manager says when it manages the screen.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    manager_.setProcessEnvironment(env);
    // openbox runs the --startup command once it manages the screen, and that command's "managing"
    // reaches the manager's output read below.
    manager_.start(managerProgram_, {QStringLiteral("--startup"), QStringLiteral("echo managing")});
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    // The output may arrive in pieces, so the word is looked for in everything gathered so far.
    while (!said.contains("managing") && manager_.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
        manager_.waitForReadyRead(200);
        said += manager_.readAllStandardOutput();
    }
    if (!said.contains("managing")) {
        why_ = QStringLiteral("openbox did not start: ") + QString::fromLocal8Bit(manager_.readAllStandardError());
        return false;
    }
    return true;
}

bool XSession::stopManager()
{
    // A held manager is let go first, so that it can act on the termination request.
    holdManager(false);
    manager_.terminate();
    if (!manager_.waitForFinished(10000)) {
        manager_.kill();
        return manager_.waitForFinished(10000);
    }
    return true;
}

void XSession::holdManager(bool hold)
{
#ifdef Q_OS_UNIX
    // A signal is sent only to a process that is running.
    if (manager_.state() == QProcess::Running)
        ::kill(pid_t(manager_.processId()), hold ? SIGSTOP : SIGCONT);
#else
    Q_UNUSED(hold);
#endif
}

XSession::~XSession()
{
    holdManager(false);
    // The manager is ended before the server; a process that ignores termination for 5 s is
    // killed.
    for (QProcess* p : {&manager_, &server_})
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished();
            }
        }
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt is pointed at this X display, and WAYLAND_DISPLAY is removed so that a program does not
    // go to a Wayland session.
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QString XSession::xdotool(const QStringList& arguments, int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // A non-zero exit gives an empty string, the same as a timeout.
    return p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed() : QString();
}
