/*
 * Drives TNpcPage against fake shell and editor services and scripted dialogs, and checks what its
 * pickers, previews and Create NPC button write into fake editor tabs. Before every test, init
 * builds fresh services, a temporary program folder and a page, and fills the head and face
 * pickers for the male case. cleanup tears these down in reverse order and uninstalls the dialog
 * service, so no test sees another's tabs, picture files or answers. Picture files are written
 * under the program folder only where a test needs them, and most tests end by checking the list
 * of dialogs that were asked. The last test drops the page and the fakes and runs the same Create
 * NPC flow inside the main window.
 */
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/link_label.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "generators/npc/npc_looks.h"
#include "generators/npc/npc_script.h"
#include "generators/npc/ui/code_template_menu.h"
#include "generators/npc/ui/npc_page.h"
#include "generators/npc/ui/preview_pictures.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A one-colour picture file.
void picture(const QString& path, QColor colour)
{
    // mkpath creates the whole folder chain under the temporary program folder, because the tests
    // use nested paths such as gfx/objects/faces/FE/N.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An 8x8 RGB image is enough for a non-null picture. QVERIFY inside a void helper returns only
    // from the helper, so a failed save marks the test failed but the caller goes on.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(path, "JPG"));
}

// Returns a combo box's entries in order, so a whole picker can be compared in one QCOMPARE
// against a list from vx.
QStringList items(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

}  // namespace

// The NPC page with fake services: gender switch, pickers and previews, Create NPC with its
// defaults, limits and refusals, the label toggles and the digit filter; the enlarged
// preview; the code-template menu; and the page inside the main window.
class NpcPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void untickingMaleSwitchesArmourAndRefillsPickers();
    void picturesFallBackAndMissingOnesStayEmpty();
    void createNpcFillsDefaultsAndKeepsRoutinesInRange();
    void createNpcUsesTheTabsDialogueAndPickedLooks();
    void createNpcRefusesBadInput();
    void namesTheTabDefinesAreAskedAbout();
    void namesListedInOneDeclarationAreAskedAbout();
    void nothingHappensWithoutATab();
    void labelTogglesAndDigitFilter();
    void enlargedPreviewShowsAndHides();
    void codeTemplatesGoAboveTheCaret();
    void pageInTheMainWindow();

private:
    // Owned by the test and reset in cleanup; its path plus a slash becomes the fake shell's
    // program folder.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    std::unique_ptr<TNpcPage> page;
    // Set from ScriptedDialogs::install in init and held as a raw pointer; this class never
    // deletes it, and cleanup detaches the service by installing nullptr.
    ScriptedDialogs* dialogs = nullptr;
};

void NpcPageTest::init()
{
    dialogs = ScriptedDialogs::install();
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    // The trailing slash matters because the tests build picture paths by appending relative paths
    // such as gfx/objects/... directly to ProgramFolder.
    shell->ProgramFolder = dir->path() + QLatin1Char('/');
    editor = std::make_unique<FakeEditorService>();
    page = std::make_unique<TNpcPage>();
    // Fills for a male NPC (true), which is why the gender test starts with 6 heads and 94 faces.
    TNpcPage::FillHead(true, page->ComboBox20, page->Image7);
    TNpcPage::FillFace(true, page->ComboBox18, page->ComboBox19, page->Image6);
}

void NpcPageTest::cleanup()
{
    // Resets in reverse order of init: the page first, then the services it may use, then the
    // folder holding the pictures.
    page.reset();
    editor.reset();
    shell.reset();
    dir.reset();
    DialogService::install(nullptr);
}

