#include "analysis/symbol_scan.h"

#include "analysis/daedalus_scanner.h"
#include "analysis/daedalus_text.h"

namespace vx {

const std::array<SymbolKind, SymbolKindCount> SymbolKinds = {{
    {u"CONST", 2, 730},
    {u"VAR", 2, 731},
    {u"FUNC", 2, 732},
    {u"PROTOTYPE", 1, 733},
    {u"INSTANCE", 1, 734},
    {u"CLASS", 1, 735},
}};

int SymbolScan::total() const
{
    int n = 0;
    for (const auto& list : Keys)
        n += int(list.size());
    return n;
}

namespace {

class SymbolHooks : public QuietScanHooks {
public:
    explicit SymbolHooks(SymbolScan& scan) : scan_(scan) {}

    // All white space, "(", ")", ";", ",", "=", "[" and "]" complete a word, so that
    // tab-aligned declarations and arrays (var int a[3];) give their names.
    static bool completesAfter(char16_t c)
    {
        switch (c) {
        case u'(': case u')': case u';': case u',': case u'=': case u'[': case u']':
            return true;
        default:
            return QChar::isSpace(c);
        }
    }
    static bool completesBefore(char16_t) { return false; }

    void word(QStringView w)
    {
        if (awaited_ == 0) {
            for (int k = 0; k < SymbolKindCount; ++k) {
                if (equalsAsciiKeyword(w, QStringView(SymbolKinds[k].keyword))) {
                    kind_ = k;
                    awaited_ = SymbolKinds[k].wordsAfter;
                    if (k >= OutermostOnly)
                        depth_ = 0;
                    scan_.Keys[k].append(SymbolDeclaration{w.toString(), line_, depth_ == 0});
                    return;
                }
            }
            return;
        }
        QString& text = scan_.Keys[kind_].last().Text;
        text += u' ';
        text += w;
        --awaited_;
    }

    void lineBreak(ScanPhase) { ++line_; }

    // Parameter lists and bodies (arrays' initialisers too) open and close.
    void code(char16_t c)
    {
        if (c == u'(' || c == u'{')
            ++depth_;
        else if ((c == u')' || c == u'}') && depth_ > 0)
            --depth_;
    }

private:
    // The kinds from FUNC on stand only at the outermost level.
    static constexpr int OutermostOnly = 2;

    SymbolScan& scan_;
    int depth_ = 0;
    int awaited_ = 0;
    int kind_ = 0;
    int line_ = 1;
};

}  // namespace

SymbolScan scanSymbols(QStringView editorText)
{
    SymbolScan scan;
    SymbolHooks hooks(scan);
    scanDaedalus(withoutFinalLineBreak(editorText), hooks);
    return scan;
}

}  // namespace vx
