/*
 * Runs each code generator of the program (items, creatures, NPC scripts, NPC batches, dialogues,
 * packet patches, templates and notes) and passes its output to grammar::check together with the
 * script base names. The generated text must parse, and it may use only names that it declares
 * itself or that the base declares. Each `_data` slot builds rows that switch options on and off.
 * The matching slot fetches a row, fills a form or request, calls the generator, asserts that
 * nothing was refused, and then runs VERIFY_COMPILES. The first test ties the checker to the
 * errors the compiler reports, so the later tests can rely on it. The last two tests compare the
 * generators' own duplicate-name and reserved-word handling with what the checker reports.
 */
#include "generators/items/creature_generator.h"
#include "generators/items/item_generator.h"
#include "generators/npc/basic_scripts.h"
#include "generators/npc/code_templates.h"
#include "generators/npc/comment_notes.h"
#include "generators/npc/defined_names.h"
#include "generators/npc/dialogue_code.h"
#include "generators/npc/npc_batch.h"
#include "generators/npc/npc_looks.h"
#include "generators/npc/npc_script.h"
#include "platform/random_source.h"
#include "support/daedalus_grammar.h"

#include <QRegularExpression>
#include <QTest>

using namespace vx;

// Lets TItemForm be used as a column type in QTest::addColumn and QFETCH; items_data and items
// need this to build.
Q_DECLARE_METATYPE(vx::TItemForm)

namespace {

// One program stamp passed to every generator that takes one, so headers and banners are written
// from the same values in every test.
const ProgramStamp Stamp{64, {4, 9, 0}, QStringLiteral("Brimhollowed"), QStringLiteral("https://www.vyxtrelda.example/")};

// The language lookup handed to generators, which returns "L" followed by the number: lang(73)
// gives "L73". A report line can then be recognised by its prefix, as the reserved-word test does
// with LineKeywordAsName.
QString lang(int n) { return QStringLiteral("L%1").arg(n); }

// Joins generated lines with CRLF. An empty list gives an empty string.
QString text(const QStringList& Lines) { return Lines.join(QStringLiteral("\r\n")); }

// The problems, one a line, for the failure message.
QByteArray said(const QStringList& Problems, const QString& Text = {})
{
    // The text is appended after a "---" separator only when it is non-empty, so multi-file checks
    // report just the problems. Example: problems {"a","b"} with text "x" give "a\nb\n---\nx".
    return (Problems.join(u'\n') + (Text.isEmpty() ? QString() : QStringLiteral("\n---\n") + Text)).toUtf8();
}

// This is a macro rather than a function because QVERIFY2 must return from the calling test slot.
// The do/while(false) wrapper makes it a single statement, so it can follow an unbraced if/else as
// in templatesAndNotes. The source is added to the message only when one file is checked.
#define VERIFY_COMPILES(files)                                                                            \
    do {                                                                                                  \
        const QList<grammar::ScriptFile> f_ = (files);                                                    \
        const QStringList p_ = grammar::check(f_, grammar::BaseNames());                                  \
        QVERIFY2(p_.isEmpty(), said(p_, f_.size() == 1 ? f_.first().Text : QString()).constData());     \
    } while (false)

// Every single-text check uses the file name generated.d. That is why the checker row for a
// twice-declared name expects "first at generated.d:1".
QList<grammar::ScriptFile> one(const QString& Text) { return {{QStringLiteral("generated.d"), Text}}; }

// Body code inside a function of its own, as the author puts it.
QString inFunction(const QStringList& Lines, const QString& Locals = {})
{
    // Wraps statements in a void function named Test_Body. The locals go right after the opening
    // brace, before the body lines, and the text ends with "};" and CRLF.
    return QStringLiteral("func void Test_Body ()\r\n{\r\n") + Locals + text(Lines) + QStringLiteral("\r\n};\r\n");
}

}  // namespace

// The code every generator writes, with every option on and off, read as the game's compiler
// reads it (tests/support/daedalus_grammar.h): declarations only at file level, valid names,
// every name used declared by the generated code, the games or a mod's script base.
class GeneratedGrammarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkerRefusesWhatTheCompilerRefuses_data();
    void checkerRefusesWhatTheCompilerRefuses();
    void items_data();
    void items();
    void itemsBesideEachOther();
    void creatures_data();
    void creatures();
    void npcScripts_data();
    void npcScripts();
    void lookTablesNameWhatTheGamesDeclare();
    void batches_data();
    void batches();
    void dialogues_data();
    void dialogues();
    void basicScripts();
    void templatesAndNotes();
    void namesDefinedAgainAreThoseTheCompilerRefuses();
    void keywordsMakeNamesOnlyInsideLongerOnes();
};

