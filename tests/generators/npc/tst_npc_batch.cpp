/*
 * Exercises GenerateNpcBatch and its helpers GenerateVoices, GenerateIDs, GenerateName and
 * ListWarnings through Qt Test slots. Most cases build an NpcBatchInput with input(), pass it
 * through run() with a fresh ScriptedRandomSource and the lang() stub, then compare the generated
 * files, insertion lines, normalised fields and report. Each slot ending in _data supplies the
 * rows for the slot of the same name without the suffix. Some cases also feed the generated
 * scripts to SyntaxCheckA and SyntaxCheck and expect no errors. A placer callback can be passed as
 * a last argument; it decides per NPC whether to skip it and which ID it gets.
 */
#include "analysis/syntax_check.h"
#include "generators/npc/comment_notes.h"
#include "generators/npc/dialogue_code.h"
#include "generators/npc/npc_batch.h"
#include "support/fake_services.h"

#include <QTest>

using namespace vx;

// Registers NpcBatchInput as a metatype so that badLinesRefuseTheWholeBatch_data can use it as a
// column type and QFETCH can read it back.
Q_DECLARE_METATYPE(vx::NpcBatchInput)

// A batch of NPCs: the files, contexts, insertion lines and report of a batch, the list
// checks, what refuses the whole batch, names that are skipped, the camp plan, and the
// helpers that fill the lists.
class NpcBatchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threeNpcs();
    void emptyNameListMakesNothing();
    void voiceNumbering_data();
    void voiceNumbering();
    void generatedVoiceLists_data();
    void generatedVoiceLists();
    void listsThatDoNotFitAreSwitchedOff();
    void badLinesRefuseTheWholeBatch_data();
    void badLinesRefuseTheWholeBatch();
    void namesThatAreNoScriptNamesAreSkipped();
    void fieldsAreNormalised();
    void intelligentWithoutCampFallsBackToGeneric();
    void intelligentRoutinesFromTheCamp();
    void plannedBatchPassesTheSyntaxChecks();
    void generatedNames();
    void idsAndWarnings();
    void placerDecidesWhereEachNpcGoes();
    void sameNameTwiceNamesItsDialoguesApart();
};

namespace {

// Fixed stamp handed to every batch; threeNpcs builds the expected header note from this same
// value, so both sides must keep using it.
const ProgramStamp Stamp{64, {4, 9, 0}, QStringLiteral("Brimhollowed"), QStringLiteral("https://www.vyxtrelda.example/")};

// Translation stub: key n becomes "L" followed by n, so report lines compare as key sequences;
// "L261 3 L262." is key 261, the count, key 262 and a full stop.
QString lang(int n) { return QStringLiteral("L%1").arg(n); }

// Only the author, note and program folder are set here; the rest keep NpcBatchInput's defaults,
// which the tests rely on to give dialogue files and generic waypoints numbered from 1.
NpcBatchInput input(const QStringList& names)
{
    NpcBatchInput in;
    in.Names = names;
    in.Author = QStringLiteral("Quolvinder");
    in.Note = QStringLiteral("www");
    in.ProgramFolder = QStringLiteral("/prog/");
    return in;
}

// A new ScriptedRandomSource per call keeps runs independent; tests that need scripted values or a
// seeded source call GenerateNpcBatch themselves.
NpcBatchResult run(const NpcBatchInput& in)
{
    ScriptedRandomSource R;
    return GenerateNpcBatch(in, Stamp, R, lang);
}

}  // namespace

