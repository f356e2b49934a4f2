/*
 * Exercises the animal page against fake shell and editor services and scripted dialogs, with no
 * real program folder or editor behind it. Each test gets a fresh temporary program folder holding
 * three small JPG pictures, installs the fakes and only then builds the page; cleanup destroys the
 * page before taking the services away. Tests drive combo boxes, check boxes and buttons, then
 * read the fake editor's tab text and undo step count, the clipboard, and the strings the dialogs
 * recorded as "inform: L<line> …" or "question: …".
 */
#include "app/ui/controls.h"
#include "generators/items/ui/animal_page.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vx;

// The Animal page: kinds, subtypes and pictures, the Now values, All, Auto and Create Animal
// through the editor service.
class AnimalPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void kindChangeFillsSubtypesNamesAndValues();
    void picturesFallBackAndNeverComplain();
    void allTicksTheFourteenValueBoxes();
    void createAnimalWritesASeriesAsOneUndoStep();
    void autoWritesAPrototypeAndTwentySixInstances();
    void refusedValueInsertsNothing();
    void namesThatMakeNoIdentifierAreRefused_data();
    void namesThatMakeNoIdentifierAreRefused();
    void namesTheTabDefinesAreAskedAbout();
    void namesListedInOneDeclarationAreAskedAbout();
    void pictureClickShowsItEnlarged();
    void hiddenTableToolsUseTheClipboard();

private:
    // Replaced in each init, so the previous temporary folder and its pictures are deleted when
    // the next test starts.
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    std::unique_ptr<TAnimalPage> page;
    // Set anew by each init from ScriptedDialogs::install; tests read its asked list and load its
    // answers before a click that may raise a question.
    ScriptedDialogs* dialogs = nullptr;

    // Writes a 24x18 single-colour JPEG under gfx/objects/animals of the temporary folder; a
    // failed save fails the test from inside this helper, and the enlarged-picture test later
    // checks for exactly this size.
    void picture(const QString& name, QColor colour)
    {
        QImage image(24, 18, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(program->filePath(QStringLiteral("gfx/objects/animals/") + name), "JPG"));
    }
    // Returns the subtype combo's items in order, so a test can compare the whole list in one
    // step.
    QStringList subtypes() const
    {
        QStringList l;
        for (int i = 0; i < page->ComboBox27->count(); ++i)
            l << page->ComboBox27->itemText(i);
        return l;
    }
    // Only the file name, so the comparisons do not depend on where the temporary folder was made.
    QString fileOfPicture() const { return QFileInfo(page->PicturePath()).fileName(); }
};

void AnimalPageTest::init()
{
    program = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(program->path()).mkpath(QStringLiteral("gfx/objects/animals")));
    // Goat gets its own picture and one for its second subtype; 0.jpg is what the page falls back
    // to when a kind or subtype has no file.
    picture(QStringLiteral("Goat.jpg"), Qt::red);
    picture(QStringLiteral("Goat_1.jpg"), Qt::green);
    picture(QStringLiteral("0.jpg"), Qt::blue);
    shell = std::make_unique<FakeShellService>();
    shell->ProgramFolder = program->path() + u'/';
    editor = std::make_unique<FakeEditorService>();
    installShellService(shell.get());
    installEditorService(editor.get());
    dialogs = ScriptedDialogs::install();
    // Built last, once the shell, editor and dialog services are in place.
    page = std::make_unique<TAnimalPage>();
    // Unticking this box turns off the difficulty variables, so written and shown values are the
    // table numbers themselves.
    page->CheckBox55->setChecked(false);   // values straight from the table
}

void AnimalPageTest::cleanup()
{
    // The page goes first, so it never outlives the services it was built against.
    page.reset();
    installShellService(nullptr);
    installEditorService(nullptr);
    DialogService::install(nullptr);
}

