#pragma once
// The syntax checks of a script and the result list they write into.
//
// The result list is a list of text lines with, parallel to it, one TSyntaxItem per line
// saying which file and line a double click on it opens. The blocks of a search (a block for
// each of many thousand files, tens of thousands of matches for a common word) are kept as the
// search found them, and their texts and links are made when they are asked for. The checks
// write into a ResultList; the main window shows its lines.

#include "editor/text_search.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

namespace vx {

// Texts come from the loaded language file by line number.
using LangFn = std::function<QString(int)>;

// One line of a result list: the file and the 1-based line it points to; Line -1 when
// the result line is no link.
struct TSyntaxItem {
    QString FileNamePath;
    qint32 Line = -1;
    bool operator==(const TSyntaxItem&) const = default;
};
using TSyntaxItems = QList<TSyntaxItem>;

// The result lines and their links, always of the same length.
class ResultList {
public:
    // Every line, made now.
    QStringList lines() const;
    // Line `i`, made now.
    QString line(qsizetype i) const;
    // Lines [from, size()) joined by LF into one string.
    QString joinedFrom(qsizetype from) const;
    // Lines [from, to) the same way.
    QString joined(qsizetype from, qsizetype to) const;
    // The length of line `i` in UTF-16 units.
    qsizetype lineSize(qsizetype i) const;
    // The link of every line (made up to the last line when asked for), and of line `i`.
    const TSyntaxItems& items() const;
    TSyntaxItem item(qsizetype i) const;
    qsizetype size() const { return rows_.size(); }

    // A line that points into a file.
    void addLine(const QString& text, qint32 line, const QString& fileNamePath);
    // The block of a search in one file: its two heading lines (the file's name with the count
    // of its matches, its folder: see searchFileHeading) and a line per match that points to
    // its line of the file ("(<word> <line>) <text>", see searchMatchLine). A search of many
    // small files adds a block for each: the block keeps what it was given, and its lines are
    // made only when they are asked for, with the words of `lang`, taken now and again at
    // retranslate().
    void addMatches(const QString& fileNamePath, const LineMatches& matches, LangFn lang);
    // A line that is no link.
    void addVoid(const QString& text);
    // A line that is no link and says how a run went (its totals, that it was stopped, which
    // file it checked or searched): made by `make` now, and made again by retranslate() when
    // the interface's language changes.
    void addSummary(std::function<QString()> make);
    // Makes the summary lines and the words of the match lines again; true when one of them
    // reads differently now.
    bool retranslate();
    void clear();

    // The two header lines of the file now being checked, once per check run.
    void addFileName(const QString& fileNamePath, const LangFn& lang);

    // Set when the header lines of the file now being checked are in the list.
    bool FileNameAdded = false;

    // Changes at every clear, so that a view knows when to start afresh.
    quint64 generation() const { return generation_; }

private:
    void addText(const QString& text, const TSyntaxItem& link);

    quint64 generation_ = 0;
    // A line is a text of its own (block -1: texts_[index]) or a line of the block of a search
    // (matches_[block]): a heading (index FileHeadingRow or FolderHeadingRow) or match `index`.
    struct Row {
        qint32 block = -1;
        qint32 index = 0;
    };
    static constexpr qint32 FileHeadingRow = -2;
    static constexpr qint32 FolderHeadingRow = -1;
    struct Matches {
        QString fileNamePath;
        LineMatches matches;
        LangFn lang;
        // The words of its lines as they were last taken.
        QString fileWord;
        QString folderWord;
        QString lineWord;
        bool takeWords();  // true when one of them reads differently now
    };
    void appendBlockLine(QString& out, const Row& r) const;
    qsizetype blockLineSize(const Row& r) const;
    QList<Row> rows_;
    QStringList texts_;
    TSyntaxItems textLinks_;  // beside texts_
    QList<Matches> matches_;
    mutable TSyntaxItems SyntaxItems;  // the links of rows_[0, SyntaxItems.size())
    QList<QPair<qsizetype, std::function<QString()>>> summaries_;  // line index, maker
};

// One AI_Output call met by the full check.
struct TOutputItem {
    QString Name;      // the output-unit name: the text of the call's last string
    QString NameUp;    // Name in upper case
    qint32 Line = 0;   // line of the word AI_Output
    QString Text;      // the line comment after the call, after "//", leading spaces kept
    QString FileName;  // full path of the checked file
};

// The AI_Output calls of one check, or of all files of one Advanced Syntax Check run,
// with an index by name for the reuse test. A run over a whole game meets tens of
// thousands of calls, so their names and comments are kept one after another in large
// blocks rather than in a string each; an item is put together when it is asked for.
class TOuputItems {
public:
    TOuputItems() = default;
    TOuputItems(const TOuputItems&) = delete;  // the index holds views into the blocks
    TOuputItems& operator=(const TOuputItems&) = delete;

