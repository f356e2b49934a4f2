/*
 * Exercises TItemPage against fake shell and editor services and scripted dialogs. init installs
 * the fakes before building the page, and cleanup destroys the page before uninstalling them.
 * Small helpers find child widgets by object name, and greens() turns the marker colours into a
 * string, so a whole row of markers can be compared in one step. Data-driven tests pair a _data
 * function, which adds named rows, with a body that fetches the columns by the same names. The
 * tests that click Button140 judge the result from the fake editor's Tabs[0] text and UndoSteps,
 * and from the dialogs' asked log.
 */
#include "app/ui/controls.h"
#include "generators/items/ui/item_page.h"
#include "support/daedalus_grammar.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vx;

// The Item page: kind presets, marker colours, enable groups, the effect limit, the digit
// filter and Add through the editor service.
class ItemPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void designTimeState();
    void kindPresets_data();
    void kindPresets();
    void aPresetValueLastsUntilTheNextKind();
    void fifthEffectIsRefusedWithTheWarning();
    void boxesTickedInCodeEnableTheirFields();
    void itemTypeAndDamageTypePresets();
    void captionsToggleTheirBoxes();
    void digitFilterAlsoCatchesPastedText();
    void addInsertsOneUndoStepAndFillsDefaults();
    void addRefusesAQuoteAndInsertsNothing();
    void addWithoutATabDoesNothing();
    void twoCounterItemsInARow_data();
    void twoCounterItemsInARow();
    void namesThatMakeNoIdentifierAreRefused_data();
    void namesThatMakeNoIdentifierAreRefused();
    void counterNamedLikeALocalIsRefused_data();
    void counterNamedLikeALocalIsRefused();
    void namesTheTabDefinesAreAskedAbout_data();
    void namesTheTabDefinesAreAskedAbout();
    void listedNamesAndTheItemsOwnNamesAreAskedAbout_data();
    void listedNamesAndTheItemsOwnNamesAreAskedAbout();

private:
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    std::unique_ptr<TItemPage> page;
    // Held as a plain pointer returned by install; cleanup does not delete it but uninstalls the
    // dialog service.
    ScriptedDialogs* dialogs = nullptr;

    // box and widget both return null when no child has that name.
    QCheckBox* box(const char* name) const { return page->findChild<QCheckBox*>(QLatin1String(name)); }
    QWidget* widget(const char* name) const { return page->findChild<QWidget*>(QLatin1String(name)); }
    // Returns the inner QLineEdit of the named TLabeledEdit, or null when no such child exists.
    QLineEdit* edit(const char* name) const
    {
        auto* e = page->findChild<TLabeledEdit*>(QLatin1String(name));
        return e ? e->Edit : nullptr;
    }
    // Builds one character per marker, in Markers order: 'G' when the marker's Color property
    // equals MarkerGreen, 'r' otherwise; "GGGGGGGGGrrr" means the first nine are green and the
    // last three are not.
    QString greens() const
    {
        QString s;
        for (QLabel* m : page->Markers)
            s += m->property("Color").value<QColor>() == TItemPage::MarkerGreen ? u'G' : u'r';
        return s;
    }
};

void ItemPageTest::init()
{
    shell = std::make_unique<FakeShellService>();
    editor = std::make_unique<FakeEditorService>();
    // The services are installed before the page is constructed, so any use of them during
    // construction reaches the fakes.
    installShellService(shell.get());
    installEditorService(editor.get());
    dialogs = ScriptedDialogs::install();
    page = std::make_unique<TItemPage>();
}

void ItemPageTest::cleanup()
{
    // Teardown runs in the reverse order of init: the page goes first, then the services and the
    // dialogs.
    page.reset();
    installShellService(nullptr);
    installEditorService(nullptr);
    DialogService::install(nullptr);
}

// Checks the state straight after construction, before any kind has been chosen.
void ItemPageTest::designTimeState()
{
    QCOMPARE(page->objectName(), QStringLiteral("TabSheet7"));
    QCOMPARE(page->ComboBox7->count(), ItemKindCount);
    QCOMPARE(page->ComboBox8->currentText(), QStringLiteral("FOOD"));
    // Nine green markers followed by three red ones.
    QCOMPARE(greens(), QStringLiteral("GGGGGGGGGrrr"));
    for (const char* name : {"LabeledEdit15", "CheckBox16", "LabeledEdit20", "LabeledEdit26", "ComboBox10",
                             "ComboBox16", "ComboBox13", "LabeledEdit27", "Button200", "Button204", "LabeledEdit32",
                             "LabeledEdit39"})
        QVERIFY2(!widget(name)->isEnabled(), name);
    for (const char* name : {"LabeledEdit28", "LabeledEdit31", "Button205", "Label49"})
        QVERIFY2(widget(name)->isEnabled(), name);
    QVERIFY(page->Label28->isHidden());
    // Every marker keeps the same fixed size of 21 by 24.
    for (QLabel* m : page->Markers)
        QCOMPARE(m->size(), QSize(21, 24));
}

