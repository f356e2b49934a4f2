#pragma once
// What the Gothic Starter shows of the installed mods: the list of both games' mod INIs and
// the details one INI carries (title, version, authors, links, icon, description, pictures).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

// One line of the starter's list.
struct StarterItem {
    QString line;      // what the list shows
    QString fullPath;  // the mod INI; empty for a heading or an empty line
    int gothic = 0;    // 2 Gothic II, 1 Gothic I, 0 a heading or an empty line
};

// True for a file name the list shows: extension ".ini" in any case, but neither GOTHIC.INI
// nor DEFAULTMOD.INI.
bool isStarterModIni(const QString& fileName);

// The mod INIs of a game's System folder (found ignoring case), in case-insensitive order;
// names beginning with "." are skipped. Empty when the folder does not exist.
QStringList starterModInis(const QString& gameFolder);

struct StarterListing {
    bool gothic2 = true;  // list Gothic II mods
    QString gothic2Folder;
    bool gothic1 = true;  // list Gothic I mods
    QString gothic1Folder;
    bool fileNames = false;  // show file names (without extension) instead of titles
};

// The list: an empty line and the Gothic II heading with its mods, an empty line and the
// Gothic I heading with its mods, a last empty line. `title` gives an INI's title.
QList<StarterItem> buildStarterList(const StarterListing& listing,
                                    const std::function<QString(const QString& path)>& title);

// The first selectable line from `from` on in `step` direction (+1 or -1), wrapping round;
// -1 when the list holds none.
int nextStarterLine(const QList<StarterItem>& items, int from, int step);

// Language lines of what Play says when it starts nothing.
enum : int {
    LineStarterNoModChosen = 1152,  // "Nothing was started: no mod is chosen in the list."
    LineStarterNoModFound = 1153,   // "The list holds no mod: no mod INI was found in ..."
    LineStarterFolderMissing = 1154,  // "folder not found"
};

// What Play says when it has no mod to start (`selected` is no mod line of `items`): that
// nothing was started and, when the list holds no mod at all, the System folders that were
// searched for mod INIs (those of the games the listing asks for), each marked when it does not
// exist. `lang` gives a language line, `gothicName` the name of a game (2 or 1). Empty when
// `selected` is a mod.
QString starterNothingToPlay(const StarterListing& listing, const QList<StarterItem>& items, int selected,
                             const std::function<QString(int line)>& lang,
                             const std::function<QString(int gothic)>& gothicName);

// Up to three links of a Webpage value: separated by blanks, commas dropped.
QStringList splitWebLinks(const QString& value);

// The address a link label opens: http and https links as they stand, "www." links with
// "http://" before them; empty for anything else (other schemes, files, programs).
QString openableWebLink(const QString& link);

// The file of an Icon value: the path before a ",<index>"; relative to the INI's folder.
QString iconFileOfValue(const QString& value);

// The file named by a description "!<SYMLINK>name": the path relative to the INI's folder,
// found ignoring case, and only when it stays inside the game folder; empty otherwise or
// when the value is no link.
QString descriptionLinkTarget(const QString& value, const QString& iniFolder, const QString& gameFolder);

// The five picture files of an INI: <ini without extension> + "1.jpg" .. "4.jpg", "B.jpg".
QStringList starterPictureFiles(const QString& iniPath);

}  // namespace vx
