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

// The tabs of the last run and the reopen list, kept across a restart, and the New File window
// that makes a tab when none is left.
class FileTabListsTest : public QObject, private FileCommandsFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void pathWithALineBreakIsNotRestored();
    void tabsNeverSavedAreLeftOutOfTheTabList();
    void tabsAndReopenEntriesSurviveARestart();
    void reopenEntriesFollowClosedTabs();
    void reopenEntryOfARemovedFileIsTakenOff();
    void newFileWindowCreatesTheTab_data();
    void newFileWindowCreatesTheTab();
    void newFileWindowOpensFilesInstead();
    void missingChangeLogIsReportedOnceAndStartUpGoesOn();
    void reopeningNoticeShortensALongPath();
};

// A file name may hold a line break. Written as a line of the tab list it would come back as
// two paths, the second perhaps a file the user never opened; such a tab is not listed.
void FileTabListsTest::pathWithALineBreakIsNotRestored()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString victim = dir->filePath(QStringLiteral("victim.d"));
    const QString folder = dir->path() + QStringLiteral("/x\n") + dir->path();
    const QString odd = folder + QStringLiteral("/victim.d");  // the lines: dir/x and dir/victim.d
    QVERIFY(QDir().mkpath(folder));
    writeFile(a, "a");
    writeFile(victim, "never opened");
    writeFile(odd, "odd");
    form->OpenFile(a, false);
    form->OpenFile(odd, false);
    QCOMPARE(Edits.size(), 2);
    form->TabsSave();
    form->CloseFile(1);  // the odd file goes to the reopen list in memory
    QCOMPARE(form->Files()->ReopenEntries(), QStringList{odd});
    form->ReopenSaveAll();
    QVERIFY(!bytesOf(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs).contains("victim"));
    QVERIFY(!QFile::exists(ApplicationFolder + vx::FolderData + vx::FileNameReopens));

    restartForm();
    form->TabsLoad();
    form->ReopenLoadAll();
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, QStringLiteral("a.d"));
    QVERIFY(form->Files()->ReopenEntries().isEmpty());
    QCOMPARE(dialogs->asked, QStringList{});
}

// A new tab that was never saved has no file to reopen: the tab list leaves it out, and the
// next start does not report it as a file that went missing.
void FileTabListsTest::tabsNeverSavedAreLeftOutOfTheTabList()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString b = dir->filePath(QStringLiteral("b.d"));
    writeFile(a, "a");
    writeFile(b, "b");
    form->OpenFile(a, false);
    form->NewFileAuto(ApplicationFolder, QStringLiteral("Never.d"));
    form->OpenFile(b, false);
    form->NewFileAuto(ApplicationFolder, QStringLiteral("Saved.d"));
    QVERIFY(form->SaveMyFile(3, false));
    form->Tabs()->Activate(1);  // the tab never saved is the active one
    form->TabsSave();
    QCOMPARE(QString::fromUtf8(bytesOf(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs)),
             a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n") + ApplicationFolder +
                 QStringLiteral("Saved.d\r\n0\r\n"));

    restartForm();
    dialogs->asked.clear();
    form->TabsLoad();
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(Edits.size(), 3);
    QCOMPARE(Edits[2].FileName, QStringLiteral("Saved.d"));
    QCOMPARE(form->ActiveTabIndex(), 0);  // the tab before the one left out
}

void FileTabListsTest::tabsAndReopenEntriesSurviveARestart()
{
    QStringList paths;
    for (const char* name : {"a.d", "b.d", "gone.d", "c.d", "locked.d", "R&D.d"}) {
        paths.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(paths.last(), name);
        form->OpenFile(paths.last(), false);
    }
    form->CloseFile(5);  // R&D.d goes to the reopen list
    form->Tabs()->Activate(3);
    form->TabsSave();
    form->ReopenSaveAll();
    QFile::remove(paths[2]);  // vanished before the next start

    restartForm();
    dialogs->asked.clear();
    // locked.d is there but cannot be read.
    const vx::FileReadFault previous =
        vx::setFileReadFaultForTesting([&](const QString& p, vx::FileReadStep, qint64, qint64) {
            return p == paths[4] ? std::make_error_code(std::errc::permission_denied) : std::error_code();
        });
    form->TabsLoad();
    vx::setFileReadFaultForTesting(previous);
    form->ReopenLoadAll();
    QCOMPARE(Edits.size(), 3);
    QCOMPARE(Edits[0].FileName, QStringLiteral("a.d"));
    QCOMPARE(Edits[1].FileName, QStringLiteral("b.d"));
    QCOMPARE(Edits[2].FileName, QStringLiteral("c.d"));
    QCOMPARE(form->ActiveTabIndex(), 2);  // c.d was active
    // One message at the end names both files that did not open, and why.
    QCOMPARE(dialogs->asked.size(), 1);
    const QString said = dialogs->asked.first();
    QVERIFY2(said.startsWith(QStringLiteral("inform: These files of the last session could not be opened:\n") +
                             paths[2] + QStringLiteral(": L103\n") + paths[4] + QStringLiteral(": ")),
             qPrintable(said));
    QVERIFY(said.endsWith(QString::fromLocal8Bit(std::make_error_code(std::errc::permission_denied).message().c_str())));
    QVERIFY(!Form17->isVisible());
    // The notice counted the index line too and is gone again.
    QCOMPARE(Form17->Label1->text(), QStringLiteral("L316 (5/6)"));
    QVERIFY(Form17->Label2->text().startsWith(QStringLiteral("L317: ")));
    QVERIFY2(showsPath(Form17->Label2->text(), paths[4]), qPrintable(Form17->Label2->text()));
    QCOMPARE(Form17->Label4->text(), QStringLiteral("....."));
    QCOMPARE(Form17->ProgressBar1->value(), 5);
    QCOMPARE(Form17->ProgressBar1->maximum(), 6);
    QVERIFY(!Form17->isVisible());
    QCOMPARE(form->Files()->ReopenEntries(), QStringList{paths[5]});
    QAction* item1 = form->findChild<QAction*>(QStringLiteral("MenuItem20"));
    QVERIFY(item1->isVisible());
    QCOMPARE(item1->text(), QString(paths[5]).replace(QStringLiteral("&"), QStringLiteral("&&")));
    QVERIFY(!form->findChild<QAction*>(QStringLiteral("MenuItem104"))->isVisible());

    // With the setting off the lists are deleted.
    Settings.OpenLastTabsOnStart = false;
    form->TabsSave();
    QVERIFY(!QFile::exists(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs));
}

