/*
 * Exercises CreateNPC and its helpers, which turn an NpcRequest into script lines plus a refusal
 * code and draw every random value from a RandomSource. ScriptedRandomSource replays queued values
 * and records each requested range, so tests pin both the text and the exact order and size of
 * every draw. SeededRandomSource gives repeatable output per seed, and small local sources return
 * fixed or extreme values. The draw type decides which sections are written and which request
 * fields are checked, and a refused request writes no lines and makes no draws. The last test
 * feeds generated NPCs and code templates to both syntax checkers.
 */
#include "analysis/syntax_check.h"
#include "generators/npc/code_templates.h"
#include "generators/npc/npc_looks.h"
#include "generators/npc/npc_script.h"
#include "support/fake_services.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <tuple>

using namespace vx;

// The NPC script: every random range asked for in order, the exact lines, the three draw
// types, the extremes of the scaled values and the daily routines.
class NpcScriptTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullNpcMatchesTheGoldenScript();
    void appearanceAndRoutinesOnly();
    void unknownDrawTypeWritesNothing();
    void scaledValuesStayInTheirRanges_data();
    void scaledValuesStayInTheirRanges();
    void currentValuesNeverExceedTheirMaxima();
    void hugeStrengthIsWrittenInFull();
    void routineCounts_data();
    void routineCounts();
    void ninthSlotNeverWrapsRoundTheDay_data();
    void ninthSlotNeverWrapsRoundTheDay();
    void basicAndFullActivityLists();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void lookChosenByHand();
    void armourIsWrittenAsGiven();
    void plannedRoutinesReplaceTheDrawnOnes();
    void timeParts();
    void generatedCodePassesTheSyntaxChecks();

private:
    // One fixed program stamp goes to every CreateNPC call, so any output that depends on it is
    // the same on each run.
    static ProgramStamp stamp() { return {64, {4, 9, 0}, QStringLiteral("Brimhollowed"), QStringLiteral("https://www.vyxtrelda.example/")}; }
    // The base request for most tests sets instance name, display name and waypoint; the waypoint
    // "001" is what the routine lines quote.
    static NpcRequest atmus()
    {
        NpcRequest r;
        r.NPC = QStringLiteral("NPC_901_Atmus");
        r.NPCName = QStringLiteral("Atmus");
        r.WP = QStringLiteral("001");
        return r;
    }
};

