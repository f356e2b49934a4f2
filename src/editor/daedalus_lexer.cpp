/*
 * Turns Daedalus script bytes into merged style runs. DaedalusWordLists keeps upper-cased keyword,
 * constant and object sets disjoint, with keywords winning over constants and constants over
 * objects. styleDaedalusLine scans one line left to right, asks classify for each word and hands
 * on only whether a block comment is open; styleDaedalusText cuts a text into lines, feeds each
 * the state left by the line before and shifts the runs to text offsets. addRun merges
 * neighbouring runs of one style at every step.
 */
#include "editor/daedalus_lexer.h"

#include <QFile>

namespace vx {

namespace {

QByteArray upperAscii(QByteArrayView word)
{
    // Only ASCII a-z are raised, byte by byte; bytes of other UTF-8 letters stay as they are, so
    // such words match only in the case the list holds.
    QByteArray out(word.data(), word.size());
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

QSet<QByteArray> toKeySet(const QStringList& words)
{
    QSet<QByteArray> set;
    set.reserve(words.size());
    for (const QString& w : words) {
        // Keys get the same trimming and upper-casing as classify's lookups; empty ones are
        // dropped and the set drops duplicates.
        const QByteArray key = upperAscii(w.trimmed().toUtf8());
        if (!key.isEmpty())
            set.insert(key);
    }
    return set;
}

bool isLetter(unsigned char c)
{
    // Bytes of multi-byte UTF-8 characters count as letters, so such a character never splits.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isWordStart(unsigned char c) { return isLetter(c) || c == '_'; }
bool isWordPart(unsigned char c)
{
    // "-", "?" and "!" only continue a word, so "a-1" is one word while a "-" standing alone is a
    // symbol.
    return isLetter(c) || isDigit(c) || c == '_' || c == '-' || c == '?' || c == '!';
}
// Every control byte counts as blank, which is how a trailing carriage return becomes part of a
// Default run instead of a symbol.
bool isBlank(unsigned char c) { return c <= 0x20; }

void addRun(QList<StyleRun>& runs, int start, int length, DaedalusStyle style)
{
    // Empty runs are dropped; a run starting where the last ends, in the same style, extends it:
    // {0,3,Default} plus {3,2,Default} becomes {0,5,Default}.
    if (length <= 0)
        return;
    if (!runs.isEmpty()) {
        StyleRun& last = runs.last();
        if (last.style == style && last.start + last.length == start) {
            last.length += length;
            return;
        }
    }
    runs.append(StyleRun{start, length, style});
}

// Index just past the closing "*/" or "*)" found from `from`, or -1 when the line ends first.
int findBlockEnd(QByteArrayView line, int from, DaedalusLineState state)
{
    const char closer = state == DaedalusLineState::SlashStarComment ? '/' : ')';
    for (int i = from; i + 1 < line.size(); ++i)
        if (line[i] == '*' && line[i + 1] == closer)
            return i + 2;
    return -1;
}

}  // namespace

DaedalusWordLists::DaedalusWordLists() : keywords_(toKeySet(Keywords())) {}

const QStringList& DaedalusWordLists::Keywords()
{
    static const QStringList list = {
        QStringLiteral("BOOL"),     QStringLiteral("CLASS"),     QStringLiteral("CONST"),
        QStringLiteral("ELSE"),     QStringLiteral("END"),       QStringLiteral("ENUM"),
        QStringLiteral("FILE"),     QStringLiteral("FLOAT"),     QStringLiteral("FUNC"),
        QStringLiteral("HERO"),     QStringLiteral("IF"),        QStringLiteral("INSTANCE"),
        QStringLiteral("INT"),      QStringLiteral("ITEM"),      QStringLiteral("ITEMS"),
        QStringLiteral("NULL"),     QStringLiteral("OTHER"),     QStringLiteral("PROTOTYPE"),
        QStringLiteral("RAWFLOAT"), QStringLiteral("REPEAT"),    QStringLiteral("RETURN"),
        QStringLiteral("SELF"),     QStringLiteral("SLF"),       QStringLiteral("STRING"),
        QStringLiteral("STRUCT"),   QStringLiteral("THIS"),      QStringLiteral("TYPEDEF"),
        QStringLiteral("VAR"),      QStringLiteral("VICTIM"),    QStringLiteral("VOID"),
        QStringLiteral("WHILE"),
    };
    return list;
}

void DaedalusWordLists::setConstants(const QStringList& words)
{
    constants_ = toKeySet(words);
    // Constants lose any keyword and then leave the objects, so a word in both files ends up a
    // constant whichever setter runs last.
    constants_.subtract(keywords_);
    objects_.subtract(constants_);
}

void DaedalusWordLists::setObjects(const QStringList& words)
{
    objects_ = toKeySet(words);
    objects_.subtract(keywords_);
    objects_.subtract(constants_);
}

bool DaedalusWordLists::loadFromFolder(const QString& dataFolder)
{
    bool okC = false;
    bool okO = false;
    const QStringList constants = readWordListFile(dataFolder + QStringLiteral("daedalus_constants.txt"), &okC);
    const QStringList objects = readWordListFile(dataFolder + QStringLiteral("daedalus_objects.txt"), &okO);
    // Both files are read before either result is tested, so one unreadable file still loads the
    // other as an empty list; the folder is joined by plain concatenation.
    setConstants(constants);
    setObjects(objects);
    return okC && okO;
}

DaedalusStyle DaedalusWordLists::classify(QByteArrayView word) const
{
    const QByteArray key = upperAscii(word);
    if (keywords_.contains(key))
        return DaedalusStyle::Keyword;
    if (constants_.contains(key))
        return DaedalusStyle::Constant;
    if (objects_.contains(key))
        return DaedalusStyle::Object;
    return DaedalusStyle::Identifier;
}

QStringList readWordListFile(const QString& path, bool* ok)
{
    QStringList words;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return words;
    }
    const QByteArray data = file.readAll();
    for (const QByteArray& raw : data.split('\n')) {
        // trimmed also drops the carriage return that ends each line of a CRLF file.
        const QString w = QString::fromUtf8(raw).trimmed();
        if (!w.isEmpty())
            words.append(w);
    }
    if (ok)
        *ok = true;
    return words;
}

DaedalusLineState styleDaedalusLine(QByteArrayView line, DaedalusLineState state,
                                    const DaedalusWordLists& words, QList<StyleRun>& runs)
{
    const int n = int(line.size());
    int i = 0;
    while (i < n) {
        // Inside a block comment, bytes through the closer are comment; with no closer the rest of
        // the line is comment and the open state goes to the next line.
        if (state != DaedalusLineState::Normal) {
            const int end = findBlockEnd(line, i, state);
            if (end < 0) {
                addRun(runs, i, n - i, DaedalusStyle::Comment);
                return state;
            }
            addRun(runs, i, end - i, DaedalusStyle::Comment);
            i = end;
            state = DaedalusLineState::Normal;
            continue;
        }

        const unsigned char c = static_cast<unsigned char>(line[i]);
        const unsigned char next = i + 1 < n ? static_cast<unsigned char>(line[i + 1]) : 0;

        if (c == '/' && next == '/') {
            addRun(runs, i, n - i, DaedalusStyle::Comment);
            return DaedalusLineState::Normal;
        }
        if ((c == '/' || c == '(') && next == '*') {
            state = c == '/' ? DaedalusLineState::SlashStarComment : DaedalusLineState::ParenStarComment;
            addRun(runs, i, 2, DaedalusStyle::Comment);
            i += 2;
            continue;
        }
        if (c == '"') {
            // Strings have no escapes and end at the next quote; an unterminated one runs to the
            // line's end and does not carry into the next line.
            int j = i + 1;
            while (j < n && line[j] != '"')
                ++j;
            if (j < n)
                ++j;  // the closing quote
            addRun(runs, i, j - i, DaedalusStyle::String);
            i = j;
            continue;
        }
        if (isWordStart(c)) {
            int j = i + 1;
            while (j < n && isWordPart(static_cast<unsigned char>(line[j])))
                ++j;
            addRun(runs, i, j - i, words.classify(line.sliced(i, j - i)));
            i = j;
            continue;
        }
        if (isDigit(c)) {
            // Digits and dots run together, so "1.5.2" is one number; "1abc" splits into the
            // number "1" and the word "abc".
            int j = i + 1;
            while (j < n && (isDigit(static_cast<unsigned char>(line[j])) || line[j] == '.'))
                ++j;
            addRun(runs, i, j - i, DaedalusStyle::Number);
            i = j;
            continue;
        }
        if (isBlank(c)) {
            int j = i + 1;
            while (j < n && isBlank(static_cast<unsigned char>(line[j])))
                ++j;
            addRun(runs, i, j - i, DaedalusStyle::Default);
            i = j;
            continue;
        }
        // Any other byte is a one-byte symbol; addRun merges neighbours, so ";;" becomes one
        // Symbol run.
        addRun(runs, i, 1, DaedalusStyle::Symbol);
        ++i;
    }
    return state;
}

QList<StyleRun> styleDaedalusText(QByteArrayView text, const DaedalusWordLists& words, DaedalusLineState state)
{
    QList<StyleRun> runs;
    const int n = int(text.size());
    int lineStart = 0;
    // The "<=" gives an empty text, or one ending in a break, a last empty line, which adds no
    // runs and keeps the state.
    while (lineStart <= n) {
        int lineEnd = lineStart;
        while (lineEnd < n && text[lineEnd] != '\n' && text[lineEnd] != '\r')
            ++lineEnd;
        QList<StyleRun> lineRuns;
        state = styleDaedalusLine(text.sliced(lineStart, lineEnd - lineStart), state, words, lineRuns);
        // Runs shifted to text offsets pass through addRun again, so runs meeting across a line
        // break merge.
        for (StyleRun r : lineRuns)
            addRun(runs, lineStart + r.start, r.length, r.style);
        if (lineEnd >= n)
            break;
        int breakLen = 1;
        // CR LF is one two-byte break; a lone CR or LF is one byte, so LF CR counts as two breaks.
        if (text[lineEnd] == '\r' && lineEnd + 1 < n && text[lineEnd + 1] == '\n')
            breakLen = 2;
        const DaedalusStyle breakStyle =
            state == DaedalusLineState::Normal ? DaedalusStyle::Default : DaedalusStyle::Comment;
        addRun(runs, lineEnd, breakLen, breakStyle);
        lineStart = lineEnd + breakLen;
    }
    return runs;
}

}  // namespace vx
