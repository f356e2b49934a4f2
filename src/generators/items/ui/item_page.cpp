/*
 * Builds the Item page of the generator notebook as a scrolling form and turns its fields into
 * item script lines. The constructor creates every widget and sets the design-time state, and
 * connects the handlers only at the end, so its own setup triggers none of them. Choosing a kind
 * clears the ticks, applies that kind's preset and recolours the markers. Each tick enables the
 * fields that belong to it, and at most four of the eight effect and text ticks stay on together.
 * Add reads the page into a TItemForm and lets buildItem produce the lines. It fills empty edits
 * with the values used, then inserts the lines into the active editor tab unless a problem or a
 * name check stops it.
 */
#include "generators/items/ui/item_page.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/link_label.h"
#include "editor/editor_service.h"
#include "generators/items/ui/generator_page_parts.h"
#include "generators/npc/ui/page_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vx;

// Marker colours: green where the chosen kind's itemMarkers entry is true, red for the rest.
const QColor TItemPage::MarkerGreen(0x00, 0x80, 0x00);
const QColor TItemPage::MarkerRed(0xFF, 0x00, 0x00);

namespace {

// Language lines of the page's own texts.
constexpr int LineNotANumber = 1206;
// Its English text holds %1, which Refused replaces with the counter name in the edit.
constexpr int LineCounterIsALocal = 1447;
constexpr const char* CounterIsALocalEnglish =
    "\"%1\" is also the name of a variable that the item's use function declares for itself: the counter "
    "would count that variable and never move. Please choose another name.";

QLabel* marker(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // A fixed patch 21 wide, the width the description text rows leave empty so that their boxes
    // line up.
    l->setFixedSize(21, 24);
    return l;
}

}  // namespace

