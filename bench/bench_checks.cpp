// Speed of the syntax checks, the symbol scan and the help-list rescan over a generated
// script base of the size
// of a full game's (about 1,750 files, 12 MB): dialogues with AI_Output lines and their
// comments, items, characters with daily routines, and function and constant files.
// Every benchmark reports bytes per second and its time as a multiple of a plain pass
// that only counts the line breaks of the same text.

#include "analysis/advanced_check.h"
#include "analysis/help_rescan.h"
#include "analysis/symbol_scan.h"
#include "analysis/syntax_check.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>

using namespace vx;

namespace {

class Random {
public:
    explicit Random(std::uint64_t seed) : s_(seed) {}
    std::uint32_t next()
    {
        s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(s_ >> 33);
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }
    template <class T, std::size_t N>
    const T& pick(const T (&a)[N]) { return a[below(int(N))]; }

private:
    std::uint64_t s_;
};

const char* const kWords[] = {"the", "king", "paladins", "city", "gold", "sword", "you", "me", "bandits",
                              "farm", "harbour", "monastery", "dragon", "orcs", "beer", "fish", "guard",
                              "captain", "work", "trouble", "money", "weapon", "armour", "night", "road",
                              "Onar", "mercenaries", "magic", "fire", "water", "old", "new", "quickly"};
const char* const kNames[] = {"Hagen", "Lothar", "Vatras", "Lee", "Onar", "Bennet", "Harad", "Constantino",
                              "Matteo", "Zuris", "Coragon", "Kardif", "Moe", "Halvor", "Ignaz", "Brahim",
                              "Lares", "Cord", "Torlof", "Sekob", "Akil", "Pepe", "Wulfgar", "Andre"};

QString sentence(Random& r)
{
    QString s;
    const int n = 4 + r.below(10);
    for (int i = 0; i < n; ++i) {
        if (i)
            s += u' ';
        s += QString::fromLatin1(r.pick(kWords));
    }
    s[0] = s[0].toUpper();
    s += r.below(4) == 0 ? u'?' : u'.';
    return s;
}

QString dialogueFile(Random& r, int index)
{
    const QString npc = QString::fromLatin1(r.pick(kNames)) + QString::number(index);
    const QString guild = QStringLiteral("VLK_%1_").arg(400 + index) + npc;
    QString t;
    t += QStringLiteral("// ************************************************************\n"
                        "// \t\t\t  \t\t\t\t   EXIT \n"
                        "// ************************************************************\n"
                        "INSTANCE DIA_%1_EXIT   (C_INFO)\n{\n\tnpc         = %2;\n\tnr          = 999;\n"
                        "\tcondition   = DIA_%1_EXIT_Condition;\n\tinformation = DIA_%1_EXIT_Info;\n"
                        "\tpermanent   = TRUE;\n\tdescription = DIALOG_ENDE;\n};\n"
                        "FUNC INT DIA_%1_EXIT_Condition()\n{\n\treturn TRUE;\n};\n"
                        "FUNC VOID DIA_%1_EXIT_Info()\n{\n\tAI_StopProcessInfos (self);\n};\n")
             .arg(npc, guild);
    const int topics = 3 + r.below(6);
    for (int k = 0; k < topics; ++k) {
        const QString topic = QStringLiteral("DIA_%1_Topic%2").arg(npc).arg(k);
        t += QStringLiteral("/*\n\tTopic %1 of %2: %3\n*/\n").arg(k).arg(npc, sentence(r));
        t += QStringLiteral("INSTANCE %1 (C_INFO)\n{\n\tnpc\t\t\t = %2;\n\tnr\t\t\t = %3;\n"
                            "\tcondition\t = %1_Condition;\n\tinformation = %1_Info;\n"
                            "\tpermanent\t = FALSE;\n\tdescription = \"%4\";\n};\n"
                            "FUNC INT %1_Condition()\n{\n\tif (Npc_KnowsInfo (other, DIA_%5_Hallo))\n\t{\n"
                            "\t\treturn TRUE;\n\t};\n};\n"
                            "FUNC VOID %1_Info()\n{\n")
                 .arg(topic, guild)
                 .arg(k + 1)
                 .arg(sentence(r), npc);
        const int lines = 4 + r.below(10);
        for (int i = 0; i < lines; ++i) {
            const bool hero = (i % 2) == 0;
            t += QStringLiteral("\tAI_Output (%1, %2, \"%3_%4_%5\"); //%6\n")
                     .arg(hero ? "other" : "self", hero ? "self" : "other", topic, hero ? "15" : "09")
                     .arg(i, 2, 10, QLatin1Char('0'))
                     .arg(sentence(r));
            if (i == lines / 2) {
                t += QStringLiteral("\tif (Npc_HasItems (other, ItMi_Gold) >= %1)\n\t{\n"
                                    "\t\tB_GiveInvItems (other, self, ItMi_Gold, %1);\n"
                                    "\t\tAI_Output (self, other, \"%2_Gold_09_00\"); //%3\n\t}\n\telse\n\t{\n"
                                    "\t\tAI_Output (self, other, \"%2_NoGold_09_00\"); //%4\n\t};\n")
                         .arg(10 + r.below(500))
                         .arg(topic, sentence(r), sentence(r));
            }
        }
        t += QStringLiteral("\tInfo_ClearChoices (%1);\n\tInfo_AddChoice (%1, \"%2\", %1_Back);\n"
                            "\tB_LogEntry (TOPIC_%3, \"%4\");\n};\n")
                 .arg(topic, sentence(r), npc, sentence(r));
    }
    return t;
}

QString itemFile(Random& r, int index)
{
    QString t = QStringLiteral("// Items, part %1\n\nconst int Value_Base_%1 = %2;\n\n").arg(index).arg(r.below(100));
    const int items = 8 + r.below(10);
    for (int k = 0; k < items; ++k) {
        const QString name = QStringLiteral("ItFo_Food_%1_%2").arg(index).arg(k);
        t += QStringLiteral("/******************************************************************************************/\n"
                            "INSTANCE %1 (C_Item)\n{\n\tname \t\t\t\t=\t\"%2\";\n\tmainflag \t\t\t=\tITEM_KAT_FOOD;\n"
                            "\tflags \t\t\t\t=\tITEM_MULTI;\n\tvalue \t\t\t\t=\t%3;\n"
                            "\tvisual \t\t\t\t=\t\"%1.3DS\";\n\tmaterial \t\t\t=\tMAT_LEATHER;\n"
                            "\tscemeName\t\t\t=\t\"FOOD\";\n\ton_state[0]\t\t\t=\tUse_%1;\n"
                            "\tdescription\t\t\t= \tname;\n\tTEXT[1]\t\t\t\t= \tNAME_Bonus_HP;\n"
                            "\tCOUNT[1]\t\t\t= \t%4;\n\tTEXT[5]\t\t\t\t= \tNAME_Value;\n\tCOUNT[5]\t\t\t= \t%3;\n};\n"
                            "FUNC VOID Use_%1()\n{\n\tNpc_ChangeAttribute (self, ATR_HITPOINTS, %4);\n};\n\n")
                 .arg(name, QString::fromLatin1(r.pick(kWords)))
                 .arg(r.below(300))
                 .arg(r.below(50));
    }
    return t;
}

QString npcFile(Random& r, int index)
{
    const QString id = QString::number(1000 + index);
    const QString name = QStringLiteral("BAU_%1_%2").arg(id, QString::fromLatin1(r.pick(kNames)));
    QString t = QStringLiteral(
                    "instance %1 (Npc_Default)\n{\n\t// ------ NSC ------\n\tname \t\t= \"%2\";\n"
                    "\tguild \t\t= GIL_BAU;\n\tid \t\t\t= %3;\n\tvoice \t\t= %4;\n\tflags       = 0;\n"
                    "\tnpctype\t\t= NPCTYPE_AMBIENT;\n\taivar[AIV_EnemyOverride] = TRUE;\n"
                    "\t// ------ Attribute ------\n\tB_SetAttributesToChapter (self, %5);\n"
                    "\tfight_tactic\t= FAI_HUMAN_NORMAL;\n\tEquipItem\t\t\t(self, ItMw_1h_Bau_Mace);\n"
                    "\tB_CreateAmbientInv \t(self);\n"
                    "\tB_SetNpcVisual \t\t(self, MALE, \"Hum_Head_Bald\", Face_N_Normal%6, BodyTex_N, ITAR_Bau_L);\n"
                    "\tMdl_SetModelFatness\t(self, 1);\n\tMdl_ApplyOverlayMds\t(self, \"Humans_Relaxed.mds\");\n"
                    "\tB_GiveNpcTalents (self);\n\tB_SetFightSkills (self, 30);\n"
                    "\tdaily_routine \t\t= Rtn_Start_%3;\n};\n\n")
                    .arg(name, QString::fromLatin1(r.pick(kNames)), id)
                    .arg(r.below(14))
                    .arg(1 + r.below(5))
                    .arg(r.below(80), 2, 10, QLatin1Char('0'));
    const int routines = 2 + r.below(4);
    for (int k = 0; k < routines; ++k) {
        t += QStringLiteral("FUNC VOID Rtn_%1_%2 ()\n{\n").arg(k == 0 ? QStringLiteral("Start") : QStringLiteral("R%1").arg(k), id);
        for (int s = 0; s < 4; ++s)
            t += QStringLiteral("\tTA_Sit_Bench\t\t(%1,00,%2,00,\"NW_FARM_%3\");\n")
                     .arg(s * 6, 2, 10, QLatin1Char('0'))
                     .arg((s * 6 + 6) % 24, 2, 10, QLatin1Char('0'))
                     .arg(r.below(200));
        t += QStringLiteral("};\n");
    }
    return t;
}

QString functionFile(Random& r, int index)
{
    QString t = QStringLiteral("// ***************************\n// Functions %1\n// ***************************\n\n").arg(index);
    for (int k = 0; k < 20; ++k)
        t += QStringLiteral("const int\tCONST_%1_%2\t\t= %3;\t// %4\n").arg(index).arg(k).arg(r.below(1000)).arg(sentence(r));
    for (int k = 0; k < 10; ++k)
        t += QStringLiteral("var int\t\tVar_%1_%2;\nvar string\tVarS_%1_%2[%3];\n").arg(index).arg(k).arg(1 + r.below(8));
    const int funcs = 6 + r.below(8);
    for (int k = 0; k < funcs; ++k) {
        t += QStringLiteral("\n/*\n * %1\n * %2\n */\nfunc int B_Func_%3_%4 (var C_NPC slf, var int value)\n{\n"
                            "\tvar int result;\n\tresult = 0;\n"
                            "\tif (slf.attribute[ATR_HITPOINTS] <= 0) || (value == %5)\n\t{\n\t\treturn FALSE;\n\t}\n"
                            "\telse if (Npc_IsPlayer (slf))\n\t{\n\t\tresult = value * 2;\n\t}\n"
                            "\telse\n\t{\n\t\tresult = value + Hlp_Random (%6);\n\t};\n"
                            "\tPrintScreen (\"Value: \", -1, -1, FONT_Screen, 2);\n\treturn result;\n};\n")
                 .arg(sentence(r), sentence(r))
                 .arg(index)
                 .arg(k)
                 .arg(r.below(100))
                 .arg(1 + r.below(100));
    }
    return t;
}

struct ScriptBase {
    QStringList texts;
    QStringList relPaths;
    qint64 bytes = 0;  // UTF-8 size of all files
};

const ScriptBase& scriptBase()
{
    static const ScriptBase base = [] {
        ScriptBase b;
        Random r(1750);
        auto add = [&](const QString& rel, QString text) {
            b.bytes += text.toUtf8().size();
            b.relPaths << rel;
            b.texts << std::move(text);
        };
        for (int i = 0; i < 800; ++i)
            add(QStringLiteral("Content/Story/Dialoge/DIA_%1.d").arg(i), dialogueFile(r, i));
        for (int i = 0; i < 200; ++i)
            add(QStringLiteral("Content/Items/IT_%1.d").arg(i), itemFile(r, i));
        for (int i = 0; i < 600; ++i)
            add(QStringLiteral("Content/Story/NPC/NPC_%1.d").arg(i), npcFile(r, i));
        for (int i = 0; i < 150; ++i)
            add(QStringLiteral("Content/AI/Func_%1.d").arg(i), functionFile(r, i));
        return b;
    }();
    return base;
}

QString lang(int n)
{
    return QStringLiteral("L%1").arg(n);
}

// The plain pass every benchmark is compared with: count the line breaks of all texts.
std::int64_t countLineBreaks(const ScriptBase& b)
{
    std::int64_t n = 0;
    for (const QString& t : b.texts)
        n += std::count(t.cbegin(), t.cend(), u'\n');
    return n;
}

double baselineSeconds()
{
    static const double seconds = [] {
        const ScriptBase& b = scriptBase();
        double best = 1e9;
        for (int i = 0; i < 20; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(countLineBreaks(b));
            const auto t1 = std::chrono::steady_clock::now();
            best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
        }
        return best;
    }();
    return seconds;
}

void report(benchmark::State& state, double seconds, std::int64_t iterations)
{
    const ScriptBase& b = scriptBase();
    state.SetBytesProcessed(b.bytes * iterations);
    state.counters["files"] = double(b.texts.size());
    state.counters["MB"] = double(b.bytes) / 1e6;
    if (iterations > 0)
        state.counters["x_linecount"] = (seconds / double(iterations)) / baselineSeconds();
}

template <class F>
void timed(benchmark::State& state, F&& body)
{
    scriptBase();
    baselineSeconds();
    double seconds = 0;
    std::int64_t iterations = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++iterations;
    }
    report(state, seconds, iterations);
}

