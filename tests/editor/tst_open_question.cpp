#include "editor/open_question.h"
#include "editor/raw_bytes.h"

#include <QTest>

#include <limits>

using namespace vx;

// The one rule for asking before a file opens as text, and the figures the question gives,
// with the limits the program ships with.
class OpenQuestionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asksByShape_data();
    void asksByShape();
    void shapeOfTheFirstBlock_data();
    void shapeOfTheFirstBlock();
    void whatThePassesFindInTheFirstBlock_data();
    void whatThePassesFindInTheFirstBlock();
    void figuresAgainstWhatOpeningCosts_data();
    void figuresAgainstWhatOpeningCosts();
    void sizesInTheInterfaceLanguage_data();
    void sizesInTheInterfaceLanguage();
    void readAgainAsksOnlyAboutWhatIsNew_data();
    void readAgainAsksOnlyAboutWhatIsNew();
    void readAgainAsksWhenTheFileTakesWellMore_data();
    void readAgainAsksWhenTheFileTakesWellMore();
};

namespace {

constexpr qint64 MiB = qint64(1) << 20;

FileShape shape(qint64 size, bool binary, double textPerByte, qint64 longestLine, double zeroShare = 0.0)
{
    FileShape s;
    s.size = size;
    s.binary = binary;
    s.textPerByte = textPerByte;
    s.zeroShare = zeroShare;
    s.longestLine = longestLine;
    return s;
}

}  // namespace

void OpenQuestionTest::asksByShape_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<qint64>("longestLine");
    QTest::addColumn<bool>("measureLine");  // the longest line is needed to decide or to say
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("longLine");

    QTest::newRow("a script") << qint64(120000) << false << qint64(300) << false << false << false << false;
    QTest::newRow("a binary of a few bytes") << qint64(4096) << true << qint64(4096) << true << true << false << false;
    // The file size: 64 MiB opens, a byte more is asked about.
    QTest::newRow("64 MiB of short lines") << 64 * MiB << false << qint64(80) << true << false << false << false;
    QTest::newRow("a byte over 64 MiB") << 64 * MiB + 1 << false << qint64(80) << true << true << true << false;
    // The line: 4 MiB opens, a byte more is asked about; only a larger file can hold one.
    QTest::newRow("a file of 4 MiB") << 4 * MiB << false << 4 * MiB << false << false << false << false;
    QTest::newRow("a line of 4 MiB") << 8 * MiB << false << 4 * MiB << true << false << false << false;
    QTest::newRow("a line a byte over 4 MiB") << 8 * MiB << false << 4 * MiB + 1 << true << true << false << true;
    QTest::newRow("large with a long line") << 100 * MiB << false << 10 * MiB << true << true << true << true;
    QTest::newRow("binary with a long line") << 20 * MiB << true << 20 * MiB << true << true << false << true;
    // A sparse file can be as large as a size can be: the figures stay whole numbers of bytes.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    QTest::newRow("the largest sparse file") << most << true << most << true << true << true << true;
}

void OpenQuestionTest::asksByShape()
{
    QFETCH(qint64, size);
    QFETCH(bool, binary);
    QFETCH(qint64, longestLine);
    QFETCH(bool, measureLine);
    QFETCH(bool, asks);
    QFETCH(bool, large);
    QFETCH(bool, longLine);
    QCOMPARE(needsLongestLine(shape(size, binary, 1.0, -1)), measureLine);
    const OpenAdvice a = adviseOpening(shape(size, binary, 1.0, longestLine));
    QCOMPARE(a.ask(), asks);
    QCOMPARE(a.binary, binary);
    QCOMPARE(a.large, large);
    QCOMPARE(a.longLine, longLine);
    QCOMPARE(a.size, size);
    QCOMPARE(a.longestLine, longestLine);
    QVERIFY2(a.memoryBytes >= size, qPrintable(QString::number(a.memoryBytes)));  // it holds the text at least
}