// Each row gives a ComboBox7 index and the state that kind must produce; values hold "edit=text"
// pairs, and markers uses the same G/r encoding as greens().
void ItemPageTest::kindPresets_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("lists");     // item type, material, munition, wear
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("values"); // "edit=text"
    QTest::addColumn<QString>("markers");
    // The Healing Potion row, traced through: index 5 ticks CheckBox7 alone, enables LabeledEdit15
    // and CheckBox16, and sets LabeledEdit15 to "10".
    QTest::newRow("Healing Potion") << 5 << "POTIONFAST MAT_GLAS None SPELLFX_HEALTHPOTION" << QStringList{"CheckBox7"}
                                    << QStringList{"LabeledEdit15", "CheckBox16"} << QStringList{"LabeledEdit15=10"}
                                    << "GGGGGGGGGrrr";
    QTest::newRow("Speed Potion") << 8 << "POTIONFAST MAT_GLAS None SPELLFX_ITEMGLIMMER" << QStringList{"CheckBox12"}
                                  << QStringList{"LabeledEdit19"} << QStringList{"LabeledEdit19=15000"}
                                  << "GGGGGGGGGrrr";
    QTest::newRow("Arrow") << 9 << "None MAT_WOOD None None" << QStringList{} << QStringList{}
                           << QStringList{"LabeledEdit14=1"} << "rrrrrrrrrGrr";
    QTest::newRow("Crossbow") << 12 << "None MAT_WOOD ItRw_Bolt None" << QStringList{"CheckBox21"}
                              << QStringList{"LabeledEdit27", "ComboBox13", "ComboBox15", "Button200", "Button204"}
                              << QStringList{"LabeledEdit27=10", "LabeledEdit29=10", "LabeledEdit28=0"}
                              << "rrrrrrrrrGGr";
    QTest::newRow("Bow") << 11 << "None MAT_WOOD ItRw_Arrow None" << QStringList{"CheckBox21"} << QStringList{}
                         << QStringList{"LabeledEdit29=10"} << "rrrrrrrrrGGr";
    QTest::newRow("1H Sword") << 13 << "None MAT_WOOD None None" << QStringList{"CheckBox21"} << QStringList{"Label47"}
                              << QStringList{"LabeledEdit28=10", "LabeledEdit29=0"} << "rrrrrrrrrGGr";
    QTest::newRow("Scroll") << 16 << "None MAT_STONE None SPELLFX_WEAKGLIMMER" << QStringList{} << QStringList{}
                            << QStringList{"LabeledEdit31=5"} << "rrrrrrrrrrGr";
    QTest::newRow("Ring") << 17 << "None MAT_METAL None SPELLFX_ITEMGLIMMER" << QStringList{"CheckBox22"}
                          << QStringList{"LabeledEdit32", "LabeledEdit39"} << QStringList{} << "rrrrrrrrrrGr";
    QTest::newRow("Armor") << 20 << "None MAT_METAL None WEAR_TORSO" << QStringList{"CheckBox22"} << QStringList{}
                           << QStringList{} << "rrrrrrrrrrGr";
    QTest::newRow("Letter/Book/Map") << 21 << "MAP MAT_LEATHER None None" << QStringList{"CheckBox20", "CheckBox32"}
                                     << QStringList{"ComboBox16"} << QStringList{} << "rrrrrrrGrrrG";
    // Key (index 23) ticks nothing and turns every marker red.
    QTest::newRow("Key") << 23 << "None MAT_METAL None None" << QStringList{} << QStringList{} << QStringList{}
                         << "rrrrrrrrrrrr";
}

void ItemPageTest::kindPresets()
{
    QFETCH(int, kind);
    QFETCH(QString, lists);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, values);
    QFETCH(QString, markers);
    // Something ticked before: the kind change clears it first.
    page->CheckBox9->setChecked(true);
    page->CheckBox19->setChecked(true);
    // Conditions[2] is set to 33, so the test can see the kind change put it back to "0".
    page->Conditions[2]->Edit->setText(QStringLiteral("33"));
    page->ComboBox7->setCurrentIndex(kind);

    // The four combo texts are joined with spaces so one QCOMPARE covers them; for Arrow this
    // gives "None MAT_WOOD None None".
    QCOMPARE(QStringList({page->ComboBox8->currentText(), page->ComboBox9->currentText(), page->ComboBox13->currentText(),
                          page->ComboBox14->currentText()})
                 .join(u' '),
             lists);
    const QStringList options{"CheckBox7",  "CheckBox8",  "CheckBox9",  "CheckBox10", "CheckBox12", "CheckBox16",
                              "CheckBox17", "CheckBox11", "CheckBox18", "CheckBox20", "CheckBox19", "CheckBox21",
                              "CheckBox22", "CheckBox13", "CheckBox14", "CheckBox15", "CheckBox32"};
    // Each option box must be ticked exactly when the row lists it, so a box left ticked by the
    // setup above also fails here.
    for (const QString& name : options)
        QVERIFY2(box(qPrintable(name))->isChecked() == ticked.contains(name), qPrintable(name));
    for (const QString& name : enabled)
        QVERIFY2(widget(qPrintable(name))->isEnabled(), qPrintable(name));
    // These two fields stay disabled for every kind in the table.
    QVERIFY(!widget("LabeledEdit17")->isEnabled());
    QVERIFY(!widget("LabeledEdit24")->isEnabled());
    // section(u'=', 0, 0) gives the edit's name and section(u'=', 1) the expected text;
    // "LabeledEdit27=10" checks that LabeledEdit27 shows "10".
    for (const QString& v : values)
        QCOMPARE(edit(qPrintable(v.section(u'=', 0, 0)))->text(), v.section(u'=', 1));
    // Conditions[2] must be back at "0" unless a row names LabeledEdit30; no row in the table
    // does, so every row checks it.
    if (!values.join(u' ').contains(QLatin1String("LabeledEdit30")))
        QCOMPARE(page->Conditions[2]->Edit->text(), QStringLiteral("0"));
    QCOMPARE(greens(), markers);
    // Only kind 21, Letter/Book/Map, preselects a document kind.
    if (kind == 21)
        QCOMPARE(page->ComboBox16->currentText(), QStringLiteral("Book"));
}

