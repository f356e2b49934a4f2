#include "app/app_paths.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/encodings.h"
#include "editor/file_text.h"
#include "editor/tab_lists.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/file_commands.h"
#include "app/ui/controls.h"
#include "editor/ui/folder_view.h"
#include "editor/ui/new_file_window.h"
#include "editor/ui/split_window.h"
#include "editor/open_question.h"
#include "editor/ui/tab_loading_window.h"
#include "gamefiles/ui/ini_creator_window.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/ou_updater_window.h"
#include "texttools/ui/text_tool_parts.h"
#include "app/language_table.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/text_codec.h"
#include "support/file_commands_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/vdfs_writer.h"
#include "support/system_locale.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QKeyEvent>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Converting a tab from or to one of the encodings: what it reads, asks, writes and undoes.
class FileConversionsTest : public QObject, private FileCommandsFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void conversionReadsTheFileAndMarksTheTab();
    void conversionOverAllTabsSkipsAMissingFileAndReportsItOnce();
    void convertedTabIsSavedInItsEncodingByEverySave();
    void unsavedEditsAreAskedAboutBeforeConversion();
    void conversionOfTextWithoutTab();
    void conversionIsOneUndoStepAndKeepsLineEnds();
    void conversionThatLosesAsksFirst_data();
    void conversionThatLosesAsksFirst();
    void modifiedMarkOfAConversionThatChangedNoText_data();
    void modifiedMarkOfAConversionThatChangedNoText();
};

void FileConversionsTest::conversionReadsTheFileAndMarksTheTab()
{
    const QString path = dir->filePath(QStringLiteral("cz.d"));
    writeFile(path, "a\xE8\n");
    form->OpenFile(path, false);
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), QStringLiteral("ač\n"));
    QVERIFY(Edits[0].Changed);
    QCOMPARE(bytesOf(path), QByteArray("a\xE8\n"));  // the file waits for a save

    // A second conversion reads the file again, not the editor's text.
    Edits[0].Changed = false;
    form->ApplyEncodingE(0, vx::EncCp1251, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), QStringLiteral("aи\n"));

    // Away from UTF-8 the tab holds bytes: Save ANSI writes them.
    writeFile(path, QStringLiteral("čau").toUtf8());
    Edits[0].Changed = false;
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirFromUtf8);
    QVERIFY(form->Files()->HoldsBytes(0));
    form->MenuItem407Click();
    QCOMPARE(bytesOf(path), QByteArray("\xE8" "au"));
}

void FileConversionsTest::conversionOverAllTabsSkipsAMissingFileAndReportsItOnce()
{
    QStringList paths;
    for (const char* name : {"a.d", "b.d", "c.d"}) {
        paths.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(paths.last(), "\xE8");
        form->OpenFile(paths.last(), false);
    }
    form->findChild<QAction*>(QStringLiteral("MenuItem238"))->trigger();  // all tabs
    QFile::remove(paths[0]);
    form->Tabs()->Activate(1);
    dialogs->asked.clear();
    form->ApplyEncodingE(1, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("error: L103")));
    QVERIFY(dialogs->asked.first().contains(paths[0]));
    QCOMPARE(textOf(0), QStringLiteral("è"));
    QCOMPARE(textOf(1), QStringLiteral("č"));
    QCOMPARE(textOf(2), QStringLiteral("č"));
    QVERIFY(!Edits[0].Changed);
    QCOMPARE(form->ActiveTabIndex(), 1);
}

void FileConversionsTest::convertedTabIsSavedInItsEncodingByEverySave()
{
    // The ANSI code page is windows-1252, which has no Cyrillic letters.
    const QString a = dir->filePath(QStringLiteral("ru.d"));
    const QString b = dir->filePath(QStringLiteral("cz.d"));
    writeFile(a, QStringLiteral("привет\r\n").toUtf8());
    writeFile(b, QStringLiteral("čau\r\n").toUtf8());
    form->OpenFile(a, false);
    form->OpenFile(b, false);
    form->ApplyEncodingE(0, vx::EncCp1251, vx::EncDirFromUtf8);
    form->ApplyEncodingE(1, vx::EncCp1250, vx::EncDirFromUtf8);
    QCOMPARE(Edits[0].WriteCodePage, QByteArray("windows-1251"));
    QCOMPARE(textOf(0), QStringLiteral("привет\r\n"));  // shown in its own letters

    // Save: no question about lost characters, the bytes of the conversion.
    form->Tabs()->Activate(0);
    form->Button2Click();
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(a), QByteArray("\xEF\xF0\xE8\xE2\xE5\xF2\r\n"));
    QVERIFY(!Edits[0].Changed);

    // Save All likewise, for every tab in its own encoding; the record moves with its tab.
    form->ChangePages(0, 1);
    QCOMPARE(Edits[1].WriteCodePage, QByteArray("windows-1251"));
    Edits[0].Edit->append(QStringLiteral("ž"));
    Edits[1].Edit->append(QStringLiteral("я"));
    form->ToolButton6Click();
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(b), QByteArray("\xE8" "au\r\n\x9E"));
    QCOMPARE(bytesOf(a), QByteArray("\xEF\xF0\xE8\xE2\xE5\xF2\r\n\xFF"));

    // Reloading decodes the file again: the next save is in the ANSI code page.
    form->Tabs()->Activate(1);
    form->ReloadFile();
    QVERIFY(Edits[1].WriteCodePage.isEmpty());
}

