/*
 * Checks the free string, file and language helpers against small tables and literal cases.
 * GetStrOfIndex and GetStrDeleteLast work on '_'-separated segments. The erase and compare helpers
 * act on single characters. splitElapsed turns milliseconds into minutes and seconds. The
 * text-file functions save UTF-8 and report failures. LanguageFile gives out loaded lines by
 * index.
 */
#include "app/language_file.h"
#include "app/string_helpers.h"
#include "app/text_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

class StringHelpersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void segmentOfIndex_data();
    void segmentOfIndex();
    void deleteLast_data();
    void deleteLast();
    void eraseFunctions();
    void comparisonIsExact();
    void elapsedSplitsIntoMinutesAndSeconds();
    void textFilesRoundTrip();
    void textFileFailuresAreReported();
    void languageLinesPastTheEndAreEmpty();
};

void StringHelpersTest::segmentOfIndex_data()
{
    QTest::addColumn<QString>("str");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("result");
    // Segments count from the end, starting at 1: in A_B_C, 1 is C and 3 is A. Index 0, or one
    // past the first segment, gives an empty string.
    QTest::newRow("last") << "A_B_C" << 1 << "C";
    QTest::newRow("middle") << "A_B_C" << 2 << "B";
    QTest::newRow("first") << "A_B_C" << 3 << "A";
    QTest::newRow("beyond") << "A_B_C" << 4 << "";
    QTest::newRow("zero") << "A_B_C" << 0 << "";
    // The empty segment between the two separators still counts, so index 2 of A__B is empty.
    QTest::newRow("empty segment") << "A__B" << 2 << "";
    QTest::newRow("output name") << "DIA_Xardas_Hello_14_02" << 2 << "14";
    QTest::newRow("no separator") << "ABC" << 1 << "ABC";
}

void StringHelpersTest::segmentOfIndex()
{
    QFETCH(QString, str);
    QFETCH(int, index);
    QFETCH(QString, result);
    QCOMPARE(GetStrOfIndex(str, index), result);
}

void StringHelpersTest::deleteLast_data()
{
    QTest::addColumn<QString>("str");
    QTest::addColumn<QString>("result");
    QTest::newRow("simple") << "A_B_C" << "A_B";
    // The whole run of separators before the last segment goes with it. With no separator, or only
    // a leading one, nothing is left.
    QTest::newRow("separator run") << "A_B__C" << "A_B";
    QTest::newRow("no separator") << "ABC" << "";
    QTest::newRow("leading separator only") << "_ABC" << "";
    QTest::newRow("world") << "NEWWORLD_PART_CITY_01" << "NEWWORLD_PART_CITY";
}

void StringHelpersTest::deleteLast()
{
    QFETCH(QString, str);
    QFETCH(QString, result);
    QCOMPARE(GetStrDeleteLast(str), result);
}

void StringHelpersTest::eraseFunctions()
{
    // Tab, carriage return and line feed are removed.
    QCOMPARE(EraseNonPrintableFromString(QStringLiteral("var\tint x;\r\n")), QStringLiteral("varint x;"));
    // Bytes 0-2 and 14-31 stay.
    const QString kept = QString(QChar(1)) + QChar(2) + QChar(14) + QChar(31);
    QCOMPARE(EraseNonPrintableFromString(kept), kept);
    // Only spaces are voids; a tab stays.
    QCOMPARE(EraseVoidsFromString(QStringLiteral(" a b ")), QStringLiteral("ab"));
    QCOMPARE(EraseVoidsFromString(QStringLiteral("a\tb")), QStringLiteral("a\tb"));
}

void StringHelpersTest::comparisonIsExact()
{
    // Comparison is case-sensitive, and a trailing space makes strings differ.
    QVERIFY(!AreStringsSame(QStringLiteral("Func"), QStringLiteral("FUNC")));
    QVERIFY(AreStringsSame(QStringLiteral("func"), QStringLiteral("func")));
    QVERIFY(!AreStringsSame(QStringLiteral("func"), QStringLiteral("func ")));
}

void StringHelpersTest::elapsedSplitsIntoMinutesAndSeconds()
{
    // 125400 ms is 125 whole seconds, which is 2 minutes and 5 seconds. The 999 ms below rounds
    // down to 0 seconds.
    const MinutesSeconds m = splitElapsed(125400);
    QCOMPARE(m.minutes, 2);
    QCOMPARE(m.seconds, 5);
    QCOMPARE(splitElapsed(999).seconds, 0);
    // Spans beyond a 32-bit millisecond counter still split correctly.
    QCOMPARE(splitElapsed(5'000'000'000LL).minutes, 83333);
}

void StringHelpersTest::textFilesRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dia.d"));
    const QString text = QStringLiteral("// Ärger mit Žluťoučký\r\nAI_Output(self, other, \"DIA_1\"); //Привет\r\n");
    QCOMPARE(saveTextFileUtf8(path, text), QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), text.toUtf8());  // no byte-order mark
    // Though windows-1252 is passed, the text must come back intact, so this UTF-8 file without a
    // byte-order mark is not decoded with that code page.
    const TextFileRead r = loadTextFile(path, "windows-1252");
    QVERIFY(r.ok);
    QCOMPARE(r.text, text);
}

void StringHelpersTest::textFileFailuresAreReported()
{
    QTemporaryDir dir;
    const TextFileRead r = loadTextFile(dir.filePath(QStringLiteral("missing.d")), "windows-1252");
    // A missing file gives ok false together with a non-empty error.
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(!saveTextFileUtf8(dir.filePath(QStringLiteral("no/such/folder/x.d")), QStringLiteral("x")).isEmpty());
}

void StringHelpersTest::languageLinesPastTheEndAreEmpty()
{
    QCOMPARE(splitLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    // A final line end adds no empty line, but an empty line before it is kept.
    QCOMPARE(splitLines(QStringLiteral("a\r\n\r\n")), (QStringList{"a", ""}));
    LanguageFile lang;
    lang.setLines({QStringLiteral("zero"), QStringLiteral("one")});
    QCOMPARE(lang.line(1), QStringLiteral("one"));
    // Indices past either end give an empty string rather than failing.
    QCOMPARE(lang.line(2), QString());
    QCOMPARE(lang.line(-1), QString());
    QTemporaryDir dir;
    // Loading a file that does not exist returns false.
    QVERIFY(!lang.load(dir.filePath(QStringLiteral("lng_xxx.dat"))));
    QCOMPARE(lang.line(0), QStringLiteral("zero"));  // a failed load keeps the old lines
}

QTEST_GUILESS_MAIN(StringHelpersTest)
#include "tst_string_helpers.moc"
