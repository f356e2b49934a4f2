#pragma once
// Starting the game with a mod INI, and putting the game folder back afterwards.
//
// A mod INI in the game's System folder names the mod's archives (key VDF) and, optionally,
// a Base INI the game is told to read instead (key Base). A launch makes exactly the mod's
// archives visible in Data/ (every other ".mod" archive is parked in Data/ModVDF/), makes
// the Base copy, gives a Gothic II game the mod's own VDFS dump, and starts the game (or its
// world editor) with the chosen switches.
//
// planLaunch() computes all of it from the INI and a snapshot of the folder, touching
// nothing. The steps are then carried out one by one with a journal written before the
// first file moves, so that the folder can be put back exactly as it was when the game ends,
// when the start fails, or at the next start of the program after a crash.
//
// Rules that keep the user's files safe:
// - the INI, the Base and the archive names must be plain file names the journal can hold
//   (isLaunchFileName: no folder, no "..", no ':'), so that whatever the launch moves, the
//   journal can name when it is read back;
// - a Base naming the mod INI itself or GOTHIC.INI is refused; any other file of the Base's
//   name is kept aside and put back; only the copy the launch made is deleted;
// - the mod's dump vdfs_<name>.dmp is copied, never moved, and VDFS.DMP is kept aside;
// - nothing is written, read or deleted through a link that leads out of the game folder
//   (a link whose target lies inside is written through, and stays a link);
// - the dump of a game's run is kept in VDFS.DMP until it is really stored as the mod's.

#include "app/settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

// A file name the launch may move or copy, and its journal can hold: a plain file name (see
// platform/path_resolver.h) that is neither "." nor holds a ':' (a drive or a stream on
// Windows). The one rule of the plan and of the journal reader.
bool isLaunchFileName(const QString& name);

// What the launch needs to know of the game folder, read before anything moves. Paths are
// relative to the game folder, '/'-separated, with the real letter case of what exists.
struct GameFolderSnapshot {
    QString data = QStringLiteral("Data");
    QString modVdf = QStringLiteral("Data/ModVDF");
    QString system = QStringLiteral("System");
    bool dataExists = false;
    bool modVdfExists = false;
    QStringList dataFiles;    // file names in Data/
    QStringList modVdfFiles;  // file names in Data/ModVDF/
    QStringList systemFiles;  // file names in System/
    QStringList rootFiles;    // file names in the game folder itself
    QString zSpyGothic2 = QStringLiteral("_work/tools/zSpy/zSpy.exe");
    QString zSpyGothic1 = QStringLiteral("system/zSpy.exe");
};

// Reads the snapshot (each folder found ignoring letter case).
GameFolderSnapshot snapshotGameFolder(const QString& gameFolder);

struct LaunchRequest {
    QString iniName;  // file name of the mod INI in System/
    QString iniText;
    bool gothic2 = true;
    TGothic options;
};

enum class LaunchRefusal {
    None,
    IniNotPlain,      // the INI's own name is not a launch file name
    BaseNotPlain,     // the Base value names a path, or a name the journal cannot hold
    BaseIsModIni,     // the Base is the mod INI itself
    BaseIsGothicIni,  // the Base is the game's own GOTHIC.INI
};

struct LaunchStep {
    enum Kind {
        MakeFolder,  // `to` is made; put back: removed again when empty
        Move,        // `from` renamed to `to`; put back: renamed back
        KeepAside,   // `from` renamed to `to` to make room; put back: renamed back over what is there
        KeepCopy,    // `from` copied to `to`; put back: the copy renamed back over `from`
        Copy,        // `from` copied over `to`; put back: `to` deleted while it still holds the copy
        Created,     // `to` did not exist before the launch; put back: deleted
    };
    Kind kind = Move;
    QString from;
    QString to;
    QByteArray digest;  // Copy: a hash of the bytes written, filled when the step is carried out
    bool operator==(const LaunchStep&) const = default;
};

struct LaunchPlan {
    LaunchRefusal refusal = LaunchRefusal::None;
    QString refusedName;     // the offending name of a refusal
    QString baseName;        // empty: no Base
    QString gameName;        // the INI the game is told to read (-game:)
    QStringList activated;   // archives visible to the game (real names)
    QStringList parked;      // archives moved from Data/ to Data/ModVDF/
    QStringList notFound;    // listed archives found in neither folder, or not plain names
    QStringList notParked;   // archives of Data/ that could not be parked (the same name is parked
                             // already, or a name the journal cannot hold)
    QList<LaunchStep> steps; // in order
    QString dump;            // Gothic II: the mod's dump vdfs_<name>.dmp; empty for Gothic I
    QString gameDump;        // Gothic II: VDFS.DMP (real name when it exists)
    QString program;         // System/<exe>
    QString zSpy;            // empty when zSpy is not started
    QStringList arguments;
};

