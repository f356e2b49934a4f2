/*
 * Tells whether a process recorded earlier still runs by pairing its id with a start mark.
 * processStartMark reads the start time the system keeps: the creation time on Windows, the start
 * field of /proc/<pid>/stat elsewhere. processIsRunning compares a fresh mark with the stored one,
 * so a reused id gives a different mark. processesOfProgram finds processes by program instead: by
 * image path on Windows, and elsewhere by the last three path components of any command-line
 * argument.
 */
#include "platform/process_probe.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#include <tlhelp32.h>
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
    // A process that has exited can still be opened while some handle keeps it, so only one whose
    // exit code is STILL_ACTIVE gets a mark; the mark is the 64-bit creation time as a decimal
    // number.
    if (GetExitCodeProcess(h, &code) && code == STILL_ACTIVE && GetProcessTimes(h, &created, &exited, &kernel, &user))
        mark = QString::number((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime);
    CloseHandle(h);
    return mark;
#else
    // Signal 0 only checks the id; EPERM means the process exists but belongs to another user, so
    // it still counts.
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
    // An empty mark never matches, so a process recorded without a mark never counts as running.
    return !mark.isEmpty() && processStartMark(pid) == mark;
}

namespace {

// The last three components of a path, '/'-separated and case-folded: enough to tell one
// game's executable from another's, whatever drive or prefix a path shows it under.
QString tailOf(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    // E.g. "Z:\games\G2\System\Gothic2.exe" gives "g2/system/gothic2.exe"; a path of fewer than
    // three parts keeps them all.
    return parts.mid(qMax<qsizetype>(0, parts.size() - 3)).join(u'/').toCaseFolded();
}

}  // namespace

QList<qint64> processesOfProgram(const QString& programPath)
{
    QList<qint64> found;
    const QString wanted = tailOf(programPath);
    if (wanted.isEmpty())
        return found;
#ifdef Q_OS_WIN
    // On Windows the whole cleaned path is compared ignoring case; the tail only rules out an
    // empty path here.
    const QString full = QDir::cleanPath(QDir::fromNativeSeparators(programPath));
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snap, &entry); more; more = Process32NextW(snap, &entry)) {
        HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!h)
            continue;
        wchar_t image[4096];
        DWORD size = 4096;
        if (QueryFullProcessImageNameW(h, 0, image, &size)) {
            const QString path = QDir::fromNativeSeparators(QString::fromWCharArray(image, int(size)));
            if (path.compare(full, Qt::CaseInsensitive) == 0)
                found.append(qint64(entry.th32ProcessID));
        }
        CloseHandle(h);
    }
    CloseHandle(snap);
#else
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : pids) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number || pid <= 0)
            continue;
        QFile cmdline(QStringLiteral("/proc/") + name + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // The arguments are NUL-separated; the break adds each pid at most once even when several
        // arguments match.
        const QList<QByteArray> arguments = cmdline.read(1 << 16).split('\0');
        for (const QByteArray& a : arguments) {
            if (!a.isEmpty() && tailOf(QString::fromLocal8Bit(a)) == wanted) {
                found.append(pid);
                break;
            }
        }
    }
#endif
    return found;
}

}  // namespace vx
