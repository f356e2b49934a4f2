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
#include "support/shown_path.h"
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

// Saving tabs: Save, Save As and Save All, what they ask before they write, what a failed
// write leaves, and large saves behind a notice with Cancel.
class FileSavingTest : public QObject, private FileCommandsFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void lossySaveAsksAndWritesOnlyWhatWasChosen();
    void saveAsAsksBeforeReplacing();
    void saveAllWritesEveryTabAndReturnsToTheActiveOne();
    void fullDiskKeepsTabsModifiedAndListsIntact();
    void savingAReadOnlyFileSaysItIsReadOnly();
    void newTabAsksBeforeReplacingAFileOfItsName();
    void realNullSignIsNoZeroByte_data();
    void realNullSignIsNoZeroByte();
    void saveAfterAnOutsideChangeAsks_data();
    void saveAfterAnOutsideChangeAsks();
    void renameKeepsAnOldFileThatChangedOnDisk();
    void letterTypedIntoAByteViewLeavesTheOtherBytes_data();
    void letterTypedIntoAByteViewLeavesTheOtherBytes();
    void lossySaveSaysHowTheFileWasRead_data();
    void lossySaveSaysHowTheFileWasRead();
    void largeSaveShowsProgressAndCanBeStopped();
};

void FileSavingTest::lossySaveAsksAndWritesOnlyWhatWasChosen()
{
    const QString path = dir->filePath(QStringLiteral("ru.d"));
    const QByteArray before("old\r\n");
    writeFile(path, before);
    form->OpenFile(path, false);
    Edits[0].Edit->setText(QStringLiteral("// Žluť Привет\r\n"));
    QVERIFY(Edits[0].Changed);

    dialogs->answers = {1};  // Cancel
    QVERIFY(!form->SaveMyFile(0, false));
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("choice: ") + path));
    QCOMPARE(bytesOf(path), before);
    QVERIFY(Edits[0].Changed);

    dialogs->answers.clear();  // box dismissed: cancel as well
    QVERIFY(!form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), before);

    dialogs->answers = {0};  // UTF-8 with a byte-order mark
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(bytesOf(path).startsWith("\xEF\xBB\xBF"));
    QVERIFY(!Edits[0].Changed);
    const QString saved = textOf(0);
    form->CloseFile(0);
    form->OpenFile(path, false);
    QCOMPARE(textOf(Edits.size() - 1), saved);

    // A byte-for-byte tab asks too when typed text has no byte in it.
    const QString raw = dir->filePath(QStringLiteral("raw.d"));
    writeFile(raw, "x\xE8");
    form->OpenFile(raw, true);
    const int r = form->ActiveTabIndex();
    Edits[r].Edit->setText(textOf(r) + QStringLiteral("Ω"));
    dialogs->asked.clear();
    dialogs->answers = {1};
    QVERIFY(!form->SaveMyFile(r, true));
    QCOMPARE(bytesOf(raw), QByteArray("x\xE8"));
    QCOMPARE(dialogs->asked.size(), 1);
}

void FileSavingTest::saveAsAsksBeforeReplacing()
{
    const QString path = fixture(QStringLiteral("cp1252_umlauts.d"));
    const QString target = dir->filePath(QStringLiteral("target.src"));
    writeFile(target, "keep me");
    form->OpenFile(path, false);

    dialogs->answers = {target, false};
    form->Button4Click();
    QCOMPARE(bytesOf(target), QByteArray("keep me"));
    QCOMPARE(Edits[0].FileName, QStringLiteral("cp1252_umlauts.d"));

    dialogs->answers = {target, true};
    form->Button4Click();
    QCOMPARE(bytesOf(target), bytesOf(path));
    QCOMPARE(Edits[0].FileName, QStringLiteral("target.src"));

    // A new name asks nothing; a cancelled dialog does nothing.
    dialogs->asked.clear();
    const QString fresh = dir->filePath(QStringLiteral("fresh.d"));
    dialogs->answers = {fresh};
    form->Button4Click();
    QVERIFY(QFile::exists(fresh));
    dialogs->answers = {QString()};
    form->Button4Click();
    QCOMPARE(dialogs->asked.size(), 2);
    QCOMPARE(Edits[0].FileName, QStringLiteral("fresh.d"));
}

