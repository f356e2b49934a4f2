#pragma once
// The program's one text search: the options of the Search and Replace window and the rules
// they stand for, over any text that can be searched. A tab's text, an open tab in Search In
// Opened Files and a file in Search In Files are all searched here, as UTF-16 text
// (PlainTextTarget); an editor hands over its document's text (editor/ui/editor_search.h).
//
// Rules:
// - Match case: the pattern must stand in the text unit for unit.
// - Match case off: Unicode full case folding (the default folding, without the Turkic
//   rules). A match is a run of whole characters of the text whose folded forms, put
//   together, are the folded pattern: "Äpfel" finds "äpfel" and "ÄPFEL", "дом" finds "ДОМ",
//   "straße" finds "STRASSE" and "STRAẞE" (ß folds to "ss"), while "s" alone does not find
//   "ß" (a match never ends inside the fold of one character). Positions always refer to the
//   text as it stands.
// - Whole word: the characters on both sides of a match must not be word characters: the
//   Daedalus word characters (isDaedalusWordChar) and the letters and digits of every other
//   script, so that "дом" is no whole word in "домик"; the ends of the text count as non-word.
// - Where one search looks: the selection when Selected Only is on and something is
//   selected; else the whole text with Entire Scope; else from the start position to the end
//   (backwards: from the text's start up to the start position).
// - Backwards finds the last match of that range, otherwise the first.
// - Replace All replaces the matches one pass over the text as it stood finds (forwards: each
//   search starts after the previous match; backwards: each ends before the previous one).
// - An empty pattern matches nothing.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

namespace vx {

struct TextSearchOptions {
    bool MatchCase = false;
    bool WholeWord = false;
    bool Backwards = false;
    bool EntireScope = false;   // the whole text instead of from the caret
    bool SelectedOnly = false;  // only inside the selection
    bool Prompt = false;        // kept to mirror the window's check boxes; nothing asks

    bool operator==(const TextSearchOptions&) const = default;

    // The options of a run over whole files or tabs: forwards from the start of each text,
    // without Entire Scope, Selected Only and Backwards, so that every search moves past the
    // previous match.
    TextSearchOptions forWholeTexts() const;
};

// A match as [start, end) in the units of its target; start -1 when nothing was found.
struct TextMatch {
    qsizetype start = -1;
    qsizetype end = -1;
    bool found() const { return start >= 0; }
    bool operator==(const TextMatch&) const = default;
};

// What a search runs over. Positions are the target's own units; the search only passes
// back positions it was given or got from the target.
class SearchTarget {
public:
    virtual ~SearchTarget() = default;
    virtual qsizetype length() const = 0;
    // The first (backwards: the last) occurrence of `pattern` lying wholly inside [from, to),
    // by the letter-case rule only.
    virtual TextMatch occurrence(const QString& pattern, bool matchCase, qsizetype from, qsizetype to,
                                 bool backwards) const = 0;
    // The character ending just before `pos`, and the one starting at `pos`; QChar() outside.
    virtual QChar charBefore(qsizetype pos) const = 0;
    virtual QChar charAt(qsizetype pos) const = 0;
    // The position one character after / before `pos`.
    virtual qsizetype nextPosition(qsizetype pos) const = 0;
    virtual qsizetype previousPosition(qsizetype pos) const = 0;
    // Replaces [match.start, match.end) and returns where the new text ends.
    virtual qsizetype replace(const TextMatch& match, const QString& with) = 0;
};

// A text as a search target: positions are UTF-16 units, letter case follows the folding rule
// above.
class PlainTextTarget : public SearchTarget {
public:
    explicit PlainTextTarget(QString text) : text_(std::move(text)) {}
    const QString& text() const { return text_; }

    qsizetype length() const override { return text_.size(); }
    TextMatch occurrence(const QString& pattern, bool matchCase, qsizetype from, qsizetype to,
                         bool backwards) const override;
    QChar charBefore(qsizetype pos) const override;
    QChar charAt(qsizetype pos) const override;
    qsizetype nextPosition(qsizetype pos) const override;
    qsizetype previousPosition(qsizetype pos) const override;
    qsizetype replace(const TextMatch& match, const QString& with) override;

private:
    QString text_;
    mutable QString foldedFor_;  // the pattern whose fold is kept
    mutable QString folded_;
    mutable std::vector<char16_t> upper_;  // the fold in upper case, when it is all ASCII
    // With upper_: the unit of U+0080..U+00FF that can be part of a match (its fold stands in
    // the pattern's), 0 for none; 0xFFFF when every one of them is looked at.
    mutable char16_t latin1InMatch_ = 0xFFFF;
};

// The case fold of a text under the rule above.
QString foldedCase(QStringView text);

// One match of a run over a whole text: its 1-based line and the text of that line (in a
// replace run, as it reads right after this replacement). A line longer than ShownLineMax
// characters is shown as the part around the match, with "…" where it is cut.
struct LineMatch {
    int Line = 0;
    QString LineText;
    bool operator==(const LineMatch&) const = default;
};

constexpr qsizetype ShownLineMax = 2000;
constexpr qsizetype ShownBeforeMatch = 500;  // of a long line: characters shown before the match

// The matches of a run over one whole text, each with its line as LineMatch has it. A text with
// a common word holds tens of thousands of them: their line texts lie one after another in one
// string, and a match on the line of the match before it, shown whole, shares that text, so
// that a match costs no string of its own. Copies share the data. Most texts with a match
// have just one: it is held in place, and only the matches after it in a list of their own.
class LineMatches {
public:
    qsizetype size() const { return first_.size < 0 ? 0 : 1 + more_.size(); }
    bool isEmpty() const { return first_.size < 0; }
    int line(qsizetype i) const { return entry(i).line; }
    QStringView lineText(qsizetype i) const
    {
        const Entry& e = entry(i);
        return QStringView(texts_).sliced(e.from, e.size);
    }
    LineMatch at(qsizetype i) const { return {line(i), lineText(i).toString()}; }
    QList<LineMatch> toList() const;

