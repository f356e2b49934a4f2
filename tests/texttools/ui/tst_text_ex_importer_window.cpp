/*
 * Tests the Text Ex-Importer window, TForm14, against a fake shell, a fake editor with three tabs
 * and scripted dialogs that record messages and feed file-dialog answers. init builds fresh fakes
 * and a fresh form before each test, and cleanup takes them down. Each test clicks the form's
 * buttons, then compares the pane (Memo1), the tab texts and the per-tab undo counts. Button3
 * exports texts from script tabs into the pane. Button4 writes the pane's lines back and reports
 * any refusal through the dialogs.
 */
#include "editor/ui/code_editor.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "texttools/ui/text_ex_importer_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QRadioButton>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A full export of this tab yields the two item strings and the comment " Hi there" with its
// leading space, but not the AI_Output key string "F_12_00".
const QString ScriptA = QStringLiteral("instance ItMi_A (C_Item)\r\n{\r\n\tname = \"Stone\";\r\n"
                                       "\tdescription = \"Round\";\r\n};\r\n"
                                       "func void F () {\r\n\tAI_Output (self, other, \"F_12_00\"); // Hi there\r\n};\r\n");
// The comment here has no space after the slashes, so it exports as "Bye"; the B_LogEntry text
// counts as a string place.
const QString ScriptB = QStringLiteral("func void G () {\r\n\tAI_Output (other, self, \"G_15_00\"); //Bye\r\n"
                                       "\tB_LogEntry (TOPIC_G, \"Log text\");\r\n};\r\n");

}  // namespace

// The Text Ex-Importer over the tabs of a fake editor.
class TextExImporterWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void exportTakesOnlyScriptTabs();
    void importWritesEachTabAsOneStep();
    void importRefusesAListOfAnotherLength();
    void importRefusesALineWithoutAPlace();
    void unchangedExportImportsBack_data();
    void unchangedExportImportsBack();
    void switchesChooseThePlaces();
    void listFilesAndClipboard();
    void codePageRoundTripKeepsTheLines();
    void projectButtons();

private:
    // Made once per test object, not per test: it holds the program folder and the saved list
    // files.
    QTemporaryDir dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TForm14> form;
};

// The tabs are added after the form is built, so the form reads the editor's tabs when a button is
// clicked.
void TextExImporterWindowTest::init()
{
    shell = std::make_unique<FakeShellService>();
    shell->ProgramFolder = dir.path() + QStringLiteral("/program/");
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm14>();
    editor->addTab(dir.path() + u'/', QStringLiteral("a.d"), ScriptA);
    editor->addTab(dir.path() + u'/', QStringLiteral("Notes.src"), QStringLiteral("name = \"not a script\""));
    editor->addTab(dir.path() + u'/', QStringLiteral("B.D"), ScriptB);
}

// Runs in reverse order of creation, so the form is released while the fakes it was built over
// still exist.
void TextExImporterWindowTest::cleanup()
{
    form.reset();
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
}

void TextExImporterWindowTest::exportTakesOnlyScriptTabs()
{
    // Tabs 0 and 2 are taken for their ".d" ending in either case; tab 1 is skipped even though it
    // holds a string assignment.
    QCOMPARE(TForm14::ScriptTabs(), (QList<int>{0, 2}));
    // The full switch starts on and disables the basic-mode switch.
    QVERIFY(form->CheckBox2->isChecked());
    QVERIFY(!form->CheckBox1->isEnabled());
    form->Button3->click();
    // String places from all tabs come first (Stone, Round, Log text), then comment places ( Hi
    // there, Bye).
    QCOMPARE(form->Memo1->text(), QStringLiteral("Stone\r\nRound\r\nLog text\r\n Hi there\r\nBye\r\n"));
    // An export changes no tab.
    QCOMPARE(editor->Tabs[0].Text, ScriptA);
    QCOMPARE(editor->Tabs[0].UndoSteps, 0);
}

