/*
 * Tests runOuUpdate, which scans a game folder's scripts, reports problems in a ResultList and
 * writes OU.BIN and, unless switched off, OU.CSL into the cutscene folder, ending with summary
 * lines. The Game fixture builds a temporary game whose single script holds one name with two
 * texts and a text containing "ř". Each test checks the returned outcome, the problem lines, the
 * status texts and which files exist.
 */
#include "texttools/ou_update.h"

#include "platform/file_io.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

namespace {

QString fakeLang(int n)
{
    return QStringLiteral("L%1").arg(n);
}

OuFileStamp stamp()
{
    return OuFileStamp{QStringLiteral("1.1.2020 10:00:00"), 64, TVersion{4, 9, 0}, QStringLiteral("N")};
}

// The temporary folder lives as long as the object, so each block below gets fresh files, removed
// when it ends.
struct Game {
    QTemporaryDir dir;
    QString game;
    QString cutscene;
    Game()
    {
        game = dir.path() + QStringLiteral("/G");
        cutscene = game + QStringLiteral("/_work/Data/Scripts/Content/Cutscene/");
        vxtest::writeTestFile(game + "/_work/Data/Scripts/Content/Story/A.d",
                  "AI_Output (self, other, \"A_01\"); //alpha\nAI_Output (self, other, \"A_01\"); //beta\n"
                  "AI_Output (self, other, \"R_01\"); //\xc5\x99\x65ka\n");  // "řeka": not in Windows-1252
    }
};

}  // namespace

class OuUpdateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summaryLines();
    void oldModeReportsDoublesAfterWriting();
    void unencodableTextsAreReportedWithTheirUnits();
    void failuresStopBeforeTheSummary();
};

void OuUpdateTest::summaryLines()
{
    // 75,400 shows as 1 and 15: one whole 60,000 plus 15,400, of which 15 whole thousands. 999
    // shows as 0 and 0. A first argument of 0 gives "L400" instead of the count line.
    QCOMPARE(ouUpdateSummary(0, 75'400, 12, fakeLang),
             (QStringList{"L400", "L403 1 L404 15 L405.", "L406: 12."}));
    QCOMPARE(ouUpdateSummary(3, 999, 0, fakeLang), (QStringList{"L401 3 L402.", "L403 0 L404 0 L405.", "L406: 0."}));
}

void OuUpdateTest::oldModeReportsDoublesAfterWriting()
{
    Game g;
    TOUData data;
    ResultList problems;
    TProblems found;
    OuUpdateOptions o;
    // The old scanner runs, and only OU.BIN is written.
    o.Old = true;
    o.WriteCsl = false;
    QStringList statuses;
    OuUpdateHooks hooks;
    hooks.status = [&](const QString& s) { statuses << s; };
    const OuUpdateResult r =
        runOuUpdate(g.game, o, "windows-1250", stamp(), data, problems, found, fakeLang, [] { return 0; }, hooks);
    QCOMPARE(r.What, OuUpdateResult::Outcome::Done);
    // Windows-1250 holds "ř", so only the doubled name is a problem. The old scanner keeps both
    // A_01 texts, and the summary counts 1 problem and 3 units.
    QCOMPARE(r.Problems, 1);
    QVERIFY(QFileInfo::exists(g.cutscene + "OU.BIN"));
    QVERIFY(!QFileInfo::exists(g.cutscene + "OU.CSL"));
    QCOMPARE(problems.lines(), (QStringList{"L392: \"A_01\" (2x) L393 \"A.d\" L394 \"A.d\".", "L401 1 L402.",
                                            "L403 0 L404 0 L405.", "L406: 3."}));
    QCOMPARE(statuses, (QStringList{"L391 ...", "L399 ...", "L407 1 L408 3 L409"}));
    QCOMPARE(found.size(), 1);
}

void OuUpdateTest::unencodableTextsAreReportedWithTheirUnits()
{
    Game g;
    TOUData data;
    ResultList problems;
    TProblems found;
    const OuUpdateResult r =
        runOuUpdate(g.game, OuUpdateOptions{}, "windows-1252", stamp(), data, problems, found, fakeLang, {});
    QCOMPARE(r.What, OuUpdateResult::Outcome::Done);
    QCOMPARE(r.Problems, 3);  // a name conflict (two lines) and a text the code page cannot hold
    const QString a = g.game + "/_work/Data/Scripts/Content/Story/A.d";
    const qsizetype at = problems.lines().indexOf(QString::fromUtf8("L1160: ř - \"R_01\" L393 \"A.d\" (L720 3)"));
    QVERIFY2(at >= 0, qPrintable(problems.lines().join(u'\n')));
    QCOMPARE(problems.items().at(at), (TSyntaxItem{a, 3}));
    // Both files hold the unit in the code page, with '?' for the missing letter.
    const ReadResult csl = readWholeFile(g.cutscene + "OU.CSL");
    QVERIFY(csl.bytes.contains("text=string:?eka\r\n"));
    QVERIFY(readWholeFile(g.cutscene + "OU.BIN").bytes.contains("?eka"));
}

void OuUpdateTest::failuresStopBeforeTheSummary()
{
    TOUData data;
    ResultList problems;
    TProblems found;
    {
        Game g;
        // OU.BIN cannot be written where a folder of that name stands.
        QVERIFY(QDir().mkpath(g.cutscene + "ou.bin"));
        data.Data.append(TOUDataItem{});
        const OuUpdateResult r =
            runOuUpdate(g.game, OuUpdateOptions{}, "windows-1252", stamp(), data, problems, found, fakeLang, {});
        QCOMPARE(r.What, OuUpdateResult::Outcome::WriteFailed);
        QCOMPARE(r.FailedPath, g.cutscene + "ou.bin");  // the file of another letter case is the one replaced
        QVERIFY(!r.Error.isEmpty());
        // OU.CSL is already written when OU.BIN fails, and the summary line is left out.
        QVERIFY(QFileInfo::exists(g.cutscene + "OU.CSL"));
        QVERIFY(!problems.lines().contains(u"L406: 3."));
    }
    {
        Game g;
        // The broken link makes the read fail before either file is written.
        QVERIFY(QFile::link(g.dir.path() + "/nowhere", g.game + "/_work/Data/Scripts/Content/B.d"));
        const OuUpdateResult r =
            runOuUpdate(g.game, OuUpdateOptions{}, "windows-1252", stamp(), data, problems, found, fakeLang, {});
        QCOMPARE(r.What, OuUpdateResult::Outcome::ReadFailed);
        QCOMPARE(r.FailedPath, g.game + "/_work/Data/Scripts/Content/B.d");
        QVERIFY(!QFileInfo::exists(g.cutscene + "OU.CSL"));
        QVERIFY(!QFileInfo::exists(g.cutscene + "OU.BIN"));
    }
    {
        QTemporaryDir dir;
        // A game folder that does not exist ends the run with a single message line.
        const OuUpdateResult r = runOuUpdate(dir.filePath("missing"), OuUpdateOptions{}, "windows-1252", stamp(),
                                             data, problems, found, fakeLang, {});
        QCOMPARE(r.What, OuUpdateResult::Outcome::NoGameFolder);
        QCOMPARE(problems.lines(), QStringList{"L398"});
    }
}

QTEST_GUILESS_MAIN(OuUpdateTest)
#include "tst_ou_update.moc"
