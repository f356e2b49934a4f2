/*
 * Writes the game-script text for one creature, or a series of them, from a dialog form. A
 * prototype is Mst_Default_<Proto> derived from C_Npc and is followed by its visual function; an
 * instance derives from such a prototype. Per-kind choices come from the rule functions, each
 * returning the first KindGroup that holds the kind, and from the Visuals table indexed by kind.
 * createCreature can fill the numbers through GenerateAnimalAttributes, then validates with
 * checkCreature, and writes lines with creatureLines only when nothing failed. createAnimals runs
 * that over instances <Proto>A, <Proto>B, and so on, each one strength step and one scale step
 * above the last, after checking every name the series would define.
 */
#include "generators/items/creature_generator.h"

#include "platform/random_source.h"

#include <QSet>

#include <climits>
#include <initializer_list>

namespace vx {

namespace {

// Indent of every line inside a definition.
const QString S2 = QStringLiteral("  ");

// Linear membership test over a short list of kinds.
bool in(int Kind, std::initializer_list<int> Kinds)
{
    for (int k : Kinds)
        if (k == Kind)
            return true;
    return false;
}

// Needs the five dragon kinds to be consecutive, as the Visuals rows 9 to 13 show.
bool isDragon(int Kind) { return Kind >= beastDRAGON_FIRE && Kind <= beastDRAGON_UNDEAD; }

QString upperKind(int Kind) { return beastName(Kind).toUpper(); }

// A rule of the kinds: the value of the first group that holds the kind.
struct KindGroup {
    // Text returned for every kind of the group.
    const char* Value;
    std::initializer_list<int> Kinds;
};

// The first matching group wins, so a kind listed twice takes the earlier value. The rules below
// pass nullptr as Otherwise so that orKind falls back to the kind's own name.
const char* pick(int Kind, std::initializer_list<KindGroup> Groups, const char* Otherwise)
{
    for (const KindGroup& g : Groups)
        if (in(Kind, g.Kinds))
            return g.Value;
    return Otherwise;
}

// The five dragon kinds, for use inside the kind lists.
#define VX_DRAGONS beastDRAGON_FIRE, beastDRAGON_ICE, beastDRAGON_ROCK, beastDRAGON_SWAMP, beastDRAGON_UNDEAD

// The rules below name the kind itself (upper case) where no group holds it.
QString orKind(const char* Value, int Kind) { return Value ? QString::fromLatin1(Value) : upperKind(Kind); }

// beastICEWOLF gives "WOLF". A kind in no group, such as beastSHEEP, gives its own beastName in
// upper case.
QString guildOf(int Kind)
{
    return orKind(pick(Kind,
                       {{"WOLF", {beastBLACKWOLF, beastICEWOLF, beastKEILER, beastORCDOG, beastWARG}},
                        {"MINECRAWLER", {beastBLATTCRAWLER, beastMINECRAWLERQUEEN, beastMINECRAWLERWARRIOR}},
                        {"SHADOWBEAST", {beastBLOODHOUND}},
                        {"DEMON", {beastDEMONLORD}},
                        {"SNAPPER", {beastDRAGONSNAPPER, beastRAZOR}},
                        {"DRAGON", {VX_DRAGONS}},
                        {"WARAN", {beastFIREWARAN}},
                        {"GIANT_RAT", {beastGIANT_DESERTRAT}},
                        {"SHEEP", {beastGOAT}},
                        {"GOBBO", {beastGOBBO_BLACK, beastGOBBO_GREEN, beastGOBBO_WARRIOR}},
                        {"SKELETON", {beastLESSER_SKELETON, beastSKELETON_LORD}},
                        {"ZOMBIE", {beastMAYAZOMBIE, beastPAL_ZOMBIE, beastSWAMPZOMBIE, beastZOMBIE_ADDON_BLOODWYN}},
                        {"SCAVENGER", {beastORCBITER}},
                        {"ORC", {beastORCELITE, beastORCHUNTER, beastORCSHAMAN, beastORCSLAVE, beastORCWARRIOR}},
                        {"UNDEADORC", {beastORCSHAMAN_UNDEAD, beastUNDEADORCWARRIOR}},
                        {"GARGOYLE", {beastSHADOWBEAST_FIRE, beastSTONEPUMA}},
                        {"BLOODFLY", {beastSWAMPDRONE, beastSWARM, beastWISP}},
                        {"MOLERAT", {beastSWAMPRAT}},
                        {"TROLL", {beastTROLL_BLACK, beastTROLL_YOUNG}}},
                       nullptr),
                  Kind);
}

// These groups differ from guildOf's: beastGOBBO_WARRIOR gives "GOBBO_BLACK" and beastICEWOLF its
// own name.
QString realIdOf(int Kind)
{
    return orKind(pick(Kind,
                       {{"WOLF", {beastBLACKWOLF}},
                        {"GIANT_RAT", {beastGIANT_DESERTRAT}},
                        {"GOBBO_BLACK", {beastGOBBO_WARRIOR}},
                        {"SKELETON", {beastLESSER_SKELETON, beastSKELETON_LORD}},
                        {"MINECRAWLER", {beastMINECRAWLERQUEEN}},
                        {"GARGOYLE", {beastSHADOWBEAST_FIRE, beastSTONEPUMA}},
                        {"ZOMBIE", {beastSWAMPZOMBIE}},
                        {"BLOODFLY", {beastSWARM}}},
                       nullptr),
                  Kind);
}

// 0 when the kind has no hit-chance section.
int hitChanceOf(int Kind)
{
    // Only prototypes of these kinds get a hit-chance section, with the same value for all four
    // talents.
    if (in(Kind, {beastDRACONIAN, beastORCHUNTER, beastUNDEADORCWARRIOR}))
        return 80;
    if (Kind == beastORCELITE)
        return 100;
    if (in(Kind, {beastORCSHAMAN, beastORCSHAMAN_UNDEAD, beastORCWARRIOR}))
        return 60;
    return 0;
}

// Empty for the kinds that do not fight.
QString fightTacticOf(int Kind)
{
    // An empty tactic makes creatureLines write "// no fight" instead of a fight_tactic line.
    if (in(Kind, {beastHAMMEL, beastMEATBUG, beastSHEEP}))
        return {};
    // Skeleton kinds split: beastLESSER_SKELETON fights as HUMAN_NORMAL, the others as
    // HUMAN_STRONG.
    return orKind(
        pick(Kind,
             {{"WOLF", {beastBLACKWOLF, beastGOAT, beastICEWOLF, beastKEILER, beastORCDOG, beastWARG}},
              {"MINECRAWLER", {beastBLATTCRAWLER, beastMINECRAWLERQUEEN, beastMINECRAWLERWARRIOR}},
              {"SHADOWBEAST", {beastBLOODHOUND, beastSHADOWBEAST_SKELETON}},
              {"DEMON", {beastDEMONLORD}},
              {"ORC", {beastDRACONIAN, beastORCELITE, beastORCHUNTER, beastORCSHAMAN, beastORCSHAMAN_UNDEAD,
                       beastORCSLAVE, beastORCWARRIOR, beastUNDEADORCWARRIOR}},
              {"SNAPPER", {beastDRAGONSNAPPER, beastRAZOR}},
              {"DRAGON", {VX_DRAGONS}},
              {"STONEGOLEM", {beastFIREGOLEM, beastICEGOLEM, beastSWAMPGOLEM}},
              {"WARAN", {beastFIREWARAN}},
              {"GIANT_RAT", {beastGIANT_DESERTRAT}},
              {"GOBBO", {beastGOBBO_BLACK, beastGOBBO_GREEN, beastGOBBO_SKELETON, beastGOBBO_WARRIOR}},
              {"HUMAN_NORMAL", {beastLESSER_SKELETON}},
              {"ZOMBIE", {beastMAYAZOMBIE, beastPAL_ZOMBIE, beastSWAMPZOMBIE, beastUNDEAD_MUD, beastZOMBIE_ADDON_BLOODWYN}},
              {"SCAVENGER", {beastORCBITER, beastSCAVENGER_DEMON}},
              {"GARGOYLE", {beastSHADOWBEAST_FIRE, beastSTONEPUMA}},
              {"HUMAN_STRONG", {beastSKELETON, beastSKELETON_LORD, beastSKELETON_MAGE}},
              {"BLOODFLY", {beastSWAMPDRONE, beastSWARM, beastWISP}},
              {"MOLERAT", {beastSWAMPRAT}},
              {"TROLL", {beastTROLL_BLACK, beastTROLL_YOUNG}}},
             nullptr),
        Kind);
}

// The single routine line written when sleep start and end are both "0". Kinds in no group roam.
QString routineOnlyOf(int Kind)
{
    return QLatin1String(pick(
        Kind,
        {{"aivar[AIV_MM_WuselStart]           = OnlyRoutine;",
          {beastBLATTCRAWLER, beastBLOODFLY, beastMEATBUG, beastMINECRAWLER, beastMINECRAWLERWARRIOR, beastSWAMPDRONE,
           beastSWARM, beastWISP}},
         {"aivar[AIV_MM_OrcSitStart]          = OnlyRoutine;", {beastORCSHAMAN}},
         {"aivar[AIV_MM_RestStart]            = OnlyRoutine;",
          {beastDEMON, beastDEMONLORD, beastDRACONIAN, beastDRAGONSNAPPER, VX_DRAGONS, beastFIREGOLEM, beastGOBBO_BLACK,
           beastGOBBO_GREEN, beastGOBBO_SKELETON, beastGOBBO_WARRIOR, beastHARPY, beastICEGOLEM, beastLESSER_SKELETON,
           beastMAYAZOMBIE, beastORCBITER, beastORCSHAMAN_UNDEAD, beastPAL_ZOMBIE, beastRAZOR, beastSKELETON,
           beastSKELETON_LORD, beastSKELETON_MAGE, beastSNAPPER, beastSTONEGOLEM, beastSWAMPGOLEM, beastSWAMPZOMBIE,
           beastTROLL_BLACK, beastUNDEADORCWARRIOR, beastUNDEAD_MUD, beastZOMBIE, beastZOMBIE_ADDON_BLOODWYN}}},
        "aivar[AIV_MM_RoamStart]            = OnlyRoutine;"));
}

// Extra lines written only at the end of an instance; most kinds get none.
QStringList instanceItemsOf(int Kind)
{
    if (in(Kind, {beastBLACKWOLF, beastGIANT_DESERTRAT, beastGIANT_RAT, beastHAMMEL, beastICEWOLF, beastKEILER,
                  beastMOLERAT, beastORCDOG, beastSCAVENGER, beastSCAVENGER_DEMON, beastSHEEP, beastWARG, beastWOLF}))
        return {QStringLiteral("CreateInvItems (self,ItFoMuttonRaw,1);")};
    if (in(Kind, {beastORCBITER, beastSHADOWBEAST, beastSWAMPRAT}))
        return {QStringLiteral("CreateInvItems (self,ItFoMuttonRaw,2);")};
    switch (Kind) {
    case beastGOAT: return {QStringLiteral("CreateInvItems (self,ItFo_Ziegenkeule_Raw,2);")};
    case beastDRACONIAN: return {QStringLiteral("EquipItem (self,ItMw_2H_OrcSword_01);")};
    case beastORCELITE: return {QStringLiteral("EquipItem (self,ItMw_2H_OrcSword_02);")};
    case beastORCSHAMAN: return {QStringLiteral("EquipItem (self,ItMw_2H_OrcAxe_01);")};
    case beastUNDEADORCWARRIOR: return {QStringLiteral("EquipItem (self,ItMw_2H_OrcAxe_02);")};
    case beastORCWARRIOR: return {QStringLiteral("EquipItem (self,ItMw_2H_OrcAxe_03);")};
    case beastLESSER_SKELETON: return {QStringLiteral("EquipItem (self,ItMw_1h_MISC_Sword);")};
    case beastSKELETON: return {QStringLiteral("EquipItem (self,ItMw_2H_Sword_M_01);")};
    case beastSKELETON_LORD: return {QStringLiteral("EquipItem (self,ItMw_Zweihaender2);")};
    case beastDRAGON_FIRE:
    case beastDRAGON_ICE:
    case beastDRAGON_ROCK:
    case beastDRAGON_SWAMP: return {QStringLiteral("flags = NPC_FLAG_IMMORTAL;")};
    case beastDRAGON_UNDEAD:
        return {QStringLiteral("flags = NPC_FLAG_IMMORTAL;"), QStringLiteral("effect = \"spellfx_undead_dragon\";")};
    case beastUNDEAD_MUD:
        return {QStringLiteral("CreateInvItems(self,ItFo_Water,1);"), QStringLiteral("CreateInvItems(self,ItMi_Gold,5);")};
    default: return {};
    }
}

struct Visual {
    const char* Model;  // empty: the kind's list name
    // Mesh name passed to the body call.
    const char* Body;
    // Head mesh, or empty when the kind has none.
    const char* Head;
};

// Row index equals kind number, as the trailing numbers show. writeVisual reads it only for kinds
// from 0 to BeastCount − 1.
const Visual Visuals[BeastCount] = {
        {"Alligator", "KRO_BODY", ""},  // 0 Alligator
        {"Wolf", "Warg_Body", ""},  // 1 Blackwolf
        {"Blattcrawler", "BlattCrawler_Body", ""},  // 2 Blattcrawler
        {"Bloodfly", "Blo_Body", ""},  // 3 Bloodfly
        {"Shadow", "Bhd_Body", ""},  // 4 Bloodhound
        {"Demon", "Dem_Body", ""},  // 5 Demon
        {"Demon", "Dem2_Body", ""},  // 6 Demonlord
        {"Draconian", "Draconian_Body", ""},  // 7 Draconian
        {"DragonSnapper", "Razor_Demon_Body", ""},  // 8 Dragonsnapper
        {"Dragon", "Dragon_FIRE_Body", ""},  // 9 Dragon_Fire
        {"Dragon", "Dragon_Ice_Body", ""},  // 10 Dragon_Ice
        {"Dragon", "Dragon_Rock_Body", ""},  // 11 Dragon_Rock
        {"Dragon", "Dragon_Swamp_Body", ""},  // 12 Dragon_Swamp
        {"Dragon", "Dragon_Undead_Body", ""},  // 13 Dragon_Undead
        {"Golem", "Gol_Fire_Body", ""},  // 14 Firegolem
        {"Waran", "War_Fire_Body", ""},  // 15 Firewaran
        {"Giant_Bug", "Giant_Bug_Body", ""},  // 16 Giant_Bug
        {"Giant_Rat", "Giant_DesertRat_Body", ""},  // 17 Giant_DesertRat
        {"Giant_Rat", "Giant_Rat_Body", ""},  // 18 Giant_Rat
        {"", "Ziege_01_Body", ""},  // 19 Goat
        {"Gobbo", "Gob_Body", ""},  // 20 Gobbo_Black
        {"Gobbo", "Gob_Body", ""},  // 21 Gobbo_Green
        {"Gobbo", "Gobbo_Skeleton_Body", ""},  // 22 Gobbo_Skeleton
        {"Gobbo", "Gob_Body", ""},  // 23 Gobbo_Warrior
        {"Sheep", "Hammel_Body", ""},  // 24 Hammel
        {"Harpie", "Har_Body", ""},  // 25 Harpy
        {"Golem", "Gol_Ice_Body", ""},  // 26 Icegolem
        {"Wolf", "SnoWol_Body", ""},  // 27 Icewolf
        {"Keiler", "Keiler_Body", ""},  // 28 Keiler
        {"HumanS", "Ske_Body", ""},  // 29 Lesser_Skeleton
        {"Lurker", "Lur_Body", ""},  // 30 Lurker
        {"Zombie", "Zom_Body", "Zom_Head"},  // 31 Mayazombie
        {"Meatbug", "Mbg_Body", ""},  // 32 Meatbug
        {"Crawler", "Crw_Body", ""},  // 33 Minecrawler
        {"crwqueen", "CRQ_Body", ""},  // 34 Minecrawlerqueen
        {"Crawler", "Cr2_Body", ""},  // 35 Minecrawlerwarrior
        {"Molerat", "Mol_Body", ""},  // 36 Molerat
        {"Scavenger", "Sc2_Body", ""},  // 37 Orcbiter
        {"Wolf", "Warg_Body2", ""},  // 38 Orcdog
        {"Orc", "Orc_BodyElite", "Orc_HeadWarrior"},  // 39 Orcelite
        {"Orc", "Orc_BodyWarrior", "Orc_HeadWarrior"},  // 40 Orchunter
        {"Orc", "Orc_BodyShaman", "Orc_HeadShaman"},  // 41 Orcshaman
        {"Orc", "Orc_BodyShaman", "Orc_HeadShaman"},  // 42 Orcshaman_Undead
        {"Orc", "Orc_BodyWarrior", "Orc_HeadWarrior"},  // 43 Orcslave
        {"Orc", "Orc_BodyWarrior", "Orc_HeadWarrior"},  // 44 Orcwarrior
        {"Zombie", "Zom_Body", "Zom_Head"},  // 45 Pal_Zombie
        {"Razor", "Raz_Body", ""},  // 46 Razor
        {"", "Sca_Body", ""},  // 47 Scavenger
        {"ScavengerGL", "Scavenger_Demon_Body", ""},  // 48 Scavenger_Demon
        {"Shadow", "Sha_Body", ""},  // 49 Shadowbeast
        {"FireShadow", "Shadowbeast_Skeleton_Body", ""},  // 50 Shadowbeast_Fire
        {"Shadow", "Shadowbeast_Skeleton_Body", ""},  // 51 Shadowbeast_Skeleton
        {"Sheep", "Sheep_Body", ""},  // 52 Sheep
        {"HumanS", "Ske_Body2", ""},  // 53 Skeleton
        {"HumanS", "Ske_Fly_Body", "ITAR_PAL_SKEL"},  // 54 Skeleton_Lord
        {"HumanS", "Ske_Fly_Body", ""},  // 55 Skeleton_Mage
        {"fill in!!!", "fill in!!!", ""},  // 56 Sleeper
        {"Snapper", "Sna_Body", ""},  // 57 Snapper
        {"Golem", "Gol_Body", ""},  // 58 Stonegolem
        {"StoneGuardian", "StG_Body", ""},  // 59 Stoneguardian
        {"StonePuma", "StonePuma_Body", ""},  // 60 Stonepuma
        {"SwampDrone", "SwampDrone_Body", ""},  // 61 Swampdrone
        {"SwampGolem", "Gol_Sumpf_Body", ""},  // 62 Swampgolem
        {"Swamprat", "Swamprat_Body", ""},  // 63 Swamprat
        {"Swampshark", "Swa_Body", ""},  // 64 Swampshark
        {"SwampZombie", "Zom_Body", "Zom_Head"},  // 65 Swampzombie
        {"Swarm", "Irrlicht_Body", ""},  // 66 Swarm
        {"Troll", "Tro_Body", ""},  // 67 Troll
        {"Troll", "Troll_Black_Body", ""},  // 68 Troll_Black
        {"Troll", "Tro_Body", ""},  // 69 Troll_Young
        {"Orc", "UOW_Body", ""},  // 70 Undeadorcwarrior
        {"Zombie", "Zom_Body", "Hum_Head_Pony"},  // 71 Undead_Mud
        {"Waran", "War_Body", ""},  // 72 Waran
        {"Wolf", "Warg_Body2", ""},  // 73 Warg
        {"Irrlicht", "Irrlicht_Body", ""},  // 74 Wisp
        {"", "Wol_Body", ""},  // 75 Wolf
        {"Zombie", "Zom_Body", "Zom_Head"},  // 76 Zombie
        {"Zombie", "Zom_Body", "Zom_Head"},  // 77 Zombie_Addon_Bloodwyn
};

// Overlay files applied after the model, in list order. Two skeleton kinds take the four human
// overlays plus a skeleton one, and beastSKELETON_LORD takes the four alone.
QStringList overlaysOf(int Kind)
{
    const QStringList humans{QStringLiteral("humans_1hST1.mds"), QStringLiteral("humans_2hST2.mds"),
                             QStringLiteral("humans_BowT1.mds"), QStringLiteral("humans_CBowT1.mds")};
    switch (Kind) {
    case beastFIREGOLEM: return {QStringLiteral("Golem_Firegolem.mds")};
    case beastFIREWARAN: return {QStringLiteral("Firewaran.mds")};
    case beastICEGOLEM: return {QStringLiteral("Golem_Icegolem.mds")};
    case beastLESSER_SKELETON:
    case beastSKELETON: return humans + QStringList{QStringLiteral("humans_skeleton.mds")};
    case beastORCBITER: return {QStringLiteral("Orcbiter.mds")};
    case beastSKELETON_LORD: return humans;
    case beastSKELETON_MAGE: return {QStringLiteral("humans_skeleton_fly.mds")};
    default: return {};
    }
}

// Texts placed in the body call: TT1 as body texture, TT2 as skin colour, TT3 as head texture,
// TTArm as armour.
struct BodyValues {
    QString TT1, TT2, TT3, TTArm;
};

// Untouched kinds keep DEFAULT textures and armour -1. Zombie subtypes set TT2 and TT3 as bits: 0
// gives 0,0; 1 gives 0,1; 2 gives 1,0; 3 gives 1,1.
BodyValues bodyValuesOf(int Kind, int Subtype)
{
    const QString def = QStringLiteral("DEFAULT");
    const QString zero = QStringLiteral("0");
    BodyValues b{def, def, def, QStringLiteral("-1")};
    switch (Kind) {
    case beastGOBBO_WARRIOR: b.TT1 = QStringLiteral("3"); break;
    case beastSKELETON_MAGE: b.TT1 = QStringLiteral("1"); b.TT3 = QStringLiteral("1"); break;
    case beastSWAMPZOMBIE:
    case beastZOMBIE_ADDON_BLOODWYN: b.TT1 = b.TT2 = b.TT3 = zero; break;
    case beastUNDEAD_MUD: b.TT1 = b.TT2 = zero; b.TT3 = QStringLiteral("Face_N_ZombieMud"); break;
    case beastPAL_ZOMBIE:
    case beastZOMBIE:
        b.TT1 = zero;
        b.TT2 = Subtype >= 2 ? QStringLiteral("1") : zero;
        b.TT3 = Subtype == 1 || Subtype == 3 ? QStringLiteral("1") : zero;
        break;
    default: break;
    }
    // Armour is chosen apart from the textures, so beastPAL_ZOMBIE gets both its subtype textures
    // and its armour.
    if (Kind == beastMAYAZOMBIE)
        b.TTArm = QStringLiteral("ITAR_MayaZombie_Addon");
    else if (Kind == beastPAL_ZOMBIE)
        b.TTArm = QStringLiteral("ITAR_PAL_SKEL");
    else if (Kind == beastZOMBIE_ADDON_BLOODWYN)
        b.TTArm = QStringLiteral("ITAR_Thorus_Addon");
    return b;
}

// Names the visual function. With new visual it uses the creature name, otherwise the prototype,
// so an instance without new visual calls its prototype's function.
QString visualOwner(const TCreatureForm& F) { return F.NewVisual ? F.Name : F.Proto; }

void smallComment(QStringList& out, const QString& Comm)
{
    // A blank line, then the section header.
    out << QString() << S2 + QStringLiteral("//----- ") + Comm + QStringLiteral(" ----");
}

void writeVisual(QStringList& out, const TCreatureForm& F)
{
    QString model, body, head;
    // A kind outside the table leaves model, body and head empty.
    if (F.Kind >= 0 && F.Kind < BeastCount) {
        const Visual& v = Visuals[F.Kind];
        // An empty Model falls back to the kind's list name, as for Goat, Scavenger and Wolf.
        model = *v.Model ? QString::fromLatin1(v.Model) : beastName(F.Kind);
        body = QString::fromLatin1(v.Body);
        head = QString::fromLatin1(v.Head);
    }
    const BodyValues b = bodyValuesOf(F.Kind, F.Subtype);
    out << QString();
    smallComment(out, QStringLiteral("Visuals"));
    out << QString();
    out << QStringLiteral("func void B_SetVisuals_") + visualOwner(F) + QStringLiteral("()") << QStringLiteral("{");
    out << S2 + QStringLiteral("Mdl_SetVisual (self,\"") + model + QStringLiteral(".mds\");");
    for (const QString& o : overlaysOf(F.Kind))
        out << S2 + QStringLiteral("Mdl_ApplyOverlayMds (self,\"") + o + QStringLiteral("\");");
    out << S2 + QStringLiteral("// Body-Mesh Body-Tex Skin-Color Head-MMS Head-Tex Teeth-Tex ARMOR");
    // beastSKELETON_LORD goes through B_SetNpcVisual with only body and armour. Every other kind
    // passes the seven values named in the comment line above.
    if (F.Kind == beastSKELETON_LORD)
        out << S2 + QStringLiteral("B_SetNpcVisual (self,MALE,\"") + body + QStringLiteral("\",0,0,") + b.TTArm +
                   QStringLiteral(");");
    else
        out << S2 + QStringLiteral("Mdl_SetVisualBody (self,\"") + body + QStringLiteral("\",") + b.TT1 +
                   QStringLiteral(",") + b.TT2 + QStringLiteral(",\"") + head + QStringLiteral("\",") + b.TT3 +
                   QStringLiteral(",DEFAULT,") + b.TTArm + QStringLiteral(");");
    out << QStringLiteral("};");
}

QString outTypeToStr(int Type)
{
    // Any type other than TypeInstance counts as prototype, matching the proto tests elsewhere.
    return Type == TypeInstance ? QStringLiteral("instance") : QStringLiteral("prototype");
}

}  // namespace

QString scaleText(int Index)
{
    // The index is clamped, then index i gives (i+1)/10 as a decimal: 0 gives "0.1", 9 gives
    // "1.0", 14 gives "1.5".
    const int i = qBound(0, Index, ScaleCount - 1);
    return QStringLiteral("%1.%2").arg((i + 1) / 10).arg((i + 1) % 10);
}

QString seriesLetter(int Value)
{
    // 0 gives "A" and 25 gives "Z"; any other value gives an empty string.
    return Value >= 0 && Value < 26 ? QString(QChar(u'A' + Value)) : QString();
}

TCreatureForm applyNow(TCreatureForm F, RandomSource& Random)
{
    // The form is taken by value, and generated numbers are written back into it as text. Random
    // values are drawn only when the form asks for them; otherwise no random source is passed.
    const TAnimalAttr r = GenerateAnimalAttributes(F.Kind, StrengthStepOfText(F.Step), F.Difficulty,
                                                   F.RandomValues ? &Random : nullptr);
    F.Level = QString::number(r.Level);
    F.Strength = QString::number(r.Strength);
    F.Dexterity = QString::number(r.Dexterity);
    F.Life = QString::number(r.Life);
    F.Mana = QString::number(r.Mana);
    F.Edge = QString::number(r.Edge);
    F.Point = QString::number(r.Point);
    F.Magic = QString::number(r.Magic);
    F.Fire = QString::number(r.Fire);
    F.Fly = QString::number(r.Fly);
    F.Threaten = r.ThreatenBeforeAttack;
    F.FollowInWater = r.FollowInWater;
    F.FollowTime = r.FollowTime;
    F.SleepStart = QString::number(r.SleepStart);
    F.SleepEnd = QString::number(r.SleepEnd);
    return F;
}

// Returns the first problem found, so fields are reported in this order. An empty result means the
// form can be written.
CreatureProblem checkCreature(const TCreatureForm& F)
{
    const bool proto = F.OutputType != TypeInstance;
    // Both types need Proto, because an instance derives from Mst_Default_<Proto>.
    if (!IsScriptNamePart(F.Proto))
        return {QStringLiteral("LabeledEdit42"), true};
    if (!proto && !IsScriptName(F.Name))
        return {QStringLiteral("LabeledEdit54"), true};
    // With new visual a prototype's visual function is named after the creature name.
    if (proto && F.NewVisual && !IsScriptNamePart(F.Name))
        return {QStringLiteral("LabeledEdit54"), true};
    // The name's string length matters only where the name is written: always for prototypes, and
    // for instances only with TickName.
    if (!FitsInScriptString(F.Name) && (proto || F.TickName))
        return {QStringLiteral("LabeledEdit54")};
    // Each Written flag mirrors the condition under which creatureLines prints that value, so only
    // text that reaches the output must parse. Step matters only for a series.
    const struct {
        bool Written;
        const QString& Text;
        const char* Field;
    } numbers[] = {
        {proto || F.TickLevel, F.Level, "ComboBox25"},
        {proto || F.TickStrength, F.Strength, "LabeledEdit47"},
        {proto || F.TickDexterity, F.Dexterity, "LabeledEdit48"},
        {proto || F.TickLife, F.Life, "LabeledEdit49"},
        {proto || F.TickMana, F.Mana, "LabeledEdit50"},
        {proto || F.TickEdge, F.Edge, "LabeledEdit43"},
        {proto || F.TickPoint, F.Point, "LabeledEdit44"},
        {proto || F.TickMagic, F.Magic, "LabeledEdit45"},
        {proto || F.TickFire, F.Fire, "LabeledEdit46"},
        {proto || F.TickFly, F.Fly, "LabeledEdit51"},
        {proto || F.TickSleep, F.SleepStart, "LabeledEdit52"},
        {proto || F.TickSleep, F.SleepEnd, "LabeledEdit53"},
        {F.CountIndex > 0, F.Step, "ComboBox26"},
    };
    // Called without an out value, parseWholeNumber only tests the text.
    for (const auto& n : numbers)
        if (n.Written && !parseWholeNumber(n.Text))
            return {QString::fromLatin1(n.Field)};
    return {};
}

QStringList creatureLines(const TCreatureForm& F, const ProgramStamp& Marks)
{
    // Produces the lines of one creature; it expects a form that checkCreature has passed.
    QStringList out = CodeBanner(Marks);
    const bool proto = F.OutputType != TypeInstance;
    const int kind = F.Kind;
    // With difficulty on, this term is appended to attributes and to every protection except an
    // immune one.
    const QString D = F.Difficulty ? QStringLiteral(" + setNiveau*nivInterval") : QString();
    // The difficulty term raises a protection with the game's difficulty level; an immune
    // protection stays immune at every level, so it gets none.
    const auto protection = [&D](const QString& value) -> QString {
        int v = 0;
        // With difficulty on, "50" becomes "50 + setNiveau*nivInterval;", while the immune value
        // is written plain.
        const bool immune = parseWholeNumber(value, &v) && v == ProtectionImmune;
        return value + (immune ? QString() : D) + QStringLiteral(";");
    };
    // An instance's own visual function comes before it; a prototype's comes after its closing
    // brace.
    if (!proto && F.NewVisual)
        writeVisual(out, F);

    // A prototype is Mst_Default_<Proto> from C_Npc; an instance is <Name> from
    // Mst_Default_<Proto>.
    const QString self = proto ? QStringLiteral("Mst_Default_") + F.Proto : F.Name;
    const QString parent = proto ? QStringLiteral("C_Npc") : QStringLiteral("Mst_Default_") + F.Proto;
    out << DialogNote(outTypeToStr(F.OutputType) + QStringLiteral(" ") + self);
    out << outTypeToStr(F.OutputType) + QStringLiteral(" ") + self + QStringLiteral("(") + parent + QStringLiteral(")");
    out << QStringLiteral("{");

    auto line = [&out](const QString& text) { out << S2 + text; };

    // Each section header is written only when at least one of its lines follows. Prototypes write
    // every section; instances only the ticked values.
    if (proto || F.TickName || F.TickLevel)
        smallComment(out, QStringLiteral("Monster"));
    if (proto || F.TickName)
        line(QStringLiteral("name                          = \"") + F.Name + QStringLiteral("\";"));
    if (proto) {
        // Guild, real id and voice appear only in prototypes.
        line(QStringLiteral("guild                         = GIL_") + guildOf(kind) + QStringLiteral(";"));
        line(QStringLiteral("aivar[AIV_MM_REAL_ID]         = ID_") + realIdOf(kind) + QStringLiteral(";"));
        if (in(kind, {beastORCELITE, beastORCSHAMAN, beastORCWARRIOR, beastUNDEADORCWARRIOR}))
            line(QStringLiteral("voice                         = 18;"));
    }
    if (proto || F.TickLevel)
        line(QStringLiteral("level                         = ") + F.Level + QStringLiteral(";"));

    if (proto || F.TickStrength || F.TickDexterity || F.TickLife || F.TickMana)
        smallComment(out, QStringLiteral("Attributes"));
    if (proto || F.TickStrength)
        line(QStringLiteral("attribute [ATR_STRENGTH]      = ") + F.Strength + D + QStringLiteral(";"));
    if (proto || F.TickDexterity)
        line(QStringLiteral("attribute [ATR_DEXTERITY]     = ") + F.Dexterity + D + QStringLiteral(";"));
    // Life and mana set both the maximum and the current value to the same text.
    if (proto || F.TickLife) {
        line(QStringLiteral("attribute [ATR_HITPOINTS_MAX] = ") + F.Life + D + QStringLiteral(";"));
        line(QStringLiteral("attribute [ATR_HITPOINTS]     = ") + F.Life + D + QStringLiteral(";"));
    }
    if (proto || F.TickMana) {
        line(QStringLiteral("attribute [ATR_MANA_MAX]      = ") + F.Mana + D + QStringLiteral(";"));
        line(QStringLiteral("attribute [ATR_MANA]          = ") + F.Mana + D + QStringLiteral(";"));
    }

    if (proto || F.TickEdge || F.TickPoint || F.TickMagic || F.TickFire || F.TickFly)
        smallComment(out, QStringLiteral("Protections"));
    // Edge sets both blunt and edge protection.
    if (proto || F.TickEdge) {
        line(QStringLiteral("protection [PROT_BLUNT]       = ") + protection(F.Edge));
        line(QStringLiteral("protection [PROT_EDGE]        = ") + protection(F.Edge));
    }
    if (proto || F.TickPoint)
        line(QStringLiteral("protection [PROT_POINT]       = ") + protection(F.Point));
    if (proto || F.TickFire)
        line(QStringLiteral("protection [PROT_FIRE]        = ") + protection(F.Fire));
    if (proto || F.TickFly)
        line(QStringLiteral("protection [PROT_FLY]         = ") + protection(F.Fly));
    if (proto || F.TickMagic)
        line(QStringLiteral("protection [PROT_MAGIC]       = ") + protection(F.Magic));

    if (proto) {
        // Hit chances, damage, tactic and senses are written only for prototypes.
        if (const int hit = hitChanceOf(kind)) {
            const QString h = QString::number(hit) + QStringLiteral(";");
            smallComment(out, QStringLiteral("Hit Chances"));
            line(QStringLiteral("HitChance [NPC_TALENT_1H]     = ") + h);
            line(QStringLiteral("HitChance [NPC_TALENT_2H]     = ") + h);
            line(QStringLiteral("HitChance [NPC_TALENT_BOW]    = ") + h);
            line(QStringLiteral("HitChance [NPC_TALENT_CROSSBOW] = ") + h);
        }
        smallComment(out, QStringLiteral("Damage Types"));
        // beastICEGOLEM gets the fire and fly damage types but no damage values.
        if (isDragon(kind) || kind == beastICEGOLEM) {
            line(QStringLiteral("damagetype                    = DAM_FIRE|DAM_FLY;"));
            if (isDragon(kind)) {
                int strength = 0;
                // checkCreature has already required Strength to be a whole number for prototypes.
                parseWholeNumber(F.Strength, &strength);
                // Fire damage is three quarters of strength, computed in 64 bits: strength 200
                // gives 150.
                line(QStringLiteral("damage [DAM_INDEX_FIRE]       = ") + QString::number(qint64(strength) * 3 / 4) +
                     QStringLiteral(";"));
                line(QStringLiteral("damage [DAM_INDEX_FLY]        = 1;"));
            }
        } else if (in(kind, {beastFIREGOLEM, beastSTONEGOLEM, beastSWAMPGOLEM, beastSWARM, beastTROLL, beastTROLL_BLACK})) {
            line(QStringLiteral("damagetype                    = DAM_FLY;"));
        } else if (kind == beastFIREWARAN) {
            line(QStringLiteral("damagetype                    = DAM_FIRE;"));
        } else {
            line(QStringLiteral("damagetype                    = DAM_BLUNT;"));
        }
        smallComment(out, QStringLiteral("Fight Tactic"));
        const QString tactic = fightTacticOf(kind);
        if (tactic.isEmpty())
            line(QStringLiteral("// no fight"));
        else
            line(QStringLiteral("fight_tactic                  = FAI_") + tactic + QStringLiteral(";"));
        smallComment(out, QStringLiteral("Senses & Ranges"));
        if (kind == beastMEATBUG)
            line(QStringLiteral("senses                        = SENSE_SMELL;"));
        else
            line(QStringLiteral("senses                        = SENSE_HEAR | SENSE_SEE | SENSE_SMELL;"));
        line(QStringLiteral("senses_range                  = PERC_DIST_MONSTER_ACTIVE_MAX;"));
    }

    if (proto || F.TickThreaten || F.TickFollowInWater || F.TickFollowTime)
        smallComment(out, QStringLiteral("Specialities"));
    if (proto || F.TickThreaten)
        line(QStringLiteral("aivar[AIV_MM_ThreatenBeforeAttack] = ") + BooleanToStr(F.Threaten) + QStringLiteral(";"));
    if (proto || F.TickFollowInWater)
        line(QStringLiteral("aivar[AIV_MM_FollowInWater]        = ") + BooleanToStr(F.FollowInWater) +
             QStringLiteral(";"));
    if (proto || F.TickFollowTime)
        line(QStringLiteral("aivar[AIV_MM_FollowTime]           = ") + FollowTimeToStr(F.FollowTime) +
             QStringLiteral(";"));
    if (proto) {
        // Only the listed kinds get a Packhunter line, TRUE or FALSE; others get none.
        if (in(kind, {beastBLACKWOLF, beastDRAGONSNAPPER, beastGIANT_DESERTRAT, beastGIANT_RAT, beastGOAT,
                      beastGOBBO_BLACK, beastGOBBO_GREEN, beastGOBBO_WARRIOR, beastICEWOLF, beastKEILER, beastORCDOG,
                      beastSNAPPER, beastWARG}))
            line(QStringLiteral("aivar[AIV_MM_Packhunter]\t    = TRUE;"));
        else if (in(kind, {beastBLOODFLY, beastDEMON, beastDEMONLORD, beastSWAMPDRONE, beastSWARM, beastWISP}))
            line(QStringLiteral("aivar[AIV_MM_Packhunter]\t    = FALSE;"));
    }

    if (proto || F.TickSleep) {
        smallComment(out, QStringLiteral("Daily Routines"));
        // Dragons get their own rest state and original tactic; every other kind gets the shared
        // scheduler.
        if (isDragon(kind)) {
            line(QStringLiteral("start_aistate                      = ZS_MM_Rtn_DragonRest;"));
            line(QStringLiteral("aivar[AIV_OriginalFightTactic] \t= FAI_DRAGON;"));
        } else {
            line(QStringLiteral("start_aistate                      = ZS_MM_AllScheduler;"));
        }
        out << QString();
        // The roam or eat-ground window is the complement of sleep: sleep 22 to 6 gives roam 6 to
        // 22. Only both texts exactly "0" fall back to routineOnlyOf.
        if (F.SleepStart != QLatin1String("0") || F.SleepEnd != QLatin1String("0")) {
            line(QStringLiteral("aivar[AIV_MM_SleepStart]           = ") + F.SleepStart + QStringLiteral(";"));
            line(QStringLiteral("aivar[AIV_MM_SleepEnd]             = ") + F.SleepEnd + QStringLiteral(";"));
            if (in(kind, {beastSCAVENGER, beastSCAVENGER_DEMON})) {
                line(QStringLiteral("aivar[AIV_MM_EatGroundStart]       = ") + F.SleepEnd + QStringLiteral(";"));
                line(QStringLiteral("aivar[AIV_MM_EatGroundEnd]         = ") + F.SleepStart + QStringLiteral(";"));
            } else {
                line(QStringLiteral("aivar[AIV_MM_RoamStart]            = ") + F.SleepEnd + QStringLiteral(";"));
                line(QStringLiteral("aivar[AIV_MM_RoamEnd]              = ") + F.SleepStart + QStringLiteral(";"));
            }
        } else {
            line(routineOnlyOf(kind));
        }
    }

    if (proto) {
        // These kinds cannot have their body state interrupted.
        if (isDragon(kind) || in(kind, {beastSTONEGUARDIAN, beastTROLL, beastTROLL_BLACK}))
            line(QStringLiteral("bodyStateInterruptableOverride = TRUE;"));
        out << QStringLiteral("};");
        // The prototype closes, its visual function follows, and the prototype is finished.
        writeVisual(out, F);
        return out;
    }

    out << QString();
    // The instance body calls the visual function, then sets optional scale, fight mode and items.
    line(QStringLiteral("B_SetVisuals_") + visualOwner(F) + QStringLiteral("();"));
    if (F.TickScale) {
        // One scale text is used on all three axes.
        const QString s = scaleText(F.ScaleIndex);
        line(QStringLiteral("Mdl_SetModelScale(self, ") + s + QStringLiteral(", ") + s + QStringLiteral(", ") + s +
             QStringLiteral(");"));
    }
    // Gobbos are put in fight mode with a weapon; every other kind in fist mode.
    if (in(kind, {beastGOBBO_BLACK, beastGOBBO_GREEN, beastGOBBO_SKELETON}))
        line(QStringLiteral("Npc_SetToFightMode(self,ItMw_1h_Bau_Mace);"));
    else if (kind == beastGOBBO_WARRIOR)
        line(QStringLiteral("Npc_SetToFightMode(self,ItMw_1h_Misc_Axe);"));
    else
        line(QStringLiteral("Npc_SetToFistMode(self);"));
    for (const QString& item : instanceItemsOf(kind))
        line(item);
    out << QStringLiteral("};") << QString();
    return out;
}

CreatureRun createCreature(const TCreatureForm& Form, RandomSource& Random, const ProgramStamp& Marks)
{
    CreatureRun run;
    // Generation runs before the check, so the check sees the generated numbers. The returned Form
    // carries them either way, and Lines stay empty when a problem was found.
    run.Form = Form.Autogenerate ? applyNow(Form, Random) : Form;
    run.Problem = checkCreature(run.Form);
    if (run.Problem.isNull())
        run.Lines = creatureLines(run.Form, Marks);
    return run;
}

namespace {

// The names one creature defines: a prototype and its visual function, or an instance and,
// with new visual, its own visual function.
QStringList definedBy(const TCreatureForm& F)
{
    // A prototype defines itself and its visual function, which is named after Name with new
    // visual and after Proto otherwise.
    if (F.OutputType != TypeInstance)
        return {QStringLiteral("Mst_Default_") + F.Proto, QStringLiteral("B_SetVisuals_") + visualOwner(F)};
    // An instance's own visual function stands above it.
    if (F.NewVisual)
        return {QStringLiteral("B_SetVisuals_") + visualOwner(F), F.Name};
    return {F.Name};
}

// CountIndex n asks for n+1 instances, capped at 26, one per letter.
int seriesCount(const TCreatureForm& F) { return qMin(F.CountIndex + 1, 26); }

}  // namespace

QStringList createdNames(const TCreatureForm& Form)
{
    // Lists the names createAnimals would define, in the same order. The prototype's names come
    // once, then each instance <Proto><letter> keeps NewVisual and may add its own visual
    // function.
    if (Form.CountIndex <= 0)
        return definedBy(Form);
    QStringList names;
    TCreatureForm page = Form;
    if (page.OutputType != TypeInstance) {
        names += definedBy(page);
        page.OutputType = TypeInstance;
    }
    for (int i = 0; i < seriesCount(Form); ++i) {
        // With Proto "Wolf", NewVisual on and CountIndex 1, a prototype series gives
        // Mst_Default_Wolf, B_SetVisuals_<Name>, B_SetVisuals_WolfA, WolfA, B_SetVisuals_WolfB,
        // WolfB.
        page.Name = page.Proto + seriesLetter(i);
        names += definedBy(page);
    }
    return names;
}

QString nameDefinedTwice(const TCreatureForm& Form)
{
    QSet<QString> seen;
    for (const QString& name : createdNames(Form)) {
        // Names are compared case-folded, so WolfA and WOLFA clash, and the later one is returned.
        // A prototype named WolfA with new visual clashes at B_SetVisuals_WolfA.
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded))
            return name;
        seen.insert(folded);
    }
    return {};
}

