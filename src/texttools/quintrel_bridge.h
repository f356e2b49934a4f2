#pragma once
// The workbench's side of the letter-conversion tool (texttools/quintrel_tool.h): where the
// tool lies, how its version file reads, how the installed version compares with the newest
// one online, what the tool's status panel shows, and one run of the tool.
//
// A run goes through the program runner in a temporary folder of its own, so the program
// folder is never written and two runs never meet. The text is handed over as UTF-8, so no
// character is lost on the way. A run counts only when the tool ended normally within the
// time allowed, wrote a version file that reads, and left a text file that can be read;
// otherwise nothing of it is used and the result says why.

#include "analysis/syntax_check.h"
#include "app/version.h"
#include "gamefiles/game_folders.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QTemporaryDir;

namespace vx {

class ProgramRunner;

// The tool lies in the program folder under quintrelToolName().
QString quintrelToolPath(const QString& programFolder);

// What the version file says: major and minor version and the bitness text ("64").
struct QuintrelVersion {
    qint32 Major = 0;
    qint32 Minor = 0;
    QString Bitness;
    bool operator==(const QuintrelVersion&) const = default;
};

// Reads a version file: at least three lines (CR LF, LF or CR), lines 1 and 2 whole decimal
// numbers from 0 (blanks around them allowed), line 3 the bitness as text. Nothing for any
// other content: the tool then counts as not available.
std::optional<QuintrelVersion> parseQuintrelVersionFile(const QByteArray& bytes);

// True when the installed tool is older than the version online, comparing major, then
// minor version (1.10 comes after 1.9 and before 2.0). An online version with major 0 is
// unknown, and nothing is older than that.
bool isOlderQuintrel(const QuintrelVersion& installed, const TVersion& online);

// The package of a version online: the tool's download folder + "Quintrel" ("32" in a 32-bit
// build) + "_" + major + "_" + minor + ".zip".
QString quintrelPackageUrl(const QString& website, const TVersion& online, int bitness);

// What the status panel of the main window shows.
struct QuintrelStatus {
    QString Label3;              // caption line
    QString Label4;              // the tool and its version, or the download offer
    bool Label4IsLink = false;   // the download offer: hand cursor, link colour, opens Url
    bool Label5Enabled = false;  // "Download newer": a newer tool is offered (opens Url)
    bool Newer = false;          // the panel gets its third line
    QString Url;                 // the address offered; empty when none is
    bool ConvertEnabled = false; // the conversion buttons
    QString Label4Hint;          // why the tool did not answer (its hint)
    bool operator==(const QuintrelStatus&) const = default;
};

// `installed` is the version the tool reported, nothing when it is missing or has never
// answered. `silent` (with no version known) says why the tool, though it is there, gave no
// version: the panel then says that it did not answer rather than that it is missing.
// Language lines: 5 "not installed", 6 "Download", 7 "newer version available", 8 caption,
// 1107 "did not answer".
QuintrelStatus quintrelStatus(const std::optional<QuintrelVersion>& installed, const TVersion& online,
                              const QString& website, int bitness, const LangFn& lang, const QString& silent = {});

enum class QuintrelFailure {
    None,
    Missing,         // the tool's file is not there
    CannotStart,     // it could not be started (Detail: why)
    TimedOut,        // it ran longer than allowed and was ended
    Crashed,         // it ended abnormally
    ExitCode,        // it ended with another code than 0 (Detail: the code)
    NoVersionFile,   // it wrote no version file
    BadVersionFile,  // the version file does not read
    CannotHandOver,  // the text could not be written for it (Detail: why)
    NoText,          // the text file is gone or cannot be read afterwards (Detail: why)
};

struct QuintrelRun {
    QuintrelFailure Failure = QuintrelFailure::None;
    QString Detail;
    std::optional<QuintrelVersion> Version;  // the version file, when it read
    QString Text;                            // the converted text (conversions that succeeded)
    bool ok() const { return Failure == QuintrelFailure::None; }
};

// The user's line for a failure (language lines 1181-1189; `Detail` appended where given).
QString quintrelFailureText(const QuintrelRun& run, const LangFn& lang);

class QuintrelBridge {
public:
    static constexpr int DefaultTimeoutMs = 60000;

    // `ansiCodePage`: how a text the tool returns in another form than UTF-8 is read.
    QuintrelBridge(ProgramRunner& runner, QString toolPath, QByteArray ansiCodePage, int timeoutMs = DefaultTimeoutMs);

    bool installed() const;
    QuintrelRun queryVersion();
    // Direction true: "C->P" (Czech to the game form), false: "P->C".
    QuintrelRun convert(const QString& text, bool toPseudo);

private:
    QuintrelRun run(const QStringList& arguments, const QString& folder);
    // Why no run can start (the tool is missing, or `folder` could not be made), or nothing.
    std::optional<QuintrelRun> cannotRun(const QTemporaryDir& folder, QuintrelFailure noFolder) const;

    ProgramRunner& runner_;
    QString toolPath_;
    QByteArray ansiCodePage_;
    int timeoutMs_;
};

}  // namespace vx