// Files come in pairs per NPC, script first and dialogue second, so f / 2 picks the NPC and f % 2
// tells a dialogue file.
void NpcBatchTest::threeNpcs()
{
    const NpcBatchResult r = run(input({QStringLiteral("Atmus"), QStringLiteral("Bodo"), QStringLiteral("Cora")}));
    QVERIFY(!r.Refused);
    QCOMPARE(r.Created, 3);
    QCOMPARE(r.Files.size(), 6);
    const QStringList expectedNames{QStringLiteral("NPC_901_Atmus.d"), QStringLiteral("DIA_NPC_901_Atmus.d"),
                                    QStringLiteral("NPC_902_Bodo.d"),  QStringLiteral("DIA_NPC_902_Bodo.d"),
                                    QStringLiteral("NPC_903_Cora.d"),  QStringLiteral("DIA_NPC_903_Cora.d")};
    // Male voices start at 1 and skip 2, giving 1, 3, 4 for three NPCs, as the "male from 1" row
    // of voiceNumbering also shows.
    const QList<int> voices{1, 3, 4};
    const QStringList note = UpperNote(QStringLiteral("Quolvinder"), QStringLiteral("www"), Stamp, lang(73), lang(74));
    for (int f = 0; f < 6; ++f) {
        const NpcBatchFile& file = r.Files[f];
        QCOMPARE(file.Name, expectedNames[f]);
        QCOMPARE(file.Folder, f % 2 ? QStringLiteral("/prog/saves/dialogs/") : QStringLiteral("/prog/saves/npcs/"));
        QCOMPARE(int(file.Dialog.NPCVoice), voices[f / 2]);
        // f / 2 * 2 is the index of that NPC's script name; for f = 3 it is 2, and
        // "NPC_902_Bodo.d".chopped(2) gives "NPC_902_Bodo".
        QCOMPARE(file.Dialog.NPC, expectedNames[f / 2 * 2].chopped(2));
        QCOMPARE(int(file.Dialog.HeroVoice), DefaultHeroVoice);
        // Every file opens with the same note; a dialogue file holds nothing else but what
        // EndDialog produces for its dialog data.
        QCOMPARE(file.Lines.mid(0, note.size()), note);
        if (f % 2)
            QCOMPARE(file.Lines.mid(note.size()), EndDialog(file.Dialog));
    }
    const NpcBatchFile& bodo = r.Files[2];
    QCOMPARE(bodo.Dialog.NPCName, QStringLiteral("Bodo"));
    QVERIFY(bodo.Lines.contains(QStringLiteral("instance NPC_902_Bodo (Npc_Default)")));
    QVERIFY(bodo.Lines.contains(QStringLiteral("  voice                            = 3;")));
    QVERIFY(bodo.Lines.contains(QStringLiteral("func void Rtn_Start_902 ()")));
    // Generic routines use the NPC's position as waypoint, so Bodo, the second NPC, sleeps at "2".
    QVERIFY(bodo.Lines.contains(QStringLiteral("  TA_Sleep(22,00,08,00,\"2\");")));  // Generic: WP 1, 2, 3
    // One insertion line per created NPC, in name order, each at its own waypoint.
    QCOMPARE(r.Output, (QStringList{QStringLiteral("  Wld_InsertNpc(NPC_901_Atmus,\"1\");"),
                                    QStringLiteral("  Wld_InsertNpc(NPC_902_Bodo,\"2\");"),
                                    QStringLiteral("  Wld_InsertNpc(NPC_903_Cora,\"3\");")}));
    QCOMPARE(r.Report, QStringList{QStringLiteral("L261 3 L262.")});

    // With dialogue files and generic routines off, a named WP is used as typed and only the
    // script file is written.
    NpcBatchInput noDialogs = input({QStringLiteral("Atmus")});
    noDialogs.DialogFiles = false;
    noDialogs.Generic = false;
    noDialogs.WP = QStringLiteral("OC_CENTER");
    const NpcBatchResult one = run(noDialogs);
    QCOMPARE(one.Files.size(), 1);
    QCOMPARE(one.Output, QStringList{QStringLiteral("  Wld_InsertNpc(NPC_901_Atmus,\"OC_CENTER\");")});
}

