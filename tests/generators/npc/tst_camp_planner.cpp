/*
 * Checks the camp routine planner. PlanCamp takes a camp, an NPC count, a slot count, options and
 * a random source, and returns a plan. The plan holds the slot start times, a day of entries per
 * NPC (slot, start time, activity, waypoint, post, whether used) and a report of warnings. Most
 * tests run many SeededRandomSource seeds and assert rules that must hold for each one.
 * ScriptedRandomSource feeds fixed values and records each range asked for, so one plan can be
 * traced draw by draw. Routine lines, the insertion waypoint and the report text are built from
 * the plan afterwards.
 */
#include "generators/npc/camp_planner.h"
#include "support/fake_services.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vx;

// The camp routine planner: invariants over many seeds and camp shapes, the plan of a well
// staffed camp, smalltalk groups, pee breaks, the report and the routine lines.
class CampPlannerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void invariantsHoldForManySeeds_data();
    void invariantsHoldForManySeeds();
    void wellStaffedCampHasItsShape();
    void slotGrid();
    void nightGuardsDaySleepLeavesThePostUnguarded();
    void smalltalkGroups();
    void smalltalkNeverUsesAnIncompleteGroup();
    void peeBreakLateInTheHourMovesItsStart();
    void guardsPeeOnlyWhenAllowed();
    void reportLinesAndRoutineLines();
    void insertionWaypoint_data();
    void insertionWaypoint();
    void nothingToPlan();
};

namespace {

struct Shape {
    // N is the NPC count, S the slot count, B the beds and G the guard posts; the rest are place
    // counts for the other lists. pairs sets InPairs, while rotate and guardsPee become the
    // planner options.
    int N, S, B, G, stand, bench, fire, talk, pee;
    bool pairs, rotate, guardsPee;
};

CampDescription campOf(const Shape& s)
{
    CampDescription c;
    // Names are a prefix plus a 0-based index, such as BED0 or POST1, so a waypoint shows which
    // list entry it is.
    const auto fill = [](QStringList& l, const char* prefix, int n) {
        for (int i = 0; i < n; ++i)
            l.append(QLatin1String(prefix) + QString::number(i));
    };
    fill(c.Lists[CampSleep], "BED", s.B);
    fill(c.Lists[CampGuard], "POST", s.G);
    fill(c.Lists[CampStand], "STAND", s.stand);
    fill(c.Lists[CampSitBench], "BENCH", s.bench);
    fill(c.Lists[CampSitCampfire], "FIRE", s.fire);
    fill(c.Lists[CampSmallTalk], "TALK", s.talk);
    fill(c.Lists[CampPee], "PEE", s.pee);
    c.InPairs = s.pairs;
    return c;
}

// Minutes since midnight; 07:32 gives 452.
int minutes(const TTimePoint& t) { return t.H * 60 + t.M; }

// The entry an NPC holds through slot k (after a pee break, the activity it resumes).
const TTA* holding(const TNPC& npc, int k)
{
    // Keeps the last entry whose slot is at or before k, which relies on Day being in slot order.
    // A pee break and the entry that resumes after it share a slot, so the resumed entry wins.
    // Returns null if no entry starts by slot k.
    const TTA* found = nullptr;
    for (const TTA& e : npc.Day)
        if (e.Slot <= k)
            found = &e;
    return found;
}

// The planner test treats any of these three stances as guarding.
bool isGuardStance(qint32 ta) { return ta == TASmokeJoint || ta == TAStandArmsCrossed || ta == TAStandGuarding; }

}  // namespace

Q_DECLARE_METATYPE(Shape)