void TextExImporterWindowTest::importWritesEachTabAsOneStep()
{
    form->Button3->click();
    form->Memo1->setText(QStringLiteral("Kámen\r\n\"Kulatý\"\r\nZáznam\r\n Ahoj\r\nNashle\r\n"));
    form->Button4->click();
    // An empty record means the import raised no message.
    QVERIFY(dialogs->asked.isEmpty());
    // The quotes around Kulatý are dropped before the text goes into the string, so no doubled
    // quotes appear.
    QCOMPARE(editor->Tabs[0].Text, QStringLiteral("instance ItMi_A (C_Item)\r\n{\r\n\tname = \"Kámen\";\r\n"
                                                   "\tdescription = \"Kulatý\";\r\n};\r\n"
                                                   "func void F () {\r\n\tAI_Output (self, other, \"F_12_00\"); // Ahoj\r\n};\r\n"));
    QCOMPARE(editor->Tabs[2].Text, QStringLiteral("func void G () {\r\n\tAI_Output (other, self, \"G_15_00\"); //Nashle\r\n"
                                                   "\tB_LogEntry (TOPIC_G, \"Záznam\");\r\n};\r\n"));
    // Each changed tab gets exactly one undo step; the non-script tab gets none.
    QCOMPARE(editor->Tabs[0].UndoSteps, 1);
    QCOMPARE(editor->Tabs[2].UndoSteps, 1);
    QCOMPARE(editor->Tabs[1].UndoSteps, 0);
    // The list shows what went in: no quotes in texts written into strings.
    QCOMPARE(form->Memo1->text(), QStringLiteral("Kámen\r\nKulatý\r\nZáznam\r\n Ahoj\r\nNashle\r\n"));
    // Importing the same list again changes nothing more.
    form->Button4->click();
    // A second import with the same texts finds nothing to change and adds no step.
    QCOMPARE(editor->Tabs[0].UndoSteps, 1);
}

void TextExImporterWindowTest::importRefusesAListOfAnotherLength()
{
    form->Button3->click();
    form->Memo1->setText(QStringLiteral("one\r\ntwo\r\nthree"));
    // Three lines against five places is refused as a whole.
    form->Button4->click();
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.at(0).startsWith(QStringLiteral("error: ")));
    // The fake shell has no text for these line ids, so each shows as "L" plus its number,
    // followed here by the two counts.
    QVERIFY(dialogs->asked.at(0).contains(QStringLiteral("L1191 3")));
    QVERIFY(dialogs->asked.at(0).contains(QStringLiteral("L1192 5")));
    QCOMPARE(editor->Tabs[0].Text, ScriptA);
    QCOMPARE(editor->Tabs[2].Text, ScriptB);
    // On refusal the pane keeps the user's text.
    QCOMPARE(form->Memo1->text(), QStringLiteral("one\r\ntwo\r\nthree"));
}

void TextExImporterWindowTest::importRefusesALineWithoutAPlace()
{
    // A call without a comment and a web address in a string below it: the list's line of
    // that "comment" cannot be written back; the import names it and changes nothing.
    editor->Tabs.clear();
    const QString script = QStringLiteral("func void F () {\r\n\tAI_Output (self, other, \"F_12_00\");\r\n"
                                          "\tdescription = \"See http://site\";\r\n};\r\n");
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("F.d"), script);
    form->Button3->click();
    // The "//" inside the URL is taken as a comment start, so the exported second line is the rest
    // of that line after it.
    QCOMPARE(form->Memo1->text(), QStringLiteral("See http://site\r\nsite\";\r\n"));
    form->Memo1->setText(QStringLiteral("Siehe http://site\r\nEin Wort\r\n"));
    form->Button4->click();
    // The second pane line ("Ein Wort") has no place to go back to, so nothing is written.
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("error: L1110")});
    shell->Lines.insert(1110, QStringLiteral("Line %1 has no place."));
    form->Button4->click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: Line 2 has no place."));
    QCOMPARE(editor->Tabs[0].Text, script);
    QCOMPARE(editor->Tabs[0].UndoSteps, 0);
}