// An empty name list is not refused; the report still gives the count, here zero.
void NpcBatchTest::emptyNameListMakesNothing()
{
    const NpcBatchResult r = run(input({}));
    QVERIFY(!r.Refused);
    QVERIFY(r.Files.isEmpty());
    QVERIFY(r.Output.isEmpty());
    QCOMPARE(r.Report, QStringList{QStringLiteral("L261 0 L262.")});
}

// Rows give gender, typed start voice, the voices the batch gives three NPCs and the value the
// StartVoice field ends with. Male voices run up to 14 skipping 2 and wrap to 1; female voices
// alternate 16 and 17, and an empty or male start falls back to 16.
void NpcBatchTest::voiceNumbering_data()
{
    QTest::addColumn<bool>("male");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("voices");
    QTest::addColumn<QString>("field");
    QTest::newRow("male from 1") << true << QStringLiteral("1") << QList<int>{1, 3, 4} << QStringLiteral("1");
    // A typed 2 is not a voice, so the batch moves the field back to "1" and starts at 1.
    QTest::newRow("male 2 is no voice") << true << QStringLiteral("2") << QList<int>{1, 3, 4} << QStringLiteral("1");
    QTest::newRow("male wraps after 14") << true << QStringLiteral("13") << QList<int>{13, 14, 1} << QStringLiteral("13");
    QTest::newRow("female") << false << QStringLiteral("16") << QList<int>{16, 17, 16} << QStringLiteral("16");
    QTest::newRow("female empty start") << false << QString() << QList<int>{16, 17, 16} << QStringLiteral("16");
    QTest::newRow("female, male voice") << false << QStringLiteral("5") << QList<int>{16, 17, 16} << QStringLiteral("16");
}

