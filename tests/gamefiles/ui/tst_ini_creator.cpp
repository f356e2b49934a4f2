/*
 * Checks TForm23, a window that writes a mod INI text from its labeled fields into SynEdit1 and
 * whose side panel, Panel4, edits an RTF description in RichMemo1. init sets up a fake shell with
 * a fixed game folder, a fake editor, scripted dialogs and a hook that records opened paths, then
 * builds a fresh window for each test. Tests press its buttons by object name and compare the pane
 * text, the editor fake's tabs, the dialogs asked and the opened paths. Many put RTF into the
 * panel with ImportText and read it back with ExportText or memoLines.
 */
#include "app/language_table.h"
#include "app/ui/controls.h"
#include "app/ui/language_applier.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "gamefiles/mod_ini.h"
#include "gamefiles/ui/ini_creator_window.h"
#include "platform/shell.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QValidator>

#include <memory>

// The INI Creator window and its RTF Creator panel, driven through their buttons.
class IniCreatorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsWithTheDefaultsAndTheLongSample();
    void languageRowsFindTheirControls();
    void generateWritesTheFormIntoThePane();
    void pastedLineBreaksAreRefused_data();
    void pastedLineBreaksAreRefused();
    void openInTheEditorMakesAnUnsavedIniTab();
    void defaultRestoresTheForm();
    void panelTogglesWithDropAcceptance();
    void descriptionGoesToTheEditorAndBack();
    void markupButtonsWrapTheSelection();
    void fontSizeTakesDigitsOnly();
    void colourTableGoesIntoLineTwo();
    void statusLabelsShowCaretLinesAndRealSize();
    void actualIniTabIsReadAndWritten();
    void otherTabsAreLeftAlone();
    void saveAndLoadGiveTheSameLines();
    void failedFilesAreReported();
    void showWritesIntoATemporaryFolder();
    void clipboardCopyAndPaste();
    void droppedFileIsImportedWhileThePanelIsShown();
    void popupActsOnTheFocusedEditor();

private:
    QPushButton* button(const char* name) const;
    QStringList memoLines() const;

    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TForm23> form;
    QStringList opened;
};

void IniCreatorTest::init()
{
    shell = std::make_unique<FakeShellService>();
    // A fixed path that need not exist; openInTheEditorMakesAnUnsavedIniTab alone points it at a
    // real temporary folder.
    shell->Settings.PathGothic = QStringLiteral("/games/Gothic II");
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
    opened.clear();
    // Each path is recorded and reported as opened, so Show can be checked without a program
    // starting.
    vx::setDefaultHandlerOverride([this](const QString& path) {
        opened << path;
        return true;
    });
    form = std::make_unique<TForm23>();
}

void IniCreatorTest::cleanup()
{
    form.reset();
    vx::setDefaultHandlerOverride({});
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
}