// Each row gives a piece of code and part of the first problem expected for it. The first row
// mixes constants, globals, a function with a local, a compound condition, an if/else, and
// instance member and array assignments, and it must pass without any problem.
void GeneratedGrammarTest::checkerRefusesWhatTheCompilerRefuses_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("problem");  // part of the first problem; empty: none
    QTest::newRow("declarations and bodies") << QStringLiteral(
        "const int Value_X = 5;\nvar int Counter_X;\nfunc void Use_X ()\n{\n  var int n;\n  n = Value_X + Counter_X;\n"
        "  if (Npc_IsPlayer(self)) && (n == 1) { Counter_X += 1; } else { Counter_X = 0; };\n  return;\n};\n"
        "instance It_X (C_Item)\n{\n  value = Value_X;\n  TEXT[5] = NAME_Value;\n  on_state[0] = Use_X;\n};\n")
                                             << QString();
    // A statement after a file-level declaration must be reported by the name it begins with.
    QTest::newRow("statement at file level") << QStringLiteral("var int Gen_0_Var; Gen_0_Var = 0;")
                                             << QStringLiteral("\"Gen_0_Var\" at file level");
    // A space inside an instance name splits it, so the checker sees the second word where the
    // opening parenthesis belongs.
    QTest::newRow("name with a space") << QStringLiteral("instance Dia_Atmus_My Quest (C_INFO) { };")
                                       << QStringLiteral("\"(\" expected, found \"Quest\"");
    QTest::newRow("name beginning with a digit") << QStringLiteral("instance 01A (Mst_Default_Scavenger) { };")
                                                 << QStringLiteral("\"01A\" is no identifier");
    // Only names that are declared by the text itself or by the base names pass; NAME_Value in the
    // first row is one such base name.
    QTest::newRow("undeclared name") << QStringLiteral("instance It_X (C_Item) { TEXT[1] = NAME_Life_needed; };")
                                     << QStringLiteral("\"NAME_Life_needed\" is declared nowhere");
    QTest::newRow("empty argument") << QStringLiteral("func void F () { B_SetNpcVisual (self, MALE, \"Hum_Head_Bald\", , "
                                                      "BodyTex_N, ItAr_MIL_L); };")
                                    << QStringLiteral("a name expected, found \",\"");
    // The report names where the first declaration came from as file:line. The regular expression
    // in namesDefinedAgainAreThoseTheCompilerRefuses depends on the "(first" wording.
    QTest::newRow("declared twice") << QStringLiteral("instance Dia_A_Std (C_INFO) { };\ninstance Dia_A_Std (C_INFO) { };")
                                    << QStringLiteral("\"Dia_A_Std\" is declared twice (first at generated.d:1)");
    // An unknown member accessed through self is reported with the same wording as an undeclared
    // global name.
    QTest::newRow("member of no class") << QStringLiteral("func void F () { self.shoesize = 1; };")
                                        << QStringLiteral("\"shoesize\" is declared nowhere");
    QTest::newRow("block without semicolon") << QStringLiteral("func void F () { }\nfunc void G () { };")
                                             << QStringLiteral("\";\" expected, found \"func\"");
    QTest::newRow("string over a line end") << QStringLiteral("const string S = \"a\nb\";")
                                            << QStringLiteral("string not closed on its line");
    // Keywords and type names are refused in any letter case: "If" and "STRING" are not written in
    // their usual case.
    QTest::newRow("keyword as a name") << QStringLiteral("var int If;")
                                       << QStringLiteral("a name expected, found \"If\"");
    QTest::newRow("type name as a name") << QStringLiteral("instance STRING (C_Item) { };")
                                         << QStringLiteral("a name expected, found \"STRING\"");
    // Locals are checked for duplicates within a function separately from globals.
    QTest::newRow("local declared twice") << QStringLiteral("func void F () { var int n; var int n; };")
                                          << QStringLiteral("local \"n\" is declared twice");
}

void GeneratedGrammarTest::checkerRefusesWhatTheCompilerRefuses()
{
    QFETCH(QString, code);
    QFETCH(QString, problem);
    // This overload of check takes a single string, whereas VERIFY_COMPILES passes a list of named
    // files.
    const QStringList p = grammar::check(code, grammar::BaseNames());
    // An empty expected problem means the code must pass. Otherwise only the first problem is
    // compared, and only as a substring, so any follow-on problems do not affect the result.
    if (problem.isEmpty())
        QVERIFY2(p.isEmpty(), said(p).constData());
    else
        QVERIFY2(!p.isEmpty() && p.first().contains(problem), said(p).constData());
}

// ---------------------------------------------------------------------------------------
// Items

