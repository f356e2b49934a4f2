/*
 * Builds a camp plan in fixed phases over one shared CampPlan. PlanCamp first sets up the waypoint
 * marks, the slot times and one unassigned entry per NPC and slot. A Planner then takes that plan
 * through guards, sleepers, smalltalk, filling of the remaining places and pee breaks, and at the
 * end merges repeats and records warnings. Every phase writes an NPC's entry and marks the
 * waypoint's slot in one step. Smalltalk and filling take only free entries and places, while
 * sleepers and pee breaks overwrite what earlier phases set, so the phase order decides who holds
 * a slot. The remaining functions read a finished plan.
 */
#include "generators/npc/camp_planner.h"

#include "generators/npc/generated_code.h"
#include "platform/random_source.h"

#include <algorithm>
#include <initializer_list>

namespace vx {

namespace {

// A draw below n that leaves out the given values: uniform over the rest, like drawing again
// until the value differs, but always ends.
int drawExcept(RandomSource& R, int n, std::initializer_list<int> excluded)
{
    int allowed = n;
    // Out-of-range entries such as -1 (nothing to skip) do not lower the count.
    for (int e : excluded)
        if (e >= 0 && e < n)
            --allowed;
    // When every value is excluded, or n is 0 or less, there is nothing to draw and the caller
    // gets -1.
    if (allowed <= 0)
        return -1;
    // Example: n = 5 and excluded {2} give allowed = 4; a draw of k = 2 passes 0 and 1, skips 2
    // and returns 3.
    int k = qBound(0, R.next(allowed), allowed - 1);
    for (int v = 0; v < n; ++v) {
        if (std::find(excluded.begin(), excluded.end(), v) != excluded.end())
            continue;
        if (k-- == 0)
            return v;
    }
    return -1;
}

// The result is clamped into 0..n-1 whatever the source returns; an n of 0 or less gives 0.
int draw(RandomSource& R, int n) { return qBound(0, R.next(n), qMax(0, n - 1)); }

// Guard stances; stand places draw from the wider table below, which starts with the same three.
const qint32 GuardChoices[] = {TASmokeJoint, TAStandArmsCrossed, TAStandGuarding};
const qint32 StandChoices[] = {TASmokeJoint,     TAStandArmsCrossed, TAStandGuarding,
                               TAPlayLute,       TAStandEating,      TAStandDrinking};

// A choice of the table other than NotTA.
template <std::size_t N>
qint32 drawActivity(RandomSource& R, const qint32 (&Choices)[N], qint32 NotTA)
{
    // skip stays -1 when NotTA is not in the table (TASleep, for instance), which leaves every
    // choice open; with at most one of N >= 3 choices left out, the draw cannot fail.
    int skip = -1;
    for (std::size_t i = 0; i < N; ++i)
        if (Choices[i] == NotTA)
            skip = int(i);
    return Choices[drawExcept(R, int(N), {skip})];
}

qint32 GetGuardTARandom(RandomSource& R, qint32 NotTA) { return drawActivity(R, GuardChoices, NotTA); }
qint32 GetStandTARandom(RandomSource& R, qint32 NotTA) { return drawActivity(R, StandChoices, NotTA); }

// An unassigned entry keeps the default TASleep, so a pee break never interrupts it.
bool IsForbiddenTA(qint32 TA, bool GuardsCanGoPeeing)
{
    if (TA == TASleep || TA == TASmallTalk)
        return true;
    if (GuardsCanGoPeeing)
        return false;
    return TA == TASmokeJoint || TA == TAStandArmsCrossed || TA == TAStandGuarding || TA == TAStandWP;
}

// Post stays -1 for anything but guard duty, and sleep() relies on that to tell whether it
// replaces a guard.
void SetTA(TTA& Entry, qint32 TA, const QString& WP, int Post = -1)
{
    Entry.TA = TA;
    Entry.WP = WP;
    Entry.Used = true;
    Entry.Post = Post;
}

// Holds references to PlanCamp's inputs and its plan, so it must not outlive that call; every
// phase method mutates the plan in place.
struct Planner {
    const CampDescription& camp;
    const PlannerOptions& options;
    RandomSource& R;
    CampPlan& plan;
    // The NPC and slot counts after PlanCamp has clamped them.
    int N = 0;
    int S = 0;

