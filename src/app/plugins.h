#pragma once
// The optional packs the maker publishes besides the program: the script library (pack 0)
// and four plugins of model files (packs 1-4). Their names, folders, version files, online
// version texts and package names, and the reading of an installed pack's version file.

#include "app/version.h"
#include "platform/archive_unpack.h"
#include "platform/file_io.h"
#include "platform/stopped_batches.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

constexpr int PluginLibrary = 0;
constexpr int PluginCount = 5;  // packs 0..4

// "Vyxtrelda Library", "G1 Armors ASCs", ...; empty for any other number.
QString pluginName(int Plugin);
// Install folder below the program folder ("library/", "plugins/ascsg1armors/"); empty
// for any other number.
QString pluginFolder(int Plugin);
// Version file below the program folder ("library/lib_dat.dat", "plugins/ascsg1armors.dat");
// empty for any other number.
QString pluginVersionFile(int Plugin);
// Name of the pack's version text in the site's download folder; empty for any other number.
QString pluginVersionText(int Plugin);
// The pack's package name: "VyxtreldaLib_1_2.7z" for the library (major and minor),
// "ascsg1armors100.7z" for a plugin (the three numbers without separators); empty for any
// other number.
QString pluginPackageName(int Plugin, const TVersion& v);
inline const QString AllPluginsPackage = QStringLiteral("VyxAllPlugins.7z");

// The Plugins window's installed-version label: "-.-.-." for a pack that is not installed
// (major below 1), else the version with its trailing dot.
QString installedVersionLabel(const TVersion& v);
// The Feature Not Available window's line: required + ": " + name + " v1.1.0.+."
QString missingFeatureLine(const QString& required, int Plugin, const TVersion& v);

// An installed pack's version file: three lines, major, minor and release as decimal
// numbers (further lines are ignored). A shorter file or a line that is no number reads as
// 0.0.0, as if the pack were missing.
TVersion readInstalledVersion(const QByteArray& bytes);
// The installed version of a pack below `programFolder` (ending with '/'), read from its
// version file; 0.0.0 when the file is missing or damaged, or for any other number.
TVersion installedPluginVersion(const QString& programFolder, int Plugin);

// The ".7z" archives of a folder (any letter case), by name; names starting with "." and
// sub-folders are left out. A missing folder gives none.
QStringList archivesInFolder(const QString& folder);

// Why an unpack failed, for the user: "The archive cannot be read: <reason>", that its files
// would not fit the disk (how many MB it needs and how many are free), that it was
// cancelled, or a heading followed by one line per entry left out or failed (at most 20,
// then how many more); an unpacking given up part way then says that the folder is as it was
// before, or names the files that could not be put back. Language lines 1060-1066,
// 1087-1089, 1243-1245 and 1302; empty when everything landed.
QString describeUnpackFailure(const UnpackResult& result, const std::function<QString(int)>& lang);

// The folder of the records that let an unpacking stopped half way be undone, below the
// program folder (ending with '/').
QString batchRecordFolderIn(const QString& programFolder);
// At start: keeps the records of unpackings in the program's folder and, in the one instance
// that runs, undoes the unpackings a kill or a power cut stopped half way (see
// putBackStoppedBatches()); what it found.
QList<StoppedBatch> undoStoppedUnpacks(const QString& programFolder, bool onlyInstance);
// What undoStoppedUnpacks() did, for the user: language line 1246 and a line "<archive>:
// <folder>" for each unpacking undone, whose folders are as they were; line 1356 for those
// undone but for files written again since, and line 1357 for those whose files were all
// written again since, each with its line and those files; line 1363 for those undone but for
// files that still hold what they put there, as the file before them is gone, with its line
// and those files; line 1247, then for each one that could not be undone yet, its line with
// the reason and the files not yet put back; line 1327 and the files written again since of
// the last two kinds. Then line 1361 and "<file> - <name of the file kept beside it>" for each
// file written again since whose earlier file stays beside it; line 1360 and the unpackings
// whose undo the disk did not confirm, each with the system's reason; line 1362 and the kept
// files beside an unpacking's files that no record names. Each list names at most 20 files
// (then how many more). A record that cannot be read is said alone: line 1353, the record's
// file (with the system's reason when the file could not be read), line 1354 (what moving it
// away does to each file) and, when there are, line 1355 and the unpackings that wait for it.
// Empty when nothing was found.
QString describeStoppedUnpacks(const QList<StoppedBatch>& stopped, const std::function<QString(int)>& lang);

}  // namespace vx