// A missing name stops the whole run through qFatal instead of failing one test, so a renamed
// button is noticed at once.
QPushButton* IniCreatorTest::button(const char* name) const
{
    auto* b = form->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

QStringList IniCreatorTest::memoLines() const
{
    return vx::splitEditorLines(form->RichMemo1->text());
}

void IniCreatorTest::startsWithTheDefaultsAndTheLongSample()
{
    // Before any click the fields hold fixed defaults, the shell's Site as web page,
    // ForceSubtitles on, and the long sample RTF built from the default title, authors and site.
    const vx::ModIniFields f = form->Fields();
    QCOMPARE(f.Title, QStringLiteral("Tavrunel CZ"));
    QCOMPARE(f.Version, QStringLiteral("1.0.0."));
    QCOMPARE(f.Authors, QStringLiteral("Velmirath Mod Team"));
    QCOMPARE(f.Webpage, shell->Site);
    QCOMPARE(f.Icon, QStringLiteral("GothicStarter.exe"));
    QCOMPARE(f.VDF, QStringLiteral("MyMod.mod"));
    QCOMPARE(f.World, QStringLiteral("MyWorld.ZEN"));
    QCOMPARE(f.Player, QStringLiteral("PC_Hero"));
    QVERIFY(f.ForceSubtitles);
    QCOMPARE(f.Description, vx::sampleRtfDescription(QStringLiteral("Tavrunel CZ"),
                                                     QStringLiteral("Velmirath Mod Team"), shell->Site));
    // The RTF panel starts hidden, and drops are accepted only while it shows.
    QVERIFY(form->Panel4->isHidden());
    QVERIFY(!form->acceptDrops());
    // The font size box starts at 12 and offers 17 sizes ending with 36.
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("12"));
    QCOMPARE(form->ComboBox1->count(), 17);
    QCOMPARE(form->ComboBox1->itemText(16), QStringLiteral("36"));
    // The pane gets the INI highlighter, the RTF editor one for control words.
    QCOMPARE(editor->StyledAs, (QList<int>{vx::HighIni, vx::HighTex}));
    QCOMPARE(editor->Styled, (QList<QWidget*>{form->SynEdit1, form->RichMemo1}));
}

void IniCreatorTest::languageRowsFindTheirControls()
{
    // The applier finds windows by object name and only this window answers, so every Form23 row
    // must resolve against it alone.
    const LanguageApplier::WindowFinder windows = [this](const QString& name) -> QWidget* {
        return name == form->objectName() ? form.get() : nullptr;
    };
    int rows = 0;
    for (const vx::LanguageRow& row : vx::builtInLanguageTable().rows) {
        if (row.window != u"Form23")
            continue;
        ++rows;
        const LanguageApplier::RowCheck c = LanguageApplier::checkRow(row, windows);
        QVERIFY2(c.state == LanguageApplier::RowState::Resolved, qPrintable(row.describe() + u' ' + c.detail));
    }
    QCOMPARE(rows, 52);  // the window's 43 rows, its Top label and the text menu's eight items
    // The settings look for the Top box and colour the two editors by these names.
    QVERIFY(qobject_cast<QCheckBox*>(LanguageApplier::findControl(form.get(), QStringLiteral("CheckBox6"))));
    QVERIFY(qobject_cast<TCodeEditor*>(LanguageApplier::findControl(form.get(), QStringLiteral("RichMemo1"))));
    QVERIFY(qobject_cast<TCodeEditor*>(LanguageApplier::findControl(form.get(), QStringLiteral("SynEdit1"))));
}

void IniCreatorTest::generateWritesTheFormIntoThePane()
{
    // A description holding = and ; and a VDF list split by two spaces check that values survive
    // generation and read back exactly; CheckBox1 cleared gives force_Subtitles=0.
    form->LabeledEdit5->setText(QStringLiteral("a=b; c"));
    form->LabeledEdit7->setText(QStringLiteral("a.mod  b.mod"));
    form->CheckBox1->setChecked(false);
    button("BitBtn2")->click();
    const QString text = form->SynEdit1->text();
    // Lines end in CR LF, and the text ends with the [MOD] line and a final line break, which the
    // split shows as an empty last piece.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines[5], QStringLiteral("; Code generated by Vyxtrelda 64bit v4.9.0 Brimhollowed, https://www.vyxtrelda.example/"));
    QCOMPARE(lines[19], QStringLiteral("Title=Tavrunel CZ"));
    QVERIFY(lines.contains(QStringLiteral("force_Subtitles=0")));
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"[MOD]", ""}));
    // What the starter and the launch read back.
    QCOMPARE(vx::modIniValue(text, u"Description"), QStringLiteral("a=b; c"));
    // modIniArchiveNames splits the VDF value at blanks, so the doubled space still gives two
    // names.
    QCOMPARE(vx::modIniArchiveNames(vx::modIniValue(text, u"VDF")), (QStringList{"a.mod", "b.mod"}));
    // Generating again replaces the text instead of adding to it.
    button("BitBtn2")->click();
    QCOMPARE(form->SynEdit1->text(), text);
}

