#pragma once
// The game folder as the menus see it: the fixed sub-folders that Go To Folder opens, the
// six lists of the game's text files (and the mod INIs of the launch popup), and the
// outside programs that the toolbar and menus start.
//
// Game folders come from Windows: every sub-folder and file is found ignoring letter case.

#include <QString>
#include <QStringList>

#include <vector>

namespace vx {

// `str` without its first `howMuch` characters; empty when it is not longer.
QString deletePath(const QString& str, qsizetype howMuch);

// --- Go To Folder ---

struct GameSubFolder {
    const char* item;     // object name of the menu item
    const char* caption;  // its text
    const char* path;     // below the game folder, '/'-separated; empty for the folder itself
};

// The 19 entries in menu order.
const std::vector<GameSubFolder>& goToFolderEntries();

// The full path of a sub-folder of the game, each part matched ignoring case.
QString gameSubFolder(const QString& gameFolder, const QString& relative);

// --- file lists ---

enum class GameFileList {
    LaunchInis = 0,  // the launch popup: the mod INIs (GOTHIC.INI left out)
    Inis = 1,
    Vms = 2,
    Srcs = 3,
    Pmls = 4,
    Mdss = 5,
    Ascs = 6,
};

struct GameFileListSpec {
    GameFileList kind;
    const char* item;    // the submenu's object name (empty for the launch popup)
    const char* folder;  // below the game folder
    const char* ext;     // ".INI" ... compared ignoring case
    bool subFolders;     // walk the sub-folders; captions are then relative paths
    int imageIndex;      // picture of the items
};

const GameFileListSpec& gameFileListSpec(GameFileList kind);

// One entry of a list: what the menu shows and the file it opens.
struct GameFileEntry {
    QString caption;  // file name, or the path relative to the list's folder ('/'-separated)
    QString path;     // full path
};

// The list's files below `gameFolder`: names in case-insensitive order, a folder's files where
// the folder stands among its parent's entries; names beginning with "." are skipped. A
// missing folder gives an empty list.
std::vector<GameFileEntry> findFilesOfExt(const QString& gameFolder, GameFileList kind);

// --- outside programs ---

enum class OutsideProgram {
    VdfsTool,     // the game's VDFS tool
    NpcViewer,    // the NPC viewer below the program folder
    MusicPlayer,  // the maker's music player
    Quintrel,     // the letter-conversion tool
};

struct OutsideProgramCall {
    QString program;        // full path
    QString workingFolder;  // ends with '/'
};

// Where a program lies; `programFolder` ends with '/'.
OutsideProgramCall outsideProgram(OutsideProgram which, const QString& gameFolder, const QString& programFolder);

// The letter-conversion tool built with the program: "Quintrel.exe" on Windows, "Quintrel"
// elsewhere, in the program folder.
QString quintrelToolName();

// The catalogs of the script library, below its "catalogs/" folder.
struct LibraryCatalog {
    const char* button;  // object name of the button
    const char* file;    // below library/catalogs/
};
const std::vector<LibraryCatalog>& libraryCatalogs();

}  // namespace vx
