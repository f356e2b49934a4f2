/*
 * Drives TDialogPage's buttons against a fake editor and checks the script each one inserts into
 * the active tab, the counters it moves on, and the questions or errors raised through
 * ScriptedDialogs. Shell texts come from a fake that gives "L" and the number unless a test
 * inserts a line of its own. init overrides the default URL handler, so help links are recorded in
 * opened instead of being launched. Later tests use the Upper Note (TForm3) and Section Note
 * (TForm4) windows on their own. The last test drops the fakes, builds the real main window, sets
 * the Form1, Form3, Form4 and Form5 globals and clears them again before the forms are destroyed.
 */
#include "analysis/ui/dialog_settings_window.h"
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/link_label.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "generators/npc/ui/dialog_page.h"
#include "generators/npc/ui/npc_page.h"
#include "generators/npc/ui/section_note_window.h"
#include "generators/npc/ui/upper_note_window.h"
#include "platform/shell.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Splits on '\n' only, so text ending in a newline gives a final empty string, which the expected
// lists rely on.
QStringList lines(const QString& text) { return text.split(QLatin1Char('\n')); }

}  // namespace

// The Dialog page with fake services: spoken lines and the counter, the skeletons, the
// refusals before anything is written, the diary text, presets, help links, label toggles and
// the digit filter; the Upper Note and Section Note windows; and the page in the main window
// with its Dialog menu and toolbar.
class DialogPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void talksFollowTheActiveTab();
    void skeletonsGoAboveTheCaret();
    void refusalsWriteNothing();
    void diaryTextIsEmptiedOnlyWhenWritten();
    void nothingIsWrittenWithoutATab();
    void namesAreNeverDefinedTwice();
    void namesListedInOneDeclarationAreTaken();
    void onlyTheOutermostLevelHoldsNames_data();
    void onlyTheOutermostLevelHoldsNames();
    void textsThatMakeNoNameAreRefused_data();
    void textsThatMakeNoNameAreRefused();
    void presetsTogglesAndDigitFilter();
    void helpLinks();
    void upperNoteWindow();
    void sectionNoteWindow();
    void pageInTheMainWindow();

private:
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    std::unique_ptr<TDialogPage> page;
    ScriptedDialogs* dialogs = nullptr;
    // Addresses given to the default-handler override, in the order they were opened.
    QStringList opened;
};

void DialogPageTest::init()
{
    dialogs = ScriptedDialogs::install();
    shell = std::make_unique<FakeShellService>();
    // Texts 168 and 169 feed the choice labels and the placeholder, seen below as "Choice 2." and
    // "--FILL_IN--".
    shell->Lines.insert(168, QStringLiteral("Choice"));
    shell->Lines.insert(169, QStringLiteral("FILL_IN"));
    editor = std::make_unique<FakeEditorService>();
    page = std::make_unique<TDialogPage>();
    opened.clear();
    // Records each help link instead of opening it; returning true reports that it was opened.
    vx::setDefaultHandlerOverride([this](const QString& address) {
        opened.append(address);
        return true;
    });
}

void DialogPageTest::cleanup()
{
    // An empty function removes the override, so nothing outlives this test.
    vx::setDefaultHandlerOverride({});
    page.reset();
    editor.reset();
    shell.reset();
    DialogService::install(nullptr);
}

void DialogPageTest::talksFollowTheActiveTab()
{
    // Tab a has no dialog info, so the page's own defaults apply: speaker Atmus, denotion New,
    // voice 15.
    const int a = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("a.d"), QStringLiteral("};"));
    page->LabeledEdit2->Edit->setText(QStringLiteral("9"));
    // Button17 writes an (other,self) line and Button18 a (self,other) line; both go above the
    // tab's existing "};".
    page->Button17Click();
    page->Button17Click();
    // Counter 9 gives _09, the second click _10, and the field ends at 11.
    QCOMPARE(lines(editor->Tabs[a].Text),
             (QStringList{QStringLiteral("  AI_Output(other,self,\"Atmus_New_15_09\"); // "), QString(),
                          QStringLiteral("  AI_Output(other,self,\"Atmus_New_15_10\"); // "), QString(),
                          QStringLiteral("};")}));
    QCOMPARE(page->LabeledEdit2->Edit->text(), QStringLiteral("11"));

    // Another tab: the counter goes on, the names and voices are that tab's.
    const int b = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("b.d"));
    vx::TDialog bruna;
    bruna.NPC = QStringLiteral("VLK_4_Bruna");
    bruna.NPCName = QStringLiteral("Bruna");
    bruna.NPCVoice = 16;
    editor->setTabDialog(b, bruna);
    page->LabeledEdit1->Edit->setText(QStringLiteral("Hello"));
    page->LabeledEdit2->Edit->clear();
    page->Button18Click();
    // On tab b, Bruna's NPCName and voice 16 are used, and the counter goes on to 2.
    QCOMPARE(lines(editor->Tabs[b].Text).first(), QStringLiteral("  AI_Output(self,other,\"Bruna_Hello_16_01\"); // "));
    QCOMPARE(page->LabeledEdit2->Edit->text(), QStringLiteral("2"));
    // One spoken line is one undo step.
    QCOMPARE(editor->Tabs[b].UndoSteps, 1);
    QVERIFY(dialogs->asked.isEmpty());
}