void FileSavingTest::saveAllWritesEveryTabAndReturnsToTheActiveOne()
{
    QStringList paths;
    for (const char* name : {"a.d", "b.d", "c.d"}) {
        paths.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(paths.last(), QByteArray("text of ") + name);
        form->OpenFile(paths.last(), false);
    }
    Edits[2].Edit->setText(QStringLiteral("changed"));
    for (const QString& p : paths)
        QFile::remove(p);
    form->Tabs()->Activate(1);
    form->ToolButton6Click();
    QCOMPARE(form->ActiveTabIndex(), 1);
    QCOMPARE(bytesOf(paths[0]), QByteArray("text of a.d"));
    QCOMPARE(bytesOf(paths[2]), QByteArray("changed"));
    QCOMPARE(CountModifiedTabs(), 0);
}

// A save that cannot reach the disk reports why, keeps the file as it was and leaves the tab
// modified; the tab list and the reopen list keep their last good copy.
void FileSavingTest::fullDiskKeepsTabsModifiedAndListsIntact()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString b = dir->filePath(QStringLiteral("b.d"));
    const QString gone = dir->filePath(QStringLiteral("closed.d"));
    writeFile(a, "old a");
    writeFile(b, "old b");
    writeFile(gone, "closed");
    form->OpenFile(a, false);
    form->OpenFile(b, false);
    form->Files()->ReopenAdd(gone);
    form->TabsSave();
    form->ReopenSaveAll();
    const QString tabList = ApplicationFolder + vx::FolderData + vx::FileNameLastTabs;
    const QString reopenList = ApplicationFolder + vx::FolderData + vx::FileNameReopens;
    const QByteArray tabsBefore = bytesOf(tabList);
    const QByteArray reopenBefore = bytesOf(reopenList);
    QVERIFY(tabsBefore.contains("b.d"));
    QVERIFY(reopenBefore.contains("closed.d"));
    Edits[0].Edit->setText(QStringLiteral("new a, 16 KiB ") + QString(16 * 1024, QLatin1Char('x')));
    Edits[1].Edit->setText(QStringLiteral("new b"));

    vx::setAtomicWriteFaultForTesting([](vx::AtomicWriteStep step, qint64 written) {
        return step == vx::AtomicWriteStep::Write && written >= 4096 ? std::make_error_code(std::errc::no_space_on_device)
               : step == vx::AtomicWriteStep::Sync                  ? std::make_error_code(std::errc::no_space_on_device)
                                                                    : std::error_code();
    });
    form->Tabs()->Activate(0);
    form->Button2Click();                   // Save
    form->ToolButton6Click();               // Save All
    form->Files()->ReopenAdd(a);
    form->TabsSave();
    form->ReopenSaveAll();
    vx::setAtomicWriteFaultForTesting({});

    QCOMPARE(bytesOf(a), QByteArray("old a"));
    QCOMPARE(bytesOf(b), QByteArray("old b"));
    QVERIFY(Edits[0].Changed);
    QVERIFY(Edits[1].Changed);
    QCOMPARE(bytesOf(tabList), tabsBefore);
    QCOMPARE(bytesOf(reopenList), reopenBefore);
    const QString reason = QLatin1Char('\n') + QString::fromLocal8Bit(std::make_error_code(std::errc::no_space_on_device).message().c_str());
    const QString e = QStringLiteral("error: ");
    QCOMPARE(dialogs->asked, (QStringList{e + a + reason, e + a + reason, e + b + reason, e + tabList + reason,
                                          e + reopenList + reason}));
    QCOMPARE(QDir(ApplicationFolder + vx::FolderData).entryList(QDir::Files), (QStringList{"rpn_dat.dat", "tbs_dat.dat"}));

    // With room again the same commands write.
    form->ToolButton6Click();
    QCOMPARE(bytesOf(b), QByteArray("new b"));
    QCOMPARE(CountModifiedTabs(), 0);
}