void NpcPageTest::untickingMaleSwitchesArmourAndRefillsPickers()
{
    const QString root = shell->ProgramFolder;
    // Pictures exist only for female index 0 of armour, head and face N. After the switch, each
    // preview must therefore point at an FE file, while the male pictures never exist.
    picture(root + QStringLiteral("gfx/objects/armor/FE/0.jpg"), Qt::red);
    picture(root + QStringLiteral("gfx/objects/headmeshes/FE/0.jpg"), Qt::green);
    picture(root + QStringLiteral("gfx/objects/faces/FE/N/0.jpg"), Qt::blue);
    // Starting state for a male NPC: the male armour box is active, the female one is disabled,
    // and the male defaults are selected.
    QVERIFY(page->ComboBox6->isEnabled());
    QVERIFY(!page->ComboBox17->isEnabled());
    QCOMPARE(page->ComboBox6->currentText(), QStringLiteral("ItAr_MIL_L"));
    QCOMPARE(page->ComboBox18->currentText(), QStringLiteral("BodyTex_N"));
    QCOMPARE(page->ComboBox20->count(), 6);
    QCOMPARE(page->ComboBox19->count(), 94);

    // Unticking the male box swaps which armour box is enabled and refills the head and face
    // pickers with the female lists, with the head choice reset to the first entry.
    page->CheckBox5->setChecked(false);
    QVERIFY(!page->ComboBox6->isEnabled());
    QVERIFY(page->ComboBox17->isEnabled());
    QCOMPARE(items(page->ComboBox20), vx::HeadsForPicker(false));
    QCOMPARE(page->ComboBox20->currentIndex(), 0);
    QCOMPARE(items(page->ComboBox19), vx::Faces(false, vx::FaceN));
    QCOMPARE(page->Image5->FilePath(), root + QStringLiteral("gfx/objects/armor/FE/0.jpg"));
    QCOMPARE(page->Image7->FilePath(), root + QStringLiteral("gfx/objects/headmeshes/FE/0.jpg"));
    QCOMPARE(page->Image6->FilePath(), root + QStringLiteral("gfx/objects/faces/FE/N/0.jpg"));
    QVERIFY(!page->Image6->Picture().isNull());

    // The female P body has one face.
    page->ComboBox18->setCurrentIndex(vx::FaceP);  // choosing a body refills the faces
    QCOMPARE(items(page->ComboBox19), QStringList{QStringLiteral("FaceBabe_P_MidBlonde")});

    // Ticking the box again restores the male head count and refills the faces for the body still
    // chosen, which is P; vx::Faces(true, FaceP) gives the male list for that body.
    page->CheckBox5->setChecked(true);
    QCOMPARE(page->ComboBox20->count(), 6);
    QCOMPARE(items(page->ComboBox19), vx::Faces(true, vx::FaceP));
    // No error box appears, even though no male pictures were written.
    QVERIFY(dialogs->asked.isEmpty());
}

void NpcPageTest::picturesFallBackAndMissingOnesStayEmpty()
{
    const QString root = shell->ProgramFolder;
    // Nothing there: empty pictures, no error box.
    page->ComboBox19->setCurrentIndex(40);
    // With index 40 chosen and no files at all, the face preview stays null.
    page->ComboBox19Change();
    QVERIFY(page->Image6->Picture().isNull());
    QVERIFY(dialogs->asked.isEmpty());

    // This traces the lookup order. With only faces/MA/-1.jpg present, the preview falls back to
    // it; once faces/MA/N/40.jpg exists, the exact file for body N and face 40 wins.
    picture(root + QStringLiteral("gfx/objects/faces/MA/-1.jpg"), Qt::gray);
    page->ComboBox19Change();
    QCOMPARE(page->Image6->FilePath(), root + QStringLiteral("gfx/objects/faces/MA/-1.jpg"));
    picture(root + QStringLiteral("gfx/objects/faces/MA/N/40.jpg"), Qt::white);
    page->ComboBox19Change();
    QCOMPARE(page->Image6->FilePath(), root + QStringLiteral("gfx/objects/faces/MA/N/40.jpg"));

    // A file that is no picture shows nothing either.
    QFile bad(root + QStringLiteral("gfx/objects/faces/MA/N/41.jpg"));
    // The file has a picture's name but not a picture's content, so loading it must yield a null
    // picture without raising an error box.
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    page->ComboBox19->setCurrentIndex(41);  // choosing an entry shows its picture
    QVERIFY(page->Image6->Picture().isNull());

    // No body picked: the face list stays empty and the fallback shows.
    page->ComboBox18->setCurrentIndex(-1);
    // Clearing the body (index -1) empties the face list, and the preview drops back to the MA/-1
    // fallback rather than to nothing.
    QCOMPARE(page->ComboBox19->count(), 0);
    QCOMPARE(page->Image6->FilePath(), root + QStringLiteral("gfx/objects/faces/MA/-1.jpg"));
    QVERIFY(dialogs->asked.isEmpty());
}