void GeneratedGrammarTest::items_data()
{
    QTest::addColumn<TItemForm>("form");
    // all(Kind) switches on every boolean option listed here, fills all four conditions and every
    // bonus with numbers, enables the three text slots, and picks a book document, arrow munition
    // and a mana-potion wear value.
    const auto all = [](int Kind) {
        TItemForm f;
        f.Kind = Kind;
        f.Life = f.LifeMax = f.Mana = f.ManaMax = f.Strength = f.Dexterity = f.Speed = true;
        f.SlowTime = f.Sound = f.Funct = f.Counter = f.Document = f.Damage = f.Equip = true;
        f.DocumentKind = DocumentBook;
        f.Munition = MunitionArrow;
        f.Wear = WearManaPotion;
        f.Conditions = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40")};
        for (QString& b : f.Bonuses)
            b = QStringLiteral("3");
        f.TextOn = {true, true, true};
        return f;
    };
    // Two rows per kind: everything default with ItemType TypeNone, and the form built by all().
    for (int kind = 0; kind < ItemKindCount; ++kind) {
        TItemForm none;
        none.Kind = kind;
        none.ItemType = TypeNone;
        QTest::newRow(qPrintable(QStringLiteral("kind %1, nothing").arg(kind))) << none;
        QTest::newRow(qPrintable(QStringLiteral("kind %1, everything").arg(kind))) << all(kind);
    }
    // One option at a time, each with its values.
    for (int attribute = 0; attribute < 4; ++attribute) {
        // Only the counter is on, and each of the four attribute indexes 0 to 3 gets its own row.
        TItemForm f;
        f.Counter = true;
        f.CounterAttribute = attribute;
        QTest::newRow(qPrintable(QStringLiteral("use counter raising attribute %1").arg(attribute))) << f;
    }
    for (int document = DocumentLetter; document <= DocumentMap; ++document) {
        // Each document kind from DocumentLetter to DocumentMap is tried on top of the all() form
        // for kind 21.
        TItemForm f = all(21);
        f.DocumentKind = document;
        QTest::newRow(qPrintable(QStringLiteral("document %1").arg(document))) << f;
    }
    for (int wear = WearNone; wear <= WearTorso; ++wear) {
        TItemForm f;
        f.Wear = wear;
        QTest::newRow(qPrintable(QStringLiteral("wear %1").arg(wear))) << f;
    }
    // A full cross product: each item type from TypeNone to TypeMap is paired with each material
    // from MatLeather to MatMetal.
    for (int type = TypeNone; type <= TypeMap; ++type)
        for (int material = MatLeather; material <= MatMetal; ++material) {
            TItemForm f;
            f.ItemType = type;
            f.Material = material;
            QTest::newRow(qPrintable(QStringLiteral("type %1, material %2").arg(type).arg(material))) << f;
        }
    // Each of the four conditions is filled alone with "5", so a condition that is the only one
    // set is covered at every position.
    for (int condition = 0; condition < 4; ++condition) {
        TItemForm f;
        f.Conditions[condition] = QStringLiteral("5");
        QTest::newRow(qPrintable(QStringLiteral("condition %1 alone").arg(condition))) << f;
    }
    // Each of the eight bonuses is set alone to "2" with Equip on.
    for (int bonus = 0; bonus < 8; ++bonus) {
        TItemForm f;
        f.Equip = true;
        f.Bonuses[bonus] = QStringLiteral("2");
        QTest::newRow(qPrintable(QStringLiteral("bonus %1 alone").arg(bonus))) << f;
    }
    // A damage row for kind 13, using point damage and bolt munition.
    TItemForm weapon;
    weapon.Kind = 13;
    weapon.Damage = true;
    weapon.DamageType = DamPoint;
    weapon.Munition = MunitionBolt;
    QTest::newRow("weapon with damage") << weapon;
    // The identifier and the counter name contain umlauts. The row name says these are letters of
    // Windows-1252, and the output must still pass as names.
    TItemForm letters;
    letters.Identifier = QStringLiteral("\u00C4rger_01");
    letters.CounterName = QStringLiteral("Z\u00E4hler");
    letters.Counter = true;
    QTest::newRow("names with letters of Windows-1252") << letters;
}

void GeneratedGrammarTest::items()
{
    QFETCH(TItemForm, form);
    // buildItem returns the lines together with a Problem; a null Problem means the form was
    // accepted.
    const ItemRun run = buildItem(form, Stamp);
    QVERIFY(run.Problem.isNull());
    VERIFY_COMPILES(one(text(run.Lines)));
}

void GeneratedGrammarTest::itemsBesideEachOther()
{
    // Two items in one file share no name but what the games declare.
    TItemForm a;
    // Both items get the same options, so any name that did not depend on the identifier would be
    // generated twice.
    a.Counter = a.Equip = a.Life = a.LifeMax = true;
    a.Bonuses[2] = QStringLiteral("4");
    TItemForm b = a;
    b.Identifier = QStringLiteral("Item_02");
    b.CounterName.clear();  // its default follows the identifier
    // Both outputs go into one file, so a function or counter produced by both items would be
    // reported as declared twice.
    VERIFY_COMPILES(one(text(buildItem(a, Stamp).Lines + buildItem(b, Stamp).Lines)));
}

// ---------------------------------------------------------------------------------------
// Creatures

void GeneratedGrammarTest::creatures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ticks");       // every tick of an instance, the scale and new visual
    QTest::addColumn<bool>("difficulty");
    QTest::addColumn<bool>("sleep");       // else start and end 0
    QTest::addColumn<int>("subtype");
    // One switch drives four columns together: "on" sets ticks, difficulty and sleep and uses
    // subtype 3, while "off" clears them and uses subtype 0. This gives two rows per beast kind.
    for (int kind = 0; kind < BeastCount; ++kind)
        for (const bool on : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, options %2").arg(kind).arg(on ? "on" : "off")))
                << kind << on << on << on << (on ? 3 : 0);
}

void GeneratedGrammarTest::creatures()
{
    QFETCH(int, kind);
    QFETCH(bool, ticks);
    QFETCH(bool, difficulty);
    QFETCH(bool, sleep);
    QFETCH(int, subtype);
    // Seeding with kind+1 makes each kind's random values reproducible and different from those of
    // the other kinds.
    SeededRandomSource random(kind + 1);
    TCreatureForm f;
    f.Kind = kind;
    f.Subtype = subtype;
    f.Difficulty = difficulty;
    f.Proto = QStringLiteral("Beast01");
    f.Name = QStringLiteral("Beast01_A");
    const bool tick = ticks;
    // Taking the flags by pointer lets one loop set all seventeen of them, NewVisual included, to
    // the row's value.
    for (bool* b : {&f.TickName, &f.TickLevel, &f.TickStrength, &f.TickDexterity, &f.TickLife, &f.TickMana, &f.TickEdge,
                    &f.TickPoint, &f.TickMagic, &f.TickFire, &f.TickFly, &f.TickThreaten, &f.TickFollowInWater,
                    &f.TickFollowTime, &f.TickScale, &f.TickSleep, &f.NewVisual})
        *b = tick;
    // The prototype, then an instance of it, then a series of three from a prototype.
    // The values of the kind (the Now button), the sleep hours as the row wants them.
    f = applyNow(f, random);
    // applyNow fills in the kind's values, including the sleep hours, so this override has to come
    // after it.
    if (!sleep)
        f.SleepStart = f.SleepEnd = QStringLiteral("0");
    f.Autogenerate = false;
    // New visual is an instance's: the prototype names its visual function after itself.
    TCreatureForm p = f;
    // The prototype and the instance are generated from the same form and differ only in output
    // type and NewVisual.
    p.NewVisual = false;
    p.OutputType = TypePrototype;
    const CreatureRun proto = createCreature(p, random, Stamp);
    QVERIFY(proto.Problem.isNull());
    f.OutputType = TypeInstance;
    const CreatureRun instance = createCreature(f, random, Stamp);
    QVERIFY(instance.Problem.isNull());
    // The two outputs are checked as two files of one base, so names the instance uses from the
    // prototype file are found there.
    VERIFY_COMPILES((QList<grammar::ScriptFile>{{QStringLiteral("Mst_Beast01.d"), text(proto.Lines)},
                                                {QStringLiteral("Beast01_A.d"), text(instance.Lines)}}));

    // The series is derived from the instance form but uses its own prototype name and is checked
    // alone in its own file.
    TCreatureForm series = f;
    series.OutputType = TypePrototype;
    series.Proto = QStringLiteral("Beast02");
    series.CountIndex = 2;
    const CreatureRun three = createAnimals(series, random, Stamp);
    QVERIFY(three.Problem.isNull());
    VERIFY_COMPILES(one(text(three.Lines)));
}