void AnimalPageTest::kindChangeFillsSubtypesNamesAndValues()
{
    QCOMPARE(page->objectName(), QStringLiteral("TabSheet8"));
    // The page opens on Scavenger, which the create test relies on without choosing a kind.
    QCOMPARE(page->ComboBox22->currentText(), QStringLiteral("Scavenger"));
    // Scale and step are set before the kind changes, to show that the change keeps the scale and
    // uses the step.
    page->ComboBox24->setCurrentIndex(14);
    page->ComboBox26->setCurrentText(QStringLiteral("11"));
    page->ComboBox22->setCurrentText(QStringLiteral("Goat"));
    // Choosing Goat rebuilds the subtype list and selects the first entry.
    QCOMPARE(subtypes(), (QStringList{"Mod", "Type 2", "Type 3"}));
    QCOMPARE(page->ComboBox27->currentIndex(), 0);
    QCOMPARE(page->LabeledEdit42->Edit->text(), QStringLiteral("Goat"));
    QCOMPARE(page->LabeledEdit54->Edit->text(), QStringLiteral("Goat"));
    // Goat at step 11: level 2 + 1, values doubled; the scale stays where it was.
    QCOMPARE(page->ComboBox25->currentText(), QStringLiteral("3"));
    QCOMPARE(page->Attributes[0]->Edit->text(), QStringLiteral("30"));
    QCOMPARE(page->Attributes[2]->Edit->text(), QStringLiteral("20"));
    QCOMPARE(page->Protections[4]->Edit->text(), QStringLiteral("0"));
    QVERIFY(!page->CheckBox46->isChecked());
    QCOMPARE(page->ComboBox23->currentIndex(), FollowTimeMedium);
    QCOMPARE(page->LabeledEdit52->Edit->text(), QStringLiteral("0"));
    QCOMPARE(page->ComboBox24->currentIndex(), 14);

    page->ComboBox22->setCurrentText(QStringLiteral("Orcdog"));
    // Subtype lists differ per kind: Orcdog has one entry, Waran two.
    QCOMPARE(subtypes(), (QStringList{"Standard G1"}));
    page->ComboBox22->setCurrentText(QStringLiteral("Waran"));
    QCOMPARE(subtypes(), (QStringList{"Standard", "Standard G1"}));
    page->ComboBox22->setCurrentText(QStringLiteral("Troll"));
    // Troll's table protections show as -1, unlike Goat's 0.
    QCOMPARE(page->Protections[1]->Edit->text(), QStringLiteral("-1"));
    QCOMPARE(page->Protections[4]->Edit->text(), QStringLiteral("-1"));
}

void AnimalPageTest::picturesFallBackAndNeverComplain()
{
    page->ComboBox22->setCurrentText(QStringLiteral("Goat"));
    QCOMPARE(fileOfPicture(), QStringLiteral("Goat.jpg"));
    page->ComboBox27->setCurrentIndex(1);
    // Subtype index 1 picks the picture with the _1 suffix.
    QCOMPARE(fileOfPicture(), QStringLiteral("Goat_1.jpg"));
    page->ComboBox27->setCurrentIndex(2);
    // Goat has no _2 picture, so the page falls back to 0.jpg and still loads a pixmap.
    QCOMPARE(fileOfPicture(), QStringLiteral("0.jpg"));
    QVERIFY(!page->Image8->pixmap().isNull());
    page->ComboBox22->setCurrentText(QStringLiteral("Orcdog"));
    QCOMPARE(fileOfPicture(), QStringLiteral("0.jpg"));
    // With 0.jpg gone, a kind without its own picture has nothing left to show.
    QVERIFY(QFile::remove(program->filePath(QStringLiteral("gfx/objects/animals/0.jpg"))));
    page->ComboBox22->setCurrentText(QStringLiteral("Wolf"));
    QVERIFY(page->Picture().isNull());
    QVERIFY(page->Image8->pixmap().isNull());
    // A missing picture only clears the image; no message is raised.
    QVERIFY(dialogs->asked.isEmpty());
}

void AnimalPageTest::allTicksTheFourteenValueBoxes()
{
    // Three boxes outside the fourteen are put in mixed states first, to prove All leaves them
    // alone both ways.
    page->CheckBox51->setChecked(true);
    page->CheckBox57->setChecked(false);
    page->CheckBox58->setChecked(true);
    const QStringList fourteen{"CheckBox36", "CheckBox52", "CheckBox37", "CheckBox38", "CheckBox39",
                               "CheckBox40", "CheckBox41", "CheckBox42", "CheckBox43", "CheckBox44",
                               "CheckBox45", "CheckBox48", "CheckBox49", "CheckBox50"};
    page->CheckBox56->setChecked(true);
    for (const QString& n : fourteen)
        QVERIFY2(page->findChild<QCheckBox*>(n)->isChecked(), qPrintable(n));
    // Shown so the mouse click reaches a visible label.
    page->show();
    // Clicking the label toggles All back off, which unticks the same fourteen boxes.
    QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("Label81")), Qt::LeftButton);
    QVERIFY(!page->CheckBox56->isChecked());
    for (const QString& n : fourteen)
        QVERIFY2(!page->findChild<QCheckBox*>(n)->isChecked(), qPrintable(n));
    QVERIFY(page->CheckBox51->isChecked());
    QVERIFY(!page->CheckBox57->isChecked());
    QVERIFY(page->CheckBox58->isChecked());
}

