#pragma once
// The one walk over the files of a folder tree, as the multi-file tools need it: depth
// first, each folder's entries in case-insensitive name order (names equal but for case by
// their exact form), so results do not depend on the order the file system lists them in.
// Names beginning with "." are skipped, files and folders alike. A folder reached a second
// time (the same canonical path, e.g. through a link back up the tree) is not walked again.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {

struct FolderWalkOptions {
    bool SubFolders = true;
    // False: a symbolic link to a folder is neither entered nor listed.
    bool FollowFolderLinks = true;
    // When set, a subfolder is entered only when this accepts its name.
    std::function<bool(const QString& folderName)> EnterFolder;
};

// The full paths of the files below `folder` in walk order. A subfolder's files stand where
// the subfolder stands among its parent's entries. `accept` (when set) chooses files by
// name. Anything that is not a folder counts as a file, dangling links included, so that a
// caller can report it instead of losing it silently.
QStringList listFolderFiles(const QString& folder, const FolderWalkOptions& options,
                            const std::function<bool(const QString& name)>& accept = {});

// A file of the walk with what the walk knows of it without asking the file system again.
struct WalkedFile {
    QString path;             // full path
    QString canonicalFolder;  // canonical path of the folder it was listed in, no trailing '/'
    bool isLink = false;      // the entry is a symbolic link (perhaps a dangling one)
};

// The same walk as listFolderFiles(), file by file with what the walk knows of each.
QList<WalkedFile> listFolderEntries(const QString& folder, const FolderWalkOptions& options,
                                    const std::function<bool(const QString& name)>& accept = {});

// The same walk a step at a time, so that the walk of a large tree (a whole game folder)
// can give way to the window between steps.
class FolderWalker {
public:
    FolderWalker(const QString& folder, FolderWalkOptions options,
                 std::function<bool(const QString& name)> accept = {});
    ~FolderWalker();
    FolderWalker(const FolderWalker&) = delete;
    FolderWalker& operator=(const FolderWalker&) = delete;

    // Walks on until `maxFolders` more folders have been listed or the walk is over, and
    // appends the files met to `files` in walk order. False once the walk is over.
    bool advance(QStringList& files, int maxFolders = 1);
    bool advance(QList<WalkedFile>& files, int maxFolders = 1);

private:
    template <class Take>
    bool walk(int maxFolders, Take take);

    struct Impl;
    std::unique_ptr<Impl> d_;
};

// True for a script file name: the extension ".d" in any letter case.
bool hasScriptExtension(const QString& name);

}  // namespace vx