void OpenQuestionTest::shapeOfTheFirstBlock_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("viewCodePage");  // empty: decoded
    QTest::addColumn<bool>("binary");
    QTest::addColumn<double>("textPerByte");
    QTest::addColumn<double>("charsPerByte");
    QTest::addColumn<double>("zeroShare");

    QTest::newRow("ASCII") << QByteArray("func void B () {};\r\n") << QByteArray() << false << 1.0 << 1.0 << 0.0;
    // Each zero byte is held as a stand-in of four bytes.
    QTest::newRow("zero bytes") << QByteArray(64, '\0') << QByteArray() << true << 4.0 << 1.0 << 1.0;
    QTest::newRow("one zero among 8") << QByteArray("MZ\0abcde", 8) << QByteArray() << true << 11.0 / 8.0 << 1.0
                                      << 1.0 / 8.0;
    // Valid UTF-8 stays as it is; bytes of the ANSI code page become two bytes of UTF-8.
    QTest::newRow("UTF-8") << QByteArray("K\xC3\xA4se") << QByteArray() << false << 1.0 << 0.8 << 0.0;
    QTest::newRow("windows-1252") << QByteArray("K\xE4se\xF6") << QByteArray() << false << 7.0 / 5.0 << 1.0 << 0.0;
    QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFE" "a\0b\0c\0", 8) << QByteArray() << false
                                          << 3.0 / 8.0 << 3.0 / 8.0 << 0.0;
    QTest::newRow("UTF-16 without a mark") << QByteArray("a\0b\0c\0d\0", 8) << QByteArray() << false << 0.5 << 0.5
                                           << 0.0;
    QTest::newRow("byte for byte") << QByteArray("K\xC3\xA4se") << QByteArray("windows-1252") << false << 7.0 / 5.0
                                   << 1.0 << 0.0;
}

void OpenQuestionTest::shapeOfTheFirstBlock()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, viewCodePage);
    QFETCH(bool, binary);
    QFETCH(double, textPerByte);
    QFETCH(double, charsPerByte);
    QFETCH(double, zeroShare);
    const RawByteView view = RawByteView::forCodePage(viewCodePage.isEmpty() ? "windows-1252" : viewCodePage);
    const FileShape s =
        shapeFromHead(head.size() * 10, head, "windows-1252", viewCodePage.isEmpty() ? nullptr : &view);
    QCOMPARE(s.size, head.size() * 10);
    QCOMPARE(s.binary, binary);
    QCOMPARE(s.textPerByte, textPerByte);
    QCOMPARE(s.charsPerByte, charsPerByte);
    QCOMPARE(s.zeroShare, zeroShare);
    QCOMPARE(s.longestLine, qint64(-1));
}

void OpenQuestionTest::whatThePassesFindInTheFirstBlock_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("script");
    QTest::addColumn<qint64>("declarations");
    QTest::addColumn<qint64>("spellTerms");  // words of the first screen the spell check looks up
    QTest::addColumn<qint64>("spellMarks");  // their occurrences anywhere
    QTest::addColumn<qint64>("unbroken");    // characters in stretches of hundreds without a space
    QTest::addColumn<qint64>("longWords");   // characters in words of hundreds

    const QByteArray script = "// Hallo Welt\r\nvar int x;\r\nFUNC void f () { s = \"Hallo du\"; };\r\n";
    // A script's spell check looks at its comments and strings; a name of one letter is no word.
    QTest::newRow("script") << script << true << qint64(2) << qint64(3) << qint64(4) << qint64(0) << qint64(0);
    QTest::newRow("the same, no script") << script << false << qint64(2) << qint64(7) << qint64(8) << qint64(0)
                                         << qint64(0);
    // Forty lines are looked at; the words below them are marked where they are the same.
    QTest::newRow("the first screen") << QByteArray("alpha\n").repeated(40) + "beta alpha\n" << false << qint64(0)
                                      << qint64(1) << qint64(41) << qint64(0) << qint64(0);
    QTest::newRow("a stretch of hundreds") << QByteArray(300, 'x') + ' ' + QByteArray(100, 'y') << false << qint64(0)
                                           << qint64(2) << qint64(2) << qint64(300) << qint64(300);
    // Zero bytes are a word's characters (the editor holds them as a stand-in), and break the
    // stretches that the editor lays out as one piece (each is a box of its own).
    QTest::newRow("zero bytes") << QByteArray(300, '\0') + "ab" << false << qint64(0) << qint64(1) << qint64(1)
                                << qint64(0) << qint64(302);
}

