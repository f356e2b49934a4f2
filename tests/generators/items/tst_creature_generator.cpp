/*
 * Checks the creature generator end to end: the attribute table and its step scaling, the random
 * spread, the script lines written for prototypes, instances and lettered series, the checks that
 * refuse a form before any line is written, and the tools that turn a generated script back into a
 * table row. Each slot builds a TCreatureForm, mostly through fixed() so no spread is drawn, and
 * calls GenerateAnimalAttributes, creatureLines, createCreature or createAnimals with the stamp
 * from marks(). ScriptedRandomSource answers draws from its values list and keeps every range it
 * was asked for in ranges, so tests can check both the results and the order of the draws. Series
 * tests read a CreatureRun's Lines, Form and Problem together; a refused run is expected to have
 * no lines.
 */
#include "analysis/syntax_check.h"
#include "generators/items/creature_generator.h"
#include "generators/items/creature_pictures.h"
#include "generators/items/creature_table.h"
#include "generators/items/creature_table_tools.h"
#include "platform/random_source.h"
#include "support/fake_services.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vx;

// The creature table and its scaling, the creature script generator and the table tools.
class CreatureGeneratorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableRowsByTheirConstants();
    // A _data slot fills a row table, and QtTest runs the slot of the same name once per row,
    // fetching the columns with QFETCH.
    void scaling_data();
    void scaling();
    void immunityIsNeverScaledOrSpread();
    void spreadDrawsOncePerValueInFieldOrder();
    void spreadStaysWithinAnEighth();
    void nowFillsThePageButKeepsTheScale();
    void prototypeOfAScavengerLineByLine();
    void instanceWithoutTicks();
    void instanceWithOnlyTheEdgeTick();
    void difficultyVariablesOnValuesNotOnTheLevel();
    void immuneProtectionsStayImmuneAtEveryDifficulty();
    void sleepRoutineLines_data();
    void sleepRoutineLines();
    void dragonDamageAndRest();
    void perKindRules();
    void visualsOfKindsAndSubtypes();
    void seriesOfTwoFromAPrototype();
    void seriesScaleStopsAtTheLastItem();
    void seriesDefinesEachNameOnce_data();
    void seriesDefinesEachNameOnce();
    void refusedBeforeAnythingIsWritten();
    void subtypesAndPictureNames();
    void tableToolsWriteRowsOfTheTableSource();

private:
    // One fixed stamp for every call, so the seven banner lines are the same in every run and can
    // be compared with CodeBanner(marks()).
    static ProgramStamp marks() { return {64, {4, 9, 0}, QStringLiteral("Brimhollowed"), QStringLiteral("https://x.example/")}; }
    // Turns the random spread off on the given form, so generated values are the table values
    // scaled by the step and no draw is made; every other field keeps what the caller set.
    static TCreatureForm fixed(TCreatureForm f = {})
    {
        f.RandomValues = false;
        return f;
    }
    // The lines after the banner.
    static QStringList body(const QStringList& l) { return l.mid(7); }
};

// Reads the table directly: each beast constant indexes a row, beastNONE has no name, and
// GetBasicAnimalAttributes returns the row unscaled, changing only the level when the difficulty
// flag is set.
void CreatureGeneratorTest::tableRowsByTheirConstants()
{
    // One name per constant, so BeastCount and the name list must grow together.
    QCOMPARE(beastNames().size(), BeastCount);
    QCOMPARE(beastName(beastALLIGATOR), QStringLiteral("Alligator"));
    QCOMPARE(beastName(beastSCAVENGER), QStringLiteral("Scavenger"));
    QCOMPARE(beastName(beastZOMBIE_ADDON_BLOODWYN), QStringLiteral("Zombie_Addon_Bloodwyn"));
    QCOMPARE(beastName(beastNONE), QString());
    // The table takes the protections in the order edge, point, fire, fly, magic.
    const TAnimalAttr alligator = GetBasicAnimalAttributes(beastALLIGATOR, false);
    // SetAnimalAttr takes level, strength, dexterity, life, mana, then edge, point, fire, fly,
    // magic, then threaten, follow in water, follow time, scale and the two sleep hours; for the
    // alligator fly is 20 and fire 0.
    QCOMPARE(alligator, SetAnimalAttr(12, 40, 40, 80, 0, 20, 20, 0, 20, 0, true, true, FollowTimeMedium, 10, 0, 0));
    QCOMPARE(alligator.Fly, 20);
    QCOMPARE(alligator.Fire, 0);
    const TAnimalAttr orcshaman = GetBasicAnimalAttributes(beastORCSHAMAN_UNDEAD, false);
    QCOMPARE(orcshaman.Magic, 10);
    QCOMPARE(orcshaman.Fire, 20);
    QCOMPARE(orcshaman.Fly, 100);
    const TAnimalAttr sleeper = GetBasicAnimalAttributes(beastSLEEPER, false);
    // 1000 is a plain, very high protection, distinct from the immune value -1 that the scaling
    // tests keep unscaled.
    QCOMPARE(sleeper.Point, 1000);
    QCOMPARE(sleeper.Fire, 1000);
    // Shadowbeasts sleep from 6 to 20, by day, unlike the Scavenger's 22 to 6.
    QCOMPARE(GetBasicAnimalAttributes(beastSHADOWBEAST, false).SleepStart, 6);
    QCOMPARE(GetBasicAnimalAttributes(beastSHADOWBEAST, false).SleepEnd, 20);
    QCOMPARE(GetBasicAnimalAttributes(beastWOLF, false).FollowTime, FollowTimeLong);
    // The difficulty variables halve the level: 1 becomes 0.
    QCOMPARE(GetBasicAnimalAttributes(beastMEATBUG, true).Level, 0);
    QCOMPARE(GetBasicAnimalAttributes(beastDRAGON_UNDEAD, true).Level, 500);
}

