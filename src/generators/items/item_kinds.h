#pragma once
// The 25 item kinds of the Item page: name prefix, category, flags and visual of each, and the
// preset a kind loads into the page (item type, material, munition, wear, ticked options,
// values) with the colouring of the twelve option markers.

#include <QString>
#include <QStringList>

#include <array>

namespace vx {

constexpr int ItemKindCount = 25;

struct ItemKind {
    const char* Text;       // the list text (the first five are replaced by language lines)
    const char* Prefix;
    const char* MainFlag;
    const char* Flags;      // kinds 13, 14 and 21 carry their own ';' and comment
    const char* Visual;     // the visual's extension
};
// The kind of an index; indexes outside 0..24 give kind 0.
const ItemKind& itemKind(int Index);
QStringList itemKindTexts();

// The fixed lists of the page.
const QStringList& itemTypeTexts();      // ComboBox8: None, FOOD, ... MAP
const QStringList& materialTexts();      // ComboBox9
const QStringList& wearTexts();          // ComboBox14
const QStringList& damageTypeTexts();    // ComboBox15
const QStringList& munitionTexts();      // ComboBox13
const QStringList& documentTexts();      // ComboBox16

// Indexes of the lists.
enum ItemTypeIndex { TypeNone, TypeFood, TypeFoodHuge, TypePotion, TypePotionFast, TypeMeat, TypeRice, TypeMap };
enum MaterialIndex { MatLeather, MatWood, MatGlas, MatClay, MatStone, MatMetal };
enum MunitionIndex { MunitionNone, MunitionArrow, MunitionBolt };
enum WearIndex { WearNone, WearManaPotion, WearHealthPotion, WearItemGlimmer, WearWeakGlimmer, WearTorso };
enum DamageTypeIndex { DamEdge, DamPoint };
enum DocumentIndex { DocumentNone, DocumentLetter, DocumentBook, DocumentMap };

// What choosing a kind loads, after the page's options were cleared. Empty texts leave an
// edit alone; the ticks tick their boxes (which enables their fields).
struct ItemKindPreset {
    int ItemType = TypeNone;
    int Material = MatLeather;
    int Munition = MunitionNone;
    int Wear = WearNone;
    bool TickLife = false;       // CheckBox7 with LabeledEdit15 := "10"
    bool TickMana = false;       // CheckBox8 with LabeledEdit16 := "10"
    bool TickSpeed = false;      // CheckBox12 with LabeledEdit19 := "15000"
    QString Value;               // LabeledEdit14
    bool TickDamage = false;     // CheckBox21
    int DamageType = -1;         // ComboBox15, -1 unchanged
    QString Damage;              // LabeledEdit27
    int WeaponMunition = -1;     // ComboBox13 after the damage type, -1 unchanged
    int ConditionPreset = -1;    // 0 Str, 1 Dex: the page's condition buttons
    QString ManaCondition;       // LabeledEdit31
    bool TickEquip = false;      // CheckBox22
    bool TickFunct = false;      // CheckBox20
    bool TickDocument = false;   // CheckBox32, with ComboBox16 := Book
};
ItemKindPreset itemKindPreset(int Kind);

// The twelve option markers, in the order Label37 .. Label46, Label51, Label66.
constexpr int MarkerCount = 12;
// True where the option suits the kind (green), false where it does not (red).
std::array<bool, MarkerCount> itemMarkers(int Kind);

// The material an item type presets; -1 leaves the material as it is.
int materialOfItemType(int ItemType);

// The munition a damage type presets.
int munitionOfDamageType(int DamageType);

}  // namespace vx
