/*
 * Keeps a lazily read tree of a folder on disk for the folder view, and makes the view's own
 * changes on disk. Nodes live in one list and are named by their index: reset clears the list and
 * adds the root at index 0, so it must come first. children() reads a folder from disk the first
 * time it is asked, and addCreated, remove and forgetChildren keep the list in step with changes
 * the view makes. Removed nodes keep their slot, marked removed, so indexes handed out stay valid
 * until the next reset. The free functions at the end create and remove entries through
 * std::filesystem and report failures as text.
 */
#include "editor/folder_tree.h"

#include "platform/path_resolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vx {

namespace {

// The extension from the last dot on, upper-cased so the matches below ignore case: "a.b.src"
// gives ".SRC", and a name without a dot gives an empty string and so the Other picture.
QString upperExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// Compares ignoring case, and only for names equal apart from case falls back to a case-sensitive
// compare, so the order is total: "A.d" comes before "b.d", and "A.d" before "a.d".
bool lessByName(const QString& a, const QString& b)
{
    const int ci = a.compare(b, Qt::CaseInsensitive);
    return ci != 0 ? ci < 0 : a < b;
}

const QList<int> kNoChildren;

// A symbolic link, or on Windows a junction: removed as an entry, never walked into.
bool isLink(const QFileInfo& info)
{
    return info.isSymLink() || info.isJunction();
}

}  // namespace

int folderViewFileImage(const QString& name)
{
    const QString ext = upperExtension(name);
    if (ext == QLatin1String(".D"))
        return FolderImageScript;
    if (ext == QLatin1String(".SRC"))
        return FolderImageSrc;
    if (ext == QLatin1String(".INI"))
        return FolderImageIni;
    return FolderImageOther;
}

bool folderViewListsFile(const QString& name, const TFolderViewSettings& filters)
{
    // Any overrides the three extension filters; with it off, files with the Other picture are
    // never listed.
    if (filters.LookForAnyFile)
        return true;
    switch (folderViewFileImage(name)) {
    case FolderImageScript: return filters.LookForDFiles;
    case FolderImageSrc: return filters.LookForSrcFiles;
    case FolderImageIni: return filters.LookForIniFiles;
    default: return false;
    }
}

QString folderViewRoot(const QString& gameFolder, bool onlyScriptsFolder)
{
    QString p = toProgramPath(gameFolder);
    // Strips trailing slashes but keeps a lone "/", so "/games/g//" becomes "/games/g" and "/"
    // stays as it is.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    if (p.isEmpty() || !QDir::isAbsolutePath(p))
        return {};
    // Only "/" still ends with '/' here; every other path gets one added.
    QString root = p.endsWith(u'/') ? p : p + u'/';
    if (onlyScriptsFolder)
        root = resolveCaseInsensitive(root, QStringLiteral("_work/Data/Scripts")) + u'/';
    return root;
}

// ---------------------------------------------------------------------------------------

void FolderTree::reset(const QString& rootFolder, const TFolderViewSettings& filters)
{
    // A non-empty root is made to end with '/', so path() can append child names to it directly.
    root_ = rootFolder;
    if (!root_.isEmpty() && !root_.endsWith(u'/'))
        root_ += u'/';
    filters_ = filters;
    nodes_.clear();
    // The root node has an empty name and parent -1; path() and folderOf() answer with root_ for
    // it instead of joining names.
    Node root;
    root.folder = true;
    nodes_.append(root);
    foldersRead_ = 0;
}

bool FolderTree::isNode(int node) const
{
    // Removed nodes stay in nodes_, so this test is what tells a live index from a stale one.
    return node >= 0 && node < nodes_.size() && !nodes_[node].removed;
}

QString FolderTree::name(int node) const { return isNode(node) ? nodes_[node].name : QString(); }
bool FolderTree::isFolder(int node) const { return isNode(node) && nodes_[node].folder; }
int FolderTree::image(int node) const { return isNode(node) ? nodes_[node].image : -1; }
int FolderTree::parent(int node) const { return isNode(node) ? nodes_[node].parent : -1; }
bool FolderTree::isListed(int node) const { return isNode(node) && nodes_[node].listed; }