// Nine fields times five kinds of break make 45 rows, each named by caption and break.
void IniCreatorTest::pastedLineBreaksAreRefused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pasted");
    const struct {
        const char* name;
        const char* caption;
    } edits[] = {{"LabeledEdit1", "Title"}, {"LabeledEdit2", "Version"}, {"LabeledEdit3", "Authors"},
                 {"LabeledEdit4", "Webpage"}, {"LabeledEdit5", "Description"}, {"LabeledEdit6", "Icon"},
                 {"LabeledEdit7", "VDF"}, {"LabeledEdit8", "World"}, {"LabeledEdit9", "Player"}};
    const struct {
        const char* name;
        const char* text;
    } breaks[] = {{"LF", "My Mod\nWorld=Evil.zen"},
                  {"CR LF", "My Mod\r\nWorld=Evil.zen"},
                  {"CR", "My Mod\rWorld=Evil.zen"},
                  {"several", "one\r\ntwo\n\nthree\r"},
                  {"only breaks", "\r\n\n"}};
    for (const auto& e : edits)
        for (const auto& b : breaks)
            QTest::addRow("%s, %s", e.caption, b.name) << e.name << e.caption << b.text;
}

// A value of the mod INI is one line: a field holding a pasted line break is refused with the
// reason and the field named (the description pointing to the RTF Creator), and nothing is
// generated or opened; once the field is one line again, each key holds one line.
void IniCreatorTest::pastedLineBreaksAreRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, caption);
    QFETCH(QString, pasted);
    // The paste goes through the real clipboard, and the line edit keeps the breaks, which the
    // comparison below confirms.
    QLineEdit* field = form->findChild<TLabeledEdit*>(edit)->Edit;
    // A first Generate records valid text, so the pane can be seen to stay untouched after the
    // refusal.
    button("BitBtn2")->click();
    const QString generated = form->SynEdit1->text();
    // Shown and exposed so focus and selection can be checked after the refusal.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QApplication::clipboard()->setText(pasted);
    field->clear();
    field->paste();
    QCOMPARE(field->text(), pasted);

    // Expected dialog: the reason, a blank line, then the caption and the value as pasted, e.g.
    // "Title: My Mod\nWorld=Evil.zen" for the first row; the description's reason adds L1323.
    const QString reason = caption == u"Description" ? QStringLiteral("L1322 L1323") : QStringLiteral("L1322");
    const QString told = QStringLiteral("inform: ") + reason + QStringLiteral("\n\n") + caption + QStringLiteral(": ") + pasted;
    button("BitBtn2")->click();
    QCOMPARE(dialogs->asked, QStringList{told});
    QCOMPARE(form->SynEdit1->text(), generated);
    // After the refusal the offending field has focus with its whole text selected.
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->selectedText(), pasted);
    // The title names the file a new tab gets: refused there too; the other fields are not
    // what that button writes.
    button("BitBtn3")->click();
    // With a broken title BitBtn3 adds a second dialog and opens no tab; with any other field it
    // still opens one tab and asks nothing more.
    QCOMPARE(dialogs->asked.size(), edit == u"LabeledEdit1" ? 2 : 1);
    QCOMPARE(editor->Tabs.size(), edit == u"LabeledEdit1" ? 0 : 1);

    // The cleaned value drops each CR and turns each LF into a space, e.g. "one\r\ntwo\n\nthree\r"
    // becomes "one two  three".
    field->setText(QString(pasted).remove(u'\r').replace(u'\n', u' '));
    button("BitBtn2")->click();
    QCOMPARE(dialogs->asked.size(), edit == u"LabeledEdit1" ? 2 : 1);
    const QStringList lines = form->SynEdit1->text().split(QStringLiteral("\r\n"));
    for (const QString& line : lines)
        QVERIFY(!line.contains(u'\n') && !line.contains(u'\r'));
    // The same counts of lines and keys as the first generation show that no value spilled onto
    // extra lines.
    QCOMPARE(lines.size(), generated.split(QStringLiteral("\r\n")).size());
    QCOMPARE(vx::listModIniKeys(form->SynEdit1->text()).size(), vx::listModIniKeys(generated).size());
}

