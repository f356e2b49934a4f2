/*
 * Exercises the Project Operations window (TForm9), the split window and the bookmark bar on the
 * real main window built by MainWindowFixture. Files are written into a temporary folder whose
 * program subfolder is ApplicationFolder. Dialog answers are queued in dialogs->answers in the
 * order the dialogs come, and each dialog shown is recorded in dialogs->asked. init also sets the
 * globals Form9 and Form6, which the main window's code reaches through those names; cleanup
 * deletes them before the fixture is torn down. Tabs are added straight into Edits by a helper,
 * and tabPaths reads them back in tab order.
 */
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "editor/editor_service.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_features.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/folder_view.h"
#include "editor/ui/new_file_window.h"
#include "editor/ui/project_window.h"
#include "editor/ui/split_window.h"
#include "editor/ui/tab_loading_window.h"
#include "platform/file_io.h"
#include "support/main_window_fixture.h"
#include "support/peak_resident.h"
#include "support/shown_path.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

// The Project Operations window, the split window and the bookmark bar on the real main
// window, with files in a temporary program folder and scripted answers.
class ProjectsAndSplitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void withoutAProjectOnlyNewOpenAndLeave();
    void newProjectCaptionAndAddingFromTheTabPopup();
    void firstSaveAsksBeforeReplacingAFile();
    void openProjectAnsweredNoOrCancelledChangesNothing();
    void openProjectFilesSkipsMissingOnes();
    void closingTabsByMembership();
    void closeProjectAndExitAskAboutChanges();
    void newFileWindowOpensAProjectAndItsFiles();
    void editorServiceReachesTheProject();

    void splitWindowShowsAndHides();
    void copyToSplitWindowTakesTheCurrentTab();
    void openInSplitWindowFromTheFolderView();
    void saveAsWritesTheEncodingReadIn_data();
    void saveAsWritesTheEncodingReadIn();
    void saveAsOverATabsFileReachesTheTab();
    void unsavedSplitTextIsAskedAbout();
    void largeSaveAsWritesInPiecesAndCanBeStopped();
    void bookmarkBarJumpsAndDeletes();

private:
    // Full path inside the temporary folder, e.g. "mod/a.d" becomes "<dir>/mod/a.d".
    QString at(const QString& relative) const { return dir->path() + QLatin1Char('/') + relative; }
    // Creates parent folders and writes the bytes atomically. Returns the full path, or an empty
    // string if vx::writeFileAtomically returns any message.
    QString write(const QString& relative, const QByteArray& bytes = "x");
    // Opens a new tab and gives it a path and text without touching the disk; returns the tab's
    // index in Edits.
    int addTab(const QString& path, const QString& text = {});
    QStringList tabPaths() const;

    MainWindowFixture fixture;
    QTemporaryDir* dir = nullptr;
    TForm1* form = nullptr;
    TForm9* projects = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

void ProjectsAndSplitTest::init()
{
    fixture.setUp();
    dir = fixture.dir.get();
    form = fixture.form.get();
    dialogs = fixture.dialogs;
    // The global Form9 and the local pointer refer to the same window, so code that goes through
    // Form9 sees what the test sets up.
    Form9 = projects = new TForm9();
    Form6 = new TForm6();
}

void ProjectsAndSplitTest::cleanup()
{
    delete Form6;
    Form6 = nullptr;
    delete projects;
    Form9 = projects = nullptr;
    fixture.tearDown();
}

QString ProjectsAndSplitTest::write(const QString& relative, const QByteArray& bytes)
{
    const QString p = at(relative);
    QDir().mkpath(QFileInfo(p).path());
    if (!vx::writeFileAtomically(p, bytes).isEmpty())
        return {};
    return p;
}

int ProjectsAndSplitTest::addTab(const QString& path, const QString& text)
{
    form->NewFile(QFileInfo(path).fileName());
    TEdit& e = Edits.last();
    e.FileName = QFileInfo(path).fileName();
    // Keeps the trailing slash, e.g. "<dir>/mod/a.d" gives FilePath "<dir>/mod/" and FileName
    // "a.d", so FilePath + FileName rebuilds the path.
    e.FilePath = path.left(path.lastIndexOf(u'/') + 1);
    e.Edit->setTextSilently(text);
    return int(Edits.size()) - 1;
}