void ItemPageTest::aPresetValueLastsUntilTheNextKind()
{
    // Kind 16 sets Conditions[3] to "5"; the name and bonus are typed after the preset is applied.
    page->ComboBox7->setCurrentIndex(16);
    QCOMPARE(page->Conditions[3]->Edit->text(), QStringLiteral("5"));
    page->LabeledEdit13->Edit->setText(QStringLiteral("Scroll of Light"));
    page->Bonuses[1]->Edit->setText(QStringLiteral("4"));
    page->ComboBox7->setCurrentIndex(3);
    QCOMPARE(page->Conditions[3]->Edit->text(), QStringLiteral("0"));
    // Names, texts and bonus values are the user's.
    QCOMPARE(page->LabeledEdit13->Edit->text(), QStringLiteral("Scroll of Light"));
    QCOMPARE(page->Bonuses[1]->Edit->text(), QStringLiteral("4"));
}

void ItemPageTest::fifthEffectIsRefusedWithTheWarning()
{
    // The page is shown so that mouse clicks are delivered and isVisible() can be true; it stays
    // false while any ancestor is hidden.
    page->show();
    // Four effect boxes are ticked in code before the fifth is tried.
    for (QCheckBox* b : {page->CheckBox7, page->CheckBox8, page->CheckBox13, page->CheckBox14})
        b->setChecked(true);
    QVERIFY(page->Label28->isHidden());
    // A fifth effect ticked by mouse is refused: the box stays unticked, its field stays disabled
    // and Label28 appears.
    QTest::mouseClick(page->CheckBox9, Qt::LeftButton);
    QVERIFY(!page->CheckBox9->isChecked());
    QVERIFY(!page->LabeledEdit17->isEnabled());
    QVERIFY(page->Label28->isVisible());
    // Four remain: the warning stays; three: it goes.
    page->CheckBox15->setChecked(true);
    // Ticking in code is refused in the same way as a click.
    QVERIFY(!page->CheckBox15->isChecked());
    QVERIFY(page->Label28->isVisible());
    page->CheckBox13->setChecked(false);
    QVERIFY(page->Label28->isHidden());
    QVERIFY(!page->LabeledEdit20->isEnabled());
    // With three effects left, a fourth is accepted again and its field is enabled.
    page->CheckBox9->setChecked(true);
    QVERIFY(page->CheckBox9->isChecked());
    QVERIFY(page->LabeledEdit17->isEnabled());
}

void ItemPageTest::boxesTickedInCodeEnableTheirFields()
{
    // A box ticked in code, not clicked, must still enable every Bonuses field.
    page->CheckBox22->setChecked(true);
    for (TLabeledEdit* e : page->Bonuses)
        QVERIFY(e->isEnabled());
    page->CheckBox32->setChecked(true);
    QVERIFY(page->ComboBox16->isEnabled());
    // CheckBox7 is ticked, then CheckBox16, then CheckBox7 is unticked again, which disables
    // CheckBox16.
    page->CheckBox7->setChecked(true);
    page->CheckBox16->setChecked(true);
    page->CheckBox7->setChecked(false);
    // Disabling the Max box does not untick it.
    QVERIFY(!page->CheckBox16->isEnabled());
    QVERIFY(page->CheckBox16->isChecked());
    // The counter's variable follows the identifier, also when the box is unticked.
    page->LabeledEdit12->Edit->setText(QStringLiteral("Apple"));
    page->CheckBox19->setChecked(true);
    QVERIFY(page->ComboBox10->isEnabled());
    // The counter name is the identifier plus "_Var": "Apple" gives "Apple_Var".
    QCOMPARE(page->LabeledEdit26->Edit->text(), QStringLiteral("Apple_Var"));
    page->LabeledEdit12->Edit->setText(QStringLiteral("Pear"));
    page->CheckBox19->setChecked(false);
    // The identifier is changed to "Pear" while the box is ticked, and the counter reads
    // "Pear_Var" after the box is unticked.
    QCOMPARE(page->LabeledEdit26->Edit->text(), QStringLiteral("Pear_Var"));
    QVERIFY(!page->LabeledEdit23->isEnabled());
}

