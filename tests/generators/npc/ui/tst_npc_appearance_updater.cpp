#include "generators/npc/npc_looks.h"
#include "generators/npc/npc_script.h"
#include "generators/npc/ui/npc_appearance_updater_window.h"
#include "generators/npc/ui/preview_pictures.h"
#include "support/daedalus_grammar.h"
#include "support/fake_services.h"
#include "support/language_rows.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QFileInfo>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The NPC Appearance Updater against fake services: reading a call into the pickers, writing
// it back, the clipboard forms, random looks with the keep boxes, no call at all, the Top box
// and the language rows.
class NpcAppearanceUpdaterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void readThenWriteBackLeavesTheTextAlone();
    void changedLooksGoIntoTheFirstCallOnly();
    void typedLooksMustStayACall();
    void femaleCallSwitchesThePickers();
    void onlyChangedArgumentsAreWritten();
    void bodyTextureFollowsTheGenderAsOnTheNpcPage();
    void genderSwitchKeepsEveryArgument_data();
    void genderSwitchKeepsEveryArgument();
    void noCallReadsAndWritesNothing();
    void clipboardForms();
    void randomKeepsWhatIsKept();
    void languageRowsFindTheirControls();

private:
    int openScript(const QString& text);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TForm26> form;
};

namespace {

const QString Fighter = QStringLiteral(
    "instance NPC_901_Atmus (Npc_Default)\n{\n"
    "  B_SetNpcVisual(self, MALE, \"Hum_Head_Fighter\", Face_N_Normal01, BodyTex_N, ItAr_MIL_L);\n};\n"
    "instance NPC_902_Bodo (Npc_Default)\n{\n"
    "  B_SetNpcVisual(self, MALE, \"Hum_Head_Bald\", Face_B_Normal01, BodyTex_B, ItAr_Smith);\n};\n");

}  // namespace

void NpcAppearanceUpdaterTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    shell->ProgramFolder = dir->path() + QLatin1Char('/');
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm26>();
}

void NpcAppearanceUpdaterTest::cleanup()
{
    form.reset();
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
    dir.reset();
}

int NpcAppearanceUpdaterTest::openScript(const QString& text)
{
    return editor->addTab(QStringLiteral("/mod/"), QStringLiteral("npc.d"), text);
}

void NpcAppearanceUpdaterTest::readThenWriteBackLeavesTheTextAlone()
{
    const int tab = openScript(Fighter);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QVERIFY(form->CheckBox5->isChecked());
    QCOMPARE(form->ComboBox6->currentText(), QStringLiteral("ItAr_MIL_L"));
    QCOMPARE(form->ComboBox6->currentIndex(), vx::DefaultMaleArmor);
    QCOMPARE(form->ComboBox18->currentText(), QStringLiteral("BodyTex_N"));
    QCOMPARE(form->ComboBox19->currentText(), QStringLiteral("Face_N_Normal01"));
    QVERIFY(form->ComboBox19->currentIndex() >= 0);
    QCOMPARE(form->ComboBox20->currentText(), QStringLiteral("Hum_Head_Fighter"));
    QCOMPARE(form->Image7->FilePath(),
             vx::ResolvePreview(shell->ProgramFolder, vx::Preview::Head, true, 0, form->ComboBox20->currentIndex()));

    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QCOMPARE(editor->Tabs[tab].Text, Fighter);
    QCOMPARE(editor->Tabs[tab].UndoSteps, 0);
    QVERIFY(dialogs->asked.isEmpty());
}

