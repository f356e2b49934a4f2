#pragma once
// The creature attribute table of the creature page: base values for the 78 creature kinds
// of the games, scaling of a kind to a strength step with an optional random spread, and the
// small converters the creature script generator writes with.

#include <QString>
#include <QStringList>

namespace vx {

class RandomSource;

constexpr int FollowTimeShort = 0;
constexpr int FollowTimeMedium = 1;
constexpr int FollowTimeLong = 2;

// One creature's values. A protection of -1 means immune in the game's scripts.
struct TAnimalAttr {
    int Level = 0;
    int Strength = 0;
    int Dexterity = 0;
    int Life = 0;
    int Mana = 0;
    int Edge = 0;   // also used for blunt weapons
    int Point = 0;
    int Magic = 0;
    int Fire = 0;
    int Fly = 0;
    bool ThreatenBeforeAttack = false;
    bool FollowInWater = false;
    int FollowTime = FollowTimeShort;
    int Scale = 10;       // model scale in tenths
    int SleepStart = 0;   // SleepStart = SleepEnd = 0: no sleep routine
    int SleepEnd = 0;
    bool operator==(const TAnimalAttr&) const = default;
};

// The creature kinds, in the order of the page's kind list. New rows are made by the page's
// hidden "Generate Animals Constants" tool from a list of names.
enum TBeast : int {
    beastNONE = -1,
    beastALLIGATOR = 0,
    beastBLACKWOLF = 1,
    beastBLATTCRAWLER = 2,
    beastBLOODFLY = 3,
    beastBLOODHOUND = 4,
    beastDEMON = 5,
    beastDEMONLORD = 6,
    beastDRACONIAN = 7,
    beastDRAGONSNAPPER = 8,
    beastDRAGON_FIRE = 9,
    beastDRAGON_ICE = 10,
    beastDRAGON_ROCK = 11,
    beastDRAGON_SWAMP = 12,
    beastDRAGON_UNDEAD = 13,
    beastFIREGOLEM = 14,
    beastFIREWARAN = 15,
    beastGIANT_BUG = 16,
    beastGIANT_DESERTRAT = 17,
    beastGIANT_RAT = 18,
    beastGOAT = 19,
    beastGOBBO_BLACK = 20,
    beastGOBBO_GREEN = 21,
    beastGOBBO_SKELETON = 22,
    beastGOBBO_WARRIOR = 23,
    beastHAMMEL = 24,
    beastHARPY = 25,
    beastICEGOLEM = 26,
    beastICEWOLF = 27,
    beastKEILER = 28,
    beastLESSER_SKELETON = 29,
    beastLURKER = 30,
    beastMAYAZOMBIE = 31,
    beastMEATBUG = 32,
    beastMINECRAWLER = 33,
    beastMINECRAWLERQUEEN = 34,
    beastMINECRAWLERWARRIOR = 35,
    beastMOLERAT = 36,
    beastORCBITER = 37,
    beastORCDOG = 38,
    beastORCELITE = 39,
    beastORCHUNTER = 40,
    beastORCSHAMAN = 41,
    beastORCSHAMAN_UNDEAD = 42,
    beastORCSLAVE = 43,
    beastORCWARRIOR = 44,
    beastPAL_ZOMBIE = 45,
    beastRAZOR = 46,
    beastSCAVENGER = 47,
    beastSCAVENGER_DEMON = 48,
    beastSHADOWBEAST = 49,
    beastSHADOWBEAST_FIRE = 50,
    beastSHADOWBEAST_SKELETON = 51,
    beastSHEEP = 52,
    beastSKELETON = 53,
    beastSKELETON_LORD = 54,
    beastSKELETON_MAGE = 55,
    beastSLEEPER = 56,
    beastSNAPPER = 57,
    beastSTONEGOLEM = 58,
    beastSTONEGUARDIAN = 59,
    beastSTONEPUMA = 60,
    beastSWAMPDRONE = 61,
    beastSWAMPGOLEM = 62,
    beastSWAMPRAT = 63,
    beastSWAMPSHARK = 64,
    beastSWAMPZOMBIE = 65,
    beastSWARM = 66,
    beastTROLL = 67,
    beastTROLL_BLACK = 68,
    beastTROLL_YOUNG = 69,
    beastUNDEADORCWARRIOR = 70,
    beastUNDEAD_MUD = 71,
    beastWARAN = 72,
    beastWARG = 73,
    beastWISP = 74,
    beastWOLF = 75,
    beastZOMBIE = 76,
    beastZOMBIE_ADDON_BLOODWYN = 77,
};
constexpr int BeastCount = 78;

// The list name of a kind ("Scavenger"); empty outside 0..77.
QString beastName(int Kind);
// All 78 list names in kind order.
const QStringList& beastNames();

// The protection value that stands for "immune".
constexpr int ProtectionImmune = -1;

// One table row, the protections in the order of the game's protection lines (Edge, Point,
// Fire, Fly, Magic). The hidden "Read and make" tool of the page writes calls of this form.
TAnimalAttr SetAnimalAttr(int Level, int Strength, int Dexterity, int Life, int Mana, int Edge, int Point, int Fire,
                          int Fly, int Magic, bool ThreatenBeforeAttack, bool FollowInWater, int FollowTime, int Scale,
                          int SleepStart, int SleepEnd);

// The table row of a kind (the fallback row outside 0..77). With Difficulty the level is
// halved, for scripts that add difficulty-level variables to every value.
TAnimalAttr GetBasicAnimalAttributes(int TypeOfAnimal, bool Difficulty);

// The row scaled to a strength step: step 1 keeps the values, each further step adds a tenth,
// a step above 0 adds Step div 7 levels. With Random (not null) each value is spread by up to
// an eighth either way, one draw per value. Immune protections (-1) keep their immunity.
TAnimalAttr GenerateAnimalAttributes(int TypeOfAnimal, int AnimalStrength, bool Difficulty, RandomSource* Random);

// The strength step typed into the page; 10 when the text is not a whole number.
int StrengthStepOfText(const QString& Text);

QString BooleanToStr(bool B);         // "TRUE" / "FALSE"
QString FollowTimeToStr(int FT);      // "FOLLOWTIME_SHORT" ... ; empty for other values

// A strict whole number: an optional '-' and digits, nothing else, within 32 bits.
bool parseWholeNumber(const QString& Text, int* Value = nullptr);

}  // namespace vx
