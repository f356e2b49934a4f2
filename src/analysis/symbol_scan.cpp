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
    // tab-aligned declarations and arrays (var int a[3];) give their names. The signs that
    // end or go on with a list of names complete the word before them first, so that the
    // list is followed in the order of the text.
    static bool completesAfter(char16_t c)
    {
        switch (c) {
        case u'(': case u')': case u';': case u',': case u'=': case u'[': case u']':
            return true;
        default:
            return QChar::isSpace(c);
        }
    }
    static bool completesBefore(char16_t c)
    {
        return c == u',' || c == u';' || c == u'=' || c == u'(' || c == u')';
    }

    void word(QStringView w)
    {
        if (awaited_ == 0) {
            for (int k = 0; k < SymbolKindCount; ++k) {
                if (equalsAsciiKeyword(w, QStringView(SymbolKinds[k].keyword))) {
                    kind_ = k;
                    awaited_ = SymbolKinds[k].wordsAfter;
                    list_ = NoList;
                    if (k >= OutermostOnly)
                        depth_ = 0;
                    scan_.Keys[k].append(SymbolDeclaration{w.toString(), line_, depth_ == 0, {}});
                    return;
                }
            }
            if (list_ == NameAwaited) {
                scan_.Keys[kind_].last().More.append(w.toString());
                list_ = AfterName;
            }
            return;
        }
        QString& text = scan_.Keys[kind_].last().Text;
        text += u' ';
        text += w;
        if (--awaited_ == 0 && (kind_ == Constant || kind_ == Variable || kind_ == Instance)) {
            list_ = AfterName;
            listDepth_ = depth_;
        }
    }

    void lineBreak(ScanPhase) { ++line_; }

    // Parameter lists and bodies (arrays' initialisers too) open and close.
    void code(char16_t c)
    {
        if (c == u'(' || c == u'{')
            ++depth_;
        else if ((c == u')' || c == u'}') && depth_ > 0)
            --depth_;
        if (list_ == NoList)
            return;
        // A comma at the level of the names starts the next name (a value, an array's size
        // or a parameter list in between has its own); a semicolon, the level closing and an
        // instance's class end the list.
        if (depth_ < listDepth_ || (c == u';' && depth_ == listDepth_) || (c == u'(' && kind_ == Instance))
            list_ = NoList;
        else if (c == u',' && depth_ == listDepth_)
            list_ = NameAwaited;
    }

private:
    // The kinds from FUNC on stand only at the outermost level.
    static constexpr int OutermostOnly = 2;
    // The kinds whose declarations may list several names.
    static constexpr int Constant = 0;
    static constexpr int Variable = 1;
    static constexpr int Instance = 4;
    // Where a list declaration stands: not in one, after a name, or after its comma.
    enum ListState { NoList, AfterName, NameAwaited };

    SymbolScan& scan_;
    int depth_ = 0;
    int awaited_ = 0;
    int kind_ = 0;
    int line_ = 1;
    ListState list_ = NoList;
    int listDepth_ = 0;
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