void NpcPageTest::createNpcFillsDefaultsAndKeepsRoutinesInRange()
{
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("a.d"), QStringLiteral("// end"), 0);
    // With all four fields empty, Create NPC must write each field's default back before
    // generating.
    for (TLabeledEdit* e : {page->LabeledEdit7, page->LabeledEdit8, page->LabeledEdit9, page->LabeledEdit10})
        e->Edit->clear();
    page->Button23Click();
    // Traced defaults: ID 901, 1 in the second field, 8 routines and waypoint 001. The 001 shows
    // up in each TA_ line and the 901 in the instance name NPC_901_Atmus.
    QCOMPARE(page->LabeledEdit7->Edit->text(), QStringLiteral("901"));
    QCOMPARE(page->LabeledEdit8->Edit->text(), QStringLiteral("1"));
    QCOMPARE(page->LabeledEdit9->Edit->text(), QStringLiteral("8"));
    QCOMPARE(page->LabeledEdit10->Edit->text(), QStringLiteral("001"));
    const QStringList lines = editor->Tabs[0].Text.split(QLatin1Char('\n'));
    // The 111 generated lines plus the original "// end" give 112 lines, and the whole insert
    // counts as a single undo step.
    QCOMPARE(lines.size(), 111 + 1);
    QCOMPARE(lines.last(), QStringLiteral("// end"));
    QCOMPARE(editor->Tabs[0].UndoSteps, 1);
    QVERIFY(lines.contains(QStringLiteral("instance NPC_901_Atmus (Npc_Default)")));
    QVERIFY(lines.contains(QStringLiteral("  TA_Sleep(22,00,08,00,\"001\");")));
    QVERIFY(lines.contains(QStringLiteral("  guild\t                           = GIL_NONE;")));
    QCOMPARE(shell->Random.ranges.count(60), 8 + 2);  // 8 routine minutes, two hit-point draws

    // Each pair is a typed routine count and the value the field is corrected to: 0 and 1 rise to
    // 2, 25 falls to 9, and 5 stays. The count is held to 2..9, and the number of written routine
    // lines equals the corrected value.
    const QList<QPair<QString, QString>> limits{{QStringLiteral("0"), QStringLiteral("2")},
                                                {QStringLiteral("1"), QStringLiteral("2")},
                                                {QStringLiteral("25"), QStringLiteral("9")},
                                                {QStringLiteral("5"), QStringLiteral("5")}};
    // Daily routines alone, so each pass writes only routine lines, each ending in the waypoint
    // "001");.
    page->ComboBox3->setCurrentIndex(vx::DrawTypeNPCDailyRoutines);
    for (const auto& [typed, kept] : limits) {
        // Emptying the tab and resetting the caret makes each count cover one pass only.
        editor->Tabs[0].Text.clear();
        editor->Tabs[0].CaretLine = 0;
        page->LabeledEdit9->Edit->setText(typed);
        page->Button23Click();
        QCOMPARE(page->LabeledEdit9->Edit->text(), kept);
        const int routineLines = int(editor->Tabs[0].Text.count(QStringLiteral("\"001\");")));
        QCOMPARE(routineLines, kept.toInt());
    }
    QVERIFY(dialogs->asked.isEmpty());
}

void NpcPageTest::createNpcUsesTheTabsDialogueAndPickedLooks()
{
    // addTab returns the new tab's index. The dialogue context set on that tab supplies the
    // instance name, display name and voice instead of NPC_<ID>_Atmus.
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("b.d"));
    vx::TDialog d;
    d.NPC = QStringLiteral("VLK_4_Bruna");
    d.NPCName = QStringLiteral("Bruna");
    d.NPCVoice = 16;
    editor->setTabDialog(t, d);
    // ID 4 still names the routine function, Rtn_Start_4, even though the instance name comes from
    // the dialogue NPC.
    page->LabeledEdit7->Edit->setText(QStringLiteral("4"));
    page->LabeledEdit8->Edit->setText(QStringLiteral("3"));
    // The NPC is female, and boxes 33, 34 and 35 are unticked. The expected visual line carries
    // exactly the chosen armour (index 3), body L with face 1, and head 9.
    page->CheckBox5->setChecked(false);
    page->CheckBox33->setChecked(false);
    page->ComboBox17->setCurrentIndex(3);
    page->CheckBox34->setChecked(false);
    page->ComboBox18->setCurrentIndex(vx::FaceL);
    page->ComboBox18Change();
    page->ComboBox19->setCurrentIndex(1);
    page->CheckBox35->setChecked(false);
    page->ComboBox20->setCurrentIndex(9);
    page->Button23Click();
    const QString text = editor->Tabs[t].Text;
    QVERIFY(text.contains(QStringLiteral("instance VLK_4_Bruna (Npc_Default)")));
    QVERIFY(text.contains(QStringLiteral("  name\t  \t\t \t                   = \"Bruna\";")));
    QVERIFY(text.contains(QStringLiteral("  voice                            = 16;")));
    QVERIFY(text.contains(QStringLiteral("  level                            = 21;")));
    QVERIFY(text.contains(QStringLiteral("func void Rtn_Start_4 ()")));
    QVERIFY2(text.contains(QStringLiteral("  B_SetNpcVisual (self,FEMALE,\"Hum_Head_BabeHair\",FaceBabe_L_Charlotte2,"
                                          "BodyTexBabe_L,ItAr_VlkBabe_H);")),
             qPrintable(text));

    // Ticked again, the looks are drawn.
    page->CheckBox34->setChecked(true);
    // With the boxes ticked again, the expected head, face and body differ from the ones picked,
    // so they must have been drawn.
    page->CheckBox35->setChecked(true);
    editor->Tabs[t].Text.clear();
    page->Button23Click();
    QVERIFY(editor->Tabs[t].Text.contains(QStringLiteral("\"Hum_Head_Babe\",FaceBabe_B_RedLocks,BodyTexBabe_B,")));
}