// ---------------------------------------------------------------------------------------
// NPCs

void GeneratedGrammarTest::npcScripts_data()
{
    QTest::addColumn<int>("drawType");
    QTest::addColumn<bool>("male");
    QTest::addColumn<bool>("basic");
    QTest::addColumn<bool>("randomArmor");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<int>("routines");
    QTest::addColumn<int>("guild");
    // The running row counter steps routines through RoutinesMin..RoutinesMax and guilds through
    // all guilds, both wrapping around. Row 0 gets RoutinesMin and guild 0, row 1 gets
    // RoutinesMin+1 and guild 1, and so on, so the crossed rows spread over these values without
    // multiplying the number of rows.
    int row = 0;
    for (int drawType = DrawTypeNPCFull; drawType <= DrawTypeNPCDailyRoutines; ++drawType)
        for (const bool male : {true, false})
            for (const bool on : {false, true}) {
                const int routines = RoutinesMin + row % (RoutinesMax - RoutinesMin + 1);
                // "on" sets both basic routines and random armor, and picked looks get the
                // opposite value.
                QTest::newRow(qPrintable(QStringLiteral("type %1, %2, options %3").arg(drawType).arg(male ? "male" : "female").arg(on)))
                    << drawType << male << on << on << !on << routines << row % int(Guilds().size());
                ++row;
            }
    // One extra row per guild, using full drawing, male and the most routines, so every guild is
    // covered whatever the wrap-around above reaches.
    for (int guild = 0; guild < Guilds().size(); ++guild)
        QTest::newRow(qPrintable(QStringLiteral("guild %1").arg(guild)))
            << DrawTypeNPCFull << true << false << true << false << RoutinesMax << guild;
}

void GeneratedGrammarTest::npcScripts()
{
    QFETCH(int, drawType);
    QFETCH(bool, male);
    QFETCH(bool, basic);
    QFETCH(bool, randomArmor);
    QFETCH(bool, picked);
    QFETCH(int, routines);
    QFETCH(int, guild);
    // The seed is built from the row's numbers. For example, drawType 2, routines 3 and guild 4
    // give seed 234.
    SeededRandomSource random(quint64(drawType * 100 + routines * 10 + guild));
    NpcRequest r;
    r.DrawType = drawType;
    r.NPC = QStringLiteral("NPC_901_Atmus");
    r.NPCName = QStringLiteral("Atmus");
    r.IsMale = male;
    r.BasicRoutOnly = basic;
    // "-1" in Armor selects random armor; otherwise the last entry of the armor table for the
    // NPC's sex is used.
    r.Armor = randomArmor ? QStringLiteral("-1") : Armors(male).last();
    r.Routines = routines;
    r.Guild = guild;
    r.WP = QStringLiteral("NW_CITY_01");
    // Face and head are taken from the tables for this sex and are switched on only in rows with
    // picked looks.
    r.Picked.UseFace = r.Picked.UseHead = picked;
    r.Picked.BodySkinKind = FaceP;
    r.Picked.Face = Faces(male, FaceP).first();
    r.Picked.Head = HeadsForPicker(male).last();
    const NpcScript script = CreateNPC(r, Stamp, random);
    // A refusal would leave nothing to compile, so the test requires NpcRefusal::None first.
    QCOMPARE(script.Refused, NpcRefusal::None);
    QString code = text(script.Lines);
    // The looks alone go into an instance the author has.
    if (drawType == DrawTypeNPCAppearance)
        code = QStringLiteral("instance NPC_901_Atmus (Npc_Default)\r\n{\r\n") + code + QStringLiteral("\r\n};\r\n");
    VERIFY_COMPILES(one(code));
}