// Saving over a file marked read-only says that it is read-only, in the interface language,
// and leaves the file and the tab's modified mark as they were.
void FileSavingTest::savingAReadOnlyFileSaysItIsReadOnly()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    writeFile(a, "old");
    form->OpenFile(a, false);
    form->ActiveEditor()->setText(QStringLiteral("new"));
    QVERIFY(Edits[0].Changed);
    QVERIFY(QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // As an administrator the system lets every file be written: the system's answer is given.
    const vx::AtomicWriteFault previous =
        vx::setAtomicWriteFaultForTesting([](vx::AtomicWriteStep step, qint64) {
            return step == vx::AtomicWriteStep::Access ? std::make_error_code(std::errc::permission_denied)
                                                       : std::error_code();
        });
    const QStringList lines = [] {
        QStringList l;
        for (int i = 0; i <= 1326; ++i)
            l.append(QStringLiteral("L%1").arg(i));
        l[1157] = QStringLiteral("read-only (%1)");
        l[1325] = QStringLiteral("not yours (%1)");
        return l;
    }();
    form->Language().setLines(lines);
    dialogs->asked.clear();
    QVERIFY(!form->SaveMyFile(0, false));
    // A file that has write permission, only not for this user, is not called read-only.
    QVERIFY(QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther));
    QVERIFY(!form->SaveMyFile(0, false));
    vx::setAtomicWriteFaultForTesting(previous);
    QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
    const QString denied = QString::fromLocal8Bit(std::make_error_code(std::errc::permission_denied).message().c_str());
    QCOMPARE(dialogs->asked, (QStringList{QStringLiteral("error: ") + a + QStringLiteral("\nread-only (") + denied + u')',
                                          QStringLiteral("error: ") + a + QStringLiteral("\nnot yours (") + denied + u')'}));
    QCOMPARE(bytesOf(a), QByteArray("old"));
    QVERIFY(Edits[0].Changed);
}

void FileSavingTest::newTabAsksBeforeReplacingAFileOfItsName()
{
    const QString existing = ApplicationFolder + QStringLiteral("Test.d");
    writeFile(existing, "keep me");
    dialogs->modalHandler = [&](QDialog*) {
        Form6->LabeledEdit1->Edit->setText(QStringLiteral("Test.d"));
        Form6->Button10Click();
        return Form6->result();
    };
    QVERIFY(form->NewFileFull(false, false, false));
    Edits[0].Edit->setText(QStringLiteral("new text"));

    dialogs->asked.clear();
    dialogs->answers = {false};
    QVERIFY(!form->SaveMyFile(0, false));
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().contains(existing));
    QCOMPARE(bytesOf(existing), QByteArray("keep me"));
    QVERIFY(Edits[0].Changed);

    dialogs->answers = {existing, false};  // Save As keeping the given name asks as well
    form->Button4Click();
    QCOMPARE(dialogs->asked.size(), 3);
    QCOMPARE(bytesOf(existing), QByteArray("keep me"));

    dialogs->answers = {true};
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(existing), QByteArray("new text"));
    dialogs->asked.clear();
    Edits[0].Edit->setText(QStringLiteral("again"));
    QVERIFY(form->SaveMyFile(0, false));  // the tab's own file now: no question
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(existing), QByteArray("again"));

    // A new tab whose name is free is written without a question.
    QVERIFY(form->NewFileFull(false, false, false) && Edits.size() == 2);
    Edits[1].FileName = QStringLiteral("Free.d");
    dialogs->asked.clear();
    QVERIFY(form->SaveMyFile(1, false));
    QCOMPARE(dialogs->asked, QStringList{});

    // A tab a tool made under a name that a file has is asked about the same way.
    const QString generated = dir->filePath(QStringLiteral("NPC_901_Atmus.d"));
    writeFile(generated, "edited and saved");
    form->NewFileAuto(dir->path() + QLatin1Char('/'), QStringLiteral("NPC_901_Atmus.d"));
    Edits.last().Edit->setText(QStringLiteral("generated again"));
    dialogs->answers = {false};
    QVERIFY(!form->SaveMyFile(int(Edits.size()) - 1, false));
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: ") + generated +
                                         QStringLiteral("\n\nThe file already exists. Replace it?")});
    QCOMPARE(bytesOf(generated), QByteArray("edited and saved"));
}

