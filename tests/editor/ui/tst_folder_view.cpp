/*
 * Exercises the folder view and the Advanced Settings window on the real main window, using a
 * small game tree that init writes into the fixture's temporary folder. Each test usually fills
 * the view with FillFolderView, drives its buttons, menu items and tree selection, and then checks
 * nodes through item(), which looks them up in the view's model. Dialogs are scripted: answers are
 * queued in dialogs->answers and consumed in order, and every message, question or modal window
 * shown is recorded as text in dialogs->asked, which tests compare verbatim. Settings is a global
 * the program reads directly, so each test sets the fields it depends on before acting. Form19 is
 * built fresh in init and deleted in cleanup.
 */
#include "app/shell_service.h"
#include "app/ui/advanced_settings_window.h"
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/settings_store.h"
#include "editor/editor_service.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/folder_view.h"
#include "editor/ui/split_window.h"
#include "platform/file_io.h"
#include "support/main_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// The folder view and the Advanced Settings window on the real main window, with a small
// game folder on disk and scripted answers.
class FolderViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before and cleanup after every test function, so each test starts from a
    // newly set-up fixture and its own game tree.
    void init();
    void cleanup();

    void showsTheScriptFolderOrTheNotice();
    void filtersApplyAtTheNextReloadAndSaveWhenSavingIsOn();
    // Each _data slot feeds the test slot of the same name, and QtTest runs that test once per row
    // added there.
    void quickJumps_data();
    void quickJumps();
    void popupHoldsItsCommandsInOrder();
    void openingFilesFromTheTree();
    void createUnderASelectedFile();
    void createRefusesWhatItCannotMake_data();
    void createRefusesWhatItCannotMake();
    void deleteAFolderHoldingALinkToOutside();
    void deleteAFileClosesItsTab();
    void failedDeleteShowsWhatIsLeftOnDisk();
    void expandAllReadsEveryFolder();

    void advancedSettingsOk_data();
    void advancedSettingsOk();
    void advancedSettingsBackFromAMissingFolder();
    void advancedSettingsAsksAboutMissingDefaultFolders();
    void advancedSettingsCancelAndBrowse();
    void advancedSettingsReportsAWriteErrorAndStillRefills();
    void servicesReachTheWindowAndTheView();

private:
    // Writes a file below the game folder, making its parent folders first. A failed write fails
    // the test, but QVERIFY returns only from this helper, so the caller carries on.
    void write(const QString& relative, const QByteArray& bytes = "x");
    // With an empty argument the result ends in a slash. For example, "/tmp/t" gives
    // "/tmp/t/Game/", and game().chopped(1) gives "/tmp/t/Game", which is the form stored in
    // Settings.PathGothic.
    QString game(const QString& relative = {}) const { return dir->path() + QStringLiteral("/Game/") + relative; }
    // The script folder. While OnlyScriptsFolder is on, the view shows its contents as the top
    // level, and GetFileDirFromTree2 returns it when nothing is selected.
    QString scripts(const QString& relative = {}) const { return game(QStringLiteral("_work/Data/Scripts/") + relative); }
    // Returns null when the model has no node of that name, so tests also use it to check that a
    // node is gone. With duplicate names, only the first one is ever seen.
    QTreeWidgetItem* item(const QString& name);  // first item of that name, made when needed
    // Texts of the top-level tree items, in the order shown, so a comparison also checks the
    // sorting.
    QStringList topLevel() const;
    // Leaves exactly one item selected and current, so commands that act on the selection see only
    // it. A name that is not in the tree fails the test.
    void select(const QString& name);
    // The settings file on disk is the evidence that a settings write happened. Tests compare it
    // against whether saving was switched on.
    bool settingsWritten() const { return QFileInfo::exists(SettingsStore::settingsFilePath()); }

    MainWindowFixture fixture;
    // These are borrowed from the fixture in init and are valid only between init and cleanup. The
    // test owns none of them.
    QTemporaryDir* dir = nullptr;
    TForm1* form = nullptr;
    TFolderView* view = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