QStringList ProjectsAndSplitTest::tabPaths() const
{
    QStringList paths;
    for (const TEdit& e : std::as_const(Edits))
        paths << e.FilePath + e.FileName;
    return paths;
}

// ---------------------------------------------------------------------------------------
// Projects

void ProjectsAndSplitTest::withoutAProjectOnlyNewOpenAndLeave()
{
    // With no project open, only Leave (Button14), Open (Button17) and New (Button20) are enabled.
    projects->FormShow();
    QStringList enabled;
    for (QPushButton* b : projects->findChildren<QPushButton*>())
        if (b->isEnabled())
            enabled << b->objectName();
    enabled.sort();
    QCOMPARE(enabled, QStringList({"Button14", "Button17", "Button20"}));
    QCOMPARE(projects->windowTitle(), QStringLiteral("L110"));

    addTab(at(QStringLiteral("mod/a.d")));
    form->Frame()->Action(QStringLiteral("MenuItem118"))->trigger();  // the tab popup's Add To Project
    // Without a project, Add To Project adds nothing.
    QVERIFY(projects->MyProject.lines().isEmpty());
}

void ProjectsAndSplitTest::newProjectCaptionAndAddingFromTheTabPopup()
{
    // Yes to question 115 makes a new project named from text 114 with ".qrx" in saves/projects
    // under ApplicationFolder.
    dialogs->answers = {true};
    projects->Button20Click();
    QCOMPARE(dialogs->asked, QStringList({"question: L115"}));
    QCOMPARE(projects->MyProject.project(), ApplicationFolder + QStringLiteral("saves/projects/L114.qrx"));
    projects->Button14Click();  // Leave, then show again
    projects->show();
    // The trailing asterisk marks unsaved changes; after a save it is gone.
    QCOMPARE(projects->windowTitle(), QStringLiteral("L110 - L114.qrx*"));
    QCOMPARE(projects->Label6->text(), QStringLiteral("L4"));
    QVERIFY(projects->Button24->isEnabled());

    const int tab = addTab(at(QStringLiteral("mod/a.d")));
    QAction* add = form->Frame()->Action(QStringLiteral("MenuItem118"));
    // Triggered twice, the path is still listed once.
    add->trigger();
    add->trigger();
    QCOMPARE(projects->MyProject.lines(), QStringList({at(QStringLiteral("mod/a.d"))}));
    QCOMPARE(projects->SynEdit1->text(), at(QStringLiteral("mod/a.d")));
    QVERIFY(projects->IsFromProject(Edits[tab].FilePath + Edits[tab].FileName));

    // Add All Opened Files adds the others once; edits in the list are the list.
    addTab(at(QStringLiteral("mod/b.d")));
    projects->Button15Click();
    // Add All Opened Files skips a.d, which is already listed, so a second click adds nothing.
    projects->Button15Click();
    QCOMPARE(projects->MyProject.lines(), QStringList({at(QStringLiteral("mod/a.d")), at(QStringLiteral("mod/b.d"))}));
    // Editing SynEdit1 replaces the project's lines outright, one line per path.
    projects->SynEdit1->setText(QStringLiteral("/x/one.d\n/x/two.d"));
    QCOMPARE(projects->MyProject.lines(), QStringList({"/x/one.d", "/x/two.d"}));
    projects->hide();
}