void FileSavingTest::realNullSignIsNoZeroByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("openAnsi");
    QTest::addColumn<bool>("typed");     // "\u2400" typed at the start of the text
    QTest::addColumn<bool>("saveAnsi");
    QTest::addColumn<QVariant>("answer");  // of the question about characters; invalid: none asked
    QTest::addColumn<QByteArray>("written");  // empty: the file stays as it was
    const QByteArray utf8 = QByteArrayLiteral("// \xE2\x90\x80 marks a gap\r\n");
    QTest::newRow("utf-8 file holding it, Save ANSI") << utf8 << false << false << true << QVariant() << utf8;
    QTest::newRow("utf-8 file holding it, Save asks for UTF-8")
        << utf8 << false << false << false << QVariant(0) << QByteArray("\xEF\xBB\xBF") + utf8;
    const QByteArray zeros = QByteArrayLiteral("K\xE4se\0\0Brot\r\n");
    QTest::newRow("typed into a windows-1252 file with zero bytes")
        << zeros << false << true << false << QVariant(1) << QByteArray();
    QTest::newRow("typed into a byte view with zero bytes")
        << zeros << true << true << true << QVariant(1) << QByteArray();
    QTest::newRow("typed, then written as UTF-8")
        << zeros << false << true << false << QVariant(0)
        << QByteArray("\xEF\xBB\xBF\xE2\x90\x80K\xC3\xA4se\0\0Brot\r\n", 19);
}

void FileSavingTest::realNullSignIsNoZeroByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, openAnsi);
    QFETCH(bool, typed);
    QFETCH(bool, saveAnsi);
    QFETCH(QVariant, answer);
    QFETCH(QByteArray, written);
    const QString path = dir->filePath(QStringLiteral("sign.d"));
    writeFile(path, bytes);
    dialogs->answers = {0};  // zero bytes near the start: opened as text when asked
    form->OpenFile(path, openAnsi);
    QCOMPARE(Edits.size(), 1);
    if (typed)
        Edits[0].Edit->insertAt(QStringLiteral("\u2400"), 0, 0);
    dialogs->asked.clear();
    if (answer.isValid())
        dialogs->answers = {answer};
    QCOMPARE(form->SaveMyFile(0, saveAnsi), !written.isEmpty());
    QCOMPARE(dialogs->asked.size(), answer.isValid() ? 1 : 0);
    QCOMPARE(bytesOf(path), written.isEmpty() ? bytes : written);
}

void FileSavingTest::saveAfterAnOutsideChangeAsks_data()
{
    QTest::addColumn<QByteArray>("outside");  // written by another program
    QTest::addColumn<QVariant>("answer");     // overwrite 0, reload 1, cancel 2; invalid: dismissed
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("tabAfter");
    QTest::addColumn<bool>("saveAs");  // Save As onto the tab's own file instead of Save
    QTest::newRow("same bytes again: nothing to ask") << QByteArray("tset\r\n") << QVariant() << false << true << "mine\r\n" << false;
    // Of the same size: the bytes decide, not the size.
    QTest::newRow("overwrite") << QByteArray("test\r\n") << QVariant(0) << true << true << "mine\r\n" << false;
    QTest::newRow("reload") << QByteArray("test\r\n") << QVariant(1) << true << false << "test\r\n" << false;
    QTest::newRow("cancel") << QByteArray("test\r\n") << QVariant(2) << true << false << "mine\r\n" << false;
    QTest::newRow("dismissed") << QByteArray("test\r\n") << QVariant() << true << false << "mine\r\n" << false;
    QTest::newRow("another size") << QByteArray("tests\r\n") << QVariant(2) << true << false << "mine\r\n" << false;
    QTest::newRow("Save As, overwrite") << QByteArray("test\r\n") << QVariant(0) << true << true << "mine\r\n" << true;
    QTest::newRow("Save As, reload") << QByteArray("test\r\n") << QVariant(1) << true << false << "test\r\n" << true;
}

void FileSavingTest::saveAfterAnOutsideChangeAsks()
{
    QFETCH(QByteArray, outside);
    QFETCH(QVariant, answer);
    QFETCH(bool, asks);
    QFETCH(bool, saved);
    QFETCH(QString, tabAfter);
    QFETCH(bool, saveAs);
    const QString path = dir->filePath(QStringLiteral("a.d"));
    writeFile(path, "tset\r\n");
    form->OpenFile(path, false);
    Edits[0].Edit->setText(QStringLiteral("mine\r\n"));
    {
        QFile f(path);  // not through the program's own save
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(outside);
    }
    QCoreApplication::processEvents();
    dialogs->asked.clear();
    if (answer.isValid())
        dialogs->answers = {answer};
    if (saveAs) {
        dialogs->answers.prepend(path);
        form->Button4Click();
        dialogs->asked.removeFirst();  // the file dialog
    } else {
        QCOMPARE(form->SaveMyFile(0, false), saved);
    }
    QCOMPARE(dialogs->asked.size(), asks ? 1 : 0);
    if (asks)
        QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("choice: ") + path + QStringLiteral("\n\nThe file has changed")));
    QCOMPARE(bytesOf(path), saved ? QByteArray("mine\r\n") : outside);
    QCOMPARE(textOf(0), tabAfter);
    QCOMPARE(Edits[0].Changed, !saved && tabAfter == QLatin1String("mine\r\n"));
    if (saved || tabAfter != QLatin1String("mine\r\n")) {
        // The tab holds what the file holds: the next save has nothing to ask.
        dialogs->asked.clear();
        QVERIFY(form->SaveMyFile(0, false));
        QCOMPARE(dialogs->asked, QStringList{});
    }
    if (tabAfter == QLatin1String("test\r\n")) {
        Edits[0].Edit->undo();  // the reload is one step: the edits come back
        QCOMPARE(textOf(0), QStringLiteral("mine\r\n"));
    }
}

