#pragma once
// The Daedalus script of one ambient human NPC: the instance with identity, attributes,
// protections, damage, talents, looks, inventory, guild, fight tactic, voice and senses, and
// its daily-routine function. Values are drawn within ranges that grow with one strength
// factor; looks come from the game's tables unless the caller hands in looks chosen by hand.
// A pure function: the caller inserts the returned lines.

#include "generators/npc/generated_code.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

class RandomSource;

// What to write.
constexpr int DrawTypeNPCFull = 0;          // the whole instance and the routine function
constexpr int DrawTypeNPCAppearance = 1;    // only the looks lines
constexpr int DrawTypeNPCDailyRoutines = 2; // only the routine function

// The guilds an NPC can be given, in the order of the guild boxes; GIL_NONE is GuildNone.
const QStringList& Guilds();
constexpr int GuildNone = 6;

// Routine slots: a request below 1 is refused; others are kept within 2..9.
constexpr int RoutinesMin = 2;
constexpr int RoutinesMax = 9;

// A time of day of a daily routine.
struct TTimePoint {
    qint32 H = 0;
    qint32 M = 0;
};

// Looks the user chose by hand on a page; unset parts are drawn at random.
struct NpcPickedLooks {
    bool UseFace = false;  // face and body texture from the pickers
    QString Face;
    int BodySkinKind = -1; // item index of the body picker (BodyTex_B, _L, _N, _P)
    bool UseHead = false;  // head mesh from the picker
    QString Head;
};

struct NpcRequest {
    int DrawType = DrawTypeNPCFull;
    QString NPC;            // instance name
    QString NPCName;        // name shown in the game
    qint32 ID = 901;
    qint32 Voice = 12;
    qint32 Strength = 1;
    QString Armor = QStringLiteral("-1");  // "-1": a random armour of the gender
    qint32 Routines = 8;
    qint32 Guild = GuildNone;
    bool BasicRoutOnly = true;
    bool IsMale = true;
    QString WP;
    // Negative: the routine body is drawn here; otherwise the camp planner writes it for the
    // NPC of this index in its plan.
    qint32 Intelligent = -1;
    NpcPickedLooks Picked;
};

// Writes the routine body of a planned NPC (the camp planner), given its index in the plan.
using PlannedRoutines = std::function<QStringList(int Intelligent)>;

enum class NpcRefusal {
    None,
    BadGuild,      // the guild index names no guild
    BadRoutines,   // fewer than one routine slot
    QuoteInName,   // a double quote or a line break in the shown name
    QuoteInWaypoint,
    NotAName,      // the instance name or the armour makes no script name (BadText names it)
};

// The language line that tells the user why a request was refused, and its English text.
int NpcRefusalLine(NpcRefusal Refusal);
const char* NpcRefusalEnglish(NpcRefusal Refusal);

struct NpcScript {
    NpcRefusal Refused = NpcRefusal::None;
    QString BadText;
    QStringList Lines;  // empty when refused or for an unknown draw type
};
// The message of a refusal from the language lines, with BadText put in.
QString NpcRefusalMessage(const NpcScript& Script, const LanguageLines& Lang);

// The NPC's script. Draws from R in this order: the 18 scaled values, then walking style,
// skin kind, armour (random armour only), head, face (each only when not picked), fatness,
// fight tactic, then the routine minutes and activities.
NpcScript CreateNPC(const NpcRequest& Request, const ProgramStamp& Stamp, RandomSource& R,
                    const PlannedRoutines& Planner = {});

// A random day plan of N slots (kept within 2..9): the sleep from 22 o'clock and N - 1 random
// activities from 8 o'clock on, every two hours, all at the waypoint.
QStringList CreateRoutines(int N, bool BasicRoutOnly, const QString& WP, RandomSource& R);

// The activity lists of the random day plan.
const QStringList& BasicActivities();  // 12
const QStringList& AllActivities();    // 43
QString GetRandomTA(RandomSource& R, bool BasicRoutOnly);

// Two-digit time part: 5 -> "05", 22 -> "22".
QString WriteTime(qint32 Number);

}  // namespace vx