    // at() indexes an NPC's entries directly, which matches the slot number only until goPee
    // inserts entries.
    QList<TWP>& list(int Group) { return plan.Camp[Group]; }
    int count(int Group) const { return int(plan.Camp[Group].size()); }
    TTA& at(int Npc, int Slot) { return plan.NPCS[Npc].Day[Slot]; }

    // NPC i guards post j in slot k, in a stance other than the one it had before.
    void guard(int Npc, int Slot, int Post, qint32 NotTA)
    {
        // A different stance keeps checkRepeatingTA from merging two consecutive guard entries at
        // the same post.
        SetTA(at(Npc, Slot), GetGuardTARandom(R, NotTA), list(CampGuard)[Post].Name, Post);
        list(CampGuard)[Post].Day[Slot] = true;
    }

    // NPC i sleeps on place g in slot k. A guard duty it gives up leaves its post unguarded.
    void sleep(int Npc, int Slot, int Place)
    {
        TTA& e = at(Npc, Slot);
        // This happens when a night guard that sleeps by day was also drawn as a rotating day
        // guard; clearing the mark lets checkIfAllGuarded report the gap.
        if (e.Used && e.Post >= 0)
            list(CampGuard)[e.Post].Day[Slot] = false;
        SetTA(e, TASleep, list(CampSleep)[Place].Name);
        list(CampSleep)[Place].Day[Slot] = true;
    }

    void rotatingGuards()
    {
        const int G = count(CampGuard);
        // Only NPCs 0..N-G-1 are drawn: N = 5 and G = 2 give the pool {0, 1, 2}.
        QList<int> pool;
        for (int i = 0; i < N - G; ++i)
            pool.append(i);
        // With no pool (N <= G) or no posts there is nothing to rotate.
        if (pool.isEmpty() || G == 0)
            return;
        // Slot 0 is left to the night guards. c resets every slot, so an NPC may guard in several
        // slots but holds at most one post per slot.
        for (int k = 1; k < S; ++k) {
            int c = int(pool.size());
            for (int j = 0; j < G && c > 0; ++j) {
                const int r = draw(R, c);
                const int npc = pool[r];
                guard(npc, k, j, at(npc, k - 1).TA);
                // Swapping the drawn NPC past the live range draws without replacement; with fewer
                // pool NPCs than posts, the later posts stay unguarded.
                pool.swapItemsAt(r, c - 1);
                --c;
            }
        }
    }

    void fixedGuardsAndSleepers()
    {
        const int G = count(CampGuard);
        const int B = count(CampSleep);
        int lastSleeper = 0;
        for (int i = 0; i < N - G; ++i) {
            // With rotation on, guard duty came from rotatingGuards; otherwise NPC i holds post i
            // in every day slot.
            if (!options.RotateGuards && i < G)
                for (int k = 1; k < S; ++k)
                    guard(i, k, i, at(i, k - 1).TA);
            // NPC i gets bed i for the night; lastSleeper ends as the highest such NPC, or 0 when
            // nobody sleeps.
            if (i < B) {
                sleep(i, 0, i);
                lastSleeper = i;
            }
        }
        // Night guards: they share the beds of the night's sleepers by day.
        for (int i = lastSleeper + 1; i < N; ++i) {
            // Example: N = 6, G = 2, B = 3. NPCs 0-2 sleep and lastSleeper = 2. NPC 3 guards post
            // 0 and NPC 4 guards post 1 at night, then they sleep in beds 0 and 1. NPC 5 (g = 2 >=
            // G) gets nothing here.
            const int g = i - lastSleeper - 1;
            if (g >= G || g >= B)
                continue;
            // TASleep is no guard stance, so any stance may be drawn; the day sleep covers at most
            // slots 1 to 3 and overrides any rotating guard duty there.
            guard(i, 0, g, TASleep);
            for (int k = 1; k <= 3 && k < S; ++k)
                sleep(i, k, g);
        }
    }