const QList<int>& FolderTree::children(int node)
{
    if (!isFolder(node))
        return kNoChildren;
    // The first request lists the folder from disk; later calls return the stored list until
    // forgetChildren clears it.
    if (!nodes_[node].listed)
        list(node);
    return nodes_[node].children;
}

void FolderTree::list(int node)
{
    // Marked listed before reading, so a folder that returns early below, or is empty, is not read
    // again on each request; the count includes such cut-short listings.
    nodes_[node].listed = true;
    ++foldersRead_;
    const QString folder = path(node);
    const QFileInfo self(folder);
    // A linked folder that leads back to one of its own ancestors would make the tree endless:
    // it is shown without entries.
    if (node != Root && isLink(self)) {
        const QString target = self.canonicalFilePath();
        // Walks parent indexes up to and including the root, whose parent is -1.
        for (int a = nodes_[node].parent; a >= 0; a = nodes_[a].parent) {
            if (QFileInfo(path(a)).canonicalFilePath() == target)
                return;
        }
    }

    // Hidden and system entries are included, so disk attributes hide nothing; only the
    // leading-dot test below does.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList folders;
    QStringList files;
    for (const QFileInfo& e : entries) {
        const QString n = e.fileName();
        if (n.startsWith(u'.'))
            continue;
        // isDir follows links, so a link to a folder becomes a folder node, and a looping one is
        // caught when it is listed. Folders are kept whatever the filters say.
        if (e.isDir())
            folders.append(n);
        else if (folderViewListsFile(n, filters_))
            files.append(n);
    }
    // Both groups are sorted apart, then appended folders first, so a folder's children get
    // consecutive new indexes at the end of nodes_.
    std::sort(folders.begin(), folders.end(), lessByName);
    std::sort(files.begin(), files.end(), lessByName);
    for (const QString& n : std::as_const(folders)) {
        Node child;
        child.name = n;
        child.folder = true;
        child.image = FolderImageFolder;
        child.parent = node;
        nodes_.append(child);
        nodes_[node].children.append(int(nodes_.size()) - 1);
    }
    for (const QString& n : std::as_const(files)) {
        Node child;
        child.name = n;
        child.image = folderViewFileImage(n);
        child.parent = node;
        nodes_.append(child);
        nodes_[node].children.append(int(nodes_.size()) - 1);
    }
}

void FolderTree::forgetChildren(int node)
{
    if (!isFolder(node))
        return;
    // Copied because remove() takes each child out of this very list.
    const QList<int> kids = nodes_[node].children;
    for (int c : kids)
        remove(c);
    nodes_[node].children.clear();
    // Clearing listed makes the next children() read the folder from disk again; the old nodes
    // stay behind as removed slots.
    nodes_[node].listed = false;
}

QString FolderTree::path(int node) const
{
    if (!isNode(node) || node == Root)
        return root_;
    QStringList parts;
    // Collects names from the node up to, but not including, the root: with root "/g/", a file
    // "b.d" in folder "a" gives "/g/a/b.d".
    for (int n = node; n > Root; n = nodes_[n].parent)
        parts.prepend(nodes_[n].name);
    return root_ + parts.join(u'/');
}

QString FolderTree::folderOf(int node) const
{
    if (!isNode(node) || node == Root)
        return root_;
    if (nodes_[node].folder)
        return path(node) + u'/';
    // A file node answers with its parent folder: "/g/a/b.d" gives "/g/a/", and a file directly
    // under the root gives the root folder.
    return folderOf(nodes_[node].parent);
}

int FolderTree::childNamed(int folder, const QString& name)
{
    for (int c : children(folder)) {
        if (nodes_[c].name == name)
            return c;
    }
    return -1;
}

int FolderTree::findFirst(const QString& text)
{
    return findBelow(Root, text);
}

