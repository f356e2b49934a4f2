#pragma once
// The word lexer of the spell checker and the word rules around it.
//
// The lexer walks a script with the shared four-state scanner (code, line comment, block
// comment, string) and collects the words of the parts the user chose. Its character
// classes are those of the UTF-8 text: word characters are "0".."9", "A".."Z", "a".."z",
// "_" and every character above 127; "#", "$", "%", "&", "`" and "~" are skipped inside a
// word ("abc#def" is the word "abcdef"); an apostrophe joins two words ("don't") but ends one
// that no word character follows ("dogs'"); every other character, tabs and control
// characters included, separates words. A word of a single byte is never tested.

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>

namespace vx {

// Which parts of a text are checked.
struct SpellParts {
    bool code = false;           // outside comments and strings
    bool strings = false;        // between double quotes
    bool blockComments = false;  // "/*" ... "*/"
    bool lineComments = false;   // "//" to the line end
    static SpellParts all() { return {true, true, true, true}; }
};

struct SpellWord {
    QString text;
    int line = 0;  // 1-based line of the word's last character
    bool operator==(const SpellWord&) const = default;
};

constexpr bool isSpellWordChar(char16_t c)
{
    return c >= 0x80 || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'_';
}
// Characters that are neither word characters nor separators: a word goes on across them.
constexpr bool isSpellSkippedChar(char16_t c)
{
    return c == u'#' || c == u'$' || c == u'%' || c == u'&' || c == u'`' || c == u'~';
}

// The words to test, in text order (a word may come more than once), of the lines
// firstLine..lastLine (1-based, both included). The text is scanned from its start, so a
// block comment or string opened above firstLine is known as such; scanning stops after
// lastLine. Line breaks may be CR LF, LF or CR. A text that is the rest of a longer one
// starts inside a block comment when `inBlockComment` is set; `endsInBlockComment`, when
// given, receives whether one is open at the end of what was scanned.
QList<SpellWord> spellWords(QStringView text, const SpellParts& parts, int firstLine, int lastLine,
                            bool inBlockComment = false, bool* endsInBlockComment = nullptr);
// The distinct words of the same lines, appended to `words` in the order they first come:
// those in `seen` are left out, and the others added to it. When `stop`, looked at every few
// thousand characters, is set, the scan ends early: not all of them come.
void addDistinctSpellWords(QStringView text, const SpellParts& parts, int firstLine, int lastLine,
                           QSet<QString>& seen, QStringList& words, bool inBlockComment = false,
                           bool* endsInBlockComment = nullptr, const std::atomic<bool>* stop = nullptr);

// Whether a block comment is open at the end of `utf8` when one was open at its start
// (`open`). Strings and line comments end with their line, so this is all one line hands to
// the next: `utf8` is meant to end with a line break (or with the text). The same rules as
// spellWords, over the bytes as they lie.
bool spellBlockCommentOpenAfter(QByteArrayView utf8, bool open);

// The words to mark as the marks look for them: UTF-8, each once.
using SpellTerms = QSet<QByteArray>;
SpellTerms spellTerms(const QStringList& words);

// Byte ranges (start, length) of the whole-word occurrences of `terms` in UTF-8 text, in text
// order. A word is a run of word bytes; runs joined by single apostrophes ("l'homme") are
// words too, as is each part of them.
QList<QPair<int, int>> spellMarkRanges(QByteArrayView utf8, const SpellTerms& terms);

// A word under the mouse and its joins across apostrophes, in bytes of a UTF-8 line.
struct SpellWordRange {
    int start = 0;
    int end = 0;
    int joinedLeft = 0;   // bytes joined on the left (the apostrophe included), 0 for none
    int joinedRight = 0;  // the same on the right
    bool isEmpty() const { return end <= start; }
};
// The run of word bytes that `pos` stands in, or that ends right before it; then, when an
// apostrophe stands right before (after) it and word bytes before (after) that, the range
// grows over them.
SpellWordRange spellWordAt(QByteArrayView line, int pos);

}  // namespace vx
