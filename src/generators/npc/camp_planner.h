#pragma once
// The camp routine planner: gives every NPC of a batch a full daily routine inside one camp.
// For every NPC and routine slot it decides an activity of the game's routine vocabulary
// and a waypoint of the camp: who sleeps where at night, who guards which post by day and by
// night, who stands, sits or chats where, and when each NPC takes a short pee break. What it
// cannot fill is reported. A pure function of the camp, the NPC count, the slot count, two
// options and the random source; WriteIntelligentRoutines turns an NPC's plan into the lines
// of its routine function.
//
// Slots: slot 0 (the night) starts at 22 o'clock, slot k >= 1 at 2k + 5 o'clock; each slot's
// minute is drawn once per plan and shared by every NPC. An entry lasts until the NPC's next
// entry starts; the last one until the first one starts.

#include "generators/npc/camp_file.h"
#include "generators/npc/npc_script.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace vx {

class RandomSource;

// Activity codes and the routine each writes.
enum : qint32 {
    TASleep = 0,
    TAPee = 1,
    TAPlayLute = 2,
    TAPracticeSword = 3,
    TASitBench = 4,
    TASitCampfire = 5,
    TASmallTalk = 6,
    TASmokeJoint = 7,
    TAStandArmsCrossed = 8,
    TAStandDrinking = 9,
    TAStandEating = 10,
    TAStandGuarding = 11,
    TAStandWP = 12,
};
// "TA_Sleep", "TA_Pee", ...; "x" for a code outside the table.
QString ActivityScriptName(qint32 TA);
bool IsStandTA(qint32 TA);

// One routine entry of an NPC.
struct TTA {
    bool Used = false;  // assigned
    TTimePoint StartTime;
    qint32 TA = TASleep;
    QString WP;
    int Post = -1;      // the guard post it mans, -1 for other activities
    int Slot = 0;       // the slot it starts in (a pee break and what resumes after it share one)
};

struct TNPC {
    QList<TTA> Day;  // in time order
};

// One waypoint of the camp and the slots in which an NPC has been placed there.
struct TWP {
    QString Name;
    QList<bool> Day;
};

struct PlannerOptions {
    bool RotateGuards = true;
    bool GuardsCanGoPeeing = true;
};

// What the plan could not do. Entry and Slot count from 1.
struct PlanWarning {
    enum Kind {
        SmalltalkGroups,  // the smalltalk places are no multiple of the group size (Size)
        Unassigned,       // NPC Npc has no activity in its entry Entry
        Unguarded,        // the post Post (waypoint Waypoint) is not guarded in slot Slot
    };
    Kind What = Unassigned;
    int Npc = -1;
    int Entry = 0;
    int Post = -1;
    QString Waypoint;
    int Slot = 0;
    int Size = 0;
    bool operator==(const PlanWarning&) const = default;
};

struct CampPlan {
    QList<TNPC> NPCS;                        // one per NPC line
    std::array<QList<TWP>, CampGroups> Camp; // the camp's waypoints with their marks
    QList<TTimePoint> Slots;                 // the start of every slot
    QList<PlanWarning> Report;
};

// Plans N NPCs over S slots (S kept within 2..9). Draws from R in this order: the slot
// minutes, rotating guards, fixed and night guards, smalltalk, filling, pee breaks.
CampPlan PlanCamp(const CampDescription& Camp, int N, int S, const PlannerOptions& Options, RandomSource& R);

// The routine lines of NPC Index: one per entry, "  TA_Name(hh,mm,hh,mm,"WP");", ending
// where the next entry starts; an unassigned entry is written as a sleep without a waypoint.
QStringList WriteIntelligentRoutines(const CampPlan& Plan, int Index);

// Where the NPC is put into the world: the waypoint of its second routine entry (its first
// day place); when that entry is unassigned, of the next assigned one; the first entry's only
// when no later entry is assigned (a routine merged down to one entry). Empty when the NPC
// has no place at all.
QString InsertionWaypoint(const CampPlan& Plan, int Index);

// The report lines, with the language lines the window shows (Lang gives line n) and the
// NPCs' names.
QStringList PlanReportLines(const CampPlan& Plan, const QStringList& Names, const std::function<QString(int)>& Lang);

}  // namespace vx