CreatureRun createAnimals(const TCreatureForm& Form, RandomSource& Random, const ProgramStamp& Marks)
{
    if (Form.CountIndex <= 0)
        return createCreature(Form, Random, Marks);  // one creature defines two different names
    int step = 0;
    // Step is parsed first, so its problem shows before any name problem. Every refusal returns no
    // lines and the form unchanged.
    if (!parseWholeNumber(Form.Step, &step))
        return {{}, Form, {QStringLiteral("ComboBox26")}};
    if (!IsScriptNamePart(Form.Proto))
        return {{}, Form, {QStringLiteral("LabeledEdit42"), true}};
    // Each instance is named <Proto>A, <Proto>B ...: a prototype name beginning with a digit
    // makes none, and "I" would name the sixth IF, a keyword of the language.
    for (int i = 0; i < seriesCount(Form); ++i)
        if (const QString name = Form.Proto + seriesLetter(i); !IsScriptName(name))
            return {{}, Form, {QStringLiteral("LabeledEdit42"), true, {}, name}};
    // A name defined twice makes the whole series fail to compile. The run is refused rather
    // than a name changed: the user's names stay as typed, and the message names the clash.
    if (const QString twice = nameDefinedTwice(Form); !twice.isEmpty())
        return {{}, Form, {QStringLiteral("LabeledEdit54"), false, twice}};
    const int count = seriesCount(Form);

    CreatureRun result;
    TCreatureForm page = Form;
    // On failure the result becomes the untouched form with the problem, dropping lines already
    // made. On success the page carries the generated form forward, so each instance starts from
    // the last.
    auto runOnce = [&]() {
        CreatureRun run = createCreature(page, Random, Marks);
        if (!run.Problem.isNull()) {
            result = {{}, Form, run.Problem};
            return false;
        }
        result.Lines += run.Lines;
        page = run.Form;
        return true;
    };
    // A prototype is written once before the instances, then the page switches to instances.
    if (page.OutputType != TypeInstance) {
        if (!runOnce())
            return result;
        page.OutputType = TypeInstance;
    }
    // Every instance is generated and scaled whatever the form says.
    page.Autogenerate = true;
    page.TickScale = true;
    for (int i = 0; i < count; ++i) {
        page.Name = page.Proto + seriesLetter(i);
        if (!runOnce())
            return result;
        int current = 0;
        parseWholeNumber(page.Step, &current);
        // Step rises by 2 and the scale index by 1 per instance, each capped. From step 3 and
        // scale index 9: A has step 3 and scale 1.0, B has 5 and 1.1, C has 7 and 1.2.
        page.Step = QString::number(qMin<qint64>(qint64(current) + 2, INT_MAX));
        page.ScaleIndex = qMin(page.ScaleIndex + 1, ScaleCount - 1);
    }
    // The returned form gets back the user's type, step, scale, name and generation settings. The
    // last instance's generated numbers stay in it.
    page.OutputType = Form.OutputType;
    page.Step = QString::number(step);
    page.ScaleIndex = Form.ScaleIndex;
    page.TickScale = Form.TickScale;
    page.Name = Form.Name;
    page.Autogenerate = Form.Autogenerate;
    result.Form = page;
    return result;
}

}  // namespace vx