TItemPage::TItemPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet7"));
    // ScrollingContent returns the layout of the scrolled panel. Its parent widget is the one
    // every control below is created in.
    QVBoxLayout* v = ScrollingContent(this, QStringLiteral("PanelItem"), 4, 6, QStringLiteral("ScrollBoxItem"));
    QWidget* content = v->parentWidget();

    // Kind and Add.
    ComboBox7 = pageCombo(content, QStringLiteral("ComboBox7"), itemKindTexts());
    Button140 = new QPushButton(QStringLiteral("Add"), content);
    Button140->setObjectName(QStringLiteral("Button140"));
    v->addLayout(row({ComboBox7, Button140}, 0));

    // What the item is.
    LabeledEdit12 = pageEdit(content, QStringLiteral("LabeledEdit12"), QStringLiteral("Item Identifier:"),
                             QStringLiteral("Item_01"));
    LabeledEdit13 = pageEdit(content, QStringLiteral("LabeledEdit13"), QStringLiteral("Item Name:"),
                             QStringLiteral("My item"));
    LabeledEdit14 = pageEdit(content, QStringLiteral("LabeledEdit14"), QStringLiteral("Item Value:"),
                             QStringLiteral("10"), true);
    ComboBox8 = pageCombo(content, QStringLiteral("ComboBox8"), itemTypeTexts());
    // This is set before the handlers are connected, so choosing the food type does not yet pick a
    // material.
    ComboBox8->setCurrentIndex(TypeFood);
    ComboBox9 = pageCombo(content, QStringLiteral("ComboBox9"), materialTexts());
    ComboBox14 = pageCombo(content, QStringLiteral("ComboBox14"), wearTexts());
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(LabeledEdit12, 0, 0);
    grid->addWidget(LabeledEdit13, 0, 1);
    grid->addWidget(LabeledEdit14, 1, 0);
    grid->addWidget(captioned(content, QStringLiteral("Label29"), QStringLiteral("Item Type:"), ComboBox8), 1, 1);
    grid->addWidget(captioned(content, QStringLiteral("Label30"), QStringLiteral("Material:"), ComboBox9), 2, 0);
    grid->addWidget(captioned(content, QStringLiteral("Label23"), QStringLiteral("Wear"), ComboBox14), 2, 1);
    v->addLayout(grid);

    // Effects.
    v->addWidget(separatorLine(content));
    // Clear runs Label27Click, the same reset a kind change starts with.
    auto* clear = new TLinkLabel(QStringLiteral("Clear"), content);
    clear->setObjectName(QStringLiteral("Label27"));
    connect(clear, &TLinkLabel::clicked, this, &TItemPage::Label27Click);
    Label28 = new QLabel(QStringLiteral("Max. effects"), content);
    Label28->setObjectName(QStringLiteral("Label28"));
    Label28->setStyleSheet(QStringLiteral("color: #ff7a6b; font-weight: bold;"));
    // Hidden until IsTooMuchEffectsChecked counts more than four ticks.
    Label28->setVisible(false);
    v->addLayout(row({clear, Label28}, -1));

    const char* const markerNames[MarkerCount] = {"Label37", "Label38", "Label39", "Label40", "Label41", "Label42",
                                                  "Label43", "Label44", "Label45", "Label46", "Label51", "Label66"};
    for (int i = 0; i < MarkerCount; ++i)
        Markers[i] = marker(content, QLatin1String(markerNames[i]));

    CheckBox7 = pageCheck(content, QStringLiteral("CheckBox7"));
    CheckBox8 = pageCheck(content, QStringLiteral("CheckBox8"));
    CheckBox9 = pageCheck(content, QStringLiteral("CheckBox9"));
    CheckBox10 = pageCheck(content, QStringLiteral("CheckBox10"));
    CheckBox12 = pageCheck(content, QStringLiteral("CheckBox12"));
    CheckBox16 = pageCheck(content, QStringLiteral("CheckBox16"));
    CheckBox17 = pageCheck(content, QStringLiteral("CheckBox17"));
    LabeledEdit15 = pageEdit(content, QStringLiteral("LabeledEdit15"), QStringLiteral("Life:"), QStringLiteral("10"), true);
    LabeledEdit16 = pageEdit(content, QStringLiteral("LabeledEdit16"), QStringLiteral("Mana:"), QStringLiteral("10"), true);
    LabeledEdit17 = pageEdit(content, QStringLiteral("LabeledEdit17"), QStringLiteral("Strength:"), QStringLiteral("1"), true);
    LabeledEdit18 = pageEdit(content, QStringLiteral("LabeledEdit18"), QStringLiteral("Dexterity:"), QStringLiteral("1"), true);
    LabeledEdit19 = pageEdit(content, QStringLiteral("LabeledEdit19"), QStringLiteral("Speed-ms:"), QStringLiteral("15000"),
                             true);
    auto* maxLife = toggleLabel(content, QStringLiteral("Label24"), QStringLiteral("Max"), CheckBox16);
    auto* maxMana = toggleLabel(content, QStringLiteral("Label36"), QStringLiteral("Max"), CheckBox17);
    auto* effects = new QGridLayout;
    effects->setHorizontalSpacing(4);
    effects->setVerticalSpacing(2);
    // There is one grid row per effect: marker, tick and amount. Life and Mana also get a Max tick
    // with a clickable caption. The amount column takes the spare width.
    const struct {
        QLabel* Marker;
        QCheckBox* Box;
        TLabeledEdit* Edit;
        QCheckBox* Max;
        QLabel* MaxLabel;
    } effectRows[] = {
        {Markers[0], CheckBox7, LabeledEdit15, CheckBox16, maxLife},
        {Markers[1], CheckBox8, LabeledEdit16, CheckBox17, maxMana},
        {Markers[2], CheckBox9, LabeledEdit17, nullptr, nullptr},
        {Markers[3], CheckBox10, LabeledEdit18, nullptr, nullptr},
        {Markers[4], CheckBox12, LabeledEdit19, nullptr, nullptr},
    };
    int r = 0;
    for (const auto& e : effectRows) {
        effects->addWidget(e.Marker, r, 0, Qt::AlignBottom);
        effects->addWidget(e.Box, r, 1, Qt::AlignBottom);
        effects->addWidget(e.Edit, r, 2);
        if (e.Max)
            effects->addLayout(row({e.Max, e.MaxLabel}, -1), r, 3, Qt::AlignBottom);
        ++r;
    }
    effects->setColumnStretch(2, 1);
    v->addLayout(effects);

    CheckBox11 = pageCheck(content, QStringLiteral("CheckBox11"));
    CheckBox18 = pageCheck(content, QStringLiteral("CheckBox18"));
    CheckBox20 = pageCheck(content, QStringLiteral("CheckBox20"));
    auto* switches = new QGridLayout;
    switches->setHorizontalSpacing(4);
    switches->addLayout(row({Markers[5], CheckBox11, toggleLabel(content, QStringLiteral("Label25"),
                                                                 QStringLiteral("Slow Time"), CheckBox11)}, -1), 0, 0);
    switches->addLayout(row({Markers[6], CheckBox18, toggleLabel(content, QStringLiteral("Label31"),
                                                                 QStringLiteral("Sound"), CheckBox18)}, -1), 0, 1);
    switches->addLayout(row({Markers[7], CheckBox20, toggleLabel(content, QStringLiteral("Label32"),
                                                                 QStringLiteral("Funct"), CheckBox20)}, -1), 1, 0);
    v->addLayout(switches);

    // Use counter.
    CheckBox19 = pageCheck(content, QStringLiteral("CheckBox19"), QStringLiteral("Use counter"));
    v->addLayout(row({Markers[8], CheckBox19}, -1));
    LabeledEdit24 = pageEdit(content, QStringLiteral("LabeledEdit24"), QStringLiteral("Uses 1:"), QStringLiteral("10"), true);
    LabeledEdit25 = pageEdit(content, QStringLiteral("LabeledEdit25"), QStringLiteral("Uses 2:"), QStringLiteral("20"), true);
    LabeledEdit23 = pageEdit(content, QStringLiteral("LabeledEdit23"), QStringLiteral("Uses 3:"), QStringLiteral("30"), true);
    LabeledEdit26 = pageEdit(content, QStringLiteral("LabeledEdit26"), QStringLiteral("Counter variable:"),
                             QStringLiteral("Item_01_Var"));
    ComboBox10 = pageCombo(content, QStringLiteral("ComboBox10"),
                           {QStringLiteral("Life"), QStringLiteral("Mana"), QStringLiteral("Strength"),
                            QStringLiteral("Dexterity")});
    // Index 2 is Strength, the attribute the counter raises by default.
    ComboBox10->setCurrentIndex(2);
    auto* counter = new QGridLayout;
    counter->setHorizontalSpacing(4);
    counter->addWidget(LabeledEdit24, 0, 0);
    counter->addWidget(LabeledEdit25, 0, 1);
    counter->addWidget(LabeledEdit23, 0, 2);
    counter->addWidget(LabeledEdit26, 1, 0, 1, 2);
    counter->addWidget(captioned(content, QStringLiteral("LabelCounterRaise"), QStringLiteral("Raises"), ComboBox10), 1, 2);
    v->addLayout(counter);

    // Document.
    CheckBox32 = pageCheck(content, QStringLiteral("CheckBox32"), QStringLiteral("Document"));
    ComboBox16 = pageCombo(content, QStringLiteral("ComboBox16"), documentTexts());
    // Stretch 2 lets the document list take the spare width of the row.
    v->addLayout(row({Markers[11], CheckBox32, ComboBox16}, 2));

    // Free description texts.
    CheckBox13 = pageCheck(content, QStringLiteral("CheckBox13"));
    CheckBox14 = pageCheck(content, QStringLiteral("CheckBox14"));
    CheckBox15 = pageCheck(content, QStringLiteral("CheckBox15"));
    LabeledEdit20 = pageEdit(content, QStringLiteral("LabeledEdit20"), QStringLiteral("Text 1:"), QStringLiteral("Text 1"));
    LabeledEdit21 = pageEdit(content, QStringLiteral("LabeledEdit21"), QStringLiteral("Text 2:"), QStringLiteral("Text 2"));
    LabeledEdit22 = pageEdit(content, QStringLiteral("LabeledEdit22"), QStringLiteral("Text 3:"), QStringLiteral("Text 3"));
    auto* texts = new QGridLayout;
    texts->setHorizontalSpacing(4);
    texts->setVerticalSpacing(2);
    const std::pair<QCheckBox*, TLabeledEdit*> textRows[] = {
        {CheckBox13, LabeledEdit20}, {CheckBox14, LabeledEdit21}, {CheckBox15, LabeledEdit22}};
    r = 0;
    for (const auto& [box, edit] : textRows) {
        // An empty cell as wide as a marker keeps these boxes in the same column as the marked
        // effect boxes above.
        texts->addItem(new QSpacerItem(21, 1), r, 0);
        texts->addWidget(box, r, 1, Qt::AlignBottom);
        texts->addWidget(edit, r, 2);
        ++r;
    }
    texts->setColumnStretch(2, 1);
    v->addLayout(texts);

    // Damage.
    v->addWidget(separatorLine(content));
    CheckBox21 = pageCheck(content, QStringLiteral("CheckBox21"));
    // Clicking the caption toggles the box, so CheckBox21Change runs just as it would for a click
    // on the box.
    auto* damageCaption = toggleLabel(content, QStringLiteral("Label35"), QStringLiteral("Damage"), CheckBox21);
    v->addLayout(row({Markers[9], CheckBox21, damageCaption}, -1));
    ComboBox15 = pageCombo(content, QStringLiteral("ComboBox15"), damageTypeTexts());
    LabeledEdit27 = pageEdit(content, QStringLiteral("LabeledEdit27"), QStringLiteral("Damage"), QStringLiteral("10"), true);
    ComboBox13 = pageCombo(content, QStringLiteral("ComboBox13"), munitionTexts());
    // The box is editable, so a munition can be typed, but NoInsert keeps typed text out of the
    // list. ReadForm then treats typed text as no munition unless it matches the selected item.
    ComboBox13->setEditable(true);
    ComboBox13->setInsertPolicy(QComboBox::NoInsert);
    Label48 = new QLabel(QStringLiteral("Type"), content);
    Label48->setObjectName(QStringLiteral("Label48"));
    Label47 = new QLabel(QStringLiteral("Munition"), content);
    Label47->setObjectName(QStringLiteral("Label47"));
    auto* damage = new QGridLayout;
    damage->setHorizontalSpacing(6);
    damage->addWidget(captioned(content, Label48, ComboBox15), 0, 0);
    damage->addWidget(LabeledEdit27, 0, 1);
    damage->addWidget(captioned(content, Label47, ComboBox13), 1, 0, 1, 2);
    damage->setColumnStretch(0, 3);
    damage->setColumnStretch(1, 2);
    v->addLayout(damage);

    // Conditions.
    Label49 = new QLabel(QStringLiteral("Conditions"), content);
    Label49->setObjectName(QStringLiteral("Label49"));
    v->addWidget(Label49);
    const char* const conditionLabels[4] = {"Strength:", "Dexterity:", "Life:", "Mana:"};
    auto* conditions = new QGridLayout;
    conditions->setHorizontalSpacing(6);
    conditions->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        // The edits are named LabeledEdit28 to LabeledEdit31 and placed two per row: i / 2 gives
        // the row and i % 2 the column. So Mana, at i = 3, lands at row 1, column 1.
        Conditions[i] = pageEdit(content, QStringLiteral("LabeledEdit%1").arg(28 + i), QLatin1String(conditionLabels[i]),
                                 QStringLiteral("0"), true);
        conditions->addWidget(Conditions[i], i / 2, i % 2);
    }
    v->addLayout(conditions);
    const char* const presetCaptions[5] = {"None", "Str", "Dex", "Life", "Man"};
    QList<QWidget*> presetRow;
    for (int i = 0; i < 5; ++i) {
        // The buttons are named Button200 to Button204. The row's Stretch of -2 gives all five an
        // equal share of the width.
        ConditionButtons[i] = pageButton(content, QStringLiteral("Button%1").arg(200 + i), QLatin1String(presetCaptions[i]));
        presetRow << ConditionButtons[i];
    }
    v->addLayout(row(presetRow, -2));

    // Equip bonus.
    v->addWidget(separatorLine(content));
    CheckBox22 = pageCheck(content, QStringLiteral("CheckBox22"));
    auto* equipCaption = toggleLabel(content, QStringLiteral("Label50"), QStringLiteral("Equip Bonus"), CheckBox22);
    Button205 = pageButton(content, QStringLiteral("Button205"), QStringLiteral("None"));
    v->addLayout(row({Markers[10], CheckBox22, equipCaption, Button205}, 2));
    const char* const bonusLabels[8] = {"Strength:", "Dexterity:", "Life:", "Mana:", "Edge", "Point", "Magic", "Fire"};
    auto* bonuses = new QGridLayout;
    bonuses->setHorizontalSpacing(6);
    bonuses->setVerticalSpacing(2);
    for (int i = 0; i < 8; ++i) {
        Bonuses[i] = pageEdit(content, QStringLiteral("LabeledEdit%1").arg(32 + i), QLatin1String(bonusLabels[i]),
                              QStringLiteral("0"), true);
        // The grid is filled column by column: i % 4 gives the row and i / 4 the column. So the
        // four attributes stand on the left and Edge to Fire on the right. Point, at i = 5, goes
        // to row 1, column 1.
        bonuses->addWidget(Bonuses[i], i % 4, i / 4);
    }
    v->addLayout(bonuses);
    v->addStretch(1);

    // Design-time state: the food colouring; the option fields wait for their boxes.
    SetColors(itemMarkers(0));
    // These start disabled because none of their ticks is on yet; the toggled handlers enable
    // them.
    for (QWidget* w : std::initializer_list<QWidget*>{
             LabeledEdit15, LabeledEdit16, LabeledEdit17, LabeledEdit18, LabeledEdit19, CheckBox16, CheckBox17,
             LabeledEdit20, LabeledEdit21, LabeledEdit22, LabeledEdit23, LabeledEdit24, LabeledEdit25, LabeledEdit26,
             ComboBox10, ComboBox16, ComboBox15, LabeledEdit27, ComboBox13, Label47, Label48})
        w->setEnabled(false);
    for (QPushButton* b : ConditionButtons)
        b->setEnabled(false);
    for (TLabeledEdit* e : Bonuses)
        e->setEnabled(false);

    // Handlers. Boxes answer their toggled signal, so a tick made in code acts like a click.
    connect(Button140, &QPushButton::clicked, this, &TItemPage::Button140Click);
    // currentIndexChanged fires only when the index really changes, so setting the index already
    // shown runs no handler.
    connect(ComboBox7, &QComboBox::currentIndexChanged, this, &TItemPage::ComboBox7Change);
    connect(ComboBox8, &QComboBox::currentIndexChanged, this, &TItemPage::ComboBox8Change);
    connect(ComboBox15, &QComboBox::currentIndexChanged, this, &TItemPage::ComboBox15Change);
    const std::pair<QCheckBox*, QList<QWidget*>> effectFields[] = {
        {CheckBox7, {LabeledEdit15, CheckBox16}}, {CheckBox8, {LabeledEdit16, CheckBox17}},
        {CheckBox9, {LabeledEdit17}},             {CheckBox10, {LabeledEdit18}},
        {CheckBox12, {LabeledEdit19}},            {CheckBox13, {LabeledEdit20}},
        {CheckBox14, {LabeledEdit21}},            {CheckBox15, {LabeledEdit22}},
    };
    for (const auto& [box, list] : effectFields) {
        // The field list is copied into the lambda because the array is a local of the
        // constructor.
        connect(box, &QCheckBox::toggled, this, [this, box = box, list = list] {
            // Unchecking here emits toggled again, so this lambda runs a second time with the box
            // off before the outer run disables the fields. Worked: with four ticks on, a fifth
            // makes five, so the label shows and the fifth tick is undone. The nested run then
            // counts four and leaves the label shown.
            if (IsTooMuchEffectsChecked())
                box->setChecked(false);
            for (QWidget* w : list)
                w->setEnabled(box->isChecked());
        });
    }
    // Stored before the connection, so the first edit compares the counter against the starting
    // identifier.
    identifier_ = LabeledEdit12->Edit->text();
    connect(LabeledEdit12->Edit, &QLineEdit::textChanged, this, &TItemPage::IdentifierChanged);
    connect(CheckBox19, &QCheckBox::toggled, this, &TItemPage::CheckBox19Change);
    connect(CheckBox21, &QCheckBox::toggled, this, &TItemPage::CheckBox21Change);
    connect(CheckBox22, &QCheckBox::toggled, this, &TItemPage::CheckBox22Change);
    connect(CheckBox32, &QCheckBox::toggled, this, &TItemPage::CheckBox32Change);
    connect(ConditionButtons[0], &QPushButton::clicked, this, &TItemPage::Button200Click);
    connect(ConditionButtons[1], &QPushButton::clicked, this, &TItemPage::Button201Click);
    connect(ConditionButtons[2], &QPushButton::clicked, this, &TItemPage::Button202Click);
    connect(ConditionButtons[3], &QPushButton::clicked, this, &TItemPage::Button203Click);
    connect(ConditionButtons[4], &QPushButton::clicked, this, &TItemPage::Button204Click);
    connect(Button205, &QPushButton::clicked, this, &TItemPage::Button205Click);
}