// The executable of a game kind: Gothic2.exe / Spacer2.exe or GothicMod.exe / Spacer.exe.
QString gameProgramName(bool gothic2, bool spacer);

// The game's switches in their fixed order.
QStringList gameArguments(const QString& gameName, const TGothic& options);

// The whole launch, from the INI text and the snapshot; nothing is touched.
LaunchPlan planLaunch(const LaunchRequest& request, const GameFolderSnapshot& folder);

// --- the journal ---

struct LaunchJournal {
    QString gameFolder;   // absolute
    bool gothic2 = true;
    QString iniName;
    QString dump;         // see LaunchPlan
    QString gameDump;
    QString program;      // the game's executable, relative to the game folder
    QList<LaunchStep> steps;
    // Set (and written) before the game is started: from then on the game may run, and the
    // folder is never put back while it does.
    bool gameStarted = false;
    qint64 pid = 0;       // 0 while the started process is not known
    QString processMark;  // identifies the started process (platform/process_probe.h)
    bool dumpSaved = false;
    bool operator==(const LaunchJournal&) const = default;
};

LaunchJournal journalOfPlan(const LaunchPlan& plan, const QString& gameFolder, const QString& iniName, bool gothic2);

QByteArray journalToBytes(const LaunchJournal& journal);
// False (with the reason) for anything that is not a journal of ours, that is for another
// folder than one of `gameFolders` (the game folders of the settings), or that names a path
// outside the game folder.
// `otherFolder` (when given) tells that the journal was refused for its folder alone; `journal`
// then holds what it says, so that it can be kept for that folder.
bool journalFromBytes(const QByteArray& bytes, const QStringList& gameFolders, LaunchJournal* journal,
                      QString* error, bool* otherFolder = nullptr);

// True when both name the same folder (separators, a trailing '/', links and, on Windows,
// letter case aside).
bool isSameFolder(const QString& a, const QString& b);

// Empty when every path of the journal stays inside the game folder, links followed where
// the launch or its undo would read or write through them; else the first path that leads
// out.
QString pathLeadingOut(const LaunchJournal& journal);

// Carries out the journal's steps in order, after writing the journal to `journalPath`.
// The digests of the copies are filled in before the journal is written. Nothing moves when
// the journal could not be written, cannot be read back, or names a path that leads out of
// the game folder. Stops at the first step that fails and returns its reason; the caller
// then puts the folder back.
QString carryOutLaunch(LaunchJournal& journal, const QString& journalPath);

// Marks the journal's game as started and writes the journal; the reason when it could not
// be written (the game must then not be started).
QString markGameStarting(LaunchJournal& journal, const QString& journalPath);

struct RestoreReport {
    QStringList problems;   // what could not be put back
    // The dump of the game's run could not be stored as the mod's dump (`dumpError` says
    // why): it is kept in the game folder at `dumpKeptAt` (relative), and the original
    // VDFS.DMP, if there was one, stays aside at `originalKeptAt`.
    QString dumpKeptAt;
    QString originalKeptAt;
    QString dumpError;
    // Copies the launch made that were changed while the game ran (relative paths of where they
    // are now): kept rather than deleted, beside the file put back when the copy had taken the
    // place of a file of the user's, else where the launch had written them.
    QStringList changedCopiesKept;
    bool ok() const { return problems.isEmpty() && dumpKeptAt.isEmpty(); }
};

// Puts the game folder back from a journal: first, when the game had started and its run left
// a dump of its own (VDFS.DMP no longer holds what the launch left there: a game that ended at
// once leaves the original, which is not stored) and that dump is still where the game left
// it, the dump becomes the mod's; then every step is undone in
// reverse order, and the temporary copies an interrupted launch left are removed. Each undo
// looks at what is there, so running it twice or after a partial launch is safe. A dump
// that could not be stored stays as VDFS.DMP (and the original aside) until a later run
// stores it. The journal file is deleted when everything is in order, otherwise rewritten.
RestoreReport restoreGameFolder(LaunchJournal& journal, const QString& journalPath);

// True when a relative journal path stays inside its folder: launch file names joined by '/'.
bool isInsideRelativePath(const QString& path);

// Test seam: called at every point where a launch or a restore could be interrupted (before
// each step and each undo); an empty function removes it. Returns the previous one.
std::function<void()> setLaunchPointHookForTesting(std::function<void()> hook);

}  // namespace vx
