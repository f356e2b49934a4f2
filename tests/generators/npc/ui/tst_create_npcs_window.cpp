/*
 * Drives the Create NPCs window (TForm15), linked to a Campsite window (TForm16), against a fake
 * shell, a fake editor and scripted dialogs, then checks the tabs it opens, the folders and files
 * it leaves in a temporary program folder, and the texts in its output boxes. init builds a fresh
 * folder, fakes and windows before every test, and cleanup tears them down, so no test sees
 * another's tabs or files. Texts the fake shell has no entry for appear as "L" and their number,
 * which is why reports such as "L261 3 L262." are compared literally. One test also runs the
 * generated scripts through the syntax check and a grammar check of the whole script base.
 */
#include "analysis/syntax_check.h"
#include "app/ui/controls.h"
#include "app/ui/link_label.h"
#include "generators/npc/npc_batch.h"
#include "generators/npc/ui/campsite_window.h"
#include "generators/npc/ui/create_npcs_window.h"
#include "support/daedalus_grammar.h"
#include "support/fake_services.h"
#include "support/language_rows.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The Create NPCs window against fake services: a batch of three, what a bad list line or
// name does, the camp switches and Define camp, the list helpers and files, warnings, the
// Top box and the language rows.
class CreateNpcsWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void threeNamesOpenTheirTabs();
    void badListLineOpensNoTab();
    void nameWithASlashIsSkipped();
    void generatingAgainAsksAboutTakenNames_data();
    void generatingAgainAsksAboutTakenNames();
    void keepBothGivesTheNpcANewNumber();
    void genericAndIntelligentExcludeEachOther();
    void intelligentUsesTheCampOfTheCampsite();
    void listHelpers();
    void listFilesAskFirst();
    void warningsAboutListLengths();
    void switchesAndDigitFilter();
    void languageRowsFindTheirControls();

private:
    // Serves as the program folder; generation creates saves/npcs and saves/dialogs beneath it,
    // the paths the tests compare against.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    // Raw pointer returned by ScriptedDialogs::install; cleanup installs null in its place, after
    // which it must not be used.
    ScriptedDialogs* dialogs = nullptr;
    // Owned separately from the form, which only holds a pointer to it, so it has to outlive the
    // form.
    std::unique_ptr<TForm16> campsite;
    std::unique_ptr<TForm15> form;
};

void CreateNpcsWindowTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    // With the trailing slash, generated files land in dir/saves/..., which matches the expected
    // paths built as path + "/saves/npcs/".
    shell->ProgramFolder = dir->path() + QLatin1Char('/');
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
    campsite = std::make_unique<TForm16>();
    form = std::make_unique<TForm15>();
    // Define camp and the Intelligent placement read their camp from this window.
    form->SetCampsite(campsite.get());
}

void CreateNpcsWindowTest::cleanup()
{
    // The form goes first because it points at the campsite; the dialog service is uninstalled
    // before the fakes the windows could still reach are destroyed.
    form.reset();
    campsite.reset();
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
    dir.reset();
}

