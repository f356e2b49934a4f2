// Styling speed of the Daedalus tokenizer on a generated script of dialogue code.

#include "editor/daedalus_lexer.h"

#include <benchmark/benchmark.h>

#include "bench_runs.h"

namespace {

// Builds a dialogue script of a chosen number of blocks and times styling it with a small word
// list, reporting bytes per second at 100 and at 2000 dialogues.
QByteArray makeScript(int dialogues)
{
    QByteArray s;
    for (int i = 0; i < dialogues; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Each block puts a line comment, a string holding "//", a two-line block comment and
        // calls from words() side by side, so the styler meets each kind of token and must keep
        // the string's "//" out of comment styling.
        s += "// Dialogue " + n + "\ninstance DIA_Foo_" + n + " (C_INFO)\n{\n\tnpc = NPC_5_Foo;\n\tnr = " + n
             + ";\n\tcondition = DIA_Foo_" + n + "_Condition;\n\tdescription = \"Hello // there\";\n};\n"
             "/* block\n comment */\nfunc void DIA_Foo_" + n + "_Info()\n{\n"
             "\tAI_Output(self,other,\"DIA_Foo_" + n + "_13_01\"); //Hi.\n"
             "\tif (Npc_IsDead(hero)) { B_GivePlayerXP(50); };\n};\n";
    }
    return s;
}

vx::DaedalusWordLists words()
{
    vx::DaedalusWordLists w;
    w.setConstants({QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("ATR_HITPOINTS")});
    w.setObjects({QStringLiteral("AI_Output"), QStringLiteral("Npc_IsDead"), QStringLiteral("B_GivePlayerXP"),
                  QStringLiteral("C_INFO")});
    return w;
}

void BM_StyleDaedalusText(benchmark::State& state)
{
    const QByteArray text = makeScript(int(state.range(0)));
    const vx::DaedalusWordLists w = words();
    for (auto _ : state)
        benchmark::DoNotOptimize(vx::styleDaedalusText(text, w));
    // The script and the word lists are made before the loop, so only styling is timed.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_StyleDaedalusText)->Arg(100)->Arg(2000)->Apply(benchbase::stableRuns);

}  // namespace

BENCHMARK_MAIN();