void GeneratedGrammarTest::lookTablesNameWhatTheGamesDeclare()
{
    // Every identifier a look table can write is a name of a script base.
    QStringList missing;
    // BaseNames().Globals is looked up with case-folded keys, so every name is folded before the
    // lookup. Missing names are collected so that one failure lists all of them.
    const auto need = [&missing](const QString& name) {
        if (!grammar::BaseNames().Globals.contains(name.toCaseFolded()))
            missing << name;
    };
    for (const bool male : {true, false}) {
        for (const QString& a : Armors(male))
            need(a);
        // Faces and body textures are checked for every skin-kind index below SkinKindsFemale, for
        // both sexes. An empty body texture writes no name and is skipped.
        for (int kind = 0; kind < SkinKindsFemale; ++kind) {
            for (const QString& face : Faces(male, kind))
                need(face);
            if (!BodyTexture(male, kind).isEmpty())
                need(BodyTexture(male, kind));
        }
    }
    // TA_Sleep is added to the two activity lists and checked as well.
    for (const QString& activity : AllActivities() + BasicActivities() + QStringList{QStringLiteral("TA_Sleep")})
        need(activity);
    for (const QString& guild : Guilds())
        need(guild);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
}

void GeneratedGrammarTest::batches_data()
{
    QTest::addColumn<bool>("male");
    QTest::addColumn<bool>("intelligent");
    QTest::addColumn<bool>("dialogFiles");
    QTest::addColumn<bool>("randomArmor");
    QTest::addColumn<bool>("idsFromList");
    // Four rows: everything off, everything on, and two female rows that add dialogue files and
    // then listed IDs with the intelligent option.
    QTest::newRow("nothing") << true << false << false << false << false;
    QTest::newRow("everything") << true << true << true << true << true;
    QTest::newRow("female, dialogue files") << false << false << true << false << false;
    QTest::newRow("female camp, listed IDs") << false << true << true << false << true;
}

void GeneratedGrammarTest::batches()
{
    QFETCH(bool, male);
    QFETCH(bool, intelligent);
    QFETCH(bool, dialogFiles);
    QFETCH(bool, randomArmor);
    QFETCH(bool, idsFromList);
    NpcBatchInput in;
    // A name twice, once in other letter case: the compiler takes both for one name.
    in.Names = {QStringLiteral("Atmus"), QStringLiteral("J\u00FCrgen"), QStringLiteral("atmus"), QStringLiteral("9Tage")};
    in.Male = male;
    // The first voice number differs between male and female batches.
    in.StartVoice = male ? QStringLiteral("1") : QStringLiteral("16");
    in.Armor = Armors(male).first();
    in.Intelligent = intelligent;
    // Generic is always the opposite of Intelligent, so each row takes exactly one of the two
    // paths.
    in.Generic = !intelligent;
    in.DialogFiles = dialogFiles;
    in.RandomArmor = randomArmor;
    in.IDsFromList = idsFromList;
    // Four IDs, not in order, used when the row takes IDs from the list.
    in.IDs = {QStringLiteral("7001"), QStringLiteral("7005"), QStringLiteral("7003"), QStringLiteral("7004")};
    // Camp waypoint lists for sleeping, guarding, sitting at the fire and the fourth camp slot.
    // Sleeping has two entries, so more than one NPC can be given a bed name.
    in.Camp.Lists[CampSleep] = {QStringLiteral("BED_1"), QStringLiteral("BED_2")};
    in.Camp.Lists[CampGuard] = {QStringLiteral("GATE")};
    in.Camp.Lists[CampSitCampfire] = {QStringLiteral("FIRE_1")};
    in.Camp.Lists[CampPee] = {QStringLiteral("BUSH")};
    in.ProgramFolder = QStringLiteral("/prog/");
    SeededRandomSource random(7);
    const NpcBatchResult r = GenerateNpcBatch(in, Stamp, random, lang);
    // A refused batch fails with its whole report as the message.
    QVERIFY2(!r.Refused, qPrintable(r.Report.join(u'\n')));
    QCOMPARE(r.Created, 4);
    // The files and the insertion lines in the world's start-up function: one script base.
    QList<grammar::ScriptFile> files;
    for (const NpcBatchFile& f : r.Files)
        files.append({f.Name, text(f.Lines)});
    // The insertion lines are statements, so they are wrapped in a function and checked as their
    // own file Startup.d alongside the generated files.
    files.append({QStringLiteral("Startup.d"), QStringLiteral("func void Startup_Test ()\r\n{\r\n") + text(r.Output) +
                                                   QStringLiteral("\r\n};\r\n")});
    VERIFY_COMPILES(files);
}

// ---------------------------------------------------------------------------------------
// Dialogues

void GeneratedGrammarTest::dialogues_data()
{
    QTest::addColumn<bool>("important");
    QTest::addColumn<bool>("permanent");
    QTest::addColumn<bool>("trade");
    QTest::addColumn<bool>("allPos");
    QTest::addColumn<int>("condition");
    // Two rows for each entry of the condition list. "on" sets important, permanent and trade, and
    // AllPos gets the opposite value.
    for (int condition = 0; condition < ConditionListTexts().size(); ++condition)
        for (const bool on : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("condition %1, options %2").arg(condition).arg(on)))
                << on << on << on << !on << condition;
}

