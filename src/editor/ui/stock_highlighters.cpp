/*
 * Maps each highlighting mode to a QScintilla lexer and colours it in two layers. ApplyStockTheme
 * paints the text and background colours on every style, then a fixed theme on the comment,
 * directive, keyword, number and string styles the mode has. ApplyUserHighlight then lays the
 * user's Settings.Hight colours over that. attributesOf and symbolsOf are per-mode tables of which
 * lexer styles count as each attribute; INI and TeX are coloured by their own branches.
 * ApplyHighlighterColours picks how much of the user layer to apply from the global
 * gStockUserColours flag, and CreateHighlighterLexer builds the lexer and applies both layers
 * except for Daedalus.
 */
#include "editor/ui/stock_highlighters.h"

#include "app/ui/globals.h"
#include "editor/highlighters.h"
#include "editor/ui/daedalus_highlighter.h"

namespace {

// The theme's colours ($BBGGRR values).
constexpr vx::TColor DirectiveFore = 0x1D0CED;
// Used only by ApplyStockTheme, each converted through vx::toQColor.
constexpr vx::TColor KeyFore = 0x1B8F3A;
constexpr vx::TColor NumbFore = 0x00DBDB;
constexpr vx::TColor StrFore = 0x2974CF;

// Invalid until SetStockCommentColor is called; until then StockCommentColor falls back to the
// user's comment colour.
QColor gStockComment;
// Off at start: the stock lexers then show the fixed theme with only the symbols in the user's
// colour.
bool gStockUserColours = false;

// Lists of lexer style numbers for each attribute. An empty list means the mode has no such
// attribute, and setAll then does nothing.
struct Attributes {
    QList<int> comment, directive, keyword, number, string;
};

// Modes without a case (Daedalus, INI, None and any other) get five empty lists. Java shares the
// C++ style numbers because QsciLexerJava derives from QsciLexerCPP.
Attributes attributesOf(int highlight)
{
    switch (highlight) {
    case vx::HighPascal:
    case vx::HighFreePascal:
        return {{QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis, QsciLexerPascal::CommentLine},
                {QsciLexerPascal::PreProcessor, QsciLexerPascal::PreProcessorParenthesis},
                {QsciLexerPascal::Keyword},
                {QsciLexerPascal::Number, QsciLexerPascal::HexNumber},
                {QsciLexerPascal::SingleQuotedString, QsciLexerPascal::Character, QsciLexerPascal::UnclosedString}};
    // Form files use the Pascal styles but list no directives, so those styles keep the text
    // colour.
    case vx::HighLFM:
        return {{QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis, QsciLexerPascal::CommentLine},
                {},
                {QsciLexerPascal::Keyword},
                {QsciLexerPascal::Number, QsciLexerPascal::HexNumber},
                {QsciLexerPascal::SingleQuotedString, QsciLexerPascal::Character, QsciLexerPascal::UnclosedString}};
    case vx::HighCpp:
    case vx::HighJava:
        return {{QsciLexerCPP::Comment, QsciLexerCPP::CommentLine, QsciLexerCPP::CommentDoc,
                 QsciLexerCPP::CommentLineDoc, QsciLexerCPP::CommentDocKeyword},
                {},
                {QsciLexerCPP::Keyword},
                {QsciLexerCPP::Number},
                {QsciLexerCPP::DoubleQuotedString, QsciLexerCPP::SingleQuotedString, QsciLexerCPP::RawString,
                 QsciLexerCPP::VerbatimString, QsciLexerCPP::UnclosedString}};
    // Preprocessor and Date styles of TVisualBasicLexer are not listed, so they stay in the text
    // colour.
    case vx::HighVB:
        return {{TVisualBasicLexer::Comment}, {}, {TVisualBasicLexer::Keyword}, {TVisualBasicLexer::Number},
                {TVisualBasicLexer::String, TVisualBasicLexer::UnclosedString}};
    case vx::HighPerl:
        return {{QsciLexerPerl::Comment, QsciLexerPerl::POD}, {}, {QsciLexerPerl::Keyword}, {QsciLexerPerl::Number},
                {QsciLexerPerl::DoubleQuotedString, QsciLexerPerl::SingleQuotedString}};
    // In HTML, tags take the keyword colour; there are no number or string styles, and XML lists
    // only comments.
    case vx::HighHTML:
        return {{QsciLexerHTML::HTMLComment}, {}, {QsciLexerHTML::Tag, QsciLexerHTML::UnknownTag}, {}, {}};
    case vx::HighXML:
        return {{QsciLexerHTML::HTMLComment}, {}, {}, {}, {}};
    case vx::HighSQL:
        return {{QsciLexerSQL::Comment, QsciLexerSQL::CommentLine, QsciLexerSQL::CommentDoc,
                 QsciLexerSQL::CommentLineHash},
                {},
                {QsciLexerSQL::Keyword},
                {QsciLexerSQL::Number},
                {QsciLexerSQL::DoubleQuotedString, QsciLexerSQL::SingleQuotedString}};
    case vx::HighUnixShell:
        return {{QsciLexerBash::Comment}, {}, {QsciLexerBash::Keyword}, {QsciLexerBash::Number},
                {QsciLexerBash::DoubleQuotedString, QsciLexerBash::SingleQuotedString}};
    case vx::HighCSS:
        return {{QsciLexerCSS::Comment},
                {},
                {QsciLexerCSS::CSS1Property, QsciLexerCSS::CSS2Property, QsciLexerCSS::CSS3Property},
                {QsciLexerCSS::Value},
                {QsciLexerCSS::DoubleQuotedString, QsciLexerCSS::SingleQuotedString}};
    case vx::HighPHP:
        return {{QsciLexerHTML::PHPComment, QsciLexerHTML::PHPCommentLine, QsciLexerHTML::HTMLComment},
                {},
                {QsciLexerHTML::PHPKeyword},
                {QsciLexerHTML::PHPNumber},
                {QsciLexerHTML::PHPDoubleQuotedString, QsciLexerHTML::PHPSingleQuotedString}};
    // The string list is empty, so the fixed theme leaves Python strings in the text colour;
    // ApplyUserHighlight colours them separately when it runs in full.
    case vx::HighPython:
        return {{QsciLexerPython::Comment, QsciLexerPython::CommentBlock}, {}, {QsciLexerPython::Keyword},
                {QsciLexerPython::Number}, {}};
    // TeX gets its colours from the dedicated branch in ApplyStockTheme; these empty lists keep it
    // out of the shared attribute path.
    case vx::HighTex:
        return {{}, {}, {}, {}, {}};
    default:
        return {};
    }
}

// Gives every style id in the list the colour c; an empty list changes nothing.
void setAll(QsciLexer* lexer, const QList<int>& styles, const QColor& c)
{
    for (int s : styles)
        lexer->setColor(c, s);
}

// The symbol (operator) attributes of a mode; none where the mode colours no symbols.
QList<int> symbolsOf(int highlight)
{
    switch (highlight) {
    case vx::HighPascal:
    case vx::HighFreePascal: return {QsciLexerPascal::Operator};
    case vx::HighCpp:
    case vx::HighJava: return {QsciLexerCPP::Operator};
    case vx::HighPerl: return {QsciLexerPerl::Operator};
    case vx::HighVB: return {TVisualBasicLexer::Operator};
    case vx::HighSQL: return {QsciLexerSQL::Operator};
    case vx::HighUnixShell: return {QsciLexerBash::Operator};
    case vx::HighCSS: return {QsciLexerCSS::Operator};
    case vx::HighPHP: return {QsciLexerHTML::PHPOperator};
    case vx::HighPython: return {QsciLexerPython::Operator};
    // In INI the assignment sign counts as the symbol.
    case vx::HighIni: return {QsciLexerProperties::Assignment};
    default: return {};
    }
}

}  // namespace