// Each row gives a kind, a step, the difficulty flag and the ten expected values. The rows fit a
// factor of 1 + (step - 1) / 10 on every plain value and step / 7 whole levels added: Scavenger
// strength 35 at step 3 is 35 × 1.2 = 42, and at step 14 it is 35 × 2.3 = 80.5, expected as 80,
// with 14 / 7 = 2 more levels.
void CreatureGeneratorTest::scaling_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("difficulty");
    // level, strength, dexterity, life, mana, edge, point, magic, fire, fly
    QTest::addColumn<QList<int>>("values");
    // Factor 1.2: strength 35 gives 42 and life 70 gives 84; 3 / 7 adds no level.
    QTest::newRow("Scavenger at 3") << int(beastSCAVENGER) << 3 << false
                                    << QList<int>{7, 42, 42, 84, 0, 42, 0, 0, 42, 42};
    // Only the level differs from the row above: 7 halves to 3.
    QTest::newRow("Scavenger at 3, difficulty") << int(beastSCAVENGER) << 3 << true
                                                << QList<int>{3, 42, 42, 84, 0, 42, 0, 0, 42, 42};
    QTest::newRow("step 14 adds two levels") << int(beastSCAVENGER) << 14 << false
                                             << QList<int>{9, 80, 80, 161, 0, 80, 0, 0, 80, 80};
    // Factor 1.5: 52.5 is expected as 52 and life as 105; 6 / 7 still adds no level.
    QTest::newRow("step 6 adds none") << int(beastSCAVENGER) << 6 << false
                                      << QList<int>{7, 52, 52, 105, 0, 52, 0, 0, 52, 52};
    // At step 1 the factor is exactly 1, so these are the Demon's table values.
    QTest::newRow("step 1 keeps the table") << int(beastDEMON) << 1 << false
                                            << QList<int>{50, 250, 250, 500, 200, 175, 175, 175, 175, 175};
    // Factor 1 + (-6) / 10 = 0.4: 35 gives 14 and 70 gives 28; -5 / 7 adds no level, so the level
    // stays 7.
    QTest::newRow("Auto's step -5 takes 60 % off") << int(beastSCAVENGER) << -5 << false
                                                   << QList<int>{7, 14, 14, 28, 0, 14, 0, 0, 14, 14};
    // Factor 0.9: 31.5 is expected as 32, and life 70 gives 63.
    QTest::newRow("step 0 leaves the level") << int(beastSCAVENGER) << 0 << false
                                             << QList<int>{7, 32, 32, 63, 0, 32, 0, 0, 32, 32};
    // The -1 in point and fly is immunity; magic 250 is a plain value and scales.
    QTest::newRow("Troll at 1") << int(beastTROLL) << 1 << false
                                << QList<int>{50, 100, 100, 500, 0, 125, -1, 250, 125, -1};
    // Factor 2.0 doubles every plain value and 11 / 7 adds one level, while both -1 values stay -1
    // instead of becoming -2.
    QTest::newRow("Troll at 11 stays immune") << int(beastTROLL) << 11 << false
                                              << QList<int>{51, 200, 200, 1000, 0, 250, -1, 500, 250, -1};
    // Factor 3.9 fits a black troll row of strength 200 and level 100: 200 × 3.9 = 780, and 30 / 7
    // = 4 levels give 104.
    QTest::newRow("Troll at 30 stays immune") << int(beastTROLL_BLACK) << 30 << false
                                              << QList<int>{104, 780, 780, 3900, 0, 585, -1, 1170, 585, -1};
    // Kinds outside the table fall back to the Scavenger's row: these are its step-1 values, the
    // same ones the table tools test reads back.
    QTest::newRow("kind -1 is the fallback") << -1 << 1 << false << QList<int>{7, 35, 35, 70, 0, 35, 0, 0, 35, 35};
    QTest::newRow("kind 78 is the fallback") << 78 << 1 << false << QList<int>{7, 35, 35, 70, 0, 35, 0, 0, 35, 35};
    // The scaled values exceed int, so each is expected clamped to INT_MAX, while the level still
    // adds step / 7 to the undead dragon's 1000, which fits in an int.
    QTest::newRow("huge step stays in range") << int(beastDRAGON_UNDEAD) << 2000000000 << false
                                              << QList<int>{1000 + 2000000000 / 7, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
                                                            INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
}

// Runs with a null random source, so nothing is spread, and checks that scaling touches only the
// level and the ten values: threaten, follow time, a scale of 10 and the sleep start stay as in
// the table.
void CreatureGeneratorTest::scaling()
{
    QFETCH(int, kind);
    QFETCH(int, step);
    QFETCH(bool, difficulty);
    QFETCH(QList<int>, values);
    const TAnimalAttr r = GenerateAnimalAttributes(kind, step, difficulty, nullptr);
    QCOMPARE((QList<int>{r.Level, r.Strength, r.Dexterity, r.Life, r.Mana, r.Edge, r.Point, r.Magic, r.Fire, r.Fly}),
             values);
    const TAnimalAttr base = GetBasicAnimalAttributes(kind, difficulty);
    QCOMPARE(r.ThreatenBeforeAttack, base.ThreatenBeforeAttack);
    QCOMPARE(r.FollowTime, base.FollowTime);
    QCOMPARE(r.Scale, 10);
    QCOMPARE(r.SleepStart, base.SleepStart);
}

// Young trolls have immune point and fly; across negative, small and large steps both must stay
// ProtectionImmune and never make the source hand out a range.
void CreatureGeneratorTest::immunityIsNeverScaledOrSpread()
{
    for (int step : {-30, -9, 1, 11, 25, 71, 200}) {
        ScriptedRandomSource random;
        // Nine answers, one per value field, enough for any draw the call could make.
        random.values = {7, 7, 7, 7, 7, 7, 7, 7, 7};
        const TAnimalAttr r = GenerateAnimalAttributes(beastTROLL_YOUNG, step, false, &random);
        QCOMPARE(r.Point, ProtectionImmune);
        QCOMPARE(r.Fly, ProtectionImmune);
        // Strength, dexterity, life, edge, fire and magic draw; mana is 0; the immune ones never.
        QVERIFY2(random.ranges.size() <= 6, qPrintable(QString::number(random.ranges.size())));
    }
}

// Traces the spread: each nonzero value v draws once from a range of 2 × (v / 8) and becomes v - v
// / 8 + draw, in the order strength, dexterity, life, mana, edge, point, fire, magic, fly; zero
// values draw nothing.
void CreatureGeneratorTest::spreadDrawsOncePerValueInFieldOrder()
{
    ScriptedRandomSource random;
    // One answer per draw: strength 35 - 4 + 0 = 31, dexterity 35 - 4 + 7 = 38, life 70 - 8 + 15 =
    // 77, edge 34, fire 35, fly 36.
    random.values = {0, 7, 15, 3, 4, 5};
    const TAnimalAttr r = GenerateAnimalAttributes(beastSCAVENGER, 1, false, &random);
    // Strength 35 and dexterity 35 (d = 4), life 70 (d = 8), mana 0 (no draw), edge 35, point 0
    // (no draw), fire 35, magic 0 (no draw), fly 35.
    QCOMPARE(random.ranges, (QList<int>{8, 8, 16, 8, 8, 8}));
    QCOMPARE((QList<int>{r.Strength, r.Dexterity, r.Life, r.Mana, r.Edge, r.Point, r.Fire, r.Magic, r.Fly}),
             (QList<int>{31, 38, 77, 0, 34, 0, 35, 0, 36}));
    // The spread leaves the level alone.
    QCOMPARE(r.Level, 7);
}

// Over 3000 seeds the life of a step-1 Scavenger, 70 with range 16, must reach both ends, 70 - 8 =
// 62 and 70 - 8 + 15 = 77, and never pass them.
void CreatureGeneratorTest::spreadStaysWithinAnEighth()
{
    int low = INT_MAX, high = INT_MIN;
    for (quint64 seed = 1; seed <= 3000; ++seed) {
        SeededRandomSource random(seed);
        const int life = GenerateAnimalAttributes(beastSCAVENGER, 1, false, &random).Life;
        low = qMin(low, life);
        high = qMax(high, life);
    }
    QCOMPARE(low, 62);
    QCOMPARE(high, 77);
}