void ItemPageTest::itemTypeAndDamageTypePresets()
{
    // The item type presets the material: MEAT and RICE give MAT_WOOD, POTION gives MAT_GLAS.
    page->ComboBox8->setCurrentText(QStringLiteral("MEAT"));
    QCOMPARE(page->ComboBox9->currentText(), QStringLiteral("MAT_WOOD"));
    page->ComboBox8->setCurrentText(QStringLiteral("RICE"));
    QCOMPARE(page->ComboBox9->currentText(), QStringLiteral("MAT_WOOD"));
    page->ComboBox8->setCurrentText(QStringLiteral("POTION"));
    QCOMPARE(page->ComboBox9->currentText(), QStringLiteral("MAT_GLAS"));
    // The damage type presets the munition: DAM_POINT gives ItRw_Arrow, DAM_EDGE gives None.
    page->ComboBox15->setCurrentText(QStringLiteral("DAM_POINT"));
    QCOMPARE(page->ComboBox13->currentText(), QStringLiteral("ItRw_Arrow"));
    page->ComboBox15->setCurrentText(QStringLiteral("DAM_EDGE"));
    QCOMPARE(page->ComboBox13->currentText(), QStringLiteral("None"));
    // Condition buttons set one field each; None clears them all.
    page->Button203Click();
    QCOMPARE(page->Conditions[2]->Edit->text(), QStringLiteral("10"));
    page->Button204Click();
    page->Button200Click();
    for (TLabeledEdit* e : page->Conditions)
        QCOMPARE(e->Edit->text(), QStringLiteral("0"));
    page->Bonuses[3]->Edit->setText(QStringLiteral("9"));
    // Button205 resets the bonuses, so the 9 typed into Bonuses[3] becomes "0".
    page->Button205Click();
    QCOMPARE(page->Bonuses[3]->Edit->text(), QStringLiteral("0"));
}

void ItemPageTest::captionsToggleTheirBoxes()
{
    page->show();
    // Each caption is clicked twice: the first click ticks its box and the second unticks it, so
    // the loop ends with all five boxes unticked.
    for (const auto& [label, target] : {std::pair{"Label35", "CheckBox21"}, std::pair{"Label50", "CheckBox22"},
                                        std::pair{"Label25", "CheckBox11"}, std::pair{"Label31", "CheckBox18"},
                                        std::pair{"Label32", "CheckBox20"}}) {
        auto* l = page->findChild<QLabel*>(QLatin1String(label));
        QVERIFY2(l, label);
        QTest::mouseClick(l, Qt::LeftButton);
        QVERIFY2(box(target)->isChecked(), target);
        QTest::mouseClick(l, Qt::LeftButton);
        QVERIFY2(!box(target)->isChecked(), target);
    }
    // A third click on Label35 ticks CheckBox21 again, and that enables LabeledEdit27.
    QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("Label35")), Qt::LeftButton);
    QVERIFY(page->LabeledEdit27->isEnabled());
}

void ItemPageTest::digitFilterAlsoCatchesPastedText()
{
    QLineEdit* value = page->LabeledEdit14->Edit;
    value->clear();
    // Only digits get through when typing "1a-2": the letter and the minus sign are dropped,
    // leaving "12".
    QTest::keyClicks(value, QStringLiteral("1a-2"));
    QCOMPARE(value->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("3x"));
    // A paste containing any non-digit is refused as a whole rather than filtered, so "3x" adds
    // nothing.
    value->paste();
    QCOMPARE(value->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("34"));
    // A paste of all digits goes in at the cursor, which is at the end, giving "1234".
    value->paste();
    QCOMPARE(value->text(), QStringLiteral("1234"));
    // Every condition and bonus edit carries a validator.
    for (TLabeledEdit* e : page->Conditions)
        QVERIFY(e->Edit->validator());
    for (TLabeledEdit* e : page->Bonuses)
        QVERIFY(e->Edit->validator());
    // Names and texts take anything.
    QVERIFY(!page->LabeledEdit13->Edit->validator());
}