void DialogPageTest::skeletonsGoAboveTheCaret()
{
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("DIA_Atmus.d"), QStringLiteral("// end"));
    // Button6 writes the exit dialogue first; Button7 then starts Ring, with CheckBox2 and the
    // ComboBox2 choice adding the important flag and the condition.
    page->Button6Click();
    page->LabeledEdit1->Edit->setText(QStringLiteral("Ring"));
    page->LabeledEdit2->Edit->setText(QStringLiteral("5"));
    page->LabeledEdit3->Edit->clear();
    page->CheckBox2->setChecked(true);
    page->ComboBox2->setCurrentIndex(1);
    page->Button7Click();
    // The new dialogue's opening line is its line 01; the next one will be 02.
    QCOMPARE(page->LabeledEdit2->Edit->text(), QStringLiteral("2"));
    // An empty LabeledEdit3 becomes 100 after the start.
    QCOMPARE(page->LabeledEdit3->Edit->text(), QStringLiteral("100"));
    page->ComboBox1->setCurrentIndex(15);
    page->Button102Click();
    page->ComboBox2->setCurrentIndex(0);
    page->Button103Click();
    page->LabeledEdit4->Edit->setText(QStringLiteral("1"));
    // Button120 writes the choices and raises LabeledEdit4 by one, from 1 to 2.
    page->Button120Click();
    QCOMPARE(page->LabeledEdit4->Edit->text(), QStringLiteral("2"));
    page->Button8Click();

    const QStringList l = lines(editor->Tabs[t].Text);
    QCOMPARE(l.last(), QStringLiteral("// end"));
    // Six buttons were clicked (6, 7, 102, 103, 120, 8), and each write is one undo step.
    QCOMPARE(editor->Tabs[t].UndoSteps, 6);
    QVERIFY(l.contains(QStringLiteral("instance Dia_Atmus_Exit (C_INFO)")));
    QVERIFY(l.indexOf(QStringLiteral("instance Dia_Atmus_Exit (C_INFO)")) <
            l.indexOf(QStringLiteral("instance Dia_Atmus_Ring (C_INFO)")));
    QVERIFY(l.contains(QStringLiteral("  important    =  TRUE;")));
    QVERIFY(l.contains(QStringLiteral("  if (Npc_KnowsInfo(other,--FILL_IN--))")));
    QVERIFY(l.contains(QStringLiteral("  AI_Output(self,other,\"Atmus_Ring_12_01\"); // ")));
    QVERIFY(l.contains(QStringLiteral("LearnedPickpocket()")));
    QVERIFY(l.contains(QStringLiteral("  Info_AddChoice(Dia_Atmus_Ring,\"Choice 2.\",Dia_Atmus_Ring_2);")));
    QVERIFY(l.contains(QStringLiteral("func void Dia_Atmus_Ring_2 ()")));
    // Button8 closes the dialogue with "};" and a blank line, above the tab's original last line.
    QCOMPARE(l.mid(l.size() - 3), (QStringList{QStringLiteral("};"), QString(), QStringLiteral("// end")}));
}