void FileSavingTest::renameKeepsAnOldFileThatChangedOnDisk()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    writeFile(a, "first");
    form->OpenFile(a, false);
    {
        QFile f(a);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("written elsewhere");
    }
    dialogs->asked.clear();
    QVERIFY(form->Files()->RenameTab(0, QStringLiteral("b.d")));
    QCOMPARE(bytesOf(dir->filePath(QStringLiteral("b.d"))), QByteArray("first"));
    QCOMPARE(bytesOf(a), QByteArray("written elsewhere"));
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("inform: ") + a));

    // Unchanged, the old file goes.
    dialogs->asked.clear();
    QVERIFY(form->Files()->RenameTab(0, QStringLiteral("c.d")));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("b.d"))));
    QCOMPARE(dialogs->asked, QStringList{});
}

// Open ANSI shows a file's bytes; a letter typed there that has no byte of its own makes the
// save offer UTF-8 with a byte-order mark. It is made from the bytes: a UTF-8 file keeps the
// bytes of every letter the user did not touch, a Windows-1252 file has its letters converted.
void FileSavingTest::letterTypedIntoAByteViewLeavesTheOtherBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");  // after "č" was typed at the start of the second line
    const QByteArray utf8("// ge\xC3\xA4ndert\r\nGr\xC3\xBC\xC3\x9F Gott\n");
    QTest::newRow("utf-8") << utf8 << QByteArray("\xEF\xBB\xBF// ge\xC3\xA4ndert\r\n\xC4\x8DGr\xC3\xBC\xC3\x9F Gott\n");
    QTest::newRow("utf-8 with its mark") << QByteArray("\xEF\xBB\xBF") + utf8
                                         << QByteArray("\xEF\xBB\xBF// ge\xC3\xA4ndert\r\n\xC4\x8DGr\xC3\xBC\xC3\x9F Gott\n");
    QTest::newRow("windows-1252") << QByteArray("// ge\xE4ndert\r\nGr\xFC\xDF Gott\n")
                                  << QByteArray("\xEF\xBB\xBF// ge\xC3\xA4ndert\r\n\xC4\x8DGr\xC3\xBC\xC3\x9F Gott\n");
}

void FileSavingTest::letterTypedIntoAByteViewLeavesTheOtherBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, written);
    const QString path = dir->filePath(QStringLiteral("view.d"));
    writeFile(path, file);
    form->OpenFile(path, true);
    Edits[0].Edit->insertAt(QStringLiteral("č"), 1, 0);
    dialogs->answers = {0};  // UTF-8 + BOM
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().contains(QStringLiteral("č")));
    QCOMPARE(bytesOf(path), written);
    // Read back (decoded), it is the text the user saw and typed.
    form->OpenFile(path, false);
    QCOMPARE(textOf(0), QStringLiteral("// geändert\r\nčGrüß Gott\n"));
}

void FileSavingTest::lossySaveSaysHowTheFileWasRead_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: a new tab that read no file
    QTest::addColumn<int>("convertedFrom");  // an encoding it was converted from to UTF-8 first; -1: none
    QTest::addColumn<QString>("said");      // how the question speaks of the reading, and what it lists
    QTest::addColumn<QString>("warned");    // what it adds about letters read wrongly
    // Scripts that are not Unicode are read in windows-1251 here, as on a Russian system.
    QTest::newRow("a German script, read in windows-1251")
        << QByteArray("// Gr\xFC\xDF\r\n") << -1 << "L1251 windows-1251 ä" << "\n\nL1257";
    QTest::newRow("plain ASCII reads alike in the code page")
        << QByteArray("// Gruss\r\n") << -1 << "L1251 windows-1251 ä" << "\n\nL1257";
    QTest::newRow("read as UTF-8, written in windows-1251")
        << QStringLiteral("// Grüß\r\n").toUtf8() << -1 << "L1252 UTF-8 windows-1251 ü ß ä" << "";
    QTest::newRow("converted from windows-1252 to UTF-8")
        << QByteArray("// Gr\xFC\xDF\r\n") << int(vx::EncCp1252) << "L1252 windows-1252 windows-1251 ü ß ä" << "";
    QTest::newRow("a new tab") << QByteArray() << -1 << "L951 (windows-1251): ä" << "";
}