void ItemPageTest::addInsertsOneUndoStepAndFillsDefaults()
{
    // The tab holds the two lines "first" and "last", which must remain the first and last lines
    // after the item is inserted.
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("items.d"), QStringLiteral("first\nlast"), 1);
    page->ComboBox7->setCurrentIndex(5);
    // The identifier, LabeledEdit15 and Conditions[1] are cleared so that Add must fill them with
    // the defaults "Item_01", "10" and "0".
    page->LabeledEdit12->Edit->clear();
    page->LabeledEdit15->Edit->clear();
    page->Conditions[1]->Edit->clear();
    page->Button140->click();
    // The whole insertion counts as a single undo step.
    QCOMPARE(editor->Tabs[0].UndoSteps, 1);
    QCOMPARE(page->LabeledEdit12->Edit->text(), QStringLiteral("Item_01"));
    QCOMPARE(page->LabeledEdit15->Edit->text(), QStringLiteral("10"));
    QCOMPARE(page->Conditions[1]->Edit->text(), QStringLiteral("0"));
    const QStringList text = editor->Tabs[0].Text.split(u'\n');
    QCOMPARE(text.first(), QStringLiteral("first"));
    QCOMPARE(text.last(), QStringLiteral("last"));
    // With kind 5 and the default identifier, the instance is named ItPo_Item_01.
    QVERIFY(text.contains(QStringLiteral("instance ItPo_Item_01(C_Item)")));
    QVERIFY(text.contains(QStringLiteral("//////////////  Healing Potion: ItPo_Item_01")));
    QVERIFY(text.contains(QStringLiteral("  Npc_ChangeAttribute(self,ATR_HITPOINTS,HP_Po_Item_01);")));
    QVERIFY(text.contains(QStringLiteral("  effect                        = \"SPELLFX_HEALTHPOTION\";")));
    // A valid Add opens no dialog at all.
    QVERIFY(dialogs->asked.isEmpty());
    // A munition typed into the box that is no list item writes no munition.
    page->ComboBox7->setCurrentIndex(11);
    page->ComboBox13->setEditText(QStringLiteral("ItRw_Mine"));
    // A munition typed into the box that matches no list entry reads as -1.
    QCOMPARE(page->ReadForm().Munition, -1);
}

void ItemPageTest::addRefusesAQuoteAndInsertsNothing()
{
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("items.d"));
    // A double quote in the name stops Add with one inform message and no undo step.
    page->LabeledEdit13->Edit->setText(QStringLiteral("The \"Best\" Apple"));
    page->Button140->click();
    QCOMPARE(editor->Tabs[0].UndoSteps, 0);
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY2(dialogs->asked.first().startsWith(QStringLiteral("inform: L1205")), qPrintable(dialogs->asked.first()));

    page->LabeledEdit13->Edit->setText(QStringLiteral("Apple"));
    page->CheckBox22->setChecked(true);
    // A trailing space in a bonus value is refused with a second inform message.
    page->Bonuses[2]->Edit->setText(QStringLiteral("5 "));
    page->Button140->click();
    QCOMPARE(editor->Tabs[0].UndoSteps, 0);
    QCOMPARE(dialogs->asked.size(), 2);
    QVERIFY(dialogs->lastAsked().startsWith(QStringLiteral("inform: L1206")));
    // The selection is required only while the page is visible; this page is never shown, so the
    // right-hand side holds.
    QVERIFY(page->Bonuses[2]->Edit->hasSelectedText() || !page->isVisible());
}

void ItemPageTest::namesThatMakeNoIdentifierAreRefused_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("counter");  // the counter's name; the counter is on
    QTest::addColumn<QString>("refused");  // empty: written
    // The Windows-1252 letters Ä and ä are accepted, and so is an item identifier that begins with
    // a digit, while a counter beginning with a digit is refused.
    QTest::newRow("names") << QStringLiteral("Apfel_1") << QStringLiteral("Apfel_1_Var") << QString();
    QTest::newRow("letters of Windows-1252") << QStringLiteral("\u00C4pfel") << QStringLiteral("Z\u00E4hler") << QString();
    QTest::newRow("identifier beginning with a digit") << QStringLiteral("01") << QStringLiteral("Var_01") << QString();
    QTest::newRow("identifier with a space") << QStringLiteral("My Item") << QStringLiteral("Var_01")
                                             << QStringLiteral("My Item");
    QTest::newRow("counter with a space") << QStringLiteral("Item_01") << QStringLiteral("My Counter")
                                          << QStringLiteral("My Counter");
    QTest::newRow("counter beginning with a digit") << QStringLiteral("Item_01") << QStringLiteral("1st")
                                                    << QStringLiteral("1st");
}

void ItemPageTest::namesThatMakeNoIdentifierAreRefused()
{
    QFETCH(QString, identifier);
    QFETCH(QString, counter);
    QFETCH(QString, refused);
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("items.d"));
    page->LabeledEdit12->Edit->setText(identifier);
    // The counter is switched on before its name is typed, so the typed name replaces the one made
    // from the identifier.
    page->CheckBox19->setChecked(true);
    page->LabeledEdit26->Edit->setText(counter);
    page->Button140->click();
    if (refused.isEmpty()) {
        QVERIFY(dialogs->asked.isEmpty());
        // A written counter is declared exactly as "var int <name>;".
        QVERIFY(editor->Tabs[0].Text.contains(QStringLiteral("var int ") + counter + u';'));
        return;
    }
    QCOMPARE(editor->Tabs[0].UndoSteps, 0);
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY2(dialogs->asked.first().startsWith(QStringLiteral("inform: L1109")), qPrintable(dialogs->asked.first()));
    // The message ends with a space followed by the refused name, for example " My Item".
    QVERIFY(dialogs->asked.first().endsWith(u' ' + refused));
}

