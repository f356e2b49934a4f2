#pragma once
// Update OU: the OU Updater's whole run from the scripts on disk to OU.CSL and OU.BIN in the
// game's Cutscene folder, with its problem list and summary. The window only passes its
// options and shows what comes back.

#include "analysis/syntax_check.h"
#include "texttools/ou_data.h"
#include "texttools/ou_files.h"
#include "texttools/ou_scanner.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vx {

struct OuUpdateOptions {
    bool WriteCsl = true;
    bool WriteBin = true;
    bool ExcludeTestScripts = true;
    bool Old = false;  // the older scanner and the same-name report
};

struct OuUpdateHooks {
    std::function<void(const QString& text)> status;  // the status line changes
    std::function<void(int maximum)> progressMaximum;
    OuScanHooks scan;                                   // per script file
};

struct OuUpdateResult {
    enum class Outcome {
        Done,
        NoGameFolder,  // reported in the problem list
        ReadFailed,    // a script could not be read: nothing was written
        WriteFailed,   // OU.CSL or OU.BIN could not be written
    };
    Outcome What = Outcome::Done;
    QString FailedPath;
    QString Error;
    QStringList Scripts;  // script files listed
    int Files = 0;        // their number
    int Problems = 0;  // problems reported
    QString StatusLine;  // the final status text
};

// Writes the units as OU.CSL or OU.BIN into `path` (atomically). Empty on success, else the
// reason.
QString WriteOuCsl(const QString& path, const OuEncodedUnits& units, const OuFileStamp& stamp,
                   const QByteArray& codePage);
QString WriteOuBin(const QString& path, const OuEncodedUnits& units, const OuFileStamp& stamp,
                   const QByteArray& codePage);

// The problem lines of the units whose strings did not fit the code page or OU.BIN, linked
// to the calls. Returns their number.
int writeEncodingProblems(const TOUData& data, const OuEncodedUnits& units, ResultList& problems, const LangFn& lang);

// The summary lines: the problem count, the time taken, the number of units.
QStringList ouUpdateSummary(int problems, qint64 elapsedMs, qsizetype units, const LangFn& lang);
// "<time taken> min sec." alone, with the given first words (language line).
QString elapsedLine(int firstLine, qint64 elapsedMs, const LangFn& lang);

// Runs Update OU over `gameFolder`: empties `problems` and `data`, scans, writes the files
// the options ask for, reports. `milliseconds` is the clock the elapsed time is taken from.
OuUpdateResult runOuUpdate(const QString& gameFolder, const OuUpdateOptions& options, const QByteArray& codePage,
                           const OuFileStamp& stamp, TOUData& data, ResultList& problems, TProblems& found,
                           const LangFn& lang, const std::function<qint64()>& milliseconds,
                           const OuUpdateHooks& hooks = {});

}  // namespace vx
