#pragma once
// Search and replace over many texts: the open tabs, or every file of a folder tree. Each
// text with matches writes one block into a result list (file heading, folder heading, one
// linked line per match); the caller ends the run with the summary line. Also the folder
// history of the Search and Replace window (data/src_fld.dat) and its drop-down list.
//
// A folder run goes a step at a time (FolderSearchRun), so that the window stays usable and
// the user can stop it; what was found up to then stays listed. A file is read block by
// block: the first block decides whether it is binary (then nothing more is read) and which
// encoding it is in, and a large text is searched block by block too.
//
// A replace run over a folder writes back only the files that got at least one replacement,
// in the encoding and with the byte-order mark they were read in, atomically. It never
// touches a binary file, nor a file whose text does not read back to the very bytes it came
// from (damaged UTF-16/UTF-32, invalid UTF-8 behind a mark): the result list names such a
// file instead. Every run searches forwards from the start of each text, past each match
// (TextSearchOptions::forWholeTexts), and does nothing for an empty pattern.

#include "editor/text_search.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vx {

using SearchLangFn = std::function<QString(int)>;

// Language lines of the result lines and the summary.
constexpr int LineSearchFile = 207;
constexpr int LineSearchFolder = 741;
constexpr int LineSearchLine = 198;
constexpr int LineSearching = 858;
constexpr int LineNotWrittenEncoding = 1001;
constexpr int LineNotWrittenDamaged = 1026;
constexpr int LineSearchStopped = 1027;

// Where a run writes its lines: the block of one file with matches (its two headings, then a
// line per match that links to its line of the file, "(⟨198⟩ line) text": searchBlockLines;
// a list makes them where they are shown), or a plain line. A plain line holds words of the
// interface's language (a file left unwritten): it comes as its maker, which a list that
// outlives the run calls again when the language changes.
using SearchLineMaker = std::function<QString()>;
struct SearchResultSink {
    std::function<void(const QString& fileNamePath, const LineMatches& matches)> addMatches;
    std::function<void(SearchLineMaker make)> addVoid;  // (the maker handed on, not copied)
};

// ⟨207⟩: "name". (count)
QString searchFileHeading(QStringView fileName, int count, const SearchLangFn& lang);
// ⟨741⟩: "folder/" (of a folder ending with '/').
QString searchFolderHeading(QStringView folder, const SearchLangFn& lang);
// The same of the file at `fileNamePath`, with the word of line 207 or 741 given, appended to
// `out`; and their lengths in UTF-16 units.
void appendSearchFileHeading(QString& out, const QString& word, QStringView fileNamePath, int count);
void appendSearchFolderHeading(QString& out, const QString& word, QStringView fileNamePath);
qsizetype searchFileHeadingSize(const QString& word, QStringView fileNamePath, int count);
qsizetype searchFolderHeadingSize(const QString& word, QStringView fileNamePath);
// (⟨198⟩ line) text
QString searchMatchLine(int line, QStringView lineText, const SearchLangFn& lang);
// The same with the word of line 198 given, appended to `out`.
void appendSearchMatchLine(QString& out, const QString& lineWord, int line, QStringView lineText);
// Its length in UTF-16 units.
qsizetype searchMatchLineSize(const QString& lineWord, int line, QStringView lineText);
// ⟨859⟩ M⟨593⟩ S⟨594⟩. ⟨860⟩ found ⟨861⟩ searched ⟨862⟩. (the lines beside a count in its form)
QString searchSummaryLine(int minutes, int seconds, int found, int searched, const SearchLangFn& lang);

// The block of one text: nothing when it has no match.
void writeSearchBlock(const QString& fileNamePath, const LineMatches& matches, const SearchResultSink& sink);
// The lines of that block: the file heading, the folder heading and a line per match.
QStringList searchBlockLines(const QString& fileNamePath, const LineMatches& matches, const SearchLangFn& lang);

struct FilesSearchRequest {
    QString Pattern;
    QString Replacement;
    bool Replace = false;
    TextSearchOptions Options;
    bool OnlyDFiles = true;
    bool SubFolders = true;      // folder runs
    QByteArray AnsiCodePage;     // folder runs: for files that are not Unicode
};

struct FilesSearchStep {
    int Index = 0;  // 1-based
    int Count = 0;
    QString FileName;
    QString Folder;  // ending with '/'
};