void ProjectsAndSplitTest::firstSaveAsksBeforeReplacingAFile()
{
    // The project's own path already holds another file with a CRLF line, so the first save must
    // ask before replacing it.
    const QString file = write(QStringLiteral("program/saves/projects/L114.qrx"), "/someone/else.d\r\n");
    dialogs->answers = {true};
    projects->Button20Click();
    projects->AddToProject(QStringLiteral("/mod/a.d"));

    // No leaves the file's bytes alone and keeps the project marked changed.
    dialogs->answers = {false};
    QVERIFY(!projects->Button18Click());
    QCOMPARE(vx::readWholeFile(file).bytes, QByteArray("/someone/else.d\r\n"));
    QVERIFY(projects->MyProject.changed());

    dialogs->answers = {true};
    QVERIFY(projects->Button18Click());
    // Saved lines end in CRLF.
    QCOMPARE(vx::readWholeFile(file).bytes, QByteArray("/mod/a.d\r\n"));
    QVERIFY(!projects->MyProject.changed());
    // Later saves of the same project replace its own file without a question.
    dialogs->asked.clear();
    projects->AddToProject(QStringLiteral("/mod/b.d"));
    QVERIFY(projects->Button18Click());
    QVERIFY(dialogs->asked.isEmpty());
    QCOMPARE(projects->windowTitle(), QStringLiteral("L110 - L114.qrx"));

    // Save As adds the extension and asks about another file.
    const QString other = write(QStringLiteral("program/saves/projects/Other.qrx"), "keep");
    // The chosen name lacks an extension, so ".qrx" is appended before checking for Other.qrx. No
    // to the replace question keeps "keep".
    dialogs->answers = {QString(ApplicationFolder + QStringLiteral("saves/projects/Other")), false};
    QVERIFY(!projects->Button19Click());
    QCOMPARE(vx::readWholeFile(other).bytes, QByteArray("keep"));
    dialogs->answers = {QString(ApplicationFolder + QStringLiteral("saves/projects/Third")), true};
    QVERIFY(projects->Button19Click());
    QCOMPARE(projects->MyProject.project(), ApplicationFolder + QStringLiteral("saves/projects/Third.qrx"));
}

void ProjectsAndSplitTest::openProjectAnsweredNoOrCancelledChangesNothing()
{
    dialogs->answers = {true};
    projects->Button20Click();
    projects->AddToProject(QStringLiteral("/mod/a.d"));
    const QString before = projects->MyProject.project();

    dialogs->answers = {false};
    // No to the first question returns false. Yes followed by an empty path, a cancelled file
    // dialog, also returns false and leaves project, lines and changed flag as they were.
    QVERIFY(!projects->Button17Click());
    dialogs->answers = {true, QString()};
    QVERIFY(!projects->Button17Click());
    QCOMPARE(projects->MyProject.project(), before);
    QCOMPARE(projects->MyProject.lines(), QStringList({"/mod/a.d"}));
    QVERIFY(projects->MyProject.changed());
    // The dialog starts in the projects folder, which now exists.
    QVERIFY(QFileInfo(ApplicationFolder + QStringLiteral("saves/projects")).isDir());

    // UTF-8 with a byte order mark and CRLF lines. Reading drops the mark and the CRs and decodes
    // the ä.
    const QString file = write(QStringLiteral("program/saves/projects/Quest.qrx"), "\xEF\xBB\xBF/mod/\xC3\xA4.d\r\n/mod/b.d\r\n");
    dialogs->answers = {true, file};
    QVERIFY(projects->Button17Click());
    QCOMPARE(projects->MyProject.lines(), QStringList({QStringLiteral("/mod/\u00e4.d"), "/mod/b.d"}));
    QVERIFY(!projects->MyProject.changed());
    QCOMPARE(projects->SynEdit1->text(), QStringLiteral("/mod/\u00e4.d\n/mod/b.d"));
    QCOMPARE(projects->Label7->text(), file);
}

void ProjectsAndSplitTest::openProjectFilesSkipsMissingOnes()
{
    const QString a = write(QStringLiteral("mod/a.d"), "A");
    const QString c = write(QStringLiteral("mod/c.d"), "C");
    dialogs->answers = {true};
    projects->Button20Click();
    // The empty line and the missing file are skipped without an error. The rest open in listed
    // order, c before a.
    projects->SynEdit1->setText(c + QStringLiteral("\n\n") + at(QStringLiteral("mod/missing.d")) + u'\n' + a);
    projects->Button22Click();
    QCOMPARE(tabPaths(), QStringList({c, a}));
    QVERIFY(dialogs->asked.size() == 1);  // only New Project's question
}