void CreateNpcsWindowTest::threeNamesOpenTheirTabs()
{
    form->Memo1->setPlainText(QStringLiteral("Atmus\nBodo\nCora\n"));
    // Label2 counts the list lines as soon as the text changes: three names give "L241: 3".
    QCOMPARE(form->Label2->text(), QStringLiteral("L241: 3"));
    form->LabeledEdit6->Edit->setText(QStringLiteral("Me"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);

    // Each name yields two tabs, NPC file then dialogue file, in list order: Tabs[0..1] Atmus,
    // [2..3] Bodo, [4..5] Cora.
    QCOMPARE(editor->Tabs.size(), 6);
    const QString npcs = dir->path() + QStringLiteral("/saves/npcs/");
    const QString dialogsFolder = dir->path() + QStringLiteral("/saves/dialogs/");
    // Numbers start at 901 and rise by one per name: Atmus 901, Bodo 902, Cora 903.
    QCOMPARE(editor->Tabs[0].Info.fullPath(), npcs + QStringLiteral("NPC_901_Atmus.d"));
    QCOMPARE(editor->Tabs[1].Info.fullPath(), dialogsFolder + QStringLiteral("DIA_NPC_901_Atmus.d"));
    QCOMPARE(editor->Tabs[5].Info.fullPath(), dialogsFolder + QStringLiteral("DIA_NPC_903_Cora.d"));
    // Both output folders are created by the generation itself.
    QVERIFY(QDir(npcs).exists());
    QVERIFY(QDir(dialogsFolder).exists());
    QCOMPARE(editor->Tabs[2].Info.Dialog.NPC, QStringLiteral("NPC_902_Bodo"));
    // The NPC tab and the dialogue tab of one NPC carry the same dialog info, here voice 3.
    QCOMPARE(int(editor->Tabs[2].Info.Dialog.NPCVoice), 3);
    QCOMPARE(int(editor->Tabs[3].Info.Dialog.NPCVoice), 3);
    for (const FakeEditorService::Tab& t : editor->Tabs) {
        // The author typed into LabeledEdit6 appears upper-cased in every generated file.
        QVERIFY(t.Text.contains(QLatin1String("CREATED BY ME")));
        QCOMPARE(t.UndoSteps, 1);  // one undo step per tab
    }
    QVERIFY(editor->Tabs[2].Text.contains(QLatin1String("instance NPC_902_Bodo (Npc_Default)")));
    QVERIFY(editor->Tabs[3].Text.contains(QLatin1String("instance Dia_Bodo_Exit (C_INFO)")));
    // One insertion line per NPC, in list order; the quoted place here is the NPC's position "1",
    // "2", "3", and there is no newline after the last line.
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("  Wld_InsertNpc(NPC_901_Atmus,\"1\");\n"
                                                        "  Wld_InsertNpc(NPC_902_Bodo,\"2\");\n"
                                                        "  Wld_InsertNpc(NPC_903_Cora,\"3\");"));
    // Memo3 reports how many NPCs were made.
    QCOMPARE(form->Memo3->toPlainText(), QStringLiteral("L261 3 L262."));
    QCOMPARE(form->LabeledEdit5->Edit->text(), QStringLiteral("1"));

    // Copy the output to the clipboard.
    form->Label19Click();
    // Label19Click copies Memo2 exactly, line breaks included.
    QCOMPARE(QApplication::clipboard()->text(), form->Memo2->toPlainText());

    // Save All Files is the editor's.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    // Button2 only forwards to the editor's save-all, which the fake counts.
    QCOMPARE(editor->SaveAllCalls, 1);
}

void CreateNpcsWindowTest::badListLineOpensNoTab()
{
    form->Memo1->setPlainText(QStringLiteral("Atmus\nBodo"));
    // The second line of Memo5, 300, is refused; CheckBox8 makes the window use Memo5 at all.
    form->Memo5->setPlainText(QStringLiteral("12\n300"));
    form->CheckBox8->setChecked(true);
    form->Label9Click();
    QVERIFY(editor->Tabs.isEmpty());
    QVERIFY(form->Memo2->toPlainText().isEmpty());
    // The whole batch is refused before anything is written: no tab, no output line and no saves
    // folder.
    QCOMPARE(form->Memo3->toPlainText(), QStringLiteral("L1222 L1221"));
    QVERIFY(!QDir(dir->path() + QStringLiteral("/saves/npcs")).exists());

    // An empty list makes nothing and says so.
    form->CheckBox8->setChecked(false);
    // With CheckBox8 off, the bad Memo5 no longer matters, and an empty Memo1 reports zero made.
    form->Memo1->clear();
    form->Label9Click();
    QVERIFY(editor->Tabs.isEmpty());
    QCOMPARE(form->Memo3->toPlainText(), QStringLiteral("L261 0 L262."));
}

void CreateNpcsWindowTest::nameWithASlashIsSkipped()
{
    // A name that would climb out of the npcs folder is dropped with message L1220 while the
    // others go on; Atmus still gets 901.
    form->Memo1->setPlainText(QStringLiteral("../../x\nAtmus"));
    // CheckBox4 off writes no dialogue file, so one good name gives exactly one tab.
    form->CheckBox4->setChecked(false);
    form->Label9Click();
    QCOMPARE(editor->Tabs.size(), 1);
    QCOMPARE(editor->Tabs[0].Info.FileName, QStringLiteral("NPC_901_Atmus.d"));
    QCOMPARE(form->Memo3->toPlainText(), QStringLiteral("L1220\nL261 1 L262."));
}