void NpcPageTest::createNpcRefusesBadInput()
{
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("c.d"), QStringLiteral("x"));
    // Wording is supplied under key 1082 so the message can be compared. A waypoint containing a
    // double quote is refused with it, and the tab keeps its "x".
    shell->Lines.insert(1082, QStringLiteral("waypoint refused"));
    page->LabeledEdit10->Edit->setText(QStringLiteral("WP_\"CAMP"));
    page->Button23Click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("error: waypoint refused")});
    QCOMPARE(editor->Tabs[t].Text, QStringLiteral("x"));

    // A name with a double quote in the tab's dialogue context.
    vx::TDialog d;
    // A name containing a double quote is refused under key 1081. No wording was inserted for that
    // key, so the expected message is just L1081.
    d.NPCName = QStringLiteral("The \"Boss\"");
    editor->setTabDialog(t, d);
    page->LabeledEdit10->Edit->setText(QStringLiteral("WP"));
    page->Button23Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: L1081"));
    QCOMPARE(editor->Tabs[t].Text, QStringLiteral("x"));
    // Looks only need no name.
    page->ComboBox3->setCurrentIndex(vx::DrawTypeNPCAppearance);
    page->Button23Click();
    // Appearance alone does not use the name, so it is written: eight line breaks follow the "x".
    QCOMPARE(editor->Tabs[t].Text.count(QLatin1Char('\n')), 8);
    // An NPC of the dialogue context that makes no instance name: refused, naming it.
    editor->Tabs[t].Text = QStringLiteral("x");
    d.NPCName = QStringLiteral("Atmus");
    // Spaces in the NPC text leave no usable instance name. The 1109 wording quotes the NPC text
    // exactly as given.
    d.NPC = QStringLiteral("NPC 901 Atmus");
    editor->setTabDialog(t, d);
    shell->Lines.insert(1109, QStringLiteral("\"%1\" is no name."));
    page->ComboBox3->setCurrentIndex(vx::DrawTypeNPCFull);
    page->Button23Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: \"NPC 901 Atmus\" is no name."));
    QCOMPARE(editor->Tabs[t].Text, QStringLiteral("x"));

    // Text pasted past the digit filter: the conversion error, nothing written, nothing drawn.
    editor->Tabs[t].Text = QStringLiteral("x");
    // Cleared so the final check proves that no random value was drawn for a refused number.
    shell->Random.ranges.clear();
    // "12a" contains a letter and "99999999999" exceeds a 32-bit int. setText puts both into the
    // field past the digit filter.
    const QStringList bad{QStringLiteral("12a"), QStringLiteral("99999999999")};
    for (const QString& text : bad) {
        page->LabeledEdit8->Edit->setText(text);
        page->Button23Click();
        // Without wording for 1080, the expected message is L1080, a space and the text. Once the
        // wording is inserted, %1 takes the text, and the last bad text is still in the field.
        QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: L1080 ") + text);
    }
    shell->Lines.insert(1080, QStringLiteral("\"%1\" is no number."));
    page->Button23Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: \"99999999999\" is no number."));
    QCOMPARE(editor->Tabs[t].Text, QStringLiteral("x"));
    QVERIFY(shell->Random.ranges.isEmpty());
}