// A save that the code page cannot hold says how the file was read and what the other answer
// stores; Cancel leaves the file's bytes.
void FileSavingTest::lossySaveSaysHowTheFileWasRead()
{
    QFETCH(QByteArray, file);
    QFETCH(int, convertedFrom);
    QFETCH(QString, said);
    QFETCH(QString, warned);
    const SystemLocaleForTest russian("ru_RU.UTF-8");
    restartForm();
    QStringList lines;
    for (int i = 0; i <= 1300; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    lines[1251] = QStringLiteral("L1251 %1");
    lines[1252] = QStringLiteral("L1252 %1 %2");
    form->Language().setLines(lines);

    const QString path = dir->filePath(QStringLiteral("Story.d"));
    if (file.isEmpty()) {
        form->NewFileAuto(dir->path() + u'/', QStringLiteral("Story.d"));
    } else {
        writeFile(path, file);
        form->OpenFile(path, false);
        if (convertedFrom >= 0) {
            form->ApplyEncodingE(0, convertedFrom, vx::EncDirToUtf8);
            QVERIFY(textOf(0).contains(QStringLiteral("Grüß")));
        }
    }
    Edits[0].Edit->append(QStringLiteral("// ä\r\n"));
    dialogs->asked.clear();
    dialogs->answers = {1};  // Cancel
    QVERIFY(!form->SaveMyFile(0, false));
    QCOMPARE(dialogs->asked.size(), 1);
    QCOMPARE(dialogs->asked.first(), QStringLiteral("choice: ") + path + QStringLiteral("\n\n") + said + warned +
                                         QStringLiteral("\n\nL1253 L952"));
    QCOMPARE(QFileInfo::exists(path) ? bytesOf(path) : QByteArray(), file);
}

void FileSavingTest::largeSaveShowsProgressAndCanBeStopped()
{
    // More than the 16 MB from which a save shows its progress and can be stopped.
    const QString path = dir->filePath(QStringLiteral("Large.d"));
    const QByteArray all = QByteArray("func void B_Gr\xFC\xDF" "e () { AI_Output (self, other, \"DIA_1\"); };\r\n").repeated(300000);
    writeFile(path, all);
    QVERIFY(form->Files()->OpenFile(path, false));
    Edits[0].Edit->insertAt(QStringLiteral("// \u00C4nderung\r\n"), 0, 0);
    QVERIFY(Edits[0].Changed);

    // Stopped while it writes: the file is as it was, the tab still modified, no copy left.
    bool seen = false;
    QString doing;
    QString named;
    whenNoticeShows([&] {
        seen = true;
        doing = Form17->Label1->text();
        named = Form17->Label2->text();
        Form17->Button1->click();
    });
    QVERIFY(!form->SaveMyFile(0, false));
    QVERIFY(seen);
    QCOMPARE(doing, QStringLiteral("File Saving: Large.d"));
    QVERIFY2(showsPath(named, path), qPrintable(named));
    QVERIFY(!Form17->isVisible());
    QCOMPARE(bytesOf(path), all);
    QVERIFY(Edits[0].Changed);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Large.d")});
    QVERIFY(dialogs->asked.isEmpty());

    // Let go: the file holds the tab's text in the code page, the progress reached its end,
    // and the tab knows the file as written (the next save asks nothing).
    QSignalSpy shown(Form17->ProgressBar1, &QProgressBar::valueChanged);
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), QByteArray("// \xC4nderung\r\n") + all);
    QVERIFY(!Edits[0].Changed);
    QCOMPARE(shown.last().first().toInt(), 100);
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(dialogs->asked.isEmpty());
}

QTEST_MAIN(FileSavingTest)
#include "tst_file_saving.moc"