// A null lexer is ignored. Symbols are always coloured first. The directive list is never used
// here, so directives keep the fixed theme's colour even in full mode.
void ApplyUserHighlight(QsciLexer* lexer, int highlight, const vx::THight& hight, bool symbolsOnly)
{
    if (!lexer)
        return;
    setAll(lexer, symbolsOf(highlight), vx::toQColor(hight.Symbols));
    if (symbolsOnly)
        return;
    // INI has its own mapping: sections take the object colour and default values take the string
    // colour.
    if (highlight == vx::HighIni) {
        lexer->setColor(vx::toQColor(hight.Comments), QsciLexerProperties::Comment);
        lexer->setColor(vx::toQColor(hight.Keywords), QsciLexerProperties::Key);
        lexer->setColor(vx::toQColor(hight.Objects), QsciLexerProperties::Section);
        lexer->setColor(vx::toQColor(hight.Strings), QsciLexerProperties::DefaultValue);
        return;
    }
    const Attributes a = attributesOf(highlight);
    setAll(lexer, a.comment, vx::toQColor(hight.Comments));
    setAll(lexer, a.keyword, vx::toQColor(hight.Keywords));
    setAll(lexer, a.number, vx::toQColor(hight.Numbers));
    setAll(lexer, a.string, vx::toQColor(hight.Strings));
    // Python's strings are left out of attributesOf, so the user's string colour reaches them only
    // through this call.
    if (highlight == vx::HighPython)
        setAll(lexer,
               {QsciLexerPython::DoubleQuotedString, QsciLexerPython::SingleQuotedString,
                QsciLexerPython::TripleSingleQuotedString, QsciLexerPython::TripleDoubleQuotedString},
               vx::toQColor(hight.Strings));
}