void AnimalPageTest::createAnimalWritesASeriesAsOneUndoStep()
{
    // The final argument 0 puts the written code ahead of the existing line, which must therefore
    // stay last.
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("monsters.d"), QStringLiteral("// end"), 0);
    // Called directly because Scavenger is already selected, so no change signal would load its
    // values.
    page->ComboBox22Change();
    // Count index 1 gives a series of two instances, A and B, after one prototype.
    page->ComboBox28->setCurrentIndex(1);
    page->BitBtn50->click();
    // Prototype and both instances arrive in one edit, so one undo removes the whole series.
    QCOMPARE(editor->Tabs[0].UndoSteps, 1);
    const QStringList text = editor->Tabs[0].Text.split(u'\n');
    // Instances derive from the prototype named Mst_Default_ plus the creature name.
    QCOMPARE(text.filter(QRegularExpression(QStringLiteral("^(prototype|instance) "))),
             (QStringList{QStringLiteral("prototype Mst_Default_Scavenger(C_Npc)"),
                          QStringLiteral("instance ScavengerA(Mst_Default_Scavenger)"),
                          QStringLiteral("instance ScavengerB(Mst_Default_Scavenger)")}));
    QCOMPARE(text.last(), QStringLiteral("// end"));
    // The page shows the type, step, scale and name it had, with the last values.
    QCOMPARE(page->ComboBox21->currentIndex(), TypePrototype);
    QCOMPARE(page->ComboBox26->currentText(), QStringLiteral("3"));
    QCOMPARE(page->ComboBox24->currentText(), QStringLiteral("1.0"));
    QVERIFY(!page->CheckBox51->isChecked());
    QCOMPARE(page->LabeledEdit54->Edit->text(), QStringLiteral("Scavenger"));
    // 49 is the strength of the last instance written, not of the prototype.
    QCOMPARE(page->Attributes[0]->Edit->text(), QStringLiteral("49"));
}

void AnimalPageTest::autoWritesAPrototypeAndTwentySixInstances()
{
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("monsters.d"));
    page->ComboBox22->setCurrentText(QStringLiteral("Wolf"));
    // A threaten tick set before Auto, to show that Auto takes it off.
    page->CheckBox48->setChecked(true);
    page->ButtonCreatures->click();
    QCOMPARE(editor->Tabs[0].UndoSteps, 1);
    const QStringList text = editor->Tabs[0].Text.split(u'\n');
    // Auto writes one prototype and 26 instances A to Z in one undo step.
    QCOMPARE(text.filter(QRegularExpression(QStringLiteral("^prototype "))).size(), 1);
    const QStringList instances = text.filter(QRegularExpression(QStringLiteral("^instance ")));
    QCOMPARE(instances.size(), 26);
    QCOMPARE(instances.first(), QStringLiteral("instance WolfA(Mst_Default_Wolf)"));
    QCOMPARE(instances.last(), QStringLiteral("instance WolfZ(Mst_Default_Wolf)"));
    // Difficulty variables on every value; the threaten tick was taken off.
    QVERIFY(text.contains(QStringLiteral("  level                         = 3;")));
    // 27 blocks, the prototype and 26 instances, each with 12 values carrying the difficulty term.
    QCOMPARE(text.filter(QStringLiteral(" + setNiveau*nivInterval;")).size(), 27 * 12);
    // With the tick taken off, the threaten variable appears once rather than in each of the 27
    // blocks.
    QCOMPARE(text.filter(QStringLiteral("AIV_MM_ThreatenBeforeAttack")).size(), 1);
    QVERIFY(page->CheckBox53->isChecked());
    // Afterwards the page shows difficulty ticked, step -5 and count 26, the settings Auto wrote
    // with.
    QCOMPARE(page->ComboBox26->currentText(), QStringLiteral("-5"));
    QCOMPARE(page->ComboBox28->currentText(), QStringLiteral("26"));
    QVERIFY(!page->CheckBox48->isChecked());
}

