#pragma once
// The dubbing check: which dialogue lines of a mod have no speech file yet.
//
// A speech file is a WAV file whose name without extension equals the unit's name, any
// letter case. Speech files are the files with the extension .wav (any case) below the
// game's _work/Data/Sound/Speech/, and the entries whose extension begins with .WAV of the
// VDFS volumes (.vdf, .mod) in Data/ and below Data/ModVDF/. A volume that cannot be read
// (damaged, cut off, compressed) is reported and skipped; the check goes on.
//
// The check scans the scripts into a list of its own (the units of the last Update OU are
// left alone), keeps the first unit of every name, and compares by a hash lookup.
//
// Callers: the OU Updater's Check Audio Dubbing, and the speakers export, which runs the
// check and reads the speech names (AudioFiles) and the undubbed units afterwards.

#include "analysis/syntax_check.h"
#include "gamefiles/vdfs.h"
#include "texttools/ou_data.h"
#include "texttools/ou_scanner.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

// A file name without its extension: the part before the last "." after the last path
// separator; a name without such a "." whole.
QString soundNameOf(const QString& fileName);

// Appends the speech names of the WAV files below `folder` (recursive, case-insensitive
// name order, names beginning with "." skipped).
void addSpeechFolder(const QString& folder, TAudioFiles& audio);

// The volumes to read: the .vdf and .mod files directly in Data/ (with `scanVdf`) and those
// in Data/ModVDF/ and its subfolders (with `scanMod`), in that order.
QStringList listSpeechVolumes(const QString& gameFolder, bool scanVdf, bool scanMod);

// A volume that could not be read.
struct VolumeProblem {
    QString Path;
    VdfsError Error = VdfsError::None;
    QString Detail;  // the system's reason when it could not be opened
};

// The user's line for a volume that could not be read: why, the path, and the system's
// reason when there is one (language lines 1140-1143).
QString volumeProblemText(const VolumeProblem& problem, const LangFn& lang);

// Appends the speech names of one volume's WAV entries (entry name up to its first zero byte,
// the extension from the last "." beginning with .WAV and longer than three characters).
// Nothing is appended when the volume cannot be read.
// Returns false (with `problem` filled) when the volume cannot be read.
bool addVolumeSounds(const QString& volumePath, TAudioFiles& audio, VolumeProblem* problem = nullptr);

struct DubbingOptions {
    bool OnlyDialogueFolder = false;  // only Content/Story/Dialoge/ and the special files
    bool ScanVdf = true;              // the volumes in Data/
    bool SpecialFiles = false;        // add the special files (with OnlyDialogueFolder)
    bool ScanMod = true;              // the volumes below Data/ModVDF/
    bool Old = false;                 // the older scanner
    bool ExcludeTestScripts = true;
    QStringList SpecialFileLines;     // relative to _work/Data/Scripts/
};

// The stages of a check, for the caller's status line.
enum class DubbingStage { ListScripts, ListSounds, ReadVolume, ReadScripts, KeepFirstNames, Compare };

struct DubbingHooks {
    // A stage begins; for ReadVolume `detail` is the volume's path.
    std::function<void(DubbingStage stage, const QString& detail)> stage;
    // The number of progress steps of the scan, told before it starts.
    std::function<void(int maximum)> progressMaximum;
    // The scan of the scripts (progress).
    OuScanHooks scan;
};

// The speech names of a game: the WAV files below _work/Data/Sound/Speech/, then the WAV
// entries of the volumes (listSpeechVolumes); volumes that cannot be read are listed in
// Damaged. `stage` (may be empty) hears ListSounds and each ReadVolume.
struct SpeechNames {
    TAudioFiles Audio;
    QStringList Volumes;           // the volumes read or tried
    QList<VolumeProblem> Damaged;  // the volumes that could not be read
};
SpeechNames collectSpeechNames(const QString& gameFolder, bool scanVdf, bool scanMod,
                               const std::function<void(DubbingStage stage, const QString& detail)>& stage = {});

struct DubbingResult {
    bool Ok = true;              // false: a script could not be read (FailedPath, Error)
    QString FailedPath;
    QString Error;
    QStringList Scripts;         // the script files listed
    QStringList Volumes;         // the volumes read or tried
    QList<VolumeProblem> Damaged;  // the volumes that could not be read
    TAudioFiles Audio;           // speech names found
    TOUData Units;               // the units found, each name once (first wins)
    QList<int> Undubbed;         // indexes into Units without a speech file, in order
};

// The whole check. `gameFolder` must exist.
DubbingResult runDubbingCheck(const QString& gameFolder, const DubbingOptions& options,
                              const QByteArray& ansiCodePage, const DubbingHooks& hooks = {});

// The comparison alone: indexes of the units whose name key has no speech name.
QList<int> undubbedUnits(const TOUData& units, const TAudioFiles& audio);

// The problem lines of a check: one per damaged volume (no link) and one per undubbed unit
// (linked to the call), each undubbed unit also appended to `found`.
void writeDubbingProblems(const DubbingResult& result, ResultList& problems, TProblems& found, const LangFn& lang);

}  // namespace vx