QList<QCheckBox*> TItemPage::EffectBoxes() const
{
    // The Max ticks are not in this list, so they never count toward the limit of four.
    return {CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox12, CheckBox13, CheckBox14, CheckBox15};
}

bool TItemPage::IsTooMuchEffectsChecked()
{
    int ticked = 0;
    for (QCheckBox* b : EffectBoxes())
        ticked += b->isChecked() ? 1 : 0;
    // At exactly four the label keeps its state. So the warning raised by a refused fifth tick
    // stays until the count drops to three.
    if (ticked > 4) {
        Label28->setVisible(true);
        return true;
    }
    if (ticked < 4)
        Label28->setVisible(false);
    return false;
}

void TItemPage::SetColors(const std::array<bool, MarkerCount>& Green)
{
    // Green must hold one entry per marker.
    for (int i = 0; i < MarkerCount; ++i)
        paintMarker(Markers[i], Green[i] ? MarkerGreen : MarkerRed);
}

void TItemPage::ComboBox7Change()
{
    const int kind = ComboBox7->currentIndex();
    // Clearing first means the preset starts from no ticks. Each unchecking runs its handler and
    // disables the matching fields again.
    Label27Click();
    const ItemKindPreset p = itemKindPreset(kind);
    // The type is set before the material. A type change runs ComboBox8Change, which may pick a
    // material, and the preset's material then overrides it.
    ComboBox8->setCurrentIndex(p.ItemType);
    ComboBox9->setCurrentIndex(p.Material);
    ComboBox13->setCurrentIndex(p.Munition);
    ComboBox14->setCurrentIndex(p.Wear);
    if (p.TickLife) {
        // Ticking runs the effect handler, which enables the amount edit; the default amount is
        // then written into it.
        CheckBox7->setChecked(true);
        LabeledEdit15->Edit->setText(QStringLiteral("10"));
    }
    if (p.TickMana) {
        CheckBox8->setChecked(true);
        LabeledEdit16->Edit->setText(QStringLiteral("10"));
    }
    if (p.TickSpeed) {
        CheckBox12->setChecked(true);
        LabeledEdit19->Edit->setText(QStringLiteral("15000"));
    }
    if (!p.Value.isEmpty())
        LabeledEdit14->Edit->setText(p.Value);
    if (p.TickDamage) {
        CheckBox21->setChecked(true);
        // The damage type is set before the weapon munition for the same reason. ComboBox15Change
        // picks a munition, and a non-negative WeaponMunition replaces it.
        if (p.DamageType >= 0)
            ComboBox15->setCurrentIndex(p.DamageType);
        LabeledEdit27->Edit->setText(p.Damage);
        if (p.WeaponMunition >= 0)
            ComboBox13->setCurrentIndex(p.WeaponMunition);
        // Preset 0 puts 10 into the Strength condition and preset 1 into Dexterity. Any other
        // value leaves the conditions at the 0 that Label27Click wrote.
        if (p.ConditionPreset == 0)
            Button201Click();
        else if (p.ConditionPreset == 1)
            Button202Click();
    }
    if (!p.ManaCondition.isEmpty())
        Conditions[3]->Edit->setText(p.ManaCondition);
    if (p.TickEquip)
        CheckBox22->setChecked(true);
    if (p.TickFunct)
        CheckBox20->setChecked(true);
    if (p.TickDocument) {
        CheckBox32->setChecked(true);
        ComboBox16->setCurrentIndex(DocumentBook);
    }
    SetColors(itemMarkers(kind));
}