void IniCreatorTest::openInTheEditorMakesAnUnsavedIniTab()
{
    // A real game folder with a lower-case system sub-folder, so the tab's path can keep the
    // folder's own spelling.
    QTemporaryDir game;
    QVERIFY(QDir(game.path()).mkpath(QStringLiteral("system")));
    shell->Settings.PathGothic = game.path();
    button("BitBtn2")->click();
    button("BitBtn3")->click();
    QCOMPARE(editor->Tabs.size(), 1);
    const FakeEditorService::Tab& tab = editor->Tabs[0];
    // The game's folder keeps its own letter case.
    QCOMPARE(tab.Info.FilePath, game.path() + QStringLiteral("/system/"));
    QCOMPARE(tab.Info.FileName, QStringLiteral("Tavrunel CZ.ini"));
    QCOMPARE(tab.Text, form->SynEdit1->text());
    // The tab is marked changed, nothing is written to disk, and the code page is windows-1252.
    QVERIFY(tab.Info.Changed);
    QVERIFY(!QFile::exists(tab.Info.fullPath()));
    QCOMPARE(tab.Info.CodePage, QByteArray("windows-1252"));

    // A title that a file name cannot hold.
    form->LabeledEdit1->setText(QStringLiteral("Mod: \"Part 2/3\"?"));
    button("BitBtn3")->click();
    // Each of : " / ? becomes _: Mod: "Part 2/3"? gives Mod_ _Part 2_3__.ini.
    QCOMPARE(editor->Tabs[1].Info.FileName, QStringLiteral("Mod_ _Part 2_3__.ini"));

    // Once more for a file that a tab holds: that tab takes the text, no second tab opens.
    form->LabeledEdit1->setText(QStringLiteral("Tavrunel CZ"));
    // Flipping CheckBox1 makes the regenerated text differ, so the first tab's new text and its
    // UndoSteps reaching 2 show it was updated rather than reopened.
    form->CheckBox1->setChecked(!form->CheckBox1->isChecked());
    button("BitBtn2")->click();
    button("BitBtn3")->click();
    QCOMPARE(editor->Tabs.size(), 2);
    QCOMPARE(editor->Tabs[0].Text, form->SynEdit1->text());
    QCOMPARE(editor->Tabs[0].UndoSteps, 2);
    QCOMPARE(editor->Active, 0);

    // The game folder's names match in any letter case: a title typed in other letters names
    // the INI file that is there, in the tab that holds it and in a new tab alike.
    const QString system = game.path() + QStringLiteral("/system/");
    // An empty Orsgavel Mod.ini on disk: a title in other letter case takes that name for a new
    // tab, and a further spelling reuses that tab and makes it active.
    QFile saved(system + QStringLiteral("Orsgavel Mod.ini"));
    QVERIFY(saved.open(QIODevice::WriteOnly));
    saved.close();
    form->LabeledEdit1->setText(QStringLiteral("ORSGAVEL mod"));
    button("BitBtn3")->click();
    QCOMPARE(editor->Tabs.size(), 3);
    QCOMPARE(editor->Tabs[2].Info.FileName, QStringLiteral("Orsgavel Mod.ini"));
    form->LabeledEdit1->setText(QStringLiteral("orsgavel MOD"));
    button("BitBtn3")->click();
    QCOMPARE(editor->Tabs.size(), 3);
    QCOMPARE(editor->Tabs[2].Text, form->SynEdit1->text());
    QCOMPARE(editor->Active, 2);
}

