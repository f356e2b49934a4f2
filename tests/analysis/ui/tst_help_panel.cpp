/*
 * Exercises the main window's information strip (Object Information, description editing, Go for
 * Definition and Close) together with the rescan that rebuilds the help list and the loading of
 * the help list and description files. Every test builds a fresh TForm1 over a temporary
 * application folder whose data folder receives the list files. The global HelpList and
 * Descriptions are emptied around each test. Dialogs are scripted: queued answers stand for the
 * user's choices and every question shown is recorded in asked. The language table is filled so
 * that each text reads as L and its line index, letting expected strings name the line used.
 */
#include "analysis/ui/help_panel.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The information strip (F1 to F4, Save, Erase), the rescan and the loading of the two list
// files, on the real main window.
class HelpPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test: the application folder, its data folder and a game folder that is
    // never created are set before the form is built, and the scripted dialogs are installed first
    // so the form's dialogs go through them.
    void init();
    void cleanup();

    void commandsStandInTheSearchMenu();
    void objectInformation();
    void goForDefinitionOpensTheFileOfTheLastShownItem();
    void descriptionsAreSavedAndErased();
    void rescanReplacesTheListAndWritesIt();
    void rescanStartsInAnExistingFolder();
    void damagedListFilesAreLoadedInPartAndReportedOnce();

private:
    TCodeEditor* tab(const QString& text, int caret);
    void writeFile(const QString& path, const QByteArray& bytes);
    QByteArray bytesOf(const QString& path);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TForm1> form;
    ScriptedDialogs* dialogs = nullptr;
    THelpPanel* panel = nullptr;
};

void HelpPanelTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    ApplicationFolder = dir->path() + u'/';
    QDir().mkpath(ApplicationFolder + QStringLiteral("data"));
    // NoGame is not created here, so the game folder is missing unless a test makes it.
    Settings.PathGothic = dir->path() + QStringLiteral("/NoGame");
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    QStringList lines;
    for (int i = 0; i <= 999; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    form->Language().setLines(lines);
    panel = form->HelpPanel();
    // The lists are global; they are emptied only after the form exists, so each test starts with
    // no items and no descriptions.
    HelpList.Init();
    Descriptions.Init();
}

void HelpPanelTest::cleanup()
{
    // The form goes first, then the tabs and the dialog service; the temporary folder is removed
    // last, once nothing refers to files in it.
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    HelpList.Init();
    Descriptions.Init();
    DialogService::install(nullptr);
    dir.reset();
}

// Opens a new tab User.d in /mod/ holding text, with the caret at character caret. SCI_GOTOPOS
// takes a byte offset, so the text before the caret is measured in UTF-8; for "var int Foo;" and
// caret 9 both counts are 9.
TCodeEditor* HelpPanelTest::tab(const QString& text, int caret)
{
    form->NewFileAuto(QStringLiteral("/mod/"), QStringLiteral("User.d"));
    TCodeEditor* e = form->ActiveEditor();
    e->setTextSilently(text);
    e->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(text.left(caret).toUtf8().size()));
    return e;
}

void HelpPanelTest::writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first so nested paths such as Story/DIA_Hi.D can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray HelpPanelTest::bytesOf(const QString& path)
{
    QFile f(path);
    // A missing file yields "<missing>", so a comparison with expected bytes fails visibly instead
    // of matching empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void HelpPanelTest::commandsStandInTheSearchMenu()
{
    // F1 to F4 belong to MenuItem154 to MenuItem157 in that order.
    const std::pair<const char*, Qt::Key> items[] = {
        {"MenuItem154", Qt::Key_F1}, {"MenuItem155", Qt::Key_F2}, {"MenuItem156", Qt::Key_F3}, {"MenuItem157", Qt::Key_F4}};
    for (const auto& [name, key] : items) {
        const QList<QAction*> found = form->findChildren<QAction*>(QString::fromLatin1(name));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->shortcut(), QKeySequence(key));
        QCOMPARE(found.first()->parent()->objectName(), QStringLiteral("MenuItem11Menu"));
    }
    // Each key belongs to its command alone (an ambiguous shortcut fires nothing).
    for (const auto& [name, key] : items) {
        // Counts every action of the form bound to the key; more than one owner would make the
        // shortcut ambiguous.
        int owners = 0;
        for (QAction* a : form->findChildren<QAction*>())
            owners += a->shortcut() == QKeySequence(key) ? 1 : 0;
        QVERIFY2(owners == 1, name);
    }

    // The language table finds every control of the strip.
    QVERIFY(QFile::copy(QStringLiteral(VX_RESOURCES_DIR "/data/lng_eng.dat"), ApplicationFolder + "data/lng_eng.dat"));
    Settings.Language = 0;
    form->SetLanguage();
    const QString pending = form->LanguagePendingControls().join(u'\n');
    for (const char* name : {"MenuItem154", "MenuItem155", "MenuItem156", "MenuItem157", "Button305", "Button301",
                             "Button300", "Button304", "Button303", "Button302"})
        QVERIFY2(!pending.contains(QStringLiteral("Form1.%1.").arg(QLatin1String(name))), name);
    QCOMPARE(panel->Button305->text(), QStringLiteral("Definition"));
    QCOMPARE(panel->Button302->text(), QStringLiteral("Close"));

    // Caret 9 lies inside Foo; F1 opens the strip (Panel23) and F4 closes it.
    tab(QStringLiteral("var int Foo;"), 9);
    form->findChild<QAction*>(QStringLiteral("MenuItem154"))->trigger();
    QVERIFY(!panel->Panel23->isHidden());
    form->findChild<QAction*>(QStringLiteral("MenuItem157"))->trigger();
    QVERIFY(panel->Panel23->isHidden());
}

