#pragma once
// Tokenizer of Daedalus scripts: UTF-8 text in, style runs out.
//
// Styling works line by line. The only thing one line hands to the next is whether a block
// comment is still open (and which kind), so the editor can restart styling at any line when
// it stored the state at the end of the line before.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vx {

// Classes of the Daedalus highlighter. Default covers blanks; identifiers are words found in
// none of the three lists. Both take the editor's text colour.
enum class DaedalusStyle : int {
    Default = 0,
    Comment = 1,
    Constant = 2,
    Keyword = 3,
    Number = 4,
    Object = 5,
    String = 6,
    Symbol = 7,
    Identifier = 8,
};
constexpr int DaedalusStyleCount = 9;

// State at the end of a line.
enum class DaedalusLineState : int {
    Normal = 0,
    SlashStarComment = 1,  // inside /* ... */
    ParenStarComment = 2,  // inside (* ... *)
};

// A stretch of bytes [start, start + length) of one style.
struct StyleRun {
    int start = 0;
    int length = 0;
    DaedalusStyle style = DaedalusStyle::Default;
    bool operator==(const StyleRun&) const = default;
};

// The three word lists of the highlighter, matched on upper-cased words. A word is looked up
// in the keywords first, then the constants, then the objects; the first list holding it wins,
// so the lists are kept disjoint when they are filled.
class DaedalusWordLists {
public:
    DaedalusWordLists();  // the keywords only

    // The fixed keyword list of the language.
    static const QStringList& Keywords();

    void setConstants(const QStringList& words);
    void setObjects(const QStringList& words);
    // Reads "daedalus_constants.txt" and "daedalus_objects.txt" from a data folder ('/'-terminated).
    // A missing file leaves that list empty. Returns false when either file could not be read.
    bool loadFromFolder(const QString& dataFolder);

    DaedalusStyle classify(QByteArrayView word) const;  // Keyword, Constant, Object or Identifier

    int constantCount() const { return int(constants_.size()); }
    int objectCount() const { return int(objects_.size()); }

private:
    QSet<QByteArray> keywords_;
    QSet<QByteArray> constants_;
    QSet<QByteArray> objects_;
};

// Reads one word per line from a UTF-8 text file; blank lines are skipped, surrounding blanks trimmed.
QStringList readWordListFile(const QString& path, bool* ok = nullptr);

// Styles one line (without its line break; a trailing "\r" is tolerated) that starts in the
// given state. Runs are appended with offsets relative to the start of the line; adjacent
// bytes of the same style share one run. Returns the state at the end of the line.
DaedalusLineState styleDaedalusLine(QByteArrayView line, DaedalusLineState state,
                                    const DaedalusWordLists& words, QList<StyleRun>& runs);

// Styles a whole text (any mix of "\n", "\r\n"); offsets are relative to the start of the text,
// line breaks get the Default style (or Comment inside a block comment).
QList<StyleRun> styleDaedalusText(QByteArrayView text, const DaedalusWordLists& words,
                                  DaedalusLineState state = DaedalusLineState::Normal);

}  // namespace vx