void FolderViewTest::init()
{
    // Must run first, because dir, form and dialogs are read from the fixture on the lines below.
    fixture.setUp();
    dir = fixture.dir.get();
    form = fixture.form.get();
    dialogs = fixture.dialogs;
    // The main window reaches the Advanced Settings window through this global, so a new one per
    // test keeps field texts and results from leaking between tests.
    Form19 = new TForm19();
    view = form->FolderView();

    // The tree is chosen to meet each rule the tests check. notes.txt is hidden by the default
    // filters. IT_Food.D has an upper-case extension. Gothic.src is a non-.d file the view still
    // lists. The dot-named entries must never appear, and the subfolders under Story test reading
    // folders below the top level.
    write(QStringLiteral("_work/Data/Scripts/Content/Story/Dialoge/DIA_A.d"));
    write(QStringLiteral("_work/Data/Scripts/Content/Story/Missions/M1.d"));
    write(QStringLiteral("_work/Data/Scripts/Content/Story/Startup.d"));
    write(QStringLiteral("_work/Data/Scripts/Content/Story/Story_Globals.d"));
    write(QStringLiteral("_work/Data/Scripts/Content/Story/notes.txt"));
    write(QStringLiteral("_work/Data/Scripts/Content/Items/IT_Food.D"));
    write(QStringLiteral("_work/Data/Scripts/Content/Gothic.src"));
    write(QStringLiteral("_work/Data/Scripts/System/Menu.d"));
    write(QStringLiteral("_work/Data/Scripts/.hidden/secret.d"));
    write(QStringLiteral("_work/Data/Scripts/.local.d"));
    // This file lies outside the script folder, so the whole-game view has System beside _work at
    // its top level.
    write(QStringLiteral("System/Gothic.ini"));
    // Stored without the trailing slash, matching what the game folder looks like in the settings.
    Settings.PathGothic = game().chopped(1);
}

void FolderViewTest::cleanup()
{
    // Deleted before the fixture's teardown, and the global is cleared so nothing can reach the
    // freed window afterwards.
    delete Form19;
    Form19 = nullptr;
    fixture.tearDown();
}

void FolderViewTest::write(const QString& relative, const QByteArray& bytes)
{
    const QString p = game(relative);
    QDir().mkpath(QFileInfo(p).path());
    // The write function returns an error text, and an empty text means success.
    QVERIFY(vx::writeFileAtomically(p, bytes).isEmpty());
}

QTreeWidgetItem* FolderViewTest::item(const QString& name)
{
    // findFirst returns a negative index when no node has the name, which becomes null here.
    const int node = view->Model().findFirst(name);
    return node < 0 ? nullptr : view->ItemOfNode(node);
}

QStringList FolderViewTest::topLevel() const
{
    QStringList names;
    for (int i = 0; i < view->TreeView2->topLevelItemCount(); ++i)
        names << view->TreeView2->topLevelItem(i)->text(0);
    return names;
}

void FolderViewTest::select(const QString& name)
{
    QTreeWidgetItem* it = item(name);
    QVERIFY2(it, qPrintable(name));
    // Clearing first matters, because setting the current item alone would leave earlier
    // selections in place.
    view->TreeView2->clearSelection();
    view->TreeView2->setCurrentItem(it);
    it->setSelected(true);
}

void FolderViewTest::showsTheScriptFolderOrTheNotice()
{
    // The stored default is a Windows folder: the notice with its button stands instead.
    const QString path = Settings.PathGothic;
    // The argument is the game folder. A path that is not an existing folder here makes the view
    // show its notice instead of the tree.
    form->FillFolderView(QStringLiteral("C:\\Program Files\\Gothic II"));
    QVERIFY(view->ShowsNotice());
    QVERIFY(view->TreeView2->isHidden());
    // The create strip does not open over the notice.
    view->BitBtn6Click();
    QVERIFY(view->Panel39->isHidden());

    form->FillFolderView(path);
    QVERIFY(!view->ShowsNotice());
    // The script folder itself is the root, so its subfolders form the top level. The .hidden
    // folder and .local.d are left out.
    QCOMPARE(topLevel(), QStringList({"Content", "System"}));  // no dot-names
    QVERIFY(!item(QStringLiteral("secret.d")));
    // With nothing selected, the target folder is the script folder and there is no file path.
    QCOMPARE(view->GetFileDirFromTree2(), scripts());
    QCOMPARE(view->GetFilePathName(false), QString());

    // The whole game folder; a game without a script folder shows the notice.
    Settings.FolderViewSettings.OnlyScriptsFolder = false;
    form->FillFolderView(path);
    QCOMPARE(topLevel(), QStringList({"_work", "System"}));
    Settings.FolderViewSettings.OnlyScriptsFolder = true;
    // OnlyScriptsFolder is switched back on first, so the notice seen next can only come from the
    // missing script folder.
    QVERIFY(QDir(scripts()).removeRecursively());
    form->FillFolderView(path);
    QVERIFY(view->ShowsNotice());
    // The notice's button opens the Advanced Settings window, modally.
    view->Button1->click();
    // Modal windows are recorded as "modal: " followed by the window's object name.
    QVERIFY(dialogs->asked.contains(QStringLiteral("modal: Form19")));
}

