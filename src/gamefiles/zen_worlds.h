#pragma once
// Numbered versions of the game's worlds. A world builder keeps saves such as WORLD_001.ZEN,
// WORLD_002.ZEN ... beside the world WORLD.ZEN; the update copies the save with the highest
// number over the world file.
//
// Rules:
// - A world file's number is the part after the last "_" of its name without the extension,
//   made of decimal digits only and fitting a 32-bit number; files without one (WORLD.ZEN,
//   WORLD_OLD.ZEN, W_-2.ZEN, W_$1.ZEN) are not numbered and are left out.
// - The world is the file's path without that last part and the run of "_" before it
//   (NEW_WORLD_003.ZEN belongs to NEW_WORLD, SUB/W_2.ZEN to SUB/W); a file whose world
//   would be empty (_1.ZEN) is left out.
// - World names are compared without regard to letter case, as the game's file system does:
//   World_1.zen and WORLD_2.ZEN are versions of one world, which keeps the name it was
//   first found under. Among equal numbers (W_1 and W_01) the file found first stays.
// - The copy never deletes before it writes: the newest file is written beside the target
//   and renamed over it, so a copy that fails leaves the old world as it was.
// - Nothing leads out of the worlds folder: linked folders are not entered, a save that is a
//   link out is not read, and a world file that is a link out is not written (one whose
//   target lies inside has that target replaced, and stays a link).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

struct ZenWorld {
    QString Name;       // the world's path relative to the worlds folder, without ".ZEN"
    QString FullName;   // relative path of its file with the highest number
    int MaxNumber = 0;  // that number
    bool operator==(const ZenWorld&) const = default;
};

// The worlds folder of a game folder: "_work/Data/Worlds", its components matched without
// regard to case. Empty when the game folder is empty.
QString zenWorldsFolder(const QString& gameFolder);

// The ZEN files (extension ".ZEN" in any case) in `worldsFolder`, and in its subfolders when
// `subFolders` is set, as '/'-separated paths relative to it, in walk order
// (platform/folder_walk.h); linked folders are not entered. A missing folder gives none.
QStringList scanZenFiles(const QString& worldsFolder, bool subFolders);

// The number of a world file (see above), -1 when it has none.
int zenWorldNumber(const QString& relativeName);

// The worlds of the files, in the order their first file was found.
QList<ZenWorld> groupZenWorlds(const QStringList& files);

// The plain file a world's newest save is copied to, relative to the worlds folder.
inline QString zenWorldTarget(const ZenWorld& world) { return world.Name + QStringLiteral(".ZEN"); }
// The world file as it lies below `worldsFolder`, relative to it: an existing file in its own
// letter case (the update replaces it), else the name the update gives a new one.
QString zenWorldTargetOnDisk(const QString& worldsFolder, const ZenWorld& world);

// The copies to be made, five lines per world: "1.:", the source, "---->", the target, "".
QStringList zenCopyLines(const QList<ZenWorld>& worlds);

struct ZenUpdateFailure {
    QString Target;  // relative to the worlds folder
    QString Reason;  // empty when LeadsOut
    bool LeadsOut = false;  // the save or the world file is a link out of the worlds folder
    bool operator==(const ZenUpdateFailure&) const = default;
};

// Copies each world's newest file over its plain file, in list order. The target is found
// without regard to letter case (an existing world.zen is replaced rather than a second
// WORLD.ZEN made beside it) and written atomically. `before` is called before each copy.
// Returns the copies that failed; the others are made all the same.
QList<ZenUpdateFailure> updateZenWorlds(const QString& worldsFolder, const QList<ZenWorld>& worlds,
                                        const std::function<void(const ZenWorld&)>& before = {});

}  // namespace vx