void NpcPageTest::namesTheTabDefinesAreAskedAbout()
{
    // Key 1298 holds a singular and a plural heading separated by "|". The expected texts show the
    // plural used for two clashing names and the singular for one.
    shell->Lines.insert(1298, QStringLiteral("Defines this:|Defines these:"));
    shell->Lines.insert(1299, QStringLiteral("Write all the same?"));
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("npcs.d"), QStringLiteral("// end"));
    // On a tab that defines nothing yet, the first press writes without asking, and "once" keeps
    // that text.
    page->Button23Click();
    QVERIFY(dialogs->asked.isEmpty());
    const QString once = editor->Tabs[t].Text;

    // The same NPC again: Enter and Escape write nothing.
    for (const auto key : {ScriptedDialogs::Key::Enter, ScriptedDialogs::Key::Escape}) {
        // answers feeds the next question. Enter and Escape both leave the tab as it was, so
        // neither accepts.
        dialogs->answers = {ScriptedDialogs::press(key)};
        const qsizetype before = dialogs->asked.size();
        page->Button23Click();
        QCOMPARE(dialogs->asked.size(), before + 1);  // asked again, each time
        QCOMPARE(dialogs->lastAsked(), QStringLiteral("question: /mod/npcs.d\n\nDefines these:\nNPC_901_Atmus\n"
                                                       "Rtn_Start_901\n\nWrite all the same?"));
        QCOMPARE(editor->Tabs[t].Text, once);
    }
    // Its daily routine alone, answered Yes with a click: written.
    page->ComboBox3->setCurrentIndex(vx::DrawTypeNPCDailyRoutines);
    dialogs->answers = {true};
    page->Button23Click();
    QCOMPARE(dialogs->lastAsked(),
             QStringLiteral("question: /mod/npcs.d\n\nDefines this:\nRtn_Start_901\n\nWrite all the same?"));
    // Yes writes a second function of the same name. That makes three questions so far: two from
    // the loop and this one.
    QCOMPARE(editor->Tabs[t].Text.count(QStringLiteral("func void Rtn_Start_901 ()")), 2);
    QCOMPARE(dialogs->asked.size(), 3);
    // Another NPC of its own ID, and looks alone, are written without a question.
    vx::TDialog d;
    // ID 902 with a matching dialogue NPC defines only new names, and appearance alone defines
    // none, so neither asks. Each of the four writes (first, Yes, 902, looks) is one undo step.
    d.NPC = QStringLiteral("NPC_902_Bodo");
    d.NPCName = QStringLiteral("Bodo");
    editor->setTabDialog(t, d);
    page->LabeledEdit7->Edit->setText(QStringLiteral("902"));
    page->ComboBox3->setCurrentIndex(vx::DrawTypeNPCFull);
    page->Button23Click();
    page->ComboBox3->setCurrentIndex(vx::DrawTypeNPCAppearance);
    page->Button23Click();
    QCOMPARE(dialogs->asked.size(), 3);
    QCOMPARE(editor->Tabs[t].UndoSteps, 4);
}

void NpcPageTest::namesListedInOneDeclarationAreAskedAbout()
{
    shell->Lines.insert(1298, QStringLiteral("Defines this:|Defines these:"));
    shell->Lines.insert(1299, QStringLiteral("Write all the same?"));
    // The clashing names sit second in comma lists: NPC_901_Atmus in the instance declaration and
    // Rtn_Start_901 in the const line. NPC_900_Other and Other must not be reported.
    const QString script =
        QStringLiteral("instance NPC_900_Other, NPC_901_Atmus (C_NPC);\nconst int Other = 1, Rtn_Start_901 = 2;");
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("npcs.d"), script);
    QStringList asked;
    // Each refusal appends the same question and leaves the script untouched.
    for (const auto key : {ScriptedDialogs::Key::Enter, ScriptedDialogs::Key::Escape}) {
        dialogs->answers = {ScriptedDialogs::press(key)};
        page->Button23Click();
        asked << QStringLiteral("question: /mod/npcs.d\n\nDefines these:\nNPC_901_Atmus\nRtn_Start_901\n\n"
                                "Write all the same?");
        QCOMPARE(dialogs->asked, asked);
        QCOMPARE(editor->Tabs[t].Text, script);
    }
}

