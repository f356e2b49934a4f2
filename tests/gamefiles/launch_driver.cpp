// A small program that the launch tests start as a separate process, to stop a launch or a
// restore dead at a chosen point, as a kill or a power cut would:
//
//   launch_driver launch GAME JOURNAL N
//       plans GAME/System/MyMod.ini (Gothic II) and carries it out with its journal at
//       JOURNAL, ending the process without any cleanup at the N-th point where it could be
//       interrupted (before each step, and at each stage of each atomic write);
//   launch_driver restore GAME JOURNAL N
//       puts GAME back from JOURNAL, ending the same way at the N-th point.
//
// Prints "done" when it got through without reaching point N.

#include "gamefiles/game_launch.h"
#include "platform/file_io.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

int points = 0;
int stopAt = 0;

void point()
{
    if (++points == stopAt)
        std::_Exit(9);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const QString& mode = args.at(1);
    const QString& game = args.at(2);
    const QString& journalPath = args.at(3);
    stopAt = args.at(4).toInt();
    vx::setLaunchPointHookForTesting(point);
    vx::setAtomicWriteFaultForTesting([](vx::AtomicWriteStep, qint64) {
        point();
        return std::error_code();
    });

    if (mode == QLatin1String("launch")) {
        const vx::ReadResult ini = vx::readWholeFile(game + QStringLiteral("/System/MyMod.ini"));
        if (!ini.ok)
            return 3;
        vx::LaunchRequest request;
        request.iniName = QStringLiteral("MyMod.ini");
        request.iniText = QString::fromUtf8(ini.bytes);
        vx::LaunchJournal journal = vx::journalOfPlan(vx::planLaunch(request, vx::snapshotGameFolder(game)), game,
                                                      request.iniName, true);
        if (!vx::carryOutLaunch(journal, journalPath).isEmpty())
            return 4;
    } else if (mode == QLatin1String("restore")) {
        vx::LaunchJournal journal;
        if (!vx::journalFromBytes(vx::readWholeFile(journalPath).bytes, {game}, &journal, nullptr))
            return 5;
        if (!vx::restoreGameFolder(journal, journalPath).ok())
            return 6;
    } else {
        return 2;
    }
    std::puts("done");
    return 0;
}
