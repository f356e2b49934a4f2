#pragma once
// The text of a script as the checks, the symbol tree and the selection helpers see it,
// and a small text cursor with the few editor operations they need.
//
// The checks scan "the editor's text": its lines separated by CR LF. A file with LF-only
// line ends, CR LF ends or old Mac CR ends gives the same lines and line numbers. A line
// break at the very end does not start another line (an editor shows no line after it
// that holds anything), so "a\n" and "a" are both one line.

#include <QList>
#include <QString>
#include <QStringView>

#include "platform/unit_search.h"

#include <array>
#include <bit>
#include <cstddef>

namespace vx {

// The lines of `text` (split at CR LF, LF or CR) joined with CR LF between them.
QString joinLinesCrLf(QStringView text);

// The text without one final line break (CR LF, LF or CR): scanned with CR LF, CR and LF
// each as one line break, it has the lines and line numbers of the joined form.
QStringView withoutFinalLineBreak(QStringView text);

// Number of lines of an already joined text (0 for an empty text).
int joinedLineCount(QStringView joined);

// Word characters of the script language: digits, ASCII letters, "_" and the letters of
// Windows-1252, the code page the games' scripts are written in (German names such as
// "Bär_Max" are one word). The one rule for what a name is: the scanner, the help list,
// the dialogue scan, the definition lookup, completion, the editors' word operations and
// the whole-word search all use it.
namespace detail {
// The ASCII word characters, looked up rather than compared: scans ask for every character.
inline constexpr std::array<bool, 0x80> AsciiWordChars = [] {
    std::array<bool, 0x80> t{};
    for (char16_t c = 0; c < 0x80; ++c)
        t[c] = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    return t;
}();
}  // namespace detail

constexpr bool isDaedalusWordChar(char16_t c)
{
    if (c < 0x80)
        return detail::AsciiWordChars[c];
    if (c >= 0xC0 && c <= 0xFF)  // À..ÿ without × and ÷
        return c != 0xD7 && c != 0xF7;
    switch (c) {
    case 0x0160: case 0x0161:  // Š š
    case 0x0152: case 0x0153:  // Œ œ
    case 0x017D: case 0x017E:  // Ž ž
    case 0x0178:               // Ÿ
        return true;
    default:
        return false;
    }
}

namespace detail {
// The first position in [from, to) whose unit is no ASCII word character.
inline qsizetype endOfAsciiWord(const char16_t* s, qsizetype from, qsizetype to)
{
    qsizetype i = from;
#ifdef VX_UNIT_SEARCH_SSE2
    // Digits, letters (a unit with 0x20 set is a lower-case letter when it is one at all)
    // and "_"; compared as signed units, so a unit from 0x8000 on matches no range.
    const __m128i digit0 = _mm_set1_epi16(u'0' - 1), digit9 = _mm_set1_epi16(u'9' + 1);
    const __m128i lowerA = _mm_set1_epi16(u'a' - 1), lowerZ = _mm_set1_epi16(u'z' + 1);
    const __m128i caseBit = _mm_set1_epi16(0x20), underscore = _mm_set1_epi16(u'_');
    for (; i + 8 <= to; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i lower = _mm_or_si128(v, caseBit);
        const __m128i word =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmpgt_epi16(v, digit0), _mm_cmplt_epi16(v, digit9)),
                                      _mm_and_si128(_mm_cmpgt_epi16(lower, lowerA), _mm_cmplt_epi16(lower, lowerZ))),
                         _mm_cmpeq_epi16(v, underscore));
        if (const unsigned other = unsigned(~_mm_movemask_epi8(word)) & 0xFFFFu)
            return i + (std::countr_zero(other) >> 1);
    }
#endif
    while (i < to && s[i] < 0x80 && AsciiWordChars[s[i]])
        ++i;
    return i;
}
}  // namespace detail

// The end of the run of word characters from `from`: the first position in [from, to)
// whose unit is no word character, `to` when there is none. Runs of ASCII go eight units
// at a time where the processor has SSE2 (the scans of script text ask for every word).
inline qsizetype endOfDaedalusWord(const char16_t* s, qsizetype from, qsizetype to)
{
    qsizetype i = detail::endOfAsciiWord(s, from, to);
    // A letter of Windows-1252 goes on with the word; anything else ends it.
    while (i < to && s[i] >= 0x80 && isDaedalusWordChar(s[i]))
        i = detail::endOfAsciiWord(s, i + 1, to);
    return i;
}