void ProjectsAndSplitTest::closingTabsByMembership()
{
    dialogs->answers = {true};
    projects->Button20Click();
    addTab(at(QStringLiteral("mod/a.d")));
    addTab(at(QStringLiteral("mod/b.d")));
    addTab(at(QStringLiteral("mod/c.d")));
    projects->AddToProject(at(QStringLiteral("mod/b.d")));
    projects->AddToProject(at(QStringLiteral("mod/C.d")));  // never matches a tab

    dialogs->answers = {false};
    // Button24 closes tabs not in the project after question 132: No keeps all three tabs, Yes
    // leaves only b.d.
    projects->Button24Click();
    QCOMPARE(Edits.size(), 3);
    dialogs->answers = {true};
    projects->Button24Click();
    QCOMPARE(tabPaths(), QStringList({at(QStringLiteral("mod/b.d"))}));
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("question: L132"));

    addTab(at(QStringLiteral("mod/d.d")));
    dialogs->answers = {true};
    // Button23 closes the project's own tabs, leaving only d.d.
    projects->Button23Click();
    QCOMPARE(tabPaths(), QStringList({at(QStringLiteral("mod/d.d"))}));
}

void ProjectsAndSplitTest::closeProjectAndExitAskAboutChanges()
{
    dialogs->answers = {true};
    projects->Button20Click();
    projects->AddToProject(QStringLiteral("/mod/a.d"));

    // Cancel keeps the project; the program does not end.
    dialogs->answers = {2};
    projects->Button21Click();
    QVERIFY(projects->MyProject.isOpen());
    dialogs->answers = {2};
    QVERIFY(!form->close());
    QVERIFY(projects->MyProject.isOpen());

    // Save writes it, then Close Project Files is asked and the project ends.
    dialogs->asked.clear();
    // 0 saves the changed project. The following Close Project Files question (118) is answered
    // No, so the tabs stay while the project ends.
    dialogs->answers = {0, false};
    projects->Button21Click();
    QVERIFY(QFileInfo(ApplicationFolder + QStringLiteral("saves/projects/L114.qrx")).isFile());
    QVERIFY(!projects->MyProject.isOpen());
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("question: L118"));
    QCOMPARE(projects->MyProject.lines(), QStringList({"/mod/a.d"}));  // stays in the list
    QVERIFY(!projects->Button13->isEnabled());

    // Unchanged: only the plain question, then Close Project Files.
    dialogs->answers = {true, true};
    projects->Button20Click();
    QVERIFY(projects->Button18Click());  // replacing the file saved above: asked
    dialogs->asked.clear();
    // An unchanged project gets only question 117 and then question 118.
    dialogs->answers = {true, false};
    projects->Button21Click();
    QCOMPARE(dialogs->asked, QStringList({"question: L117", "question: L118"}));
    QVERIFY(!projects->MyProject.isOpen());
}

void ProjectsAndSplitTest::newFileWindowOpensAProjectAndItsFiles()
{
    const QString a = write(QStringLiteral("mod/a.d"), "A");
    const QString file = write(QStringLiteral("program/saves/projects/Quest.qrx"), (a + QStringLiteral("\r\n")).toUtf8());
    // When the New File window is shown, its Open Project button is pressed. The queued Yes and
    // file path then open Quest.qrx and its member a.d.
    dialogs->modalHandler = [](QDialog* d) {
        if (d == Form6)
            Form6->Button16Click();
        return int(QDialog::Rejected);
    };
    dialogs->answers = {true, file};
    QVERIFY(form->NewFileFull(false, true, true));
    QCOMPARE(tabPaths(), QStringList({a}));
    QCOMPARE(projects->MyProject.project(), file);
}

