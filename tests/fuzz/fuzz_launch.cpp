// Any bytes read as a launch journal are refused or give a journal whose every path stays in
// its game folder and that reads back the same; any text read as a mod INI gives a plan whose
// journal the reader accepts, so that a crash during a launch can always be put back.
#include "gamefiles/game_launch.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString Game = QStringLiteral("/games/G2");

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkJournal(const vx::LaunchJournal& j)
{
    for (const vx::LaunchStep& s : j.steps) {
        check(vx::isInsideRelativePath(s.to));
        check(s.from.isEmpty() || vx::isInsideRelativePath(s.from));
    }
    vx::LaunchJournal again;
    check(vx::journalFromBytes(vx::journalToBytes(j), {j.gameFolder}, &again, nullptr));
    check(again == j);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    vx::LaunchJournal journal;
    if (vx::journalFromBytes(bytes, {Game}, &journal, nullptr))
        checkJournal(journal);

    // The same bytes as a mod INI, in a folder whose file names come from the text too.
    vx::GameFolderSnapshot folder;
    folder.dataExists = folder.modVdfExists = true;
    const QString text = QString::fromUtf8(bytes);
    const QStringList words = text.split(QRegularExpression(QStringLiteral("[\\s=,]+")), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size() && i < 64; ++i) {
        const QString& w = words.at(i);
        QStringList& list = i % 4 == 0 ? folder.dataFiles : i % 4 == 1 ? folder.modVdfFiles
                                       : i % 4 == 2 ? folder.systemFiles : folder.rootFiles;
        list.append(w);
    }
    folder.rootFiles.append(QStringLiteral("VDFS.DMP"));
    for (const bool gothic2 : {true, false}) {
        vx::LaunchRequest request;
        request.iniName = words.isEmpty() ? QStringLiteral("Mod.ini") : words.first();
        request.iniText = text;
        request.gothic2 = gothic2;
        const vx::LaunchPlan plan = vx::planLaunch(request, folder);
        if (plan.refusal != vx::LaunchRefusal::None) {
            check(plan.steps.isEmpty());
            continue;
        }
        checkJournal(vx::journalOfPlan(plan, Game, request.iniName, gothic2));
    }
    return 0;
}