// The bounds [start, end) of the word at `pos`: the run of word characters that `pos` stands
// in, or that ends right before it. start == end when there is none.
struct WordBounds {
    qsizetype start = 0;
    qsizetype end = 0;
    bool isEmpty() const { return end <= start; }
};
WordBounds wordAt(QStringView text, qsizetype pos);

// The word characters that end right at `pos` (the start of a word being typed).
qsizetype wordStartBefore(QStringView text, qsizetype pos);

// Exact comparison of `word` with an upper-case ASCII keyword, ignoring the case of
// ASCII letters in `word` only (so "Else", "ELSE" and "else" all equal "ELSE").
inline bool equalsAsciiKeyword(QStringView word, QStringView upperKeyword)
{
    if (word.size() != upperKeyword.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t c = word[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        if (c != upperKeyword[i].unicode())
            return false;
    }
    return true;
}

// The same for a keyword written as a literal (u"ELSE"), whose length needs no counting.
template <std::size_t N>
inline bool equalsAsciiKeyword(QStringView word, const char16_t (&upperKeyword)[N])
{
    return equalsAsciiKeyword(word, QStringView(upperKeyword, qsizetype(N - 1)));
}

// The words the script language keeps for itself: its keywords (var, const, func, instance,
// prototype, class, if, else, return) and its type names (int, float, string, void). The
// game's compiler reads them in any letter case and never as a name. The highlighter colours
// more words than these (self, other, while ...), which scripts declare as names of their own.
bool isDaedalusReservedWord(QStringView word);

// A caret and a selection over a text, with the editor operations the checks and the
// selection helpers are written against. Positions are 0-based indexes into the text;
// lines are 1-based. The text is expected in the joined form (CR LF between lines).
class TextCursor {
public:
    explicit TextCursor(QString text = {});

    const QString& text() const { return text_; }
    void setText(QString text);

    qsizetype caret() const { return caret_; }
    void setCaret(qsizetype pos);  // clears the selection
    qsizetype selectionStart() const { return selStart_; }
    qsizetype selectionEnd() const { return selEnd_; }
    bool hasSelection() const { return selEnd_ > selStart_; }
    QString selectedText() const;
    // Selects [from, to) and puts the caret at `to`.
    void select(qsizetype from, qsizetype to);

    // Plain text search ignoring letter case, from the start of the text or from the
    // caret. A hit is selected and the caret stands after it; a miss changes nothing.
    // With `wholeWord`, a hit must not touch word characters on either side.
    bool findFromStart(QStringView what, bool wholeWord = false);
    bool findFromCaret(QStringView what, bool wholeWord = false);

    // Selects the word at the caret (the run of word characters the caret stands in or
    // right after) and puts the caret at its end; with no word there the selection is empty.
    void selectWord();
    // The start of the next run of word characters after the caret, crossing line ends;
    // the end of the text when there is none.
    qsizetype nextWordStart() const;

    // The rest of the caret line is selected (line break excluded) and the caret goes to
    // the end of the line.
    void selectToEndOfLine();
    // Steps to the next word after the caret and selects it; false (caret unmoved) when
    // there is no further word.
    bool selectNextWord();

    // Replaces the selection (or inserts at the caret) and puts the caret after the new text.
    void replaceSelection(QStringView with);

    int lineAt(qsizetype pos) const;  // 1-based line of a position
    int caretLine() const { return lineAt(caret_); }
    int lineCount() const;
    qsizetype lineStart(int line) const;  // position of the first character of a 1-based line
    qsizetype lineEnd(int line) const;    // position of the line's break (or the text end)

    static bool isWordChar(QChar c);

private:
    bool findFrom(qsizetype from, QStringView what, bool wholeWord);
    void buildLineTable() const;

    QString text_;
    qsizetype caret_ = 0;
    qsizetype selStart_ = 0;
    qsizetype selEnd_ = 0;
    mutable QList<qsizetype> lineStarts_;  // built on demand, dropped when the text changes
    mutable bool lineTableValid_ = false;
};

// Blanks the comments of a text (the joined form), as the older check needs it.
// typeOfErasing: 0 both kinds, 1 block comments only, 2 line comments only; any other
// value changes nothing. Closed block comments, their marks included, become spaces (line
// breaks stay, so every line keeps its number); a "/*" with no "*/" after it stays. Line
// comments lose everything after their "//" up to the line end; the "//" stays. Comments
// are found by plain search, so comment marks inside strings count too.
void overwriteWithoutCommentary(TextCursor& cursor, int typeOfErasing);
QString textWithoutCommentary(QStringView joinedText, int typeOfErasing);

}  // namespace vx