void FolderViewTest::filtersApplyAtTheNextReloadAndSaveWhenSavingIsOn()
{
    form->FillFolderView(Settings.PathGothic);
    QVERIFY(!item(QStringLiteral("notes.txt")));
    // The box updates the setting at once, but the tree keeps its old contents until BitBtn3
    // (Reload) reads the folders again.
    view->CheckBox26->setChecked(true);  // Any
    QVERIFY(Settings.FolderViewSettings.LookForAnyFile);
    // SettingsSaved is off here, so changing a filter must not write the settings file.
    QVERIFY(!settingsWritten());
    QVERIFY(!item(QStringLiteral("notes.txt")));  // not before Reload
    view->BitBtn3->click();
    QVERIFY(item(QStringLiteral("notes.txt")));

    // The labels toggle their boxes; with saving on, each change is written at once.
    Settings.SettingsSaved = true;
    auto* label = form->findChild<QLabel*>(QStringLiteral("Label54"));
    QVERIFY(label);
    // A real mouse click on the label, not a call, so the label's own click handling is what is
    // being tested.
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!view->CheckBox23->isChecked());
    QVERIFY(!Settings.FolderViewSettings.LookForDFiles);
    QVERIFY(settingsWritten());
}

void FolderViewTest::quickJumps_data()
{
    // button is a 1-based position in view->QuickJumps. selected is the text the single selected
    // node must have afterwards.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("gothic2");
    QTest::addColumn<QString>("selected");
    QTest::newRow("Dialoge, Gothic II") << 1 << true << "Dialoge";
    QTest::newRow("Dialoge, Gothic I: Missions") << 1 << false << "Missions";
    QTest::newRow("Story_gl.d") << 6 << true << "Story_Globals.d";
    QTest::newRow("Gothic.src") << 8 << true << "Gothic.src";
    QTest::newRow("Items") << 2 << true << "Items";
    // The seventh button's target is not in the tree, so the earlier selection of Menu.d is
    // expected to stand.
    QTest::newRow("not in the tree: nothing") << 7 << true << "Menu.d";
}

void FolderViewTest::quickJumps()
{
    QFETCH(int, button);
    QFETCH(bool, gothic2);
    QFETCH(QString, selected);
    // Set before filling, because the first button's target differs between the two games (Dialoge
    // or Missions).
    Settings.UseGothic2 = gothic2;
    form->FillFolderView(Settings.PathGothic);
    // Menu.d is selected and System expanded first, so the test can see that a jump replaces the
    // selection and collapses the tree.
    select(QStringLiteral("Menu.d"));
    item(QStringLiteral("System"))->setExpanded(true);
    view->QuickJumps[button - 1]->click();
    const QList<QTreeWidgetItem*> sel = view->TreeView2->selectedItems();
    QCOMPARE(sel.size(), 1);
    QCOMPARE(sel.first()->text(0), selected);
    // When the jump finds nothing, nothing changes, so the collapse checks apply only to a
    // successful jump.
    if (selected != QLatin1String("Menu.d")) {
        // The tree was collapsed first; the way to the node is open, and the node itself.
        QVERIFY(!item(QStringLiteral("System"))->isExpanded());
        for (QTreeWidgetItem* up = sel.first()->parent(); up; up = up->parent())
            QVERIFY(up->isExpanded());
        if (sel.first()->childCount() > 0)
            QVERIFY(sel.first()->isExpanded());
    }
}