// applyNow fills the page's value fields from the table at the typed step, without spread, but
// leaves the step text and the scale index as the user set them.
void CreatureGeneratorTest::nowFillsThePageButKeepsTheScale()
{
    ScriptedRandomSource random;
    TCreatureForm f = fixed();
    f.Kind = beastSCAVENGER;
    f.Step = QStringLiteral("abc");   // not a number: step 10
    f.ScaleIndex = 14;
    f.SleepStart = QStringLiteral("1");
    const TCreatureForm now = applyNow(f, random);
    const TAnimalAttr at10 = GenerateAnimalAttributes(beastSCAVENGER, 10, false, nullptr);
    QCOMPARE(now.Level, QString::number(at10.Level));
    QCOMPARE(now.Strength, QString::number(at10.Strength));
    // Step 10 is factor 1.9: life 70 × 1.9 = 133.
    QCOMPARE(now.Life, QStringLiteral("133"));
    QCOMPARE(now.Threaten, true);
    QCOMPARE(now.FollowInWater, true);
    QCOMPARE(now.FollowTime, FollowTimeMedium);
    // The typed sleep start of 1 is replaced by the table's 22.
    QCOMPARE(now.SleepStart, QStringLiteral("22"));
    QCOMPARE(now.SleepEnd, QStringLiteral("6"));
    QCOMPARE(now.ScaleIndex, 14);
    QCOMPARE(now.Step, QStringLiteral("abc"));
    // With the spread off, applyNow makes no draw.
    QVERIFY(random.ranges.isEmpty());
    // Text that is not a whole number, and empty text, fall back to step 10; a negative number is
    // kept as it is.
    QCOMPARE(StrengthStepOfText(QStringLiteral("abc")), 10);
    QCOMPARE(StrengthStepOfText(QStringLiteral("-5")), -5);
    QCOMPARE(StrengthStepOfText(QString()), 10);
}

// Writes the default form, a Scavenger named Beast01 at step 3, as a prototype, and compares every
// line after the banner.
void CreatureGeneratorTest::prototypeOfAScavengerLineByLine()
{
    ScriptedRandomSource random;
    // createCreature writes one creature and returns the form filled with the written values,
    // which the last check reads.
    const CreatureRun run = createCreature(fixed(), random, marks());
    QVERIFY(run.Problem.isNull());
    // 55 slashes frame the title comment above each definition.
    const QString slashes(55, u'/');
    const QStringList expected{
        QString(),
        slashes,
        QStringLiteral("//////////////  prototype Mst_Default_Beast01"),
        slashes,
        QString(),
        QStringLiteral("prototype Mst_Default_Beast01(C_Npc)"),
        QStringLiteral("{"),
        QString(),
        QStringLiteral("  //----- Monster ----"),
        QStringLiteral("  name                          = \"Beast01\";"),
        QStringLiteral("  guild                         = GIL_SCAVENGER;"),
        QStringLiteral("  aivar[AIV_MM_REAL_ID]         = ID_SCAVENGER;"),
        QStringLiteral("  level                         = 7;"),
        QString(),
        QStringLiteral("  //----- Attributes ----"),
        QStringLiteral("  attribute [ATR_STRENGTH]      = 42;"),
        QStringLiteral("  attribute [ATR_DEXTERITY]     = 42;"),
        QStringLiteral("  attribute [ATR_HITPOINTS_MAX] = 84;"),
        QStringLiteral("  attribute [ATR_HITPOINTS]     = 84;"),
        QStringLiteral("  attribute [ATR_MANA_MAX]      = 0;"),
        QStringLiteral("  attribute [ATR_MANA]          = 0;"),
        QString(),
        QStringLiteral("  //----- Protections ----"),
        QStringLiteral("  protection [PROT_BLUNT]       = 42;"),
        QStringLiteral("  protection [PROT_EDGE]        = 42;"),
        QStringLiteral("  protection [PROT_POINT]       = 0;"),
        QStringLiteral("  protection [PROT_FIRE]        = 42;"),
        QStringLiteral("  protection [PROT_FLY]         = 42;"),
        QStringLiteral("  protection [PROT_MAGIC]       = 0;"),
        QString(),
        QStringLiteral("  //----- Damage Types ----"),
        QStringLiteral("  damagetype                    = DAM_BLUNT;"),
        QString(),
        QStringLiteral("  //----- Fight Tactic ----"),
        QStringLiteral("  fight_tactic                  = FAI_SCAVENGER;"),
        QString(),
        QStringLiteral("  //----- Senses & Ranges ----"),
        QStringLiteral("  senses                        = SENSE_HEAR | SENSE_SEE | SENSE_SMELL;"),
        QStringLiteral("  senses_range                  = PERC_DIST_MONSTER_ACTIVE_MAX;"),
        QString(),
        QStringLiteral("  //----- Specialities ----"),
        QStringLiteral("  aivar[AIV_MM_ThreatenBeforeAttack] = TRUE;"),
        QStringLiteral("  aivar[AIV_MM_FollowInWater]        = TRUE;"),
        QStringLiteral("  aivar[AIV_MM_FollowTime]           = FOLLOWTIME_MEDIUM;"),
        QString(),
        QStringLiteral("  //----- Daily Routines ----"),
        QStringLiteral("  start_aistate                      = ZS_MM_AllScheduler;"),
        QString(),
        QStringLiteral("  aivar[AIV_MM_SleepStart]           = 22;"),
        QStringLiteral("  aivar[AIV_MM_SleepEnd]             = 6;"),
        QStringLiteral("  aivar[AIV_MM_EatGroundStart]       = 6;"),
        QStringLiteral("  aivar[AIV_MM_EatGroundEnd]         = 22;"),
        QStringLiteral("};"),
        QString(),
        QString(),
        QStringLiteral("  //----- Visuals ----"),
        QString(),
        QStringLiteral("func void B_SetVisuals_Beast01()"),
        QStringLiteral("{"),
        QStringLiteral("  Mdl_SetVisual (self,\"Scavenger.mds\");"),
        QStringLiteral("  // Body-Mesh Body-Tex Skin-Color Head-MMS Head-Tex Teeth-Tex ARMOR"),
        QStringLiteral("  Mdl_SetVisualBody (self,\"Sca_Body\",DEFAULT,DEFAULT,\"\",DEFAULT,DEFAULT,-1);"),
        QStringLiteral("};"),
    };
    const QStringList got = body(run.Lines);
    // Line by line first, so a failure names the first line that differs; the size check after it
    // catches lines that are extra or missing.
    for (int i = 0; i < qMin(got.size(), expected.size()); ++i)
        QCOMPARE(got.at(i), expected.at(i));
    QCOMPARE(got.size(), expected.size());
    // The seven lines body() skipped must be the stamp's banner, so the expected list starts right
    // after it.
    QCOMPARE(run.Lines.mid(0, 7), CodeBanner(marks()));
    // The form comes back holding the written level as text.
    QCOMPARE(run.Form.Level, QStringLiteral("7"));
}