void FileConversionsTest::unsavedEditsAreAskedAboutBeforeConversion()
{
    const QString path = dir->filePath(QStringLiteral("m.d"));
    writeFile(path, "\xE8");
    form->OpenFile(path, false);
    Edits[0].Edit->setText(QStringLiteral("edited"));

    Settings.EncodingSaveFileIfChanged = false;
    dialogs->answers = {false};
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), QStringLiteral("edited"));
    QCOMPARE(dialogs->asked.size(), 1);
    dialogs->answers = {true};
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), QStringLiteral("č"));

    // With "Save File If Changed" the edits are saved first, then converted from disk.
    Settings.EncodingSaveFileIfChanged = true;
    Edits[0].Edit->setText(QStringLiteral("new \xE8"));  // è, saved as E8
    dialogs->asked.clear();
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(path), QByteArray("new \xE8"));
    QCOMPARE(textOf(0), QStringLiteral("new č"));
}

void FileConversionsTest::conversionOfTextWithoutTab()
{
    const QString temp = ApplicationFolder + QStringLiteral("/__temp.txt");
    writeFile(temp, "stale");
    QString text = QStringLiteral("Привет");
    QVERIFY(form->ApplyEncoding(text, temp, vx::EncKoi8, vx::EncDirFromUtf8, true));
    QCOMPARE(vx::RawByteView::forCodePage("KOI8-R").toBytes(text).bytes, QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4"));
    QVERIFY(!QFile::exists(temp));
    text = QStringLiteral("kept");
    QVERIFY(!form->ApplyEncoding(text, temp, -1, vx::EncDirToUtf8, true));
    QCOMPARE(text, QStringLiteral("kept"));
    QVERIFY(!QFile::exists(temp));
}

// A conversion is one step the user can undo and redo, the way the tab writes its text going
// with it; the file's line ends stay as they were.
void FileConversionsTest::conversionIsOneUndoStepAndKeepsLineEnds()
{
    const QString path = dir->filePath(QStringLiteral("conv.d"));
    const QString text = QStringLiteral("Grüße\r\nÄrger\nend");
    writeFile(path, text.toUtf8());
    form->OpenFile(path, false);
    TCodeEditor* e = Edits[0].Edit;
    QCOMPARE(textOf(0), text);

    // UTF-8 to UCS-2: the tab shows the UCS-2 bytes and writes them.
    form->ApplyEncodingE(0, vx::EncUcs2LE, vx::EncDirFromUtf8);
    QCOMPARE(dialogs->asked, QStringList{});
    const QByteArray ucs2(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QString converted = textOf(0);
    QCOMPARE(vx::RawByteView::forCodePage(Edits[0].WriteCodePage).toBytes(converted).bytes, ucs2);
    QVERIFY(Edits[0].Changed);

    e->undo();
    QCOMPARE(textOf(0), text);
    QVERIFY(!form->Files()->HoldsBytes(0));
    e->redo();
    QCOMPARE(textOf(0), converted);
    QVERIFY(form->Files()->HoldsBytes(0));
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), ucs2);

    // And back: the UCS-2 file read as UCS-2, line ends and all; undone, the bytes again.
    form->ApplyEncodingE(0, vx::EncUcs2LE, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), text);
    QVERIFY(!form->Files()->HoldsBytes(0));
    e->undo();
    QCOMPARE(textOf(0), converted);
    QVERIFY(form->Files()->HoldsBytes(0));
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), ucs2);
    QCOMPARE(dialogs->asked, QStringList{});
}

// A conversion that cannot carry every character over says which, and changes nothing
// without a Yes.
void FileConversionsTest::conversionThatLosesAsksFirst_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("modified");  // typed into first; "Save File If Changed" saves it
    QTest::addColumn<QStringList>("named");  // what the question names
    // A modified Windows-1252 script, saved and then taken for UTF-8.
    QTest::newRow("windows-1252 as UTF-8 -> UTF8BOM")
        << QByteArray("// Gr\xFC\xDF dich\r\n\xC4rger\n") << int(vx::EncUtf8Bom) << vx::EncDirFromUtf8 << true
        << QStringList{"FC (ü)", "DF (ß)", "C4 (Ä)"};
    QTest::newRow("UTF-8 -> CP1252 without ť") << QStringLiteral("Žluť\r\nkůň").toUtf8() << int(vx::EncCp1252)
                                               << vx::EncDirFromUtf8 << false << QStringList{"ť", "ů", "ň"};
    QTest::newRow("windows-1252 read as UTF8BOM") << QByteArray("// Gr\xFC\xDF dich\r\n") << int(vx::EncUtf8Bom)
                                                  << vx::EncDirToUtf8 << false << QStringList{"FC (ü)", "DF (ß)"};
}