void TItemPage::ComboBox8Change()
{
    const int material = materialOfItemType(ComboBox8->currentIndex());
    // A negative result means the type has no fixed material, and the current one stays.
    if (material >= 0)
        ComboBox9->setCurrentIndex(material);
}

void TItemPage::ComboBox15Change()
{
    ComboBox13->setCurrentIndex(munitionOfDamageType(ComboBox15->currentIndex()));
}

void TItemPage::Label27Click()
{
    // Unchecking through setChecked fires each box's toggled handler, which disables the matching
    // fields. Amounts, bonuses and texts keep their text.
    for (QCheckBox* b : {CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox12, CheckBox16, CheckBox17, CheckBox11,
                         CheckBox18, CheckBox20, CheckBox19, CheckBox21, CheckBox22, CheckBox13, CheckBox14, CheckBox15})
        b->setChecked(false);
    for (TLabeledEdit* e : Conditions)
        e->Edit->setText(QStringLiteral("0"));
    CheckBox32->setChecked(false);
    ComboBox16->setCurrentIndex(DocumentNone);
}

void TItemPage::CheckBox19Change()
{
    LabeledEdit24->setEnabled(CheckBox19->isChecked());
    // The other counter fields follow the first one's enabled state. Each toggle, on or off, also
    // sets the counter name to the identifier plus _Var.
    for (QWidget* w : std::initializer_list<QWidget*>{LabeledEdit25, LabeledEdit23, LabeledEdit26, ComboBox10})
        w->setEnabled(LabeledEdit24->isEnabled());
    LabeledEdit26->Edit->setText(LabeledEdit12->Edit->text() + QStringLiteral("_Var"));
}