// With no ticks an instance writes only its visual call, fist mode and inventory, and takes every
// value from Mst_Default_Beast01.
void CreatureGeneratorTest::instanceWithoutTicks()
{
    TCreatureForm f = fixed();
    f.OutputType = TypeInstance;
    f.Autogenerate = false;
    f.TickName = f.TickLevel = f.TickStrength = f.TickDexterity = f.TickLife = f.TickMana = false;
    f.TickEdge = f.TickPoint = f.TickMagic = f.TickFire = f.TickFly = false;
    const QStringList got = body(creatureLines(f, marks()));
    const QString slashes(55, u'/');
    QCOMPARE(got, (QStringList{QString(), slashes, QStringLiteral("//////////////  instance Beast01"), slashes, QString(),
                               QStringLiteral("instance Beast01(Mst_Default_Beast01)"), QStringLiteral("{"), QString(),
                               QStringLiteral("  B_SetVisuals_Beast01();"), QStringLiteral("  Npc_SetToFistMode(self);"),
                               QStringLiteral("  CreateInvItems (self,ItFoMuttonRaw,1);"), QStringLiteral("};"),
                               QString()}));
    // A new visual stands above the instance and is named after the creature.
    f.NewVisual = true;
    f.Name = QStringLiteral("Beast01A");
    f.TickScale = true;
    // Scale index 11 is written as 1.2.
    f.ScaleIndex = 11;
    const QStringList visual = body(creatureLines(f, marks()));
    QCOMPARE(visual.at(4), QStringLiteral("func void B_SetVisuals_Beast01A()"));
    QVERIFY(visual.indexOf(QStringLiteral("instance Beast01A(Mst_Default_Beast01)")) > 4);
    QVERIFY(visual.contains(QStringLiteral("  B_SetVisuals_Beast01A();")));
    QVERIFY(visual.contains(QStringLiteral("  Mdl_SetModelScale(self, 1.2, 1.2, 1.2);")));
}

// Unticked fields are left out: with only edge ticked, the block holds just the protections header
// and the blunt and edge lines, both with the typed 17.
void CreatureGeneratorTest::instanceWithOnlyTheEdgeTick()
{
    TCreatureForm f = fixed();
    f.OutputType = TypeInstance;
    f.Autogenerate = false;
    f.Edge = QStringLiteral("17");
    f.TickName = f.TickLevel = f.TickStrength = f.TickDexterity = f.TickLife = f.TickMana = false;
    f.TickPoint = f.TickMagic = f.TickFire = f.TickFly = false;
    const QStringList got = body(creatureLines(f, marks()));
    // The block starts after the instance's opening brace.
    const int at = got.indexOf(QStringLiteral("{"));
    QCOMPARE(got.mid(at + 1, 5), (QStringList{QString(), QStringLiteral("  //----- Protections ----"),
                                              QStringLiteral("  protection [PROT_BLUNT]       = 17;"),
                                              QStringLiteral("  protection [PROT_EDGE]        = 17;"), QString()}));
    // No other section header appears, not even an empty one.
    QVERIFY(got.filter(QStringLiteral("//-----")).size() == 1);
}

// With difficulty on, each attribute and protection line gets the term + setNiveau*nivInterval,
// while the level stays a plain number.
void CreatureGeneratorTest::difficultyVariablesOnValuesNotOnTheLevel()
{
    TCreatureForm f = fixed();
    f.Autogenerate = false;
    f.Difficulty = true;
    f.Strength = QStringLiteral("42");
    f.Level = QStringLiteral("3");
    const QStringList l = creatureLines(f, marks());
    QVERIFY(l.contains(QStringLiteral("  attribute [ATR_STRENGTH]      = 42 + setNiveau*nivInterval;")));
    QVERIFY(l.contains(QStringLiteral("  protection [PROT_MAGIC]       = 0 + setNiveau*nivInterval;")));
    QVERIFY(l.contains(QStringLiteral("  level                         = 3;")));
    // Twelve: six attribute lines (strength, dexterity, hitpoints max and current, mana max and
    // current) and six protections (blunt, edge, point, fire, fly, magic).
    QCOMPARE(int(l.filter(QStringLiteral("setNiveau")).size()), 12);
}

void CreatureGeneratorTest::immuneProtectionsStayImmuneAtEveryDifficulty()
{
    // The page's Auto preset: a prototype and 26 instances from step -5 on, difficulty
    // variables, spread values, every value ticked.
    TCreatureForm f;
    f.Kind = beastTROLL_YOUNG;
    f.OutputType = TypePrototype;
    // CountIndex 25 means 26 instances, so there are 27 definitions with the prototype.
    f.CountIndex = 25;
    f.Step = QStringLiteral("-5");
    f.Difficulty = true;
    f.RandomValues = true;
    f.Autogenerate = true;
    ScriptedRandomSource random;
    const CreatureRun run = createAnimals(f, random, marks());
    QVERIFY(run.Problem.isNull());
    const QStringList& l = run.Lines;

    // Point and fly: immune in the prototype and in every instance, with no difficulty term.
    for (const char* prot : {"PROT_POINT", "PROT_FLY"}) {
        const QStringList lines = l.filter(QRegularExpression(QStringLiteral("protection \\[%1\\]").arg(prot)));
        // One point line and one fly line per definition, 27 each; the 27 × 10 below counts the
        // twelve value lines minus these two.
        QCOMPARE(lines.size(), 27);
        for (const QString& line : lines)
            QVERIFY2(line.endsWith(QStringLiteral("= -1;")), qPrintable(line));
    }
    // Every other attribute and protection keeps its term.
    QCOMPARE(l.filter(QStringLiteral(" + setNiveau*nivInterval;")).size(), 27 * 10);

    // A protection typed as -1 is immune too; other negative values are plain values.
    TCreatureForm typed = fixed();
    typed.Autogenerate = false;
    typed.Difficulty = true;
    typed.Magic = QStringLiteral("-1");
    typed.Fire = QStringLiteral("-2");
    const QStringList t = creatureLines(typed, marks());
    QVERIFY(t.contains(QStringLiteral("  protection [PROT_MAGIC]       = -1;")));
    QVERIFY(t.contains(QStringLiteral("  protection [PROT_FIRE]        = -2 + setNiveau*nivInterval;")));

    // Message numbers become L<n>, so the checker needs no language table here.
    const LangFn lang = [](int n) { return QStringLiteral("L%1").arg(n); };
    ResultList results;
    TOuputItems outputs;
    // The whole run is joined with CRLF as one file and passed to the syntax checker; the test
    // expects (0, 0) and prints the checker's result lines otherwise.
    const QPoint found =
        SyntaxCheckA(l.join(QStringLiteral("\r\n")), QStringLiteral("/mod/monsters.d"), false, results, outputs, lang);
    QVERIFY2(found == QPoint(0, 0), qPrintable(results.lines().join(u'\n')));
}

