/*
 * Walks a folder tree depth first with an explicit stack: each frame holds one folder's entries,
 * sorted once when the folder is entered, and a cursor to the next entry. walk() takes entries
 * from the top frame, drops a frame when it runs out, and pushes a subfolder the moment it is met,
 * so the subfolder's files come before the parent's later entries. A set of canonical paths,
 * shared by the whole walk, keeps a folder from being entered twice. The two advance() forms
 * differ only in what they append for each file, and the list functions call advance() until it
 * returns false.
 */
#include "platform/folder_walk.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace vx {

struct FolderWalker::Impl {
    FolderWalkOptions options;
    std::function<bool(const QString&)> accept;
    QSet<QString> seen;
    struct Frame {
        QString path;  // ending with '/'
        QString canonical;
        QFileInfoList entries;
        qsizetype next = 0;
    };
    QList<Frame> stack;

    // Lists a folder onto the stack; false when it is no folder or was walked already.
    bool enter(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.isDir())
            return false;
        const QString canonical = info.canonicalFilePath();
        if (seen.contains(canonical))
            return false;
        seen.insert(canonical);
        const QFileInfoList listed = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        // By name, letter case aside first; each name made once, not at every comparison.
        std::vector<std::pair<QString, qsizetype>> order;
        order.reserve(std::size_t(listed.size()));
        for (qsizetype i = 0; i < listed.size(); ++i)
            order.emplace_back(listed.at(i).fileName(), i);
        // Names that tie under the case-insensitive compare fall back to exact order, so "A", "b",
        // "a" sort as "A", "a", "b".
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            const int ci = a.first.compare(b.first, Qt::CaseInsensitive);
            return ci != 0 ? ci < 0 : a.first < b.first;
        });
        QFileInfoList entries;
        entries.reserve(listed.size());
        for (const auto& [name, i] : order)
            entries.append(listed.at(i));
        stack.append({path, canonical, std::move(entries), 0});
        return true;
    }
};

FolderWalker::FolderWalker(const QString& folder, FolderWalkOptions options,
                           std::function<bool(const QString& name)> accept)
    : d_(std::make_unique<Impl>())
{
    d_->options = std::move(options);
    d_->accept = std::move(accept);
    QString start = QDir::fromNativeSeparators(folder);
    if (!start.endsWith(u'/'))
        start += u'/';
    d_->enter(start);
}

FolderWalker::~FolderWalker() = default;

template <class Take>
bool FolderWalker::walk(int maxFolders, Take take)
{
    Impl& d = *d_;
    int listed = 0;
    while (!d.stack.isEmpty()) {
        // top is a reference into the stack, and enter() appends a frame that may move the frames,
        // so top is not touched again once enter() has run.
        Impl::Frame& top = d.stack.last();
        if (top.next >= top.entries.size()) {
            d.stack.removeLast();
            continue;
        }
        const QFileInfo e = top.entries.at(top.next++);
        const QString name = e.fileName();
        // This is checked before the folder test, so a dot-named folder is neither entered nor
        // listed.
        if (name.startsWith(u'.'))
            continue;
        if (e.isDir()) {
            if (e.isSymLink() && !d.options.FollowFolderLinks)
                continue;
            if (d.options.SubFolders && (!d.options.EnterFolder || d.options.EnterFolder(name))) {
                // A subfolder's files stand where it stands among its parent's entries.
                if (d.enter(top.path + name + u'/') && ++listed >= maxFolders)
                    return true;
            }
            continue;
        }
        if (!d.accept || d.accept(name))
            take(top, name, e);
    }
    return false;
}

bool FolderWalker::advance(QStringList& files, int maxFolders)
{
    return walk(maxFolders, [&](const Impl::Frame& folder, const QString& name, const QFileInfo&) {
        files.append(folder.path + name);
    });
}

bool FolderWalker::advance(QList<WalkedFile>& files, int maxFolders)
{
    return walk(maxFolders, [&](const Impl::Frame& folder, const QString& name, const QFileInfo& entry) {
        // The listing has told whether the entry is a link: no further call to the system.
        files.append(WalkedFile{folder.path + name, folder.canonical, entry.isSymLink()});
    });
}

QStringList listFolderFiles(const QString& folder, const FolderWalkOptions& options,
                            const std::function<bool(const QString& name)>& accept)
{
    FolderWalker walker(folder, options, accept);
    QStringList files;
    // Each step lists up to 64 folders; the empty body only repeats until the walk is over.
    while (walker.advance(files, 64)) {
    }
    return files;
}

QList<WalkedFile> listFolderEntries(const QString& folder, const FolderWalkOptions& options,
                                    const std::function<bool(const QString& name)>& accept)
{
    FolderWalker walker(folder, options, accept);
    QList<WalkedFile> files;
    while (walker.advance(files, 64)) {
    }
    return files;
}

bool hasScriptExtension(const QString& name)
{
    // At least two characters are needed, so ".d" itself counts and "a.dd" does not.
    return name.size() >= 2 && name.at(name.size() - 2) == u'.' &&
           (name.back() == u'd' || name.back() == u'D');
}

}  // namespace vx