void HelpPanelTest::objectInformation()
{
    // B_Foo and b_foo differ only in case, and Bär_Max holds a letter beyond a to z; IdsRebuild
    // follows the additions, before any lookup.
    HelpList.ItemNew("func", "void", "B_Foo", "(var int a)", "B_Foo.d", "/mod/Story/");
    HelpList.ItemNew("var", "int", "b_foo", ";", "Other.d", "/mod/");
    HelpList.ItemNew("const", "int", "Bär_Max", "= 5;", "Const.d", "/mod/");
    HelpList.IdsRebuild();
    Descriptions.Store("Hero", "the player");

    // Neither listed nor described.
    TCodeEditor* e = tab(QStringLiteral("x = Unknown; Hero;  Bär_Max; B_FOO(1);"), 6);
    form->MenuItem154Click();
    QVERIFY(!panel->Panel23->isHidden());
    QVERIFY(!panel->Panel25->isHidden());
    // An unknown word still opens the information strip and selects the word, but keeps Panel28
    // hidden, greys out the label and Definition, and leaves LastFound at -1.
    QVERIFY(panel->Panel28->isHidden());
    QCOMPARE(panel->Label52->text(), QStringLiteral("L356: Unknown"));
    QCOMPARE(panel->Memo1->toPlainText(), QStringLiteral("L358: "));
    QVERIFY(!panel->Button305->isEnabled());
    QVERIFY(!panel->Label52->isEnabled());
    QCOMPARE(e->selectedText(), QStringLiteral("Unknown"));
    QCOMPARE(HelpList.LastFound, -1);

    // Described only.
    e->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 14);
    form->MenuItem154Click();
    QCOMPARE(panel->Label52->text(), QStringLiteral("L357: Hero"));
    QCOMPARE(panel->Memo1->toPlainText(), QStringLiteral("L358: the player"));

    // Listed: the first item of the name, letters beyond a to z kept in the word.
    e->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(QStringLiteral("x = Unknown; Hero;  Bä").toUtf8().size()));
    form->MenuItem154Click();
    QCOMPARE(e->selectedText(), QStringLiteral("Bär_Max"));
    QCOMPARE(panel->Label52->text(), QStringLiteral("const int Bär_Max = 5;"));
    // 2 is the index of Bär_Max in the order the items were added.
    QCOMPARE(HelpList.LastFound, 2);
    // B_FOO matches both B_Foo and b_foo regardless of case; the first item, index 0, is the one
    // shown, and its memo gives an empty description and then the folder joined with the file
    // name.
    e->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(e->text().toUtf8().indexOf("B_FOO") + 2));
    form->MenuItem154Click();
    QCOMPARE(panel->Label52->text(), QStringLiteral("func void B_Foo (var int a)"));
    QCOMPARE(panel->Memo1->toPlainText(), QStringLiteral("L358: \nL359: /mod/Story/B_Foo.d"));
    QVERIFY(panel->Button305->isEnabled());
    QCOMPARE(HelpList.LastFound, 0);

    // No word at the caret: nothing changes.
    e->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 18);  // between the two blanks
    form->MenuItem154Click();
    QCOMPARE(panel->Label52->text(), QStringLiteral("func void B_Foo (var int a)"));
    QCOMPARE(HelpList.LastFound, 0);
    QVERIFY(!panel->Panel23->isHidden());

    // Button300 closes the strip.
    form->Button300Click();
    QVERIFY(panel->Panel23->isHidden());
}

