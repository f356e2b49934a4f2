#include "platform/folder_walk.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace vx {

namespace {

struct Walk {
    const FolderWalkOptions& options;
    const std::function<bool(const QString&)>& accept;
    QSet<QString> seen;
    QStringList files;

    void folder(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.isDir())
            return;
        const QString canonical = info.canonicalFilePath();
        if (seen.contains(canonical))
            return;
        seen.insert(canonical);

        QFileInfoList entries = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
            const int ci = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
            return ci != 0 ? ci < 0 : a.fileName() < b.fileName();
        });
        for (const QFileInfo& e : std::as_const(entries)) {
            const QString name = e.fileName();
            if (name.startsWith(u'.'))
                continue;
            if (e.isDir()) {
                if (e.isSymLink() && !options.FollowFolderLinks)
                    continue;
                if (options.SubFolders && (!options.EnterFolder || options.EnterFolder(name)))
                    folder(path + name + u'/');
                continue;
            }
            if (!accept || accept(name))
                files.append(path + name);
        }
    }
};

}  // namespace

QStringList listFolderFiles(const QString& folder, const FolderWalkOptions& options,
                            const std::function<bool(const QString& name)>& accept)
{
    QString start = QDir::fromNativeSeparators(folder);
    if (!start.endsWith(u'/'))
        start += u'/';
    Walk walk{options, accept, {}, {}};
    walk.folder(start);
    return walk.files;
}

bool hasScriptExtension(const QString& name)
{
    return name.size() >= 2 && name.at(name.size() - 2) == u'.' &&
           (name.back() == u'd' || name.back() == u'D');
}

}  // namespace vx