void FolderViewTest::popupHoldsItsCommandsInOrder()
{
    QStringList names;
    for (QAction* a : view->PopupMenu7->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(names, QStringList({"MenuItem210", "MenuItem211", "-", "MenuItem213", "-", "MenuItem215", "MenuItem216",
                                 "MenuItem302", "MenuItem430", "-", "MenuItem299", "MenuItem300"}));
    // The editor's popup no longer offers the folder view's split-window entry.
    QCOMPARE(form->findChildren<QAction*>(QStringLiteral("MenuItem430")).size(), 1);
}

void FolderViewTest::openingFilesFromTheTree()
{
    form->FillFolderView(Settings.PathGothic);
    select(QStringLiteral("Story"));
    // The double-click acts on the current item, which select() set.
    view->TreeView2DblClick();  // a folder opens nothing
    QCOMPARE(Edits.size(), 0);

    // Open All Files of Folder: the files standing directly in it that the filters listed.
    view->MenuItem216Click();
    QStringList opened;
    for (const TEdit& e : std::as_const(Edits))
        opened << e.FilePath + e.FileName;
    // Only the two .d files standing directly in Story are opened. notes.txt is filtered out, and
    // the files in Dialoge and Missions lie deeper.
    QCOMPARE(opened, QStringList({scripts(QStringLiteral("Content/Story/Startup.d")),
                                  scripts(QStringLiteral("Content/Story/Story_Globals.d"))}));
    // Again: the open tabs are activated, not opened twice.
    view->MenuItem216Click();
    QCOMPARE(Edits.size(), 2);

    select(QStringLiteral("IT_Food.D"));
    view->TreeView2DblClick();
    QCOMPARE(Edits.size(), 3);
    // The double-clicked file's tab becomes the active one, even with the earlier tabs still open.
    QCOMPARE(Edits[form->ActiveTabIndex()].FileName, QStringLiteral("IT_Food.D"));
    // true gives only the folder, ending in a slash, and false gives the full file path.
    QCOMPARE(view->GetFilePathName(true), scripts(QStringLiteral("Content/Items/")));
    QCOMPARE(view->GetFilePathName(false), scripts(QStringLiteral("Content/Items/IT_Food.D")));
}

void FolderViewTest::createUnderASelectedFile()
{
    form->FillFolderView(Settings.PathGothic);
    select(QStringLiteral("Startup.d"));
    view->BitBtn6Click();
    QVERIFY(!view->Panel39->isHidden());
    // Mode 1 creates a file and mode 2 a folder (BitBtn7). BitBtn8 confirms the typed name.
    QCOMPARE(view->CreateMode(), 1);
    view->LabeledEdit41->setText(QStringLiteral("x.src"));
    view->BitBtn8Click();

    // In the selected file's folder, saved empty, open in the active tab, with the SRC picture.
    const QString created = scripts(QStringLiteral("Content/Story/x.src"));
    QVERIFY(QFileInfo(created).isFile());
    QCOMPARE(QFileInfo(created).size(), 0);
    const int tab = form->ActiveTabIndex();
    QCOMPARE(Edits[tab].FilePath + Edits[tab].FileName, created);
    // The file was saved on creation, so its tab is not marked as changed.
    QVERIFY(!Edits[tab].Changed);
    QVERIFY(view->Panel39->isHidden());
    QTreeWidgetItem* node = item(QStringLiteral("x.src"));
    QVERIFY(node);
    QCOMPARE(node->parent()->text(0), QStringLiteral("Story"));
    QCOMPARE(view->Model().image(view->Model().findFirst(QStringLiteral("x.src"))), 7);

    // A file the filters hide is shown until the next Reload; a folder under a folder.
    select(QStringLiteral("Story"));
    view->BitBtn6Click();
    view->LabeledEdit41->setText(QStringLiteral("x.txt"));
    view->BitBtn8Click();
    QVERIFY(item(QStringLiteral("x.txt")));
    QCOMPARE(item(QStringLiteral("x.txt"))->parent()->text(0), QStringLiteral("Story"));
    // Switching the open strip to folder mode keeps the current selection, so Quest goes under
    // Story.
    view->BitBtn7Click();
    QCOMPARE(view->CreateMode(), 2);
    view->LabeledEdit41->setText(QStringLiteral("Quest"));
    view->BitBtn8Click();
    QVERIFY(QFileInfo(scripts(QStringLiteral("Content/Story/Quest"))).isDir());
    QCOMPARE(item(QStringLiteral("Quest"))->parent()->text(0), QStringLiteral("Story"));
    QVERIFY(item(QStringLiteral("Story"))->isExpanded());
    // The reload applies the filters again and drops the x.txt node, while the file itself stays
    // on disk.
    view->BitBtn3Click();
    QVERIFY(!item(QStringLiteral("x.txt")));

    // Nothing selected: the top level of the script folder.
    view->TreeView2->clearSelection();
    view->BitBtn7Click();
    view->LabeledEdit41->setText(QStringLiteral("Top"));
    view->BitBtn8Click();
    QVERIFY(topLevel().contains(QStringLiteral("Top")));
    QVERIFY(QFileInfo(scripts(QStringLiteral("Top"))).isDir());
}

void FolderViewTest::createRefusesWhatItCannotMake_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    // Rows with an empty report are refused without any message.
    QTest::addColumn<QString>("report");  // start of the error shown, "" for none
    QTest::newRow("folder named as an existing file") << "Startup.d" << 2 << "";
    QTest::newRow("file named as an existing folder") << "Dialoge" << 1 << "";
    QTest::newRow("blank") << " " << 1 << "";
    QTest::newRow("slash") << "a/b.d" << 1 << "error: L1000";
    QTest::newRow("backslash") << "a\\b" << 2 << "error: L1000";
    QTest::newRow("parent") << ".." << 2 << "error: L1000";
    QTest::newRow("up and out") << "..\\x.d" << 1 << "error: L1000";
}

