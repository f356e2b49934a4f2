/*
 * Derives the subtype lists and picture file names of the creature kinds. creatureSubtypes gives
 * each kind's list. creaturePictureName turns a kind and a list index into a file name through
 * beastName. allCreaturePictureNames walks every kind from 0 to BeastCount and each of its
 * subtypes to list all files, with the fallback picture last.
 */
#include "generators/items/creature_pictures.h"

#include "generators/items/creature_table.h"

namespace vx {

QStringList creatureSubtypes(int Kind)
{
    // Goat's first entry is "Mod" and every other kind's is "Standard", so each list has at least
    // one entry.
    QStringList list{Kind == beastGOAT ? QStringLiteral("Mod") : QStringLiteral("Standard")};
    switch (Kind) {
    case beastMINECRAWLERQUEEN:
    case beastORCDOG:
    case beastORCHUNTER:
    case beastORCSHAMAN_UNDEAD:
    case beastORCSLAVE:
    case beastSLEEPER:
    // These kinds keep a single entry, renamed "Standard G1", so they have no suffixed picture.
    case beastTROLL_YOUNG: list[0] += QStringLiteral(" G1"); break;
    case beastBLOODFLY:
    case beastDEMONLORD:
    case beastSHADOWBEAST:
    case beastWARAN: list << QStringLiteral("Standard G1"); break;
    case beastGOAT:
        for (int n = 2; n <= 3; ++n)
            list << QStringLiteral("Type %1").arg(n);
        break;
    case beastMAYAZOMBIE:
    case beastPAL_ZOMBIE:
    case beastZOMBIE:
        for (int n = 2; n <= 4; ++n)
            list << QStringLiteral("Type %1").arg(n);
        break;
    default: break;
    }
    return list;
}

// Index 0 has no suffix. Zombie with subtype 0 gives "Zombie.jpg" and with subtype 2 gives
// "Zombie_2.jpg".
QString creaturePictureName(int Kind, int Subtype)
{
    QString name = beastName(Kind);
    if (Subtype > 0)
        name += QStringLiteral("_%1").arg(Subtype);
    return name + QStringLiteral(".jpg");
}

QStringList allCreaturePictureNames()
{
    QStringList names;
    for (int kind = 0; kind < BeastCount; ++kind) {
        const int subtypes = int(creatureSubtypes(kind).size());
        for (int s = 0; s < subtypes; ++s)
            names << creaturePictureName(kind, s);
    }
    names << CreatureFallbackPicture;
    return names;
}

}  // namespace vx
