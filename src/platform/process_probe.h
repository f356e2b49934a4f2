#pragma once
// Whether a process that was started earlier (by this run or an earlier one of the program)
// still runs. A process id alone can be reused by the system for another process, so the
// process is named by its id together with a mark of its start.

#include <QList>
#include <QString>

namespace vx {

// A text that identifies the running process `pid` (its start time as the system keeps it);
// empty when no such process runs.
QString processStartMark(qint64 pid);

// True while the process `pid` with the start mark `mark` runs.
bool processIsRunning(qint64 pid, const QString& mark);

// The running processes of a program, given by its full path: on Windows those whose image
// is that file; elsewhere those that name it in their command line (a Windows program runs
// under Wine, which may show it by a drive path such as Z:\games\G2\System\Gothic2.exe), matched
// by its last three path components ignoring letter case. For a process whose id was not
// recorded.
QList<qint64> processesOfProgram(const QString& programPath);

}  // namespace vx
