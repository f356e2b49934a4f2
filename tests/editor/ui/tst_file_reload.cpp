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

// A tab and its file changed elsewhere: Reload, opening an open file again, and writes of the
// program that the tabs of the file follow.
class FileReloadTest : public QObject, private FileCommandsFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void reloadOfVanishedOrModifiedTab();
    void openingAnOpenFileActivatesAndReloadsIt();
    void programWriteReachesTheTabsOfTheFile_data();
    void programWriteReachesTheTabsOfTheFile();
    void undoOfAFollowedWriteKeepsCaretViewAndTheSavedState();
};

void FileReloadTest::reloadOfVanishedOrModifiedTab()
{
    const QString path = dir->filePath(QStringLiteral("r.d"));
    writeFile(path, "disk");
    form->OpenFile(path, false);
    Edits[0].Edit->setText(QStringLiteral("mine"));

    dialogs->answers = {false};
    form->ReloadFile();
    QCOMPARE(textOf(0), QStringLiteral("mine"));
    QVERIFY(Edits[0].Changed);

    dialogs->answers = {true};
    form->ReloadFile();
    QCOMPARE(textOf(0), QStringLiteral("disk"));
    QVERIFY(!Edits[0].Changed);

    // The reload is one undo step: the discarded edits come back, and redo returns to the
    // file's text, unmodified again.
    Edits[0].Edit->undo();
    QCOMPARE(textOf(0), QStringLiteral("mine"));
    QVERIFY(Edits[0].Changed);
    Edits[0].Edit->redo();
    QCOMPARE(textOf(0), QStringLiteral("disk"));
    QVERIFY(!Edits[0].Changed);

    QFile::remove(path);
    dialogs->asked.clear();
    form->MenuItem58Click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: L103")});
    QCOMPARE(textOf(0), QStringLiteral("disk"));
}

void FileReloadTest::openingAnOpenFileActivatesAndReloadsIt()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString upper = dir->filePath(QStringLiteral("A.d"));
    writeFile(a, "a");
    writeFile(upper, "A");
    form->OpenFile(a, false);
    form->OpenFile(upper, false);  // differs in letter case only: a tab of its own
    QCOMPARE(Edits.size(), 2);
    writeFile(a, "a2");
    form->OpenFile(a, false);
    QCOMPARE(Edits.size(), 2);
    QCOMPARE(form->ActiveTabIndex(), 0);
    QCOMPARE(textOf(0), QStringLiteral("a2"));
    form->IfOpenFile(upper);
    QCOMPARE(form->ActiveTabIndex(), 1);
    QCOMPARE(Edits.size(), 2);

    // Open ANSI of an open, modified tab: No keeps its text; a vanished file is reported.
    Edits[0].Edit->setText(QStringLiteral("edited"));
    dialogs->answers = {false};
    form->OpenFile(a, true);
    QCOMPARE(form->ActiveTabIndex(), 0);
    QCOMPARE(textOf(0), QStringLiteral("edited"));
    QFile::remove(a);
    dialogs->asked.clear();
    form->OpenFile(a, true);
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: L103")});
    QCOMPARE(textOf(0), QStringLiteral("edited"));
    QCOMPARE(Edits.size(), 2);
}

void FileReloadTest::programWriteReachesTheTabsOfTheFile_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QVariant>("answer");  // keep mine 0, take the file's 1; invalid: dismissed
    QTest::addColumn<bool>("takesFile");
    QTest::addColumn<bool>("saveAsks");    // the next save asks before it writes
    QTest::newRow("unmodified tab follows") << false << QVariant() << true << false;
    // Kept: the file still holds what the tab has not seen, so the save asks first.
    QTest::newRow("modified, keep mine") << true << QVariant(0) << false << true;
    QTest::newRow("modified, take the file's") << true << QVariant(1) << true << false;
    QTest::newRow("modified, dismissed") << true << QVariant() << false << true;
}