void NpcScriptTest::fullNpcMatchesTheGoldenScript()
{
    ScriptedRandomSource R;
    // Each value is consumed by the draw whose range sits at the same position in the ranges list
    // below.
    R.values = {5, 6, 7, 8, 9, 10, 1, 2, 3, 0, 1, 2, 11, 12, 3, 4, 5, 6,  // block A
                2, 2, 26, 3, 40, 1,                                       // style, kind, armour, head, face, fatness
                7,                                                        // fight tactic
                5, 30, 0, 59, 15, 45, 9, 10,                              // routine minutes
                0, 1, 2, 3, 4, 5, 11};                                    // activities
    const NpcScript s = CreateNPC(atmus(), stamp(), R);
    QCOMPARE(s.Refused, NpcRefusal::None);

    // The expected script is read from a golden file in the test data folder and compared line by
    // line.
    QFile golden(QStringLiteral(VX_TEST_DATA_DIR "/generators/npc_full_golden.d"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QStringList expected = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'));
    expected.removeLast();  // the file ends with a line break
    QCOMPARE(s.Lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(s.Lines.at(i), expected.at(i));

    // Block A draws in pairs of equal range; then come walking style (5), male skin kind (5),
    // armour (49), head (6), face (94), fatness (4) and fight tactic (20). Eight minute draws from
    // 60 and seven activity draws from twelve, the size of BasicActivities, match eight routines,
    // as the three-routine case below draws three minutes and two activities.
    const QList<int> ranges{30, 30, 60, 60, 40, 40, 6, 6, 4, 3, 4, 4, 20, 20, 10, 10, 8, 8,
                            5, 5, 49, 6, 94, 4, 20,
                            60, 60, 60, 60, 60, 60, 60, 60,
                            12, 12, 12, 12, 12, 12, 12};
    QCOMPARE(R.ranges, ranges);
    // An emptied queue shows every scripted value was used, so no expected draw was skipped.
    QVERIFY(R.values.isEmpty());
}

void NpcScriptTest::appearanceAndRoutinesOnly()
{
    NpcRequest r = atmus();
    r.DrawType = DrawTypeNPCAppearance;
    r.IsMale = false;
    r.Armor = QStringLiteral("ItAr_VlkBabe_M");
    ScriptedRandomSource R;
    R.values = {4, 3, 9, 0, 3};  // style, kind P, head, face, fatness
    NpcScript s = CreateNPC(r, stamp(), R);
    // Five note lines, then the style, visual and fatness lines: the appearance alone writes three
    // code lines.
    QCOMPARE(s.Lines.size(), 8);
    QCOMPARE(s.Lines.mid(0, 5), DialogNote(QStringLiteral("Visuals")));
    QCOMPARE(s.Lines.at(5), QStringLiteral("  Mdl_ApplyOverlayMds (self,\"Humans_Militia.mds\");"));
    QCOMPARE(s.Lines.at(6), QStringLiteral("  B_SetNpcVisual (self,FEMALE,\"Hum_Head_BabeHair\",FaceBabe_P_MidBlonde,"
                                           "BodyTexBabe_P,ItAr_VlkBabe_M);"));
    // The fatness draw of 3 from a range of 4 is written as 4.
    QCOMPARE(s.Lines.at(7), QStringLiteral("  Mdl_SetModelFatness (self,4);"));
    QCOMPARE(R.ranges, (QList<int>{5, 6, 10, 1, 4}));  // a woman draws from six skin kinds, no armour drawn

    // The female kinds 4 and 5 take their faces from the N list with their own body textures.
    for (const auto& [kind, body] : {std::pair{4, "BodyTexBabe_F"}, std::pair{5, "BodyTexBabe_S"}}) {
        ScriptedRandomSource K;
        // Kind 4 or 5 is drawn, then face 16, the last of the 17-entry female N list.
        K.values = {0, kind, 0, 16, 0};
        s = CreateNPC(r, stamp(), K);
        QVERIFY2(s.Lines.at(6).contains(QStringLiteral("FaceBabe_N_YoungBlonde,") + QLatin1String(body)),
                 qPrintable(s.Lines.at(6)));
        // The fourth draw is the face, and its range of 17 is the female N list size.
        QCOMPARE(K.ranges.at(3), 17);
    }

    r.DrawType = DrawTypeNPCDailyRoutines;
    r.ID = 77;
    r.Routines = 3;
    ScriptedRandomSource D;
    // Minutes 0, 7 and 8 start the sleep, second and third slots at 22:00, 08:07 and 10:08;
    // activities 6 and 5 fill the two slots after sleep, which takes no activity draw.
    D.values = {0, 7, 8, 6, 5};
    s = CreateNPC(r, stamp(), D);
    // Five note lines, the function header and brace, three routines and the closing line.
    QCOMPARE(s.Lines.size(), 5 + 2 + 3 + 1);
    QCOMPARE(s.Lines.mid(0, 5), DialogNote(QStringLiteral("Tagesablauf")));
    // The function name carries r.ID, and the last slot ends where sleep starts.
    QCOMPARE(s.Lines.mid(5), (QStringList{QStringLiteral("func void Rtn_Start_77 ()"), QStringLiteral("{"),
                                          QStringLiteral("  TA_Sleep(22,00,08,07,\"001\");"),
                                          QStringLiteral("  TA_Smoke_Joint(08,07,10,08,\"001\");"),
                                          QStringLiteral("  TA_Smalltalk(10,08,22,00,\"001\");"),
                                          QStringLiteral("};")}));
}

void NpcScriptTest::unknownDrawTypeWritesNothing()
{
    // Types outside the known ones yield no lines, no refusal and no draws.
    for (const int type : {-1, 3, 100}) {
        NpcRequest r = atmus();
        r.DrawType = type;
        ScriptedRandomSource R;
        const NpcScript s = CreateNPC(r, stamp(), R);
        QVERIFY(s.Lines.isEmpty());
        QCOMPARE(s.Refused, NpcRefusal::None);
        QVERIFY(R.ranges.isEmpty());
    }
}

void NpcScriptTest::scaledValuesStayInTheirRanges_data()
{
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("drawn");  // what every draw returns: 0 or the top of its range
    QTest::newRow("S0 low") << 0 << 0;
    QTest::newRow("S0 high") << 0 << -1;
    QTest::newRow("S2 low") << 2 << 0;
    QTest::newRow("S2 high") << 2 << -1;
}

void NpcScriptTest::scaledValuesStayInTheirRanges()
{
    QFETCH(int, strength);
    QFETCH(int, drawn);
    // A source that gives 0 or the highest value of every range.
    class Edge : public RandomSource {
    public:
        bool high = false;
        // Range - 1 is the largest value a range can give, so every scaled value reaches the top
        // of its span.
        int next(int Range) override { return high ? Range - 1 : 0; }
    } R;
    R.high = drawn < 0;
    NpcRequest r = atmus();
    r.Strength = strength;
    const NpcScript s = CreateNPC(r, stamp(), R);
    // Finds the first line starting with two spaces and the label, takes the text after '=', drops
    // the trailing ';' and reads a 64-bit number; -1 means no such line.
    const auto value = [&](const QString& label) {
        for (const QString& l : s.Lines)
            if (l.startsWith(QStringLiteral("  ") + label))
                return l.section(QLatin1Char('='), 1).chopped(1).trimmed().toLongLong();
        return qint64(-1);
    };
    const qint64 S = strength;
    // Each value is low plus a draw of up to span, with low growing with strength S; for S = 2 the
    // top strength is 60 + 60 + 29 = 149. The mana label ends in a space so it does not match
    // ATR_MANA_MAX, and level is 18 + S whatever is drawn.
    const struct {
        const char* label;
        qint64 low, span;
    } expect[] = {{"attribute [ATR_STRENGTH]", 60 + 30 * S, 29}, {"attribute [ATR_HITPOINTS_MAX]", 120 + 60 * S, 59},
                  {"attribute [ATR_MANA] ", 90 + 40 * S, 39},     {"protection [PROT_FIRE]", 4 + S, 2},
                  {"protection [PROT_FLY]", 8 + 2 * S, 3},       {"damage     [DAM_INDEX_EDGE]", 60 + 10 * S, 19},
                  {"HitChance [NPC_TALENT_BOW]", 7 + 4 * S, 7},  {"level", 18 + S, 0}};
    for (const auto& e : expect)
        QCOMPARE(value(QLatin1String(e.label)), R.high ? e.low + e.span : e.low);
    // The number of health potions is S + 1, untouched by any draw.
    QVERIFY(s.Lines.contains(QStringLiteral("  CreateInvItems (self, ItPo_Health_01,%1);").arg(S + 1)));
    // The fight tactic draw maps 0 to FAI_HUMAN_COWARD and the top of its range to
    // FAI_HUMAN_MASTER.
    QVERIFY(s.Lines.contains(R.high ? QStringLiteral("  fight_tactic                     = FAI_HUMAN_MASTER;")
                                    : QStringLiteral("  fight_tactic                     = FAI_HUMAN_COWARD;")));
}

void NpcScriptTest::currentValuesNeverExceedTheirMaxima()
{
    // Hit points and mana start at most at their maxima, for any seed, and a seed always
    // gives the same NPC.
    const auto value = [](const QStringList& lines, const char* label) {
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("  ") + QLatin1String(label)))
                return l.section(QLatin1Char('='), 1).chopped(1).trimmed().toLongLong();
        return qint64(-1);
    };
    // Counts the pairs whose current value starts strictly below its maximum.
    int below = 0;
    for (const int strength : {0, 1, 4}) {
        const qint64 S = strength;
        // Three strengths times 300 seeds make 900 NPCs and 1800 checked pairs.
        for (quint64 seed = 1; seed <= 300; ++seed) {
            NpcRequest r = atmus();
            r.Strength = strength;
            SeededRandomSource R(seed);
            const QStringList lines = CreateNPC(r, stamp(), R).Lines;
            // Each entry holds the maximum's label, the current value's label and the range both
            // must lie in; the trailing space keeps the current label from also matching the
            // maximum's line.
            const struct {
                const char *max, *current;
                qint64 low, span;
            } pairs[] = {{"attribute [ATR_HITPOINTS_MAX]", "attribute [ATR_HITPOINTS] ", 120 + 60 * S, 59},
                         {"attribute [ATR_MANA_MAX]", "attribute [ATR_MANA] ", 90 + 40 * S, 39}};
            for (const auto& p : pairs) {
                const qint64 max = value(lines, p.max);
                const qint64 current = value(lines, p.current);
                QVERIFY2(current <= max, qPrintable(QStringLiteral("seed %1: %2 of %3").arg(seed).arg(current).arg(max)));
                QVERIFY(current >= p.low && max <= p.low + p.span);
                below += current < max;
            }
            // A fresh source with the same seed must reproduce the script exactly.
            SeededRandomSource again(seed);
            QCOMPARE(CreateNPC(r, stamp(), again).Lines, lines);
        }
    }
    // Still drawn, not simply set to the maximum.
    QVERIFY(below > 1000);
}

void NpcScriptTest::hugeStrengthIsWrittenInFull()
{
    // Scaled values are reckoned in 64 bits: the largest factor does not wrap round.
    NpcRequest r = atmus();
    // This is the largest int: 120 + 60 × 2147483647 = 128849018940 and 18 + 2147483647 =
    // 2147483665, both past the int range.
    r.Strength = 2147483647;
    // With no queued values the draws add 0, as the exact totals below show.
    ScriptedRandomSource R;
    const NpcScript s = CreateNPC(r, stamp(), R);
    QVERIFY(s.Lines.contains(QStringLiteral("  attribute [ATR_HITPOINTS_MAX]    = 128849018940;")));
    QVERIFY(s.Lines.contains(QStringLiteral("  level                            = 2147483665;")));
}

void NpcScriptTest::routineCounts_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<QStringList>("expected");
    // Every minute drawn is 7, so every slot starts at hh:07.
    QTest::newRow("1 is kept at 2") << 1
        << QStringList{QStringLiteral("  TA_Sleep(22,07,08,07,\"w\");"), QStringLiteral("  TA_Pee(08,07,22,07,\"w\");")};
    QTest::newRow("2") << 2
        << QStringList{QStringLiteral("  TA_Sleep(22,07,08,07,\"w\");"), QStringLiteral("  TA_Pee(08,07,22,07,\"w\");")};
    // From 08:07 each slot lasts two hours; the eighth ends at 22:06, and the ninth runs 22:06 to
    // 22:07 because its minute equals the sleep minute and is moved one minute earlier.
    QTest::newRow("25 is kept at 9") << 25
        << QStringList{QStringLiteral("  TA_Sleep(22,07,08,07,\"w\");"), QStringLiteral("  TA_Pee(08,07,10,07,\"w\");"),
                       QStringLiteral("  TA_Pee(10,07,12,07,\"w\");"),   QStringLiteral("  TA_Pee(12,07,14,07,\"w\");"),
                       QStringLiteral("  TA_Pee(14,07,16,07,\"w\");"),   QStringLiteral("  TA_Pee(16,07,18,07,\"w\");"),
                       QStringLiteral("  TA_Pee(18,07,20,07,\"w\");"),   QStringLiteral("  TA_Pee(20,07,22,06,\"w\");"),
                       QStringLiteral("  TA_Pee(22,06,22,07,\"w\");")};
}