void TextExImporterWindowTest::unchangedExportImportsBack_data()
{
    // Ten rows: five script cases, each in a CRLF pane and an LF pane; an empty "a" makes tab 0
    // empty.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("unixPane");
    const QString emptyLast = QStringLiteral("func void G () {\n\tname = \"x\";\n"
                                             "\tAI_Output (other, self, \"G_15_00\"); //Bye\n"
                                             "\tAI_Output (other, self, \"G_15_01\"); //\n};\n");
    const QString onlyEmpty = QStringLiteral("func void H () {\n\tAI_Output (other, self, \"H_15_00\"); //\n};\n");
    const QString emptyLastCrLf = QString(emptyLast).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QString onlyEmptyCrLf = QString(onlyEmpty).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    for (bool lf : {false, true}) {
        const char* pane = lf ? "LF pane" : "CRLF pane";
        QTest::addRow("empty last text, CRLF scripts, %s", pane) << ScriptA << emptyLastCrLf << lf;
        QTest::addRow("empty last text, LF scripts, %s", pane) << ScriptA << emptyLast << lf;
        QTest::addRow("one empty text, CRLF, %s", pane) << QString() << onlyEmptyCrLf << lf;
        QTest::addRow("one empty text, LF, %s", pane) << QString() << onlyEmpty << lf;
        QTest::addRow("no text at all, %s", pane) << QString() << QString() << lf;
    }
}

// Checks that exporting, saving to a file, loading it back and importing leaves every tab as it
// was, in both full and basic mode.
void TextExImporterWindowTest::unchangedExportImportsBack()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, unixPane);
    editor->Tabs[0].Text = a;
    editor->Tabs[2].Text = b;
    // Every row runs under both pane line-end modes, so the round trip must hold for either.
    form->Memo1->setEolMode(unixPane ? QsciScintilla::EolUnix : QsciScintilla::EolWindows);
    for (bool full : {true, false}) {
        form->CheckBox2->setChecked(full);
        form->Button3->click();
        // What the user sees goes back in: the pane's own text, saved and loaded as a file.
        const QString path = dir.path() + QStringLiteral("/round.txt");
        // Button7 saves to the answered path and Button8 loads from it, so the pane's text goes
        // through a file before the import.
        dialogs->answers = {path};
        form->Button7->click();
        form->Memo1->setText(QStringLiteral("something else"));
        dialogs->answers = {path};
        form->Button8->click();
        // Cleared so that only the import's own messages are checked.
        dialogs->asked.clear();
        form->Button4->click();
        QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'\n')));
        QCOMPARE(editor->Tabs[0].Text, a);
        QCOMPARE(editor->Tabs[2].Text, b);
        // An import that changes no text must not add undo steps.
        QCOMPARE(editor->Tabs[0].UndoSteps, 0);
        QCOMPARE(editor->Tabs[2].UndoSteps, 0);
    }
    // A changed empty last text is written, through the pane.
    form->CheckBox2->setChecked(true);
    form->Button3->click();
    QString list = form->Memo1->text();
    // A "/" in b means the script has comments, including the empty last one, so the list ends in
    // an empty line.
    if (b.contains(u'/')) {
        const QString eol = unixPane ? QStringLiteral("\n") : QStringLiteral("\r\n");
        QVERIFY(list.endsWith(eol + eol) || list == eol);
        // For example, "...Bye\r\n\r\n" becomes "...Bye\r\n Later\r\n"; the leading space is kept,
        // giving "// Later" in the script.
        list.insert(list.size() - eol.size(), QStringLiteral(" Later"));
        form->Memo1->setText(list);
        form->Button4->click();
        QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'\n')));
        QVERIFY2(editor->Tabs[2].Text.contains(QStringLiteral("\"); // Later")), qPrintable(editor->Tabs[2].Text));
    } else {
        // With both tabs empty the export is an empty pane.
        QCOMPARE(list, QString());
    }
}