// Each row gives a kind, typed sleep hours and the routine lines expected after the blank line
// that follows start_aistate. With start and end both 0 the creature gets one routine chosen by
// its kind; otherwise it sleeps from start to end and the kind's waking routine runs from end back
// to start.
void CreatureGeneratorTest::sleepRoutineLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no sleep: roam only") << int(beastWOLF) << "0" << "0"
                                         << QStringList{"  aivar[AIV_MM_RoamStart]            = OnlyRoutine;"};
    QTest::newRow("no sleep: rest only") << int(beastHARPY) << "0" << "0"
                                         << QStringList{"  aivar[AIV_MM_RestStart]            = OnlyRoutine;"};
    QTest::newRow("no sleep: wusel only") << int(beastMEATBUG) << "0" << "0"
                                          << QStringList{"  aivar[AIV_MM_WuselStart]           = OnlyRoutine;"};
    QTest::newRow("no sleep: orc sits") << int(beastORCSHAMAN) << "0" << "0"
                                        << QStringList{"  aivar[AIV_MM_OrcSitStart]          = OnlyRoutine;"};
    // Sleep from 0 to 6, so the wolf roams from 6 to 0.
    QTest::newRow("start 0, end 6") << int(beastWOLF) << "0" << "6"
                                    << QStringList{"  aivar[AIV_MM_SleepStart]           = 0;",
                                                   "  aivar[AIV_MM_SleepEnd]             = 6;",
                                                   "  aivar[AIV_MM_RoamStart]            = 6;",
                                                   "  aivar[AIV_MM_RoamEnd]              = 0;"};
    // Sleep from 21 to 5, so the scavenger eats from 5 to 21.
    QTest::newRow("scavengers eat when awake") << int(beastSCAVENGER_DEMON) << "21" << "5"
                                               << QStringList{"  aivar[AIV_MM_SleepStart]           = 21;",
                                                              "  aivar[AIV_MM_SleepEnd]             = 5;",
                                                              "  aivar[AIV_MM_EatGroundStart]       = 5;",
                                                              "  aivar[AIV_MM_EatGroundEnd]         = 21;"};
}

// Prototype and instance must write the same routine lines while sleep is ticked.
void CreatureGeneratorTest::sleepRoutineLines()
{
    QFETCH(int, kind);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, lines);
    TCreatureForm f = fixed();
    f.Autogenerate = false;
    f.Kind = kind;
    f.SleepStart = start;
    f.SleepEnd = end;
    for (int type : {TypePrototype, TypeInstance}) {
        f.OutputType = type;
        f.TickSleep = true;
        const QStringList l = creatureLines(f, marks());
        const int at = l.indexOf(QStringLiteral("  start_aistate                      = ZS_MM_AllScheduler;"));
        QVERIFY(at > 0);
        QCOMPARE(l.at(at + 1), QString());
        QCOMPARE(l.mid(at + 2, lines.size()), lines);
    }
    // An instance without the sleep tick leaves its routine to the prototype.
    f.TickSleep = false;
    // After the loop the form is an instance, so with the tick off it writes no aivar line at all.
    QVERIFY(creatureLines(f, marks()).filter(QStringLiteral("AIV_MM_")).isEmpty());
}

// A fire dragon writes fire-and-fly damage with explicit damage lines, the dragon rest state, its
// original fight tactic and the interrupt override; strength 300 gives fire damage 225.
void CreatureGeneratorTest::dragonDamageAndRest()
{
    TCreatureForm f = fixed();
    f.Autogenerate = false;
    f.Kind = beastDRAGON_FIRE;
    f.Strength = QStringLiteral("300");
    QStringList l = creatureLines(f, marks());
    QVERIFY(l.contains(QStringLiteral("  damagetype                    = DAM_FIRE|DAM_FLY;")));
    QVERIFY(l.contains(QStringLiteral("  damage [DAM_INDEX_FIRE]       = 225;")));
    QVERIFY(l.contains(QStringLiteral("  damage [DAM_INDEX_FLY]        = 1;")));
    QVERIFY(l.contains(QStringLiteral("  start_aistate                      = ZS_MM_Rtn_DragonRest;")));
    QVERIFY(l.contains(QStringLiteral("  aivar[AIV_OriginalFightTactic] \t= FAI_DRAGON;")));
    QVERIFY(l.contains(QStringLiteral("  bodyStateInterruptableOverride = TRUE;")));
    QVERIFY(l.contains(QStringLiteral("  guild                         = GIL_DRAGON;")));
    // The strength with difficulty variables counts without them.
    f.Difficulty = true;
    f.Strength = QStringLiteral("301");
    QVERIFY(creatureLines(f, marks()).contains(QStringLiteral("  damage [DAM_INDEX_FIRE]       = 225;")));
    // The ice golem breathes fire and fly without damage lines.
    f.Kind = beastICEGOLEM;
    l = creatureLines(f, marks());
    QVERIFY(l.contains(QStringLiteral("  damagetype                    = DAM_FIRE|DAM_FLY;")));
    QVERIFY(l.filter(QStringLiteral("damage [")).isEmpty());
    // The undead dragon's instance is immortal and glows.
    f.Kind = beastDRAGON_UNDEAD;
    f.OutputType = TypeInstance;
    l = creatureLines(f, marks());
    QVERIFY(l.contains(QStringLiteral("  flags = NPC_FLAG_IMMORTAL;")));
    QVERIFY(l.contains(QStringLiteral("  effect = \"spellfx_undead_dragon\";")));
}

// Checks kind-specific lines in the prototype, or in the instance where the rule lives there;
// linesOf changes one shared form, so Kind and OutputType stay set until the next call.
void CreatureGeneratorTest::perKindRules()
{
    TCreatureForm f = fixed();
    f.Autogenerate = false;
    auto linesOf = [&f](int kind, int type = TypePrototype) {
        f.Kind = kind;
        f.OutputType = type;
        return creatureLines(f, marks());
    };
    // The black wolf writes the wolf's guild and ID and hunts in packs.
    QStringList l = linesOf(beastBLACKWOLF);
    QVERIFY(l.contains(QStringLiteral("  guild                         = GIL_WOLF;")));
    QVERIFY(l.contains(QStringLiteral("  aivar[AIV_MM_REAL_ID]         = ID_WOLF;")));
    QVERIFY(l.contains(QStringLiteral("  aivar[AIV_MM_Packhunter]\t    = TRUE;")));
    // The wisp has its own ID but the bloodfly guild.
    l = linesOf(beastWISP);
    QVERIFY(l.contains(QStringLiteral("  aivar[AIV_MM_Packhunter]\t    = FALSE;")));
    QVERIFY(l.contains(QStringLiteral("  aivar[AIV_MM_REAL_ID]         = ID_WISP;")));
    QVERIFY(l.contains(QStringLiteral("  guild                         = GIL_BLOODFLY;")));
    l = linesOf(beastORCWARRIOR);
    QVERIFY(l.contains(QStringLiteral("  voice                         = 18;")));
    QVERIFY(l.contains(QStringLiteral("  HitChance [NPC_TALENT_CROSSBOW] = 60;")));
    QVERIFY(l.contains(QStringLiteral("  fight_tactic                  = FAI_ORC;")));
    // The meatbug gets a no-fight comment, smell as its only sense, and no Packhunter line.
    l = linesOf(beastMEATBUG);
    QVERIFY(l.contains(QStringLiteral("  // no fight")));
    QVERIFY(l.contains(QStringLiteral("  senses                        = SENSE_SMELL;")));
    QVERIFY(l.filter(QStringLiteral("Packhunter")).isEmpty());
    l = linesOf(beastTROLL);
    QVERIFY(l.contains(QStringLiteral("  damagetype                    = DAM_FLY;")));
    QVERIFY(l.contains(QStringLiteral("  bodyStateInterruptableOverride = TRUE;")));
    l = linesOf(beastFIREWARAN);
    QVERIFY(l.contains(QStringLiteral("  damagetype                    = DAM_FIRE;")));
    // Weapons and inventory are instance lines, so these kinds are written as instances.
    l = linesOf(beastGOBBO_WARRIOR, TypeInstance);
    QVERIFY(l.contains(QStringLiteral("  Npc_SetToFightMode(self,ItMw_1h_Misc_Axe);")));
    l = linesOf(beastGOBBO_SKELETON, TypeInstance);
    QVERIFY(l.contains(QStringLiteral("  Npc_SetToFightMode(self,ItMw_1h_Bau_Mace);")));
    l = linesOf(beastUNDEAD_MUD, TypeInstance);
    QVERIFY(l.contains(QStringLiteral("  CreateInvItems(self,ItFo_Water,1);")));
    QVERIFY(l.contains(QStringLiteral("  CreateInvItems(self,ItMi_Gold,5);")));
    l = linesOf(beastGOAT, TypeInstance);
    QVERIFY(l.contains(QStringLiteral("  CreateInvItems (self,ItFo_Ziegenkeule_Raw,2);")));
}