void FileTabListsTest::reopenEntriesFollowClosedTabs()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString b = dir->filePath(QStringLiteral("b.d"));
    writeFile(a, "a");
    writeFile(b, "b");
    form->OpenFile(a, false);
    form->OpenFile(b, false);
    bool exitEnabled = false;
    bool panelShown = false;
    QWidget* panel6 = form->findChild<QWidget*>(QStringLiteral("Panel6"));
    QVERIFY(panel6);
    dialogs->modalHandler = [&](QDialog*) {
        exitEnabled = Form6->Button14->isEnabled();
        panelShown = panel6->isVisibleTo(form.get());
        return int(QDialog::Rejected);
    };
    form->CloseFile(0);
    form->CloseFile(0);  // the last tab: the New File window creates one (cancel, forced)
    QVERIFY(exitEnabled);
    QVERIFY(panelShown);  // "No file opened at the moment." while the window is open
    QVERIFY(!panel6->isVisibleTo(form.get()));
    QCOMPARE(form->Files()->ReopenEntries(), (QStringList{b, a}));
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, QStringLiteral("L90.d"));
    QVERIFY(Edits[0].Changed);

    form->MenuItem219Click();  // Reopen Last Closed File
    QCOMPARE(Edits.last().FileName, QStringLiteral("b.d"));
    QCOMPARE(form->Files()->ReopenEntries(), QStringList{a});

    form->findChild<QAction*>(QStringLiteral("MenuItem113"))->trigger();  // Reopen Active off
    QVERIFY(!Settings.ReopenActive);
    QVERIFY(!form->findChild<QAction*>(QStringLiteral("MenuItem113"))->isChecked());
    QVERIFY(form->Files()->ReopenEntries().isEmpty());
    QVERIFY(!form->findChild<QAction*>(QStringLiteral("MenuItem20"))->isVisible());
}

// A reopen entry whose file was removed says so when chosen and leaves the list (with any
// other entry of that file); the entries around it stay in their order.
void FileTabListsTest::reopenEntryOfARemovedFileIsTakenOff()
{
    QStringList paths;
    for (const char* name : {"a.d", "b.d", "c.d"}) {
        paths.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(paths.last(), name);
    }
    for (const QString& p : {paths[0], paths[1], paths[2], paths[1]}) {
        form->OpenFile(p, false);
        form->CloseFile(form->ActiveTabIndex());
    }
    QCOMPARE(form->Files()->ReopenEntries(), (QStringList{paths[1], paths[2], paths[1], paths[0]}));
    const int tabs = int(Edits.size());
    QFile::remove(paths[1]);

    dialogs->asked.clear();
    form->Files()->ReopenLoadItem(2);
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: ") + paths[1] +
                                         QStringLiteral("\n\nL103 It was taken off the reopen list.")});
    QCOMPARE(int(Edits.size()), tabs);
    QCOMPARE(form->Files()->ReopenEntries(), (QStringList{paths[2], paths[0]}));
    QVERIFY(form->findChild<QAction*>(QStringLiteral("MenuItem104"))->isVisible());
    QVERIFY(!form->findChild<QAction*>(QStringLiteral("MenuItem105"))->isVisible());
    // It stays off the list the next run reads.
    form->ReopenSaveAll();
    restartForm();
    form->ReopenLoadAll();
    QCOMPARE(form->Files()->ReopenEntries(), (QStringList{paths[2], paths[0]}));

    // An entry whose file is there opens it, as before.
    dialogs->asked.clear();
    form->Files()->ReopenLoadItem(0);
    QVERIFY(dialogs->asked.isEmpty());
    QCOMPARE(Edits.last().FilePath + Edits.last().FileName, paths[2]);
}