void AnimalPageTest::refusedValueInsertsNothing()
{
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("monsters.d"));
    // Difficulty is turned off so the attribute text is read as a plain number; 12a is not one.
    page->ComboBox22->setCurrentText(QStringLiteral("Dragon_Ice"));
    page->CheckBox54->setChecked(false);
    page->Attributes[0]->Edit->setText(QStringLiteral("12a"));
    page->BitBtn50->click();
    QCOMPARE(editor->Tabs[0].UndoSteps, 0);
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("inform: L1206")));
    // A series needs a whole-number strength step.
    page->CheckBox54->setChecked(true);
    // Count index 3 is a series of four, which needs the step to be a whole number.
    page->ComboBox28->setCurrentIndex(3);
    page->ComboBox26->setCurrentText(QStringLiteral("lots"));
    page->BitBtn50->click();
    QCOMPARE(editor->Tabs[0].UndoSteps, 0);
    QCOMPARE(dialogs->asked.size(), 2);
    // A refused step is left as typed for the user to correct.
    QCOMPARE(page->ComboBox26->currentText(), QStringLiteral("lots"));
    // Without a tab nothing happens at all.
    editor->Tabs.clear();
    // With no tab open and none active, Create does nothing and shows no message, even though the
    // step is now valid.
    editor->Active = -1;
    page->ComboBox26->setCurrentText(QStringLiteral("3"));
    page->BitBtn50->click();
    QCOMPARE(dialogs->asked.size(), 2);
}

void AnimalPageTest::namesThatMakeNoIdentifierAreRefused_data()
{
    // Column comments give each value's meaning; an empty refused means the code must be written
    // without any message.
    QTest::addColumn<int>("type");       // prototype, instance
    QTest::addColumn<int>("count");      // index of the count list
    QTest::addColumn<QString>("proto");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refused");  // the control named; empty: written
    QTest::addColumn<int>("line");         // the language line of the message
    QTest::addColumn<bool>("newVisual");
    const QString beast = QStringLiteral("Beast01");
    // The creature name of a prototype is only its name in the game.
    QTest::newRow("prototype shown as \"Beast 01\"")
        << 0 << 0 << beast << QStringLiteral("Beast 01") << QString() << 0 << false;
    QTest::newRow("instance \"Beast 01\"") << 1 << 0 << beast << QStringLiteral("Beast 01")
                                          << QStringLiteral("LabeledEdit54") << 1109 << false;
    QTest::newRow("instance beginning with a digit") << 1 << 0 << beast << QStringLiteral("01A")
                                                    << QStringLiteral("LabeledEdit54") << 1109 << false;
    QTest::newRow("prototype \"My Beast\"") << 0 << 0 << QStringLiteral("My Beast") << beast
                                            << QStringLiteral("LabeledEdit42") << 1109 << false;
    // Mst_Default_01 is a name; the instances 01A, 01B of a series are not.
    QTest::newRow("prototype beginning with a digit")
        << 0 << 0 << QStringLiteral("01") << beast << QString() << 0 << false;
    // A series would also write 01A, 01B and so on, which begin with a digit, so the prototype
    // name is refused.
    QTest::newRow("series of a prototype beginning with a digit") << 0 << 1 << QStringLiteral("01") << beast
                                                                  << QStringLiteral("LabeledEdit42") << 1109 << false;
    // With new visual a prototype's visual function takes the creature name, which must then
    // make a name; in a series, the instance of that name would define it again.
    QTest::newRow("prototype with new visual shown as \"Beast 01\"")
        << 0 << 0 << beast << QStringLiteral("Beast 01") << QStringLiteral("LabeledEdit54") << 1109 << true;
    QTest::newRow("series whose instance C has the prototype's visual")
        << 0 << 2 << QStringLiteral("Wolf1") << QStringLiteral("Wolf1C") << QStringLiteral("LabeledEdit54") << 1237 << true;
    // The clash is found regardless of case: wolf1d matches the fourth instance Wolf1D.
    QTest::newRow("series of four named like its last")
        << 0 << 3 << QStringLiteral("Wolf1") << QStringLiteral("wolf1d") << QStringLiteral("LabeledEdit54") << 1237 << true;
    // A series of three stops at C, so Wolf1D clashes with nothing and is written.
    QTest::newRow("series of three named like a fourth")
        << 0 << 2 << QStringLiteral("Wolf1") << QStringLiteral("Wolf1D") << QString() << 0 << true;
}