void GeneratedGrammarTest::dialogues()
{
    QFETCH(bool, important);
    QFETCH(bool, permanent);
    QFETCH(bool, trade);
    QFETCH(bool, allPos);
    QFETCH(int, condition);
    TDialog d;
    d.NPC = QStringLiteral("NPC_901_J\u00FCrgen");
    d.NPCName = QStringLiteral("J\u00FCrgen");
    DialogueWords words;
    // Fill-in points in the generated code are written as the checker's placeholder name, so they
    // compile as a declared name.
    words.FillIn = grammar::SnippetPlaceholderName;
    DialoguePage page;
    page.Denotion = QStringLiteral("Std");
    page.Important = important;
    page.Permanent = permanent;
    page.Trade = trade;
    page.AllPos = allPos;
    page.Condition = condition;
    page.DiaryText = QStringLiteral("Found it.");

    // A whole script: the exit, a dialogue with every statement and the diary, its choices.
    QStringList l = EndDialog(d);
    // Each generator returns its lines and an updated page. The page is carried into the next call
    // so that later generators see what earlier ones set.
    DialogueCode c = DialogStart(page, d, words);
    QCOMPARE(c.Refused, DialogueRefusal::None);
    l += c.Lines;
    page = c.Page;
    // HeroTalks and NpcTalks share a signature, so a list of their addresses runs them in order.
    for (const auto talk : {&HeroTalks, &NpcTalks}) {
        c = talk(page, d);
        l += c.Lines;
        page = c.Page;
    }
    // Every statement of the statement list is generated once into the same dialogue.
    for (int row = 0; row < StatementListTexts().size(); ++row) {
        if (row >= 14 && row <= 16)
            continue;  // expressions for a condition, below
        QStringList lines = Statement(row, StatementListTexts().at(row), page, d, words).Lines;
        // The insertions keep the list's dash where the author names the NPC or item.
        if (row >= 28)
            lines.first().replace(QStringLiteral("(-,"), QStringLiteral("(") + grammar::SnippetPlaceholder + u',');
        l += lines;
    }
    // The diary generators take only the page. Each one's lines are appended after a check that it
    // did not refuse.
    for (const auto diary : {&DiaryStart, &DiaryNote, &DiaryEndGood, &DiaryEndBad}) {
        page.DiaryText = QStringLiteral("Found it.");
        c = diary(page);
        QCOMPARE(c.Refused, DialogueRefusal::None);
        l += c.Lines;
    }
    // The option's closing code is appended last, after every statement and diary entry.
    c = DialogOptionEnd(page, d, words);
    QCOMPARE(c.Refused, DialogueRefusal::None);
    l += c.Lines;
    // The condition snippets and expressions go into a condition function the author has.
    QStringList conditions = Condition(condition, words);
    // Rows 14 to 16 produce expressions. The first line of each is wrapped in an if that returns
    // TRUE, inside a function that otherwise returns FALSE.
    for (int row = 14; row <= 16; ++row)
        conditions << QStringLiteral("  if (") + Statement(row, QString(), page, d, words).Lines.first() +
                          QStringLiteral(") { return TRUE; };");
    l << QStringLiteral("func int Test_Condition ()") << QStringLiteral("{") << conditions << QStringLiteral("  return FALSE;")
      << QStringLiteral("};");
    // The author's placeholders ("--FILL_IN--") stand for names of the script base.
    QString code = text(l);
    code.replace(grammar::SnippetPlaceholder, grammar::SnippetPlaceholderName);
    // The second file declares the NPC instance, so the dialogue's references to the NPC resolve.
    VERIFY_COMPILES((QList<grammar::ScriptFile>{{QStringLiteral("DIA_NPC_901_J\u00FCrgen.d"), code},
                                                {QStringLiteral("NPC_901_J\u00FCrgen.d"),
                                                 QStringLiteral("instance NPC_901_J\u00FCrgen (Npc_Default) { };")}}));
}

// ---------------------------------------------------------------------------------------
// Basic scripts, templates and notes

void GeneratedGrammarTest::basicScripts()
{
    // The texts the packet puts into the game scripts, each where it goes there.
    const QList<FilePatch> patches = PacketPatches(DefaultScriptsType);
    // Insertions are collected by the suffix of the file they target. Insertions for any other
    // file are ignored.
    QString textD;
    QString cost;
    QStringList teach;
    // Text.d insertions are concatenated, and so are the cost insertions; each teach insertion is
    // kept separately because the two go to different places.
    for (const FilePatch& p : patches) {
        for (const Insertion& i : p.Insertions) {
            if (p.File.endsWith(QLatin1String("Text.d")))
                textD += i.Text;
            else if (p.File.endsWith(QLatin1String("B_GetLearnCostAttribute.d")))
                cost += i.Text;
            else if (p.File.endsWith(QLatin1String("B_TeachAttributePoints.d")))
                teach << i.Text;
        }
    }
    // Both concatenated texts must exist and there must be exactly two teach insertions, because
    // the code below uses teach.at(0) and teach.at(1).
    QVERIFY(!textD.isEmpty() && !cost.isEmpty());
    QCOMPARE(teach.size(), 2);
    // The Text.d insertions must pass on their own at file level.
    VERIFY_COMPILES(one(textD));
    // The cost insertion is placed inside a function whose parameters oth and attribut and whose
    // local kosten it can use, and the function returns kosten.
    VERIFY_COMPILES(one(QStringLiteral("func int Test_Cost (var C_NPC oth, var int attribut)\n{\n  var int kosten;\n") +
                        cost + QStringLiteral("  return kosten;\n};\n")));
    // The first goes after the branch of an if-chain, the second into a condition.
    VERIFY_COMPILES(one(QStringLiteral("func void Test_Teach (var C_NPC oth, var int attrib)\n{\n"
                                       "  var int realAttribute;\n"
                                       "  if (attrib == ATR_STRENGTH) { realAttribute = oth.attribute[ATR_STRENGTH]; }") +
                        teach.at(0) + QStringLiteral(";\n  if (attrib!=ATR_STRENGTH)") + teach.at(1) +
                        QStringLiteral(" { realAttribute = 0; };\n};\n")));
}