void IniCreatorTest::defaultRestoresTheForm()
{
    for (QLineEdit* e : {form->LabeledEdit1, form->LabeledEdit4, form->LabeledEdit5, form->LabeledEdit9})
        e->setText(QStringLiteral("changed"));
    form->CheckBox1->setChecked(false);
    button("BitBtn5")->click();
    const vx::ModIniFields f = form->Fields();
    QCOMPARE(f.Title, QStringLiteral("Tavrunel CZ"));
    QCOMPARE(f.Webpage, shell->Site);
    // Default gives the short description, not the long sample shown at start.
    QCOMPARE(f.Description, vx::shortModIniDescription());
    QCOMPARE(f.Player, QStringLiteral("PC_Hero"));
    QVERIFY(f.ForceSubtitles);
}

void IniCreatorTest::panelTogglesWithDropAcceptance()
{
    form->show();
    // Showing the panel widens the window and turns drop acceptance on; hiding it turns acceptance
    // off again.
    const int narrow = form->width();
    button("BitBtn4")->click();
    QVERIFY(form->Panel4->isVisible());
    QVERIFY(form->acceptDrops());
    QVERIFY(form->width() > narrow);
    button("BitBtn4")->click();
    QVERIFY(!form->Panel4->isVisible());
    QVERIFY(!form->acceptDrops());
}

void IniCreatorTest::descriptionGoesToTheEditorAndBack()
{
    // Import splits at each \par plus its space into editor lines, and export joins them with
    // "\par ", so an appended line More. comes back as a trailing \par More.
    form->LabeledEdit5->setText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031\\par Text of description.}"));
    button("BitBtn6")->click();
    QCOMPARE(memoLines(), (QStringList{"{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031", "Text of description.}"}));
    form->RichMemo1->append(form->RichMemo1->LineEnding() + QStringLiteral("More."));
    button("BitBtn7")->click();
    QCOMPARE(form->LabeledEdit5->text(),
             QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031\\par Text of description.}\\par More."));
    // New puts the sample in.
    button("BitBtn11")->click();
    QCOMPARE(form->ExportText(), vx::sampleRtfDescription(QStringLiteral("Tavrunel CZ"),
                                                          QStringLiteral("Velmirath Mod Team"), shell->Site));
}

void IniCreatorTest::markupButtonsWrapTheSelection()
{
    form->ImportText(QStringLiteral("say hello world"));
    form->RichMemo1->setSelection(0, 4, 0, 9);
    button("BitBtn12")->click();
    QCOMPARE(form->ExportText(), QStringLiteral("say \\b hello \\b0 world"));
    // Without a selection the tags go in at the caret.
    form->ImportText(QStringLiteral("ab"));
    form->RichMemo1->setCursorPosition(0, 1);
    // With no selection, BitBtn26 puts "\cf2 " at column 1, and BitBtn13 at column 0 puts in the
    // italic pair around nothing, "\i " then " \i0".
    button("BitBtn26")->click();
    QCOMPARE(form->ExportText(), QStringLiteral("a\\cf2 b"));
    form->RichMemo1->setCursorPosition(0, 0);
    button("BitBtn13")->click();
    QCOMPARE(form->ExportText(), QStringLiteral("\\i  \\i0a\\cf2 b"));
}

void IniCreatorTest::fontSizeTakesDigitsOnly()
{
    const QValidator* v = form->ComboBox1->validator();
    QVERIFY(v);
    // The validator refuses letters, a minus sign, a decimal point and a leading blank.
    for (const char* bad : {"1a", "-2", "1.5", " 3"}) {
        QString s = QString::fromLatin1(bad);
        int pos = 0;
        QCOMPARE(v->validate(s, pos), QValidator::Invalid);
    }
    form->ImportText(QStringLiteral("x"));
    form->ComboBox1->setCurrentText(QStringLiteral("24"));
    form->RichMemo1->setCursorPosition(0, 0);
    // BitBtn17 puts \fs, the size and a space at the caret.
    button("BitBtn17")->click();
    QCOMPARE(form->ExportText(), QStringLiteral("\\fs24 x"));
    // An emptied box inserts nothing.
    form->ComboBox1->setCurrentText(QString());
    button("BitBtn17")->click();
    QCOMPARE(form->ExportText(), QStringLiteral("\\fs24 x"));
}