void CampPlannerTest::invariantsHoldForManySeeds_data()
{
    // The rows cover short staff, more posts than NPCs, no guards, the smallest slot count, one
    // NPC and odd smalltalk counts.
    QTest::addColumn<Shape>("shape");
    //                                      N  S  B  G st be fi ta pe pairs  rotate guardsPee
    QTest::newRow("staffed, fixed guards") << Shape{10, 8, 8, 2, 3, 2, 3, 4, 2, true, false, false};
    QTest::newRow("staffed, rotating") << Shape{10, 8, 8, 2, 3, 2, 3, 4, 2, true, true, true};
    QTest::newRow("few beds, many posts") << Shape{12, 9, 3, 4, 2, 1, 1, 6, 1, true, true, false};
    QTest::newRow("few beds, fixed") << Shape{12, 9, 3, 4, 2, 1, 1, 6, 1, false, false, true};
    QTest::newRow("no guards") << Shape{7, 6, 7, 0, 2, 2, 2, 5, 3, true, true, true};
    QTest::newRow("two slots") << Shape{6, 2, 2, 1, 1, 1, 0, 2, 1, true, false, true};
    QTest::newRow("more posts than NPCs") << Shape{3, 8, 2, 5, 1, 0, 0, 0, 1, true, true, true};
    QTest::newRow("triples, odd count") << Shape{9, 7, 9, 1, 0, 1, 2, 7, 2, false, true, true};
    QTest::newRow("pee places only") << Shape{5, 5, 0, 0, 0, 0, 0, 0, 2, true, true, true};
    QTest::newRow("one NPC") << Shape{1, 4, 1, 1, 1, 1, 1, 2, 1, true, true, true};
    QTest::newRow("twenty NPCs") << Shape{20, 8, 14, 3, 4, 3, 4, 6, 2, true, true, true};
}