void OpenQuestionTest::whatThePassesFindInTheFirstBlock()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, script);
    QFETCH(qint64, declarations);
    QFETCH(qint64, spellTerms);
    QFETCH(qint64, spellMarks);
    QFETCH(qint64, unbroken);
    QFETCH(qint64, longWords);
    const FileShape s = shapeFromHead(head.size(), head, "windows-1252", nullptr, script);
    const double chars = double(head.size());  // all ASCII
    QCOMPARE(s.script, script);
    QCOMPARE(s.declarationsPerByte, double(declarations) / chars);
    QCOMPARE(s.spellTerms, spellTerms);
    QCOMPARE(s.spellMarksPerChar, double(spellMarks) / chars);
    QCOMPARE(s.unbrokenShare, double(unbroken) / chars);
    QCOMPARE(s.longWordShare, double(longWords) / chars);
}

void OpenQuestionTest::figuresAgainstWhatOpeningCosts_data()
{
    // What opening files of these shapes took with the spell check on, as a new user has it
    // (bench/bench_open_costs.cpp: the most of one or two runs of the process's peak of memory
    // while the file opens in a tab of the shown main window, the window paints it and the
    // spell check runs; and whether the processor time from the answer to the checked tab was
    // well over a second: 1, well under: 0, too close to a second to tell: -1), with what the
    // question goes by, as the benchmark took it from the files; and the peak with the spell
    // check off, where it was measured (-1 where not). The figure the question gives is at
    // least that peak and at most one and a half times it; it says that opening takes a while
    // where that took a second or more, and only there.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("longestLine");
    QTest::addColumn<double>("textPerByte");
    QTest::addColumn<double>("charsPerByte");
    QTest::addColumn<double>("zeroShare");
    QTest::addColumn<double>("unbrokenShare");
    QTest::addColumn<double>("declarationsPerByte");
    QTest::addColumn<double>("spellMarksPerChar");
    QTest::addColumn<double>("longWordShare");
    QTest::addColumn<qint64>("spellTerms");
    QTest::addColumn<bool>("script");
    QTest::addColumn<qint64>("measuredPeak");
    QTest::addColumn<qint64>("measuredPeakWithoutSpelling");
    QTest::addColumn<int>("tookAWhile");
    QTest::newRow("letters, short lines, 4 KiB") << qint64(4096) << qint64(78) << 1.0 << 1.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << qint64(0) << true << qint64(200704) << qint64(-1) << 0;
    QTest::newRow("letters, short lines, 1 MiB") << qint64(1048576) << qint64(78) << 1.0 << 1.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << qint64(0) << true << qint64(6508544) << qint64(-1) << 0;
    QTest::newRow("letters, short lines, 16 MiB") << qint64(16777216) << qint64(78) << 1.0 << 1.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << qint64(0) << true << qint64(97603584) << qint64(97378304) << 1;
    QTest::newRow("letters, short lines, 65 MiB") << qint64(68157440) << qint64(78) << 1.0 << 1.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << qint64(0) << true << qint64(158973952) << qint64(-1) << -1;
    QTest::newRow("letters, one line, 1 MiB") << qint64(1048576) << qint64(1048576) << 1.0 << 1.0 << 0.0 << 1.0 << 0.0 << 0.0 << 0.0 << qint64(0) << true << qint64(30494720) << qint64(30228480) << -1;
    QTest::newRow("letters, one line, 6 MiB") << qint64(6291456) << qint64(6291456) << 1.0 << 1.0 << 0.0 << 1.0 << 0.0 << 0.0 << 0.0 << qint64(0) << true << qint64(176611328) << qint64(-1) << 1;
    QTest::newRow("letters, one line, 16 MiB") << qint64(16777216) << qint64(16777216) << 1.0 << 1.0 << 0.0 << 1.0 << 0.0 << 0.0 << 0.0 << qint64(0) << true << qint64(464035840) << qint64(464158720) << 1;
    QTest::newRow("words, short lines, 1 MiB") << qint64(1048576) << qint64(77) << 1.0 << 1.0 << 0.0 << 0.0 << 0.0886078 << 0.0 << 0.0 << qint64(0) << true << qint64(72790016) << qint64(-1) << -1;
    QTest::newRow("words, short lines, 16 MiB") << qint64(16777216) << qint64(77) << 1.0 << 1.0 << 0.0 << 0.0 << 0.0886078 << 0.0 << 0.0 << qint64(0) << true << qint64(1168863232) << qint64(1169379328) << 1;
    QTest::newRow("words, one line, 1 MiB") << qint64(1048576) << qint64(1048576) << 1.0 << 1.0 << 0.0 << 0.0 << 0.090909 << 0.0 << 0.0 << qint64(0) << true << qint64(84606976) << qint64(-1) << -1;
    QTest::newRow("words, one line, 6 MiB") << qint64(6291456) << qint64(6291456) << 1.0 << 1.0 << 0.0 << 0.0 << 0.090909 << 0.0 << 0.0 << qint64(0) << true << qint64(514211840) << qint64(513990656) << 1;
    QTest::newRow("prose, short lines, 4 KiB") << qint64(4096) << qint64(153) << 1.05151 << 1.0 << 0.0 << 0.0 << 0.0 << 0.157715 << 0.0 << qint64(83) << false << qint64(172032) << qint64(-1) << 0;
    QTest::newRow("prose, short lines, 1 MiB") << qint64(1048576) << qint64(168) << 1.05116 << 1.0 << 0.0 << 0.0 << 0.0 << 0.156611 << 0.0 << qint64(83) << false << qint64(7274496) << qint64(-1) << 0;
    QTest::newRow("prose, short lines, 16 MiB") << qint64(16777216) << qint64(168) << 1.05116 << 1.0 << 0.0 << 0.0 << 0.0 << 0.15661 << 0.0 << qint64(83) << false << qint64(51105792) << qint64(49180672) << -1;
    QTest::newRow("prose, one line, 1 MiB") << qint64(1048576) << qint64(1048576) << 1.05163 << 1.0 << 0.0 << 0.0 << 0.0 << 0.159266 << 0.0 << qint64(89) << false << qint64(29261824) << qint64(-1) << 1;
    QTest::newRow("prose, one line, 6 MiB") << qint64(6291456) << qint64(6291456) << 1.05164 << 1.0 << 0.0 << 0.0 << 0.0 << 0.159268 << 0.0 << qint64(89) << false << qint64(163971072) << qint64(65593344) << 1;
    QTest::newRow("script, 4 KiB") << qint64(4096) << qint64(152) << 1.01538 << 1.0 << 0.0 << 0.0 << 0.00219727 << 0.020752 << 0.0 << qint64(20) << true << qint64(176128) << qint64(-1) << 0;
    QTest::newRow("script, 1 MiB") << qint64(1048576) << qint64(152) << 1.01755 << 1.0 << 0.0 << 0.0 << 0.00165653 << 0.016839 << 0.0 << qint64(20) << true << qint64(7278592) << qint64(7413760) << 0;
    QTest::newRow("script, 16 MiB") << qint64(16777216) << qint64(152) << 1.01756 << 1.0 << 0.0 << 0.0 << 0.0016551 << 0.0168214 << 0.0 << qint64(20) << true << qint64(47382528) << qint64(-1) << 0;
    QTest::newRow("script, 65 MiB") << qint64(68157440) << qint64(152) << 1.01756 << 1.0 << 0.0 << 0.0 << 0.0016551 << 0.0168214 << 0.0 << qint64(20) << true << qint64(163966976) << qint64(-1) << -1;
    QTest::newRow("script, 300,000 KiB") << qint64(307200000) << qint64(152) << 1.01756 << 1.0 << 0.0 << 0.0 << 0.0016551 << 0.0168214 << 0.0 << qint64(20) << true << qint64(697675776) << qint64(697892864) << 1;
    QTest::newRow("script, one line, 1 MiB") << qint64(1048576) << qint64(1048576) << 1.01774 << 1.0 << 0.0 << 0.0 << 0.00167656 << 0.062542 << 0.0 << qint64(311) << true << qint64(20992000) << qint64(-1) << -1;
    QTest::newRow("script, one line, 6 MiB") << qint64(6291456) << qint64(6291456) << 1.01777 << 1.0 << 0.0 << 0.0 << 0.0016737 << 0.0625901 << 0.0 << qint64(311) << true << qint64(121110528) << qint64(90841088) << 1;
    QTest::newRow("binary, 4 KiB") << qint64(4096) << qint64(832) << 2.48877 << 1.0 << 0.385986 << 0.0 << 0.0 << 0.10498 << 0.134277 << qint64(411) << false << qint64(307200) << qint64(-1) << 0;
    QTest::newRow("binary, 300 KiB") << qint64(307200) << qint64(1592) << 2.44569 << 1.0 << 0.362357 << 0.0 << 0.0 << 0.00706055 << 0.129505 << qint64(699) << false << qint64(3964928) << qint64(-1) << 0;
    QTest::newRow("binary, 31 MiB") << qint64(32505856) << qint64(1967) << 2.44446 << 1.0 << 0.362332 << 0.0 << 0.0 << 0.00560474 << 0.132668 << qint64(699) << false << qint64(180121600) << qint64(180002816) << 1;
    // A program whose first block is unlike the rest (headers, then code with a data stretch of
    // 1.3 MB without a line break), as its whole is measured before it opens.
    QTest::newRow("program, 32 MiB") << qint64(33554432) << qint64(1356600) << 1.83373 << 1.0 << 0.152681 << 0.0 << 4.76837e-07 << 0.0292683 << 0.0 << qint64(668) << false << qint64(144417000) << qint64(144089000) << -1;
    QTest::newRow("zero bytes, short lines, 300 KiB") << qint64(307200) << qint64(80) << 3.96297 << 1.0 << 0.987656 << 0.0 << 0.0 << 0.0123438 << 0.0 << qint64(1) << false << qint64(7290880) << qint64(-1) << 0;
    QTest::newRow("zero bytes, short lines, 16 MiB") << qint64(16777216) << qint64(80) << 3.96296 << 1.0 << 0.987655 << 0.0 << 0.0 << 0.0123453 << 0.0 << qint64(1) << false << qint64(158011392) << qint64(-1) << -1;
    QTest::newRow("zero bytes, short lines, 65 MiB") << qint64(68157440) << qint64(80) << 3.96296 << 1.0 << 0.987655 << 0.0 << 0.0 << 0.0123453 << 0.0 << qint64(1) << false << qint64(577441792) << qint64(577392640) << 1;
    QTest::newRow("zero bytes, one line, 300 KiB") << qint64(307200) << qint64(307200) << 4.0 << 1.0 << 1.0 << 0.0 << 0.0 << 3.25521e-06 << 1.0 << qint64(1) << false << qint64(14106624) << qint64(11157504) << -1;
    QTest::newRow("zero bytes, one line, 1 MiB") << qint64(1048576) << qint64(1048576) << 4.0 << 1.0 << 1.0 << 0.0 << 0.0 << 9.53674e-07 << 1.0 << qint64(1) << false << qint64(51765248) << qint64(45252608) << 1;
    QTest::newRow("zero bytes, one line, 4 MiB") << qint64(4194304) << qint64(4194304) << 4.0 << 1.0 << 1.0 << 0.0 << 0.0 << 4.76837e-07 << 1.0 << qint64(1) << false << qint64(198156288) << qint64(157855744) << 1;
    QTest::newRow("zero bytes, one line, 16 MiB") << qint64(16777216) << qint64(16777216) << 4.0 << 1.0 << 1.0 << 0.0 << 0.0 << 4.76837e-07 << 1.0 << qint64(1) << false << qint64(767336448) << qint64(561836032) << 1;
    QTest::newRow("zero bytes, one line, 64 MiB") << qint64(67108864) << qint64(67108864) << 4.0 << 1.0 << 1.0 << 0.0 << 0.0 << 4.76837e-07 << 1.0 << qint64(1) << false << qint64(2987814912) << qint64(2178572288) << 1;
}