void DialogPageTest::refusalsWriteNothing()
{
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("a.d"), QStringLiteral("x"));
    // A counter pasted past the filter: a spoken line writes nothing at all.
    page->LabeledEdit2->Edit->setText(QStringLiteral("4b"));
    page->Button18Click();
    // The error text is L1080 followed by the bad value; nothing is written, and the field is left
    // as typed.
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("error: L1080 4b")});
    // Once the shell has text 1080, its %1 is filled with the value.
    shell->Lines.insert(1080, QStringLiteral("\"%1\" is no number."));
    page->Button17Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: \"4b\" is no number."));
    QCOMPARE(editor->Tabs[t].Text, QStringLiteral("x"));

    page->LabeledEdit2->Edit->setText(QStringLiteral("1"));
    // A quote cannot be part of a name, so L1109 refuses the denotion, naming it.
    page->LabeledEdit1->Edit->setText(QStringLiteral("Say\"Hi"));
    page->Button7Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: L1109 Say\"Hi"));
    page->LabeledEdit1->Edit->setText(QStringLiteral("Hi"));

    // Too many choices: the count is capped and nothing is written (the window stays usable).
    page->LabeledEdit4->Edit->setText(QStringLiteral("100000"));
    page->Button120Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: L1102"));
    // Above the cap the field is set to 99 and that click writes nothing; the next click writes 99
    // choices.
    QCOMPARE(page->LabeledEdit4->Edit->text(), QStringLiteral("99"));
    QCOMPARE(editor->Tabs[t].Text, QStringLiteral("x"));
    page->Button120Click();
    QCOMPARE(editor->Tabs[t].Text.count(QStringLiteral("Info_AddChoice(")), 99);
    // Four errors in all: two for the counter, one for the denotion, one for the cap.
    QCOMPARE(dialogs->asked.size(), 4);
}

void DialogPageTest::diaryTextIsEmptiedOnlyWhenWritten()
{
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("a.d"));
    // A quote cannot go into the entry's string: L1101 is raised, and both the field and the tab
    // stay as they were.
    page->LabeledEdit6->Edit->setText(QStringLiteral("A \"quoted\" word"));
    page->Button19Click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("error: L1101")});
    QCOMPARE(page->LabeledEdit6->Edit->text(), QStringLiteral("A \"quoted\" word"));
    QCOMPARE(editor->Tabs[t].Text, QString());

    page->LabeledEdit6->Edit->setText(QStringLiteral("Found the ring."));
    // Button9 writes the topic's creation, its running status and the entry, then empties the
    // field.
    page->Button9Click();
    QCOMPARE(page->LabeledEdit6->Edit->text(), QString());
    QCOMPARE(lines(editor->Tabs[t].Text).mid(0, 3),
             (QStringList{QStringLiteral("  Log_CreateTopic(MyQuest,LOG_MISSION);"),
                          QStringLiteral("  Log_SetTopicStatus(MyQuest,LOG_RUNNING);"),
                          QStringLiteral("  B_LogEntry(MyQuest,\"Found the ring.\");")}));
    page->LabeledEdit6->Edit->setText(QStringLiteral("Gone."));
    // Button180 also empties the field once it has written.
    page->Button180Click();
    QCOMPARE(page->LabeledEdit6->Edit->text(), QString());
    page->Button45Click();
    page->Button20Click();
    // After Button45 and Button20 the tab holds a LOG_FAILED status line.
    QVERIFY(editor->Tabs[t].Text.contains(QStringLiteral("  Log_SetTopicStatus(MyQuest,LOG_FAILED);")));
}