void TItemPage::IdentifierChanged(const QString& Identifier)
{
    // Two items made in a row must not share their counter: a name the user typed stays. An
    // empty counter takes the identifier's name when the item is added, so it follows too.
    const auto madeFrom = [](const QString& Id) { return Id.isEmpty() ? QString() : Id + QStringLiteral("_Var"); };
    if (LabeledEdit26->Edit->text() == madeFrom(identifier_))
        LabeledEdit26->Edit->setText(madeFrom(Identifier));
    identifier_ = Identifier;
}

void TItemPage::CheckBox21Change()
{
    const bool on = CheckBox21->isChecked();
    // Label49 heads the conditions, so it is switched together with the damage fields and the
    // preset buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{LabeledEdit27, ComboBox13, ComboBox15, Label47, Label48, Label49})
        w->setEnabled(on);
    for (QPushButton* b : ConditionButtons)
        b->setEnabled(on);
}

void TItemPage::CheckBox22Change()
{
    for (TLabeledEdit* e : Bonuses)
        e->setEnabled(CheckBox22->isChecked());
}

void TItemPage::CheckBox32Change() { ComboBox16->setEnabled(CheckBox32->isChecked()); }

// None sets all four conditions to 0. Each other preset button sets only its own condition to 10
// and leaves the rest.
void TItemPage::Button200Click()
{
    for (TLabeledEdit* e : Conditions)
        e->Edit->setText(QStringLiteral("0"));
}
void TItemPage::Button201Click() { Conditions[0]->Edit->setText(QStringLiteral("10")); }
void TItemPage::Button202Click() { Conditions[1]->Edit->setText(QStringLiteral("10")); }
void TItemPage::Button203Click() { Conditions[2]->Edit->setText(QStringLiteral("10")); }
void TItemPage::Button204Click() { Conditions[3]->Edit->setText(QStringLiteral("10")); }
void TItemPage::Button205Click()
{
    for (TLabeledEdit* e : Bonuses)
        e->Edit->setText(QStringLiteral("0"));
}

