#pragma once
// The folder view's tree of a game folder, apart from its widget. A folder's entries are read
// from disk the first time someone asks for them, so a whole game folder (tens of thousands of
// files) costs only what is looked at; a search for a name walks on as far as it must.
//
// Entries of a folder: its subfolders first, then the files the filters let through, each
// group in name order ignoring case. Names beginning with "." are never listed, nor anything
// below such a folder. Every folder is listed, also when nothing below it passes the filters.

#include "app/settings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

// Pictures of the folder view's nodes (indexes into the shared tree images).
enum FolderViewImage : int {
    FolderImageFolder = 5,
    FolderImageScript = 6,  // .d
    FolderImageSrc = 7,     // .src
    FolderImageIni = 8,     // .ini
    FolderImageOther = 9,
};

// The picture of a file by its extension, in any letter case.
int folderViewFileImage(const QString& name);

// Whether the filters list a file of that name (Any lists every file).
bool folderViewListsFile(const QString& name, const TFolderViewSettings& filters);

// The folder the view shows, ending with '/': the game folder, or with `onlyScriptsFolder` its
// "_work/Data/Scripts" folder (found ignoring letter case). Stored paths may hold '\'. Empty when
// the game folder is empty or not an absolute path (a Windows path on another system, say).
QString folderViewRoot(const QString& gameFolder, bool onlyScriptsFolder);

class FolderTree {
public:
    static constexpr int Root = 0;

    // Starts over on `rootFolder` (ending with '/'); nothing is read yet.
    void reset(const QString& rootFolder, const TFolderViewSettings& filters);
    QString rootFolder() const { return root_; }
    const TFolderViewSettings& filters() const { return filters_; }

    // True for the root and for nodes that have not been removed.
    bool isNode(int node) const;
    QString name(int node) const;
    bool isFolder(int node) const;
    int image(int node) const;
    int parent(int node) const;  // -1 for the root

    // The entries of a folder node (nothing for a file), read from disk on the first call.
    const QList<int>& children(int node);
    bool isListed(int node) const;
    // Forgets what is known below a folder node; its entries are read again when asked for.
    void forgetChildren(int node);

    // The node's full path: the root followed by the names of its ancestors and its own,
    // joined with '/'. The root's path is the root folder.
    QString path(int node) const;
    // The folder a command on the node works in, ending with '/': a folder node itself, the
    // folder holding a file node, the root folder for the root.
    QString folderOf(int node) const;
    // The direct child of `folder` with exactly this name (-1 for none); reads the folder.
    int childNamed(int folder, const QString& name);

    // The first node, in depth-first order with each folder's entries in list order, whose name
    // equals `text` exactly (letter case counts); -1 when there is none. Reads folders as it goes.
    int findFirst(const QString& text);

    // Appends a node for an entry just created in the folder node `folder`, whether or not the
    // filters would list it; when the folder's listing already holds it, that node is returned.
    int addCreated(int folder, const QString& name, bool isFolder);
    // Removes a node with everything below it.
    void remove(int node);

    int foldersRead() const { return foldersRead_; }  // listings made since the last reset

private:
    struct Node {
        QString name;
        bool folder = false;
        int image = FolderImageFolder;
        int parent = -1;
        bool listed = false;
        bool removed = false;
        QList<int> children;
    };
    void list(int node);
    int findBelow(int node, const QString& text);

    QString root_;
    TFolderViewSettings filters_;
    QList<Node> nodes_;
    int foldersRead_ = 0;
};

// --- changes on disk made by the folder view ---

// Creates one folder; empty on success, else the reason.
QString createFolder(const QString& path);

// Removes a file, or a folder with everything in it. Symbolic links are removed as links: the
// walk never enters a linked folder, so nothing outside the folder is touched. Returns the
// entries that could not be removed, each with its reason (empty on success).
QStringList removeEntry(const QString& path);

// True when something (a file, folder or even a dangling link) stands at `path`.
bool entryExists(const QString& path);

}  // namespace vx