void BM_CountLineBreaks(benchmark::State& state)
{
    timed(state, [] { benchmark::DoNotOptimize(countLineBreaks(scriptBase())); });
}

void BM_FullCheck(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    int errors = 0;
    timed(state, [&] {
        ResultList results;
        TOuputItems out;
        errors = 0;
        for (qsizetype i = 0; i < b.texts.size(); ++i)
            errors += SyntaxCheckA(b.texts.at(i), b.relPaths.at(i), true, results, out, lang).x();
        benchmark::DoNotOptimize(results);
    });
    state.counters["errors"] = errors;  // the generated scripts are valid: 0
}

void BM_SymbolScan(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    int declarations = 0;
    timed(state, [&] {
        declarations = 0;
        for (const QString& t : b.texts)
            declarations += scanSymbols(t).total();
    });
    state.counters["declarations"] = declarations;
}

void BM_QuickCheck(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    timed(state, [&] {
        ResultList results;
        for (qsizetype i = 0; i < b.texts.size(); ++i)
            SyntaxCheck(b.texts.at(i), b.relPaths.at(i), true, results, lang);
        benchmark::DoNotOptimize(results);
    });
}

// Writes the script base below `scripts`; false when a file cannot be written.
bool writeScriptBase(const QString& scripts)
{
    const ScriptBase& b = scriptBase();
    for (qsizetype i = 0; i < b.texts.size(); ++i) {
        const QString path = scripts + b.relPaths.at(i);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(b.texts.at(i).toUtf8());
    }
    return true;
}