    void smallTalk()
    {
        const int size = camp.InPairs ? 2 : 3;
        const int P = count(CampSmallTalk);
        // With too few places or NPCs for one group there is no smalltalk at all and no warning.
        if (P < size || N < size)
            return;
        if (P % size != 0) {
            PlanWarning w;
            w.What = PlanWarning::SmalltalkGroups;
            w.Size = size;
            plan.Report.append(w);
        }
        // Only complete groups take part.
        const int places = P / size * size;
        // places counts only complete groups: P = 7 in triples gives 6, so place 6 is never used.
        // Each NPC starts one attempt in a day slot 1..S-1, with partners drawn to differ from it
        // and from each other.
        for (int i = 0; i < N; ++i) {
            const int s = draw(R, S - 1) + 1;
            QList<int> npcs{i};
            const int p = drawExcept(R, N, {i});
            npcs.append(p);
            if (size == 3)
                npcs.append(drawExcept(R, N, {i, p}));
            // The group is the block of size places that contains w, starting with w: size 3 and w
            // = 4 give base 3 and places {4, 3, 5}.
            const int w = draw(R, places);
            QList<int> group{w};
            const int base = w - w % size;
            for (int m = base; m < base + size; ++m)
                if (m != w)
                    group.append(m);
            // A busy NPC or place drops the attempt without a retry, so an NPC may chat in no
            // slot, or in several as someone else's partner.
            bool free = true;
            for (int n : npcs)
                free = free && !at(n, s).Used;
            for (int m : group)
                free = free && !list(CampSmallTalk)[m].Day[s];
            if (!free)
                continue;
            // npcs[0], NPC i itself, takes place w; the partners take the other places of the
            // block.
            for (int m = 0; m < size; ++m) {
                SetTA(at(npcs[m], s), TASmallTalk, list(CampSmallTalk)[group[m]].Name);
                list(CampSmallTalk)[group[m]].Day[s] = true;
            }
        }
    }

    void useAllWPs()
    {
        struct Free {
            qint32 TA;
            int Group;
            int Index;
        };
        QList<Free> pool;
        // Each stand place draws its stance once here (TASleep is not among the choices, so all
        // six are open) and keeps it in every slot.
        for (int m = 0; m < count(CampStand); ++m)
            pool.append({GetStandTARandom(R, TASleep), CampStand, m});
        for (int m = 0; m < count(CampSitBench); ++m)
            pool.append({TASitBench, CampSitBench, m});
        for (int m = 0; m < count(CampSitCampfire); ++m)
            pool.append({TASitCampfire, CampSitCampfire, m});
        if (pool.isEmpty())
            return;
        // The pool is refilled each slot, and each free NPC takes a different place; NPCs left
        // over once the places run out stay unassigned, and checkAllTASet reports them.
        for (int s = 0; s < S; ++s) {
            int c = int(pool.size());
            for (int i = 0; i < N && c > 0; ++i) {
                if (at(i, s).Used)
                    continue;
                const int r = draw(R, c);
                const Free f = pool[r];
                const QString& wp = list(f.Group)[f.Index].Name;
                qint32 ta = f.TA;
                if (s > 0) {
                    const TTA& before = at(i, s - 1);
                    // checkRepeatingTA would merge the same stand stance at the same place as the
                    // previous entry, so another stance is drawn; bench and campfire repeats still
                    // merge.
                    if (before.TA == ta && before.WP == wp && IsStandTA(ta))
                        ta = GetStandTARandom(R, ta);
                }
                SetTA(at(i, s), ta, wp);
                list(f.Group)[f.Index].Day[s] = true;
                pool.swapItemsAt(r, c - 1);
                --c;
            }
        }
    }