void FolderViewTest::createRefusesWhatItCannotMake()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, report);
    form->FillFolderView(Settings.PathGothic);
    select(QStringLiteral("Startup.d"));
    // Mode 1 opens the strip for a file and mode 2 for a folder, both under the selected
    // Startup.d, that is, inside Story.
    mode == 1 ? view->BitBtn6Click() : view->BitBtn7Click();
    view->LabeledEdit41->setText(name);
    const int tabs = int(Edits.size());
    // The Story listing is compared before and after, so any file or folder made there would show
    // up as a difference.
    const QStringList before = QDir(scripts(QStringLiteral("Content/Story"))).entryList(QDir::AllEntries);
    view->BitBtn8Click();
    QCOMPARE(QDir(scripts(QStringLiteral("Content/Story"))).entryList(QDir::AllEntries), before);
    // Nothing named b.d may land one level up either.
    QVERIFY(!QFileInfo::exists(scripts(QStringLiteral("Content/b.d"))));
    QCOMPARE(int(Edits.size()), tabs);
    // A refused name leaves the strip open with the text still in it, so the user can correct it.
    QVERIFY(!view->Panel39->isHidden());  // the strip stays open with its text
    QCOMPARE(view->LabeledEdit41->text(), name);
    if (report.isEmpty())
        QVERIFY(dialogs->asked.isEmpty());
    else
        QVERIFY2(dialogs->asked.size() == 1 && dialogs->asked.first().startsWith(report), qPrintable(dialogs->asked.join(u'|')));
}

void FolderViewTest::deleteAFolderHoldingALinkToOutside()
{
    // A folder outside the game tree, reached from Story through a symbolic link made by
    // QFile::link.
    const QString outside = dir->path() + QStringLiteral("/Outside/");
    QDir().mkpath(outside);
    QVERIFY(vx::writeFileAtomically(outside + QStringLiteral("keep.d"), "keep").isEmpty());
    QVERIFY(QFile::link(outside, scripts(QStringLiteral("Content/Story/Linked"))));
    form->FillFolderView(Settings.PathGothic);
    // A tab of a file inside stays open.
    form->OpenFile(scripts(QStringLiteral("Content/Story/Startup.d")), false);
    select(QStringLiteral("Story"));

    // Answered No: the folder, its node and everything in it stay.
    dialogs->answers = {false};
    view->BitBtn9Click();
    QVERIFY(QFileInfo(scripts(QStringLiteral("Content/Story"))).isDir());
    QVERIFY(item(QStringLiteral("Story")));
    // The question names the folder that would go.
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("question: ") + scripts(QStringLiteral("Content/Story")) +
                                        QStringLiteral("\n\nL1020"));

    dialogs->answers = {true};
    view->BitBtn9Click();
    QVERIFY(!QFileInfo::exists(scripts(QStringLiteral("Content/Story"))));
    // The link is removed, not followed, so the file it pointed to survives.
    QVERIFY(QFileInfo(outside + QStringLiteral("keep.d")).isFile());
    QVERIFY(!item(QStringLiteral("Story")));
    QVERIFY(!item(QStringLiteral("Startup.d")));
    // Only the tab of Startup.d was open, and it is still there after its folder went.
    QCOMPARE(Edits.size(), 1);
    // The deleted node was selected, so the selection is now empty rather than pointing at another
    // node.
    QVERIFY(view->TreeView2->selectedItems().isEmpty());
}

void FolderViewTest::deleteAFileClosesItsTab()
{
    form->FillFolderView(Settings.PathGothic);
    select(QStringLiteral("Menu.d"));
    view->TreeView2DblClick();
    QCOMPARE(Edits.size(), 1);
    dialogs->answers = {true};
    // The question for a file ends with a different text from the question for a folder above.
    view->BitBtn9Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("question: ") + scripts(QStringLiteral("System/Menu.d")) +
                                        QStringLiteral("\n\nL9"));
    QVERIFY(!QFileInfo::exists(scripts(QStringLiteral("System/Menu.d"))));
    QVERIFY(!item(QStringLiteral("Menu.d")));
    // The tab opened on Menu.d by the double-click is closed with the file.
    QCOMPARE(Edits.size(), 0);
}

void FolderViewTest::failedDeleteShowsWhatIsLeftOnDisk()
{
    form->FillFolderView(Settings.PathGothic);
    // Gone behind the view's back: the failure is reported and the node goes.
    select(QStringLiteral("Menu.d"));
    // The file is removed directly on disk, so the view's node is out of date when the delete is
    // confirmed.
    QVERIFY(QFile::remove(scripts(QStringLiteral("System/Menu.d"))));
    dialogs->answers = {true};
    view->BitBtn9Click();
    QVERIFY(dialogs->lastAsked().startsWith(QStringLiteral("error: L1021\n") + scripts(QStringLiteral("System/Menu.d"))));
    QVERIFY(!item(QStringLiteral("Menu.d")));
    // Only the failed node goes, and its parent folder stays in the tree.
    QVERIFY(item(QStringLiteral("System")));
}