void NpcAppearanceUpdaterTest::typedLooksMustStayACall()
{
    // The pickers take typed words: a name or a number is written, anything else is refused
    // with the text named; a look the user did not change stays as it stands.
    const QString text = QStringLiteral("  B_SetNpcVisual(self, MALE, \"Hum_Head_Bald\", Face_N_Normal01 + 0, BodyTex_N, ItAr_MIL_L);\n");
    const int tab = openScript(text);
    form->BitBtn2Click();
    form->ComboBox6->setEditText(QStringLiteral("ItAr MIL L"));
    form->BitBtn3Click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: L1109")});
    QCOMPARE(editor->Tabs[tab].Text, text);
    form->ComboBox20->setEditText(QStringLiteral("Hum\"Head"));
    form->ComboBox6->setEditText(QStringLiteral("ItAr_SLD_L"));
    form->BitBtn3Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("inform: L1205"));
    QCOMPARE(editor->Tabs[tab].Text, text);
    // The face as the script had it is kept, though it is no name of its own.
    form->ComboBox20->setEditText(QStringLiteral("Hum_Head_Thief"));
    form->BitBtn3Click();
    QCOMPARE(editor->Tabs[tab].Text, QString(text).replace(QStringLiteral("Hum_Head_Bald"), QStringLiteral("Hum_Head_Thief"))
                                         .replace(QStringLiteral("ItAr_MIL_L"), QStringLiteral("ItAr_SLD_L")));
    // The clipboard takes every look, so all must do.
    form->CheckBox2->setChecked(true);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    form->BitBtn3Click();
    QCOMPARE(dialogs->asked.size(), 3);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
}

void NpcAppearanceUpdaterTest::changedLooksGoIntoTheFirstCallOnly()
{
    const int tab = openScript(Fighter);
    form->BitBtn2Click();
    form->ComboBox20->setCurrentText(QStringLiteral("Hum_Head_Pony"));
    form->ComboBox6->setEditText(QStringLiteral("-1"));
    form->BitBtn3Click();
    QString expected = Fighter;
    expected.replace(QStringLiteral("\"Hum_Head_Fighter\", Face_N_Normal01, BodyTex_N, ItAr_MIL_L"),
                     QStringLiteral("\"Hum_Head_Pony\", Face_N_Normal01, BodyTex_N, -1"));
    QCOMPARE(editor->Tabs[tab].Text, expected);
    QCOMPARE(editor->Tabs[tab].UndoSteps, 1);

    // Read back: an armour that is no item shows as text, its picture the fallback.
    form->BitBtn2Click();
    QCOMPARE(form->ComboBox6->currentIndex(), -1);
    QCOMPARE(form->ComboBox6->currentText(), QStringLiteral("-1"));
    QCOMPARE(form->Image5->FilePath(), vx::ResolvePreview(shell->ProgramFolder, vx::Preview::Armor, true, 0, -1));
}

void NpcAppearanceUpdaterTest::femaleCallSwitchesThePickers()
{
    const int tab = openScript(QStringLiteral("  b_setnpcvisual (self,FEMALE,\"Hum_Head_Babe8\",FaceBabe_N_Anne,BodyTexBabe_N,ItAr_VlkBabe_M);"));
    form->BitBtn2Click();
    QVERIFY(!form->CheckBox5->isChecked());
    QVERIFY(form->ComboBox17->isEnabled());
    QVERIFY(!form->ComboBox6->isEnabled());
    QCOMPARE(form->ComboBox20->count(), 10);
    QCOMPARE(form->ComboBox20->currentText(), QStringLiteral("Hum_Head_Babe8"));
    QCOMPARE(form->ComboBox17->currentText(), QStringLiteral("ItAr_VlkBabe_M"));
    // The body picker names the skin kind of the female texture; the faces are hers.
    QCOMPARE(form->ComboBox18->currentIndex(), vx::FaceN);
    QCOMPARE(form->ComboBox19->currentText(), QStringLiteral("FaceBabe_N_Anne"));
    QVERIFY(form->ComboBox19->currentIndex() >= 0);
    QCOMPARE(form->Looks(), (vx::NpcLooks{false, QStringLiteral("Hum_Head_Babe8"), QStringLiteral("FaceBabe_N_Anne"),
                                          QStringLiteral("BodyTexBabe_N"), QStringLiteral("ItAr_VlkBabe_M")}));
    form->BitBtn3Click();
    QCOMPARE(editor->Tabs[tab].UndoSteps, 0);
}