void ProjectsAndSplitTest::editorServiceReachesTheProject()
{
    // The editor service reaches the same project through its own calls, with no project members
    // before any project is opened.
    vx::EditorService& editor = vx::editorService();
    QVERIFY(editor.projectMembers().isEmpty());
    const QString a = write(QStringLiteral("mod/a.d"), "A");
    const QString file = write(QStringLiteral("program/saves/projects/Quest.qrx"), (a + QStringLiteral("\r\n")).toUtf8());
    dialogs->answers = {false};
    QVERIFY(!editor.openProject());
    dialogs->answers = {true, file};
    QVERIFY(editor.openProject());
    QCOMPARE(editor.projectMembers(), QStringList({a}));
    addTab(at(QStringLiteral("mod/other.d")));
    // Members open after the existing tabs, so other.d keeps index 0.
    editor.openProjectFiles();
    QCOMPARE(tabPaths(), QStringList({at(QStringLiteral("mod/other.d")), a}));
    dialogs->answers = {true};
    // Yes to the closing question leaves only the member a.d.
    editor.closeTabsNotInProject();
    QCOMPARE(tabPaths(), QStringList({a}));
}

// ---------------------------------------------------------------------------------------
// Split window and bookmarks

void ProjectsAndSplitTest::splitWindowShowsAndHides()
{
    TSplitWindow* split = form->SplitWindow();
    // MenuItem428 toggles the split window with Ctrl+F9, and its checked state follows visibility.
    QAction* item = form->Frame()->Action(QStringLiteral("MenuItem428"));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
    QVERIFY(!split->IsShown());
    item->trigger();
    QVERIFY(split->IsShown());
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!split->IsShown());
    QVERIFY(!item->isChecked());
    split->MenuItem428Click();
    // The X button hides the window and also unchecks the menu item.
    split->SpeedButton37->click();  // X
    QVERIFY(!split->IsShown());
    QVERIFY(!item->isChecked());
    // It lies beside the tabs.
    QCOMPARE(split->Panel55->parentWidget(), static_cast<QWidget*>(split->Splitter1));
    QVERIFY(split->Splitter1->isAncestorOf(form->PageControl1));
}

void ProjectsAndSplitTest::copyToSplitWindowTakesTheCurrentTab()
{
    TSplitWindow* split = form->SplitWindow();
    addTab(at(QStringLiteral("mod/a.d")), QStringLiteral("first"));
    addTab(at(QStringLiteral("mod/b.d")), QStringLiteral("second"));
    form->Tabs()->Activate(0);
    // Copies the current tab's text into SynEdit3 and shows the window without adding a tab.
    form->Frame()->Action(QStringLiteral("MenuItem426"))->trigger();
    QCOMPARE(split->SynEdit3->text(), QStringLiteral("first"));
    QVERIFY(split->IsShown());
    form->Tabs()->Activate(1);
    split->MenuItem426Click();
    QCOMPARE(split->SynEdit3->text(), QStringLiteral("second"));
    QCOMPARE(split->Label86->text(), QStringLiteral("b.d"));
    QCOMPARE(split->Label87->text(), at(QStringLiteral("mod/")));
    // Label86 shows the name, Label87 the folder with its trailing slash, and Label86Tag the
    // source tab's index, here 1.
    QCOMPARE(split->Label86Tag, 1);
    QVERIFY(split->IsShown());
    QCOMPARE(Edits.size(), 2);  // no tab of its own
}

void ProjectsAndSplitTest::openInSplitWindowFromTheFolderView()
{
    write(QStringLiteral("Game/_work/Data/Scripts/Story/B.d"), "instance B(C_NPC) {};\r\n");
    // The folder view is filled from Settings.PathGothic, so the file is found under Game in the
    // temporary folder.
    Settings.PathGothic = at(QStringLiteral("Game"));
    form->FillFolderView(Settings.PathGothic);
    TFolderView* view = form->FolderView();
    TSplitWindow* split = form->SplitWindow();
    QTreeWidgetItem* folder = view->ItemOfNode(view->Model().findFirst(QStringLiteral("Story")));
    view->TreeView2->setCurrentItem(folder);
    // On a folder, MenuItem430 does nothing and the split window stays hidden.
    view->MenuItem430Click();
    QVERIFY(!split->IsShown());
    QTreeWidgetItem* file = view->ItemOfNode(view->Model().findFirst(QStringLiteral("B.d")));
    view->TreeView2->setCurrentItem(file);
    view->MenuItem430Click();
    QVERIFY(split->IsShown());
    // The file's bytes come through unchanged, CRLF included.
    QCOMPARE(split->SynEdit3->text(), QStringLiteral("instance B(C_NPC) {};\r\n"));
    QCOMPARE(split->Label87->text() + split->Label86->text(), at(QStringLiteral("Game/_work/Data/Scripts/Story/B.d")));
}