    // A match on line `line` shown as `text`, with "…" before and after it where asked.
    void append(int line, QStringView text, bool cutBefore = false, bool cutAfter = false);
    // A match on the line of the match before it, shown as that one is.
    void appendOnLineBefore();
    // Gives back the room kept for more.
    void squeeze();
    void clear();
    bool operator==(const LineMatches& other) const { return toList() == other.toList(); }

private:
    struct Entry {
        int line = 0;
        qsizetype from = 0;
        qsizetype size = -1;  // -1: no match
    };
    void add(const Entry& e);
    const Entry& entry(qsizetype i) const { return i == 0 ? first_ : more_.at(i - 1); }
    QString texts_;
    Entry first_;
    QList<Entry> more_;
};

struct WholeTextRun {
    LineMatches Matches;
    QString Text;  // the text after the replacements (the input when nothing was replaced)
};

class TextSearch {
public:
    TextSearch(QString pattern, TextSearchOptions options);

    const QString& pattern() const { return pattern_; }
    const TextSearchOptions& options() const { return options_; }
    bool isEmpty() const { return pattern_.isEmpty(); }

    // The range [lo, hi) one search looks in, for a target of `length` units searched from
    // `start`, with the selection [selStart, selEnd) (empty for none).
    struct Range {
        qsizetype lo = 0;
        qsizetype hi = 0;
    };
    Range range(qsizetype length, qsizetype start, qsizetype selStart, qsizetype selEnd) const;

    // The first (backwards: last) match inside [lo, hi) that passes the whole-word rule.
    TextMatch findIn(const SearchTarget& target, qsizetype lo, qsizetype hi) const;
    // One search from `start` with the selection given (see range()).
    TextMatch find(const SearchTarget& target, qsizetype start, qsizetype selStart = 0, qsizetype selEnd = 0) const;
    // The matches Replace All takes, in text order.
    QList<TextMatch> findAll(const SearchTarget& target, qsizetype selStart = 0, qsizetype selEnd = 0) const;

    // Whether a match passes the whole-word rule (always true without Whole Word).
    bool passesWholeWord(const SearchTarget& target, const TextMatch& match) const;
    static bool isWordBoundary(QChar before, QChar after);

    // Replaces the match one search from `start` finds; returns the new text's range
    // (not found: nothing changed).
    TextMatch replaceNext(SearchTarget& target, const QString& with, qsizetype start, qsizetype selStart = 0,
                          qsizetype selEnd = 0) const;
    // Replace All: the matches of findAll(), each replaced. Returns the number replaced.
    int replaceAll(SearchTarget& target, const QString& with, qsizetype selStart = 0, qsizetype selEnd = 0) const;

    // The run over one whole file or tab: every match from the start, forwards, each past the
    // previous one, with its line (line breaks: CR LF, LF or CR); with `replacement` each
    // match is replaced. The options are taken as forWholeTexts() gives them.
    WholeTextRun runOverText(const QString& text, const QString* replacement) const;

    // The longest stretch of text one match can cover, in UTF-16 units.
    qsizetype longestMatch() const;

private:
    QString pattern_;
    TextSearchOptions options_;
};

// The search run over a text handed over in pieces (a large file read block by block): the
// same matches and lines as runOverText() without replacement gives for the whole text,
// while holding only the lines not searched yet. A line longer than about `longLine`
// characters is searched in overlapping parts.
class PieceSearchRun {
public:
    explicit PieceSearchRun(const TextSearch& search, qsizetype longLine = qsizetype(1) << 20);

    void add(QStringView piece);
    void add(const QString& piece);  // the same, without a copy of a piece that is all there is held
    // The same with a piece that `write` puts straight at the end of the text held (a block
    // decoded into it, saving a copy). `write` returns false when it added nothing.
    template <class Write>
    bool addBy(Write&& write)
    {
        const qsizetype before = held_.size();
        if (!write(held_))
            return false;
        lastPiece_ = held_.size() - before;
        if (search_.isEmpty())
            held_.clear();
        else if (lastPiece_ > 0)
            searchHeld(false);
        return true;
    }
    // The text is complete: searches what is left.
    void finish();
    // The same with the text's last piece, searched to its end at once.
    void finish(const QString& lastPiece);
    // Starts over with an empty text.
    void reset();

    const LineMatches& matches() const { return matches_; }

private:
    void searchHeld(bool final);

    TextSearch search_;
    qsizetype lookahead_ = 0;  // text kept after the searched part, so a match there is decided
    qsizetype context_ = 0;    // text kept before it, for the word rule and long-line excerpts
    qsizetype longLine_ = 0;
    QString held_;
    qint64 heldStart_ = 0;     // position of held_[0] in the whole text
    qsizetype lastPiece_ = 0;  // units of the piece added last
    qsizetype from_ = 0;       // where the next search starts in held_
    qsizetype noBreakTo_ = 0;  // held_[from_, noBreakTo_) holds no line break
    qint64 counted_ = 0;       // line breaks before this position are counted
    qint64 lineStart_ = 0;     // start of the line holding counted_
    int line_ = 1;
    LineMatches matches_;
    int lineShownWhole_ = 0;  // the line of the last match when it was shown whole, else 0
};

}  // namespace vx

// A match is moved in memory as it stands when its list grows (a large file may give millions).
Q_DECLARE_TYPEINFO(vx::LineMatch, Q_RELOCATABLE_TYPE);