void NpcAppearanceUpdaterTest::onlyChangedArgumentsAreWritten()
{
    // A head given by a string constant stays as it is, quotes and all, while the face changes.
    const QString text = QStringLiteral("  B_SetNpcVisual(self, male, HEADVAR, Face_N_Normal01, BodyTex_N, ItAr_MIL_L);\n");
    const int tab = openScript(text);
    form->BitBtn2Click();
    QCOMPARE(form->ComboBox20->currentText(), QStringLiteral("HEADVAR"));
    form->BitBtn3Click();
    QCOMPARE(editor->Tabs[tab].Text, text);
    QCOMPARE(editor->Tabs[tab].UndoSteps, 0);
    form->ComboBox19->setCurrentIndex(form->ComboBox19->currentIndex() == 1 ? 2 : 1);
    const QString face = form->ComboBox19->currentText();
    QVERIFY(face != QLatin1String("Face_N_Normal01"));
    form->BitBtn3Click();
    QCOMPARE(editor->Tabs[tab].Text, QString(text).replace(QStringLiteral("Face_N_Normal01"), face));
    // Written again without a change: nothing more happens.
    form->BitBtn3Click();
    QCOMPARE(editor->Tabs[tab].UndoSteps, 1);

    // A female NPC's call that holds the male body texture keeps it until the body is changed.
    editor->Tabs[tab].Text =
        QStringLiteral("B_SetNpcVisual(self, FEMALE, \"Hum_Head_Babe\", FaceBabe_N_Anne, BodyTex_N, ItAr_VlkBabe_M);");
    form->BitBtn2Click();
    form->BitBtn3Click();
    QVERIFY(editor->Tabs[tab].Text.contains(QLatin1String(", BodyTex_N,")));
    form->ComboBox18->setCurrentIndex(vx::FaceL);
    form->BitBtn3Click();
    QVERIFY(editor->Tabs[tab].Text.contains(QLatin1String(", BodyTexBabe_L,")));

    // A call the window has not read: the looks that differ from it are written.
    editor->Tabs[tab].Text = QStringLiteral("B_SetNpcVisual(self, FEMALE, HEADVAR, F, BodyTexBabe_L, A);");
    form->BitBtn3Click();
    const vx::NpcLooks l = form->Looks();
    QCOMPARE(editor->Tabs[tab].Text, QStringLiteral("B_SetNpcVisual(self, FEMALE, \"") + l.Head + QStringLiteral("\", ") +
                                         l.Face + QStringLiteral(", BodyTexBabe_L, ") + l.Armor + QStringLiteral(");"));
}

void NpcAppearanceUpdaterTest::bodyTextureFollowsTheGenderAsOnTheNpcPage()
{
    // The same choice on the NPC page and here gives the same body texture, for both genders
    // and every skin kind of the picker.
    for (const bool male : {true, false}) {
        form->CheckBox5->setChecked(male);
        for (int kind = vx::FaceB; kind <= vx::FaceP; ++kind) {
            form->ComboBox18->setCurrentIndex(kind);
            vx::NpcRequest r;
            r.DrawType = vx::DrawTypeNPCAppearance;
            r.IsMale = male;
            r.Picked.UseFace = true;
            r.Picked.Face = form->ComboBox19->currentText();
            r.Picked.BodySkinKind = kind;
            ScriptedRandomSource R;
            const QString page = vx::CreateNPC(r, {}, R).Lines.filter(QStringLiteral("B_SetNpcVisual")).value(0);
            const QString body = page.section(QLatin1Char(','), 4, 4);
            QCOMPARE(body, vx::BodyTexture(male, kind));
            QCOMPARE(form->Looks().BodyTex, body);
            form->CheckBox2->setChecked(true);
            form->CheckBox3->setChecked(true);
            form->BitBtn3Click();
            QVERIFY(QApplication::clipboard()->text().contains(QLatin1Char(',') + body + QLatin1Char(',')));
        }
    }
}