void ProjectsAndSplitTest::saveAsWritesTheEncodingReadIn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");  // after appending "!" at the end
    // Each row appends "!". In UTF-16LE that is "!\0", so 6 bytes become 8. In the code page row
    // the byte E4 stays one byte.
    QTest::newRow("UTF-16LE with BOM") << QByteArray("\xFF\xFEh\0i\0", 6) << QByteArray("\xFF\xFEh\0i\0!\0", 8);
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFh\xC3\xA4") << QByteArray("\xEF\xBB\xBFh\xC3\xA4!");
    QTest::newRow("UTF-8") << QByteArray("h\xC3\xA4") << QByteArray("h\xC3\xA4!");
    QTest::newRow("code page") << QByteArray("h\xE4") << QByteArray("h\xE4!");
}

void ProjectsAndSplitTest::saveAsWritesTheEncodingReadIn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    TSplitWindow* split = form->SplitWindow();
    const QString source = write(QStringLiteral("mod/in.d"), bytes);
    dialogs->answers = {source};
    // BitBtn27 opens the chosen file into SynEdit3 but does not show the window.
    split->BitBtn27Click();
    QVERIFY(!split->IsShown());  // Open leaves it as it is
    split->SynEdit3->append(QStringLiteral("!"));
    QVERIFY(split->Modified());

    const QString target = at(QStringLiteral("mod/out.d"));
    dialogs->answers = {target};
    // BitBtn38 is Save As: it asks for a path and writes in the encoding found when the file was
    // read.
    split->BitBtn38Click();
    QCOMPARE(vx::readWholeFile(target).bytes, saved);
    QVERIFY(!split->Modified());
    // Saving under another name leaves the labels showing the source.
    QCOMPARE(split->Label86->text(), QStringLiteral("in.d"));  // the labels keep their texts

    // Over an existing file: asked first, also over the file it was read from, which may
    // have changed since.
    const QString other = write(QStringLiteral("mod/other.d"), "keep");
    dialogs->answers = {other, false};
    split->BitBtn38Click();
    QCOMPARE(vx::readWholeFile(other).bytes, QByteArray("keep"));
    // The question is the path, a blank line, then text 954.
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("question: ") + other + QStringLiteral("\n\nL954"));
    dialogs->asked.clear();
    // The source is rewritten behind the editor to show that saving over it still asks.
    QVERIFY(!write(QStringLiteral("mod/in.d"), "changed meanwhile").isEmpty());
    dialogs->answers = {source, false};
    split->BitBtn38Click();
    QCOMPARE(vx::readWholeFile(source).bytes, QByteArray("changed meanwhile"));
    dialogs->answers = {source, true};
    split->BitBtn38Click();
    QCOMPARE(vx::readWholeFile(source).bytes, saved);
    QCOMPARE(dialogs->asked.filter(QStringLiteral("question: ") + source).size(), 2);
}