void FileReloadTest::programWriteReachesTheTabsOfTheFile()
{
    QFETCH(bool, modified);
    QFETCH(QVariant, answer);
    QFETCH(bool, takesFile);
    QFETCH(bool, saveAsks);
    const QString path = dir->filePath(QStringLiteral("a.d"));
    // The caret stands between the two changes.
    const QString before = QStringLiteral("// tset\r\nfunc void A()\r\n{\r\n\tPrint(\"tset\");\r\n};\r\n");
    const QString after = QStringLiteral("// test\r\nfunc void A()\r\n{\r\n\tPrint(\"test\");\r\n};\r\n");
    writeFile(path, before.toUtf8());
    form->OpenFile(path, false);
    TCodeEditor* e = Edits[0].Edit;
    if (modified)
        e->insertAt(QStringLiteral("  B();\r\n"), 4, 0);
    const QString shown = e->text();
    e->setCursorPosition(2, 1);
    QCoreApplication::processEvents();
    dialogs->asked.clear();
    if (answer.isValid())
        dialogs->answers = {answer};

    writeFile(path, after.toUtf8());  // as Replace In Files writes
    QCOMPARE(e->text(), shown);       // nothing happens while the writer runs
    QCoreApplication::processEvents();
    QCOMPARE(dialogs->asked.size(), modified ? 1 : 0);
    if (modified)
        QCOMPARE(dialogs->asked.first(), QStringLiteral("choice: ") + path +
                                             QStringLiteral("\n\nThe file was changed on disk while this tab holds "
                                                            "unsaved changes."));
    QCOMPARE(e->text(), takesFile ? after : shown);
    QCOMPARE(Edits[0].Changed, modified && !takesFile);
    int line = 0, index = 0;
    e->getCursorPosition(&line, &index);
    QCOMPARE(line, 2);
    QCOMPARE(index, 1);

    dialogs->asked.clear();
    dialogs->answers = {2};  // Cancel, when asked
    QCOMPARE(form->SaveMyFile(0, false), !saveAsks);
    QCOMPARE(dialogs->asked.size(), saveAsks ? 1 : 0);
    QCOMPARE(QString::fromUtf8(bytesOf(path)), saveAsks ? after : e->text());
    if (takesFile) {
        // Taking the file's text is one step: undo shows the tab's text from before.
        e->undo();
        QCOMPARE(e->text(), shown);
    }
}

void FileReloadTest::undoOfAFollowedWriteKeepsCaretViewAndTheSavedState()
{
    form->resize(900, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // 200 lines; the program changes line 150 far to the right, out of view.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("// line %1 ").arg(i) + QString(300, u'x') + QStringLiteral(" tset"));
    const QString before = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    lines[150].replace(QStringLiteral("tset"), QStringLiteral("test"));
    const QString after = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QString path = dir->filePath(QStringLiteral("a.d"));
    writeFile(path, before.toUtf8());
    form->OpenFile(path, false);
    TCodeEditor* e = Edits[0].Edit;
    e->setFocus();
    e->setCursorPosition(3, 4);
    e->SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE, 2L);
    e->SendScintilla(QsciScintilla::SCI_SETXOFFSET, 0L);
    const auto where = [e] {
        int line = 0, index = 0;
        e->getCursorPosition(&line, &index);
        return QList<long>{line, index, long(e->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE)),
                           long(e->SendScintilla(QsciScintilla::SCI_GETXOFFSET))};
    };
    const QList<long> place = where();

    writeFile(path, after.toUtf8());  // as Replace In Files writes
    QTRY_COMPARE(e->text(), after);
    QVERIFY(!Edits[0].Changed);
    QCOMPARE(where(), place);

    // The keys and the menu's commands alike.
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->text(), before);
    QCOMPARE(where(), place);
    QVERIFY(Edits[0].Changed);
    QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(e->text(), after);
    QCOMPARE(where(), place);
    QVERIFY(!Edits[0].Changed);  // back at the file's text
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("a.d"));
    e->undo();
    QCOMPARE(where(), place);
    QVERIFY(Edits[0].Changed);
    e->redo();
    QVERIFY(!Edits[0].Changed);

    // An undo of typing still shows where the text was typed.
    e->setCursorPosition(180, 0);
    e->insert(QStringLiteral("typed "));
    QVERIFY(Edits[0].Changed);
    e->setCursorPosition(3, 4);
    e->SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE, 2L);
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->text(), after);
    QVERIFY(!Edits[0].Changed);
    int line = 0, index = 0;
    e->getCursorPosition(&line, &index);
    QCOMPARE(line, 180);
}

QTEST_MAIN(FileReloadTest)
#include "tst_file_reload.moc"
