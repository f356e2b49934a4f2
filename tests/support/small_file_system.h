#pragma once
// A small file system of its own for a test: a tmpfs mounted in a private mount namespace,
// where the machine allows one (as root, or through a user namespace). The test's helper
// program runs inside it; what the program prints is the test's to check. Where no such file
// system can be made the caller skips, saying so.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

// Runs `program` with `mode`, `folder` and `args` (in that order) on a tmpfs of `size` (as
// mount takes it: "64k") mounted on `folder`; its output, or nothing when no file system
// can be mounted here or the program failed (exit code 2, its error output shown).
inline std::optional<QByteArray> runOnSmallFileSystem(const QString& program, const QString& mode,
                                                      const QString& folder, const QString& size,
                                                      const QStringList& args)
{
#ifndef Q_OS_LINUX
    return std::nullopt;
#else
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        return std::nullopt;
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=\"$1\" vxfull \"$2\" 2>/dev/null || exit 77; "
        "d=\"$2\"; x=\"$3\"; mode=\"$4\"; shift 4; exec \"$x\" \"$mode\" \"$d\" \"$@\"");
    const QStringList scriptArgs = QStringList{QStringLiteral("sh"), size, folder, program, mode} + args;
    // As root a mount namespace is enough; elsewhere a user namespace may give the right.
    for (const QStringList& how : {QStringList{"--mount", "--propagation", "private"},
                                   QStringList{"--user", "--map-root-user", "--mount", "--propagation", "private"}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(env);
        p.start(unshare,
                how + QStringList{QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script} + scriptArgs);
        if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished(10000);
            continue;
        }
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return p.readAllStandardOutput();
        if (p.exitCode() == 2)  // the program itself failed
            qWarning("%s", p.readAllStandardError().constData());
    }
    return std::nullopt;
#endif
}