void DialogPageTest::namesAreNeverDefinedTwice()
{
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("DIA_Atmus.d"));
    // Text 1112 takes the taken name and the offered denotion; text 1113 takes the taken name
    // alone.
    shell->Lines.insert(1112, QStringLiteral("Holds %1; take %2?"));
    shell->Lines.insert(1113, QStringLiteral("Holds %1 already."));
    page->LabeledEdit1->Edit->setText(QStringLiteral("Std"));
    page->Button7Click();
    // The first start has nothing to clash with and asks nothing.
    QVERIFY(dialogs->asked.isEmpty());

    // Dialog Start again with the same denotion: the next free number is offered; Yes writes
    // the dialogue under it, and the page goes on with it.
    dialogs->answers = {true};
    page->Button7Click();
    // The question names the tab's file.
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: /mod/DIA_Atmus.d\n\nHolds Dia_Atmus_Std; take Std2?")});
    QCOMPARE(page->LabeledEdit1->Edit->text(), QStringLiteral("Std2"));
    page->Button17Click();
    const QString& text = editor->Tabs[t].Text;
    QCOMPARE(text.count(QStringLiteral("instance Dia_Atmus_Std (C_INFO)")), 1);
    QCOMPARE(text.count(QStringLiteral("instance Dia_Atmus_Std2 (C_INFO)")), 1);
    QCOMPARE(text.count(QStringLiteral("\"Atmus_Std_15_01\"")), 1);
    QCOMPARE(text.count(QStringLiteral("\"Atmus_Std2_15_01\"")), 1);
    QCOMPARE(text.count(QStringLiteral("\"Atmus_Std2_15_02\"")), 1);

    // No: nothing is written and the page stays as it was.
    page->LabeledEdit1->Edit->setText(QStringLiteral("Std"));
    dialogs->answers = {false};
    const QString before = text;
    page->Button7Click();
    // Std and Std2 are both taken now, so Std3 is offered; No leaves the tab and the denotion
    // alone.
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("question: /mod/DIA_Atmus.d\n\nHolds Dia_Atmus_Std; take Std3?"));
    QCOMPARE(editor->Tabs[t].Text, before);
    QCOMPARE(page->LabeledEdit1->Edit->text(), QStringLiteral("Std"));

    // What else would define a name twice is refused, naming it: the exit, the choices of a
    // dialogue that has them, a spoken line said before.
    page->Button6Click();
    // The second exit is refused through text 1113.
    page->Button6Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: Holds Dia_Atmus_Exit already."));
    page->LabeledEdit1->Edit->setText(QStringLiteral("Std2"));
    page->Button120Click();
    // After the first Button120 click Std2's choices exist, so the second click is refused.
    page->Button120Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: Holds Dia_Atmus_Std2_1 already."));
    page->LabeledEdit2->Edit->setText(QStringLiteral("2"));
    page->Button17Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: Holds Atmus_Std2_15_02 already."));
    QCOMPARE(page->LabeledEdit2->Edit->text(), QStringLiteral("2"));
    QCOMPARE(editor->Tabs[t].Text.count(QStringLiteral("instance Dia_Atmus_Exit (C_INFO)")), 1);
    QCOMPARE(editor->Tabs[t].Text.count(QStringLiteral("func void Dia_Atmus_Std2_1 ()")), 1);
    // Five dialogs: two questions and three errors.
    QCOMPARE(dialogs->asked.size(), 5);
}

// A dialogue the tab declares second in a list is there as well: the next free number is
// offered; Escape writes nothing, Enter the dialogue under that number.
void DialogPageTest::namesListedInOneDeclarationAreTaken()
{
    // Dia_Atmus_Std is the second name of a comma-separated declaration.
    const QString script = QStringLiteral("instance Dia_Other, Dia_Atmus_Std (C_INFO);");
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("DIA_Atmus.d"), script);
    shell->Lines.insert(1112, QStringLiteral("Holds %1; take %2?"));
    const QString question = QStringLiteral("question: /mod/DIA_Atmus.d\n\nHolds Dia_Atmus_Std; take Std2?");
    page->LabeledEdit1->Edit->setText(QStringLiteral("Std"));
    // Escape answers the question like No, and Enter like Yes.
    dialogs->answers = {ScriptedDialogs::press(ScriptedDialogs::Key::Escape)};
    page->Button7Click();
    QCOMPARE(dialogs->asked, QStringList{question});
    QCOMPARE(editor->Tabs[t].Text, script);
    dialogs->answers = {ScriptedDialogs::press(ScriptedDialogs::Key::Enter)};
    page->Button7Click();
    QCOMPARE(dialogs->asked, (QStringList{question, question}));
    QCOMPARE(editor->Tabs[t].Text.count(QStringLiteral("instance Dia_Atmus_Std2 (C_INFO)")), 1);
    QCOMPARE(editor->Tabs[t].Text.count(QStringLiteral("Dia_Atmus_Std ")), 1);  // the tab's own, in its list
}

// A local, a parameter or a class member named like what an operation defines hides nothing
// of it: the operation writes its code. Only a name at the outermost level is asked about.
void DialogPageTest::onlyTheOutermostLevelHoldsNames_data()
{
    QTest::addColumn<QString>("script");     // %1: the name
    QTest::addColumn<QString>("operation");  // start, end, choice
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asked");
    // Each script places %1 as a local, a parameter, a class member or a constant at the outermost
    // level.
    const QList<std::pair<const char*, QString>> placements{
        {"local", QStringLiteral("func void F ()\n{\n  var int %1;\n  %1 = 1;\n};\n")},
        {"parameter", QStringLiteral("func void F (var int %1) {};\n")},
        {"member", QStringLiteral("class C_Test\n{\n  var string %1;\n};\n")},
        {"outermost level", QStringLiteral("const int %1 = 1;\n")},
    };
    // The names differ in case from the ones the operations define, so a clash has to be found
    // regardless of case.
    const QList<std::pair<const char*, QString>> operations{
        {"start", QStringLiteral("Dia_Atmus_Hallo_info")},
        {"end", QStringLiteral("DIA_ATMUS_EXIT")},
        {"choice", QStringLiteral("dia_atmus_hallo_2")},
    };
    // 4 placements × 3 operations give 12 rows; only the constant rows expect a question or an
    // error.
    for (const auto& [placement, script] : placements)
        for (const auto& [operation, name] : operations)
            QTest::newRow(qPrintable(QStringLiteral("%1 as a %2").arg(QLatin1String(operation), QLatin1String(placement))))
                << script << QString::fromLatin1(operation) << name << (script.startsWith(QLatin1String("const")));
}