void HelpPanelTest::goForDefinitionOpensTheFileOfTheLastShownItem()
{
    const QString folder = dir->path() + QStringLiteral("/Scripts/");
    // The file mentions b_foo in a comment on its first line, before the declaration.
    writeFile(folder + "B_Foo.d", "// uses b_foo\r\nfunc void B_Foo()\r\n{\r\n};\r\n");
    HelpList.ItemNew("func", "void", "B_Foo", "()", "B_Foo.d", folder);
    HelpList.IdsRebuild();

    TCodeEditor* e = tab(QStringLiteral("B_Foo(); Nothing;"), 1);
    // LastFound is still -1 here, so Definition opens nothing.
    form->Button305Click();  // before any successful F1: nothing
    QCOMPARE(Edits.size(), 1);

    // F1 on B_Foo sets LastFound; the later F1 at byte 11, inside Nothing, finds no entry and
    // leaves it set.
    form->MenuItem154Click();
    e->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 11);
    form->MenuItem154Click();  // a word without entry: F3 still goes to B_Foo
    form->Button305Click();
    QCOMPARE(Edits.size(), 2);
    QCOMPARE(Edits[form->ActiveTabIndex()].FileName, QStringLiteral("B_Foo.d"));
    // The search in the opened file picks the first match regardless of case, the b_foo of the
    // comment line.
    QCOMPARE(form->ActiveEditor()->selectedText(), QStringLiteral("b_foo"));

    // A file that is gone: its error is shown and no other tab is searched.
    HelpList.Items[0].FileName = QStringLiteral("Gone.d");
    // The first tab is made current and its selection cleared, so any search in it would show as a
    // selection.
    form->PageControl1->setCurrentIndex(0);
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0UL, 0L);
    form->Button305Click();
    QCOMPARE(Edits.size(), 2);
    QCOMPARE(e->selectedText(), QString());
}

void HelpPanelTest::descriptionsAreSavedAndErased()
{
    // The descriptions file in the temporary data folder, written on every Save and Erase.
    const QString file = ApplicationFolder + QStringLiteral("data/dsc_lst.dat");
    // Caret 2 lies inside the first Hero.
    TCodeEditor* e = tab(QStringLiteral("Hero HERO"), 2);
    form->MenuItem155Click();
    // F2 shows the edit strip (Panel26) instead of the information one (Panel25), with Save and
    // Erase disabled while the text is empty and the word has no description.
    QVERIFY(!panel->Panel26->isHidden());
    QVERIFY(panel->Panel25->isHidden());
    QCOMPARE(panel->LabeledEdit40Label->text(), QStringLiteral("Hero"));
    QCOMPARE(panel->LabeledEdit40->text(), QString());
    QVERIFY(!panel->Button304->isEnabled());
    QVERIFY(!panel->Button303->isEnabled());

    QTest::keyClicks(panel->LabeledEdit40, QStringLiteral("the player"));
    QVERIFY(panel->Button304->isEnabled());
    QVERIFY(panel->Button303->isEnabled());
    form->Button304Click();
    QVERIFY(!panel->Button304->isEnabled());
    // The file holds the entry count, then word and description lines, each ended by CRLF.
    QCOMPARE(bytesOf(file), QByteArray("1\r\nHero\r\nthe player\r\n"));

    // The same word in other letters: the earlier description shows, Save adds a second entry.
    e->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 7);
    form->MenuItem155Click();
    QCOMPARE(panel->LabeledEdit40Label->text(), QStringLiteral("HERO"));
    QCOMPARE(panel->LabeledEdit40->text(), QStringLiteral("the player"));
    QVERIFY(panel->Button303->isEnabled());
    form->Button304Click();
    QCOMPARE(bytesOf(file), QByteArray("2\r\nHero\r\nthe player\r\nHERO\r\nthe player\r\n"));
    // Erase removes the entry of the word shown, HERO, and keeps Hero.
    form->Button303Click();
    QVERIFY(!panel->Button303->isEnabled());
    QCOMPARE(bytesOf(file), QByteArray("1\r\nHero\r\nthe player\r\n"));

    e->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1);
    form->MenuItem155Click();
    form->Button303Click();
    QCOMPARE(bytesOf(file), QByteArray("0\r\n"));
    QCOMPARE(dialogs->asked, QStringList{});
}