// The whole Advanced Syntax Check of the script folder on disk: walking the folders,
// reading and decoding every file, the full check, and the result list.
void BM_AdvancedCheckFromDisk(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString scripts = dir.path() + QStringLiteral("/game/_work/Data/Scripts/");
    if (!writeScriptBase(scripts)) {
        state.SkipWithError("cannot write the script base");
        return;
    }
    AdvancedCheckRequest req;
    req.Scopes.AllScriptsFolder = true;
    req.GamePath = dir.path() + QStringLiteral("/game");
    req.AnsiCodePage = "windows-1252";
    int files = 0, errors = 0;
    timed(state, [&] {
        ResultList results;
        TOuputItems out;
        const AdvancedCheckTotals t = runAdvancedSyntaxCheck(req, {}, results, out, lang);
        files = t.Files;
        errors = t.Errors;
    });
    state.counters["checked"] = files;
    state.counters["errors"] = errors;
}

// The declarations of the help list, from texts in memory.
void BM_HelpDeclarations(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    qsizetype items = 0;
    timed(state, [&] {
        THelpList list;
        for (qsizetype i = 0; i < b.texts.size(); ++i)
            ScanHelpDeclarations(b.texts.at(i), b.relPaths.at(i), QStringLiteral("/s/"), list);
        list.IdsRebuild();
        items = list.Items.size();
    });
    state.counters["items"] = double(items);
}

