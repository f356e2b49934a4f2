/*
 * Checks the settings file that writeRedefixSettings produces for a game folder. Each write test
 * builds a throwaway program folder ending in a slash and creates progs/Redefix under it when the
 * tool should count as installed. It then calls writeRedefixSettings and compares the bytes on
 * disk with a reference file, or looks only at the success string. specialCharactersAreEscaped
 * uses redefixSettingsLines on its own and checks the XML escaping line by line, with no file
 * written.
 */
#include "app/redefix_settings.h"
#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The settings file of the outside tool Redefix, written for the game worked on.
class RedefixSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTemplateWithAWindowsFolder();
    void specialCharactersAreEscaped_data();
    void specialCharactersAreEscaped();
    void nonAsciiFoldersAreWrittenAsUtf8();
    void writtenOnlyWhenRedefixIsInstalled();
    void aWriteErrorIsReturned();
};

void RedefixSettingsTest::theTemplateWithAWindowsFolder()
{
    QTemporaryDir dir;
    // The trailing slash matters because the folders below are appended straight onto this path
    // with no separator.
    const QString program = dir.path() + QStringLiteral("/");
    QVERIFY(QDir().mkpath(program + QStringLiteral("progs/Redefix")));
    const QString target = program + QStringLiteral("progs/Redefix/Settings.xml");
    // An existing file with other content is put there first, so the comparison below proves the
    // old file is replaced, not kept or appended to.
    QVERIFY(vx::writeFileAtomically(target, "<old>whatever was there</old>\r\n").isEmpty());

    // An empty string from writeRedefixSettings means success; any text returned is an error
    // message.
    QCOMPARE(vx::writeRedefixSettings(program, QStringLiteral("C:\\Games\\Gothic II")), QString());
    const QByteArray golden = vx::readWholeFile(QStringLiteral(VX_TEST_DATA_DIR "/redefix/Settings.xml")).bytes;
    // The reference file has 18 CRLF pairs, one closing each of the 18 lines that
    // redefixSettingsLines returns.
    QCOMPARE(golden.count("\r\n"), 18);
    QCOMPARE(vx::readWholeFile(target).bytes, golden);
}

void RedefixSettingsTest::specialCharactersAreEscaped_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pathLine");
    QTest::addColumn<QString>("srcLine");
    QTest::newRow("ampersand and brackets")
        << "/home/u/A & B <x>" << "  <GothicPath>/home/u/A &amp; B &lt;x&gt;</GothicPath>"
        << "  <SrcFile>/home/u/A &amp; B &lt;x&gt;/_work/Data/Scripts/Content/Gothic.src</SrcFile>";
    // The separator in the source file path follows the folder. A folder written with '/' gets
    // '/_work/...', and one written with backslashes gets '\_work\...'.
    QTest::newRow("quotes") << "D:\\It's \"G\"" << "  <GothicPath>D:\\It&apos;s &quot;G&quot;</GothicPath>"
                            << "  <SrcFile>D:\\It&apos;s &quot;G&quot;\\_work\\Data\\Scripts\\Content\\Gothic.src</SrcFile>";
    // An empty folder leaves the path element empty, and the source file path then starts with a
    // backslash.
    QTest::newRow("empty") << "" << "  <GothicPath></GothicPath>"
                           << "  <SrcFile>\\_work\\Data\\Scripts\\Content\\Gothic.src</SrcFile>";
}

void RedefixSettingsTest::specialCharactersAreEscaped()
{
    QFETCH(QString, folder);
    QFETCH(QString, pathLine);
    QFETCH(QString, srcLine);
    const QStringList lines = vx::redefixSettingsLines(folder);
    QCOMPARE(lines.size(), 18);
    QCOMPARE(lines.at(2), pathLine);
    QCOMPARE(lines.at(3), srcLine);
    QCOMPARE(lines.at(0), QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>"));
    QCOMPARE(lines.at(17), QStringLiteral("</Settings>"));
}

void RedefixSettingsTest::nonAsciiFoldersAreWrittenAsUtf8()
{
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/");
    QVERIFY(QDir().mkpath(program + QStringLiteral("progs/Redefix")));
    QCOMPARE(vx::writeRedefixSettings(program, QStringLiteral("/home/jiří/Gothic Ⅱ")), QString());
    const QByteArray bytes = vx::readWholeFile(program + QStringLiteral("progs/Redefix/Settings.xml")).bytes;
    // The folder goes out as plain UTF-8 bytes, and this line, like the rest of the file, ends in
    // CRLF.
    QVERIFY(bytes.contains("  <GothicPath>/home/ji\xC5\x99\xC3\xAD/Gothic \xE2\x85\xA1</GothicPath>\r\n"));
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
}

void RedefixSettingsTest::writtenOnlyWhenRedefixIsInstalled()
{
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/");
    // Only progs exists here. With no tool folder, the call still reports success and creates
    // nothing.
    QVERIFY(QDir().mkpath(program + QStringLiteral("progs")));
    QCOMPARE(vx::writeRedefixSettings(program, QStringLiteral("/games/g2")), QString());
    QVERIFY(!QFileInfo::exists(program + QStringLiteral("progs/Redefix")));
}

void RedefixSettingsTest::aWriteErrorIsReturned()
{
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/");
    // A folder where the file should be cannot be replaced.
    QVERIFY(QDir().mkpath(program + QStringLiteral("progs/Redefix/Settings.xml")));
    // A directory sitting at the file's path makes the write fail, so an error message must come
    // back.
    QVERIFY(!vx::writeRedefixSettings(program, QStringLiteral("/games/g2")).isEmpty());
}

QTEST_GUILESS_MAIN(RedefixSettingsTest)
#include "tst_redefix_settings.moc"