void CreatureGeneratorTest::visualsOfKindsAndSubtypes()
{
    TCreatureForm f = fixed();
    f.Autogenerate = false;
    // Returns the lines from the visual function on, so index 0 is its func line, 1 its brace and
    // 2 the first body line.
    auto visual = [&f](int kind, int subtype = 0) {
        f.Kind = kind;
        f.Subtype = subtype;
        const QStringList l = creatureLines(f, marks());
        return l.mid(l.indexOf(QStringLiteral("func void B_SetVisuals_Beast01()")));
    };
    QStringList v = visual(beastSKELETON);
    // Skeletons use the human model with overlays, which pushes the body line to index 9.
    QCOMPARE(v.at(2), QStringLiteral("  Mdl_SetVisual (self,\"HumanS.mds\");"));
    QCOMPARE(v.at(3), QStringLiteral("  Mdl_ApplyOverlayMds (self,\"humans_1hST1.mds\");"));
    QCOMPARE(v.at(7), QStringLiteral("  Mdl_ApplyOverlayMds (self,\"humans_skeleton.mds\");"));
    QCOMPARE(v.at(9), QStringLiteral("  Mdl_SetVisualBody (self,\"Ske_Body2\",DEFAULT,DEFAULT,\"\",DEFAULT,DEFAULT,-1);"));
    v = visual(beastSKELETON_LORD);
    // The skeleton lord sets its body with B_SetNpcVisual instead of Mdl_SetVisualBody.
    QCOMPARE(v.at(7), QStringLiteral("  // Body-Mesh Body-Tex Skin-Color Head-MMS Head-Tex Teeth-Tex ARMOR"));
    QCOMPARE(v.at(8), QStringLiteral("  B_SetNpcVisual (self,MALE,\"Ske_Fly_Body\",0,0,-1);"));
    // Subtypes keep the zombie meshes but change the body line's arguments.
    v = visual(beastZOMBIE, 3);
    QCOMPARE(v.at(4), QStringLiteral("  Mdl_SetVisualBody (self,\"Zom_Body\",0,1,\"Zom_Head\",1,DEFAULT,-1);"));
    v = visual(beastPAL_ZOMBIE, 2);
    QCOMPARE(v.at(4), QStringLiteral("  Mdl_SetVisualBody (self,\"Zom_Body\",0,1,\"Zom_Head\",0,DEFAULT,ITAR_PAL_SKEL);"));
    v = visual(beastUNDEAD_MUD);
    QCOMPARE(v.at(4),
             QStringLiteral("  Mdl_SetVisualBody (self,\"Zom_Body\",0,0,\"Hum_Head_Pony\",Face_N_ZombieMud,DEFAULT,-1);"));
    v = visual(beastGOAT);
    QCOMPARE(v.at(2), QStringLiteral("  Mdl_SetVisual (self,\"Goat.mds\");"));
    v = visual(beastGOBBO_WARRIOR);
    QCOMPARE(v.at(4), QStringLiteral("  Mdl_SetVisualBody (self,\"Gob_Body\",3,DEFAULT,\"\",DEFAULT,DEFAULT,-1);"));
    // The function's closing line ends the output, so nothing follows the visual.
    QCOMPARE(v.last(), QStringLiteral("};"));
}

// A prototype and two lettered instances; the first creature takes the page's values, and each
// later one is two steps and one scale step higher.
void CreatureGeneratorTest::seriesOfTwoFromAPrototype()
{
    ScriptedRandomSource random;
    TCreatureForm f = fixed();
    // CountIndex 1 means two creatures.
    f.CountIndex = 1;
    f.Proto = QStringLiteral("Scav");
    f.Name = QStringLiteral("Scav");
    const CreatureRun run = createAnimals(f, random, marks());
    QVERIFY(run.Problem.isNull());
    QStringList headers;
    for (const QString& s : run.Lines)
        if (s.startsWith(QStringLiteral("prototype ")) || s.startsWith(QStringLiteral("instance ")))
            headers << s;
    QCOMPARE(headers, (QStringList{QStringLiteral("prototype Mst_Default_Scav(C_Npc)"),
                                   QStringLiteral("instance ScavA(Mst_Default_Scav)"),
                                   QStringLiteral("instance ScavB(Mst_Default_Scav)")}));
    // One banner per definition: the prototype and both instances.
    QCOMPARE(int(run.Lines.filter(QStringLiteral("Code generated by")).size()), 3);
    // A at step 3 and scale 1.0, B two steps and one scale step above.
    QCOMPARE(run.Lines.filter(QStringLiteral("ATR_STRENGTH]")),
             (QStringList{QStringLiteral("  attribute [ATR_STRENGTH]      = 42;"),
                          QStringLiteral("  attribute [ATR_STRENGTH]      = 42;"),
                          QStringLiteral("  attribute [ATR_STRENGTH]      = 49;")}));
    // The strength check above expects 42 for the prototype and for A at step 3, and 35 × 1.4 = 49
    // for B at step 5. Here A gets scale 1.0 and B 1.1, and the prototype writes no scale line.
    QCOMPARE(run.Lines.filter(QStringLiteral("Mdl_SetModelScale")),
             (QStringList{QStringLiteral("  Mdl_SetModelScale(self, 1.0, 1.0, 1.0);"),
                          QStringLiteral("  Mdl_SetModelScale(self, 1.1, 1.1, 1.1);")}));
    // The page gets its type, step, scale, scale tick, name and autogenerate tick back.
    QCOMPARE(run.Form.OutputType, TypePrototype);
    // The page gets back the first step and scale of the series, not B's.
    QCOMPARE(run.Form.Step, QStringLiteral("3"));
    QCOMPARE(run.Form.ScaleIndex, ScaleIndexOfOne);
    QCOMPARE(run.Form.TickScale, false);
    QCOMPARE(run.Form.Name, QStringLiteral("Scav"));
    // Autogenerate comes back ticked after a series started as a prototype; the instance run below
    // gets it back unticked.
    QCOMPARE(run.Form.Autogenerate, true);
    // ... and keeps the values of the last creature.
    QCOMPARE(run.Form.Strength, QStringLiteral("49"));

    // From an instance there is no prototype.
    f.OutputType = TypeInstance;
    f.Autogenerate = false;
    const CreatureRun instances = createAnimals(f, random, marks());
    QCOMPARE(int(instances.Lines.filter(QRegularExpression(QStringLiteral("^instance Scav"))).size()), 2);
    QVERIFY(instances.Lines.filter(QStringLiteral("prototype ")).isEmpty());
    QCOMPARE(instances.Form.Autogenerate, false);
}