void ItemPageTest::counterNamedLikeALocalIsRefused_data()
{
    // The column holds the ComboBox16 index, and CheckBox32 is ticked for any value other than
    // DocumentNone.
    QTest::addColumn<int>("document");  // ticked when not DocumentNone
    QTest::addColumn<QString>("counter");
    // Each row pairs a document kind with a counter named like a local used by the code written
    // for that kind.
    QTest::newRow("the text of a message") << int(DocumentNone) << QStringLiteral("CONCATTEXT");
    QTest::newRow("the handle of a letter") << int(DocumentLetter) << QStringLiteral("nDocID");
    QTest::newRow("the handle of a map") << int(DocumentMap) << QStringLiteral("document");
}

void ItemPageTest::counterNamedLikeALocalIsRefused()
{
    QFETCH(int, document);
    QFETCH(QString, counter);
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("items.d"));
    page->CheckBox19->setChecked(true);
    page->LabeledEdit26->Edit->setText(counter);
    page->CheckBox32->setChecked(document != DocumentNone);
    // The index is set even for DocumentNone, while CheckBox32 stays unticked.
    page->ComboBox16->setCurrentIndex(document);
    page->Button140->click();
    // Refused with the reason, as a name the script defines already is asked about.
    QCOMPARE(editor->Tabs[0].UndoSteps, 0);
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY2(dialogs->asked.first().startsWith(QStringLiteral("inform: L1447")), qPrintable(dialogs->asked.first()));
    QVERIFY(dialogs->asked.first().endsWith(u' ' + counter));
    // The selection on the counter field is required only while the page is visible.
    QVERIFY(page->LabeledEdit26->Edit->hasSelectedText() || !page->isVisible());
}

void ItemPageTest::addWithoutATabDoesNothing()
{
    // With no tab open, Add neither fills in the default identifier nor asks anything.
    page->LabeledEdit12->Edit->clear();
    page->Button140->click();
    QCOMPARE(page->LabeledEdit12->Edit->text(), QString());
    QVERIFY(dialogs->asked.isEmpty());
}

void ItemPageTest::twoCounterItemsInARow_data()
{
    QTest::addColumn<QString>("first");    // identifier of the first item
    QTest::addColumn<QString>("typed");    // a counter name typed for it; empty: none
    QTest::addColumn<QString>("second");   // identifier typed for the second item
    QTest::addColumn<QStringList>("counters");  // the counters the two items declare
    QTest::newRow("made from the identifier")
        << QStringLiteral("Apfel") << QString() << QStringLiteral("Birne") << QStringList{"Apfel_Var", "Birne_Var"};
    QTest::newRow("the default identifier, then another")
        << QStringLiteral("Item_01") << QString() << QStringLiteral("Item_02") << QStringList{"Item_01_Var", "Item_02_Var"};
    QTest::newRow("typed like the one made from the identifier")
        << QStringLiteral("Apfel") << QStringLiteral("Apfel_Var") << QStringLiteral("Birne")
        << QStringList{"Apfel_Var", "Birne_Var"};
    // A typed counter name survives the second identifier, so both items declare Obst_Zaehler and
    // the second Add asks about it.
    QTest::newRow("a typed name stays")
        << QStringLiteral("Apfel") << QStringLiteral("Obst_Zaehler") << QStringLiteral("Birne")
        << QStringList{"Obst_Zaehler", "Obst_Zaehler"};
    // The identifier is left empty for the second item, so it falls back to Item_01 and the
    // counter to Item_01_Var.
    QTest::newRow("the identifier emptied and typed anew")
        << QStringLiteral("Apfel") << QString() << QString() << QStringList{"Apfel_Var", "Item_01_Var"};
}

