/*
 * Holds the fixed table of the 25 item kinds and the fixed choice lists of the item page, and
 * turns a kind index into the preset and marker colouring the page loads. itemKind clamps
 * out-of-range indexes to kind 0. Each list function builds its QStringList once, on first call,
 * and returns a reference to it. itemKindPreset and itemMarkers both branch on the same index as
 * the row order of the table. materialOfItemType and munitionOfDamageType give one combo's index
 * as the default of another, using the header enums, whose orders must match the lists here.
 */
#include "generators/items/item_kinds.h"

namespace vx {

namespace {

// Row i is the kind that itemKindPreset and itemMarkers handle as index i, so inserting or
// reordering a row shifts the meaning of every later case in both. The array length comes from
// ItemKindCount; any row left out would be value-initialised with null pointers.
const ItemKind Kinds[ItemKindCount] = {
    {"Plant", "Pl", "ITEM_KAT_FOOD", "ITEM_MULTI", ".3DS"},
    {"Food", "Fo", "ITEM_KAT_FOOD", "ITEM_MULTI", ".3DS"},
    {"Food Big", "Fo", "ITEM_KAT_FOOD", "ITEM_MULTI", ".3DS"},
    {"Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Potion Fast", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Healing Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Mana Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Special Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Speed Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Ammunition - Arrow", "Rw", "ITEM_KAT_MUN", "ITEM_BOW|ITEM_MULTI", ".3DS"},
    {"Ammunition - Bolt", "Rw", "ITEM_KAT_MUN", "ITEM_CROSSBOW|ITEM_MULTI", ".3DS"},
    {"Weapon - Bow", "Rw", "ITEM_KAT_FF", "ITEM_BOW", ".MMS"},
    {"Weapon - Crossbow", "Rw", "ITEM_KAT_FF", "ITEM_CROSSBOW", ".MMS"},
    {"Weapon - 1H Sword", "Mw", "ITEM_KAT_NF", "ITEM_SWD; // ITEM_AXE", ".3DS"},
    {"Weapon - 2H Sword", "Mw", "ITEM_KAT_NF", "ITEM_2HD_SWD; // ITEM_2HD_AXE", ".3DS"},
    {"Magic - Rune", "Ru", "ITEM_KAT_RUNE", "0", ".3DS"},
    {"Magic - Scroll", "Sc", "ITEM_KAT_RUNE", "ITEM_MULTI", ".3DS"},
    {"Ring", "Ri", "ITEM_KAT_MAGIC", "ITEM_RING", ".3DS"},
    {"Amulet", "Am", "ITEM_KAT_MAGIC", "ITEM_AMULET", ".3DS"},
    {"Girdle", "Gi", "ITEM_KAT_MAGIC", "ITEM_BELT|ITEM_MULTI", ".3DS"},
    {"Armor", "Ar", "ITEM_KAT_ARMOR", "0", ".3DS"},
    {"Letter/Book/Map", "Wr", "ITEM_KAT_DOCS", "0; // ITEM_MISSION", ".3DS"},
    {"Trophy", "At", "ITEM_KAT_NONE", "ITEM_MULTI", ".3DS"},
    {"Key", "Ke", "ITEM_KAT_NONE", "0", ".3DS"},
    {"Just An Item", "It", "ITEM_KAT_NONE", "ITEM_MULTI", ".3DS"},
};

// Turns a brace list of Latin-1 literals into a QStringList, one entry per literal in the same
// order; the static lists below are built with it.
QStringList listOf(std::initializer_list<const char*> texts)
{
    QStringList l;
    for (const char* t : texts)
        l << QLatin1String(t);
    return l;
}

}  // namespace

const ItemKind& itemKind(int Index)
{
    // An index such as -1 or 25 returns Kinds[0] instead of reading outside the array; 24 returns
    // the last row.
    return Kinds[Index >= 0 && Index < ItemKindCount ? Index : 0];
}

// Builds a new list on every call, in table order, so entry i names the same kind as itemKind(i).
QStringList itemKindTexts()
{
    QStringList l;
    for (const ItemKind& k : Kinds)
        l << QLatin1String(k.Text);
    return l;
}

const QStringList& itemTypeTexts()
{
    // The static local is built once and lives until the program ends, so callers may keep the
    // reference. Positions must follow ItemTypeIndex: "MAP" at position 7 is TypeMap.
    static const QStringList l = listOf({"None", "FOOD", "FOODHUGE", "POTION", "POTIONFAST", "MEAT", "RICE", "MAP"});
    return l;
}
const QStringList& materialTexts()
{
    static const QStringList l =
        listOf({"MAT_LEATHER", "MAT_WOOD", "MAT_GLAS", "MAT_CLAY", "MAT_STONE", "MAT_METAL"});
    return l;
}
const QStringList& wearTexts()
{
    // Positions follow WearIndex, so WearTorso (5) selects "WEAR_TORSO".
    static const QStringList l = listOf({"None", "SPELLFX_MANAPOTION", "SPELLFX_HEALTHPOTION", "SPELLFX_ITEMGLIMMER",
                                         "SPELLFX_WEAKGLIMMER", "WEAR_TORSO"});
    return l;
}
const QStringList& damageTypeTexts()
{
    static const QStringList l = listOf({"DAM_EDGE", "DAM_POINT"});
    return l;
}
const QStringList& munitionTexts()
{
    // Positions follow MunitionIndex: 1 is the arrow and 2 the bolt, which the bow and crossbow
    // presets compute from their kind index.
    static const QStringList l = listOf({"None", "ItRw_Arrow", "ItRw_Bolt"});
    return l;
}
const QStringList& documentTexts()
{
    static const QStringList l = listOf({"None", "Letter", "Book", "Map"});
    return l;
}

ItemKindPreset itemKindPreset(int Kind)
{
    // Starts from the header defaults: the four indexes at None or Leather, no ticks, empty texts
    // and -1 for the fields meant to stay unchanged. Each case overrides only what it needs.
    ItemKindPreset p;
    // Every kind fills the same four combo indexes, so each case passes them in one order: type,
    // material, munition, wear.
    auto set = [&p](int type, int material, int munition, int wear) {
        p.ItemType = type;
        p.Material = material;
        p.Munition = munition;
        p.Wear = wear;
    };
    switch (Kind) {
    case 0:
    // Plant (0) and Food (1) load the same food preset.
    case 1: set(TypeFood, MatLeather, MunitionNone, WearNone); break;
    case 2: set(TypeFoodHuge, MatLeather, MunitionNone, WearNone); break;
    case 3: set(TypePotion, MatGlas, MunitionNone, WearNone); break;
    case 4: set(TypePotionFast, MatGlas, MunitionNone, WearNone); break;
    // The healing potion both shows the health potion wear and ticks life; the mana potion below
    // does the same for mana.
    case 5:
        set(TypePotionFast, MatGlas, MunitionNone, WearHealthPotion);
        p.TickLife = true;
        break;
    case 6:
        set(TypePotionFast, MatGlas, MunitionNone, WearManaPotion);
        p.TickMana = true;
        break;
    case 7: set(TypePotionFast, MatGlas, MunitionNone, WearItemGlimmer); break;
    case 8:
        set(TypePotionFast, MatGlas, MunitionNone, WearItemGlimmer);
        p.TickSpeed = true;
        break;
    case 9:
    case 10:
        set(TypeNone, MatWood, MunitionNone, WearNone);
        p.Value = QStringLiteral("1");
        break;
    case 11:
    case 12:
        set(TypeNone, MatWood, MunitionNone, WearNone);
        p.TickDamage = true;
        p.DamageType = DamPoint;
        p.Damage = QStringLiteral("10");
        // Bow (11) gives 11 - 10 = 1 = MunitionArrow and crossbow (12) gives 2 = MunitionBolt, so
        // this depends on both the kind order and the MunitionIndex order. ConditionPreset 1 picks
        // the dexterity condition button.
        p.WeaponMunition = Kind - 10;
        p.ConditionPreset = 1;
        break;
    case 13:
    case 14:
        set(TypeNone, MatWood, MunitionNone, WearNone);
        p.TickDamage = true;
        p.DamageType = DamEdge;
        p.Damage = QStringLiteral("10");
        p.WeaponMunition = MunitionNone;
        // Both swords use edge damage, no munition and the strength condition button (0).
        p.ConditionPreset = 0;
        break;
    case 15: set(TypeNone, MatStone, MunitionNone, WearWeakGlimmer); break;
    case 16:
        set(TypeNone, MatStone, MunitionNone, WearWeakGlimmer);
        // Only the scroll gets a mana condition ("5"); the rune shares its material and wear
        // without it.
        p.ManaCondition = QStringLiteral("5");
        break;
    case 17:
    case 18:
        set(TypeNone, MatMetal, MunitionNone, WearItemGlimmer);
        p.TickEquip = true;
        break;
    case 19:
        set(TypeNone, MatMetal, MunitionNone, WearNone);
        p.TickEquip = true;
        break;
    case 20:
        set(TypeNone, MatMetal, MunitionNone, WearTorso);
        p.TickEquip = true;
        break;
    case 21:
        set(TypeMap, MatLeather, MunitionNone, WearNone);
        p.TickFunct = true;
        p.TickDocument = true;
        break;
    case 22: set(TypeNone, MatLeather, MunitionNone, WearNone); break;
    case 23: set(TypeNone, MatMetal, MunitionNone, WearNone); break;
    // Reached by "Just An Item" (24) and by any index outside 0..24, all of which get stone.
    default: set(TypeNone, MatStone, MunitionNone, WearNone); break;
    }
    return p;
}

std::array<bool, MarkerCount> itemMarkers(int Kind)
{
    // Markers: life, mana, strength, dexterity, speed, slow time, sound, use function,
    // use counter, damage, equip bonus, document.
    std::array<bool, MarkerCount> m{};
    // Kinds 0..8 (plant, food, potions) mark the first nine markers, life through use counter; a
    // negative kind also passes Kind <= 8 and gets the same marks.
    if (Kind <= 8) {
        for (int i = 0; i < 9; ++i)
            m[i] = true;
    } else if (Kind <= 10) {
        // Arrows and bolts (9, 10) suit only damage.
        m[9] = true;
    } else if (Kind <= 14) {
        // Bows and swords (11..14) suit damage and equip bonus; rune through armor (15..20) suit
        // only the equip bonus.
        m[9] = m[10] = true;
    } else if (Kind <= 20) {
        m[10] = true;
    } else if (Kind == 21) {
        // Letter/Book/Map (21) suits use function and document; kinds 22 and above leave all
        // twelve false.
        m[7] = m[11] = true;
    }
    return m;
}

// TypeNone and TypeFood give leather, TypeFoodHuge and TypePotion glass, TypePotionFast leather
// and TypeMeat wood; TypeRice, TypeMap and unknown indexes give -1 so the caller keeps the current
// material.
int materialOfItemType(int ItemType)
{
    switch (ItemType) {
    case TypeNone:
    case TypeFood: return MatLeather;
    case TypeFoodHuge:
    case TypePotion: return MatGlas;
    case TypePotionFast: return MatLeather;
    case TypeMeat: return MatWood;
    default: return -1;
    }
}

int munitionOfDamageType(int DamageType)
{
    // Only point damage presets arrows; edge, or any other value, presets no munition.
    return DamageType == DamPoint ? MunitionArrow : MunitionNone;
}

}  // namespace vx