void DialogPageTest::onlyTheOutermostLevelHoldsNames()
{
    QFETCH(QString, script);
    QFETCH(QString, operation);
    QFETCH(QString, name);
    QFETCH(bool, asked);
    // A plain replace of %1, since the scripts contain %1 more than once and no other markers.
    const QString text = QString(script).replace(QStringLiteral("%1"), name);
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("DIA_Atmus.d"), text);
    shell->Lines.insert(1112, QStringLiteral("Holds %1; take %2?"));
    shell->Lines.insert(1113, QStringLiteral("Holds %1 already."));
    page->LabeledEdit1->Edit->setText(QStringLiteral("Hallo"));
    // No, so a question, if one is asked, writes nothing.
    dialogs->answers = {false};
    (operation == QLatin1String("start") ? page->Button7 : operation == QLatin1String("end") ? page->Button6
                                                                                            : page->Button120)
        ->click();
    if (!asked) {
        QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'\n')));
        // No question: the operation wrote its code as one undo step.
        QCOMPARE(editor->Tabs[t].UndoSteps, 1);
        return;
    }
    // Start offers Hallo2 and quotes the name as the script spells it; end and choice refuse,
    // naming the defined name.
    const QString holds = operation == QLatin1String("start") ? QStringLiteral("Dia_Atmus_Hallo_info; take Hallo2?")
                          : operation == QLatin1String("end") ? QStringLiteral("Dia_Atmus_Exit already.")
                                                              : QStringLiteral("Dia_Atmus_Hallo_2 already.");
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY2(dialogs->asked.first().endsWith(QStringLiteral("Holds ") + holds), qPrintable(dialogs->asked.first()));
    // Declined or refused, the tab is unchanged.
    QCOMPARE(editor->Tabs[t].Text, text);
}

void DialogPageTest::textsThatMakeNoNameAreRefused_data()
{
    QTest::addColumn<QString>("denotion");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("npcName");
    QTest::addColumn<QString>("refused");  // the text named; empty: written
    const QString ok = QStringLiteral("Std");
    const QString quest = QStringLiteral("MyQuest");
    const QString atmus = QStringLiteral("Atmus");
    QTest::newRow("all names") << ok << quest << atmus << QString();
    // Non-ASCII letters are accepted in all three texts.
    QTest::newRow("letters of Windows-1252") << QStringLiteral("Gr\u00FC\u00DFe") << QStringLiteral("Auftr\u00E4ge")
                                             << QStringLiteral("J\u00FCrgen") << QString();
    // A space or a dash in any one text makes it no name.
    QTest::newRow("denotion with a space") << QStringLiteral("My Quest") << quest << atmus << QStringLiteral("My Quest");
    QTest::newRow("denotion with a dash") << QStringLiteral("Quest-1") << quest << atmus << QStringLiteral("Quest-1");
    QTest::newRow("topic with a space") << ok << QStringLiteral("My Quest") << atmus << QStringLiteral("My Quest");
    QTest::newRow("NPC name with a space") << ok << quest << QStringLiteral("Old Atmus") << QStringLiteral("Old Atmus");
}

void DialogPageTest::textsThatMakeNoNameAreRefused()
{
    QFETCH(QString, denotion);
    QFETCH(QString, topic);
    QFETCH(QString, npcName);
    QFETCH(QString, refused);
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("a.d"));
    vx::TDialog d;
    d.NPCName = npcName;
    editor->setTabDialog(t, d);
    page->LabeledEdit1->Edit->setText(denotion);
    page->LabeledEdit5->Edit->setText(topic);
    page->Button7Click();   // Dialog Start
    page->Button9Click();   // Diary Start
    if (refused.isEmpty()) {
        QVERIFY(dialogs->asked.isEmpty());
        // The instance name is built as Dia_ + NPCName + _ + denotion.
        QVERIFY(editor->Tabs[t].Text.contains(QStringLiteral("instance Dia_") + npcName + u'_' + denotion));
        QVERIFY(editor->Tabs[t].Text.contains(QStringLiteral("Log_CreateTopic(") + topic));
        return;
    }
    // Exactly one L1109 error names the refused text, whichever field it came from, and that text
    // does not reach the tab.
    QCOMPARE(dialogs->asked.filter(QStringLiteral("error: L1109 ") + refused).size(), 1);
    QVERIFY(!editor->Tabs[t].Text.contains(refused));
}