void FolderViewTest::expandAllReadsEveryFolder()
{
    form->FillFolderView(Settings.PathGothic);
    // Filled: the top level and the folders below it, to know their arrows.
    QCOMPARE(view->Model().foldersRead(), 3);
    QCOMPARE(item(QStringLiteral("System"))->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // MenuItem300 expands every folder, reading any that had not been read. MenuItem299 collapses
    // them again.
    view->MenuItem300Click();
    for (const char* name : {"Content", "Story", "Dialoge", "Items", "System"})
        QVERIFY2(item(QLatin1String(name))->isExpanded(), name);
    view->MenuItem299Click();
    QVERIFY(!item(QStringLiteral("Content"))->isExpanded());
    QVERIFY(!item(QStringLiteral("Story"))->isExpanded());
}

// ---------------------------------------------------------------------------------------
// Advanced Settings

void FolderViewTest::advancedSettingsOk_data()
{
    QTest::addColumn<QString>("field1");
    QTest::addColumn<QString>("field2");
    QTest::addColumn<bool>("gothic2");
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("path1");
    QTest::addColumn<QString>("path2");
    // A "<game>" placeholder in a field or path stands for the real game folder, filled in by the
    // test.
    QTest::addColumn<QString>("current");  // "1" or "2": which stored path is the current game
    // The folders the question about folders that do not exist lists (it is answered Yes).
    QTest::addColumn<QString>("asked");
    const QString old1 = QStringLiteral("C:\\Old\\Gothic I");
    const QString old2 = QStringLiteral("C:\\Old\\Gothic II");
    QTest::newRow("Gothic I, both fields, saving")
        << "<game>" << "/g2" << false << true << "<game>" << "/g2" << "1" << "/g2";
    QTest::newRow("Gothic II, both fields") << "/g1" << "<game>" << true << false << "/g1" << "<game>" << "2"
                                            << "/g1";
    // Empty fields keep the stored folders. Those stored folders do not exist here, but only typed
    // folders are asked about (see the last row).
    QTest::newRow("empty fields keep the folders") << "" << "" << false << false << old1 << old2 << "1" << "";
    QTest::newRow("as typed, kept after the question")
        << "relative\\g1" << "" << false << true << "relative\\g1" << old2 << "1" << "relative\\g1";
    QTest::newRow("two folders, one question") << "/g1" << "/g2" << true << false << "/g1" << "/g2" << "2"
                                               << "/g1\n/g2";
    QTest::newRow("stored folders that do not exist are not asked about")
        << old1 << old2 << true << false << old1 << old2 << "2" << "";
}

void FolderViewTest::advancedSettingsOk()
{
    QFETCH(QString, field1);
    QFETCH(QString, field2);
    QFETCH(bool, gothic2);
    QFETCH(bool, saving);
    QFETCH(QString, path1);
    QFETCH(QString, path2);
    QFETCH(QString, current);
    QFETCH(QString, asked);
    // The on-disk game folder without its trailing slash, the only folder in these rows that
    // exists.
    const QString g = game().chopped(1);
    for (QString* s : {&field1, &field2, &path1, &path2})
        s->replace(QLatin1String("<game>"), g);
    // The fixture's language file has no line for it: the English text, in the form for one
    // folder or for more.
    if (!asked.isEmpty()) {
        // Yes is queued only when a question is expected, so an unexpected question has no answer
        // to consume.
        dialogs->answers = {true};
        // One folder gives the singular text and several, joined by line breaks, the plural.
        asked = QStringLiteral("question: ") +
                (asked.contains(u'\n') ? QStringLiteral("These game folders do not exist:\n")
                                        : QStringLiteral("This game folder does not exist:\n")) +
                asked + QStringLiteral("\n\nSave the game folders as typed all the same?");
    }
    // The Redefix folder is made first, and Settings.xml is read from it after Ok.
    QDir().mkpath(ApplicationFolder + QStringLiteral("progs/Redefix"));
    Settings.PathGothic1 = QStringLiteral("C:\\Old\\Gothic I");
    Settings.PathGothic2 = QStringLiteral("C:\\Old\\Gothic II");
    // The window starts on the other game, so Ok must switch the setting, the radio button and the
    // menu check.
    Settings.UseGothic2 = !gothic2;
    Settings.SettingsSaved = saving;
    auto* gothic2Item = form->findChild<QAction*>(QStringLiteral("MenuItem198"));
    QVERIFY(gothic2Item);
    gothic2Item->setChecked(!gothic2);

    // FormShow fills the fields from Settings, as the first check confirms.
    Form19->FormShow();
    QCOMPARE(Form19->LabeledEdit1->Edit->text(), Settings.PathGothic1);
    QCOMPARE(Form19->RadioButton2->isChecked(), !gothic2);
    Form19->LabeledEdit1->Edit->setText(field1);
    Form19->LabeledEdit2->Edit->setText(field2);
    (gothic2 ? Form19->RadioButton2 : Form19->RadioButton1)->setChecked(true);
    dialogs->asked.clear();
    // Button12 is Ok.
    Form19->Button12->click();
    QCOMPARE(dialogs->asked, asked.isEmpty() ? QStringList() : QStringList{asked});
    if (!asked.isEmpty())  // Enter keeps what was typed, Escape goes back to the window
        QCOMPARE(dialogs->questions.last().enter, 0);

    QCOMPARE(Settings.PathGothic1, path1);
    QCOMPARE(Settings.PathGothic2, path2);
    QCOMPARE(Settings.UseGothic2, gothic2);
    // "1" picks Gothic I's stored path as the current game and "2" picks Gothic II's.
    const QString expected = current == QLatin1String("1") ? path1 : path2;
    QCOMPARE(Settings.PathGothic, expected);
    QCOMPARE(gothic2Item->isChecked(), gothic2);
    QCOMPARE(settingsWritten(), saving);
    QCOMPARE(Form19->result(), int(QDialog::Accepted));
    // Redefix works on the same game; the folder view shows it (or its notice).
    const QStringList xml = QString::fromUtf8(vx::readWholeFile(ApplicationFolder + QStringLiteral("progs/Redefix/Settings.xml")).bytes)
                                .split(QStringLiteral("\r\n"));
    QCOMPARE(xml.size(), 19);
    QCOMPARE(xml.at(2), QStringLiteral("  <GothicPath>") + expected + QStringLiteral("</GothicPath>"));
    QVERIFY(xml.at(3).startsWith(QStringLiteral("  <SrcFile>") + expected));
    // After Ok the view is refilled, showing a tree only when the current game is the folder made
    // in init.
    QCOMPARE(view->ShowsNotice(), expected != g);
}

// Ok with a folder that does not exist, answered No: nothing is stored, and the window stays
// open with the folders as typed.
void FolderViewTest::advancedSettingsBackFromAMissingFolder()
{
    Settings.PathGothic1 = QStringLiteral("C:\\Old\\Gothic I");
    Settings.PathGothic2 = game().chopped(1);
    Settings.UseGothic2 = true;
    Settings.PathGothic = Settings.PathGothic2;
    Form19->show();
    Form19->LabeledEdit1->Edit->setText(QStringLiteral("/no/such/Gothic"));
    Form19->RadioButton1->setChecked(true);
    dialogs->answers = {false};
    dialogs->asked.clear();
    Form19->Button12->click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: This game folder does not exist:\n/no/such/Gothic\n\n"
                                                        "Save the game folders as typed all the same?")});
    QVERIFY(Form19->isVisible());
    QCOMPARE(Form19->LabeledEdit1->Edit->text(), QStringLiteral("/no/such/Gothic"));
    // After No, focus goes back to the field holding the missing folder, so it can be corrected.
    QCOMPARE(Form19->focusWidget(), Form19->LabeledEdit1->Edit);
    QCOMPARE(Settings.PathGothic1, QStringLiteral("C:\\Old\\Gothic I"));
    QVERIFY(Settings.UseGothic2);
    QVERIFY(!settingsWritten());
    Form19->hide();
}

