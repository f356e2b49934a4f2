#pragma once
// Two small tools for whoever maintains the creature table (hidden buttons of the creature
// page): they turn a list of kind names, or an existing creature script, into lines in the
// form of the table's own source (creature_table.h / creature_table.cpp).

#include <QString>
#include <QStringList>

namespace vx {

// One enum line per name: "    beastALLIGATOR = 0," for "Alligator" on line 0.
QStringList beastConstantLines(const QStringList& Names);

// The value of the first assignment after the first Key of the script (letter case ignored):
// the text between the next "=" and ";" without blanks. Empty when the key or the
// delimiters are missing.
QString scriptValueAfter(const QString& Script, const QString& Key);
// The same between the next two double quotes ("Giant Rat" gives "GiantRat").
QString scriptStringAfter(const QString& Script, const QString& Key);

struct CreatureRowResult {
    QString Row;          // one "case beastX: return SetAnimalAttr(...);" line
    QString MissingKey;   // set (and Row empty) when a needed number is missing or not a number
};

// Reads a creature script (name, level, attributes, protections, follow and sleep values)
// and makes the table row that would give it.
CreatureRowResult creatureTableRow(const QString& Script);

}  // namespace vx