void IniCreatorTest::colourTableGoesIntoLineTwo()
{
    // The colour table becomes line two after the first line and pushes the rest down;
    // {\rtf1\ansi\par a\par b} first splits into three lines.
    form->ImportText(QStringLiteral("{\\rtf1\\ansi\\par a\\par b}"));
    button("BitBtn24")->click();
    QCOMPARE(memoLines(), (QStringList{"{\\rtf1\\ansi", vx::rtfColourTable(), "a", "b}"}));
    // A one-line editor gets the second line it needs.
    form->ImportText(QStringLiteral("{\\rtf1 x}"));
    button("BitBtn24")->click();
    QCOMPARE(memoLines(), (QStringList{"{\\rtf1 x}", vx::rtfColourTable()}));
    // Even an empty editor ends up with an empty first line followed by the table.
    form->ImportText(QString());
    button("BitBtn24")->click();
    QCOMPARE(memoLines(), (QStringList{"", vx::rtfColourTable()}));
}

void IniCreatorTest::statusLabelsShowCaretLinesAndRealSize()
{
    // Label2 counts editor lines, and Label5 counts characters of the exported text: ö and ß count
    // once each, giving 12 where UTF-8 bytes would be 14.
    form->ImportText(QStringLiteral("ab\\par Größe"));
    QCOMPARE(form->Label2->text(), QStringLiteral("L: 2"));
    QCOMPARE(form->Label5->text(), QStringLiteral("S: 12"));  // "ab" + "\par " + "Größe"
    form->RichMemo1->setCursorPosition(1, 2);
    QCOMPARE(form->Label4->text(), QStringLiteral("2"));
    QCOMPARE(form->Label3->text(), QStringLiteral("3"));
    // Typing refreshes them.
    form->RichMemo1->insertAt(QStringLiteral("!"), 0, 0);
    QCOMPARE(form->Label5->text(), QStringLiteral("S: 13"));
}

void IniCreatorTest::actualIniTabIsReadAndWritten()
{
    // A tab whose name ends in .INI in upper case; BitBtn15 imports its Description value, split
    // at \par, and BitBtn16 writes the panel back into that one line, leaving the other keys, =
    // and ; included.
    const int tab = editor->addTab(QStringLiteral("/g/System/"), QStringLiteral("MyMod.INI"),
                                   QStringLiteral("Title=T\r\nDescription=old\\par text\r\nIcon=i\r\n"));
    button("BitBtn15")->click();
    QCOMPARE(memoLines(), (QStringList{"old", "text"}));
    form->ImportText(QStringLiteral("new\\par line = 1; x"));
    button("BitBtn16")->click();
    QCOMPARE(editor->Tabs[tab].Text, QStringLiteral("Title=T\r\nDescription=new\\par line = 1; x\r\nIcon=i\r\n"));
    QVERIFY(editor->Tabs[tab].Info.Changed);
    QCOMPARE(editor->Tabs[tab].UndoSteps, 1);
    // An empty value is not imported.
    editor->Tabs[tab].Text = QStringLiteral("Description=\r\n");
    button("BitBtn15")->click();
    QCOMPARE(memoLines(), (QStringList{"new", "line = 1; x"}));
}