void AnimalPageTest::namesThatMakeNoIdentifierAreRefused()
{
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(QString, proto);
    QFETCH(QString, name);
    QFETCH(QString, refused);
    QFETCH(int, line);
    QFETCH(bool, newVisual);
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("monsters.d"));
    page->ComboBox21->setCurrentIndex(type);
    page->ComboBox28->setCurrentIndex(count);
    // New visual is set per row because it decides whether the creature name must also form an
    // identifier.
    page->CheckBox58->setChecked(newVisual);
    page->LabeledEdit42->Edit->setText(proto);
    page->LabeledEdit54->Edit->setText(name);
    page->BitBtn50->click();
    if (refused.isEmpty()) {
        QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'\n')));
        QCOMPARE(editor->Tabs[0].UndoSteps, 1);
        return;
    }
    QCOMPARE(editor->Tabs[0].UndoSteps, 0);
    QCOMPARE(dialogs->asked.size(), 1);
    // The message starts with the language line and ends with a space and the text of the control
    // that was refused.
    QVERIFY2(dialogs->asked.first().startsWith(QStringLiteral("inform: L%1").arg(line)), qPrintable(dialogs->asked.first()));
    QVERIFY(dialogs->asked.first().endsWith(u' ' + page->findChild<TLabeledEdit*>(refused)->Edit->text()));
    // The names stay as typed.
    QCOMPARE(page->LabeledEdit42->Edit->text(), proto);
    QCOMPARE(page->LabeledEdit54->Edit->text(), name);
}

void AnimalPageTest::namesTheTabDefinesAreAskedAbout()
{
    shell->Lines.insert(1298, QStringLiteral("Defines this:|Defines these:"));
    shell->Lines.insert(1299, QStringLiteral("Write all the same?"));
    shell->Lines.insert(1292, QStringLiteral("and %1 more"));
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("monsters.d"), QStringLiteral("// end"));
    page->ComboBox21->setCurrentIndex(TypePrototype);
    page->LabeledEdit42->Edit->setText(QStringLiteral("CrDup"));
    // The first write finds nothing already defined, so it asks nothing.
    page->BitBtn50->click();
    QVERIFY(dialogs->asked.isEmpty());
    const QString once = editor->Tabs[0].Text;

    // The same prototype again: Enter and Escape write nothing.
    const QString question = QStringLiteral("question: /mod/monsters.d\n\nDefines these:\nMst_Default_CrDup\nB_SetVisuals_CrDup\n\n"
                                            "Write all the same?");
    // Enter and Escape both count as no, so the tab keeps exactly the text of the first write.
    for (const auto key : {ScriptedDialogs::Key::Enter, ScriptedDialogs::Key::Escape}) {
        dialogs->answers = {ScriptedDialogs::press(key)};
        const qsizetype before = dialogs->asked.size();
        page->BitBtn50->click();
        QCOMPARE(dialogs->asked.size(), before + 1);  // asked again, each time
        QCOMPARE(dialogs->lastAsked(), question);
        QCOMPARE(editor->Tabs[0].Text, once);
    }
    QCOMPARE(dialogs->asked.size(), 2);
    QCOMPARE(editor->Tabs[0].UndoSteps, 1);
    // Yes, clicked, writes it.
    dialogs->answers = {true};
    page->BitBtn50->click();
    QCOMPARE(editor->Tabs[0].Text.count(QStringLiteral("prototype Mst_Default_CrDup(C_Npc)")), 2);
    // A prototype of a new name is written without a question.
    page->LabeledEdit42->Edit->setText(QStringLiteral("CrNew"));
    page->BitBtn50->click();
    // CrNew clashes with nothing, so no question is added and the undo count reaches 3: first
    // write, Yes, CrNew.
    QCOMPARE(dialogs->asked.size(), 3);
    QCOMPARE(editor->Tabs[0].UndoSteps, 3);

    // A whole series again: the first names are listed, the others counted.
    editor->Tabs[0].Text.clear();
    page->ComboBox22->setCurrentText(QStringLiteral("Wolf"));
    page->ButtonCreatures->click();
    const QString series = editor->Tabs[0].Text;
    // Auto on an unchanged tab runs into every name of the previous series, asks, and writes
    // nothing.
    page->ButtonCreatures->click();
    QCOMPARE(editor->Tabs[0].Text, series);
    QStringList names{QStringLiteral("Mst_Default_Wolf"), QStringLiteral("B_SetVisuals_Wolf")};
    for (const QChar letter : QStringLiteral("ABCDEFGHIJ"))
        names << QStringLiteral("Wolf") + letter;
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("question: /mod/monsters.d\n\nDefines these:\n") + names.join(u'\n') +
                                        QStringLiteral("\nand 16 more\n\nWrite all the same?"));
}