void ProjectsAndSplitTest::saveAsOverATabsFileReachesTheTab()
{
    TSplitWindow* split = form->SplitWindow();
    const QString file = write(QStringLiteral("mod/a.d"), "// tset\r\nfunc void A() {};\r\n");
    // processEvents runs pending events after opening, before the tab is copied into the split
    // window.
    form->OpenFile(file, false);
    QCoreApplication::processEvents();
    split->MenuItem426Click();
    split->SynEdit3->setText(QStringLiteral("// test\r\nfunc void A() {};\r\n"));

    dialogs->asked.clear();
    dialogs->answers = {file, true};
    split->BitBtn38Click();
    // A save prompt (text 26) comes first, then the replace question for the tab's own file.
    QCOMPARE(dialogs->asked, (QStringList{"save: L26", QStringLiteral("question: ") + file + QStringLiteral("\n\nL954")}));
    QCoreApplication::processEvents();
    QCOMPARE(Edits[0].Edit->text(), QStringLiteral("// test\r\nfunc void A() {};\r\n"));
    // The tab takes the written text and is not marked changed, so its next save starts from that
    // text.
    QVERIFY(!Edits[0].Changed);
    // So the next save of the tab keeps what the split window wrote.
    Edits[0].Edit->append(QStringLiteral("// more\r\n"));
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(vx::readWholeFile(file).bytes, QByteArray("// test\r\nfunc void A() {};\r\n// more\r\n"));
}

// Save As of a large text: a piece at a time in the encoding the file was read in, with the
// progress shown and Cancel, and no whole copy of the text beside the editor's own.
void ProjectsAndSplitTest::largeSaveAsWritesInPiecesAndCanBeStopped()
{
    // The global Form17 is the progress notice; the guard deletes it on every way out of the test.
    Form17 = new TForm17();
    const auto noNotice = qScopeGuard([] {
        delete Form17;
        Form17 = nullptr;
    });
    TSplitWindow* split = form->SplitWindow();
    // Above the size from which a save shows its progress, in UTF-16 with its mark.
    const QString text = QStringLiteral("instance B\u00E4r (C_NPC) { name = \"\u017Dluv\"; };\r\n").repeated(500000);
    const auto utf16 = [](const QString& t) -> QByteArray {
        // The FF FE mark followed by the string's code units as they lie in memory.
        return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
    };
    const QString source = write(QStringLiteral("mod/big.d"), utf16(text));
    dialogs->answers = {source};
    split->BitBtn27Click();
    // The editor holds UTF-8, so its length is 44 × 500000 = 22000000 bytes, not the file's UTF-16
    // size.
    QCOMPARE(split->SynEdit3->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), text.toUtf8().size());
    split->SynEdit3->insertAt(QStringLiteral("// edited\r\n"), 0, 0);

    // Stopped while it writes: nothing is written, and the text is still unsaved.
    const QString target = at(QStringLiteral("mod/out.d"));
    bool seen = false;
    QString shown;
    // Re-arms itself every millisecond until the notice is visible, then records the shown text
    // and presses its Button1 while the save is still running.
    std::function<void()> whenShown = [&] {
        if (!Form17->isVisible()) {
            QTimer::singleShot(1, whenShown);
            return;
        }
        seen = true;
        shown = Form17->Label2->text();
        Form17->Button1->click();
    };
    QTimer::singleShot(1, whenShown);
    dialogs->answers = {target};
    split->BitBtn38Click();
    QVERIFY(seen);
    QVERIFY2(showsPath(shown, target), qPrintable(shown));
    QVERIFY(!Form17->isVisible());
    // After the stop, no target file and no leftover temporary file exist: the folder holds only
    // big.d.
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(split->Modified());
    QCOMPARE(QDir(at(QStringLiteral("mod"))).entryList(QDir::Files), QStringList{QStringLiteral("big.d")});

    // Let go: the file holds the edited text in the encoding it was read in, made a piece at a
    // time (less memory than the text takes; a whole copy would take twice as much and more).
    dialogs->answers = {target};
    // The value peakResidentDuring reports for the save must stay below the editor's length, about
    // 22000011 bytes after the 11-byte insert.
    const qint64 peak = peakResidentDuring([&] { split->BitBtn38Click(); });
    QVERIFY(vx::readWholeFile(target).bytes == utf16(QStringLiteral("// edited\r\n") + text));
    QVERIFY(!split->Modified());
    const qint64 textBytes = split->SynEdit3->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QVERIFY2(peak < textBytes, qPrintable(QStringLiteral("%1 of %2").arg(peak).arg(textBytes)));
    QVERIFY(dialogs->asked.filter(QStringLiteral("error")).isEmpty());
}