void IniCreatorTest::otherTabsAreLeftAlone()
{
    // Neither button touches a missing tab, a non-INI tab holding the word, or an INI without the
    // key, and the panel keeps its text.
    form->ImportText(QStringLiteral("keep"));
    // Without a tab.
    button("BitBtn15")->click();
    button("BitBtn16")->click();
    // A script that happens to hold the word.
    editor->addTab(QStringLiteral("/g/"), QStringLiteral("a.d"), QStringLiteral("// description = x\r\n"));
    button("BitBtn15")->click();
    button("BitBtn16")->click();
    QCOMPARE(editor->Tabs[0].Text, QStringLiteral("// description = x\r\n"));
    // An INI without the key.
    editor->addTab(QStringLiteral("/g/"), QStringLiteral("b.ini"), QStringLiteral("Title=T\r\n"));
    button("BitBtn16")->click();
    QCOMPARE(editor->Tabs[1].Text, QStringLiteral("Title=T\r\n"));
    QCOMPARE(editor->Tabs[1].UndoSteps, 0);
    QCOMPARE(memoLines(), QStringList{"keep"});
}

void IniCreatorTest::saveAndLoadGiveTheSameLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("desc.rtf"));
    form->ImportText(QStringLiteral("{\\rtf1\\par Größe \\b x \\b0\\par \\par end}"));
    const QStringList before = memoLines();
    // The dialog is scripted to answer path; the file gets the exported text plus CR LF, written
    // as UTF-8.
    dialogs->answers = {path};
    button("BitBtn10")->click();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QStringLiteral("{\\rtf1\\par Größe \\b x \\b0\\par \\par end}\r\n").toUtf8());
    f.close();

    form->ImportText(QString());
    dialogs->answers = {path};
    button("BitBtn8")->click();
    QCOMPARE(memoLines(), before);
    // Saving and loading again changes nothing.
    dialogs->answers = {path, path};
    button("BitBtn10")->click();
    button("BitBtn8")->click();
    QCOMPARE(memoLines(), before);

    // Cancelled dialogs do nothing.
    dialogs->answers = {QString(), QString()};
    button("BitBtn10")->click();
    button("BitBtn8")->click();
    QCOMPARE(memoLines(), before);
    QCOMPARE(dialogs->asked.filter(QStringLiteral("error")), QStringList());
}

void IniCreatorTest::failedFilesAreReported()
{
    QTemporaryDir dir;
    form->ImportText(QStringLiteral("keep"));
    // A save into a missing folder and a load of a missing file each report an error naming the
    // file, and the panel keeps its text.
    dialogs->answers = {dir.filePath(QStringLiteral("missing/x.rtf")), dir.filePath(QStringLiteral("none.rtf"))};
    button("BitBtn10")->click();
    button("BitBtn8")->click();
    const QStringList errors = dialogs->asked.filter(QStringLiteral("error: "));
    QCOMPARE(errors.size(), 2);
    QVERIFY(errors[0].contains(QStringLiteral("missing/x.rtf")));
    QVERIFY(errors[1].contains(QStringLiteral("none.rtf")));
    QCOMPARE(memoLines(), QStringList{"keep"});
}

void IniCreatorTest::showWritesIntoATemporaryFolder()
{
    // Show writes the exported text plus CR LF to __a.rtf under the system temp folder, not the
    // program folder, and opens it through the default handler.
    form->ImportText(QStringLiteral("{\\rtf1\\par Hello}"));
    button("BitBtn14")->click();
    QCOMPARE(opened.size(), 1);
    const QString path = opened[0];
    QCOMPARE(path, form->PreviewFile());
    QVERIFY(path.endsWith(QStringLiteral("/__a.rtf")));
    QVERIFY(path.startsWith(QDir::tempPath()));
    QVERIFY(!path.startsWith(shell->ProgramFolder));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("{\\rtf1\\par Hello}\r\n"));
    f.close();
    // The next Show overwrites the same file.
    form->ImportText(QStringLiteral("x"));
    button("BitBtn14")->click();
    QCOMPARE(opened.value(1), path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("x\r\n"));

    // No program for the file: said so.
    vx::setDefaultHandlerOverride([](const QString&) { return false; });
    button("BitBtn14")->click();
    QCOMPARE(dialogs->asked.filter(QStringLiteral("error: ")).size(), 1);
}