    // Empties the list; the memory is kept for the next check.
    void clear();
    qsizetype size() const { return calls_.size(); }
    bool isEmpty() const { return calls_.isEmpty(); }
    TOutputItem at(qsizetype i) const;
    TOutputItem last() const { return at(calls_.size() - 1); }
    QList<TOutputItem> items() const;

    // A new call, at `line` of the file `fileName`; its name and text follow.
    void append(qint32 line, const QString& fileName);
    void setLastName(QStringView name);
    void setLastText(QStringView text);

    // The reuse test of the newest item L: among the earlier items, newest first, the
    // first with L's upper-case name and another comment text; -1 when there is none.
    // Items with the same name and the same text are passed over. L is final from then
    // on: it is in the index, and a later name or text for it is not taken.
    qsizetype findEarlierWithOtherText();

private:
    // Texts kept one after another in blocks that never move, so that a view of one stays
    // valid until clear(). The blocks are kept for the next check (up to a bound), as a
    // list keeps its capacity: the window checks again and again with one TOuputItems.
    class TextBlocks {
    public:
        QStringView add(QStringView text);
        // Room for `size` units, to be filled by the caller.
        char16_t* room(qsizetype size);
        // The last `size` units of the newest room() are not used after all.
        void giveBack(qsizetype size);
        void clear();

    private:
        std::vector<std::unique_ptr<char16_t[]>> blocks_;  // all of one size
        std::size_t inUse_ = 0;                             // blocks_ [0, inUse_) hold texts
        std::vector<std::unique_ptr<char16_t[]>> large_;   // one text longer than a block each
        char16_t* next_ = nullptr;
        qsizetype free_ = 0;
        bool lastWasLarge_ = false;  // the newest room() is in large_
    };

    struct Call {
        QStringView name;
        QStringView nameUp;
        QStringView text;
        qint32 line = 0;
        qint32 file = 0;  // index in files_
        // The newest earlier item of this name in a run with another text, as it stood
        // when this item was indexed; -1 for none.
        qint32 prevRun = -1;
    };

    // The uses of one name form runs of consecutive uses with one text; consecutive runs
    // differ in their text. The test needs only the newest run and the one before it: the
    // newest item of each (the newest run's text is that item's text; the run before it is
    // that item's prevRun). A slot of the index holds the newest item of one upper-case
    // name, with the name's hash; the name itself is read from the item only when the
    // hashes agree. Nearly every name of a game is met once, so the index is mostly
    // inserts, and its slots are small to keep it in cache.
    struct NameSlot {
        quint32 hash = 0;
        qint32 lastIndex = -1;  // newest item of the name; -1 for a free slot
    };
    static quint32 hashOf(QStringView nameUp);
    // The slot of `nameUp` (of hash `hash`), a free one (taken by the caller) when the name
    // is new.
    NameSlot& slotOf(QStringView nameUp, quint32 hash);
    void addUse(NameSlot& r, qsizetype index);
    void indexUpTo(qsizetype end);

    TextBlocks texts_;
    QList<Call> calls_;
    QStringList files_;
    qsizetype indexed_ = 0;  // items below this index are in byName_
    std::vector<NameSlot> byName_;  // open addressing; a power of two, at most 3/4 used
    qsizetype named_ = 0;       // slots in use
    // The hash of the newest item's upper-case name, known when its name is set: its slot
    // is fetched into the cache while the rest of its line is read.
    quint32 newestHash_ = 0;
};

// Result-line texts.
QString progressLine(const QString& fileNamePath, const LangFn& lang);                 // F0
QString summaryLine(int errors, int warnings, const LangFn& lang);                      // S1 S2
QString fileNameOf(const QString& fileNamePath);
QString folderOf(const QString& fileNamePath);  // with its trailing separator

// The full check of a script. `editorText` is the editor's text in any line-break form.
// With `advanced` false (a user check of one file) the result list and `outputItems` are
// emptied first and the file's header is always written; with `advanced` true (one file
// of an Advanced Syntax Check run) the header is written with the first finding, earlier
// lines stay, and output-unit names are compared with those of the files checked before.
// Returns X = errors, Y = warnings.
QPoint SyntaxCheckA(QStringView editorText, const QString& fileNamePath, bool advanced, ResultList& results,
                    TOuputItems& outputItems, const LangFn& lang);

// The older quick check, which searches the whole text (comments and strings included)
// for unbalanced brackets, braces and quotes, braces not followed by ";" or else, and
// output-unit names used more than once. Same frame as SyntaxCheckA, without output items.
QPoint SyntaxCheck(QStringView editorText, const QString& fileNamePath, bool advanced, ResultList& results,
                   const LangFn& lang);

}  // namespace vx