TItemForm TItemPage::ReadForm() const
{
    TItemForm f;
    f.Kind = ComboBox7->currentIndex();
    f.KindText = ComboBox7->currentText();
    f.Identifier = LabeledEdit12->Edit->text();
    f.Name = LabeledEdit13->Edit->text();
    f.Value = LabeledEdit14->Edit->text();
    f.ItemType = ComboBox8->currentIndex();
    f.Material = ComboBox9->currentIndex();
    f.Wear = ComboBox14->currentIndex();
    f.Life = CheckBox7->isChecked();
    f.LifeAmount = LabeledEdit15->Edit->text();
    f.LifeMax = CheckBox16->isChecked();
    f.Mana = CheckBox8->isChecked();
    f.ManaAmount = LabeledEdit16->Edit->text();
    f.ManaMax = CheckBox17->isChecked();
    f.Strength = CheckBox9->isChecked();
    f.StrengthAmount = LabeledEdit17->Edit->text();
    f.Dexterity = CheckBox10->isChecked();
    f.DexterityAmount = LabeledEdit18->Edit->text();
    f.Speed = CheckBox12->isChecked();
    f.SpeedMs = LabeledEdit19->Edit->text();
    f.SlowTime = CheckBox11->isChecked();
    f.Sound = CheckBox18->isChecked();
    f.Funct = CheckBox20->isChecked();
    f.Counter = CheckBox19->isChecked();
    f.Threshold1 = LabeledEdit24->Edit->text();
    f.Threshold2 = LabeledEdit25->Edit->text();
    f.Threshold3 = LabeledEdit23->Edit->text();
    f.CounterName = LabeledEdit26->Edit->text();
    f.CounterAttribute = ComboBox10->currentIndex();
    f.Document = CheckBox32->isChecked();
    f.DocumentKind = ComboBox16->currentIndex();
    f.Damage = CheckBox21->isChecked();
    f.DamageType = ComboBox15->currentIndex();
    f.DamageAmount = LabeledEdit27->Edit->text();
    // A text typed into the munition box counts only when it is the selected list item.
    const int munition = ComboBox13->currentIndex();
    // Worked: with a list item at index 2 selected and its text then edited, the texts differ and
    // the result is -1. If the text is left unchanged, the result is 2.
    f.Munition = munition >= 0 && ComboBox13->currentText() == ComboBox13->itemText(munition) ? munition : -1;
    for (int i = 0; i < 4; ++i)
        f.Conditions[i] = Conditions[i]->Edit->text();
    f.Equip = CheckBox22->isChecked();
    for (int i = 0; i < 8; ++i)
        f.Bonuses[i] = Bonuses[i]->Edit->text();
    f.TextOn = {CheckBox13->isChecked(), CheckBox14->isChecked(), CheckBox15->isChecked()};
    f.Texts = {LabeledEdit20->Edit->text(), LabeledEdit21->Edit->text(), LabeledEdit22->Edit->text()};
    return f;
}