void NpcScriptTest::routineCounts()
{
    QFETCH(int, asked);
    QFETCH(QStringList, expected);
    class Sevens : public RandomSource {
    public:
        // Minute draws (range 60) give 7 and all other draws 0, so each activity is the first of
        // the basic list.
        int next(int Range) override { return Range == 60 ? 7 : 0; }
    } R;
    // CreateRoutines writes only the routine lines, without the note or function header.
    QCOMPARE(CreateRoutines(asked, true, QStringLiteral("w"), R), expected);
}

void NpcScriptTest::ninthSlotNeverWrapsRoundTheDay_data()
{
    QTest::addColumn<int>("sleepMinute");
    QTest::addColumn<int>("ninthMinute");
    QTest::addColumn<QString>("ninthLine");
    QTest::addColumn<QString>("sleepLine");
    // When the ninth minute is later than the sleep minute the two swap, so the ninth slot runs
    // from the earlier to the later minute inside hour 22 and sleep starts at the later one.
    QTest::newRow("ninth starts later: swapped") << 10 << 50 << QStringLiteral("  TA_Pee(22,10,22,50,\"w\");")
                                                 << QStringLiteral("  TA_Sleep(22,50,08,00,\"w\");");
    QTest::newRow("ninth starts earlier: kept") << 40 << 5 << QStringLiteral("  TA_Pee(22,05,22,40,\"w\");")
                                                << QStringLiteral("  TA_Sleep(22,40,08,00,\"w\");");
    // Equal minutes would give a slot of no length, so the ninth starts one minute earlier; at
    // minute 0 that steps back to 21:59.
    QTest::newRow("equal: one minute earlier") << 30 << 30 << QStringLiteral("  TA_Pee(22,29,22,30,\"w\");")
                                               << QStringLiteral("  TA_Sleep(22,30,08,00,\"w\");");
    QTest::newRow("equal at the full hour") << 0 << 0 << QStringLiteral("  TA_Pee(21,59,22,00,\"w\");")
                                            << QStringLiteral("  TA_Sleep(22,00,08,00,\"w\");");
}