void OpenQuestionTest::figuresAgainstWhatOpeningCosts()
{
    QFETCH(qint64, size);
    QFETCH(qint64, longestLine);
    QFETCH(double, textPerByte);
    QFETCH(double, charsPerByte);
    QFETCH(double, zeroShare);
    QFETCH(double, unbrokenShare);
    QFETCH(double, declarationsPerByte);
    QFETCH(double, spellMarksPerChar);
    QFETCH(double, longWordShare);
    QFETCH(qint64, spellTerms);
    QFETCH(bool, script);
    QFETCH(qint64, measuredPeak);
    QFETCH(qint64, measuredPeakWithoutSpelling);
    QFETCH(int, tookAWhile);
    FileShape s;
    s.size = size;
    s.longestLine = longestLine;
    s.textPerByte = textPerByte;
    s.charsPerByte = charsPerByte;
    s.zeroShare = zeroShare;
    s.unbrokenShare = unbrokenShare;
    s.declarationsPerByte = declarationsPerByte;
    s.spellMarksPerChar = spellMarksPerChar;
    s.longWordShare = longWordShare;
    s.spellTerms = spellTerms;
    s.script = script;
    const OpenAdvice a = adviseOpening(s);
    const QString said = QStringLiteral("%1 for %2").arg(a.memoryBytes).arg(measuredPeak);
    QVERIFY2(a.memoryBytes >= measuredPeak, qPrintable(said));
    QVERIFY2(double(a.memoryBytes) <= 1.5 * double(measuredPeak), qPrintable(said));
    if (tookAWhile >= 0)
        QCOMPARE(a.takesAWhile, tookAWhile == 1);
    // Without the spell check the tab takes no more, and the figure holds for that too.
    const OpenAdvice off = adviseOpening(s, false);
    QVERIFY(off.memoryBytes <= a.memoryBytes);
    if (measuredPeakWithoutSpelling >= 0) {
        const QString saidOff = QStringLiteral("%1 for %2").arg(off.memoryBytes).arg(measuredPeakWithoutSpelling);
        QVERIFY2(off.memoryBytes >= measuredPeakWithoutSpelling, qPrintable(saidOff));
        QVERIFY2(double(off.memoryBytes) <= 1.5 * double(measuredPeakWithoutSpelling), qPrintable(saidOff));
    }
}

