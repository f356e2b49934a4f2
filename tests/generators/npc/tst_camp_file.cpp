/*
 * Checks the camp file format and its helpers. WriteCampFile writes a name line, seven counted
 * waypoint lists and a pairs flag, each under a header line, all with CRLF breaks. ReadCampFile
 * reads by position, ignoring what the headers say. It reports a fault kind with a 1-based line
 * and hands back an empty camp on failure. It also checks how a multi-line control's text splits
 * into list lines, and the two capacity figures.
 */
#include "generators/npc/camp_file.h"

#include <QTest>

using namespace vx;

// Lets CampDescription travel through QTest data columns.
Q_DECLARE_METATYPE(vx::CampDescription)

// Camp files: the exact bytes, the round trip, what a reader accepts and refuses, and the
// capacity figures of the Campsite window.
class CampFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goldenBytes();
    void roundTripKeepsEveryLine_data();
    void roundTripKeepsEveryLine();
    void lineEndsAndWrongHeadersAreAccepted();
    void pastedNameWithLineBreaksStaysOneLine();
    void malformedFilesChangeNothing_data();
    void malformedFilesChangeNothing();
    void listLinesOfAControl_data();
    void listLinesOfAControl();
    void capacity_data();
    void capacity();
};

namespace {

// Fills four lists and leaves stand, campfire and bench empty; InPairs false is written as "0".
CampDescription sample()
{
    CampDescription c;
    c.Name = QStringLiteral("Old Camp");
    c.Lists[CampSleep] = {QStringLiteral("BED_1"), QStringLiteral("BED_2")};
    c.Lists[CampGuard] = {QStringLiteral("GATE")};
    c.Lists[CampSmallTalk] = {QStringLiteral("T1"), QStringLiteral("T2")};
    c.Lists[CampPee] = {QStringLiteral("BUSH")};
    c.InPairs = false;
    return c;
}

}  // namespace

void CampFileTest::goldenBytes()
{
    // Lists are written in the order sleep, guard, stand, campfire, bench, smalltalk, pee. An
    // empty list still gets its header and a count of 0.
    const QByteArray expected = "[Campsite Name]\r\nOld Camp\r\n"
                                "[Sleep WPs]\r\n2\r\nBED_1\r\nBED_2\r\n"
                                "[Guard WPs]\r\n1\r\nGATE\r\n"
                                "[Stand WPs]\r\n0\r\n"
                                "[Sit Campfire WPs]\r\n0\r\n"
                                "[Sit Bench WPs]\r\n0\r\n"
                                "[Smalltalk WPs]\r\n2\r\nT1\r\nT2\r\n"
                                "[Pee WPs]\r\n1\r\nBUSH\r\n"
                                "[Smalltalk in Pairs]\r\n0\r\n";
    QCOMPARE(WriteCampFile(sample()), expected);
}

void CampFileTest::roundTripKeepsEveryLine_data()
{
    QTest::addColumn<CampDescription>("camp");
    QTest::newRow("sample") << sample();
    CampDescription empty;
    QTest::newRow("nothing at all") << empty;
    CampDescription blanks = sample();
    blanks.Name = QStringLiteral("Lager der Br\u00FCder");
    // Empty and space-padded names must survive, so the reader may not trim lines or drop empty
    // ones.
    blanks.Lists[CampStand] = {QString(), QStringLiteral(" spaced "), QString()};
    // Only its count of 1 tells the reader that an empty line follows.
    blanks.Lists[CampPee] = {QString()};  // an empty last line of the last group
    blanks.InPairs = true;
    QTest::newRow("empty and spaced lines, umlauts") << blanks;
}

void CampFileTest::roundTripKeepsEveryLine()
{
    QFETCH(CampDescription, camp);
    const CampFileRead r = ReadCampFile(WriteCampFile(camp));
    QVERIFY(r.ok());
    QCOMPARE(r.Camp, camp);
}

void CampFileTest::pastedNameWithLineBreaksStaysOneLine()
{
    // The name is one line of the file: its line breaks would shift every count after it.
    for (const auto& [name, read] : {std::pair{QStringLiteral("Altes\nLager"), QStringLiteral("Altes Lager")},
                                     std::pair{QStringLiteral("A\r\nB\rC\n"), QStringLiteral("A B C")}}) {
        CampDescription camp = sample();
        camp.Name = name;
        const CampFileRead r = ReadCampFile(WriteCampFile(camp));
        QVERIFY2(r.ok(), qPrintable(name));
        camp.Name = read;
        QCOMPARE(r.Camp, camp);
    }
}