// The default folders of a fresh installation were never chosen: Ok asks about those that do
// not exist as about a folder typed now.
void FolderViewTest::advancedSettingsAsksAboutMissingDefaultFolders()
{
    // A real game in a default folder would change which folders are listed in the question.
    if (QFileInfo(vx::PathGothic1Default).isDir() || QFileInfo(vx::PathGothic2Default).isDir())
        QSKIP("a game is installed in a default folder here");
    Settings.PathGothic1 = vx::PathGothic1Default;
    Settings.PathGothic2 = vx::PathGothic2Default;
    Settings.UseGothic2 = true;
    Settings.PathGothic = Settings.PathGothic2;
    const QString question = QStringLiteral("question: These game folders do not exist:\n") + vx::PathGothic1Default +
                             u'\n' + vx::PathGothic2Default +
                             QStringLiteral("\n\nSave the game folders as typed all the same?");
    Form19->show();
    // No: the window stays open and nothing is stored.
    Form19->RadioButton1->setChecked(true);
    dialogs->answers = {false};
    dialogs->asked.clear();
    Form19->Button12->click();
    QCOMPARE(dialogs->asked, QStringList{question});
    QVERIFY(Form19->isVisible());
    QVERIFY(Settings.UseGothic2);
    QVERIFY(!settingsWritten());
    // Enter keeps them.
    dialogs->answers = {ScriptedDialogs::press(ScriptedDialogs::Key::Enter)};
    Form19->Button12->click();
    QCOMPARE(dialogs->asked, (QStringList{question, question}));
    QCOMPARE(Form19->result(), int(QDialog::Accepted));
    QVERIFY(!Settings.UseGothic2);
    QCOMPARE(Settings.PathGothic, vx::PathGothic1Default);

    // A default beside a folder that exists: the default alone is named.
    Form19->FormShow();
    // Only Gothic II's field gets an existing folder, which leaves Gothic I's default as the one
    // missing folder.
    Form19->LabeledEdit2->Edit->setText(game().chopped(1));
    dialogs->answers = {true};
    dialogs->asked.clear();
    Form19->Button12->click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: This game folder does not exist:\n") +
                                         vx::PathGothic1Default +
                                         QStringLiteral("\n\nSave the game folders as typed all the same?")});
    QCOMPARE(Settings.PathGothic2, game().chopped(1));
}