void NpcScriptTest::ninthSlotNeverWrapsRoundTheDay()
{
    QFETCH(int, sleepMinute);
    QFETCH(int, ninthMinute);
    QFETCH(QString, ninthLine);
    QFETCH(QString, sleepLine);
    ScriptedRandomSource R;
    // Nine minute draws: the first sets sleep, the seven zeros put slots two to eight on the full
    // hour, and the last is the ninth slot's minute; the activity draws then find the queue empty.
    R.values = {sleepMinute, 0, 0, 0, 0, 0, 0, 0, ninthMinute};
    const QStringList lines = CreateRoutines(9, true, QStringLiteral("w"), R);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.first(), sleepLine);
    QCOMPARE(lines.last(), ninthLine);
    // The eighth slot ends where the ninth starts.
    QVERIFY(lines.at(7).endsWith(ninthLine.mid(9, 5) + QStringLiteral(",\"w\");")));
}

void NpcScriptTest::basicAndFullActivityLists()
{
    QCOMPARE(BasicActivities().size(), 12);
    QCOMPARE(AllActivities().size(), 43);
    for (const auto& [basic, last] : {std::pair{true, "TA_Stand_WP"}, std::pair{false, "TA_Wash_FP"}}) {
        ScriptedRandomSource R;
        // The last index of each list: 11 of the 12 basic and 42 of the 43 full activities.
        R.values = {basic ? 11 : 42};
        QCOMPARE(GetRandomTA(R, basic), QLatin1String(last));
        QCOMPARE(R.ranges, QList<int>{basic ? 12 : 43});
    }
    // Every basic activity must also be in the full list.
    for (const QString& a : BasicActivities())
        QVERIFY2(AllActivities().contains(a), qPrintable(a));
}