void NpcBatchTest::voiceNumbering()
{
    QFETCH(bool, male);
    QFETCH(QString, start);
    QFETCH(QList<int>, voices);
    QFETCH(QString, field);
    NpcBatchInput in = input({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    in.Male = male;
    in.StartVoice = start;
    // Dialogue files are off so that each file is one NPC and its position gives the voice order.
    in.DialogFiles = false;
    const NpcBatchResult r = run(in);
    QList<int> got;
    for (const NpcBatchFile& f : r.Files)
        got.append(f.Dialog.NPCVoice);
    QCOMPARE(got, voices);
    QCOMPARE(r.Fields.StartVoice, field);
}

// GenerateVoices is called directly with the list length as count. Unlike the batch, it keeps a
// typed 2 as the first entry and then carries on at 3; an empty male start gives 1, 3 and 13 wraps
// to 14, 1, 3.
void NpcBatchTest::generatedVoiceLists_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("male");
    QTest::addColumn<QStringList>("voices");
    QTest::newRow("1") << QStringLiteral("1") << true << QStringList{"1", "3", "4"};
    QTest::newRow("13") << QStringLiteral("13") << true << QStringList{"13", "14", "1", "3"};
    QTest::newRow("empty male") << QString() << true << QStringList{"1", "3"};
    QTest::newRow("empty female") << QString() << false << QStringList{"16", "17", "16"};
    QTest::newRow("2 is kept as typed") << QStringLiteral("2") << true << QStringList{"2", "3"};
}

void NpcBatchTest::generatedVoiceLists()
{
    QFETCH(QString, start);
    QFETCH(bool, male);
    QFETCH(QStringList, voices);
    QCOMPARE(GenerateVoices(start, male, int(voices.size())), voices);
}

// Two list faults: one ID line for two names, and an empty voice line. Each switches its list mode
// off in Fields, adds one warning to the report, and IDs fall back to counting up from StartID 40.
void NpcBatchTest::listsThatDoNotFitAreSwitchedOff()
{
    NpcBatchInput in = input({QStringLiteral("A"), QStringLiteral("B")});
    in.IDsFromList = true;
    in.IDs = {QStringLiteral("500")};  // one line for two names
    in.VoicesFromList = true;
    in.Voices = {QStringLiteral("7"), QString()};  // an empty line
    in.StartID = QStringLiteral("40");
    const NpcBatchResult r = run(in);
    QVERIFY(!r.Fields.IDsFromList);
    QVERIFY(!r.Fields.VoicesFromList);
    QCOMPARE(r.Report.mid(0, 2), (QStringList{QStringLiteral("L264 L284 L286"), QStringLiteral("L264 L283 L286")}));
    QCOMPARE(r.Files[0].Name, QStringLiteral("NPC_40_A.d"));
    // Dialogue files are still on, so index 2 is the second NPC's script.
    QCOMPARE(r.Files[2].Name, QStringLiteral("NPC_41_B.d"));

    // Lists that fit are used line by line; the fields show their first lines.
    in.IDs = {QStringLiteral("0777"), QStringLiteral("12")};
    in.Voices = {QStringLiteral("200"), QStringLiteral("9")};
    in.DialogFiles = false;
    const NpcBatchResult used = run(in);
    QCOMPARE(used.Files[0].Name, QStringLiteral("NPC_777_A.d"));
    QCOMPARE(used.Files[1].Name, QStringLiteral("NPC_12_B.d"));
    QCOMPARE(int(used.Files[0].Dialog.NPCVoice), 200);
    QCOMPARE(used.Fields.StartID, QStringLiteral("0777"));
    QCOMPARE(used.Fields.StartVoice, QStringLiteral("200"));
}

// Each row holds one bad value that refuses the whole batch; why is the expected last report line,
// the key of the cause followed by key 1221, which every row shares.
void NpcBatchTest::badLinesRefuseTheWholeBatch_data()
{
    QTest::addColumn<NpcBatchInput>("in");
    QTest::addColumn<QString>("why");
    NpcBatchInput voice = input({QStringLiteral("A"), QStringLiteral("B")});
    voice.VoicesFromList = true;
    voice.Voices = {QStringLiteral("3"), QStringLiteral("256")};
    QTest::newRow("voice above 255") << voice << QStringLiteral("L1222 L1221");
    NpcBatchInput id = input({QStringLiteral("A"), QStringLiteral("B")});
    id.IDsFromList = true;
    id.IDs = {QStringLiteral("3"), QStringLiteral("4x")};
    QTest::newRow("pasted letter in an ID") << id << QStringLiteral("L1080 L1221");
    NpcBatchInput huge = input({QStringLiteral("A")});
    huge.StartID = QStringLiteral("99999999999");
    // Eleven digits do not fit a 32-bit ID, so the start ID is refused like a line with a letter.
    QTest::newRow("start ID beyond 32 bits") << huge << QStringLiteral("L1080 L1221");
    NpcBatchInput wp = input({QStringLiteral("A"), QStringLiteral("B")});
    wp.WP = QStringLiteral("OC_GATE");
    // With generic routines on, which input() leaves as the default, the waypoint field must be a
    // number; threeNpcs shows a named WP passing once generic routines are off.
    QTest::newRow("generic waypoint that is no number") << wp << QStringLiteral("L1223 L1221");
    NpcBatchInput quote = input({QStringLiteral("A")});
    quote.WP = QStringLiteral("A\"B");
    QTest::newRow("quote in the waypoint") << quote << QStringLiteral("L1082 L1221");
    NpcBatchInput camp = input({QStringLiteral("A")});
    camp.Intelligent = true;
    camp.Generic = false;
    // Only the second camp entry is bad, and that alone refuses the batch.
    camp.Camp.Lists[CampStand] = {QStringLiteral("OK"), QStringLiteral("BAD\"WP")};
    QTest::newRow("quote in a camp waypoint") << camp << QStringLiteral("L1224 L1221");
    NpcBatchInput armor = input({QStringLiteral("A")});
    armor.Armor = QStringLiteral("ItAr MIL L");
    QTest::newRow("armour typed with spaces") << armor << QStringLiteral("L1109 L1221");
}

// A refused batch leaves no files and no insertion lines, only the report with the cause at its
// end.
void NpcBatchTest::badLinesRefuseTheWholeBatch()
{
    QFETCH(NpcBatchInput, in);
    QFETCH(QString, why);
    const NpcBatchResult r = run(in);
    QVERIFY(r.Refused);
    QVERIFY(r.Files.isEmpty());
    QVERIFY(r.Output.isEmpty());
    QCOMPARE(r.Report.last(), why);
}

// Names with path parts, a slash, an empty line or "Ł" are skipped, while "Jürgen" and "Cora_2"
// are kept; dialogue files are off, so each file is one NPC.
void NpcBatchTest::namesThatAreNoScriptNamesAreSkipped()
{
    NpcBatchInput in = input({QStringLiteral("Atmus"), QStringLiteral("../evil"), QStringLiteral("Bad/Name"),
                              QString(), QStringLiteral("J\u00FCrgen"), QStringLiteral("\u0141ukasz"),
                              QStringLiteral("Cora_2")});
    in.DialogFiles = false;
    const NpcBatchResult r = run(in);
    QVERIFY(!r.Refused);
    QCOMPARE(r.Created, 3);
    QCOMPARE(r.Files[0].Name, QStringLiteral("NPC_901_Atmus.d"));
    QCOMPARE(r.Files[1].Name, QStringLiteral("NPC_902_J\u00FCrgen.d"));
    QCOMPARE(r.Files[2].Name, QStringLiteral("NPC_903_Cora_2.d"));  // skipped lines take no ID
    QCOMPARE(r.Output[1], QStringLiteral("  Wld_InsertNpc(NPC_902_J\u00FCrgen,\"2\");"));
    // Five report lines here, the second being key 1220.
    QCOMPARE(r.Report.size(), 5);
    QCOMPARE(r.Report[1], QStringLiteral("L1220"));
    // The script of a name with a letter beyond ASCII passes the checks.
    const QString text = r.Files[1].Lines.join(QStringLiteral("\r\n"));
    ResultList results;
    TOuputItems outputs;
    QCOMPARE(SyntaxCheckA(text, r.Files[1].Folder + r.Files[1].Name, false, results, outputs, lang), QPoint(0, 0));
    QCOMPARE(SyntaxCheck(text, r.Files[1].Folder + r.Files[1].Name, false, results, lang), QPoint(0, 0));

}

// Out-of-range fields are moved into range: routines 1 becomes 2 and 12 becomes 9, strength 0
// becomes 1, start ID 0 becomes 1, and an empty WP becomes "1".
void NpcBatchTest::fieldsAreNormalised()
{
    NpcBatchInput in = input({QStringLiteral("A")});
    in.Routines = QStringLiteral("1");
    in.Strength = QStringLiteral("0");
    in.StartID = QStringLiteral("0");
    in.WP = QString();
    NpcBatchResult r = run(in);
    QCOMPARE(r.Fields.Routines, QStringLiteral("2"));
    QCOMPARE(r.Fields.Strength, QStringLiteral("1"));
    QCOMPARE(r.Fields.StartID, QStringLiteral("1"));
    QCOMPARE(r.Fields.WP, QStringLiteral("1"));
    in.Routines = QStringLiteral("12");
    // An empty start ID falls back to 901, as in threeNpcs.
    in.StartID = QString();
    r = run(in);
    QCOMPARE(r.Fields.Routines, QStringLiteral("9"));
    QCOMPARE(r.Fields.StartID, QStringLiteral("901"));
    // Each routine is one line starting with "  TA_", so nine routines give nine such lines.
    int routineLines = 0;
    for (const QString& l : r.Files[0].Lines)
        routineLines += l.startsWith(QLatin1String("  TA_"));
    QCOMPARE(routineLines, 9);
    QVERIFY(r.Files[0].Lines.contains(QStringLiteral("  level                            = 19;")));
}

// Intelligent routines with no camp lists cannot be planned, so the batch switches to generic,
// notes it at the head of the report and inserts at the generic waypoints.
void NpcBatchTest::intelligentWithoutCampFallsBackToGeneric()
{
    NpcBatchInput in = input({QStringLiteral("A"), QStringLiteral("B")});
    in.Intelligent = true;
    in.Generic = false;
    const NpcBatchResult r = run(in);
    QVERIFY(!r.Fields.Intelligent);
    QVERIFY(r.Fields.Generic);
    QCOMPARE(r.Report.first(), QStringLiteral("L264 L268"));
    QCOMPARE(r.Output.last(), QStringLiteral("  Wld_InsertNpc(NPC_902_B,\"2\");"));
}

// A camp with one bed and two guard posts, four routines per NPC and a WP field as the fallback.
void NpcBatchTest::intelligentRoutinesFromTheCamp()
{
    NpcBatchInput in = input({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    in.Intelligent = true;
    in.Generic = false;
    in.WP = QStringLiteral("FALLBACK");
    in.DialogFiles = false;
    in.Routines = QStringLiteral("4");
    in.Camp.Lists[CampSleep] = {QStringLiteral("BED")};
    in.Camp.Lists[CampGuard] = {QStringLiteral("GATE"), QStringLiteral("TOWER")};
    ScriptedRandomSource R;
    const NpcBatchResult r = GenerateNpcBatch(in, Stamp, R, lang);
    QVERIFY(!r.Refused);
    // Each NPC goes in at its first day place: A guards the gate by day, B (the night guard)
    // sleeps by day; with rotating guards the third NPC has nothing to do and goes in at the
    // WP field.
    QCOMPARE(r.Output, (QStringList{QStringLiteral("  Wld_InsertNpc(NPC_901_A,\"GATE\");"),
                                    QStringLiteral("  Wld_InsertNpc(NPC_902_B,\"BED\");"),
                                    QStringLiteral("  Wld_InsertNpc(NPC_903_C,\"FALLBACK\");")}));
    const QStringList& b = r.Files[1].Lines;
    // Adding 2 skips the routine function's header line and the line after it, landing on the
    // first routine.
    const int body = int(b.indexOf(QStringLiteral("func void Rtn_Start_902 ()"))) + 2;
    // B is the night guard, so its first routine is at the gate from 22:00 to 07:00.
    QVERIFY(b.at(body).startsWith(QLatin1String("  TA_Smoke_Joint(22,00,07,00,\"GATE\");")));
    QVERIFY(r.Report.contains(QStringLiteral("L264 L265 L263 4.")));
    QVERIFY(r.Report.contains(QStringLiteral("L264 L266 L263 2 L267.")));
    QVERIFY(r.Report.contains(QStringLiteral("L264 L287 C L288 1.")));
    // The count line is third from last, so two more report lines follow it.
    QCOMPARE(r.Report.at(r.Report.size() - 3), QStringLiteral("L261 3 L262."));
}

// Twenty NPCs planned from a full camp with a seeded source give forty files, each of which must
// pass both syntax checkers with no errors.
void NpcBatchTest::plannedBatchPassesTheSyntaxChecks()
{
    NpcBatchInput in = input({});
    for (int i = 0; i < 20; ++i)
        in.Names.append(QStringLiteral("Npc%1").arg(i));
    in.Intelligent = true;
    in.Generic = false;
    in.Routines = QStringLiteral("9");
    in.Camp.Lists[CampSleep] = {QStringLiteral("BED_1"), QStringLiteral("BED_2"), QStringLiteral("BED_3"), QStringLiteral("BED_4")};
    in.Camp.Lists[CampGuard] = {QStringLiteral("GATE"), QStringLiteral("TOWER")};
    in.Camp.Lists[CampStand] = {QStringLiteral("ST_1"), QStringLiteral("ST_2")};
    in.Camp.Lists[CampSitCampfire] = {QStringLiteral("FIRE_1"), QStringLiteral("FIRE_2"), QStringLiteral("FIRE_3")};
    in.Camp.Lists[CampSmallTalk] = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")};
    in.Camp.Lists[CampPee] = {QStringLiteral("BUSH")};
    SeededRandomSource R(11);
    const NpcBatchResult r = GenerateNpcBatch(in, Stamp, R, lang);
    QCOMPARE(r.Files.size(), 40);
    for (const NpcBatchFile& f : r.Files) {
        const QString text = f.Lines.join(QStringLiteral("\r\n"));
        ResultList results;
        TOuputItems outputs;
        QCOMPARE(SyntaxCheckA(text, f.Folder + f.Name, false, results, outputs, lang), QPoint(0, 0));
        QCOMPARE(SyntaxCheck(text, f.Folder + f.Name, false, results, lang), QPoint(0, 0));
    }
}

// ScriptedRandomSource hands out values in order and records in ranges the bound each draw asked
// for, so the test pins both the name and the sequence of draws.
void NpcBatchTest::generatedNames()
{
    ScriptedRandomSource R;
    R.values = {0, 1, 0, 2, 1, 3, 17};  // a vowel part (e), two syllables: b+i, t+o
    QCOMPARE(GenerateName(R, false, true, {}), QStringLiteral("Ebito"));
    QCOMPARE(R.ranges, (QList<int>{3, 6, 3, 6, 21, 6, 21}));

    ScriptedRandomSource full;
    full.values = {1, 2, 8, 37, 6, 21, 7, 29, 6, 0};  // no vowel part, four syllables
    QCOMPARE(GenerateName(full, false, false, {}), QStringLiteral("Zmeidraesvouzae"));
    QCOMPARE(full.ranges.mid(0, 4), (QList<int>{3, 3, 9, 38}));

    ScriptedRandomSource pick;
    // With the list flag set, one draw picks a name from the given list; value 2 picks the third,
    // "Cid".
    pick.values = {2};
    QCOMPARE(GenerateName(pick, true, true, {QStringLiteral("Aache"), QStringLiteral("Bert"), QStringLiteral("Cid")}),
             QStringLiteral("Cid"));

    // Two hundred seeded names must start with a capital letter and go on only with letters from
    // this lowercase set.
    SeededRandomSource seeded(5);
    for (int i = 0; i < 200; ++i) {
        const QString n = GenerateName(seeded, false, true, {});
        QVERIFY(n.at(0).isUpper());
        for (const QChar c : n.mid(1))
            QVERIFY(QStringLiteral("zbcdfghjklmnpqrstvwxaeiouy").contains(c));
    }
}

// Without a start, IDs count from 901; with "5" they count from 5.
void NpcBatchTest::idsAndWarnings()
{
    QCOMPARE(GenerateIDs(QString(), 3), (QStringList{"901", "902", "903"}));
    QCOMPARE(GenerateIDs(QStringLiteral("5"), 2), (QStringList{"5", "6"}));
    // With the first flag off the warning is empty; a 1 instead of a 3 as last argument adds key
    // 281, and without it key 280 keeps a trailing space.
    QCOMPARE(ListWarnings(3, true, 2, true, 3, lang), QStringLiteral("L280 "));
    QCOMPARE(ListWarnings(3, true, 2, true, 1, lang), QStringLiteral("L280 L281"));
    QCOMPARE(ListWarnings(3, false, 2, true, 3, lang), QString());
}

void NpcBatchTest::placerDecidesWhereEachNpcGoes()
{
    // Atmus keeps its number, Bodo is skipped, Cora gets a new one.
    NpcBatchInput in = input({QStringLiteral("Atmus"), QStringLiteral("Bodo"), QStringLiteral("Cora")});
    QList<NpcPlacementQuery> asked;
    // The placer sees each NPC's query before its files are made; returning true skips the NPC,
    // and the returned number becomes its ID.
    const auto placer = [&asked](const NpcPlacementQuery& q) -> NpcPlacement {
        asked.append(q);
        if (q.Name == QLatin1String("Bodo"))
            return {true, q.ID};
        return {false, q.Name == QLatin1String("Cora") ? 950 : q.ID};
    };
    ScriptedRandomSource R;
    const NpcBatchResult r = GenerateNpcBatch(in, Stamp, R, lang, placer);
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[1].Files, (QStringList{QStringLiteral("/prog/saves/npcs/NPC_902_Bodo.d"),
                                          QStringLiteral("/prog/saves/dialogs/DIA_NPC_902_Bodo.d")}));
    // Before any answer, Reserved holds every planned ID of the batch.
    QCOMPARE(asked[0].Reserved, (QSet<qint64>{901, 902, 903}));
    // When Cora is asked, 950 is not yet reserved and 901 still is.
    QVERIFY(asked[2].Reserved.contains(901) && !asked[2].Reserved.contains(950));
    QCOMPARE(r.Created, 2);
    // Skipped holds the full paths that the skipped NPC's files would have had.
    QCOMPARE(r.Skipped, asked[1].Files);
    // Cora takes its new ID but keeps waypoint "3" from its place in the list.
    QCOMPARE(r.Output, (QStringList{QStringLiteral("  Wld_InsertNpc(NPC_901_Atmus,\"1\");"),
                                    QStringLiteral("  Wld_InsertNpc(NPC_950_Cora,\"3\");")}));
    QCOMPARE(r.Report.last(), QStringLiteral("L261 2 L262."));
    QStringList names;
    for (const NpcBatchFile& f : r.Files)
        names << f.Name;
    QCOMPARE(names, (QStringList{QStringLiteral("NPC_901_Atmus.d"), QStringLiteral("DIA_NPC_901_Atmus.d"),
                                 QStringLiteral("NPC_950_Cora.d"), QStringLiteral("DIA_NPC_950_Cora.d")}));
    // The new number is the NPC's everywhere; its voice and waypoint stay those of its line.
    const QString cora = r.Files[2].Lines.join(u'\n');
    QVERIFY(cora.contains(QStringLiteral("instance NPC_950_Cora (Npc_Default)")));
    QVERIFY(cora.contains(QStringLiteral("Rtn_Start_950")));
    QVERIFY(!cora.contains(QStringLiteral("903")));
    // Voice 4 is the one of Cora's third line, not moved by the new ID.
    QCOMPARE(int(r.Files[2].Dialog.NPCVoice), 4);
    QVERIFY(r.Files[3].Lines.contains(QStringLiteral("instance Dia_Cora_950_Exit (C_INFO)")));
    QCOMPARE(r.Files[3].Dialog.NPC, QStringLiteral("NPC_950_Cora"));
}

// Names that differ only in case share dialogue instance names, so from the second one on they get
// the NPC's ID appended.
void NpcBatchTest::sameNameTwiceNamesItsDialoguesApart()
{
    // The compiler takes "atmus" for "Atmus": the second NPC's dialogues carry its number.
    const NpcBatchResult r = run(input({QStringLiteral("Atmus"), QStringLiteral("atmus"), QStringLiteral("Bodo")}));
    QCOMPARE(r.Created, 3);
    QVERIFY(r.Files[1].Lines.contains(QStringLiteral("instance Dia_Atmus_Exit (C_INFO)")));
    QVERIFY(r.Files[3].Lines.contains(QStringLiteral("instance Dia_atmus_902_Exit (C_INFO)")));
    QVERIFY(r.Files[5].Lines.contains(QStringLiteral("instance Dia_Bodo_Exit (C_INFO)")));
    // Files[2] is the second NPC's script, whose dialogue NPC name carries the suffix as well.
    QCOMPARE(r.Files[2].Dialog.NPCName, QStringLiteral("atmus_902"));
}

// No QApplication is created, since these tests do not need an event loop or GUI.
QTEST_APPLESS_MAIN(NpcBatchTest)
#include "tst_npc_batch.moc"