int FolderTree::findBelow(int node, const QString& text)
{
    // Reading a folder adds nodes, so the walk goes over a copy of the list.
    const QList<int> kids = children(node);
    // A name is tested before descending, so a matching folder is returned itself; the search
    // stops at the first hit, leaving later folders unread.
    for (int c : kids) {
        if (nodes_[c].name == text)
            return c;
        if (nodes_[c].folder) {
            const int found = findBelow(c, text);
            if (found >= 0)
                return found;
        }
    }
    return -1;
}

int FolderTree::addCreated(int folder, const QString& name, bool isFolder)
{
    if (!this->isFolder(folder))
        return -1;
    // childNamed lists an unread folder first, which may already pick up the new entry; returning
    // that node avoids a duplicate.
    const int existing = childNamed(folder, name);
    if (existing >= 0)
        return existing;
    Node child;
    child.name = name;
    child.folder = isFolder;
    child.image = isFolder ? int(FolderImageFolder) : folderViewFileImage(name);
    child.parent = folder;
    // Appended at the end of the children, not in its sorted place, and with its picture from the
    // name even when the filters would hide the file.
    nodes_.append(child);
    const int id = int(nodes_.size()) - 1;
    nodes_[folder].children.append(id);
    return id;
}

void FolderTree::remove(int node)
{
    // The root is never removed; invalid or already removed nodes are ignored, so removing twice
    // does nothing.
    if (!isNode(node) || node == Root)
        return;
    // Descendants go first, each detaching itself from this node's list, hence the copy.
    const QList<int> kids = nodes_[node].children;
    for (int c : kids)
        remove(c);
    nodes_[node].children.clear();
    nodes_[node].removed = true;
    const int p = nodes_[node].parent;
    if (isNode(p))
        nodes_[p].children.removeOne(node);
}

// ---------------------------------------------------------------------------------------

namespace {

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

QString reasonOf(const std::error_code& ec)
{
    return QString::fromLocal8Bit(ec.message());
}

// Empties the folder depth first, then removes it, adding a "path: reason" line for each failure
// instead of stopping, so as much as possible goes. Linked folders are removed as single entries,
// never entered.
void removeTree(const QString& folder, QStringList& failures)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& e : entries) {
        if (e.isDir() && !isLink(e)) {
            removeTree(e.filePath(), failures);
            continue;
        }
        std::error_code ec;
        // remove() returns false without an error code when nothing was there, which also counts
        // as a failure.
        if (!std::filesystem::remove(fsPath(e.filePath()), ec) || ec)
            failures.append(e.filePath() + QStringLiteral(": ") + reasonOf(ec));
    }
    std::error_code ec;
    // Fails with a reason when any entry inside remained, as the folder is then not empty.
    if (!std::filesystem::remove(fsPath(folder), ec) || ec)
        failures.append(folder + QStringLiteral(": ") + reasonOf(ec));
}

}  // namespace

QString createFolder(const QString& path)
{
    std::error_code ec;
    // create_directory returns false without an error code when the folder already exists, so that
    // case becomes a file-exists reason below; a missing parent comes back as its own error.
    if (std::filesystem::create_directory(fsPath(path), ec) && !ec)
        return {};
    if (!ec)
        ec = std::make_error_code(std::errc::file_exists);
    return reasonOf(ec);
}

QStringList removeEntry(const QString& path)
{
    QStringList failures;
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder is excluded here and removed as a link below.
    if (info.isDir() && !isLink(info)) {
        removeTree(path, failures);
        return failures;
    }
    // A file, or a link (to a file or a folder): only the entry itself goes.
    std::error_code ec;
    // A missing path makes remove() return false without an error code; it is then reported as no
    // such file or directory.
    if (!std::filesystem::remove(fsPath(path), ec) || ec)
        failures.append(path + QStringLiteral(": ") +
                        reasonOf(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory)));
    return failures;
}

bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one; the link test still counts such a
    // link as an entry.
    return info.exists() || isLink(info);
}

}  // namespace vx