void NpcAppearanceUpdaterTest::genderSwitchKeepsEveryArgument_data()
{
    QTest::addColumn<QString>("call");      // the call as the script has it
    QTest::addColumn<QString>("body");      // its body texture after the gender switch
    QTest::addColumn<QString>("face");      // its face then; empty: the first of the new list
    const auto call = [](const char* gender, const char* face, const char* body) {
        return QStringLiteral("B_SetNpcVisual (self, %1, \"Hum_Head_Fighter\", %2, %3, ItAr_MIL_L);")
            .arg(QLatin1String(gender), QLatin1String(face), QLatin1String(body));
    };
    // Textures the picker lists, and the five of the games it does not; a texture of no game
    // and its face stay as they stand.
    QTest::newRow("BodyTex_N") << call("MALE", "Face_N_Normal01", "BodyTex_N") << QStringLiteral("BodyTexBabe_N") << QString();
    QTest::newRow("BodyTexBabe_L") << call("FEMALE", "FaceBabe_L_Charlotte", "BodyTexBabe_L") << QStringLiteral("BodyTex_L") << QString();
    QTest::newRow("BodyTexBabe_S") << call("FEMALE", "FaceBabe_N_Hure", "BodyTexBabe_S") << QStringLiteral("BodyTex_N") << QString();
    QTest::newRow("BodyTexBabe_F") << call("FEMALE", "FaceBabe_N_Anne", "BodyTexBabe_F") << QStringLiteral("BodyTex_T") << QString();
    QTest::newRow("BodyTex_T") << call("MALE", "Face_N_Mud", "BodyTex_T") << QStringLiteral("BodyTexBabe_F") << QString();
    QTest::newRow("bodytex_t, other letter case") << call("MALE", "Face_N_Mud", "bodytex_t") << QStringLiteral("BodyTexBabe_F") << QString();
    QTest::newRow("a texture of the mod") << call("MALE", "Face_Mod_01", "BodyTex_Mod") << QStringLiteral("BodyTex_Mod") << QStringLiteral("Face_Mod_01");
}

void NpcAppearanceUpdaterTest::genderSwitchKeepsEveryArgument()
{
    QFETCH(QString, call);
    QFETCH(QString, body);
    QFETCH(QString, face);
    const QString script = QStringLiteral("instance NPC_901_Atmus (Npc_Default)\n{\n  ") + call + QStringLiteral("\n};\n");
    const int tab = openScript(script);
    // The pictures of the N faces, which the kinds the picker does not list use too.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    for (const bool m : {true, false})
        for (int i = 0; i < vx::Faces(m, vx::FaceN).size(); ++i) {
            const QString path = shell->ProgramFolder + vx::PreviewPicture(vx::Preview::Face, m, vx::FaceN, i);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()) && picture.save(path, "PNG"));
        }
    form->BitBtn2Click();
    const bool male = form->CheckBox5->isChecked();
    form->CheckBox5->setChecked(!male);
    form->BitBtn3Click();

    const QString written = editor->Tabs[tab].Text;
    const vx::NpcVisualCall found = vx::FindNpcVisualCall(written);
    QVERIFY2(found.ok(), qPrintable(written));
    for (int a = 0; a < 6; ++a)
        QVERIFY2(found.End[a] > found.Start[a], qPrintable(written));
    const vx::NpcLooks l = vx::ReadNpcLooks(written, found);
    QCOMPARE(l.Male, !male);
    QCOMPARE(l.BodyTex, body);
    QCOMPARE(l.Face, face.isEmpty() ? vx::Faces(!male, vx::SkinKindForGender(!male, vx::SkinKindOfBodyTexture(body))).first()
                                    : face);
    QCOMPARE(l.Head, vx::HeadsForPicker(!male).first());
    // The face's picture is its own where its kind has one (the N faces for T, F and S), as
    // the list fills and when the user picks another face.
    const int kind = vx::SkinKindOfBodyTexture(body);
    if (kind >= 0 && vx::SkinKindForGender(!male, kind) >= vx::FaceN)
        for (const int pick : {form->ComboBox19->currentIndex(), form->ComboBox19->count() - 1}) {
            form->ComboBox19->setCurrentIndex(pick);
            QCOMPARE(form->Image6->FilePath(), shell->ProgramFolder + vx::PreviewPicture(vx::Preview::Face, !male, vx::FaceN, pick));
        }
    QCOMPARE(l.Armor, vx::Armors(!male).at(!male ? vx::DefaultMaleArmor : vx::DefaultFemaleArmor));
    // What the window wrote is code the game reads (the mod declares its own texture and face).
    grammar::KnownNames known = grammar::BaseNames();
    known.addGlobals({QStringLiteral("BodyTex_Mod"), QStringLiteral("Face_Mod_01")});
    const QStringList problems = grammar::check(written, known);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n') + u'\n' + written));
}