    void goPee()
    {
        if (count(CampPee) == 0)
            return;
        for (int i = 0; i < N; ++i) {
            QList<TTA>& day = plan.NPCS[i].Day;
            // Each NPC makes at most one attempt, and a draw of 0 out of 10 skips it.
            if (draw(R, 10) == 0)
                continue;
            // Entry 0, the night, is never interrupted; day.size() is still S here, because no
            // entry of this NPC has been inserted yet.
            const int s = drawExcept(R, int(day.size()), {0});
            if (s < 0 || IsForbiddenTA(day[s].TA, options.GuardsCanGoPeeing))
                continue;
            // Pee places are marked by the entry's slot rather than its index.
            const int slot = day[s].Slot;
            QList<int> freePlaces;
            for (int m = 0; m < count(CampPee); ++m)
                if (!list(CampPee)[m].Day[slot])
                    freePlaces.append(m);
            if (freePlaces.isEmpty())
                continue;
            const int place = freePlaces[draw(R, int(freePlaces.size()))];
            list(CampPee)[place].Day[slot] = true;
            // resume copies the interrupted activity, so it must be taken before SetTA turns
            // day[s] into the break; it starts 15 minutes later in the same slot.
            TTA resume = day[s];
            resume.StartTime.M += 15;
            // Past the hour, the break moves to minute 25 to 39 and resume follows 15 minutes
            // later: an entry at 9:50 gives 9:65, so the break becomes, for example, 9:30 and
            // resume 9:45.
            if (resume.StartTime.M > 59) {
                day[s].StartTime.M = 25 + draw(R, 15);
                resume.StartTime.M = day[s].StartTime.M + 15;
            }
            day.insert(s + 1, resume);
            SetTA(day[s], TAPee, list(CampPee)[place].Name);
        }
    }

    void checkRepeatingTA()
    {
        for (TNPC& npc : plan.NPCS) {
            QList<TTA>& day = npc.Day;
            int k = 0;
            while (k <= day.size() - 2) {
                const TTA& a = day[k];
                const TTA& b = day[k + 1];
                // Removing the later entry lets the earlier one run until the next start; k stays
                // put, so runs of three or more collapse into one.
                if (a.Used && b.Used && a.TA == b.TA && a.WP == b.WP)
                    day.removeAt(k + 1);
                else
                    ++k;
            }
        }
    }

    void checkAllTASet()
    {
        for (int i = 0; i < N; ++i) {
            const QList<TTA>& day = plan.NPCS[i].Day;
            for (int k = 0; k < day.size(); ++k) {
                if (day[k].Used)
                    continue;
                PlanWarning w;
                w.What = PlanWarning::Unassigned;
                w.Npc = i;
                // Entry numbers count the final entries, after pee breaks are inserted and repeats
                // merged.
                w.Entry = k + 1;
                plan.Report.append(w);
            }
        }
    }