// The whole rescan of the script folder on disk, as the Rescan button runs it: walking the
// folders, reading and decoding every file, the declarations and the keys. It has to stay
// well under a second.
void BM_HelpRescanFromDisk(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString scripts = dir.path() + QStringLiteral("/Scripts/");
    if (!writeScriptBase(scripts)) {
        state.SkipWithError("cannot write the script base");
        return;
    }
    qsizetype items = 0;
    int files = 0;
    timed(state, [&] {
        const HelpRescanResult r = RescanHelpList(scripts, "windows-1252");
        items = r.List.Items.size();
        files = r.Files;
    });
    state.counters["items"] = double(items);
    state.counters["read"] = files;
}

// One hover's lookup in a full help list (hash index): words that are and are not in it.
void BM_HelpLookup(benchmark::State& state)
{
    const ScriptBase& b = scriptBase();
    THelpList list;
    for (qsizetype i = 0; i < b.texts.size(); ++i)
        ScanHelpDeclarations(b.texts.at(i), b.relPaths.at(i), QStringLiteral("/s/"), list);
    list.IdsRebuild();
    QStringList words;
    for (qsizetype i = 0; i < list.Items.size(); i += 97)
        words << list.Items[i].Third.toLower() << list.Items[i].Third + QStringLiteral("_x");
    std::int64_t found = 0;
    for (auto _ : state)
        for (const QString& w : words)
            found += list.IndexOf(w) >= 0 ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * words.size());
    state.counters["items"] = double(list.Items.size());
    benchmark::DoNotOptimize(found);
}

}  // namespace

BENCHMARK(BM_HelpDeclarations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpRescanFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountLineBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbolScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdvancedCheckFromDisk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