void GeneratedGrammarTest::templatesAndNotes()
{
    // Each template is classified by its first line, trimmed of surrounding whitespace.
    for (const CodeTemplate& t : CodeTemplates()) {
        const QString first = t.Lines.first().trimmed();
        // A template that begins with a "///" comment is treated like func, instance, prototype
        // and class templates and is checked at file level.
        const bool fileLevel = first.startsWith(QLatin1String("func")) || first.startsWith(QLatin1String("instance")) ||
                               first.startsWith(QLatin1String("prototype")) || first.startsWith(QLatin1String("class")) ||
                               first.startsWith(QLatin1String("///"));
        // Var and const templates are checked twice: inside a function and alone at file level.
        const bool declaration = first.startsWith(QLatin1String("var")) || first.startsWith(QLatin1String("const"));
        // The instance and prototype are of the class of the class template.
        const QString theClass = first.startsWith(QLatin1String("class")) ? QString()
                                                                          : text(TemplateLines(QStringLiteral("MenuItem165")));
        if (fileLevel)
            VERIFY_COMPILES(one(theClass + QStringLiteral("\r\n") + text(t.Lines)));
        else
            VERIFY_COMPILES(one(inFunction(t.Lines, QStringLiteral("  var int i;\r\n"))));
        if (declaration)
            VERIFY_COMPILES(one(text(t.Lines)));
    }
    // The upper note, section note, code banner and dialogue note are joined into one file and
    // must pass together, including the stamp values and lang texts written into them.
    VERIFY_COMPILES(one(text(UpperNote(QStringLiteral("Me"), QStringLiteral("A note"), Stamp, lang(73), lang(74)) +
                             SectionNote(QStringLiteral("Title"), QStringLiteral("Note"), true, lang(1), lang(2)) +
                             CodeBanner(Stamp) + DialogNote(QStringLiteral("Prim\u00E4re Daten")))));
}

// What the pages ask about before they write code into a tab that holds the same code already
// (or other code): exactly the names the compiler would find declared twice.
void GeneratedGrammarTest::namesDefinedAgainAreThoseTheCompilerRefuses()
{
    // Each piece pairs a label, used in failure messages, with generated lines.
    QList<std::pair<QString, QStringList>> pieces;
    for (int kind = 0; kind < ItemKindCount; ++kind) {
        TItemForm f;
        f.Kind = kind;
        // Identifiers Item_0, Item_1 and so on, with a second form per kind named Item_0_All and
        // so on, keep neighbouring pieces free of shared names.
        f.Identifier = QStringLiteral("Item_%1").arg(kind);
        pieces.append({f.Identifier, buildItem(f, Stamp).Lines});
        // Every option: use, equip and document functions with their locals, a use counter.
        f.Identifier += QStringLiteral("_All");
        f.CounterName = f.Identifier + QStringLiteral("_Var");
        f.Life = f.Mana = f.Strength = f.Speed = f.SlowTime = f.Sound = f.Funct = true;
        f.Counter = f.Document = f.Damage = f.Equip = true;
        f.DocumentKind = DocumentBook;
        f.Bonuses.fill(QStringLiteral("3"));
        pieces.append({f.Identifier, buildItem(f, Stamp).Lines});
    }
    SeededRandomSource random(7);
    TCreatureForm series;
    series.Proto = QStringLiteral("Beast02");
    series.CountIndex = 3;
    series.NewVisual = true;
    // A series of creatures with a new visual and an NPC script with default options complete the
    // pieces.
    pieces.append({series.Proto, createAnimals(series, random, Stamp).Lines});
    NpcRequest npc;
    npc.NPC = QStringLiteral("NPC_901_Atmus");
    npc.NPCName = QStringLiteral("Atmus");
    npc.WP = QStringLiteral("NW_CITY_01");
    pieces.append({npc.NPC, CreateNPC(npc, Stamp, random).Lines});

    // Captures the quoted name in each "declared twice (first" problem.
    static const QRegularExpression twice(QStringLiteral("\"([^\"]+)\" is declared twice \\(first"));
    // Checks an existing script as tab.d together with the new lines as new.d, and collects every
    // name the checker reports as declared twice.
    const auto declaredTwice = [](const QString& Script, const QStringList& Lines) {
        QStringList names;
        for (const QString& p : grammar::check({{QStringLiteral("tab.d"), Script}, {QStringLiteral("new.d"), text(Lines)}},
                                               grammar::BaseNames())) {
            const QRegularExpressionMatch m = twice.match(p);
            if (m.hasMatch())
                names << m.captured(1);
        }
        return names;
    };
    // Case-folds and sorts the names, so lists are compared as case-insensitive sets in which
    // order does not matter.
    const auto folded = [](QStringList Names) {
        for (QString& n : Names)
            n = n.toCaseFolded();
        Names.sort();
        return Names;
    };
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const auto& [name, lines] = pieces[i];
        QVERIFY2(!lines.isEmpty(), qPrintable(name));
        // The same code again, and beside the code before it.
        const QString same = text(lines);
        // Checked against its own text, a piece must report at least one name again, and exactly
        // the names the checker finds declared twice.
        const QStringList again = NamesDefinedAlready(lines, same);
        QVERIFY2(!again.isEmpty(), qPrintable(name));
        QCOMPARE(folded(again), folded(declaredTwice(same, lines)));
        // Set against the piece before it, a piece must share no name, both by NamesDefinedAlready
        // and by the checker.
        if (i > 0) {
            const QString before = text(pieces[i - 1].second);
            QVERIFY2(NamesDefinedAlready(lines, before).isEmpty(), qPrintable(name));
            QVERIFY(declaredTwice(before, lines).isEmpty());
        }
        // The code defines each of its names once.
        QVERIFY2(NamesDefinedTwice(lines).isEmpty(), qPrintable(NamesDefinedTwice(lines).join(u' ')));
        // A script that declares the code's names in lists, each after a name of its own: every
        // one of them is found, as the compiler finds it.
        QStringList vars{QStringLiteral("var int Zz_Var")};
        QStringList consts{QStringLiteral("const int Zz_Const = 1")};
        QStringList instances{QStringLiteral("instance Zz_Instance")};
        // Names are dealt round-robin: n%3==0 goes to vars, 1 to consts with " = 2", and 2 to
        // instances. For names A, B, C and D this gives "var int Zz_Var, A, D;", "const int
        // Zz_Const = 1, B = 2;" and "instance Zz_Instance, C (C_NPC);".
        const QStringList names = TopLevelNames(text(lines));
        for (qsizetype n = 0; n < names.size(); ++n)
            (n % 3 == 0 ? vars : n % 3 == 1 ? consts : instances)
                << (n % 3 == 1 ? names[n] + QStringLiteral(" = 2") : names[n]);
        const QString lists = vars.join(QStringLiteral(", ")) + QStringLiteral(";\n") +
                              consts.join(QStringLiteral(", ")) + QStringLiteral(";\n") +
                              instances.join(QStringLiteral(", ")) + QStringLiteral(" (C_NPC);");
        // All names hidden in these lists must be found, and they must match both the top-level
        // names and the checker's report.
        const QStringList listed = NamesDefinedAlready(lines, lists);
        QCOMPARE(folded(listed), folded(names));
        QCOMPARE(folded(listed), folded(declaredTwice(lists, lines)));
    }
}

