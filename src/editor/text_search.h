#pragma once
// The program's one text search: the options of the Search and Replace window and the rules
// they stand for, over any text that can be searched (a plain text here, an editor's
// document through its own target search in editor/ui/editor_search.h).
//
// Rules:
// - Match case: letters must match in case; otherwise case is ignored.
// - Whole word: the characters on both sides of a match must not be Daedalus word
//   characters (isDaedalusWordChar); the ends of the text count as non-word.
// - Where one search looks: the selection when Selected Only is on and something is
//   selected; else the whole text with Entire Scope; else from the start position to the end
//   (backwards: from the text's start up to the start position).
// - Backwards finds the last match of that range, otherwise the first.
// - An empty pattern matches nothing.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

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

// What a search runs over. Positions are the target's own units (UTF-16 code units of a
// text, bytes of an editor's document); the search only passes back positions it was given.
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

// A plain text as a search target.
class PlainTextTarget : public SearchTarget {
public:
    explicit PlainTextTarget(QString text) : text_(std::move(text)) {}
    const QString& text() const { return text_; }

    qsizetype length() const override { return text_.size(); }
    TextMatch occurrence(const QString& pattern, bool matchCase, qsizetype from, qsizetype to,
                         bool backwards) const override;
    QChar charBefore(qsizetype pos) const override;
    QChar charAt(qsizetype pos) const override;
    qsizetype nextPosition(qsizetype pos) const override { return pos + 1; }
    qsizetype previousPosition(qsizetype pos) const override { return pos - 1; }
    qsizetype replace(const TextMatch& match, const QString& with) override;

private:
    QString text_;
};

// One match of a run over a whole text: its 1-based line and the whole text of that line
// (in a replace run, as it reads right after this replacement).
struct LineMatch {
    int Line = 0;
    QString LineText;
    bool operator==(const LineMatch&) const = default;
};

struct WholeTextRun {
    QList<LineMatch> Matches;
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

    // Whether a match passes the whole-word rule (always true without Whole Word).
    bool passesWholeWord(const SearchTarget& target, const TextMatch& match) const;
    static bool isWordBoundary(QChar before, QChar after);

    // Replaces the match one search from `start` finds; returns the new text's range
    // (not found: nothing changed).
    TextMatch replaceNext(SearchTarget& target, const QString& with, qsizetype start, qsizetype selStart = 0,
                          qsizetype selEnd = 0) const;
    // Replace All: every match of the range a search from the start of the target covers,
    // each search moving past the previous replacement. Returns the number replaced.
    int replaceAll(SearchTarget& target, const QString& with, qsizetype selStart = 0, qsizetype selEnd = 0) const;

    // The run over one whole file or tab: every match from the start, forwards, each past the
    // previous one, with its line (line breaks: CR LF, LF or CR); with `replacement` each
    // match is replaced. The options are taken as forWholeTexts() gives them.
    WholeTextRun runOverText(const QString& text, const QString* replacement) const;

private:
    QString pattern_;
    TextSearchOptions options_;
};

}  // namespace vx