struct FilesSearchHooks {
    std::function<void(const FilesSearchStep&)> beforeFile;
    std::function<void()> afterFile;  // once per searched text (the progress bar's step)
    std::function<void(int listed)> listing;  // folder runs: files listed so far, while the folder is walked
    std::function<void(qint64 done, qint64 size)> reading;  // folder runs: bytes of a large file searched so far
};

struct FilesSearchTotals {
    int Found = 0;     // matches (replacements in a replace run)
    int Searched = 0;  // texts searched
    int Written = 0;   // files written back
    QStringList WrittenFiles;  // their paths, in the order they were written
    bool Finished = true;    // false when the run ended early
    bool Cancelled = false;  // the user stopped it
    QString Error;     // why the run ended early on a file: the file and the reason
};

// One open tab's text.
struct OpenedTabText {
    QString FilePath;  // folder, ending with '/'
    QString FileName;
    QString Text;
};

// Search In Opened Files: the tabs' texts as they stand; only searches. With Only .D Files a
// tab whose name has another extension is passed over and not counted.
FilesSearchTotals searchOpenedTabs(const QList<OpenedTabText>& tabs, const FilesSearchRequest& request,
                                   const FilesSearchHooks& hooks, const SearchResultSink& sink,
                                   const SearchLangFn& lang);

// The files a folder run takes, in order: the folder walk (see platform/folder_walk.h) with
// symbolic links to folders left alone; with Only .D Files only names ending in ".d" (any case).
QStringList filesOfSearchFolder(const QString& folder, bool subFolders, bool onlyDFiles);

// Search In Files / Replace In Files over a folder, a step at a time: first the folder walk,
// then file by file (a large file block by block). Every listed file counts as searched when
// its turn comes; one that is gone by then is passed over, and so is a binary one. A file
// that cannot be read, or written back, ends the run (Finished false, Error set); so does
// cancel() or stopAfterCurrentFile() (Cancelled set). The blocks written so far stay.
class FolderSearchRun {
public:
    FolderSearchRun(const QString& folder, FilesSearchRequest request, FilesSearchHooks hooks, SearchResultSink sink,
                    SearchLangFn lang);
    ~FolderSearchRun();
    FolderSearchRun(const FolderSearchRun&) = delete;
    FolderSearchRun& operator=(const FolderSearchRun&) = delete;

    // Works on for about `budget` (one step at least); false once the run is over.
    bool step(std::chrono::milliseconds budget);
    // The run ends before its next step; a file it is reading is left as it is.
    void cancel();
    // The run ends once the file it is in is done (written back, in a replace run), at once
    // when it is in none.
    void stopAfterCurrentFile();
    bool done() const;
    const FilesSearchTotals& totals() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// A whole folder run at once.
FilesSearchTotals searchFolder(const QString& folder, const FilesSearchRequest& request, const FilesSearchHooks& hooks,
                               const SearchResultSink& sink, const SearchLangFn& lang);

// The first block of a file (FileHeadBytes) decides whether it is binary: one of its first
// 8 KB is a zero byte, unless it is UTF-16 or UTF-32 text (with a byte-order mark, or
// recognised without one, see encodingFromHead()).
constexpr qint64 FileHeadBytes = 64 * 1024;
constexpr qint64 FileBlockBytes = 1024 * 1024;
bool looksBinary(const QByteArray& head);

// The bytes of `text` in the form `original` was read in: the same byte-order mark and
// encoding. A file of plain ASCII bytes (read as UTF-8) is written in the ANSI code page,
// as the editor saves scripts, unless that code page cannot hold the text. Nothing when the
// encoding cannot hold the text.
std::optional<QByteArray> encodeAsRead(const QString& text, const QByteArray& original, const QByteArray& ansiCodePage);

// --- folder history ---

inline const QString FileNameSearchFolders = QStringLiteral("src_fld.dat");
constexpr int SearchFolderHistoryCapacity = 20;

// The entries of the history file, newest first (empty lines left out).
QStringList parseSearchFolderHistory(const QString& text);
// `folder` on top, equal entries kept, at most 20.
QStringList searchFolderHistoryAdded(QStringList history, const QString& folder);
// UTF-8, CR LF after every line.
QByteArray encodeSearchFolderHistory(const QStringList& history);

// The drop-down of the folder box: for the Gothic II folder and then the Gothic I folder, when
// it exists, the folder, its scripts folder and its story folder; then the history entries of
// at least 5 characters that exist as folders and are not listed yet.
QStringList searchFolderDropDown(const QStringList& history, const QString& gothic2, const QString& gothic1,
                                 const std::function<bool(const QString&)>& isFolder);

}  // namespace vx