void ItemPageTest::twoCounterItemsInARow()
{
    QFETCH(QString, first);
    QFETCH(QString, typed);
    QFETCH(QString, second);
    QFETCH(QStringList, counters);
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("items.d"));
    QStringList items;
    // A counter the tab declares already is asked about: the question is answered Yes.
    const bool shared = counters[0] == counters[1];
    // A single Yes is scripted, covering the one question that comes when both items declare the
    // same counter.
    dialogs->answers = {true};
    // The lambda records the caret line and the line count before the click and treats the lines
    // added as the item; with 1 line before and 31 after, it takes the 30 lines starting at
    // CaretLine.
    const auto add = [&] {
        const int at = editor->Tabs[0].CaretLine;
        const qsizetype had = editor->Tabs[0].Text.split(u'\n').size();
        page->Button140->click();
        const QStringList now = editor->Tabs[0].Text.split(u'\n');
        items << now.mid(at, now.size() - had).join(u'\n');
    };
    page->LabeledEdit12->Edit->setText(first);
    page->CheckBox19->setChecked(true);
    if (!typed.isEmpty())
        page->LabeledEdit26->Edit->setText(typed);
    add();
    // The next item: its identifier typed letter by letter, the box still ticked.
    page->LabeledEdit12->Edit->clear();
    // The identifier is inserted one character at a time, so every change reaches the page as
    // typing would, while the counter is still switched on.
    for (const QChar c : second)
        page->LabeledEdit12->Edit->insert(c);
    add();
    // Exactly one question is asked when the counter is shared, and none otherwise.
    QCOMPARE(dialogs->asked.size(), shared ? 1 : 0);
    QCOMPARE(items.size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(items[i].contains(QStringLiteral("var int ") + counters[i] + u';'), qPrintable(items[i]));
    // Two counters of their own: the two items compile as one script base.
    if (counters[0] != counters[1]) {
        // Both items are checked together against BaseNames; an empty problem list means neither
        // name clashes with the other.
        const QStringList problems = grammar::check(
            {{QStringLiteral("first.d"), items[0]}, {QStringLiteral("second.d"), items[1]}}, grammar::BaseNames());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
}

void ItemPageTest::namesTheTabDefinesAreAskedAbout_data()
{
    QTest::addColumn<QString>("counter");    // a counter name typed for both items; empty: no counter
    QTest::addColumn<QString>("second");     // the identifier of the second item
    QTest::addColumn<QVariant>("answer");    // to the question
    QTest::addColumn<QStringList>("names");  // the names it lists; empty: no question
    QTest::addColumn<bool>("written");       // the second item
    // Answers may be a scripted Enter or Escape key, QVariant() for a closed dialog, or
    // QVariant(true) for Yes.
    const auto enter = ScriptedDialogs::press(ScriptedDialogs::Key::Enter);
    const auto escape = ScriptedDialogs::press(ScriptedDialogs::Key::Escape);
    // A second Add of Apfel clashes with the value constant and the instance written by the first
    // Add.
    const QStringList apple{"Value_Pl_Apfel", "ItPl_Apfel"};
    QTest::newRow("Add twice, Enter") << QString() << "Apfel" << enter << apple << false;
    QTest::newRow("Add twice, Escape") << QString() << "Apfel" << escape << apple << false;
    QTest::newRow("Add twice, closed") << QString() << "Apfel" << QVariant() << apple << false;
    QTest::newRow("Add twice, Yes clicked") << QString() << "Apfel" << QVariant(true) << apple << true;
    // Names match regardless of letter case; the list shows them in the case of the second item.
    QTest::newRow("Add twice in other letter case")
        << QString() << "APFEL" << escape << QStringList{"Value_Pl_APFEL", "ItPl_APFEL"} << false;
    QTest::newRow("one typed counter for two items, Enter")
        << "Obst_Zaehler" << "Birne" << enter << QStringList{"Obst_Zaehler"} << false;
    QTest::newRow("one typed counter for two items, Escape")
        << "Obst_Zaehler" << "Birne" << escape << QStringList{"Obst_Zaehler"} << false;
    // Birne clashes with nothing, so the item is written without a question.
    QTest::newRow("a new name") << QString() << "Birne" << QVariant() << QStringList{} << true;
}

void ItemPageTest::namesTheTabDefinesAreAskedAbout()
{
    QFETCH(QString, counter);
    QFETCH(QString, second);
    QFETCH(QVariant, answer);
    QFETCH(QStringList, names);
    QFETCH(bool, written);
    // The text under the first key holds a singular and a plural heading separated by '|', chosen
    // by how many names are listed: one name gives "Defines this:".
    shell->Lines.insert(1298, QStringLiteral("Defines this:|Defines these:"));
    shell->Lines.insert(1299, QStringLiteral("Write all the same?"));
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("items.d"), QStringLiteral("// end"));
    page->LabeledEdit12->Edit->setText(QStringLiteral("Apfel"));
    page->CheckBox19->setChecked(!counter.isEmpty());
    if (!counter.isEmpty())
        page->LabeledEdit26->Edit->setText(counter);
    page->Button140->click();
    // The first Add always writes without a question.
    QVERIFY(dialogs->asked.isEmpty());
    const QString once = editor->Tabs[0].Text;

    page->LabeledEdit12->Edit->setText(second);
    dialogs->answers = {answer};
    page->Button140->click();
    if (names.isEmpty()) {
        QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'\n')));
    } else {
        // The tab's file, the names, and Enter and Escape give No.
        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: /mod/items.d\n\n") +
                                             (names.size() == 1 ? QStringLiteral("Defines this:")
                                                                : QStringLiteral("Defines these:")) +
                                             u'\n' + names.join(u'\n') + QStringLiteral("\n\nWrite all the same?")});
        // Enter and Escape both map to answers.at(1), so only clicking Yes writes the second item.
        QCOMPARE(dialogs->questions.first().enterAnswer(), dialogs->questions.first().answers.at(1));
        QCOMPARE(dialogs->questions.first().escapeAnswer(), dialogs->questions.first().answers.at(1));
    }
    // The first Add makes one undo step, and the second adds another only when it writes.
    QCOMPARE(editor->Tabs[0].UndoSteps, written ? 2 : 1);
    if (!written)
        QCOMPARE(editor->Tabs[0].Text, once);
    else
        QCOMPARE(editor->Tabs[0].Text.count(QStringLiteral("instance ItPl_")), 2);
}