void IniCreatorTest::clipboardCopyAndPaste()
{
    form->ImportText(QStringLiteral("a\\par b"));
    // Copy puts the exported text on the clipboard; Paste replaces the panel's text, so pasting
    // twice does not double it.
    button("BitBtn29")->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\\par b"));
    QApplication::clipboard()->setText(QStringLiteral("x\\par y\\par z"));
    button("BitBtn30")->click();
    QCOMPARE(memoLines(), (QStringList{"x", "y", "z"}));
    // Pasting twice gives the clipboard once.
    button("BitBtn30")->click();
    QCOMPARE(memoLines(), (QStringList{"x", "y", "z"}));
}

void IniCreatorTest::droppedFileIsImportedWhileThePanelIsShown()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.rtf"));
    const QString second = dir.filePath(QStringLiteral("second.rtf"));
    for (const auto& [path, text] : {std::pair{first, QByteArray("one\\par two\r\n")}, std::pair{second, QByteArray("other")}}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    const auto drop = [&] {
        // Straight to the window's handler: the application routes drops only during a real drag.
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The event starts unaccepted, so the return value shows whether the window took the drop.
        event.setAccepted(false);
        static_cast<QObject*>(form.get())->event(&event);
        return event.isAccepted();
    };
    form->ImportText(QStringLiteral("keep"));
    // With the panel hidden the drop is refused and the text stays.
    QVERIFY(!drop());
    QCOMPARE(memoLines(), QStringList{"keep"});

    form->show();
    button("BitBtn4")->click();
    // Of two dropped files only the first is imported, split at \par; the second file's text does
    // not appear.
    QVERIFY(drop());
    QCOMPARE(memoLines(), (QStringList{"one", "two"}));
}

void IniCreatorTest::popupActsOnTheFocusedEditor()
{
    // Shown and made active so setFocus takes effect and the popup acts on the focused editor.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    button("BitBtn4")->click();
    form->SynEdit1->setText(QStringLiteral("Title=mod"));
    form->ImportText(QStringLiteral("rtf text"));
    // Each run focuses a widget, lets events settle, emits aboutToShow as opening the popup would,
    // then triggers the named item.
    const auto run = [&](QWidget* focus, const char* item) {
        focus->setFocus();
        QCoreApplication::processEvents();
        Q_EMIT form->PopupMenu1->aboutToShow();
        form->PopupMenu1->findChild<QAction*>(QString::fromLatin1(item))->trigger();
    };
    form->SynEdit1->selectAll();
    run(form->SynEdit1, "MenuItem7");  // Uppercase
    QCOMPARE(form->SynEdit1->text(), QStringLiteral("TITLE=MOD"));
    QCOMPARE(memoLines(), QStringList{"rtf text"});
    form->RichMemo1->selectAll();
    run(form->RichMemo1, "MenuItem7");
    QCOMPARE(memoLines(), QStringList{"RTF TEXT"});
    run(form->RichMemo1, "MenuItem1");  // Undo
    QCOMPARE(memoLines(), QStringList{"rtf text"});
    // Focus elsewhere: nothing happens.
    form->LabeledEdit1->setFocus();
    form->SynEdit1->selectAll();
    // MenuItem8 with a line edit focused leaves the selected SynEdit1 text unchanged; the seventh
    // item's caption is the shell's language text 467.
    run(form->LabeledEdit1, "MenuItem8");
    QCOMPARE(form->SynEdit1->text(), QStringLiteral("TITLE=MOD"));
    QCOMPARE(form->PopupMenu1->actions().at(6)->text(), shell->lang(467));
}

QTEST_MAIN(IniCreatorTest)
#include "tst_ini_creator.moc"