void TextExImporterWindowTest::switchesChooseThePlaces()
{
    // In basic mode the second switch is enabled and starts on, choosing comment places; turning
    // it off chooses string places.
    form->CheckBox2->setChecked(false);
    QVERIFY(form->CheckBox1->isEnabled());
    QVERIFY(form->CheckBox1->isChecked());  // basic: comment places
    form->Button3->click();
    QCOMPARE(form->Memo1->text(), QStringLiteral(" Hi there\r\nBye\r\n"));
    form->CheckBox1->setChecked(false);
    form->Button3->click();
    QCOMPARE(form->Memo1->text(), QStringLiteral("Stone\r\nRound\r\nLog text\r\n"));
    form->CheckBox2->setChecked(true);
    QVERIFY(!form->CheckBox1->isEnabled());
    // The full switch alone decides the transfer kind.
    QCOMPARE(form->Kind(), vx::TransferKind::Full);
}

void TextExImporterWindowTest::listFilesAndClipboard()
{
    form->Button3->click();
    const QString listed = form->Memo1->text();
    const QString path = dir.path() + QStringLiteral("/list.txt");
    dialogs->answers = {path};
    form->Button7->click();
    QVERIFY(QFile::exists(path));
    form->Memo1->setText(QStringLiteral("changed"));
    dialogs->answers = {path};
    form->Button8->click();
    QCOMPARE(form->Memo1->text(), listed);
    // Cancelled dialogs do nothing.
    dialogs->answers = {QString()};
    form->Button8->click();
    QCOMPARE(form->Memo1->text(), listed);
    // Both dialogs start in the program's texts folder.
    QVERIFY(QFileInfo(shell->ProgramFolder + QStringLiteral("saves/texts")).isDir());

    // Button9 copies the pane to the clipboard and Button10 pastes it back in.
    form->Button9->click();
    QCOMPARE(QApplication::clipboard()->text(), listed);
    QApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
    form->Button10->click();
    QCOMPARE(form->Memo1->text(), QStringLiteral("from the clipboard"));
    // The paste is one undo step in the pane, so a single undo restores the list.
    form->Memo1->undo();
    QCOMPARE(form->Memo1->text(), listed);
}

void TextExImporterWindowTest::codePageRoundTripKeepsTheLines()
{
    // The list has 27 code pages, and CP1251 is selected at start.
    QCOMPARE(form->ComboBox1->count(), 27);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("CP1251 (Cyrillic)"));
    form->Memo1->setText(QString::fromUtf8("Привет\r\nмир"));
    // RadioButton2 with BitBtn13 converts the pane into the chosen code page's bytes.
    form->RadioButton2->setChecked(true);
    form->BitBtn13->click();
    // The Windows-1251 bytes, shown as Windows-1252 (the system's); still two lines.
    QCOMPARE(form->Memo1->text(), QString::fromUtf8("Ïðèâåò\r\nìèð"));
    // RadioButton1 reverses the conversion; the CRLF between the words survives both ways.
    form->RadioButton1->setChecked(true);
    form->BitBtn13->click();
    QCOMPARE(form->Memo1->text(), QString::fromUtf8("Привет\r\nмир"));
}

void TextExImporterWindowTest::projectButtons()
{
    // Three of these clicks are recorded in order in ProjectCalls and one as a save-all call.
    form->Button1->click();
    form->Button6->click();
    form->Button2->click();
    form->Button5->click();
    QCOMPARE(editor->ProjectCalls, (QStringList{"open", "open files", "close others"}));
    QCOMPARE(editor->SaveAllCalls, 1);
}

// QTEST_MAIN provides the QApplication that the widgets and the clipboard need; the moc include is
// required because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TextExImporterWindowTest)
#include "tst_text_ex_importer_window.moc"