TLabeledEdit* TItemPage::FieldEdit(int Field) const
{
    // Field is an ItemField value passed as an int. The named edits are matched first. Then the
    // four conditions, eight bonuses and three texts are found by their offset from Condition0,
    // Bonus0 and Text0. Worked: Bonus0 + 5 gives Bonuses[5], and a value outside every range gives
    // nullptr.
    switch (ItemField(Field)) {
    case ItemField::Identifier: return LabeledEdit12;
    case ItemField::Name: return LabeledEdit13;
    case ItemField::Value: return LabeledEdit14;
    case ItemField::LifeAmount: return LabeledEdit15;
    case ItemField::ManaAmount: return LabeledEdit16;
    case ItemField::StrengthAmount: return LabeledEdit17;
    case ItemField::DexterityAmount: return LabeledEdit18;
    case ItemField::SpeedMs: return LabeledEdit19;
    case ItemField::Threshold1: return LabeledEdit24;
    case ItemField::Threshold2: return LabeledEdit25;
    case ItemField::Threshold3: return LabeledEdit23;
    case ItemField::Damage: return LabeledEdit27;
    case ItemField::CounterName: return LabeledEdit26;
    default: break;
    }
    const int condition = Field - int(ItemField::Condition0);
    if (condition >= 0 && condition < 4)
        return Conditions[condition];
    const int bonus = Field - int(ItemField::Bonus0);
    if (bonus >= 0 && bonus < 8)
        return Bonuses[bonus];
    const int text = Field - int(ItemField::Text0);
    const std::array<TLabeledEdit*, 3> texts{LabeledEdit20, LabeledEdit21, LabeledEdit22};
    return text >= 0 && text < 3 ? texts[text] : nullptr;
}

