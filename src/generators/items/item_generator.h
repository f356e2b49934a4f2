#pragma once
// The item script generator of the Item page: the page's values in, the lines of a complete
// Daedalus item out (constants, the C_Item instance, and as the options require a use
// function and an equip/unequip pair).

#include "generators/npc/generated_code.h"
#include "generators/items/item_kinds.h"

#include <QString>
#include <QStringList>

#include <array>

namespace vx {

// The values of the Item page as its controls hold them.
struct TItemForm {
    int Kind = 0;                                        // ComboBox7
    QString KindText = QStringLiteral("Plant");          // its current text
    QString Identifier = QStringLiteral("Item_01");      // LabeledEdit12
    QString Name = QStringLiteral("My item");            // LabeledEdit13
    QString Value = QStringLiteral("10");                // LabeledEdit14
    int ItemType = TypeFood;                             // ComboBox8
    int Material = MatLeather;                           // ComboBox9
    int Wear = WearNone;                                 // ComboBox14

    bool Life = false;                                   // CheckBox7 + LabeledEdit15
    QString LifeAmount = QStringLiteral("10");
    bool LifeMax = false;                                // CheckBox16
    bool Mana = false;                                   // CheckBox8 + LabeledEdit16
    QString ManaAmount = QStringLiteral("10");
    bool ManaMax = false;                                // CheckBox17
    bool Strength = false;                               // CheckBox9 + LabeledEdit17
    QString StrengthAmount = QStringLiteral("1");
    bool Dexterity = false;                              // CheckBox10 + LabeledEdit18
    QString DexterityAmount = QStringLiteral("1");
    bool Speed = false;                                  // CheckBox12 + LabeledEdit19
    QString SpeedMs = QStringLiteral("15000");
    bool SlowTime = false;                               // CheckBox11
    bool Sound = false;                                  // CheckBox18
    bool Funct = false;                                  // CheckBox20

    bool Counter = false;                                // CheckBox19
    QString Threshold1 = QStringLiteral("10");           // LabeledEdit24
    QString Threshold2 = QStringLiteral("20");           // LabeledEdit25
    QString Threshold3 = QStringLiteral("30");           // LabeledEdit23
    QString CounterName = QStringLiteral("Item_01_Var"); // LabeledEdit26
    int CounterAttribute = 2;                            // ComboBox10: Life, Mana, Strength, Dexterity

    bool Document = false;                               // CheckBox32
    int DocumentKind = DocumentNone;                     // ComboBox16

    bool Damage = false;                                 // CheckBox21
    int DamageType = DamEdge;                            // ComboBox15
    QString DamageAmount = QStringLiteral("10");         // LabeledEdit27
    int Munition = MunitionNone;                         // ComboBox13; -1 when its text selects no item

    // Strength, dexterity, life, mana needed (LabeledEdit28..31).
    std::array<QString, 4> Conditions{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                      QStringLiteral("0")};
    bool Equip = false;                                  // CheckBox22
    // Strength, dexterity, life, mana, edge, point, magic, fire (LabeledEdit32..39).
    std::array<QString, 8> Bonuses{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};

    std::array<bool, 3> TextOn{false, false, false};     // CheckBox13..15
    std::array<QString, 3> Texts{QStringLiteral("Text 1"), QStringLiteral("Text 2"), QStringLiteral("Text 3")};

    bool operator==(const TItemForm&) const = default;
};

// The edits the generator fills when they are empty (written back into the page).
void applyItemDefaults(TItemForm& Form);

// The page's edits that the checks can name.
enum class ItemField {
    None, Identifier, Name, Value, LifeAmount, ManaAmount, StrengthAmount, DexterityAmount, SpeedMs,
    Threshold1, Threshold2, Threshold3, Damage, CounterName, Condition0, Bonus0 = Condition0 + 4, Text0 = Bonus0 + 8
};
// LocalName: the counter is named like a local of a function the item gets, which would
// count that local instead.
enum class ItemProblemKind { None, Quote, NotANumber, NotAName, LocalName };
struct ItemProblem {
    ItemProblemKind Kind = ItemProblemKind::None;
    int Field = int(ItemField::None);   // an ItemField; Condition0 + i, Bonus0 + i, Text0 + i for the rows
    bool isNull() const { return Kind == ItemProblemKind::None; }
};

// Refuses what would not compile: an identifier or (with the use counter) a counter name that
// makes no script name, a double quote or line break in the name or a used text, and any number
// the item writes or weighs that is not a whole number. Refuses too a counter named like a
// local that one of the item's functions declares (letter case aside).
ItemProblem checkItem(const TItemForm& Form);

// True when the item gets a use function.
bool itemIsUsable(const TItemForm& Form);

// The item's lines (banner and note included). The form must have passed checkItem.
QStringList itemLines(const TItemForm& Form, const ProgramStamp& Marks);

// Add: defaults, checks, lines. On a problem the lines are empty.
struct ItemRun {
    TItemForm Form;   // with the defaults filled in
    ItemProblem Problem;
    QStringList Lines;
};
ItemRun buildItem(const TItemForm& Form, const ProgramStamp& Marks);

}  // namespace vx