void HelpPanelTest::rescanReplacesTheListAndWritesIt()
{
    const QString scripts = dir->path() + QStringLiteral("/Mod/");
    // The upper-case .D extension must still be scanned, and Const.d holds a non-ASCII name.
    writeFile(scripts + "Story/DIA_Hi.D", "INSTANCE DIA_Hi (C_INFO) {};\r\nfunc int DIA_Hi_Condition () { return TRUE; };");
    writeFile(scripts + "AI/Const.d", "const int Bär_Max = 1;");
    // Stale must vanish with the rescan, and LastFound 0 must be reset to -1.
    HelpList.ItemNew("var", "int", "Stale", ";", "old.d", "/old/");
    HelpList.IdsRebuild();
    HelpList.LastFound = 0;

    // Cancelled: nothing changes.
    dialogs->answers = {QString()};
    form->Button301Click();
    QCOMPARE(HelpList.Items.size(), 1);
    QVERIFY(!QFile::exists(THelpPanel::HelpListPath()));

    form->MenuItem154Click();  // no tab: nothing happens
    tab(QStringLiteral("x"), 0);
    form->MenuItem154Click();
    dialogs->answers = {scripts};
    form->Button301Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("folder: L352"));
    // The scan finds Bär_Max, the instance DIA_Hi and the function DIA_Hi_Condition; IndexOf
    // ignores case, and the constant of AI/Const.d comes first.
    QCOMPARE(HelpList.Items.size(), 3);
    QCOMPARE(HelpList.IndexOf(u"Stale"), -1);
    QCOMPARE(HelpList.IndexOf(u"bär_max"), 0);
    QCOMPARE(HelpList.IndexOf(u"DIA_HI"), 1);
    QCOMPARE(HelpList.LastFound, -1);
    QVERIFY(!panel->Panel28->isHidden());
    QCOMPARE(panel->Label52->text(), scripts);
    // The summary counts 2 files and 3 items with a total per kind; only its start is compared,
    // since the elapsed time follows, and the progress bar ends at the file count.
    QVERIFY2(panel->Label53->text().startsWith(QStringLiteral(
                 "L361 2 L362 3 L363. (const: 1, var: 0, func: 1, instance: 1, prototype: 0, class: 0) - L364: 0m ")),
             qPrintable(panel->Label53->text()));
    QCOMPARE(panel->ProgressBar1->value(), 2);

    // The written file loads back undamaged with exactly the same items.
    vx::THelpList onDisk;
    QVERIFY(!vx::LoadHelpListFile(THelpPanel::HelpListPath(), onDisk).damaged());
    QCOMPARE(onDisk.Items, HelpList.Items);

    // The next Object Information hides the summary.
    form->MenuItem154Click();
    QVERIFY(panel->Panel28->isHidden());
}

void HelpPanelTest::rescanStartsInAnExistingFolder()
{
    // One empty answer per Button301Click; only the start folder of each dialog is checked.
    dialogs->answers = {QString(), QString()};
    form->Button301Click();  // the game folder does not exist: the home folder
    QCOMPARE(dialogs->startFolders.last(), QDir::homePath());
    const QString game = dir->path() + QStringLiteral("/Gothic II");
    QVERIFY(QDir().mkpath(game + QStringLiteral("/_Work/data/Scripts")));
    Settings.PathGothic = game;
    form->Button301Click();  // found whatever the letter case
    QCOMPARE(dialogs->startFolders.last(), game + QStringLiteral("/_Work/data/Scripts/"));
}

void HelpPanelTest::damagedListFilesAreLoadedInPartAndReportedOnce()
{
    // The file announces 3 items but holds one whole item of six lines and part of a second; only
    // the whole one is kept.
    writeFile(THelpPanel::HelpListPath(), "3\r\nvar\r\nint\r\nA\r\n;\r\na.d\r\n/x/\r\nvar\r\nint\r\n");
    writeFile(THelpPanel::DescriptionsPath(), "1\r\nA\r\nan a\r\n");
    form->HelpListLoad();
    form->DescriptionsLoad();
    QCOMPARE(dialogs->asked.size(), 1);
    // One error names the help list file; the sound descriptions file adds none.
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("error: L981:\n") + THelpPanel::HelpListPath()));
    QCOMPARE(HelpList.Items.size(), 1);
    QCOMPARE(HelpList.IndexOf(u"a"), 0);
    QCOMPARE(Descriptions.Description(u"A"), QStringLiteral("an a"));

    // Missing files leave the lists as they are, without a word.
    QFile::remove(THelpPanel::HelpListPath());
    QFile::remove(THelpPanel::DescriptionsPath());
    form->HelpListLoad();
    form->DescriptionsLoad();
    QCOMPARE(dialogs->asked.size(), 1);
    QCOMPARE(HelpList.Items.size(), 1);
}

QTEST_MAIN(HelpPanelTest)
#include "tst_help_panel.moc"