void CreateNpcsWindowTest::generatingAgainAsksAboutTakenNames_data()
{
    QTest::addColumn<int>("answer");  // 0 replace, 1 keep both, 2 skip
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("output");
    // Replace regenerates both files into tabs on the old names: the NPC tab is overwritten, and
    // the dialogue file is reopened as a tab and filled anew.
    QTest::newRow("replace") << 0 << QStringList{"NPC_901_Atmus.d", "DIA_NPC_901_Atmus.d"}
                             << QStringLiteral("  Wld_InsertNpc(NPC_901_Atmus,\"1\");");
    // 902 is the number of another NPC's file.
    QTest::newRow("keep both, a free number") << 1 << QStringList{"NPC_901_Atmus.d", "NPC_903_Atmus.d", "DIA_NPC_903_Atmus.d"}
                                              << QStringLiteral("  Wld_InsertNpc(NPC_903_Atmus,\"1\");");
    // Skip leaves only the edited NPC tab and inserts nothing.
    QTest::newRow("skip") << 2 << QStringList{"NPC_901_Atmus.d"} << QString();
}

void CreateNpcsWindowTest::generatingAgainAsksAboutTakenNames()
{
    QFETCH(int, answer);
    QFETCH(QStringList, names);
    QFETCH(QString, output);
    form->Memo1->setPlainText(QStringLiteral("Atmus"));
    // First run: tabs for NPC 901 and its dialogue.
    form->Label9Click();
    QCOMPARE(editor->Tabs.size(), 2);
    // The NPC's tab was edited; the dialogue file was saved and its tab closed; a file of the
    // next number lies on disk.
    editor->Tabs[0].Text = QStringLiteral("// my edits");
    const QString npcs = dir->path() + QStringLiteral("/saves/npcs/");
    const QString dialogue = dir->path() + QStringLiteral("/saves/dialogs/DIA_NPC_901_Atmus.d");
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(dialogue, "// saved dialogue");
    write(npcs + QStringLiteral("NPC_902_Bodo.d"), "// another");
    // Dropping tab 1 stands for closing the dialogue tab; OpenedFilesBecomeTabs makes the fake
    // turn every file the window opens into a new tab.
    editor->Tabs.removeAt(1);
    editor->Active = 0;
    editor->OpenedFilesBecomeTabs = true;

    // One question for the NPC, naming its files that are taken.
    dialogs->answers = {answer};
    form->Label9Click();
    // The single question lists the NPC file, open in a tab, and the dialogue file, found only on
    // disk, followed by text 1008.
    QCOMPARE(dialogs->asked, (QStringList{QStringLiteral("choice: ") + npcs + QStringLiteral("NPC_901_Atmus.d\n") + dialogue +
                                          QStringLiteral("\n\nL1008")}));
    QStringList got;
    for (const FakeEditorService::Tab& t : editor->Tabs)
        got.append(t.Info.FileName);
    QCOMPARE(got, names);  // never two tabs on one file
    // What the disk holds is only replaced by a save.
    QFile saved(dialogue);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Even replace leaves the saved dialogue file untouched; the generated text goes into tabs
    // only.
    QCOMPARE(saved.readAll(), QByteArray("// saved dialogue"));

    const QString& first = editor->Tabs[0].Text;
    // Only replace overwrites the edited NPC tab with fresh code.
    QCOMPARE(first.contains(QLatin1String("my edits")), answer != 0);
    QCOMPARE(first.contains(QLatin1String("instance NPC_901_Atmus (Npc_Default)")), answer == 0);
    // Any dialogue tab, reopened or new, holds generated text, not what the saved file contains.
    for (int i = 1; i < editor->Tabs.size(); ++i)
        QVERIFY(!editor->Tabs[i].Text.contains(QLatin1String("saved dialogue")));
    // A skipped NPC is neither counted nor inserted, and its files are said to be left as they were.
    QCOMPARE(form->Memo2->toPlainText(), output);
    // Skip reports zero made and lists each untouched file after L1273; the other answers report
    // one made.
    const QString report = answer == 2 ? QStringLiteral("L261 0 L262.\nL1273 ") + npcs + QStringLiteral("NPC_901_Atmus.d\nL1273 ") + dialogue
                                       : QStringLiteral("L261 1 L262.");
    QCOMPARE(form->Memo3->toPlainText(), report);
}