void DialogPageTest::nothingIsWrittenWithoutATab()
{
    // Spies on the two signals that ask for the note and settings windows.
    QSignalSpy upper(page.get(), &TDialogPage::upperNoteRequested);
    QSignalSpy settings(page.get(), &TDialogPage::dialogSettingsRequested);
    page->LabeledEdit2->Edit->setText(QStringLiteral("not a number"));
    page->LabeledEdit6->Edit->setText(QStringLiteral("kept"));
    // With no tab, every button does nothing: no error even for the bad counter, no field changed
    // or emptied, and no signal emitted.
    for (QPushButton* b : {page->Button17, page->Button18, page->Button6, page->Button7, page->Button8, page->Button120,
                           page->Button102, page->Button103, page->Button9, page->Button45, page->Button19,
                           page->Button20, page->Button10, page->Button11, page->Button12})
        b->click();
    QVERIFY(dialogs->asked.isEmpty());
    QCOMPARE(page->LabeledEdit2->Edit->text(), QStringLiteral("not a number"));
    QCOMPARE(page->LabeledEdit6->Edit->text(), QStringLiteral("kept"));
    QCOMPARE(upper.count(), 0);
    QCOMPARE(settings.count(), 0);

    // Once a tab exists, Button10 and Button12 each emit their request once.
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("a.d"));
    page->Button10->click();
    page->Button12->click();
    QCOMPARE(upper.count(), 1);
    QCOMPARE(settings.count(), 1);
}

void DialogPageTest::presetsTogglesAndDigitFilter()
{
    // Button100 and Button101 preset LabeledEdit3 to 1 and 101; Button105 to Button108 set the
    // choice count to 2 through 5.
    page->Button100->click();
    QCOMPARE(page->LabeledEdit3->Edit->text(), QStringLiteral("1"));
    page->Button101->click();
    QCOMPARE(page->LabeledEdit3->Edit->text(), QStringLiteral("101"));
    const QList<QPair<QPushButton*, QString>> counts{
        {page->Button105, QStringLiteral("2")}, {page->Button106, QStringLiteral("3")},
        {page->Button107, QStringLiteral("4")}, {page->Button108, QStringLiteral("5")}};
    for (const auto& [b, n] : counts) {
        b->click();
        QCOMPARE(page->LabeledEdit4->Edit->text(), n);
    }

    // Shown so that the mouse clicks reach the link labels.
    page->show();
    const QList<QPair<TLinkLabel*, QCheckBox*>> pairs{{page->Label12, page->CheckBox1},
                                                      {page->Label13, page->CheckBox2},
                                                      {page->Label14, page->CheckBox3},
                                                      {page->Label15, page->CheckBox4}};
    for (const auto& [label, box] : pairs) {
        QVERIFY(!box->isChecked());
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(box->isChecked());
    }
    // Each numeric field keeps digits only: "1a2 -3" becomes 123, the minus sign dropped too.
    for (TLabeledEdit* e : {page->LabeledEdit2, page->LabeledEdit3, page->LabeledEdit4}) {
        e->Edit->clear();
        QTest::keyClicks(e->Edit, QStringLiteral("1a2 -3"));
        QCOMPARE(e->Edit->text(), QStringLiteral("123"));
    }
    // The denotion and the diary fields are text.
    page->LabeledEdit1->Edit->clear();
    QTest::keyClicks(page->LabeledEdit1->Edit, QStringLiteral("Quest_2"));
    QCOMPARE(page->LabeledEdit1->Edit->text(), QStringLiteral("Quest_2"));
}

void DialogPageTest::helpLinks()
{
    // Thirteen help rows; row 3 opens help/d16.html, and with no row selected Button130 opens
    // nothing.
    QCOMPARE(page->ComboBox4->count(), 13);
    page->ComboBox4->setCurrentIndex(3);
    page->Button130->click();
    page->ComboBox4->setCurrentIndex(-1);
    page->Button130->click();  // no row: nothing
    // Button131Click is static on TNpcPage and opens help/d10.html.
    TNpcPage::Button131Click();
    QCOMPARE(opened, (QStringList{shell->Site + QStringLiteral("help/d16.html"), shell->Site + QStringLiteral("help/d10.html")}));
    // Both links are built on shell->Site, which has to be an https address.
    for (const QString& a : opened)
        QVERIFY(a.startsWith(QLatin1String("https://")));
}

