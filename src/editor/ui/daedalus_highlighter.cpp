/*
 * Supplies the colours and word lists that every script editor shares, and styles an editor's text
 * line by line with the Daedalus tokenizer. TDaedalusColors is one process-wide object:
 * SetFromSettings replaces its colours and emits changed, and each TDaedalusLexer then reapplies
 * colour and paper for every style. styleText widens the requested range to whole lines and
 * resumes in the state stored on the line before. It stores each line's end state back on that
 * line and hands the style bytes to the editor in large batches.
 */
#include "editor/ui/daedalus_highlighter.h"

#include "app/app_paths.h"
#include "app/ui/globals.h"

#include "editor/ui/code_editor.h"

using vx::DaedalusLineState;
using vx::DaedalusStyle;

// Function-local static: built on the first call, and the same object is returned to every lexer
// afterwards.
TDaedalusColors& TDaedalusColors::instance()
{
    static TDaedalusColors colors;
    return colors;
}

// Starts from the colours in the global Settings, so lexers created before any SetFromSettings
// call already get colours.
TDaedalusColors::TDaedalusColors() : hight_(Settings.Hight) {}

void TDaedalusColors::SetFromSettings(const vx::THight& hight)
{
    hight_ = hight;
    Q_EMIT changed();
}

// The text colour for Default, Identifier and any other value is read from Settings at each call,
// not taken from hight_.
QColor TDaedalusColors::Color(DaedalusStyle style) const
{
    switch (style) {
    case DaedalusStyle::Comment: return vx::toQColor(hight_.Comments);
    case DaedalusStyle::Constant: return vx::toQColor(hight_.Constants);
    case DaedalusStyle::Keyword: return vx::toQColor(hight_.Keywords);
    case DaedalusStyle::Number: return vx::toQColor(hight_.Numbers);
    case DaedalusStyle::Object: return vx::toQColor(hight_.Objects);
    case DaedalusStyle::String: return vx::toQColor(hight_.Strings);
    case DaedalusStyle::Symbol: return vx::toQColor(hight_.Symbols);
    default: return vx::toQColor(Settings.ColorText);
    }
}

const vx::DaedalusWordLists& TDaedalusColors::Words()
{
    // Built on the first call from ApplicationFolder as it is then; later calls return the same
    // lists.
    static const vx::DaedalusWordLists words = [] {
        vx::DaedalusWordLists w;
        w.loadFromFolder(ApplicationFolder + vx::FolderData);
        return w;
    }();
    return words;
}

TDaedalusLexer::TDaedalusLexer(QObject* parent) : QsciLexerCustom(parent)
{
    // Colours are applied once now, and again on every changed signal.
    followColors();
    connect(&TDaedalusColors::instance(), &TDaedalusColors::changed, this, &TDaedalusLexer::followColors);
}

void TDaedalusLexer::followColors()
{
    // Sets both colours for each style number from 0 to DaedalusStyleCount - 1.
    for (int s = 0; s < vx::DaedalusStyleCount; ++s) {
        setColor(defaultColor(s), s);
        setPaper(defaultPaper(s), s);
    }
}

QString TDaedalusLexer::description(int style) const
{
    switch (DaedalusStyle(style)) {
    case DaedalusStyle::Default: return QStringLiteral("Default");
    case DaedalusStyle::Comment: return QStringLiteral("Comment");
    case DaedalusStyle::Constant: return QStringLiteral("Constant");
    case DaedalusStyle::Keyword: return QStringLiteral("Keyword");
    case DaedalusStyle::Number: return QStringLiteral("Number");
    case DaedalusStyle::Object: return QStringLiteral("Object");
    case DaedalusStyle::String: return QStringLiteral("String");
    case DaedalusStyle::Symbol: return QStringLiteral("Symbol");
    case DaedalusStyle::Identifier: return QStringLiteral("Identifier");
    }
    return {};
}

QColor TDaedalusLexer::defaultColor(int style) const
{
    // Style numbers outside the lexer's range get the plain text colour.
    if (style < 0 || style >= vx::DaedalusStyleCount)
        return vx::toQColor(Settings.ColorText);
    return TDaedalusColors::instance().Color(DaedalusStyle(style));
}

QColor TDaedalusLexer::defaultPaper(int) const
{
    return vx::toQColor(Settings.ColorBackground);
}

const char* TDaedalusLexer::wordCharacters() const
{
    // Letters, digits and underscore are what the editor treats as word characters.
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
}

void TDaedalusLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    // While held, the call returns before startStyling, so nothing in the range is styled.
    if (!ed || end <= start || held_)
        return;
    // Restart at the beginning of the first line, in the state the line before ended in.
    const int firstLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    const int from = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine));
    const int to = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, lastLine));
    DaedalusLineState state = DaedalusLineState::Normal;
    if (firstLine > 0)
        state = DaedalusLineState(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, firstLine - 1));

    QByteArray text;
    // An empty range leaves text empty, and the loop below still runs once to style and store the
    // state of that one line.
    if (to > from) {
        text = EditorTextCopy(ed, from, to);
        // A null copy means the text could not be read: nothing is styled.
        if (text.isNull())
            return;
    }

    // The styles go to the editor a large stretch at a time: each handing over is a change the
    // editor tells its watchers about and repaints for, which per run of one style would cost
    // more than the styling itself when a view far down a large file needs all above it.
    constexpr qsizetype HandOverBytes = 1 << 20;
    QByteArray styles;
    styles.reserve(std::min<qsizetype>(text.size(), HandOverBytes) + 64);
    const auto handOver = [&] {
        if (styles.isEmpty())
            return;
        ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, styles.size(), styles.constData());
        styles.clear();
    };
    startStyling(from);
    const vx::DaedalusWordLists& words = TDaedalusColors::Words();
    // lineStart indexes into text, while line is the document line number.
    int lineStart = 0;
    int line = firstLine;
    const int n = int(text.size());
    QList<vx::StyleRun> runs;
    while (true) {
        int lineEnd = lineStart;
        while (lineEnd < n && text[lineEnd] != '\n' && text[lineEnd] != '\r')
            ++lineEnd;
        runs.clear();
        // The returned state is the one the line ends in, and it is carried into the next line.
        state = vx::styleDaedalusLine(QByteArrayView(text).sliced(lineStart, lineEnd - lineStart), state, words, runs);
        for (const vx::StyleRun& r : runs)
            styles.append(r.length, char(r.style));
        // The stored state is what a later call starting on the next line resumes from.
        ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, int(state));
        if (lineEnd >= n)
            break;
        int breakLen = 1;
        // CR LF is one break of two bytes; a lone CR or LF is one byte.
        if (text[lineEnd] == '\r' && lineEnd + 1 < n && text[lineEnd + 1] == '\n')
            breakLen = 2;
        // Break bytes take the Comment style when the line ends in any state other than Normal.
        styles.append(breakLen, char(state == DaedalusLineState::Normal ? DaedalusStyle::Default : DaedalusStyle::Comment));
        lineStart = lineEnd + breakLen;
        ++line;
        // Handed over only between lines, so one very long line can grow the buffer well beyond
        // HandOverBytes.
        if (styles.size() >= HandOverBytes)
            handOver();
    }
    // Sends what is left; an empty buffer sends nothing.
    handOver();
}