void FileConversionsTest::conversionThatLosesAsksFirst()
{
    QFETCH(QByteArray, file);
    QFETCH(int, code);
    QFETCH(int, direction);
    QFETCH(bool, modified);
    QFETCH(QStringList, named);
    const QString path = dir->filePath(QStringLiteral("lossy.d"));
    writeFile(path, file);
    form->OpenFile(path, false);
    // Modified, with "Save File If Changed": saved first, then converted from the file.
    Settings.EncodingSaveFileIfChanged = true;
    if (modified)
        Edits[0].Edit->insertAt(QStringLiteral("x"), 0, 0);
    const QString edited = textOf(0);
    const QByteArray saved = modified ? "x" + file : file;

    for (const QVariant& answer : {QVariant(false), QVariant()}) {  // No, dismissed
        dialogs->asked.clear();
        dialogs->answers = {answer};
        form->ApplyEncodingE(0, code, direction);
        QCOMPARE(dialogs->asked.size(), 1);
        for (const QString& n : named)
            QVERIFY2(dialogs->asked.first().contains(n), qPrintable(dialogs->asked.first()));
        QCOMPARE(textOf(0), edited);
        QVERIFY(!form->Files()->HoldsBytes(0));
        QCOMPARE(bytesOf(path), saved);
    }

    // Yes: converted as one step, which undo takes back to the exact text.
    dialogs->answers = {true};
    form->ApplyEncodingE(0, code, direction);
    QVERIFY(textOf(0) != edited);
    Edits[0].Edit->undo();
    QCOMPARE(textOf(0), edited);
    QVERIFY(!form->Files()->HoldsBytes(0));
}

void FileConversionsTest::modifiedMarkOfAConversionThatChangedNoText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("step");  // the conversion changes how the tab writes its text
    QTest::newRow("CP1252 -> UTF8: nothing changes") << int(vx::EncCp1252) << vx::EncDirToUtf8 << false;
    QTest::newRow("UTF8 -> CP1250: written in windows-1250 from now on")
        << int(vx::EncCp1250) << vx::EncDirFromUtf8 << true;
}

// A conversion that leaves the text as it is: the modified mark says whether the tab differs
// from its file as saved, through undo, redo, typing and a save.
void FileConversionsTest::modifiedMarkOfAConversionThatChangedNoText()
{
    QFETCH(int, code);
    QFETCH(int, direction);
    QFETCH(bool, step);
    const QString path = dir->filePath(QStringLiteral("plain.d"));
    writeFile(path, "hero = 1;\r\n");
    form->OpenFile(path, false);
    TCodeEditor* e = Edits[0].Edit;
    const QString text = textOf(0);
    const auto typeAndUndo = [&] {
        e->insertAt(QStringLiteral("x"), 0, 0);
        QVERIFY(Edits[0].Changed);
        e->undo();
        QCOMPARE(textOf(0), text);
    };

    form->ApplyEncodingE(0, code, direction);
    QCOMPARE(textOf(0), text);
    QCOMPARE(Edits[0].Changed, step);
    if (!step) {
        QVERIFY(!e->isUndoAvailable());
        typeAndUndo();
        QVERIFY(!Edits[0].Changed);
        return;
    }
    QCOMPARE(Edits[0].WriteCodePage, QByteArray("windows-1250"));
    e->undo();
    QVERIFY(!Edits[0].Changed);
    QVERIFY(Edits[0].WriteCodePage.isEmpty());
    e->redo();
    QVERIFY(Edits[0].Changed);
    QCOMPARE(Edits[0].WriteCodePage, QByteArray("windows-1250"));
    typeAndUndo();
    QVERIFY(Edits[0].Changed);
    e->undo();
    QVERIFY(!Edits[0].Changed);
    typeAndUndo();
    QVERIFY(!Edits[0].Changed);

    // Saved converted: undoing the conversion leaves the file as saved.
    e->redo();
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(!Edits[0].Changed);
    e->undo();
    QVERIFY(Edits[0].Changed);
    e->redo();
    QVERIFY(!Edits[0].Changed);
    QCOMPARE(dialogs->asked, QStringList{});
}

QTEST_MAIN(FileConversionsTest)
#include "tst_file_conversions.moc"