// Scale index 48 is written as 4.9; each later item adds 0.1 until 5.0, where it stays.
void CreatureGeneratorTest::seriesScaleStopsAtTheLastItem()
{
    ScriptedRandomSource random;
    TCreatureForm f = fixed();
    f.OutputType = TypeInstance;
    // Three instances.
    f.CountIndex = 2;
    f.ScaleIndex = 48;
    const CreatureRun run = createAnimals(f, random, marks());
    QCOMPARE(run.Lines.filter(QStringLiteral("Mdl_SetModelScale")),
             (QStringList{QStringLiteral("  Mdl_SetModelScale(self, 4.9, 4.9, 4.9);"),
                          QStringLiteral("  Mdl_SetModelScale(self, 5.0, 5.0, 5.0);"),
                          QStringLiteral("  Mdl_SetModelScale(self, 5.0, 5.0, 5.0);")}));
    // Index 0 is 0.1, and an index past the top, such as 99, is written as 5.0.
    QCOMPARE(scaleText(0), QStringLiteral("0.1"));
    QCOMPARE(scaleText(ScaleIndexOfOne), QStringLiteral("1.0"));
    QCOMPARE(scaleText(99), QStringLiteral("5.0"));
    // A whole alphabet, and no more.
    f.CountIndex = 40;
    // Asking for 41 creatures writes only 26, A to Z.
    const CreatureRun all = createAnimals(f, random, marks());
    QCOMPARE(int(all.Lines.filter(QRegularExpression(QStringLiteral("^instance Beast01"))).size()), 26);
    QVERIFY(all.Lines.contains(QStringLiteral("instance Beast01Z(Mst_Default_Beast01)")));
    // Letters count from index 0, so 26 is past Z and gives empty text.
    QCOMPARE(seriesLetter(26), QString());
}

// Each row describes a series by type, count, new-visual flag, prototype field and name field,
// plus the name a refused run should report. The rows fit instances named after the prototype
// field plus a letter, each with its own B_SetVisuals_ function when a new visual is asked for,
// and a prototype visual named after the name field; any clash among these is refused.
void CreatureGeneratorTest::seriesDefinesEachNameOnce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("newVisual");
    QTest::addColumn<QString>("proto");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("twice");  // the name a refused run names; empty: written
    const int P = TypePrototype;
    const int I = TypeInstance;
    // Prototype field Wolf1 with three creatures gives instances Wolf1A to Wolf1C with visuals
    // B_SetVisuals_Wolf1A to B_SetVisuals_Wolf1C, so the name Wolf1C defines B_SetVisuals_Wolf1C a
    // second time.
    QTest::newRow("the prototype's visual is that of instance C")
        << P << 3 << true << QStringLiteral("Wolf1") << QStringLiteral("Wolf1C") << QStringLiteral("B_SetVisuals_Wolf1C");
    // Names clash without regard to letter case, and the report uses the series' own spelling,
    // Wolf1B.
    QTest::newRow("the same in other letter case")
        << P << 3 << true << QStringLiteral("Wolf1") << QStringLiteral("wolf1b") << QStringLiteral("B_SetVisuals_Wolf1B");
    QTest::newRow("the first of the series")
        << P << 2 << true << QStringLiteral("Wolf1") << QStringLiteral("Wolf1A") << QStringLiteral("B_SetVisuals_Wolf1A");
    QTest::newRow("the last of a whole alphabet")
        << P << 26 << true << QStringLiteral("Scav") << QStringLiteral("ScavZ") << QStringLiteral("B_SetVisuals_ScavZ");
    // Prototype field B_SetVisuals_Wolf gives an instance named B_SetVisuals_WolfB, the same name
    // the prototype's visual takes from WolfB.
    QTest::newRow("the prototype's visual is an instance's name")
        << P << 2 << true << QStringLiteral("B_SetVisuals_Wolf") << QStringLiteral("WolfB")
        << QStringLiteral("B_SetVisuals_WolfB");
    // Only A to C exist, so D clashes with nothing.
    QTest::newRow("a letter beyond the series") << P << 3 << true << QStringLiteral("Wolf1") << QStringLiteral("Wolf1D")
                                                << QString();
    // Without new visuals the instances define no visual function, so nothing clashes.
    QTest::newRow("no new visual: the prototype's own") << P << 3 << false << QStringLiteral("Wolf1")
                                                        << QStringLiteral("Wolf1C") << QString();
    QTest::newRow("instances only") << I << 3 << true << QStringLiteral("Wolf1") << QStringLiteral("Wolf1C") << QString();
    // Mst_Default_Wolf, B_SetVisuals_Wolf and WolfA to WolfZ are all different names.
    QTest::newRow("the prototype's name") << P << 26 << true << QStringLiteral("Wolf") << QStringLiteral("Wolf")
                                          << QString();
    QTest::newRow("one creature named like a series") << P << 1 << true << QStringLiteral("Wolf1")
                                                      << QStringLiteral("Wolf1A") << QString();
}

// A refused run must report the expected name under the name field's key, write nothing and return
// the form unchanged; an accepted run must define each name once, ignoring case, in the order
// createdNames(f) lists them.
void CreatureGeneratorTest::seriesDefinesEachNameOnce()
{
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(bool, newVisual);
    QFETCH(QString, proto);
    QFETCH(QString, name);
    QFETCH(QString, twice);
    ScriptedRandomSource random;
    TCreatureForm f = fixed();
    f.OutputType = type;
    // The rows count creatures, while the form stores the count minus one.
    f.CountIndex = count - 1;
    f.NewVisual = newVisual;
    f.Proto = proto;
    f.Name = name;
    const CreatureRun run = createAnimals(f, random, marks());
    if (!twice.isEmpty()) {
        // Refused with the name, the user's names as typed.
        QCOMPARE(run.Problem.Clash, twice);
        QCOMPARE(run.Problem.Field, QStringLiteral("LabeledEdit54"));
        QVERIFY(run.Lines.isEmpty());
        QCOMPARE(run.Form, f);
        // nameDefinedTwice finds the same clash without writing any lines.
        QCOMPARE(nameDefinedTwice(f), twice);
        return;
    }
    QVERIFY(run.Problem.isNull());
    QVERIFY(nameDefinedTwice(f).isEmpty());
    // Every name the lines define, once (the compiler ignores letter case).
    const QRegularExpression header(QStringLiteral("^(?:prototype|instance|func void) (\\w+)"));
    QStringList defined;
    QSet<QString> seen;
    for (const QString& line : run.Lines) {
        const QRegularExpressionMatch m = header.match(line);
        if (!m.hasMatch())
            continue;
        defined << m.captured(1);
        QVERIFY2(!seen.contains(m.captured(1).toCaseFolded()), qPrintable(m.captured(1)));
        seen.insert(m.captured(1).toCaseFolded());
    }
    // createdNames must list the definitions in the order they are written.
    QCOMPARE(defined, createdNames(f));
}