void FileTabListsTest::newFileWindowCreatesTheTab_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("tab");  // empty: no tab
    QTest::newRow("create Test.d") << "Test.d" << true << false << "Test.d";
    QTest::newRow("create, empty box") << "" << true << false << "L90.d";
    QTest::newRow("cancel") << "x.d" << false << false << "";
    QTest::newRow("cancel, forced") << "x.d" << false << true << "L90.d";
    // A name that leads out of the program folder is refused; the window stays open.
    QTest::newRow("refused ../x.d") << "../x.d" << true << false << "";
    QTest::newRow("refused ../x.d, forced") << "../x.d" << true << true << "L90.d";
}

void FileTabListsTest::newFileWindowCreatesTheTab()
{
    QFETCH(QString, typed);
    QFETCH(bool, create);
    QFETCH(bool, forced);
    QFETCH(QString, tab);
    dialogs->modalHandler = [&](QDialog*) {
        Form6->LabeledEdit1->Edit->setText(typed);
        if (create)
            Form6->Button10Click();
        else
            Form6->Button11Click();
        return Form6->result();
    };
    form->NewFileFull(false, forced, false);
    const bool refused = typed.contains(QLatin1String(".."));
    QStringList shown{QStringLiteral("modal: Form6")};
    if (refused)
        shown.append(QStringLiteral("error: A file name must not contain \"/\", \"\\\" or \"..\"."));
    QCOMPARE(dialogs->asked, shown);
    QVERIFY(!QFile::exists(QFileInfo(ApplicationFolder + QStringLiteral("../x.d")).absoluteFilePath()));
    if (tab.isEmpty()) {
        QVERIFY(Edits.isEmpty());
        return;
    }
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, tab);
    QCOMPARE(Edits[0].FilePath, ApplicationFolder);
    QVERIFY(Edits[0].Changed);
    QVERIFY(!QFile::exists(ApplicationFolder + tab));
}

void FileTabListsTest::newFileWindowOpensFilesInstead()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    writeFile(a, "a");
    dialogs->modalHandler = [&](QDialog*) {
        dialogs->answers = {QStringList{a}};
        Form6->Button15Click();  // Open File
        return Form6->result();
    };
    QVERIFY(form->NewFileFull(false, true, true));
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, QStringLiteral("a.d"));
    QVERIFY(!Edits[0].Changed);

    // The change-log link opens the change log and nothing beside it.
    QDir(dir->path()).mkpath(QStringLiteral("saves"));
    writeFile(ApplicationFolder + vx::FolderSaves + vx::FileChangeLog, "news");
    dialogs->modalHandler = [&](QDialog*) {
        Form6->Label1Click();
        return Form6->result();
    };
    QVERIFY(form->NewFileFull(false, true, false));
    QCOMPARE(Edits.size(), 2);
    QCOMPARE(Edits[1].FileName, vx::FileChangeLog);
}

void FileTabListsTest::missingChangeLogIsReportedOnceAndStartUpGoesOn()
{
    // First start: no settings were read, so the change log is due, and it is missing.
    const vx::TVersion running = Version;
    Version = vx::TVersion{4, 1, 0};
    LastVersion = vx::TVersion{};
    Settings.OpenLastTabsOnStart = false;
    Settings.ContributeOnStart = false;
    bool finished = false;
    connect(form.get(), &TForm1::startupSequenceFinished, this, [&] { finished = true; });
    dialogs->modalHandler = [&](QDialog* d) {
        if (d == Form6)
            Form6->Button10Click();
        return d->result();
    };
    form->FormShow();
    Version = running;
    QVERIFY(finished);
    const QString changeLog = ApplicationFolder + vx::FolderSaves + vx::FileChangeLog;
    QCOMPARE(dialogs->asked.filter(changeLog).size(), 1);
    QCOMPARE(Edits.size(), 1);  // the New File window made the tab
    QCOMPARE(Edits[0].FileName, QStringLiteral("L90.d"));
}

// The notice of the reopening names each file: a path too long for its line is shortened in
// the middle, never cut at the window's edge.
void FileTabListsTest::reopeningNoticeShortensALongPath()
{
    Form17->SetTexts([](int n) { return QStringLiteral("L%1").arg(n); });
    Form17->Begin(2);
    const QString deep = QStringLiteral("/mod") + QStringLiteral("/Unterordner").repeated(40) + QStringLiteral("/Story.d");
    Form17->Step(0, deep);
    const QString shown = Form17->Label2->text();
    QVERIFY(shown.startsWith(QStringLiteral("L317: ")));
    QVERIFY2(shown.contains(QChar(0x2026)) && showsPath(shown, deep), qPrintable(shown));
    QVERIFY(Form17->Label2->fontMetrics().horizontalAdvance(shown) <= Form17->Label2->contentsRect().width());
    Form17->Advance();
    Form17->Step(1, QStringLiteral("/mod/a.d"));
    QCOMPARE(Form17->Label2->text(), QStringLiteral("L317: /mod/a.d"));
    Form17->End();
}

QTEST_MAIN(FileTabListsTest)
#include "tst_file_tab_lists.moc"