void AnimalPageTest::pictureClickShowsItEnlarged()
{
    page->ComboBox22->setCurrentText(QStringLiteral("Goat"));
    page->show();
    // Clicking the picture hands the loaded image to the shell at its file size of 24x18.
    QTest::mouseClick(page->Image8, Qt::LeftButton);
    QCOMPARE(shell->Enlarged.size(), 1);
    QCOMPARE(shell->Enlarged.first().size(), QSize(24, 18));
}

void AnimalPageTest::hiddenTableToolsUseTheClipboard()
{
    // Both table tools are hidden, so they are reached through their slots rather than by
    // clicking.
    QVERIFY(page->ButtonDev1->isHidden());
    QVERIFY(page->ButtonDev2->isHidden());
    QApplication::clipboard()->setText(QStringLiteral("Alligator\nBlackwolf"));
    // The clipboard lines fill Memo2; a second call then turns its lines into the enum lines.
    page->ButtonDev1Click();   // shows the scratch editor with the list
    auto* memo = page->window()->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    QVERIFY(memo && !memo->isHidden());
    memo->appendPlainText(QStringLiteral("Bloodfly"));
    page->ButtonDev1Click();   // makes the enum lines
    QVERIFY(memo->isHidden());
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("    beastALLIGATOR = 0,\n    beastBLACKWOLF = 1,\n    beastBLOODFLY = 2,"));

    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("wolf.d"),
                   QStringLiteral("name = \"Wolf\"; level = 6; ATR_STRENGTH = 30; ATR_DEXTERITY = 30;\n"
                                  "ATR_HITPOINTS_MAX = 60; ATR_MANA_MAX = 0; PROT_EDGE = 30; PROT_POINT = 0;\n"
                                  "PROT_FIRE = 30; PROT_FLY = 30; PROT_MAGIC = 0; AIV_MM_FollowTime = FOLLOWTIME_LONG;\n"
                                  "AIV_MM_ThreatenBeforeAttack = TRUE; AIV_MM_FollowInWater = true;"));
    // Reads the active tab's script and copies one case line with the values in the order the
    // page's table expects.
    page->ButtonDev2Click();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("    case beastWOLF: return SetAnimalAttr(6, 30, 30, 60, 0, 30, 0, 30, 30, 0, true, true, "
                            "FollowTimeLong, 10, 0, 0);"));
    QVERIFY(dialogs->asked.isEmpty());
    editor->Tabs[0].Text = QStringLiteral("name = \"Wolf\"; level = high;");
    page->ButtonDev2Click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: L1208 level")});
}

void AnimalPageTest::namesListedInOneDeclarationAreAskedAbout()
{
    shell->Lines.insert(1298, QStringLiteral("Defines this:|Defines these:"));
    shell->Lines.insert(1299, QStringLiteral("Write all the same?"));
    // Both clashing names are defined inside comma lists, one of them under the keyword in
    // capitals.
    const QString script = QStringLiteral("var int Other, B_SetVisuals_CrDup;\n"
                                          "INSTANCE Wolf_Other, Mst_Default_CrDup (C_NPC);");
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("monsters.d"), script);
    page->ComboBox21->setCurrentIndex(TypePrototype);
    page->LabeledEdit42->Edit->setText(QStringLiteral("CrDup"));
    QStringList asked;
    for (const auto key : {ScriptedDialogs::Key::Enter, ScriptedDialogs::Key::Escape}) {
        dialogs->answers = {ScriptedDialogs::press(key)};
        page->BitBtn50->click();
        // Names are listed in the page's own order, not the order in which the script defines
        // them.
        asked << QStringLiteral("question: /mod/monsters.d\n\nDefines these:\nMst_Default_CrDup\nB_SetVisuals_CrDup\n\n"
                                "Write all the same?");
        QCOMPARE(dialogs->asked, asked);
        // Every refused answer leaves the script exactly as it was.
        QCOMPARE(editor->Tabs[0].Text, script);
    }
}

QTEST_MAIN(AnimalPageTest)
#include "tst_animal_page.moc"