// Each bad field is reported by its page key, and nothing is written.
void CreatureGeneratorTest::refusedBeforeAnythingIsWritten()
{
    ScriptedRandomSource random;
    TCreatureForm f = fixed();
    f.Autogenerate = false;
    f.Kind = beastDRAGON_ROCK;
    // The default output is a prototype, which writes strength, so text there is refused.
    f.Strength = QStringLiteral("strong");
    CreatureRun run = createAnimals(f, random, marks());
    QCOMPARE(run.Problem.Field, QStringLiteral("LabeledEdit47"));
    QVERIFY(run.Lines.isEmpty());

    // A series needs a whole-number step.
    f = fixed();
    // Four creatures need a whole-number step, because each is a step apart; abc is refused here,
    // although a single creature reads it as step 10.
    f.CountIndex = 3;
    f.Step = QStringLiteral("abc");
    run = createAnimals(f, random, marks());
    QCOMPARE(run.Problem.Field, QStringLiteral("ComboBox26"));
    QVERIFY(run.Lines.isEmpty());
    QCOMPARE(run.Form, f);

    // An instance checks only what it writes.
    f = fixed();
    f.Autogenerate = false;
    f.OutputType = TypeInstance;
    // An instance does not write an unticked level or an unticked empty fly, so neither is
    // checked.
    f.Level = QStringLiteral("high");
    f.TickLevel = false;
    f.Fly = QString();
    f.TickFly = false;
    QVERIFY(createAnimals(f, random, marks()).Problem.isNull());
    f.TickFly = true;
    // Ticking fly makes the empty text an error.
    QCOMPARE(createAnimals(f, random, marks()).Problem.Field, QStringLiteral("LabeledEdit51"));
    f.TickFly = false;
    f.TickSleep = true;
    // With the sleep tick on, the sleep hours must be numbers.
    f.SleepEnd = QStringLiteral("6am");
    QCOMPARE(createAnimals(f, random, marks()).Problem.Field, QStringLiteral("LabeledEdit53"));
    f.SleepEnd = QStringLiteral("6");
    // Quotes in the name are refused under the same key as name clashes.
    f.Name = QStringLiteral("The \"Beast\"");
    QCOMPARE(createAnimals(f, random, marks()).Problem.Field, QStringLiteral("LabeledEdit54"));
    // Negative values (the immune -1 among them) are numbers.
    f.Name = QStringLiteral("Beast");
    f.Point = QStringLiteral("-1");
    QVERIFY(createAnimals(f, random, marks()).Problem.isNull());
}

void CreatureGeneratorTest::subtypesAndPictureNames()
{
    // Each kind has its own subtype list; a kind with one look still lists one entry.
    QCOMPARE(creatureSubtypes(beastGOAT), (QStringList{"Mod", "Type 2", "Type 3"}));
    QCOMPARE(creatureSubtypes(beastORCDOG), (QStringList{"Standard G1"}));
    QCOMPARE(creatureSubtypes(beastDEMONLORD), (QStringList{"Standard", "Standard G1"}));
    QCOMPARE(creatureSubtypes(beastZOMBIE), (QStringList{"Standard", "Type 2", "Type 3", "Type 4"}));
    QCOMPARE(creatureSubtypes(beastSCAVENGER), (QStringList{"Standard"}));
    QCOMPARE(creaturePictureName(beastGOAT, 0), QStringLiteral("Goat.jpg"));
    // Subtype 0 uses the plain picture name, and subtype 2 adds _2.
    QCOMPARE(creaturePictureName(beastGOAT, 2), QStringLiteral("Goat_2.jpg"));
    QCOMPARE(creaturePictureName(beastORCDOG, 0), QStringLiteral("Orcdog.jpg"));
    const QStringList all = allCreaturePictureNames();
    QCOMPARE(all.size(), 94);
    QCOMPARE(all.last(), QStringLiteral("0.jpg"));
    // No duplicates: the set built from the list keeps all 94 entries.
    QCOMPARE(int(QSet<QString>(all.cbegin(), all.cend()).size()), 94);
    QVERIFY(all.contains(QStringLiteral("Mayazombie_3.jpg")));
    QVERIFY(all.contains(QStringLiteral("Waran_1.jpg")));
}

void CreatureGeneratorTest::tableToolsWriteRowsOfTheTableSource()
{
    // beastConstantLines upper-cases each name, drops the trailing blank and numbers the constants
    // from 0 in list order.
    QCOMPARE(beastConstantLines({QStringLiteral("Alligator"), QStringLiteral("Giant_Rat ")}),
             (QStringList{QStringLiteral("    beastALLIGATOR = 0,"), QStringLiteral("    beastGIANT_RAT = 1,")}));

    // Reading a generated prototype gives back the table row it came from.
    TCreatureForm f = fixed();
    f.Name = QStringLiteral("Scavenger");
    ScriptedRandomSource random;
    f.Step = QStringLiteral("1");
    // A Scavenger at step 1 without spread writes exactly its table values, so the row read back
    // must equal the table row.
    const QString script = createCreature(f, random, marks()).Lines.join(u'\n');
    CreatureRowResult row = creatureTableRow(script);
    QVERIFY(row.MissingKey.isEmpty());
    // The row is in the table's order: edge 35, point 0, fire 35, fly 35, magic 0, then scale 10
    // and the sleep hours 22 and 6.
    QCOMPARE(row.Row, QStringLiteral("    case beastSCAVENGER: return SetAnimalAttr(7, 35, 35, 70, 0, 35, 0, 35, 35, 0, "
                                     "true, true, FollowTimeMedium, 10, 22, 6);"));

    // The first PROT_FIRE counts; names lose their blanks; unknown follow times are short.
    const QString other = QStringLiteral(
        "  name = \"Giant Rat\";\n  level = 3;\n  attribute[ATR_STRENGTH] = 15;\n  attribute[ATR_DEXTERITY] = 15;\n"
        "  attribute[ATR_HITPOINTS_MAX] = 30;\n  attribute[ATR_MANA_MAX] = 0;\n  protection[PROT_EDGE] = 15;\n"
        "  protection[PROT_POINT] = 0;\n  protection [PROT_FIRE] = 75;\n  protection[PROT_FLY] = 15;\n"
        "  protection[PROT_MAGIC] = 0;\n  protection [PROT_FIRE] = 99;\n  aivar[AIV_MM_FollowTime] = LATER;\n");
    // The later PROT_FIRE of 99 is ignored, missing threaten and follow-in-water lines give false,
    // the unknown follow time gives FollowTimeShort, and missing sleep hours give 0.
    row = creatureTableRow(other);
    QCOMPARE(row.Row, QStringLiteral("    case beastGIANTRAT: return SetAnimalAttr(3, 15, 15, 30, 0, 15, 0, 75, 15, 0, "
                                     "false, false, FollowTimeShort, 10, 0, 0);"));
    // The quoted name loses its blank, which also gives the key beastGIANTRAT.
    QCOMPARE(scriptStringAfter(other, QStringLiteral("name")), QStringLiteral("GiantRat"));
    // A missing number is named instead of failing half-way.
    row = creatureTableRow(QStringLiteral("  name = \"X\";\n  level = 3;\n"));
    // Level is present, so strength is the key reported, and the row stays empty.
    QCOMPARE(row.MissingKey, QStringLiteral("ATR_STRENGTH"));
    QVERIFY(row.Row.isEmpty());
}

// Runs every slot with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(CreatureGeneratorTest)
#include "tst_creature_generator.moc"