void NpcPageTest::nothingHappensWithoutATab()
{
    // With no tab open, Create NPC with an empty ID field draws nothing and asks nothing, and no
    // template can be inserted.
    page->LabeledEdit7->Edit->clear();
    page->Button23Click();
    QVERIFY(shell->Random.ranges.isEmpty());
    QVERIFY(dialogs->asked.isEmpty());
    QVERIFY(!InsertCodeTemplate(QStringLiteral("MenuItem171")));
}

void NpcPageTest::labelTogglesAndDigitFilter()
{
    const QList<QPair<TLinkLabel*, QCheckBox*>> pairs{{page->Label16, page->CheckBox5},
                                                      {page->Label17, page->CheckBox6},
                                                      {page->Label167, page->CheckBox33},
                                                      {page->Label168, page->CheckBox34},
                                                      {page->Label169, page->CheckBox35}};
    // The page must be shown so the mouse clicks reach the link labels; each click must flip its
    // paired box.
    page->show();
    for (const auto& [label, box] : pairs) {
        const bool before = box->isChecked();
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(box->isChecked(), !before);
    }
    // The male box's handler ran: the female armour box is the active one.
    QVERIFY(page->ComboBox17->isEnabled());

    // The three number fields keep only digits: typing "1a2 -3x" leaves "123", dropping letters,
    // the minus sign and spaces. Backspace and Delete still edit normally.
    for (TLabeledEdit* e : {page->LabeledEdit7, page->LabeledEdit8, page->LabeledEdit9}) {
        e->Edit->clear();
        QTest::keyClicks(e->Edit, QStringLiteral("1a2 -3x"));
        QCOMPARE(e->Edit->text(), QStringLiteral("123"));
        QTest::keyClick(e->Edit, Qt::Key_Backspace);
        QCOMPARE(e->Edit->text(), QStringLiteral("12"));
        QTest::keyClick(e->Edit, Qt::Key_Home);
        QTest::keyClick(e->Edit, Qt::Key_Delete);
        QCOMPARE(e->Edit->text(), QStringLiteral("2"));
    }
    // The waypoint is text.
    page->LabeledEdit10->Edit->clear();
    // Unlike the number fields, the waypoint field passes letters and underscores through.
    QTest::keyClicks(page->LabeledEdit10->Edit, QStringLiteral("WP_A1"));
    QCOMPARE(page->LabeledEdit10->Edit->text(), QStringLiteral("WP_A1"));
}

void NpcPageTest::enlargedPreviewShowsAndHides()
{
    QWidget area;
    // Inside a 600x400 area, the shown panel is expected at 0,0 with size 600x380.
    area.resize(600, 400);
    auto* panel = new TEnlargedPreview(&area);
    // pictureClicked carries the clicked picture to Image8Click, which shows the panel with that
    // picture in Image9.
    connect(page.get(), &TNpcPage::pictureClicked, panel, &TEnlargedPreview::Image8Click);
    area.show();
    QVERIFY(!panel->isVisible());

    QPixmap pix(10, 10);
    pix.fill(Qt::yellow);
    page->Image5->SetPicture(pix);
    page->show();
    QTest::mouseClick(page->Image5, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->geometry(), QRect(0, 0, 600, 380));
    QCOMPARE(panel->Image9->Picture().toImage().pixelColor(2, 2), QColor(Qt::yellow));
    // Each of three ways hides the panel: clicking the large picture, clicking the close label, or
    // calling Panel54Click. Image8Click shows it again before each check.
    QTest::mouseClick(panel->Image9, Qt::LeftButton);
    QVERIFY(!panel->isVisible());

    panel->Image8Click(pix);
    QTest::mouseClick(panel->Label80, Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    panel->Image8Click(pix);
    panel->Panel54Click();
    QVERIFY(!panel->isVisible());

    // The close label turns red while the mouse is over it and white when it leaves.
    panel->Label80MouseEnter();
    QCOMPARE(panel->Label80->palette().color(QPalette::WindowText), QColor(Qt::red));
    panel->Label80MouseLeave();
    QCOMPARE(panel->Label80->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void NpcPageTest::codeTemplatesGoAboveTheCaret()
{
    QMenu menu;
    // The expected menu has 19 actions and 5 separators, with MenuItem182 last. The names are
    // object names, which findChild uses below to trigger actions.
    FillCodeTemplateMenu(&menu);
    QStringList names;
    int separators = 0;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator())
            ++separators;
        else
            names << a->objectName();
    }
    QCOMPARE(names.size(), 19);
    QCOMPARE(separators, 5);
    QCOMPARE(names.last(), QStringLiteral("MenuItem182"));

    // The caret is on index 2, the "x = 1" line. The if template goes above that line with its
    // two-space indent, and its body is indented two more.
    const int t = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("d.d"),
                                 QStringLiteral("func void a()\n{\n  x = 1;\n};"), 2);
    menu.findChild<QAction*>(QStringLiteral("MenuItem171"))->trigger();
    QCOMPARE(editor->Tabs[t].Text, QStringLiteral("func void a()\n{\n  if (condition)\n  {\n    // code\n  };\n  x = 1;\n};"));
    QCOMPARE(editor->Tabs[t].UndoSteps, 1);
    // A second template is again inserted above the caret's line, which now lies below the first
    // insert.
    menu.findChild<QAction*>(QStringLiteral("MenuItem166"))->trigger();
    QVERIFY(editor->Tabs[t].Text.contains(QStringLiteral("  };\n  var int myvar;\n  x = 1;")));
}

