/*
 * Holds a base attribute row for each creature kind, keyed by the TBeast values, and derives
 * scaled rows from it. GenerateAnimalAttributes takes its row from GetBasicAnimalAttributes, which
 * takes it from tableRow. It then scales the row by the strength step and, when given a random
 * source, spreads each value. StrengthStepOfText turns the page's text into that step through
 * parseWholeNumber. beastNames is indexed by kind, so its order has to follow the enum.
 * FollowTimeToStr gives the script spellings that creatureTableRow compares against.
 */
#include "generators/items/creature_table.h"

#include "platform/random_source.h"

#include <climits>
#include <cstdlib>

namespace vx {

// The bounds check comes first, so beastNONE (-1) or any kind past the list gives an empty string
// instead of an out-of-range access. creaturePictureName then yields only the suffix and ".jpg".
QString beastName(int Kind)
{
    const QStringList& names = beastNames();
    return Kind >= 0 && Kind < names.size() ? names.at(Kind) : QString();
}

// The list is built once, on the first call, as a function-local static and returned by reference,
// so all callers share it. A name's position is its kind number. A name added here must sit at the
// same index as its enum value, or beastName, the picture names and the subtype lists no longer
// match.
const QStringList& beastNames()
{
    static const QStringList names{
        "Alligator", "Blackwolf", "Blattcrawler", "Bloodfly", "Bloodhound", "Demon", "Demonlord",
        "Draconian", "Dragonsnapper", "Dragon_Fire", "Dragon_Ice", "Dragon_Rock", "Dragon_Swamp",
        "Dragon_Undead", "Firegolem", "Firewaran", "Giant_Bug", "Giant_DesertRat", "Giant_Rat", "Goat",
        "Gobbo_Black", "Gobbo_Green", "Gobbo_Skeleton", "Gobbo_Warrior", "Hammel", "Harpy", "Icegolem",
        "Icewolf", "Keiler", "Lesser_Skeleton", "Lurker", "Mayazombie", "Meatbug", "Minecrawler",
        "Minecrawlerqueen", "Minecrawlerwarrior", "Molerat", "Orcbiter", "Orcdog", "Orcelite",
        "Orchunter", "Orcshaman", "Orcshaman_Undead", "Orcslave", "Orcwarrior", "Pal_Zombie", "Razor",
        "Scavenger", "Scavenger_Demon", "Shadowbeast", "Shadowbeast_Fire", "Shadowbeast_Skeleton",
        "Sheep", "Skeleton", "Skeleton_Lord", "Skeleton_Mage", "Sleeper", "Snapper", "Stonegolem",
        "Stoneguardian", "Stonepuma", "Swampdrone", "Swampgolem", "Swamprat", "Swampshark",
        "Swampzombie", "Swarm", "Troll", "Troll_Black", "Troll_Young", "Undeadorcwarrior", "Undead_Mud",
        "Waran", "Warg", "Wisp", "Wolf", "Zombie", "Zombie_Addon_Bloodwyn"
    };
    return names;
}

// Each argument is copied into its field by name, so the declaration order in TAnimalAttr (Magic
// before Fire and Fly) does not matter. The parameter order (Edge, Point, Fire, Fly, Magic) is
// what every tableRow line and every line made by creatureTableRow must follow.
TAnimalAttr SetAnimalAttr(int Level, int Strength, int Dexterity, int Life, int Mana, int Edge, int Point, int Fire,
                          int Fly, int Magic, bool ThreatenBeforeAttack, bool FollowInWater, int FollowTime, int Scale,
                          int SleepStart, int SleepEnd)
{
    TAnimalAttr r;
    r.Level = Level;
    r.Strength = Strength;
    r.Dexterity = Dexterity;
    r.Life = Life;
    r.Mana = Mana;
    r.Edge = Edge;
    r.Point = Point;
    r.Fire = Fire;
    r.Fly = Fly;
    r.Magic = Magic;
    r.ThreatenBeforeAttack = ThreatenBeforeAttack;
    r.FollowInWater = FollowInWater;
    r.FollowTime = FollowTime;
    r.Scale = Scale;
    r.SleepStart = SleepStart;
    r.SleepEnd = SleepEnd;
    return r;
}

namespace {

// One row per kind, in SetAnimalAttr argument order. The default row serves any value not listed,
// such as beastNONE. It equals the Scavenger row except for the sleep values, which are 0, 0
// instead of 22, 6.
TAnimalAttr tableRow(int TypeOfAnimal)
{
    switch (TypeOfAnimal) {
    case beastALLIGATOR: return SetAnimalAttr(12, 40, 40, 80, 0, 20, 20, 0, 20, 0, true, true, FollowTimeMedium, 10, 0, 0);
    case beastBLACKWOLF: return SetAnimalAttr(8, 40, 40, 80, 0, 30, 0, 30, 30, 0, true, true, FollowTimeLong, 10, 0, 0);
    case beastBLATTCRAWLER: return SetAnimalAttr(15, 75, 75, 150, 0, 75, 75, 75, 75, 0, true, false, FollowTimeMedium, 10, 0, 0);
    case beastBLOODFLY: return SetAnimalAttr(4, 20, 20, 40, 0, 20, 20, 20, 20, 0, true, true, FollowTimeShort, 10, 0, 0);
    case beastBLOODHOUND: return SetAnimalAttr(22, 90, 90, 180, 0, 90, 40, 90, 90, 0, false, false, FollowTimeShort, 10, 0, 0);
    case beastDEMON: return SetAnimalAttr(50, 250, 250, 500, 200, 175, 175, 175, 175, 175, false, false, FollowTimeShort, 10, 0, 0);
    case beastDEMONLORD: return SetAnimalAttr(60, 300, 300, 600, 200, 200, 200, 200, 200, 200, false, true, FollowTimeMedium, 10, 0, 0);
    case beastDRACONIAN: return SetAnimalAttr(35, 130, 130, 260, 0, 130, 130, 130, 130, 65, false, false, FollowTimeMedium, 10, 0, 0);
    case beastDRAGONSNAPPER: return SetAnimalAttr(40, 200, 200, 400, 0, 150, 150, 150, 150, 0, true, true, FollowTimeMedium, 10, 0, 0);
    case beastDRAGON_FIRE: return SetAnimalAttr(500, 200, 200, 1000, 1000, 170, 170, 170, 170, 170, false, false, FollowTimeMedium, 10, 0, 0);
    case beastDRAGON_ICE: return SetAnimalAttr(600, 200, 200, 1000, 1000, 180, 180, 180, 180, 180, false, false, FollowTimeMedium, 10, 0, 0);
    case beastDRAGON_ROCK: return SetAnimalAttr(400, 200, 200, 1000, 1000, 160, 160, 160, 160, 160, false, false, FollowTimeMedium, 10, 0, 0);
    case beastDRAGON_SWAMP: return SetAnimalAttr(300, 200, 200, 1000, 1000, 150, 150, 150, 150, 150, false, false, FollowTimeMedium, 10, 0, 0);
    case beastDRAGON_UNDEAD: return SetAnimalAttr(1000, 400, 400, 2000, 2000, 200, 200, 200, 200, 200, false, false, FollowTimeShort, 10, 0, 0);
    case beastFIREGOLEM: return SetAnimalAttr(40, 200, 200, 400, 100, 150, 200, 150, 150, 150, false, false, FollowTimeMedium, 10, 0, 0);
    case beastFIREWARAN: return SetAnimalAttr(30, 150, 150, 300, 0, 150, 150, 150, 150, 0, true, false, FollowTimeMedium, 10, 0, 0);
    case beastGIANT_BUG: return SetAnimalAttr(8, 40, 40, 80, 0, 40, 40, 40, 40, 0, true, false, FollowTimeShort, 10, 0, 0);
    case beastGIANT_DESERTRAT: return SetAnimalAttr(10, 75, 75, 75, 0, 75, 25, 75, 75, 0, true, true, FollowTimeShort, 10, 0, 0);
    case beastGIANT_RAT: return SetAnimalAttr(3, 15, 15, 30, 0, 15, 0, 15, 15, 0, true, true, FollowTimeShort, 10, 0, 0);
    case beastGOAT: return SetAnimalAttr(2, 15, 15, 10, 0, 10, 10, 10, 0, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastGOBBO_BLACK: return SetAnimalAttr(8, 40, 40, 40, 0, 40, 40, 40, 40, 0, true, false, FollowTimeMedium, 10, 0, 0);
    case beastGOBBO_GREEN: return SetAnimalAttr(4, 20, 20, 20, 0, 20, 20, 20, 20, 0, true, false, FollowTimeMedium, 10, 0, 0);
    case beastGOBBO_SKELETON: return SetAnimalAttr(15, 75, 75, 75, 0, 75, 125, 75, 75, 0, false, false, FollowTimeLong, 10, 0, 0);
    case beastGOBBO_WARRIOR: return SetAnimalAttr(15, 75, 75, 75, 0, 75, 75, 75, 75, 0, true, false, FollowTimeMedium, 10, 0, 0);
    case beastHAMMEL: return SetAnimalAttr(2, 15, 15, 10, 0, 10, 10, 10, 0, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastHARPY: return SetAnimalAttr(18, 90, 90, 180, 100, 90, 40, 90, 90, 0, true, true, FollowTimeMedium, 10, 0, 0);
    case beastICEGOLEM: return SetAnimalAttr(45, 225, 225, 450, 100, 160, 210, 160, 160, 160, false, true, FollowTimeMedium, 10, 0, 0);
    case beastICEWOLF: return SetAnimalAttr(15, 150, 150, 300, 0, 150, 100, 150, 150, 0, true, true, FollowTimeLong, 10, 0, 0);
    case beastKEILER: return SetAnimalAttr(6, 50, 50, 100, 0, 50, 0, 50, 50, 0, true, true, FollowTimeLong, 10, 0, 0);
    case beastLESSER_SKELETON: return SetAnimalAttr(30, 100, 150, 150, 0, 125, 175, 125, 125, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastLURKER: return SetAnimalAttr(12, 60, 60, 120, 0, 60, 60, 60, 60, 0, true, true, FollowTimeMedium, 10, 0, 0);
    case beastMAYAZOMBIE: return SetAnimalAttr(20, 100, 100, 500, 100, 50, 50, 50, 50, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastMEATBUG: return SetAnimalAttr(1, 1, 1, 10, 0, 0, 0, 0, 0, 0, false, false, FollowTimeShort, 10, 0, 0);
    case beastMINECRAWLER: return SetAnimalAttr(12, 60, 60, 120, 0, 60, 60, 60, 60, 0, true, false, FollowTimeMedium, 10, 0, 0);
    case beastMINECRAWLERQUEEN: return SetAnimalAttr(45, 300, 200, 500, 0, 90, 90, 90, 90, 0, true, false, FollowTimeMedium, 10, 0, 0);
    case beastMINECRAWLERWARRIOR: return SetAnimalAttr(18, 90, 90, 180, 0, 90, 90, 90, 90, 0, true, false, FollowTimeMedium, 10, 0, 0);
    case beastMOLERAT: return SetAnimalAttr(5, 25, 25, 50, 0, 25, 25, 25, 25, 0, false, true, FollowTimeShort, 10, 0, 0);
    case beastORCBITER: return SetAnimalAttr(12, 60, 60, 120, 0, 60, 60, 60, 60, 0, false, true, FollowTimeShort, 10, 0, 0);
    case beastORCDOG: return SetAnimalAttr(12, 80, 80, 120, 0, 60, 60, 60, 60, 0, false, true, FollowTimeShort, 10, 0, 0);
    case beastORCELITE: return SetAnimalAttr(45, 125, 225, 450, 0, 160, 160, 160, 160, 100, false, false, FollowTimeMedium, 10, 0, 0);
    case beastORCHUNTER: return SetAnimalAttr(30, 110, 110, 300, 0, 150, 150, 150, 150, 20, false, false, FollowTimeMedium, 10, 0, 0);
    case beastORCSHAMAN: return SetAnimalAttr(35, 100, 170, 350, 100, 130, 130, 130, 130, 65, false, false, FollowTimeMedium, 10, 0, 0);
    case beastORCSHAMAN_UNDEAD: return SetAnimalAttr(25, 100, 10, 220, 50, 70, 50, 20, 100, 10, false, false, FollowTimeMedium, 10, 0, 0);
    case beastORCSLAVE: return SetAnimalAttr(20, 75, 75, 200, 0, 75, 75, 50, 50, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastORCWARRIOR: return SetAnimalAttr(30, 100, 150, 300, 0, 150, 150, 150, 150, 20, false, false, FollowTimeMedium, 10, 0, 0);
    case beastPAL_ZOMBIE: return SetAnimalAttr(20, 100, 100, 400, 100, 50, 50, 50, 50, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastRAZOR: return SetAnimalAttr(18, 90, 90, 180, 0, 90, 90, 90, 90, 0, false, true, FollowTimeShort, 10, 0, 0);
    case beastSCAVENGER: return SetAnimalAttr(7, 35, 35, 70, 0, 35, 0, 35, 35, 0, true, true, FollowTimeMedium, 10, 22, 6);
    case beastSCAVENGER_DEMON: return SetAnimalAttr(12, 60, 60, 120, 0, 60, 10, 60, 60, 0, true, true, FollowTimeMedium, 10, 22, 6);
    case beastSHADOWBEAST: return SetAnimalAttr(30, 150, 150, 300, 0, 125, 75, 125, 125, 20, true, false, FollowTimeMedium, 10, 6, 20);
    case beastSHADOWBEAST_FIRE: return SetAnimalAttr(30, 150, 150, 300, 0, 150, 200, 150, 150, 75, true, false, FollowTimeMedium, 10, 6, 20);
    case beastSHADOWBEAST_SKELETON: return SetAnimalAttr(40, 200, 200, 400, 0, 150, 200, 150, 150, 20, false, false, FollowTimeMedium, 10, 0, 0);
    case beastSHEEP: return SetAnimalAttr(1, 5, 5, 10, 0, 0, 0, 0, 0, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastSKELETON: return SetAnimalAttr(30, 100, 150, 150, 0, 125, 175, 125, 125, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastSKELETON_LORD: return SetAnimalAttr(40, 105, 100, 400, 200, 100, 100, 100, 100, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastSKELETON_MAGE: return SetAnimalAttr(30, 150, 150, 300, 200, 125, 175, 125, 125, 50, false, false, FollowTimeMedium, 10, 0, 0);
    case beastSLEEPER: return SetAnimalAttr(70, 500, 500, 1000, 500, 500, 1000, 1000, 500, 500, false, false, FollowTimeMedium, 10, 0, 0);
    case beastSNAPPER: return SetAnimalAttr(12, 60, 60, 120, 0, 60, 60, 60, 60, 0, true, true, FollowTimeMedium, 10, 0, 0);
    case beastSTONEGOLEM: return SetAnimalAttr(25, 125, 125, 250, 100, 100, 150, 100, 100, 100, false, true, FollowTimeMedium, 10, 0, 0);
    case beastSTONEGUARDIAN: return SetAnimalAttr(18, 90, 90, 180, 0, 90, 140, 90, 90, 90, false, false, FollowTimeMedium, 10, 0, 0);
    case beastSTONEPUMA: return SetAnimalAttr(20, 100, 100, 200, 0, 0, 0, 0, 0, 0, true, false, FollowTimeMedium, 10, 6, 20);
    case beastSWAMPDRONE: return SetAnimalAttr(10, 50, 50, 100, 0, 50, 0, 50, 50, 0, true, true, FollowTimeShort, 10, 0, 0);
    case beastSWAMPGOLEM: return SetAnimalAttr(25, 125, 125, 250, 0, 125, 250, 125, 125, 125, false, true, FollowTimeMedium, 10, 0, 0);
    case beastSWAMPRAT: return SetAnimalAttr(12, 60, 60, 120, 0, 60, 10, 60, 60, 0, false, true, FollowTimeShort, 10, 0, 0);
    case beastSWAMPSHARK: return SetAnimalAttr(24, 120, 120, 240, 0, 100, 100, 100, 100, 0, true, true, FollowTimeMedium, 10, 0, 0);
    case beastSWAMPZOMBIE: return SetAnimalAttr(15, 75, 75, 150, 0, 75, 75, 75, 75, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastSWARM: return SetAnimalAttr(6, 30, 30, 60, 100, 0, 0, 0, 0, 0, true, true, FollowTimeShort, 10, 0, 0);
    // The troll rows pass -1 (ProtectionImmune) for Point and Fly. GenerateAnimalAttributes skips
    // those fields, so they stay immune through scaling and spreading.
    case beastTROLL: return SetAnimalAttr(50, 100, 100, 500, 0, 125, -1, 125, -1, 250, true, false, FollowTimeMedium, 10, 0, 0);
    case beastTROLL_BLACK: return SetAnimalAttr(100, 200, 200, 1000, 0, 150, -1, 150, -1, 300, true, true, FollowTimeLong, 10, 0, 0);
    case beastTROLL_YOUNG: return SetAnimalAttr(50, 80, 80, 400, 0, 115, -1, 115, -1, 230, true, false, FollowTimeMedium, 10, 0, 0);
    case beastUNDEADORCWARRIOR: return SetAnimalAttr(40, 100, 200, 400, 0, 150, 150, 150, 150, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastUNDEAD_MUD: return SetAnimalAttr(0, 20, 10, 88, 0, 0, 0, 0, 0, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastWARAN: return SetAnimalAttr(12, 60, 60, 120, 0, 100, 100, 100, 100, 0, true, true, FollowTimeMedium, 10, 0, 0);
    case beastWARG: return SetAnimalAttr(30, 150, 150, 300, 0, 125, 75, 125, 125, 0, true, true, FollowTimeLong, 10, 0, 0);
    case beastWISP: return SetAnimalAttr(4, 20, 20, 40, 100, 0, 0, 0, 0, 0, true, true, FollowTimeShort, 10, 0, 0);
    case beastWOLF: return SetAnimalAttr(6, 30, 30, 60, 0, 30, 0, 30, 30, 0, true, true, FollowTimeLong, 10, 0, 0);
    case beastZOMBIE: return SetAnimalAttr(20, 100, 100, 400, 100, 50, 50, 50, 50, 0, false, false, FollowTimeMedium, 10, 0, 0);
    case beastZOMBIE_ADDON_BLOODWYN: return SetAnimalAttr(20, 100, 100, 1600, 100, 50, 50, 50, 50, 0, false, false, FollowTimeMedium, 10, 0, 0);
    default: return SetAnimalAttr(7, 35, 35, 70, 0, 35, 0, 35, 35, 0, true, true, FollowTimeMedium, 10, 0, 0);
    }
}

}  // namespace

// With Difficulty the level is multiplied by 2 and divided by 4 in integer arithmetic, which
// halves it and rounds toward zero: 25 gives 50 / 4 = 12, and 1 gives 0. No other field changes.
TAnimalAttr GetBasicAnimalAttributes(int TypeOfAnimal, bool Difficulty)
{
    TAnimalAttr r = tableRow(TypeOfAnimal);
    if (Difficulty)
        r.Level = (r.Level * 2) / 4;
    return r;
}

TAnimalAttr GenerateAnimalAttributes(int TypeOfAnimal, int AnimalStrength, bool Difficulty, RandomSource* Random)
{
    TAnimalAttr r = GetBasicAnimalAttributes(TypeOfAnimal, Difficulty);
    // Only positive steps add levels, one per full 7: step 13 adds 1 and step 14 adds 2. A step of
    // 0 or below leaves the level as it is.
    if (AnimalStrength > 0)
        r.Level += AnimalStrength / 7;

    // The order of the fields is also the order of the random draws.
    int* const values[] = {&r.Strength, &r.Dexterity, &r.Life, &r.Mana, &r.Edge,
                           &r.Point,    &r.Fire,      &r.Magic, &r.Fly};
    // Sums are computed in 64 bits and clamped to the int range, so a large step cannot overflow.
    // A Life of 2000 at step 20000000 reaches 4000001800 and is held at INT_MAX.
    auto clamp32 = [](qint64 v) { return int(qBound<qint64>(qint64(INT_MIN), v, qint64(INT_MAX))); };
    // Each value v becomes v + (step - 1) * v / 10, with the product taken before the division.
    // Strength 40 gives 56 at step 5, stays 40 at step 1, gives 36 at step 0 and gives 0 at step
    // -9.
    for (int* v : values) {
        if (*v == ProtectionImmune)
            continue;  // immunity is not a strength to scale
        *v = clamp32(qint64(*v) + (qint64(AnimalStrength) - 1) * qint64(*v) / 10);
    }
    // The spread runs only when a source is given, and it works on the already scaled values.
    // Draws follow the order of values.
    if (Random) {
        for (int* v : values) {
            if (*v == ProtectionImmune)
                continue;
            // d is an eighth of the value, truncated toward zero. The value drops by d and gains
            // the draw r, which shadows the result variable only inside this loop. Life 80 gives d
            // = 10 and a new value of 70 plus the result of next(20).
            const int d = *v / 8;
            // A value whose eighth is 0 (magnitude below 8) takes no draw and stays the same. abs
            // keeps the bound positive for negative values.
            const int r = d == 0 ? 0 : Random->next(2 * std::abs(d));
            *v = clamp32(qint64(*v) - d + r);
        }
    }
    return r;
}

// Falls back to 10 for any text parseWholeNumber rejects, such as an empty text, "abc", "+5" or
// "12 " with a trailing blank. "-3" is accepted and gives -3.
int StrengthStepOfText(const QString& Text)
{
    int step = 0;
    return parseWholeNumber(Text, &step) ? step : 10;
}

QString BooleanToStr(bool B) { return B ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// These are the spellings creatureTableRow matches against the upper-cased AIV_MM_FollowTime
// value.
QString FollowTimeToStr(int FT)
{
    switch (FT) {
    case FollowTimeShort: return QStringLiteral("FOLLOWTIME_SHORT");
    case FollowTimeMedium: return QStringLiteral("FOLLOWTIME_MEDIUM");
    case FollowTimeLong: return QStringLiteral("FOLLOWTIME_LONG");
    default: return {};
    }
}

// Accepts only an optional leading '-' followed by ASCII digits: no '+', no blanks and no
// separators.
bool parseWholeNumber(const QString& Text, int* Value)
{
    const int start = Text.startsWith(u'-') ? 1 : 0;
    // Rejects an empty text, a lone "-" and more than ten digits. The ten-digit limit keeps the
    // 64-bit accumulator below 10^10. Leading zeros count toward the limit, so "0000000001" gives
    // 1 while "00000000001" fails.
    if (Text.size() == start || Text.size() - start > 10)
        return false;
    qint64 v = 0;
    for (int i = start; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (start)
        v = -v;
    // The range check comes after the sign is applied, so "-2147483648" passes and "2147483648"
    // fails.
    if (v < INT_MIN || v > INT_MAX)
        return false;
    // Value may be null when only the test is wanted. On failure *Value is never written.
    if (Value)
        *Value = int(v);
    return true;
}

}  // namespace vx