void CampPlannerTest::invariantsHoldForManySeeds()
{
    QFETCH(Shape, shape);
    const CampDescription camp = campOf(shape);
    // The options are given in order: rotating guards, then whether guards may pee.
    const PlannerOptions options{shape.rotate, shape.guardsPee};
    for (quint64 seed = 0; seed < 300; ++seed) {
        SeededRandomSource R(seed);
        const CampPlan plan = PlanCamp(camp, shape.N, shape.S, options, R);
        QCOMPARE(plan.NPCS.size(), shape.N);
        QCOMPARE(plan.Slots.size(), shape.S);

        // Warnings count entries and slots from 1, hence the k + 1 and i, k + 1 lookups below.
        QSet<std::pair<int, int>> unassigned;   // (npc, entry from 1)
        QSet<std::pair<int, int>> unguarded;    // (post, slot from 1)
        for (const PlanWarning& w : plan.Report) {
            if (w.What == PlanWarning::Unassigned)
                unassigned.insert({w.Npc, w.Entry});
            else if (w.What == PlanWarning::Unguarded)
                unguarded.insert({w.Post, w.Slot});
        }

        for (int k = 0; k < shape.S; ++k) {
            QSet<QString> places;
            QSet<QString> peePlaces;
            QSet<int> guardedPosts;
            for (int i = 0; i < shape.N; ++i) {
                const TNPC& npc = plan.NPCS[i];
                const TTA* e = holding(npc, k);
                QVERIFY(e);
                if (e->Used) {
                    // No place serves two NPCs in one slot.
                    QVERIFY2(!places.contains(e->WP), qPrintable(QStringLiteral("seed %1 slot %2 %3").arg(seed).arg(k).arg(e->WP)));
                    places.insert(e->WP);
                    // A post index of 0 or more marks guard duty: the entry must use a guard
                    // stance at that post's waypoint, and no post may have two guards in one slot.
                    if (e->Post >= 0) {
                        QVERIFY(isGuardStance(e->TA));
                        QCOMPARE(e->WP, camp.Lists[CampGuard].at(e->Post));
                        QVERIFY(!guardedPosts.contains(e->Post));
                        guardedPosts.insert(e->Post);
                    }
                }
                // holding() returns the activity an NPC resumes, not the pee break itself, so pee
                // places are checked for clashes separately.
                for (const TTA& p : npc.Day)
                    if (p.Slot == k && p.TA == TAPee) {
                        QVERIFY(!peePlaces.contains(p.WP));
                        peePlaces.insert(p.WP);
                    }
            }
            // The report names exactly the posts nobody guards.
            for (int j = 0; j < shape.G; ++j)
                QCOMPARE(unguarded.contains({j, k + 1}), !guardedPosts.contains(j));
        }

        for (int i = 0; i < shape.N; ++i) {
            const QList<TTA>& day = plan.NPCS[i].Day;
            QVERIFY(!day.isEmpty());
            // Every day starts with the night entry at 22 o'clock.
            QCOMPARE(day.first().StartTime.H, 22);
            int pees = 0;
            for (int k = 0; k < day.size(); ++k) {
                // Each unused entry has exactly one Unassigned warning, and a used entry has none.
                QCOMPARE(unassigned.contains({i, k + 1}), !day[k].Used);
                QVERIFY(day[k].StartTime.M >= 0 && day[k].StartTime.M <= 59);
                // From entry 1 on, start times rise strictly. Entry 0 starts at 22:xx, before
                // midnight, so it is left out of the comparison.
                if (k >= 2)
                    QVERIFY(minutes(day[k].StartTime) > minutes(day[k - 1].StartTime));
                // The first day entry starts between 07:00 and 21:59.
                if (k == 1)
                    QVERIFY(day[k].StartTime.H >= 7 && day[k].StartTime.H < 22);
                // A used pee break is never first or last. It lasts fifteen minutes and ends
                // within its slot's hour.
                if (day[k].TA == TAPee && day[k].Used) {
                    ++pees;
                    QVERIFY(k > 0 && k + 1 < day.size());
                    // Fifteen minutes, then the activity goes on at the same place.
                    QCOMPARE(minutes(day[k + 1].StartTime), minutes(day[k].StartTime) + 15);
                    QCOMPARE(day[k + 1].StartTime.H, plan.Slots[day[k].Slot].H);
                    const int slotMinute = plan.Slots[day[k].Slot].M;
                    // A break at :50 would end at :05 of the next hour, so it is drawn between :25
                    // and :39; otherwise it starts at the slot's own minute.
                    if (slotMinute >= 45)
                        QVERIFY(day[k].StartTime.M >= 25 && day[k].StartTime.M <= 39);
                    else
                        QCOMPARE(day[k].StartTime.M, slotMinute);
                    QVERIFY(day[k + 1].TA != TAPee);
                    if (!shape.guardsPee)
                        QVERIFY(!isGuardStance(day[k + 1].TA));
                    // A break never comes back to sleep or smalltalk, and it never comes back to
                    // guarding unless guards may pee.
                    QVERIFY(day[k + 1].TA != TASleep && day[k + 1].TA != TASmallTalk);
                }
                // Merged: no two neighbours alike.
                if (k + 1 < day.size() && day[k].Used && day[k + 1].Used)
                    QVERIFY(day[k].TA != day[k + 1].TA || day[k].WP != day[k + 1].WP);
            }
            // Each NPC gets at most one break a day.
            QVERIFY(pees <= 1);

            // Each line ends where the next starts, the last where the first starts.
            const QStringList lines = WriteIntelligentRoutines(plan, i);
            // Each entry gives one line, unused ones included.
            QCOMPARE(lines.size(), day.size());
            // The captures are the start hour and minute, then the end hour and minute.
            static const QRegularExpression re(QStringLiteral(R"(^  TA_\w+\((\d\d),(\d\d),(\d\d),(\d\d),"[^"]*"\);$)"));
            QList<std::pair<QString, QString>> spans;
            for (const QString& l : lines) {
                const QRegularExpressionMatch m = re.match(l);
                QVERIFY2(m.hasMatch(), qPrintable(l));
                spans.append({m.captured(1) + m.captured(2), m.captured(3) + m.captured(4)});
            }
            // Using % wraps the last line's end onto the first line's start, so the lines cover
            // the whole day with no gap.
            for (int k = 0; k < spans.size(); ++k)
                QCOMPARE(spans[k].second, spans[(k + 1) % spans.size()].first);
        }
    }
}

void CampPlannerTest::wellStaffedCampHasItsShape()
{
    // Enough beds, fixed guards: guards by day sleep in the first beds at night, the last NPCs
    // guard at night and sleep in those beds by day, the rest sleep at night and are free by day.
    const Shape shape{8, 8, 6, 2, 2, 2, 2, 0, 0, true, false, false};
    const CampDescription camp = campOf(shape);
    for (quint64 seed = 0; seed < 50; ++seed) {
        SeededRandomSource R(seed);
        // Fixed guards, and guards may not pee.
        const CampPlan plan = PlanCamp(camp, 8, 8, {false, false}, R);
        for (int i = 0; i < 2; ++i) {
            const QList<TTA>& day = plan.NPCS[i].Day;
            QCOMPARE(day.size(), 8);
            QCOMPARE(day[0].TA, qint32(TASleep));
            // The first two NPCs sleep in BED0 and BED1 at night and then guard post i in each of
            // slots 1 to 7.
            QCOMPARE(day[0].WP, QStringLiteral("BED%1").arg(i));
            for (int k = 1; k < 8; ++k) {
                QCOMPARE(day[k].Post, i);
                QVERIFY(day[k].TA != day[k - 1].TA);  // the stance changes every slot
            }
        }
        for (int i = 2; i < 6; ++i) {
            QCOMPARE(plan.NPCS[i].Day[0].TA, qint32(TASleep));
            QCOMPARE(plan.NPCS[i].Day[0].WP, QStringLiteral("BED%1").arg(i));
        }
        for (int i = 6; i < 8; ++i) {
            const QList<TTA>& day = plan.NPCS[i].Day;
            QCOMPARE(day[0].Post, i - 6);
            // Slots 1 to 3 in the bed of the guard's partner, merged into one entry.
            QCOMPARE(day[1].TA, qint32(TASleep));
            QCOMPARE(day[1].WP, QStringLiteral("BED%1").arg(i - 6));
            // The next entry starts at slot 4, so the sleep covers slots 1 to 3.
            QCOMPARE(day[1].Slot, 1);
            QCOMPARE(day[2].Slot, 4);
        }
    }
}

void CampPlannerTest::slotGrid()
{
    ScriptedRandomSource R;
    // Values are used in order as the slot minutes, so the ninth slot gets 9.
    R.values = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const CampPlan plan = PlanCamp(CampDescription{}, 1, 9, {}, R);
    QList<int> hours;
    for (const TTimePoint& t : plan.Slots)
        hours.append(t.H);
    // The night slot is at 22, and the day slots follow every two hours from 7 to 21.
    QCOMPARE(hours, (QList<int>{22, 7, 9, 11, 13, 15, 17, 19, 21}));
    QCOMPARE(plan.Slots[8].M, 9);
    for (const TTA& e : plan.NPCS[0].Day)
        QCOMPARE(e.StartTime.M, plan.Slots[e.Slot].M);  // every NPC shares the minutes
    // The same source is reused; only the number of slots matters here. Slot counts are clamped to
    // between 2 and 9.
    QCOMPARE(PlanCamp(CampDescription{}, 2, 1, {}, R).Slots.size(), 2);   // at least two slots
    QCOMPARE(PlanCamp(CampDescription{}, 2, 12, {}, R).Slots.size(), 9);  // at most nine
}

void CampPlannerTest::nightGuardsDaySleepLeavesThePostUnguarded()
{
    // Four NPCs, two posts, one bed, rotating guards: NPCs 0 and 1 hold the posts by day;
    // NPC 1 also guards at night and then sleeps through slots 1 to 3, so one post is empty
    // then, and the report says so.
    const Shape shape{4, 6, 1, 2, 0, 0, 0, 0, 0, true, true, true};
    for (quint64 seed = 0; seed < 40; ++seed) {
        SeededRandomSource R(seed);
        const CampPlan plan = PlanCamp(campOf(shape), 4, 6, {true, true}, R);
        QList<int> slots;
        for (const PlanWarning& w : plan.Report)
            if (w.What == PlanWarning::Unguarded)
                slots.append(w.Slot);
        std::sort(slots.begin(), slots.end());
        // The report lists slots 1 to 4, counted from 1.
        QCOMPARE(slots, (QList<int>{1, 2, 3, 4}));
        // NPC 1's first day entry is the one bed, and its next entry begins at slot 4.
        QCOMPARE(plan.NPCS[1].Day[1].WP, QStringLiteral("BED0"));
        QCOMPARE(plan.NPCS[1].Day[2].Slot, 4);
    }
}

void CampPlannerTest::smalltalkGroups()
{
    // Two places, two NPCs, in pairs: both chat in the one day slot.
    Shape pairs{2, 2, 0, 0, 0, 0, 0, 2, 0, true, true, true};
    for (quint64 seed = 0; seed < 20; ++seed) {
        SeededRandomSource R(seed);
        const CampPlan plan = PlanCamp(campOf(pairs), 2, 2, {}, R);
        QCOMPARE(plan.NPCS[0].Day[1].TA, qint32(TASmallTalk));
        QCOMPARE(plan.NPCS[1].Day[1].TA, qint32(TASmallTalk));
        QVERIFY(plan.NPCS[0].Day[1].WP != plan.NPCS[1].Day[1].WP);
        // The two warnings are the unused night entries of the two NPCs; the camp has no bed.
        QVERIFY(plan.Report.size() == 2);  // the night slot of both stays empty
    }
    // Triples need three places and three NPCs; without them nothing happens, silently.
    const Shape tooFewPlaces{3, 4, 0, 0, 0, 0, 0, 2, 0, false, true, true};
    // Three places but only two NPCs: no group of three can form.
    const Shape tooFewNpcs{2, 4, 0, 0, 0, 0, 0, 3, 0, false, true, true};
    for (const Shape& s : {tooFewPlaces, tooFewNpcs}) {
        SeededRandomSource R(7);
        const CampPlan plan = PlanCamp(campOf(s), s.N, s.S, {}, R);
        for (const TNPC& npc : plan.NPCS)
            for (const TTA& e : npc.Day)
                QVERIFY(!e.Used);
        for (const PlanWarning& w : plan.Report)
            QVERIFY(w.What != PlanWarning::SmalltalkGroups);
    }
    // Three places in triples work for three NPCs.
    const Shape triples{3, 2, 0, 0, 0, 0, 0, 3, 0, false, true, true};
    SeededRandomSource R(3);
    const CampPlan plan = PlanCamp(campOf(triples), 3, 2, {}, R);
    QSet<QString> used;
    for (const TNPC& npc : plan.NPCS) {
        QCOMPARE(npc.Day[1].TA, qint32(TASmallTalk));
        used.insert(npc.Day[1].WP);
    }
    // Each of the three NPCs stands at its own place.
    QCOMPARE(used.size(), 3);
}

void CampPlannerTest::smalltalkNeverUsesAnIncompleteGroup()
{
    // Three places in pairs and five in triples each leave one place that fits no whole group;
    // NPCs 6 and slots 9.
    const Shape odd[] = {{6, 9, 0, 0, 0, 0, 0, 3, 0, true, true, true}, {6, 9, 0, 0, 0, 0, 0, 5, 0, false, true, true}};
    for (const Shape& s : odd) {
        // The place left over is the last one in the list.
        const QString last = QStringLiteral("TALK%1").arg(s.talk - 1);
        for (quint64 seed = 0; seed < 200; ++seed) {
            SeededRandomSource R(seed);
            const CampPlan plan = PlanCamp(campOf(s), s.N, s.S, {}, R);
            QCOMPARE(plan.Report.first().What, PlanWarning::SmalltalkGroups);
            // The first warning gives the group size: 2 in pairs, 3 in triples.
            QCOMPARE(plan.Report.first().Size, s.pairs ? 2 : 3);
            for (const TNPC& npc : plan.NPCS)
                for (const TTA& e : npc.Day) {
                    QVERIFY(e.WP != last);
                    if (e.Used)
                        QVERIFY(e.WP.startsWith(QLatin1String("TALK")));
                }
        }
    }
}

void CampPlannerTest::peeBreakLateInTheHourMovesItsStart()
{
    CampDescription camp;
    camp.Lists[CampStand] = {QStringLiteral("ST")};
    camp.Lists[CampPee] = {QStringLiteral("PEE")};
    ScriptedRandomSource R;
    R.values = {0, 50,  // slot minutes: 22:00 and 07:50
                4,      // the stand place's activity: eating
                0, 0,   // slot 0 and slot 1 take the one place
                0,      // the same place again: another standing activity (smoking)
                5,      // a pee break
                0,      // in slot 1
                0,      // at the one pee place
                7};     // 50 + 15 is past the hour: the break starts at 25 + 7
    const CampPlan plan = PlanCamp(camp, 1, 2, {true, true}, R);
    // Each range traced: 60 for each slot minute, 6 activities for the stand place, 1 place in
    // each slot, 5 other standing activities, 10 for the draw whose value 5 gives a break, 1 day
    // slot, 1 pee place, and 15 for the break's minute offset past :25.
    QCOMPARE(R.ranges, (QList<int>{60, 60, 6, 1, 1, 5, 10, 1, 1, 15}));
    // 25 + 7 gives 07:32, and the break ends at 07:47. Eating runs from 22:00 until the break, and
    // smoking resumes at 07:47 until the 22:00 start comes round again.
    QCOMPARE(WriteIntelligentRoutines(plan, 0),
             (QStringList{QStringLiteral("  TA_Stand_Eating(22,00,07,32,\"ST\");"),
                          QStringLiteral("  TA_Pee(07,32,07,47,\"PEE\");"),
                          QStringLiteral("  TA_Smoke_Joint(07,47,22,00,\"ST\");")}));
    QVERIFY(plan.Report.isEmpty());
    // The second entry is the NPC's first place of the day, here its pee break.
    QCOMPARE(InsertionWaypoint(plan, 0), QStringLiteral("PEE"));
}

void CampPlannerTest::insertionWaypoint_data()
{
    // Each entry: its waypoint, or "-" for an unassigned one.
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QString>("expected");
    QTest::newRow("night bed, then the day place") << QStringList{"BED", "GATE", "FIRE"} << "GATE";
    QTest::newRow("merged down to one entry") << QStringList{"FIRE"} << "FIRE";
    QTest::newRow("first day entry unassigned") << QStringList{"BED", "-", "FIRE"} << "FIRE";
    QTest::newRow("only the night assigned") << QStringList{"BED", "-", "-"} << "BED";
    QTest::newRow("nothing assigned") << QStringList{"-", "-"} << "";
}

// Only Used and WP are set, which is all InsertionWaypoint needs here. The rows show the second
// entry is preferred, then a later used entry, then the night entry, and an empty string when
// nothing is used.
void CampPlannerTest::insertionWaypoint()
{
    QFETCH(QStringList, day);
    QFETCH(QString, expected);
    CampPlan plan;
    plan.NPCS.append(TNPC{});
    for (const QString& wp : day) {
        TTA e;
        e.Used = wp != QLatin1String("-");
        e.WP = e.Used ? wp : QString();
        plan.NPCS[0].Day.append(e);
    }
    QCOMPARE(InsertionWaypoint(plan, 0), expected);
    // An NPC index past the end gives an empty string.
    QCOMPARE(InsertionWaypoint(plan, 1), QString());
}

void CampPlannerTest::guardsPeeOnlyWhenAllowed()
{
    // Four NPCs, nine slots, rotating guards, and three pee places for the breaks.
    const Shape shape{4, 9, 4, 2, 0, 0, 0, 0, 3, true, true, false};
    int guardPees = 0;
    for (bool allowed : {false, true}) {
        for (quint64 seed = 0; seed < 100; ++seed) {
            SeededRandomSource R(seed);
            const CampPlan plan = PlanCamp(campOf(shape), 4, 9, {true, allowed}, R);
            for (const TNPC& npc : plan.NPCS)
                for (int k = 0; k + 1 < npc.Day.size(); ++k)
                    if (npc.Day[k].TA == TAPee && npc.Day[k + 1].Post >= 0) {
                        QVERIFY(allowed);
                        ++guardPees;
                    }
        }
    }
    // At least one guard break must occur when allowed, so the allowed case is really exercised.
    QVERIFY(guardPees > 0);
}

void CampPlannerTest::reportLinesAndRoutineLines()
{
    CampPlan plan;
    // The fields follow the order What, Npc, Entry, Post, waypoint, Slot, Size, with -1 where a
    // warning names no NPC or post.
    plan.Report = {PlanWarning{PlanWarning::SmalltalkGroups, -1, 0, -1, {}, 0, 3},
                   PlanWarning{PlanWarning::Unassigned, 1, 4, -1, {}, 0, 0},
                   PlanWarning{PlanWarning::Unguarded, -1, 0, 0, QStringLiteral("GATE"), 2, 0}};
    // Turns each text number into "L<n>", so the expected lines show which text numbers each
    // warning uses and where the NPC name, waypoint and number go.
    const auto lang = [](int n) { return QStringLiteral("L%1").arg(n); };
    // Npc 1 picks the second name of the list for the Unassigned line.
    QCOMPARE(PlanReportLines(plan, {QStringLiteral("Atmus"), QStringLiteral("Bodo")}, lang),
             (QStringList{QStringLiteral("L264 L291 L292 3."), QStringLiteral("L264 L287 Bodo L288 4."),
                          QStringLiteral("L264 L289 GATE L2902.")}));

    TNPC npc;
    TTA a;
    a.Used = true;
    a.StartTime = {22, 5};
    a.TA = TASitCampfire;
    a.WP = QStringLiteral("FIRE");
    // An unused entry is written as TA_Sleep with an empty waypoint, whatever its own activity and
    // waypoint are.
    TTA b;  // never assigned
    b.StartTime = {9, 41};
    b.TA = TAStandWP;
    b.WP = QStringLiteral("IGNORED");
    TTA c = a;
    c.StartTime = {13, 0};
    // An activity number with no script name is written as "x".
    c.TA = 99;
    npc.Day = {a, b, c};
    plan.NPCS = {npc};
    QCOMPARE(WriteIntelligentRoutines(plan, 0),
             (QStringList{QStringLiteral("  TA_Sit_Campfire(22,05,09,41,\"FIRE\");"),
                          QStringLiteral("  TA_Sleep(09,41,13,00,\"\");"), QStringLiteral("  x(13,00,22,05,\"FIRE\");")}));
    // An NPC index past the end gives no lines.
    QVERIFY(WriteIntelligentRoutines(plan, 1).isEmpty());
    QCOMPARE(ActivityScriptName(TAStandArmsCrossed), QStringLiteral("TA_Stand_ArmsCrossed"));
    QCOMPARE(ActivityScriptName(-1), QStringLiteral("x"));
}

void CampPlannerTest::nothingToPlan()
{
    SeededRandomSource R(1);
    // Zero NPCs give no days and no warnings, even with places in every list.
    const CampPlan none = PlanCamp(campOf({0, 8, 3, 2, 1, 1, 1, 2, 1, true, true, true}), 0, 8, {}, R);
    QVERIFY(none.NPCS.isEmpty());
    QVERIFY(none.Report.isEmpty());
    // Rotating guards with no NPC to spare: the posts are unguarded by day.
    const CampPlan few = PlanCamp(campOf({2, 3, 2, 2, 0, 0, 0, 0, 0, true, true, true}), 2, 3, {true, true}, R);
    int unguarded = 0;
    for (const PlanWarning& w : few.Report)
        unguarded += w.What == PlanWarning::Unguarded && w.Slot > 1;
    QCOMPARE(unguarded, 4);
}

// The tests need no application object.
QTEST_APPLESS_MAIN(CampPlannerTest)
#include "tst_camp_planner.moc"