void ProjectsAndSplitTest::unsavedSplitTextIsAskedAbout()
{
    TSplitWindow* split = form->SplitWindow();
    addTab(at(QStringLiteral("mod/a.d")), QStringLiteral("tab text"));
    split->MenuItem426Click();
    QVERIFY(!split->Modified());
    split->SynEdit3->append(QStringLiteral(" edited"));
    QVERIFY(split->Modified());

    dialogs->answers = {false};
    split->MenuItem426Click();
    QCOMPARE(split->SynEdit3->text(), QStringLiteral("tab text edited"));
    QVERIFY(dialogs->lastAsked().endsWith(QStringLiteral("L1025")));
    // Quitting asks too; No keeps the program running.
    dialogs->answers = {false};
    QVERIFY(!form->close());
    dialogs->answers = {true};
    split->MenuItem426Click();
    QCOMPARE(split->SynEdit3->text(), QStringLiteral("tab text"));
    // Hiding keeps the text; nothing is asked.
    dialogs->asked.clear();
    split->SynEdit3->append(QStringLiteral("!"));
    split->MenuItem428Click();
    QVERIFY(dialogs->asked.isEmpty());
    QCOMPARE(split->SynEdit3->text(), QStringLiteral("tab text!"));
}

void ProjectsAndSplitTest::bookmarkBarJumpsAndDeletes()
{
    QStringList lines;
    // Twelve lines, each with four leading spaces, so jumps can be seen landing at column 0 rather
    // than at the text.
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("    line %1").arg(i);
    const int other = addTab(at(QStringLiteral("mod/other.d")), lines.join(u'\n'));
    TGutterBookmarks::Of(Edits[other].Edit)->SynEdit1GutterClick(5);
    const int t = addTab(at(QStringLiteral("mod/a.d")), lines.join(u'\n'));
    TCodeEditor* e = Edits[t].Edit;
    TGutterBookmarks* marks = TGutterBookmarks::Of(e);
    QVERIFY(marks);
    // Marks are set on 9 and then 3, yet the buttons follow line order, not click order.
    marks->SynEdit1GutterClick(9);
    marks->SynEdit1GutterClick(3);
    e->setCursorPosition(11, 6);

    auto* three = form->findChild<QPushButton*>(QStringLiteral("BitBtn31"));
    auto* one = form->findChild<QPushButton*>(QStringLiteral("BitBtn29"));
    auto* two = form->findChild<QPushButton*>(QStringLiteral("BitBtn30"));
    QVERIFY(one && two && three);
    int line = 0, index = 0;
    // With only two marks, the third button leaves the cursor at (11, 6).
    three->click();  // only two marks: nothing
    e->getCursorPosition(&line, &index);
    QCOMPARE(QPoint(line, index), QPoint(11, 6));
    one->click();  // the upper mark, column 1
    e->getCursorPosition(&line, &index);
    QCOMPARE(QPoint(line, index), QPoint(2, 0));
    two->click();
    e->getCursorPosition(&line, &index);
    QCOMPARE(QPoint(line, index), QPoint(8, 0));

    // Still 3, the last line clicked in the gutter, after both jumps.
    QCOMPARE(Edits[t].LastBookmarkLine, 3);
    // Del removes every mark of this tab, resets LastBookmarkLine to -1 and clears the markers on
    // both rows.
    form->findChild<QPushButton*>(QStringLiteral("BitBtn28"))->click();  // Del
    QVERIFY(marks->Bookmarks().lines().isEmpty());
    QCOMPARE(Edits[t].LastBookmarkLine, -1);
    QCOMPARE(e->markersAtLine(2), 0u);
    QCOMPARE(e->markersAtLine(8), 0u);
    // The other tab keeps its marks.
    QCOMPARE(TGutterBookmarks::Of(Edits[other].Edit)->Bookmarks().lines(), QList<int>({5}));
}

QTEST_MAIN(ProjectsAndSplitTest)
#include "tst_projects_and_split.moc"