// A keyword or type name of the language typed where the text stands inside longer names (an
// item's identifier, a prototype name, a dialogue's NPC name and denotion, the names of a
// batch) makes names the compiler takes; where it would stand alone, the generator refuses it
// before it writes a line.
void GeneratedGrammarTest::keywordsMakeNamesOnlyInsideLongerOnes()
{
    // Runs once for each reserved word given by grammar::reservedWordsInThreeCases.
    for (const QString& w : grammar::reservedWordsInThreeCases()) {
        // The UTF-8 word serves as the failure message for the checks below.
        const QByteArray at = w.toUtf8();
        TItemForm item;
        // The word alone as an item identifier is accepted, and the generated item code must
        // compile.
        item.Identifier = w;
        item.Counter = true;  // named <identifier>_Var
        const ItemRun itemRun = buildItem(item, Stamp);
        QVERIFY2(itemRun.Problem.isNull(), at);
        VERIFY_COMPILES(one(text(itemRun.Lines)));
        // As the counter name on its own, the same word must be refused by checkItem as NotAName.
        item.CounterName = w;
        QCOMPARE(checkItem(item).Kind, ItemProblemKind::NotAName);

        SeededRandomSource random(1);
        TCreatureForm creature;
        // A series of creatures whose prototype and name are the word is accepted and must
        // compile.
        creature.Proto = creature.Name = w;
        creature.CountIndex = 2;
        const CreatureRun series = createAnimals(creature, random, Stamp);
        QVERIFY2(series.Problem.isNull(), at);
        VERIFY_COMPILES(one(text(series.Lines)));
        // With CountIndex 0 and instance output, the generator must refuse with exactly this
        // CreatureProblem.
        creature.CountIndex = 0;
        creature.OutputType = TypeInstance;
        QCOMPARE(createAnimals(creature, random, Stamp).Problem,
                 (CreatureProblem{QStringLiteral("LabeledEdit54"), true}));

        // The NPC identifier gets the prefix NPC_901_, while the display name and denotion are the
        // bare word. DialogStart is called with default words.
        TDialog d;
        d.NPCName = w;
        d.NPC = QStringLiteral("NPC_901_") + w;
        DialoguePage page;
        page.Denotion = w;
        const DialogueCode start = DialogStart(page, d, {});
        QVERIFY2(start.Refused == DialogueRefusal::None, at);
        // The dialogue file is checked together with a file that declares the prefixed NPC
        // instance it refers to.
        VERIFY_COMPILES((QList<grammar::ScriptFile>{
            {QStringLiteral("DIA.d"), text(EndDialog(d) + start.Lines + DialogEnd())},
            {QStringLiteral("NPC.d"), QStringLiteral("instance ") + d.NPC + QStringLiteral(" (Npc_Default) { };")}}));
        // With the bare word as the NPC identifier, EndDialogCode must report that word as its
        // BadText.
        d.NPC = w;
        QCOMPARE(EndDialogCode(page, d).BadText, w);

        // A batch whose only name is the word creates one NPC, and its files must compile
        // together.
        NpcBatchInput batch;
        batch.Names = {w};
        batch.ProgramFolder = QStringLiteral("/prog/");
        NpcBatchResult made = GenerateNpcBatch(batch, Stamp, random, lang);
        QVERIFY2(made.Created == 1, qPrintable(made.Report.join(u'\n')));
        QList<grammar::ScriptFile> files;
        for (const NpcBatchFile& f : made.Files)
            files.append({f.Name, text(f.Lines)});
        VERIFY_COMPILES(files);
        // The word used as armor must refuse the batch. The last report line starts with
        // lang(LineKeywordAsName), that is "L" followed by that number.
        batch.Armor = w;
        made = GenerateNpcBatch(batch, Stamp, random, lang);
        QVERIFY2(made.Refused && made.Report.last().startsWith(lang(LineKeywordAsName)), at);
    }
}

// Generates main for the test class. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(GeneratedGrammarTest)
#include "tst_generated_grammar.moc"