void NpcScriptTest::refusalsWriteNothing_data()
{
    QTest::addColumn<int>("drawType");
    QTest::addColumn<int>("guild");
    QTest::addColumn<int>("routines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("wp");
    QTest::addColumn<int>("refusal");
    const QString ok = QStringLiteral("ok");
    // Guilds -1 and 15 are refused, while 6 is accepted in the other rows.
    QTest::newRow("guild -1") << DrawTypeNPCFull << -1 << 8 << ok << ok << int(NpcRefusal::BadGuild);
    QTest::newRow("guild 15") << DrawTypeNPCFull << 15 << 8 << ok << ok << int(NpcRefusal::BadGuild);
    // Zero or negative routine counts are refused here, although CreateRoutines itself raises 1 to
    // 2.
    QTest::newRow("routines 0") << DrawTypeNPCFull << 6 << 0 << ok << ok << int(NpcRefusal::BadRoutines);
    QTest::newRow("routines -3, routines only") << DrawTypeNPCDailyRoutines << 6 << -3 << ok << ok
                                                << int(NpcRefusal::BadRoutines);
    QTest::newRow("quote in name") << DrawTypeNPCFull << 6 << 8 << QStringLiteral("Big \"Bob\"") << ok
                                   << int(NpcRefusal::QuoteInName);
    // A line break counts as a quote in the name, as a carriage return does in the waypoint.
    QTest::newRow("line break in name") << DrawTypeNPCFull << 6 << 8 << QStringLiteral("Bob\nBob") << ok
                                        << int(NpcRefusal::QuoteInName);
    QTest::newRow("quote in waypoint") << DrawTypeNPCDailyRoutines << 6 << 8 << ok << QStringLiteral("WP\"X")
                                       << int(NpcRefusal::QuoteInWaypoint);
    QTest::newRow("carriage return in waypoint") << DrawTypeNPCFull << 6 << 8 << ok << QStringLiteral("WP\r")
                                                 << int(NpcRefusal::QuoteInWaypoint);
    // What a draw type does not write is not checked.
    QTest::newRow("looks only: bad guild and name unused") << DrawTypeNPCAppearance << 99 << 0
                                                           << QStringLiteral("\"") << QStringLiteral("\"")
                                                           << int(NpcRefusal::None);
    // The routines alone still check the count and the waypoint, as the rows above show.
    QTest::newRow("routines only: name and guild unused") << DrawTypeNPCDailyRoutines << 99 << 2
                                                          << QStringLiteral("\"") << ok << int(NpcRefusal::None);
}

void NpcScriptTest::refusalsWriteNothing()
{
    QFETCH(int, drawType);
    QFETCH(int, guild);
    QFETCH(int, routines);
    QFETCH(QString, name);
    QFETCH(QString, wp);
    QFETCH(int, refusal);
    NpcRequest r = atmus();
    r.DrawType = drawType;
    r.Guild = guild;
    r.Routines = routines;
    r.NPCName = name;
    r.WP = wp;
    ScriptedRandomSource R;
    const NpcScript s = CreateNPC(r, stamp(), R);
    QCOMPARE(int(s.Refused), refusal);
    if (refusal != int(NpcRefusal::None)) {
        QVERIFY(s.Lines.isEmpty());
        QVERIFY(R.ranges.isEmpty());
        // NpcRefusalLine gives a value of at least 1080 for each refusal.
        QVERIFY(NpcRefusalLine(s.Refused) >= 1080);
    } else {
        QVERIFY(!s.Lines.isEmpty());
    }
}

void NpcScriptTest::lookChosenByHand()
{
    NpcRequest r = atmus();
    r.DrawType = DrawTypeNPCAppearance;
    r.Picked.UseFace = true;
    r.Picked.Face = QStringLiteral("Face_P_Greg");
    r.Picked.BodySkinKind = FaceP;
    r.Picked.UseHead = true;
    r.Picked.Head = QStringLiteral("Hum_Head_Pony");
    ScriptedRandomSource R;
    R.values = {0, 1, 5, 0};  // style, kind (drawn all the same), armour, fatness
    NpcScript s = CreateNPC(r, stamp(), R);
    // Kind 1 is drawn but the body texture follows the picked BodySkinKind P, and armour 5 of the
    // male list is written.
    QCOMPARE(s.Lines.at(6),
             QStringLiteral("  B_SetNpcVisual (self,MALE,\"Hum_Head_Pony\",Face_P_Greg,BodyTex_P,ItAr_Bloodwyn_Addon);"));
    // No head or face draw is made, since both were picked.
    QCOMPARE(R.ranges, (QList<int>{5, 5, 49, 4}));

    // A woman keeps a woman's body texture of the picked skin kind.
    r.IsMale = false;
    r.Armor = QStringLiteral("ItAr_BauBabe_L");
    r.Picked.Face = QStringLiteral("FaceBabe_L_Charlotte");
    r.Picked.BodySkinKind = FaceL;
    r.Picked.UseHead = false;
    ScriptedRandomSource F;
    // Kind 0 is drawn and ignored, head 2 comes from the ten female heads because UseHead is off,
    // and the given armour takes no draw.
    F.values = {0, 0, 2, 0};
    s = CreateNPC(r, stamp(), F);
    QCOMPARE(s.Lines.at(6), QStringLiteral("  B_SetNpcVisual (self,FEMALE,\"Hum_Head_Babe2\",FaceBabe_L_Charlotte,"
                                           "BodyTexBabe_L,ItAr_BauBabe_L);"));
    QCOMPARE(F.ranges, (QList<int>{5, 6, 10, 4}));
}

void NpcScriptTest::armourIsWrittenAsGiven()
{
    NpcRequest r = atmus();
    r.DrawType = DrawTypeNPCAppearance;
    r.Armor = QStringLiteral("ItAr_Own_Armour");
    ScriptedRandomSource R;
    const NpcScript s = CreateNPC(r, stamp(), R);
    QVERIFY2(s.Lines.at(6).endsWith(QStringLiteral(",ItAr_Own_Armour);")), qPrintable(s.Lines.at(6)));
    QVERIFY(!s.Lines.join(QLatin1Char('\n')).contains(QStringLiteral("-1")));

    // An armour or an instance name that makes no script name (an empty one would leave an
    // empty argument) is refused before anything is written, naming the text.
    const QList<std::tuple<int, QString, QString>> bad{{DrawTypeNPCAppearance, QStringLiteral("armor"), QString()},
                                                       {DrawTypeNPCFull, QStringLiteral("armor"), QStringLiteral("ItAr MIL L")},
                                                       {DrawTypeNPCFull, QStringLiteral("npc"), QStringLiteral("NPC 901 Atmus")},
                                                       {DrawTypeNPCFull, QStringLiteral("npc"), QStringLiteral("901_Atmus")}};
    for (const auto& [type, field, text] : bad) {
        NpcRequest b = atmus();
        b.DrawType = type;
        (field == QLatin1String("npc") ? b.NPC : b.Armor) = text;
        const NpcScript refused = CreateNPC(b, stamp(), R);
        QCOMPARE(refused.Refused, NpcRefusal::NotAName);
        QCOMPARE(refused.BadText, text);
        QVERIFY(refused.Lines.isEmpty());
        // The lookup gives a format only for LineNotAScriptName, and NpcRefusalMessage fills its
        // %1 with BadText.
        const auto lines = [](int Line, const char*) {
            return Line == LineNotAScriptName ? QStringLiteral("\"%1\" is no name.") : QString();
        };
        QCOMPARE(NpcRefusalMessage(refused, lines), QStringLiteral("\"") + text + QStringLiteral("\" is no name."));
    }
    // The routines alone name no instance and no armour.
    NpcRequest routines = atmus();
    routines.DrawType = DrawTypeNPCDailyRoutines;
    routines.NPC = routines.Armor = QStringLiteral("not used");
    QCOMPARE(CreateNPC(routines, stamp(), R).Refused, NpcRefusal::None);
}

void NpcScriptTest::plannedRoutinesReplaceTheDrawnOnes()
{
    NpcRequest r = atmus();
    r.DrawType = DrawTypeNPCDailyRoutines;
    r.Intelligent = 0;
    r.Routines = 0;  // not used: the planner writes the body
    QList<int> asked;
    // The planner receives an index and returns the body of the routine, whose lines are written
    // as given.
    const PlannedRoutines planner = [&](int index) {
        asked.append(index);
        return QStringList{QStringLiteral("  TA_Planned(08,00,22,00,\"CAMP\");")};
    };
    ScriptedRandomSource R;
    const NpcScript s = CreateNPC(r, stamp(), R, planner);
    // The planner is called once, with index 0, and no random draw is made.
    QCOMPARE(asked, QList<int>{0});
    QVERIFY(R.ranges.isEmpty());
    QCOMPARE(s.Lines.mid(5), (QStringList{QStringLiteral("func void Rtn_Start_901 ()"), QStringLiteral("{"),
                                          QStringLiteral("  TA_Planned(08,00,22,00,\"CAMP\");"), QStringLiteral("};")}));
}

void NpcScriptTest::timeParts()
{
    // WriteTime pads each number to two digits.
    const QList<QPair<int, QString>> cases{{0, QStringLiteral("00")}, {5, QStringLiteral("05")}, {8, QStringLiteral("08")},
                                           {10, QStringLiteral("10")}, {22, QStringLiteral("22")}, {59, QStringLiteral("59")}};
    for (const auto& [n, text] : cases)
        QCOMPARE(WriteTime(n), text);
}

void NpcScriptTest::generatedCodePassesTheSyntaxChecks()
{
    // A full NPC of each gender, and every template put where it belongs (the statement
    // templates inside a function), as one script.
    QStringList script;
    for (const bool male : {true, false}) {
        NpcRequest r = atmus();
        r.IsMale = male;
        r.ID = male ? 901 : 902;
        r.NPC = male ? QStringLiteral("NPC_901_Atmus") : QStringLiteral("NPC_902_Bruna");
        // The woman uses only basic activities and the man the full list, so both activity lists
        // reach the checkers.
        r.BasicRoutOnly = !male;
        r.Routines = 9;
        // Fixed seeds keep the checked script the same on every run.
        SeededRandomSource R(male ? 7 : 8);
        script += CreateNPC(r, stamp(), R).Lines;
    }
    const QStringList statements{QStringLiteral("MenuItem171"), QStringLiteral("MenuItem172"), QStringLiteral("MenuItem177"),
                                 QStringLiteral("MenuItem178"), QStringLiteral("MenuItem179"), QStringLiteral("MenuItem180")};
    script << QStringLiteral("func void statements()") << QStringLiteral("{");
    // MenuItem166 and MenuItem173 also go inside the function with the statement templates.
    for (const QString& item : statements + QStringList{QStringLiteral("MenuItem166"), QStringLiteral("MenuItem173")})
        script += TemplateLines(item);
    script << QStringLiteral("};");
    for (const char* item : {"MenuItem167", "MenuItem174", "MenuItem162", "MenuItem175", "MenuItem176", "MenuItem182"})
        script += TemplateLines(QLatin1String(item));

    // The checkers receive one text with CR LF line ends.
    const QString text = script.join(QStringLiteral("\r\n"));
    // The language lookup returns L and the number, so messages can be formed without a language
    // table.
    const LangFn lang = [](int n) { return QStringLiteral("L%1").arg(n); };
    ResultList results;
    TOuputItems outputs;
    // Both checkers must return QPoint(0, 0) for the same text and path.
    QCOMPARE(SyntaxCheckA(text, QStringLiteral("/mod/npc.d"), false, results, outputs, lang), QPoint(0, 0));
    QCOMPARE(SyntaxCheck(text, QStringLiteral("/mod/npc.d"), false, results, lang), QPoint(0, 0));
}

QTEST_MAIN(NpcScriptTest)
#include "tst_npc_script.moc"
