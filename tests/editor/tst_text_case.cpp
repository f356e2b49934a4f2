/*
 * Checks that AsciiUpperCase and AsciiLowerCase change only the ASCII letters, leaving accented
 * and Cyrillic letters, digits, symbols and line breaks as they are.
 */
#include "editor/text_case.h"

#include <QTest>

class TextCaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cases_data();
    void cases();
};

void TextCaseTest::cases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("ascii") << "Hello World 42_x" << "HELLO WORLD 42_X" << "hello world 42_x";
    // Only the ASCII letters change case, so ř, ž and ť stay lowercase in the upper-case result
    // and Ä stays uppercase in the lower-case one.
    QTest::newRow("accented letters stay") << QString::fromUtf8("příliš žluťoučký Äpfel")
                                           << QString::fromUtf8("PříLIš žLUťOUčKý ÄPFEL")
                                           << QString::fromUtf8("příliš žluťoučký Äpfel");
    QTest::newRow("cyrillic stays") << QString::fromUtf8("Привет abc") << QString::fromUtf8("Привет ABC")
                                    << QString::fromUtf8("Привет abc");
    // [, `, { and @ sit just outside the ASCII ranges A–Z and a–z, so a range check that is off by
    // one would change them.
    QTest::newRow("line breaks and symbols") << "a\r\nZ[`{@" << "A\r\nZ[`{@" << "a\r\nz[`{@";
    QTest::newRow("empty") << "" << "" << "";
}

void TextCaseTest::cases()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(vx::AsciiUpperCase(text), upper);
    QCOMPARE(vx::AsciiLowerCase(text), lower);
}

QTEST_GUILESS_MAIN(TextCaseTest)
#include "tst_text_case.moc"
