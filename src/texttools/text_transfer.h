#pragma once
// The Text Ex-Importer's transfer: the player-visible texts of scripts out to a plain list,
// one text per line, and the lines of such a list back into the same places. The match is
// purely by position, so the scripts must not change between export and import; an import
// whose list has another number of lines than there are places is refused as a whole.
//
// Two kinds of place hold a text:
// - Keyword places. The words of the script (runs of word characters, comments and strings
//   included) are visited in order; a word equal to one of the twelve keywords, in any
//   letter case, opens a place in the rest of its line: the text between the first two
//   double quotes there. A rest of line without two quotes, or with nothing between them,
//   holds no text and is skipped by export and import alike. The walk goes on at the next
//   line, so only the first keyword of a line counts.
// - Comment places. Every "AI_Output" found by plain search (any letter case, also inside
//   longer words) is followed by the next "//", on its line or a later one; the place is the
//   rest of that line after the "//", leading space included, and may be empty. The search
//   goes on after that line. A match with no "//" after it ends the search.
//
// Keyword texts go into script strings, so the import removes every double quote from the
// lines it writes there; comment texts keep theirs.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vx {

// The twelve keywords: description, name, string, Info_AddChoice, B_LogEntry, PrintScreen,
// AI_PrintScreen, WriteTeacherNote, Doc_PrintLine, Doc_PrintLines, mDoc_PrintLine,
// mDoc_PrintLines.
const QStringList& transferKeywords();
// The index of the keyword equal to `word` ignoring letter case; -1 for none.
int IsOneOfThem(QStringView word);

struct TextPlace {
    qsizetype Start = 0;
    qsizetype Length = 0;
    bool operator==(const TextPlace&) const = default;
};

QList<TextPlace> keywordPlaces(QStringView text);
QList<TextPlace> commentPlaces(QStringView text);

enum class TransferKind {
    Keywords,  // keyword places only
    Comments,  // comment places only ("basic" transfer)
    Full,      // keyword places of all scripts, then comment places of all scripts
};

// The texts of the places of all scripts, in script order (with Full: all keyword texts,
// then all comment texts).
QStringList exportTexts(const QStringList& scripts, TransferKind kind);

// The number of places an import over these scripts fills.
int countPlaces(const QStringList& scripts, TransferKind kind);

// The lines of a list as the import reads them: split at every line break; one line break
// at the very end starts no further line; an empty list has no lines.
QStringList transferListLines(const QString& list);

// The list as the window shows it: every text ends with `lineBreak`, the last one too, so
// that transferListLines gives back exactly these texts (an empty last text, or a single
// empty text, included).
QString transferListText(const QStringList& texts, const QString& lineBreak);

struct TransferImport {
    bool Ok = false;
    int ListLines = 0;      // lines of the list
    int Places = 0;         // places in the scripts
    // Refused although the numbers match: the first line of the list (from 0) that would not
    // be written because its place lies inside another place, and that differs from what
    // that place holds; -1 for none.
    int UnplacedLine = -1;
    QStringList Scripts;    // the scripts with the texts written (unchanged when !Ok)
    QStringList List;       // the list as written (double quotes removed from keyword texts)
};

// Writes the list back. Refused (Ok false, nothing changed) when the number of lines differs
// from the number of places. Each text goes into the place the export read it from: the
// places are found in the scripts before anything is written. Where a comment found by plain
// search starts inside a string, the string's text is written and the comment's is not; a
// keyword's place inside a comment is replaced with the comment's text. The line that is not
// written so must hold the text its place holds (for a keyword in a comment, the comment's
// line may carry it instead); else the import is refused and UnplacedLine names it.
TransferImport importTexts(const QStringList& scripts, const QStringList& listLines, TransferKind kind);

// The smallest replacement that turns `from` into `to`, so that an import touches only what
// changed: the common start and end stay, and a surrogate pair is never split.
struct TextReplacement {
    qsizetype Start = 0;
    qsizetype Length = 0;  // characters of `from` replaced
    QString Text;
    bool operator==(const TextReplacement&) const = default;
};
TextReplacement smallestReplacement(QStringView from, QStringView to);

}  // namespace vx
