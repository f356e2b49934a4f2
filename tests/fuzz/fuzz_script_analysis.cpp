// Any text opened as a script is checked, styled, scanned for its symbols, its dialogue
// context and its spelling words without a crash or a hang: every result line has its link,
// every link and symbol points to a line of the text, and the style runs cover the bytes in
// order.
#include "analysis/dialog_context.h"
#include "analysis/spell_lexer.h"
#include "analysis/symbol_scan.h"
#include "analysis/syntax_check.h"
#include "editor/daedalus_lexer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray utf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(utf8);
    // Lines as any of the readers count them: CR LF, LF and CR each end one.
    qint64 lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++lines;
    const vx::LangFn lang = [](int n) { return QString::number(n); };
    const QString path = QStringLiteral("/mod/_work/Data/Scripts/Content/DIA_Fuzz.d");

    for (bool advanced : {false, true}) {
        vx::ResultList results;
        vx::TOuputItems outputs;
        const QPoint found = vx::SyntaxCheckA(text, path, advanced, results, outputs, lang);
        if (found.x() < 0 || found.y() < 0 || results.lines().size() != results.items().size())
            std::abort();
        for (const vx::TSyntaxItem& item : results.items())
            if (item.Line != -1 && (item.Line < 1 || item.Line > lines))
                std::abort();
        for (const vx::TOutputItem& o : outputs.items())
            if (o.Line < 1 || o.Line > lines)
                std::abort();
        vx::ResultList quick;
        const QPoint q = vx::SyntaxCheck(text, path, advanced, quick, lang);
        if (q.x() < 0 || q.y() < 0 || quick.lines().size() != quick.items().size())
            std::abort();
    }

    const vx::SymbolScan symbols = vx::scanSymbols(text);
    for (const auto& kind : symbols.Keys)
        for (const vx::SymbolDeclaration& d : kind)
            if (d.Line < 1 || d.Line > lines)
                std::abort();

    vx::TDialog dialog;
    vx::ScanForDialog(dialog, text);

    for (const vx::SpellWord& w : vx::spellWords(text, vx::SpellParts::all(), 1, int(std::min<qint64>(lines, 1 << 30))))
        if (w.text.isEmpty() || w.line < 1 || w.line > lines)
            std::abort();

    vx::DaedalusWordLists words;
    words.setConstants({QStringLiteral("TRUE"), QStringLiteral("FALSE")});
    words.setObjects({QStringLiteral("SELF"), QStringLiteral("OTHER")});
    int at = 0;
    for (const vx::StyleRun& run : vx::styleDaedalusText(utf8, words)) {
        if (run.start != at || run.length <= 0)
            std::abort();
        at += run.length;
    }
    if (at != utf8.size())
        std::abort();
    return 0;
}