void NpcAppearanceUpdaterTest::noCallReadsAndWritesNothing()
{
    const QString text = QStringLiteral("// B_SetNpcVisual(self, MALE, \"Hum_Head_Bald\", F, B, A);\nfunc void B_SetNpcVisual(var C_NPC slf) {};\n");
    const int tab = openScript(text);
    const QString head = form->ComboBox20->currentText();
    form->BitBtn2Click();
    QCOMPARE(form->ComboBox20->currentText(), head);
    form->BitBtn3Click();
    QCOMPARE(editor->Tabs[tab].Text, text);
    QCOMPARE(dialogs->asked, (QStringList{QStringLiteral("inform: L1228"), QStringLiteral("inform: L1228")}));

    editor->Tabs[tab].Text = QStringLiteral("B_SetNpcVisual(self, MALE, \"H\", F, B);");
    form->BitBtn3Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("inform: L1229"));
    QCOMPARE(editor->Tabs[tab].UndoSteps, 0);
}

void NpcAppearanceUpdaterTest::clipboardForms()
{
    const int tab = openScript(Fighter);
    form->BitBtn2Click();
    form->CheckBox2->setChecked(true);
    form->BitBtn3Click();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(), QStringLiteral("B_SetNpcVisual(self,MALE,"));
    QCOMPARE(lines.last(), QStringLiteral("ItAr_MIL_L);"));
    QCOMPARE(editor->Tabs[tab].UndoSteps, 0);
    QTest::mouseClick(form->findChild<QLabel*>(QStringLiteral("Label3")), Qt::LeftButton);
    form->BitBtn3Click();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("B_SetNpcVisual(self,MALE,\"Hum_Head_Fighter\",Face_N_Normal01,BodyTex_N,ItAr_MIL_L);"));
}

void NpcAppearanceUpdaterTest::randomKeepsWhatIsKept()
{
    for (QCheckBox* keep : {form->CheckBox4, form->CheckBox6, form->CheckBox7, form->CheckBox8})
        keep->setChecked(true);
    const vx::NpcLooks before = form->Looks();
    shell->Random.ranges.clear();
    form->BitBtn4Click();
    QCOMPARE(form->Looks(), before);
    QVERIFY(shell->Random.ranges.isEmpty());

    // Only the face drawn: from the faces of the current body texture.
    form->CheckBox6->setChecked(false);
    form->ComboBox18->setCurrentIndex(vx::FaceB);
    shell->Random.values = {2};
    form->BitBtn4Click();
    QCOMPARE(shell->Random.ranges, QList<int>{int(vx::Faces(true, vx::FaceB).size())});
    QCOMPARE(form->ComboBox19->currentText(), vx::Faces(true, vx::FaceB).at(2));

    // An empty picker draws nothing.
    form->ComboBox19->clear();
    form->CheckBox6->setChecked(false);
    shell->Random.ranges.clear();
    form->CheckBox8->setChecked(true);
    form->BitBtn4Click();
    QVERIFY(shell->Random.ranges.isEmpty());

    // All unkept: armour, body texture, face, head in this order.
    for (QCheckBox* keep : {form->CheckBox4, form->CheckBox6, form->CheckBox7, form->CheckBox8})
        keep->setChecked(false);
    shell->Random.ranges.clear();
    shell->Random.values = {1, vx::FaceL, 0, 3};
    form->BitBtn4Click();
    QCOMPARE(shell->Random.ranges,
             (QList<int>{49, 4, int(vx::Faces(true, vx::FaceL).size()), int(vx::HeadsForPicker(true).size())}));
    QCOMPARE(form->Looks(), (vx::NpcLooks{true, vx::HeadsForPicker(true).at(3), vx::Faces(true, vx::FaceL).at(0),
                                          QStringLiteral("BodyTex_L"), vx::Armors(true).at(1)}));
}

void NpcAppearanceUpdaterTest::languageRowsFindTheirControls()
{
    const LanguageRowCount c = languageRowsOf(form.get());
    QCOMPARE(c.resolved, c.rows);
    QCOMPARE(c.rows, 16);
}

QTEST_MAIN(NpcAppearanceUpdaterTest)
#include "tst_npc_appearance_updater.moc"
