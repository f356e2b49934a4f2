#pragma once
// Finding the output units of a mod: which script files are read, the scanner over their
// text (the shared four-state scanner of analysis/daedalus_scanner.h), the older scanner
// that works by text search ("Old"), and the searches for names used twice.
//
// The scanner (FindOutputsA) reads a script as the game's compiler does:
// - A whole word AI_Output (any letter case) outside comments and strings opens a call; the
//   unit's line is the line of that word. Words end at a space ( ) ; , = or a line break;
//   a tab does not end a word, so "AI_Output\t(" is still the call.
// - The first string literal after the word is the unit's name; later strings (a choice
//   text further down) do not change it. A string ends at its closing quote or at the line
//   end.
// - The line comment that follows the call is its text: everything after "//", leading
//   space kept. A call whose comment never comes keeps an empty text.
// - In the voice-set file SVM.D (any case) every string after the word INSTANCE is a unit
//   of its own, with the comment of its line as text. EXTERNALS.D and TRIALOGE.D are never
//   read.
// - When a call's comment ends, the unit is compared with the nearest earlier unit of the
//   same name (any case): the same text drops the new unit (a line used twice is written
//   once), another text is a conflict reported with two problem lines; both units stay.
// Line numbers: CR LF is one line break, every other CR or LF one break each.

#include "analysis/syntax_check.h"
#include "texttools/ou_data.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace vx {

// --- Files -------------------------------------------------------------------------------

// How a script is read, by its file name in any letter case.
enum class OuFileMode { Ordinary, VoiceSet, Skipped };
OuFileMode ouFileModeOf(const QString& path);

// The game's folders, found ignoring letter case below the game folder (no trailing '/').
QString ouContentFolder(const QString& gameFolder);   // _work/Data/Scripts/Content/
QString ouScriptsFolder(const QString& gameFolder);   // _work/Data/Scripts/
QString ouCutsceneFolder(const QString& gameFolder);  // _work/Data/Scripts/Content/Cutscene/

// False when the game folder does not exist; otherwise creates whatever is missing of the
// chain _work/Data/Scripts/Content/Cutscene and returns true.
bool RecreateCutsceneFolder(const QString& gameFolder);

// The script files (extension .d in any case) below `folder`, depth first, each folder's
// entries in case-insensitive name order; names beginning with "." are skipped and, with
// `excludeTestScripts`, every folder named Test_Skripts (any case).
QStringList ouScanFolder(const QString& folder, bool excludeTestScripts);

// The files Update OU reads: the scripts below Content/.
QStringList CreateFileList(const QString& gameFolder, bool excludeTestScripts);

// The files the dubbing check reads. With `onlyMainFiles` the dialogue folder
// Content/Story/Dialoge/ and, when `specialFiles` is set, each of its lines taken relative to
// _work/Data/Scripts/ that names an existing file not yet listed; otherwise the whole
// script tree _work/Data/Scripts/.
QStringList CreateListOfObjects(const QString& gameFolder, bool onlyMainFiles, bool excludeTestScripts,
                                const QStringList* specialFiles);

// --- Scanning ------------------------------------------------------------------------------

// The character scanner over the texts of one run. Units are appended to `data`; with a
// problem list, name conflicts are reported into it (a file's two header lines before its
// first problem). Units already in `data` take part in the comparison like new ones.
class OuScanner {
public:
    OuScanner(TOUData& data, ResultList* problems, LangFn lang);

    // Scans the text of one file (any line ends). Skipped files are not passed here.
    void scanText(QStringView text, const QString& path, OuFileMode mode);

    // Problem lines written so far.
    int problemsNum() const { return problemsNum_; }

    // The comparison of the newest unit with its nearest earlier namesake, run when the
    // unit's comment has ended (called by the scan itself).
    void completeLast();

private:
    void writeProblem(const QString& message, qint32 line, const QString& path, const QString& scanned);

    TOUData& data_;
    ResultList* problems_;
    LangFn lang_;
    int problemsNum_ = 0;
    QHash<QString, qsizetype> newestByName_;  // name key -> newest unit below indexed_
    qsizetype indexed_ = 0;
};

// The older scanner, by text search on each file's text (mode "Old"): each AI_Output found
// as a whole word takes the next pair of quotes as its name and the rest of the line after
// the next "//" as its text; in the voice-set file every pair of quotes after "instance".
// A unit whose name and text equal those of a unit already held is not added again; the
// line of a unit is the line of its comment. Writes no problem lines.
class OuOldScanner {
public:
    explicit OuOldScanner(TOUData& data) : data_(data) {}
    void scanText(QStringView text, const QString& path, OuFileMode mode);

private:
    void save(const QString& name, const QString& text, const QString& path, qint32 line);
    TOUData& data_;
    QSet<QString> held_;  // name key + '\0' + text of units below indexed_
    qsizetype indexed_ = 0;
};

// Every call of AI_Output in one script's text as the character scanner reads it (calls in
// comments and strings do not count), in order and none dropped: the first word after
// AI_Output (the speaker, as written), the first string after it (the unit's name) and the
// comment that follows (its text, leading space kept; empty when none comes).
struct OuCall {
    QString Speaker;
    QString Name;
    QString Text;
    qint32 Line = 0;  // 1-based line of the word AI_Output
    bool operator==(const OuCall&) const = default;
};
QList<OuCall> scanOutputCalls(QStringView text);

// Reading the files of a run.
struct OuScanHooks {
    // Before each file: its index in the list (from 0), the list's length and the path.
    std::function<void(int index, int count, const QString& path)> beforeFile;
    // After each file that counts as a progress step.
    std::function<void()> step;
};

struct OuScanOutcome {
    bool Ok = true;
    QString FailedPath;  // the file that could not be read
    QString Error;       // why
    int ProblemsNum = 0; // problem lines the character scanner wrote
};

// The number of progress steps a run over `files` makes (the skipped files make none; with
// the old scanner the voice-set file makes none either).
int ouProgressSteps(const QStringList& files, bool old);

// Reads each file (encoding detected; texts that are not valid UTF-8 are read in
// `ansiCodePage`) and scans it. A file that cannot be read ends the run: Ok is false and the
// units found so far stay in `data`.
OuScanOutcome FindOutputsA(const QStringList& files, TOUData& data, ResultList* problems, const LangFn& lang,
                           const QByteArray& ansiCodePage, const OuScanHooks& hooks = {});
OuScanOutcome FindOutputs(const QStringList& files, TOUData& data, const QByteArray& ansiCodePage,
                          const OuScanHooks& hooks = {});

// --- Names used twice ------------------------------------------------------------------------

// Reports every pair i < j of units with the same name key, in order of i, then j: one
// problem line each, linked to unit i, and one TProblemItem each. Returns the number of
// pairs (three namesakes give three).
int SearchForDoubles(const TOUData& data, ResultList& problems, TProblems& found, const LangFn& lang);

// The units with each name key once: the first of every name stays, in order.
TOUData firstOfEachName(const TOUData& data);

}  // namespace vx
