#include "platform/process_probe.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#endif

namespace vx {

QString processStartMark(qint64 pid)
{
    if (pid <= 0)
        return {};
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h)
        return {};
    DWORD code = 0;
    FILETIME created{}, exited{}, kernel{}, user{};
    QString mark;
    if (GetExitCodeProcess(h, &code) && code == STILL_ACTIVE && GetProcessTimes(h, &created, &exited, &kernel, &user))
        mark = QString::number((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime);
    CloseHandle(h);
    return mark;
#else
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return {};
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QStringLiteral("running");  // no process table to read: the id must do
    const QByteArray line = stat.read(4096);
    // "pid (name) state ppid ..." where the name may hold blanks and parentheses: the fields
    // after the last ")" are plain.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    // fields[0] is the state (field 3), the start time is field 22.
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return {};
    return QString::fromLatin1(fields[19]);
#endif
}

bool processIsRunning(qint64 pid, const QString& mark)
{
    return !mark.isEmpty() && processStartMark(pid) == mark;
}

}  // namespace vx