void CampFileTest::lineEndsAndWrongHeadersAreAccepted()
{
    // LF only, no final break, headers that say something else: only the counts count.
    const QByteArray lf = "[x]\nMine\n[y]\n1\nBED\n[z]\n2\nG1\nG2\n[a]\n0\n[b]\n0\n[c]\n0\n[d]\n0\n[e]\n1\nP\n[f]\n1";
    const CampFileRead r = ReadCampFile(lf);
    QVERIFY(r.ok());
    QCOMPARE(r.Camp.Name, QStringLiteral("Mine"));
    QCOMPARE(r.Camp.Lists[CampSleep], QStringList{QStringLiteral("BED")});
    QCOMPARE(r.Camp.Lists[CampGuard], (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    QCOMPARE(r.Camp.Lists[CampPee], QStringList{QStringLiteral("P")});
    QVERIFY(r.Camp.InPairs);

    QByteArray cr = lf;
    cr.replace('\n', '\r');
    // CR-only breaks with a final CR read the same as LF.
    QCOMPARE(ReadCampFile(cr + "\r").Camp, r.Camp);

    // Any number other than 1 means triples; a file in Windows-1252 still reads.
    QByteArray triples = lf;
    // Removes the final "1" so the flag becomes "7".
    triples.chop(1);
    triples += "7";
    QVERIFY(!ReadCampFile(triples).Camp.InPairs);
    QCOMPARE(ReadCampFile(QByteArray(lf).replace("Mine", "M\xFC")).Camp.Name, QStringLiteral("M\u00FC"));
}

void CampFileTest::malformedFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("line");
    // Line numbers below count in this file: 1 header, 2 name, 3 header, 4 sleep count, 5 and 6
    // beds, 7 header, 8 guard count, and so on down to the pee count on 21, BUSH on 22, the pairs
    // header on 23 and its value on 24.
    const QByteArray good = WriteCampFile(sample());
    QTest::newRow("empty") << QByteArray() << int(CampFileRead::TooShort) << 1;
    QTest::newRow("count is a word") << QByteArray(good).replace("\r\n2\r\nBED_1", "\r\ntwo\r\nBED_1")
                                     << int(CampFileRead::NotACount) << 4;
    QTest::newRow("negative count") << QByteArray(good).replace("[Guard WPs]\r\n1", "[Guard WPs]\r\n-1")
                                    << int(CampFileRead::NotACount) << 8;
    QTest::newRow("count beyond the end") << QByteArray(good).replace("[Pee WPs]\r\n1", "[Pee WPs]\r\n9")
                                          << int(CampFileRead::TooShort) << 25;
    QTest::newRow("pairs line missing") << good.left(good.lastIndexOf("0\r\n")) << int(CampFileRead::TooShort) << 24;
    QTest::newRow("pairs line not a number") << QByteArray(good).replace("Pairs]\r\n0", "Pairs]\r\nyes")
                                             << int(CampFileRead::NotACount) << 24;
}

void CampFileTest::malformedFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, fault);
    QFETCH(int, line);
    const CampFileRead r = ReadCampFile(bytes);
    QCOMPARE(int(r.Error), fault);
    QCOMPARE(r.Line, line);
    QCOMPARE(r.Camp, CampDescription{});  // nothing half read is handed out
}

// A single final break adds no empty line, but a second one does. A lone "\n" is one empty line,
// and empty text is no lines at all.
void CampFileTest::listLinesOfAControl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("one") << QStringLiteral("a") << QStringList{QStringLiteral("a")};
    QTest::newRow("final break") << QStringLiteral("a\n") << QStringList{QStringLiteral("a")};
    QTest::newRow("empty line inside") << QStringLiteral("a\n\nb") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("empty last line") << QStringLiteral("a\n\n") << QStringList{QStringLiteral("a"), QString()};
    QTest::newRow("only a break") << QStringLiteral("\n") << QStringList{QString()};
}

void CampFileTest::listLinesOfAControl()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(ListLines(text), lines);
    // ListText must write lists such that ListLines gives back the same lines, including an empty
    // last one.
    QCOMPARE(ListLines(ListText(lines)), lines);
}

// NeededNPCs is twice the post count in every row. CanSleep fits beds + min(beds, posts); for
// example 3 beds and 5 posts give 3 + 3 = 6.
void CampFileTest::capacity_data()
{
    QTest::addColumn<int>("beds");
    QTest::addColumn<int>("posts");
    QTest::addColumn<int>("needed");
    QTest::addColumn<int>("canSleep");
    QTest::newRow("3 beds, 1 post") << 3 << 1 << 2 << 4;
    QTest::newRow("3 beds, 5 posts") << 3 << 5 << 10 << 6;
    QTest::newRow("3 beds, 3 posts") << 3 << 3 << 6 << 6;
    QTest::newRow("no bed") << 0 << 4 << 8 << 0;
    QTest::newRow("beds, no post") << 5 << 0 << 0 << 5;
}

void CampFileTest::capacity()
{
    QFETCH(int, beds);
    QFETCH(int, posts);
    QFETCH(int, needed);
    QFETCH(int, canSleep);
    QCOMPARE(NeededNPCs(posts), needed);
    QCOMPARE(CanSleep(beds, posts), canSleep);
}

QTEST_APPLESS_MAIN(CampFileTest)
#include "tst_camp_file.moc"