bool TItemPage::Refused(const ItemProblem& Problem)
{
    // Returns false only for a null problem; otherwise the field's message is shown and the caller
    // must not write the item.
    if (Problem.isNull())
        return false;
    // The edit may be nullptr; the message then uses an empty text in place of the field's.
    TLabeledEdit* edit = FieldEdit(Problem.Field);
    if (Problem.Kind == ItemProblemKind::NotAName) {
        refuseField(this, edit, NotAScriptNameMessage(vx::langOr, edit ? edit->Edit->text() : QString()));
        return true;
    }
    if (Problem.Kind == ItemProblemKind::LocalName) {
        QString reason = shellService().langOr(LineCounterIsALocal, CounterIsALocalEnglish);
        refuseField(this, edit, reason.replace(QStringLiteral("%1"), edit ? edit->Edit->text() : QString()));
        return true;
    }
    // A Quote problem gets the quote message; any other kind falls back to the whole-number
    // message.
    const int line = Problem.Kind == ItemProblemKind::Quote ? LineQuoteRefused : LineNotANumber;
    const char* english =
        Problem.Kind == ItemProblemKind::Quote ? QuoteRefusedEnglish : "Please enter a whole number here.";
    refuseField(this, edit, shellService().langOr(line, english));
    return true;
}

void TItemPage::Button140Click()
{
    // Nothing is done without both services or without an open editor tab.
    if (!hasEditorService() || !hasShellService() || editorService().activeTab() < 0)
        return;
    const TItemForm before = ReadForm();
    // buildItem returns the lines, any problem, and in run.Form the form with defaults in place of
    // empty fields.
    const ItemRun run = buildItem(before, StampOf(shellService()));
    // The defaults go back into the edits that were empty.
    const std::pair<TLabeledEdit*, QString> filled[] = {
        {LabeledEdit12, run.Form.Identifier}, {LabeledEdit13, run.Form.Name},       {LabeledEdit15, run.Form.LifeAmount},
        {LabeledEdit16, run.Form.ManaAmount}, {LabeledEdit17, run.Form.StrengthAmount},
        {LabeledEdit18, run.Form.DexterityAmount}, {LabeledEdit19, run.Form.SpeedMs}, {LabeledEdit24, run.Form.Threshold1},
        {LabeledEdit25, run.Form.Threshold2}, {LabeledEdit23, run.Form.Threshold3}, {LabeledEdit26, run.Form.CounterName},
        {LabeledEdit27, run.Form.DamageAmount},
    };
    // Only empty edits are filled, so typed values stay. This happens before the checks, so a
    // refused field already shows the value that was used.
    for (const auto& [edit, text] : filled)
        if (edit->Edit->text().isEmpty())
            edit->Edit->setText(text);
    for (int i = 0; i < 4; ++i)
        if (Conditions[i]->Edit->text().isEmpty())
            Conditions[i]->Edit->setText(run.Form.Conditions[i]);
    for (int i = 0; i < 8; ++i)
        if (Bonuses[i]->Edit->text().isEmpty())
            Bonuses[i]->Edit->setText(run.Form.Bonuses[i]);
    // Either a refused field or a false from MayWriteNamesDefinedAlready leaves the editor
    // unchanged.
    if (Refused(run.Problem) || !MayWriteNamesDefinedAlready(this, run.Lines))
        return;
    editorService().insertLines(run.Lines);
}