    void checkIfAllGuarded()
    {
        for (int j = 0; j < count(CampGuard); ++j) {
            // Slot 0 counts too, so a post without a night guard is reported.
            for (int k = 0; k < S; ++k) {
                if (list(CampGuard)[j].Day[k])
                    continue;
                PlanWarning w;
                w.What = PlanWarning::Unguarded;
                w.Post = j;
                w.Waypoint = list(CampGuard)[j].Name;
                w.Slot = k + 1;
                plan.Report.append(w);
            }
        }
    }
};

QString twoDigits(qint32 n) { return WriteTime(n); }

}  // namespace

QString ActivityScriptName(qint32 TA)
{
    static const char* const names[] = {"TA_Sleep",          "TA_Pee",           "TA_Play_Lute",
                                        "TA_Practice_Sword", "TA_Sit_Bench",     "TA_Sit_Campfire",
                                        "TA_Smalltalk",      "TA_Smoke_Joint",   "TA_Stand_ArmsCrossed",
                                        "TA_Stand_Drinking", "TA_Stand_Eating",  "TA_Stand_Guarding",
                                        "TA_Stand_WP"};
    // Codes index the name table directly, so its order must match the enum, whose last code is
    // TAStandWP.
    if (TA < 0 || TA > TAStandWP)
        return QStringLiteral("x");
    return QLatin1String(names[TA]);
}

// Broader than the stand choices: it also accepts TAPracticeSword and TAStandWP.
bool IsStandTA(qint32 TA)
{
    switch (TA) {
    case TAPlayLute: case TAPracticeSword: case TASmokeJoint: case TAStandArmsCrossed:
    case TAStandDrinking: case TAStandEating: case TAStandGuarding: case TAStandWP:
        return true;
    default:
        return false;
    }
}

CampPlan PlanCamp(const CampDescription& Camp, int N, int S, const PlannerOptions& Options, RandomSource& R)
{
    CampPlan plan;
    N = qMax(0, N);
    // S is clamped into RoutinesMin..RoutinesMax before any list is sized by it.
    S = qBound(RoutinesMin, S, RoutinesMax);
    // Every camp waypoint gets S free slot marks, even when N is 0.
    for (int g = 0; g < CampGroups; ++g)
        for (const QString& name : Camp.Lists[g])
            plan.Camp[g].append(TWP{name, QList<bool>(S, false)});
    for (int k = 0; k < S; ++k)
        plan.Slots.append(TTimePoint{k == 0 ? 22 : 2 * k + 5, R.next(60)});
    if (N == 0)
        return plan;
    // Each NPC starts with S unassigned entries, one per slot, in slot order.
    plan.NPCS.resize(N);
    for (TNPC& npc : plan.NPCS)
        for (int k = 0; k < S; ++k) {
            TTA e;
            e.StartTime = plan.Slots[k];
            e.Slot = k;
            npc.Day.append(e);
        }

    Planner p{Camp, Options, R, plan, N, S};
    if (Options.RotateGuards)
        p.rotatingGuards();
    p.fixedGuardsAndSleepers();
    p.smallTalk();
    p.useAllWPs();
    p.goPee();
    p.checkRepeatingTA();
    p.checkAllTASet();
    p.checkIfAllGuarded();
    return plan;
}

QStringList WriteIntelligentRoutines(const CampPlan& Plan, int Index)
{
    QStringList out;
    // An index outside the plan gives no lines.
    if (Index < 0 || Index >= Plan.NPCS.size())
        return out;
    const QList<TTA>& day = Plan.NPCS[Index].Day;
    const QChar Q = QLatin1Char('"');
    const QChar C = QLatin1Char(',');
    for (int k = 0; k < day.size(); ++k) {
        const TTA& e = day[k];
        // The last entry ends where the first one begins, so the routine closes into a loop.
        const TTA& next = day[(k + 1) % day.size()];
        out.append(SpacesCode + ActivityScriptName(e.Used ? e.TA : TASleep) + QLatin1Char('(') +
                   twoDigits(e.StartTime.H) + C + twoDigits(e.StartTime.M) + C + twoDigits(next.StartTime.H) + C +
                   twoDigits(next.StartTime.M) + C + Q + (e.Used ? e.WP : QString()) + Q + QStringLiteral(");"));
    }
    return out;
}

QString InsertionWaypoint(const CampPlan& Plan, int Index)
{
    if (Index < 0 || Index >= Plan.NPCS.size())
        return {};
    const QList<TTA>& day = Plan.NPCS[Index].Day;
    // The first day entry (the second one, after the night), then the later ones; the night's
    // place only when no day entry has a place.
    for (qsizetype k = 1; k < day.size(); ++k)
        if (day[k].Used)
            return day[k].WP;
    // An empty day, or an unassigned night entry, gives an empty name.
    return !day.isEmpty() && day[0].Used ? day[0].WP : QString();
}

QStringList PlanReportLines(const CampPlan& Plan, const QStringList& Names, const std::function<QString(int)>& Lang)
{
    QStringList out;
    const QChar sp = QLatin1Char(' ');
    // Each warning becomes one line: a shared lead-in language line, lines specific to its kind,
    // and the warning's number; an NPC index outside Names gives an empty name.
    for (const PlanWarning& w : Plan.Report) {
        switch (w.What) {
        case PlanWarning::SmalltalkGroups:
            out.append(Lang(264) + sp + Lang(291) + sp + Lang(292) + sp + QString::number(w.Size) + QLatin1Char('.'));
            break;
        case PlanWarning::Unassigned:
            out.append(Lang(264) + sp + Lang(287) + sp + Names.value(w.Npc) + sp + Lang(288) + sp +
                       QString::number(w.Entry) + QLatin1Char('.'));
            break;
        case PlanWarning::Unguarded:
            out.append(Lang(264) + sp + Lang(289) + sp + w.Waypoint + sp + Lang(290) + QString::number(w.Slot) +
                       QLatin1Char('.'));
            break;
        }
    }
    return out;
}

}  // namespace vx
