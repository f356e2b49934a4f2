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
    void figuresAgainstWhatOpeningCosts_data();
    void figuresAgainstWhatOpeningCosts();
    void sizesInTheInterfaceLanguage_data();
    void sizesInTheInterfaceLanguage();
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

void OpenQuestionTest::figuresAgainstWhatOpeningCosts_data()
{
    // What opening files of these shapes took (bench/bench_open_costs.cpp: the process's peak
    // of memory while the file opens in a tab of the shown main window and the window paints
    // it; the time from the answer to the painted tab). The figure the question gives is at
    // least that, and at most twice it; it says that opening takes a while where that took a
    // second or more.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<double>("textPerByte");
    QTest::addColumn<double>("zeroShare");
    QTest::addColumn<qint64>("longestLine");
    QTest::addColumn<qint64>("measuredPeak");
    QTest::addColumn<bool>("tookAWhile");
    QTest::newRow("4 KB of text with a zero byte") << qint64(4096) << true << 4099.0 / 4096.0 << 1.0 / 4096.0
                                                   << qint64(28) << qint64(1'680'000) << false;
    // 691 MB in the benchmark's window, 891 MB in the program's own, larger one.
    QTest::newRow("16 MiB of zero bytes in one line") << 16 * MiB << true << 4.0 << 1.0 << 16 * MiB
                                                      << qint64(891'000'000) << true;
    QTest::newRow("4 MiB of letters in one line") << 4 * MiB << false << 1.0 << 0.0 << 4 * MiB
                                                  << qint64(122'900'000) << true;
    QTest::newRow("64 MiB of zero bytes in short lines") << 64 * MiB << true << 321.0 / 81.0
                                                         << 80.0 / 81.0 << qint64(80) << qint64(566'700'000) << true;
    QTest::newRow("300 MB of short lines") << qint64(300'000'000) << false << 1.0 << 0.0 << qint64(68)
                                           << qint64(666'100'000) << true;
}

void OpenQuestionTest::figuresAgainstWhatOpeningCosts()
{
    QFETCH(qint64, size);
    QFETCH(bool, binary);
    QFETCH(double, textPerByte);
    QFETCH(double, zeroShare);
    QFETCH(qint64, longestLine);
    QFETCH(qint64, measuredPeak);
    QFETCH(bool, tookAWhile);
    const OpenAdvice a = adviseOpening(shape(size, binary, textPerByte, longestLine, zeroShare));
    QVERIFY2(a.memoryBytes >= measuredPeak, qPrintable(QString::number(a.memoryBytes)));
    QVERIFY2(a.memoryBytes <= 2 * measuredPeak, qPrintable(QString::number(a.memoryBytes)));
    QCOMPARE(a.takesAWhile, tookAWhile);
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

QTEST_GUILESS_MAIN(OpenQuestionTest)
#include "tst_open_question.moc"