void DialogPageTest::upperNoteWindow()
{
    TForm3 form;
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("a.d"), QStringLiteral("code"));
    // The window has a fixed size.
    QVERIFY(form.size() == form.minimumSize() && form.size() == form.maximumSize());
    // Button12 fills in a default author and shell->Site; Button13 clears both.
    form.Button12Click();
    QCOMPARE(form.LabeledEdit1->Edit->text(), QStringLiteral("Quolvinder"));
    QCOMPARE(form.LabeledEdit2->Edit->text(), shell->Site);
    form.Button13Click();
    QVERIFY(form.LabeledEdit1->Edit->text().isEmpty() && form.LabeledEdit2->Edit->text().isEmpty());
    // With the author field empty, text 73 stands for the author on the CREATED BY line.
    shell->Lines.insert(73, QStringLiteral("unknown \u00E9crivain"));

    // Shown: Create writes, closes.
    form.show();
    form.Button10->click();
    QVERIFY(!form.isVisible());
    QStringList l = lines(editor->Tabs[t].Text);
    // Twelve note lines are written above the tab's single line "code".
    QCOMPARE(l.size(), 13);
    QCOMPARE(l[3], QStringLiteral("///  CREATED BY UNKNOWN \u00E9CRIVAIN"));
    QCOMPARE(l[5], QStringLiteral("///  L74"));
    QCOMPARE(l[7], QStringLiteral("///  Code generated by Vyxtrelda 64bit v4.9, ") + shell->Site);
    QCOMPARE(l.last(), QStringLiteral("code"));

    // Hidden, as the Create NPCs window calls it: the block is written, the window stays hidden.
    form.LabeledEdit1->Edit->setText(QStringLiteral("Team"));
    form.Button10Click();
    QVERIFY(!form.isVisible());
    // Called while hidden, it writes another twelve lines (25 in all) and the form stays hidden.
    QCOMPARE(lines(editor->Tabs[t].Text).size(), 25);
    // UpperNoteLines returns the block built from the current fields.
    QCOMPARE(form.UpperNoteLines()[3], QStringLiteral("///  CREATED BY TEAM"));
    // Cancel writes nothing.
    form.show();
    form.Button11->click();
    QVERIFY(!form.isVisible());
    // Cancel hides the form without writing: still 25 lines.
    QCOMPARE(lines(editor->Tabs[t].Text).size(), 25);
}

void DialogPageTest::sectionNoteWindow()
{
    TForm4 form;
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("a.d"));
    shell->Lines.insert(93, QStringLiteral("Abschnitt"));
    shell->Lines.insert(94, QStringLiteral("Beschreibung"));
    form.LabeledEdit2->Edit->setText(QStringLiteral("kept"));
    form.show();
    // Clicking Label1 unchecks CheckBox1 and disables the description field.
    QTest::mouseClick(form.Label1, Qt::LeftButton);
    QVERIFY(!form.CheckBox1->isChecked());
    QVERIFY(!form.LabeledEdit2->isEnabled());
    form.Button10->click();
    QVERIFY(!form.isVisible());
    // Eight lines plus the empty string after the trailing newline; the disabled description is
    // left out of the tab but kept in its field.
    QCOMPARE(lines(editor->Tabs[t].Text).size(), 8 + 1);
    QVERIFY(!editor->Tabs[t].Text.contains(QStringLiteral("kept")));
    QCOMPARE(form.LabeledEdit2->Edit->text(), QStringLiteral("kept"));

    // Button12 turns Make back on and enables the description again.
    form.Button12Click();
    QVERIFY(form.CheckBox1->isChecked());
    QVERIFY(form.LabeledEdit2->isEnabled());
    editor->Tabs[t].Text.clear();
    editor->Tabs[t].CaretLine = 0;
    form.Button10Click();
    QCOMPARE(lines(editor->Tabs[t].Text).mid(3, 3),
             (QStringList{QStringLiteral("///  ABSCHNITT"), QStringLiteral("///"), QStringLiteral("///  Beschreibung")}));
    // Clear keeps Make as it is.
    form.CheckBox1->setChecked(false);
    form.Button13Click();
    QVERIFY(!form.CheckBox1->isChecked());
    QVERIFY(form.LabeledEdit1->Edit->text().isEmpty() && form.LabeledEdit2->Edit->text().isEmpty());
}

