#pragma once
// The creature script generator: from the creature page's values it writes a prototype
// Mst_Default_<Proto> or an instance with only the ticked values, the visual function
// B_SetVisuals_<Name>, or a whole series of up to 26 instances <Proto>A .. <Proto>Z.

#include "generators/npc/generated_code.h"
#include "generators/items/creature_table.h"

#include <QString>
#include <QStringList>

namespace vx {

class RandomSource;

constexpr int TypePrototype = 0;
constexpr int TypeInstance = 1;

// The scale list of the page: "0.1" .. "5.0".
constexpr int ScaleCount = 50;
constexpr int ScaleIndexOfOne = 9;
// The scale text of a list index; indexes beyond the list stay on its ends.
QString scaleText(int Index);

// The values of the creature page, as its controls hold them.
struct TCreatureForm {
    int OutputType = TypePrototype;          // ComboBox21
    int Kind = beastSCAVENGER;               // ComboBox22
    int Subtype = 0;                         // ComboBox27
    QString Proto = QStringLiteral("Beast01");   // LabeledEdit42
    QString Name = QStringLiteral("Beast01");    // LabeledEdit54
    QString Level = QStringLiteral("3");         // ComboBox25 text
    QString Step = QStringLiteral("3");          // ComboBox26 text, the strength step
    QString Strength = QStringLiteral("0");      // LabeledEdit47
    QString Dexterity = QStringLiteral("0");     // LabeledEdit48
    QString Life = QStringLiteral("0");          // LabeledEdit49
    QString Mana = QStringLiteral("0");          // LabeledEdit50
    QString Edge = QStringLiteral("0");          // LabeledEdit43
    QString Point = QStringLiteral("0");         // LabeledEdit44
    QString Magic = QStringLiteral("0");         // LabeledEdit45
    QString Fire = QStringLiteral("0");          // LabeledEdit46
    QString Fly = QStringLiteral("0");           // LabeledEdit51
    bool Threaten = true;                    // CheckBox46
    bool FollowInWater = false;              // CheckBox47
    int FollowTime = FollowTimeShort;        // ComboBox23
    int ScaleIndex = ScaleIndexOfOne;        // ComboBox24
    QString SleepStart = QStringLiteral("22");   // LabeledEdit52
    QString SleepEnd = QStringLiteral("6");      // LabeledEdit53

    // What an instance sets.
    bool TickName = true;         // CheckBox36
    bool TickLevel = true;        // CheckBox52
    bool TickStrength = true;     // CheckBox37
    bool TickDexterity = true;    // CheckBox38
    bool TickLife = true;         // CheckBox39
    bool TickMana = true;         // CheckBox40
    bool TickEdge = true;         // CheckBox41
    bool TickPoint = true;        // CheckBox42
    bool TickMagic = true;        // CheckBox43
    bool TickFire = true;         // CheckBox44
    bool TickFly = true;          // CheckBox45
    bool TickThreaten = false;    // CheckBox48
    bool TickFollowInWater = false;  // CheckBox49
    bool TickFollowTime = false;  // CheckBox50
    bool TickScale = false;       // CheckBox51
    bool TickSleep = false;       // CheckBox57
    bool NewVisual = false;       // CheckBox58

    bool Difficulty = false;      // CheckBox53: difficulty-level variables
    bool Autogenerate = true;     // CheckBox54: the Now button runs before writing
    bool RandomValues = true;     // CheckBox55
    int CountIndex = 0;           // ComboBox28: a series of CountIndex + 1

    bool operator==(const TCreatureForm&) const = default;
};

// The Now button: level, attributes, protections, threaten, follow and sleep values from the
// table at the page's strength step (10 when the step is not a number); the scale stays.
TCreatureForm applyNow(TCreatureForm Form, RandomSource& Random);

// A value that would not compile. Field is the page's control (objectName); NotAName: its text
// makes no script name, or with Name set the name made of it does not (an instance of a
// series); Clash: the name the run would define twice (its field is the name's); else it is no
// whole number, or a name with a double quote or a line break.
struct CreatureProblem {
    QString Field;
    bool NotAName = false;
    QString Clash;
    QString Name;
    bool operator==(const CreatureProblem&) const = default;
    bool isNull() const { return Field.isEmpty(); }
};

// The names first: the prototype name stands in every name the creature makes
// (Mst_Default_<Proto>, B_SetVisuals_<Proto>), an instance's name is a name of its own, and
// with new visual a prototype's creature name stands in its visual function's name. Then
// every number the creature would write: the level, the written attributes and protections,
// the sleep hours and, for a series, the strength step.
CreatureProblem checkCreature(const TCreatureForm& Form);

// The lines of one creature from the page as it is (no autogeneration). The values must have
// passed checkCreature.
QStringList creatureLines(const TCreatureForm& Form, const ProgramStamp& Marks);

struct CreatureRun {
    QStringList Lines;       // empty when Problem is set
    TCreatureForm Form;      // the page afterwards
    CreatureProblem Problem;
};

// One creature: the Now button first when autogenerate is ticked, then its lines.
CreatureRun createCreature(const TCreatureForm& Form, RandomSource& Random, const ProgramStamp& Marks);

// Create Animal: one creature, or (count above 1) a series: a prototype first when the type is
// prototype, then instances <Proto>A.. (each of them must make a name of its own) each
// two strength steps and one scale step above the
// one before, always freshly generated. The page keeps the last generated values and gets its
// type, step, scale, scale tick, name and autogenerate tick back.
CreatureRun createAnimals(const TCreatureForm& Form, RandomSource& Random, const ProgramStamp& Marks);

// "A" .. "Z" for 0 .. 25; empty otherwise.
QString seriesLetter(int Value);

// The names Create Animal defines with the page as it is (the prototype, the instances of a
// series and their visual functions), in the order they are written.
QStringList createdNames(const TCreatureForm& Form);
// The first of them that is defined twice (letter case aside, as the game's compiler reads
// names); empty when each is defined once. Create Animal refuses such a run.
QString nameDefinedTwice(const TCreatureForm& Form);

// The message of a clash (%1: the name).
constexpr int LineNameDefinedTwice = 1237;
inline constexpr const char* NameDefinedTwiceEnglish =
    "This would define %1 twice, which the game's script compiler refuses, so nothing was written. Choose another "
    "name or prototype name.";

}  // namespace vx