void SetStockUserColours(bool on)
{
    gStockUserColours = on;
}

bool StockUserColours()
{
    return gStockUserColours;
}

void ApplyHighlighterColours(QsciLexer* lexer, int highlight)
{
    ApplyStockTheme(lexer, highlight, StockCommentColor());
    // For example, with the flag off a C++ lexer gets only the user's symbol colour, while INI
    // always takes all of the user's colours over its fixed theme.
    const bool full = gStockUserColours || highlight == vx::HighIni;
    ApplyUserHighlight(lexer, highlight, Settings.Hight, !full);
}

QColor StockCommentColor()
{
    return gStockComment.isValid() ? gStockComment : vx::toQColor(Settings.Hight.Comments);
}

void SetStockCommentColor(const QColor& c)
{
    gStockComment = c;
}

QsciLexer* CreateHighlighterLexer(int highlight, QObject* parent)
{
    QsciLexer* lexer = nullptr;
    switch (highlight) {
    // Daedalus is returned directly, without ApplyHighlighterColours.
    case vx::HighGothic: return new TDaedalusLexer(parent);
    case vx::HighPascal:
    case vx::HighFreePascal:
    case vx::HighLFM: lexer = new QsciLexerPascal(parent); break;
    case vx::HighCpp: lexer = new QsciLexerCPP(parent); break;
    case vx::HighJava: lexer = new QsciLexerJava(parent); break;
    case vx::HighTex: lexer = new QsciLexerTeX(parent); break;
    case vx::HighVB: lexer = new TVisualBasicLexer(parent); break;
    case vx::HighPerl: lexer = new QsciLexerPerl(parent); break;
    case vx::HighHTML:
    case vx::HighPHP: lexer = new QsciLexerHTML(parent); break;
    case vx::HighXML: lexer = new QsciLexerXML(parent); break;
    case vx::HighSQL: lexer = new QsciLexerSQL(parent); break;
    case vx::HighUnixShell: lexer = new QsciLexerBash(parent); break;
    case vx::HighCSS: lexer = new QsciLexerCSS(parent); break;
    case vx::HighPython: lexer = new QsciLexerPython(parent); break;
    case vx::HighIni: lexer = new QsciLexerProperties(parent); break;
    default: return nullptr;
    }
    // HighFreePascal created a QsciLexerPascal above; it differs from Pascal only by smart
    // highlighting.
    if (highlight == vx::HighFreePascal)
        static_cast<QsciLexerPascal*>(lexer)->setSmartHighlighting(true);
    ApplyHighlighterColours(lexer, highlight);
    return lexer;
}