void CreateNpcsWindowTest::keepBothGivesTheNpcANewNumber()
{
    form->Memo1->setPlainText(QStringLiteral("Atmus\nBodo"));
    // The first run takes 901 and 902.
    form->Label9Click();
    const QString firstOutput = form->Memo2->toPlainText();
    // The next number has a file of another NPC on disk.
    const QString npcs = dir->path() + QStringLiteral("/saves/npcs/");
    // Cora's file on disk takes 903 even though no tab shows it.
    QFile other(npcs + QStringLiteral("NPC_903_Cora.d"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("instance NPC_903_Cora (Npc_Default) { id = 903; };\r\n");
    other.close();

    form->Memo1->setPlainText(QStringLiteral("Atmus"));
    // Answer 1 is keep both.
    dialogs->answers = {1};
    form->Label9Click();
    // Four tabs from the first run plus two for the kept Atmus.
    QCOMPARE(editor->Tabs.size(), 6);
    // 902 and 903 are taken: the number is 904, everywhere the NPC's code names it.
    QCOMPARE(editor->Tabs[4].Info.FileName, QStringLiteral("NPC_904_Atmus.d"));
    QCOMPARE(editor->Tabs[5].Info.FileName, QStringLiteral("DIA_NPC_904_Atmus.d"));
    const QString npc = editor->Tabs[4].Text;
    const QString dia = editor->Tabs[5].Text;
    QVERIFY(npc.contains(QLatin1String("instance NPC_904_Atmus (Npc_Default)")));
    // The number is rewritten everywhere the code uses it, in the instance name, the id and the
    // routine, and 901 appears nowhere.
    QVERIFY(npc.contains(QRegularExpression(QStringLiteral("\\bid\\s+= 904;"))));
    QVERIFY(npc.contains(QLatin1String("= Rtn_Start_904;")));
    QVERIFY(npc.contains(QLatin1String("func void Rtn_Start_904 ()")));
    QVERIFY(!npc.contains(QLatin1String("901")));
    QVERIFY(dia.contains(QLatin1String("npc          =  NPC_904_Atmus;")));
    // The dialogue names carry the suffix _904, so they cannot clash with the first Atmus's
    // Dia_Atmus_Exit.
    QVERIFY(dia.contains(QLatin1String("instance Dia_Atmus_904_Exit (C_INFO)")));
    QCOMPARE(editor->Tabs[4].Info.Dialog.NPC, QStringLiteral("NPC_904_Atmus"));
    QCOMPARE(editor->Tabs[5].Info.Dialog.NPCName, QStringLiteral("Atmus_904"));
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("  Wld_InsertNpc(NPC_904_Atmus,\"1\");"));
    QCOMPARE(form->Memo3->toPlainText(), QStringLiteral("L261 1 L262."));

    // Everything generated, the other NPC and the insertion lines of both runs: one script base
    // that passes the full syntax check and the compiler's grammar, no instance defined twice.
    QList<grammar::ScriptFile> files;
    for (const FakeEditorService::Tab& t : editor->Tabs) {
        // Each tab has to pass SyntaxCheckA with problem position (0,0); the lambda turns message
        // numbers into "L" and the number.
        files.append({t.Info.FileName, t.Text});
        vx::ResultList results;
        vx::TOuputItems outputs;
        QCOMPARE(vx::SyntaxCheckA(t.Text, t.Info.fullPath(), false, results, outputs,
                                  [](int n) { return QStringLiteral("L%1").arg(n); }),
                 QPoint(0, 0));
    }
    // Cora is added as a one-line source without the CRLF that was written to disk.
    files.append({QStringLiteral("NPC_903_Cora.d"), QStringLiteral("instance NPC_903_Cora (Npc_Default) { id = 903; };")});
    // The insertion lines of both runs go into one startup function, so the grammar check sees
    // every NPC name used together.
    files.append({QStringLiteral("Startup.d"), QStringLiteral("func void Startup_Test ()\r\n{\r\n") + firstOutput +
                                                   QStringLiteral("\r\n") + form->Memo2->toPlainText() +
                                                   QStringLiteral("\r\n};\r\n")});
    // grammar::check must report nothing across all files, which includes no instance defined
    // twice.
    const QStringList problems = grammar::check(files, grammar::BaseNames());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void CreateNpcsWindowTest::genericAndIntelligentExcludeEachOther()
{
    // Generic (CheckBox3) is on and Intelligent (CheckBox6) off at start; checking one clears the
    // other.
    QVERIFY(form->CheckBox3->isChecked());
    QVERIFY(!form->CheckBox6->isChecked());
    form->CheckBox6->setChecked(true);
    QVERIFY(!form->CheckBox3->isChecked());
    // Clicking the Label5 link label selects Generic.
    QTest::mouseClick(form->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    QVERIFY(form->CheckBox3->isChecked());
    QVERIFY(!form->CheckBox6->isChecked());

    // Intelligent without a camp falls back to Generic and says so.
    form->CheckBox6->setChecked(true);
    form->Memo1->setPlainText(QStringLiteral("A\nB"));
    form->Label9Click();
    QVERIFY(form->CheckBox3->isChecked());
    QVERIFY(!form->CheckBox6->isChecked());
    QVERIFY(form->Memo3->toPlainText().startsWith(QLatin1String("L264 L268\n")));
}

void CreateNpcsWindowTest::intelligentUsesTheCampOfTheCampsite()
{
    // Define camp shows the Campsite window modally.
    QList<QDialog*> shown;
    // Records each modal dialog and accepts it at once instead of running an event loop.
    dialogs->modalHandler = [&shown](QDialog* d) {
        shown.append(d);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    // Button4 shows exactly the campsite window given to SetCampsite, and nothing else.
    QCOMPARE(shown, QList<QDialog*>{campsite.get()});

    // Two sleep places and one stand place: A gets FIRE by day, and B is left without a day place.
    campsite->Memos[vx::CampSleep]->setPlainText(QStringLiteral("BED_A\nBED_B"));
    campsite->Memos[vx::CampStand]->setPlainText(QStringLiteral("FIRE"));
    form->CheckBox6->setChecked(true);
    form->CheckBox4->setChecked(false);
    form->Memo1->setPlainText(QStringLiteral("A\nB"));
    form->LabeledEdit3->Edit->setText(QStringLiteral("3"));
    form->Label9Click();
    QCOMPARE(editor->Tabs.size(), 2);
    QVERIFY(form->CheckBox6->isChecked());
    // Both sleep in the night; A goes in at its first day place, B, who has no place by day,
    // at its bed.
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("  Wld_InsertNpc(NPC_901_A,\"FIRE\");\n"
                                                        "  Wld_InsertNpc(NPC_902_B,\"BED_B\");"));
    // B's routine sleeps at BED_B from 22 to 07; the minutes are not checked.
    QVERIFY(editor->Tabs[1].Text.contains(QRegularExpression(QStringLiteral("  TA_Sleep\\(22,\\d\\d,07,\\d\\d,\"BED_B\"\\);"))));
}

void CreateNpcsWindowTest::listHelpers()
{
    form->Memo1->setPlainText(QStringLiteral("A\nB\nC"));
    // With LabeledEdit1 empty, Label21 starts at 901, writes one number per name and sets the
    // count label to 3.
    form->LabeledEdit1->Edit->clear();
    form->Label21Click();
    QCOMPARE(form->LabeledEdit1->Edit->text(), QStringLiteral("901"));
    QCOMPARE(form->Memo4->toPlainText(), QStringLiteral("901\n902\n903"));
    QCOMPARE(form->Label24->text(), QStringLiteral("3"));
    form->LabeledEdit5->Edit->setText(QStringLiteral("14"));
    // Label22 writes one line per name into Memo5, the first taken from LabeledEdit5 (14).
    form->Label22Click();
    QCOMPARE(form->Memo5->toPlainText(), QStringLiteral("14\n1\n3"));

    shell->Random.values = {1};  // Auto: the second name of the pool
    form->Label23Click();
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("A\nB\nC\nAbel"));
    // CheckBox10 off makes Auto build names from syllables instead of taking them from the pool.
    form->CheckBox10->setChecked(false);
    shell->Random.values = {1, 0, 0, 0, 0, 0};  // no vowel part, two syllables "za"
    form->Label23Click();
    QCOMPARE(form->Memo1->toPlainText().split(QLatin1Char('\n')).last(), QStringLiteral("Zaza"));

    form->Memo6->setPlainText(QStringLiteral("One\tTwo\nThree"));
    // Button5Click splits tab-separated entries onto lines of their own.
    form->Button5Click();
    QCOMPARE(form->Memo6->toPlainText(), QStringLiteral("One\nTwo\nThree"));

    // Label8 empties both the name list and the number list.
    form->Label8Click();
    QVERIFY(form->Memo1->toPlainText().isEmpty());
    QVERIFY(form->Memo4->toPlainText().isEmpty());
    form->LabeledEdit1->Edit->setText(QStringLiteral("950"));
    // Label12 adds one sample row: the name Atmus, the number from LabeledEdit1 (950) and 14 in
    // Memo5.
    form->Label12Click();
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Atmus"));
    QCOMPARE(form->Memo4->toPlainText(), QStringLiteral("950"));
    QCOMPARE(form->Memo5->toPlainText(), QStringLiteral("14"));
}

void CreateNpcsWindowTest::listFilesAskFirst()
{
    form->Memo1->setPlainText(QStringLiteral("A\n\nB"));
    form->Memo4->setPlainText(QStringLiteral("5\n6\n7"));
    // Label17 asks before saving; when the answer is no, no file is written.
    shell->SureAnswers = {false};
    form->Label17Click();
    QVERIFY(!QFile::exists(form->ListFile(vx::FileNameGenNPC)));
    shell->SureAnswers = {true};
    form->Label17Click();
    QFile f(form->ListFile(vx::FileNameGenNPC));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Lists are saved with CRLF line ends, and the empty middle line is kept.
    QCOMPARE(f.readAll(), QByteArray("A\r\n\r\nB\r\n"));
    QVERIFY(QFile::exists(form->ListFile(vx::FileNameGenOut)));

    form->Memo1->setPlainText(QStringLiteral("changed"));
    form->Memo4->setPlainText(QStringLiteral("1"));
    QVERIFY(QFile::remove(form->ListFile(vx::FileNameGenIDs)));  // a missing file leaves its list
    shell->SureAnswers = {true};
    // Label20 loads the lists back: Memo1 returns to the saved lines, and Memo4 keeps its text
    // because its file is gone.
    form->Label20Click();
    QCOMPARE(vx::ListLines(form->Memo1->toPlainText()), (QStringList{"A", "", "B"}));
    QCOMPARE(form->Memo4->toPlainText(), QStringLiteral("1"));
    // Three confirmations in all, two saves and one load, each passing 0 to the shell.
    QCOMPARE(shell->SureAsked, (QList<int>{0, 0, 0}));
}

void CreateNpcsWindowTest::warningsAboutListLengths()
{
    form->Memo1->setPlainText(QStringLiteral("A\nB"));
    // No warning while CheckBox7 and CheckBox8 leave Memo4 and Memo5 out.
    QVERIFY(form->Label28->text().isEmpty());
    form->CheckBox7->setChecked(true);
    // Each box adds its warning, L280 for Memo4 and L281 for Memo5, while that list's line count
    // differs from Memo1's two.
    QCOMPARE(form->Label28->text(), QStringLiteral("L280 "));
    form->CheckBox8->setChecked(true);
    QCOMPARE(form->Label28->text(), QStringLiteral("L280 L281"));
    form->Memo4->setPlainText(QStringLiteral("1\n2"));
    form->Memo5->setPlainText(QStringLiteral("1\n2"));
    // Once both lists have two lines, like Memo1, the label is empty again.
    QVERIFY(form->Label28->text().isEmpty());
}

void CreateNpcsWindowTest::switchesAndDigitFilter()
{
    // CheckBox1 off sets LabeledEdit5 to 16, disables ComboBox1 and enables ComboBox2; checking it
    // again sets the field to 1.
    form->CheckBox1->setChecked(false);
    QCOMPARE(form->LabeledEdit5->Edit->text(), QStringLiteral("16"));
    QVERIFY(!form->ComboBox1->isEnabled());
    QVERIFY(form->ComboBox2->isEnabled());
    form->CheckBox1->setChecked(true);
    QCOMPARE(form->LabeledEdit5->Edit->text(), QStringLiteral("1"));

    form->LabeledEdit2->Edit->clear();
    // Typed non-digits are dropped in LabeledEdit2, and Memo4 drops letters but lets Return
    // through.
    QTest::keyClicks(form->LabeledEdit2->Edit, QStringLiteral("4x2"));
    QCOMPARE(form->LabeledEdit2->Edit->text(), QStringLiteral("42"));
    form->Memo4->clear();
    QTest::keyClicks(form->Memo4, QStringLiteral("7a"));
    QTest::keyClick(form->Memo4, Qt::Key_Return);
    QTest::keyClicks(form->Memo4, QStringLiteral("8"));
    QCOMPARE(form->Memo4->toPlainText(), QStringLiteral("7\n8"));
    // The combo boxes keep their defaults after the switch is toggled.
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("GIL_NONE"));
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("ItAr_MIL_L"));
}

void CreateNpcsWindowTest::languageRowsFindTheirControls()
{
    // Each of the 40 language rows has to resolve to a control on the form.
    const LanguageRowCount c = languageRowsOf(form.get());
    QCOMPARE(c.resolved, c.rows);
    QCOMPARE(c.rows, 40);
}

QTEST_MAIN(CreateNpcsWindowTest)
#include "tst_create_npcs_window.moc"