void OpenQuestionTest::sizesInTheInterfaceLanguage_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("language");  // as Settings.Language
    QTest::addColumn<QString>("bytesPattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << qint64(512) << 0 << "%1 B" << "512 B";
    QTest::newRow("no bytes") << qint64(0) << 0 << "%1 B" << "0 B";
    QTest::newRow("bytes, Russian") << qint64(999) << 4 << QStringLiteral("%1 \u0411") << QStringLiteral("999 \u0411");
    QTest::newRow("kilobytes") << qint64(4096) << 0 << "%1 B" << "4.1 kB";
    QTest::newRow("megabytes") << qint64(5'200'000) << 0 << "%1 B" << "5.2 MB";
    QTest::newRow("megabytes, German") << qint64(5'200'000) << 1 << "%1 B" << "5,2 MB";
    QTest::newRow("megabytes, Russian") << qint64(5'200'000) << 4 << "%1 B" << QStringLiteral("5,2 \u041C\u0411");
    QTest::newRow("gigabytes, French") << qint64(3'200'000'000) << 6 << "%1 o" << "3,2 Go";
    QTest::newRow("an unknown language is English") << qint64(67'108'865) << 9 << "%1 B" << "67.1 MB";
}

void OpenQuestionTest::sizesInTheInterfaceLanguage()
{
    QFETCH(qint64, bytes);
    QFETCH(int, language);
    QFETCH(QString, bytesPattern);
    QFETCH(QString, text);
    QCOMPARE(sizeText(bytes, interfaceLocale(language), bytesPattern), text);
}

void OpenQuestionTest::readAgainAsksOnlyAboutWhatIsNew_data()
{
    // What the file showed as an editor read it, and as it is read again: b(inary), l(arge),
    // long line (n).
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing to ask about") << "" << "" << false;
    QTest::newRow("large, still large") << "l" << "l" << false;
    QTest::newRow("binary, still binary") << "b" << "b" << false;
    QTest::newRow("long line, still long-lined") << "n" << "n" << false;
    QTest::newRow("all three, now less") << "bln" << "l" << false;
    QTest::newRow("became large") << "" << "l" << true;
    QTest::newRow("became binary") << "" << "b" << true;
    QTest::newRow("got a long line") << "" << "n" << true;
    QTest::newRow("large, became binary too") << "l" << "lb" << true;
    QTest::newRow("binary, became large too") << "b" << "bl" << true;
    QTest::newRow("binary, got a long line too") << "b" << "bn" << true;
}

void OpenQuestionTest::readAgainAsksOnlyAboutWhatIsNew()
{
    QFETCH(QString, before);
    QFETCH(QString, now);
    QFETCH(bool, asks);
    const auto advice = [](const QString& reasons) {
        OpenAdvice a;
        a.binary = reasons.contains(u'b');
        a.large = reasons.contains(u'l');
        a.longLine = reasons.contains(u'n');
        return a;
    };
    QCOMPARE(advice(now).askBeyond(advice(before)), asks);
}

void OpenQuestionTest::readAgainAsksWhenTheFileTakesWellMore_data()
{
    // The file as an editor read it (and the user took it on) and as it is read again: its
    // size and its longest line (0: short lines), binary or text.
    QTest::addColumn<qint64>("sizeBefore");
    QTest::addColumn<qint64>("lineBefore");
    QTest::addColumn<qint64>("sizeNow");
    QTest::addColumn<qint64>("lineNow");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<bool>("asks");
    constexpr qint64 GiB = qint64(1) << 30;
    QTest::newRow("very large, a little larger") << 70 * MiB << qint64(0) << 80 * MiB << qint64(0) << false << false;
    QTest::newRow("very large, grew tenfold") << 70 * MiB << qint64(0) << 700 * MiB << qint64(0) << false << true;
    QTest::newRow("very large, now 3 GiB") << 70 * MiB << qint64(0) << 3 * GiB << qint64(0) << false << true;
    QTest::newRow("very large, shrank") << 700 * MiB << qint64(0) << 70 * MiB << qint64(0) << false << false;
    QTest::newRow("binary, a fifth larger") << 30 * MiB << qint64(0) << 36 * MiB << qint64(0) << true << false;
    QTest::newRow("binary, grew tenfold") << 6 * MiB << qint64(0) << 60 * MiB << qint64(0) << true << true;
    QTest::newRow("long line, a little longer") << 5 * MiB << 5 * MiB << 6 * MiB << 6 * MiB << false << false;
    QTest::newRow("long line, tenfold") << 5 * MiB << 5 * MiB << 50 * MiB << 50 * MiB << false << true;
}

void OpenQuestionTest::readAgainAsksWhenTheFileTakesWellMore()
{
    QFETCH(qint64, sizeBefore);
    QFETCH(qint64, lineBefore);
    QFETCH(qint64, sizeNow);
    QFETCH(qint64, lineNow);
    QFETCH(bool, binary);
    QFETCH(bool, asks);
    const auto advice = [binary](qint64 size, qint64 line) {
        return adviseOpening(binary ? shape(size, true, 2.44, 2000, 0.36) : shape(size, false, 1.0, line ? line : 80));
    };
    const OpenAdvice before = advice(sizeBefore, lineBefore);
    const OpenAdvice now = advice(sizeNow, lineNow);
    QVERIFY(before.ask() && now.ask());  // each asked about when it opens
    QCOMPARE(now.askBeyond(before), asks);
}

QTEST_GUILESS_MAIN(OpenQuestionTest)
#include "tst_open_question.moc"