// A null lexer is ignored. Style -1 applies a colour or paper to every style of the lexer, so each
// style starts from the text colour before the marked attributes are coloured.
void ApplyStockTheme(QsciLexer* lexer, int highlight, const QColor& comment)
{
    if (!lexer)
        return;
    // On the program's own background the stock colours are replaced by the text colour;
    // identifiers keep it, the marked attributes get the theme.
    lexer->setColor(vx::toQColor(Settings.ColorText), -1);
    lexer->setPaper(vx::toQColor(Settings.ColorBackground), -1);
    lexer->setDefaultColor(vx::toQColor(Settings.ColorText));
    lexer->setDefaultPaper(vx::toQColor(Settings.ColorBackground));

    // TeX and INI get fixed colours here and return early, so the comment argument has no effect
    // for them.
    if (highlight == vx::HighTex) {
        lexer->setColor(vx::toQColor(0x00D5D5), QsciLexerTeX::Text);
        lexer->setColor(vx::toQColor(0x00D5D5), QsciLexerTeX::Default);
        lexer->setColor(vx::toQColor(0x178E2F), QsciLexerTeX::Command);
        lexer->setColor(vx::toQColor(0x59D9C6), QsciLexerTeX::Special);
        lexer->setColor(vx::toQColor(0x3C7544), QsciLexerTeX::Group);
        lexer->setColor(vx::toQColor(0x38C2AE), QsciLexerTeX::Symbol);
        return;
    }
    if (highlight == vx::HighIni) {
        lexer->setColor(vx::toQColor(0x2974CF), QsciLexerProperties::Comment);
        lexer->setColor(vx::toQColor(0x00DBDB), QsciLexerProperties::Default);
        lexer->setColor(vx::toQColor(0x00DBDB), QsciLexerProperties::Section);
        lexer->setColor(vx::toQColor(0x00DBDB), QsciLexerProperties::DefaultValue);
        lexer->setColor(vx::toQColor(0x21B148), QsciLexerProperties::Key);
        lexer->setColor(vx::toQColor(0x1EFFFF), QsciLexerProperties::Assignment);
        return;
    }
    // Only the comment colour comes from the caller; directives, keywords, numbers and strings use
    // the constants above.
    const Attributes a = attributesOf(highlight);
    setAll(lexer, a.comment, comment);
    setAll(lexer, a.directive, vx::toQColor(DirectiveFore));
    setAll(lexer, a.keyword, vx::toQColor(KeyFore));
    setAll(lexer, a.number, vx::toQColor(NumbFore));
    setAll(lexer, a.string, vx::toQColor(StrFore));
}

// The name under which the engine finds its built-in lexer for this class.
const char* TVisualBasicLexer::lexer() const
{
    return "vb";
}

// Only keyword set 1 exists; every other set number gives nullptr. The words are lowercase, and
// caseSensitive() returns false.
const char* TVisualBasicLexer::keywords(int set) const
{
    if (set != 1)
        return nullptr;
    return "addressof alias and as attribute base begin binary boolean byref byte byval call case cdbl "
           "cint clng compare const csng cstr currency date decimal declare defbool defbyte defcur defdate "
           "defdbl defdec defint deflng defobj defsng defstr defvar dim do double each else elseif empty end "
           "enum eqv erase error event exit explicit false for friend function get global gosub goto if imp "
           "implements in input integer is len let lib like load lock long loop lset me mid mod new next not "
           "nothing null object on option optional or paramarray preserve print private property public "
           "raiseevent randomize redim rem resume return rset select set single static step stop string sub "
           "then to true type typeof unload until variant wend while with withevents xor";
}

// Names for the style numbers of the enum; any other number returns an empty string.
QString TVisualBasicLexer::description(int style) const
{
    switch (style) {
    case Default: return QStringLiteral("Default");
    case Comment: return QStringLiteral("Comment");
    case Number: return QStringLiteral("Number");
    case Keyword: return QStringLiteral("Keyword");
    case String: return QStringLiteral("String");
    case PreProcessor: return QStringLiteral("Preprocessor");
    case Operator: return QStringLiteral("Operator");
    case Identifier: return QStringLiteral("Identifier");
    case Date: return QStringLiteral("Date");
    case UnclosedString: return QStringLiteral("Unclosed string");
    default: return {};
    }
}