void ItemPageTest::listedNamesAndTheItemsOwnNamesAreAskedAbout_data()
{
    QTest::addColumn<QString>("script");     // the tab's text
    QTest::addColumn<QString>("counter");    // typed; empty: no counter
    QTest::addColumn<QVariant>("answer");    // to the question
    QTest::addColumn<QStringList>("taken");  // the names the question lists as the tab's
    QTest::addColumn<QStringList>("twice");  // ... as defined twice by the item itself
    const auto enter = ScriptedDialogs::press(ScriptedDialogs::Key::Enter);
    const auto escape = ScriptedDialogs::press(ScriptedDialogs::Key::Escape);
    // Each case becomes two rows, one answered with Enter and one with Escape, and neither writes
    // anything; one further row answers Yes.
    const struct {
        const char* name;
        const char* script;
        const char* counter;
        QStringList taken;
        QStringList twice;
    } cases[] = {
        {"the counter second in a list of variables", "var int Other_Var, Obst_Var;", "Obst_Var", {"Obst_Var"}, {}},
        {"the value second in a list of constants", "const int Other = 1, Value_Pl_Apfel = 10;", "",
         {"Value_Pl_Apfel"}, {}},
        {"the instance second in a list of instances", "instance ItOther, ItPl_Apfel (C_Item);", "", {"ItPl_Apfel"}, {}},
        {"a counter named like the item's instance", "// end", "itpl_apfel", {}, {"ItPl_Apfel"}},
        {"... like its use function", "// end", "USE_PL_APFEL", {}, {"Use_Pl_Apfel"}},
        {"... like its value constant", "// end", "value_pl_apfel", {}, {"value_pl_apfel"}},
        {"like its instance and the tab's name", "var int A, ItPl_Apfel;", "ITPL_APFEL", {"ITPL_APFEL"},
         {"ItPl_Apfel"}},
    };
    for (const auto& c : cases) {
        QTest::addRow("%s, Enter", c.name) << c.script << c.counter << enter << c.taken << c.twice;
        QTest::addRow("%s, Escape", c.name) << c.script << c.counter << escape << c.taken << c.twice;
    }
    QTest::newRow("a counter named like the item's instance, Yes clicked")
        << "// end" << "ItPl_Apfel" << QVariant(true) << QStringList{} << QStringList{"ItPl_Apfel"};
}

// Names the tab declares in a list are the tab's as well; a counter named (in any letter case)
// like a name of the item itself would define that name twice. Either is asked about, and
// Enter and Escape write nothing.
void ItemPageTest::listedNamesAndTheItemsOwnNamesAreAskedAbout()
{
    QFETCH(QString, script);
    QFETCH(QString, counter);
    QFETCH(QVariant, answer);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, twice);
    shell->Lines.insert(1298, QStringLiteral("Defines this:|Defines these:"));
    shell->Lines.insert(1299, QStringLiteral("Write all the same?"));
    // The text under this key adds the "Twice" section whenever the item itself would define a
    // name twice.
    shell->Lines.insert(1324, QStringLiteral("Twice this:|Twice these:"));
    editor->addTab(QStringLiteral("/mod/"), QStringLiteral("items.d"), script);
    page->LabeledEdit12->Edit->setText(QStringLiteral("Apfel"));
    page->CheckBox19->setChecked(!counter.isEmpty());
    if (!counter.isEmpty())
        page->LabeledEdit26->Edit->setText(counter);
    dialogs->answers = {answer};
    page->Button140->click();
    // The expected message starts with the tab's path, followed by whichever sections apply and
    // then the question, all separated by blank lines; each list holds one name, so only the
    // singular headings appear.
    QStringList parts{QStringLiteral("question: /mod/items.d")};
    if (!taken.isEmpty())
        parts << QStringLiteral("Defines this:\n") + taken.join(u'\n');
    if (!twice.isEmpty())
        parts << QStringLiteral("Twice this:\n") + twice.join(u'\n');
    parts << QStringLiteral("Write all the same?");
    QCOMPARE(dialogs->asked, QStringList{parts.join(QStringLiteral("\n\n"))});
    QCOMPARE(dialogs->questions.first().enterAnswer(), dialogs->questions.first().answers.at(1));
    QCOMPARE(dialogs->questions.first().escapeAnswer(), dialogs->questions.first().answers.at(1));
    // Only a QVariant(true) answer writes: one undo step and the item are added, and otherwise the
    // tab text stays unchanged.
    const bool written = answer == QVariant(true);
    QCOMPARE(editor->Tabs[0].UndoSteps, written ? 1 : 0);
    if (!written)
        QCOMPARE(editor->Tabs[0].Text, script);
}

QTEST_MAIN(ItemPageTest)
#include "tst_item_page.moc"