void FolderViewTest::advancedSettingsCancelAndBrowse()
{
    Settings.PathGothic1 = QStringLiteral("C:\\Program Files\\Gothic I");
    Settings.PathGothic2 = game().chopped(1);
    Form19->FormShow();
    // A stored folder that does not exist here: the chooser starts in the home folder.
    dialogs->answers = {QStringLiteral("/chosen/g1"), QString()};
    Form19->Button13->click();
    Form19->Button14->click();  // cancelled: the field keeps its text
    // startFolders records where each chooser opened: the home folder for a missing folder, the
    // folder itself otherwise.
    QCOMPARE(dialogs->startFolders, QStringList({QDir::homePath(), game().chopped(1)}));
    QCOMPARE(Form19->LabeledEdit1->Edit->text(), QStringLiteral("/chosen/g1"));
    QCOMPARE(Form19->LabeledEdit2->Edit->text(), game().chopped(1));
    QCOMPARE(Settings.PathGothic1, QStringLiteral("C:\\Program Files\\Gothic I"));  // not before Ok

    // Button11 is Cancel, which stores nothing that was typed or chosen.
    Form19->Button11->click();
    QCOMPARE(Form19->result(), int(QDialog::Rejected));
    QCOMPARE(Settings.PathGothic1, QStringLiteral("C:\\Program Files\\Gothic I"));
    QVERIFY(!settingsWritten());
    // Cancel writes no Redefix settings, so the folder is never made.
    QVERIFY(!QFileInfo::exists(ApplicationFolder + QStringLiteral("progs/Redefix")));
}

void FolderViewTest::advancedSettingsReportsAWriteErrorAndStillRefills()
{
    // A folder where the file should be: the write fails and is reported.
    QDir().mkpath(ApplicationFolder + QStringLiteral("progs/Redefix/Settings.xml"));
    Settings.PathGothic = QStringLiteral("/nowhere");
    form->FillFolderView(Settings.PathGothic);
    QVERIFY(view->ShowsNotice());
    // A Gothic I folder chosen before (a missing default would be asked about).
    Settings.PathGothic1 = QStringLiteral("C:\\Old\\Gothic I");
    Settings.PathGothic2 = game().chopped(1);
    Settings.UseGothic2 = true;
    Form19->FormShow();
    // Ok with the fields unchanged. The only dialog expected is the write error.
    Form19->Button12->click();
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("error: ") + ApplicationFolder +
                                              QStringLiteral("progs/Redefix/Settings.xml\n")));
    // The folder view is refilled for the existing Gothic II folder even though the Redefix write
    // failed.
    QVERIFY(!view->ShowsNotice());
    QCOMPARE(topLevel(), QStringList({"Content", "System"}));
}

void FolderViewTest::servicesReachTheWindowAndTheView()
{
    dialogs->modalHandler = [](QDialog* d) {
        // The cast relies on Form19 being the only window shown modally in this test.
        auto* window = static_cast<TForm19*>(d);
        // The modal handler replaces the real showing of the window, so the fill that showing
        // would do is called by hand.
        window->FormShow();  // what showing it does
        window->Button12Click();
        return d->result();
    };
    Settings.PathGothic1 = QStringLiteral("C:\\Old\\Gothic I");
    Settings.PathGothic2 = game().chopped(1);
    Settings.UseGothic2 = true;
    // The shell service opens the same Form19 modally and returns its result.
    QCOMPARE(vx::shellService().showAdvancedSettings(), int(QDialog::Accepted));
    QCOMPARE(dialogs->asked, QStringList({"modal: Form19"}));
    QCOMPARE(topLevel(), QStringList({"Content", "System"}));

    // The editor service reaches the same view as form->FillFolderView, so a missing folder brings
    // up the notice.
    vx::editorService().fillFolderView(QStringLiteral("/nowhere"));
    QVERIFY(view->ShowsNotice());
}

QTEST_MAIN(FolderViewTest)
#include "tst_folder_view.moc"