void DialogPageTest::pageInTheMainWindow()
{
    // The fakes are dropped so that the real main window and its services run; the scripted
    // dialogs stay installed.
    page.reset();
    editor.reset();
    shell.reset();
    QTemporaryDir dir;
    auto form = std::make_unique<TForm1>();
    // The main window reaches the note and settings forms through these globals, which are cleared
    // below before the forms are destroyed.
    Form1 = form.get();
    auto upper = std::make_unique<TForm3>();
    Form3 = upper.get();
    auto section = std::make_unique<TForm4>();
    Form4 = section.get();
    auto settings = std::make_unique<TForm5>();
    Form5 = settings.get();
    TMainFrame* frame = form->Frame();
    QVERIFY(frame->DialogPage);
    // The page sits on TabSheet5, and findChild on the main window finds the page's own controls.
    QCOMPARE(frame->DialogPage->parentWidget()->objectName(), QStringLiteral("TabSheet5"));
    QCOMPARE(form->findChild<TLabeledEdit*>(QStringLiteral("LabeledEdit1")), frame->DialogPage->LabeledEdit1);
    QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("Button131")), frame->NpcPage->Button131);

    // Without a tab the menu and toolbar do nothing and no window opens.
    frame->Action(QStringLiteral("MenuItem67"))->trigger();
    form->findChild<QToolButton*>(QStringLiteral("ToolButton35"))->click();
    QVERIFY(dialogs->asked.isEmpty());

    // Opens a new DIA_Atmus.d in the temporary folder as the active editor.
    form->NewFileAuto(dir.path() + QLatin1Char('/'), QStringLiteral("DIA_Atmus.d"));
    for (const char* name : {"MenuItem74", "MenuItem121", "MenuItem122", "MenuItem124", "MenuItem141", "MenuItem126"})
        frame->Action(QLatin1String(name))->trigger();
    for (const char* name : {"ToolButton35", "ToolButton38", "ToolButton51", "ToolButton37"})
        form->findChild<QToolButton*>(QLatin1String(name))->click();
    const QString text = form->ActiveEditor()->text();
    QCOMPARE(text.count(QStringLiteral("instance Dia_Atmus_Exit (C_INFO)")), 1);
    QCOMPARE(text.count(QStringLiteral("instance Dia_Atmus_New (C_INFO)")), 1);
    // Dialog Start's opening line is line 01 of the dialogue; the lines after it follow on.
    for (const char* name : {"Atmus_New_15_01", "Atmus_New_15_02", "Atmus_New_12_03", "Atmus_New_15_04",
                             "Atmus_New_12_05"})
        QVERIFY2(text.count(QLatin1Char('"') + QLatin1String(name) + QStringLiteral("\"); // ")) == 1, name);
    QVERIFY(text.contains(QStringLiteral("Info_AddChoice(Dia_Atmus_New,")));
    // Two diary entries with empty text are written by these menu items and buttons.
    QCOMPARE(text.count(QStringLiteral("B_LogEntry(MyQuest,\"\");")), 2);

    // The note windows and the Dialog Settings open modally from the menu, the toolbar and the page.
    QStringList expected;
    const QList<std::tuple<const char*, const char*, QPushButton*, const char*>> openers{
        {"MenuItem67", "ToolButton31", frame->DialogPage->Button10, "modal: Form3"},
        {"MenuItem73", "ToolButton32", frame->DialogPage->Button11, "modal: Form4"},
        {"MenuItem61", "ToolButton27", frame->DialogPage->Button12, "modal: Form5"}};
    // Each window is opened once from its menu item, its toolbar button and the page button, and
    // is shown modally each time.
    for (const auto& [item, tool, button, shown] : openers) {
        frame->Action(QLatin1String(item))->trigger();
        form->findChild<QToolButton*>(QLatin1String(tool))->click();
        button->click();
        expected << QLatin1String(shown) << QLatin1String(shown) << QLatin1String(shown);
    }
    QCOMPARE(dialogs->asked, expected);

    // Globals are nulled before their forms are destroyed, and Edits is emptied once the main
    // window is gone.
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    settings.reset();
    section.reset();
    upper.reset();
    form.reset();
    Form1 = nullptr;
    Edits.clear();
}

QTEST_MAIN(DialogPageTest)
#include "tst_dialog_page.moc"