void NpcPageTest::pageInTheMainWindow()
{
    // The main window places the page, the enlarged preview and the template menu, and its
    // toolbar button and menu item create the NPC in the active tab.
    page.reset();
    // The page and fakes are dropped so the main window works with its own parts; the scripted
    // dialogs stay installed.
    editor.reset();
    shell.reset();
    auto form = std::make_unique<TForm1>();
    // Form1 is set for the whole test and reset to nullptr at the end, together with clearing
    // Edits.
    Form1 = form.get();
    TMainFrame* frame = form->Frame();
    QVERIFY(frame->NpcPage);
    QCOMPARE(frame->NpcPage->parentWidget()->objectName(), QStringLiteral("TabSheet6"));
    QCOMPARE(form->findChild<QCheckBox*>(QStringLiteral("CheckBox5")), frame->NpcPage->CheckBox5);
    QVERIFY(frame->Panel54 && !frame->Panel54->isVisible());
    QCOMPARE(frame->PopupMenu4->findChildren<QAction*>(QStringLiteral("MenuItem182")).size(), 1);

    // The window's fill calls reach the embedded page, giving the same 6 heads and 94 faces as
    // init.
    form->FillHead(true);
    form->FillFace(true);
    QCOMPARE(frame->NpcPage->ComboBox20->count(), 6);
    QCOMPARE(frame->NpcPage->ComboBox19->count(), 94);

    // Moving between the generator pages leaves the random boxes as the user set them.
    auto* notebook = form->findChild<QTabWidget*>(QStringLiteral("ExtendedNotebook2"));
    // For each state of the random box, visiting every notebook page and returning to the NPC page
    // must leave the box unchanged.
    for (const bool random : {false, true}) {
        frame->NpcPage->CheckBox34->setChecked(random);
        for (int page = 0; page < notebook->count(); ++page) {
            notebook->setCurrentIndex(page);
            QCOMPARE(frame->NpcPage->CheckBox34->isChecked(), random);
        }
        notebook->setCurrentIndex(notebook->indexOf(frame->NpcPage->parentWidget()));
        QCOMPARE(frame->NpcPage->CheckBox34->isChecked(), random);
    }

    // n.d in the temporary folder becomes the active tab. The menu action creates the NPC once, so
    // the toolbar button's second create finds the same names and asks first.
    form->NewFileAuto(dir->path() + QLatin1Char('/'), QStringLiteral("n.d"));
    frame->Action(QStringLiteral("MenuItem146"))->trigger();
    auto* tool = form->findChild<QToolButton*>(QStringLiteral("ToolButton58"));
    QVERIFY(tool);
    // The same NPC again: asked about, written after Yes.
    dialogs->answers = {true};
    tool->click();
    QVERIFY(dialogs->lastAsked().startsWith(QStringLiteral("question: ") + dir->path() + QStringLiteral("/n.d\n\n")));
    // The "Yes" answer leads to two instance declarations in the active editor.
    QCOMPARE(form->ActiveEditor()->text().count(QStringLiteral("instance NPC_901_Atmus (Npc_Default)")), 2);
    form.reset();
    Form1 = nullptr;
    Edits.clear();
}

QTEST_MAIN(NpcPageTest)
#include "tst_npc_page.moc"
