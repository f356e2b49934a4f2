/*
 * Finds the world files under a game's worlds folder, groups numbered copies of one world, and
 * copies each group's highest-numbered file to the path zenWorldTarget gives. scanZenFiles yields
 * paths relative to the folder. groupZenWorlds turns them into ZenWorld records keyed by base
 * name, zenCopyLines describes the plan, and updateZenWorlds carries it out. Targets are resolved
 * through resolveCaseInsensitive, so a file already on disk under another letter case is the one
 * written.
 */
#include "gamefiles/zen_worlds.h"

#include "app/string_helpers.h"
#include "platform/file_io.h"
#include "platform/folder_walk.h"
#include "platform/path_resolver.h"

#include <QDir>
#include <QHash>

namespace vx {

namespace {

const QString ZenExtension = QStringLiteral(".ZEN");

bool hasZenExtension(const QString& name)
{
    // The name must be longer than the extension, so a bare ".zen" is not a world file. Letter
    // case is ignored.
    return name.size() > ZenExtension.size() && name.endsWith(ZenExtension, Qt::CaseInsensitive);
}

}  // namespace

QString zenWorldsFolder(const QString& gameFolder)
{
    if (gameFolder.isEmpty())
        return {};
    return resolveCaseInsensitive(toProgramPath(gameFolder), QStringLiteral("_work/Data/Worlds"));
}

QStringList scanZenFiles(const QString& worldsFolder, bool subFolders)
{
    if (worldsFolder.isEmpty())
        return {};
    // The trailing '/' means that cutting root.size() characters off each result leaves the path
    // relative to the folder.
    QString root = QDir::fromNativeSeparators(worldsFolder);
    if (!root.endsWith(u'/'))
        root += u'/';
    FolderWalkOptions options;
    options.SubFolders = subFolders;
    // Linked folders are not entered.
    options.FollowFolderLinks = false;
    const QStringList files = listFolderFiles(root, options, hasZenExtension);
    QStringList relative;
    relative.reserve(files.size());
    for (const QString& f : files)
        relative.append(f.mid(root.size()));
    return relative;
}

int zenWorldNumber(const QString& relativeName)
{
    if (!hasZenExtension(relativeName))
        return -1;
    // Only a part made entirely of ASCII digits counts. An empty part, any other character, or a
    // number too large for int gives -1.
    const QString digits = GetStrOfIndex(relativeName.chopped(ZenExtension.size()), 1);
    if (digits.isEmpty())
        return -1;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    return ok ? n : -1;
}

QList<ZenWorld> groupZenWorlds(const QStringList& files)
{
    QList<ZenWorld> worlds;
    QHash<QString, qsizetype> byName;  // case-folded name -> index
    for (const QString& file : files) {
        const int number = zenWorldNumber(file);
        if (number < 0)
            continue;
        // A base that is empty or ends in '/' names no world, so the file is skipped.
        const QString base = GetStrDeleteLast(file);
        if (base.isEmpty() || base.endsWith(u'/'))
            continue;
        // Bases that differ only in letter case share one group. The group keeps the spelling
        // first seen, and groups stay in order of first appearance.
        const QString key = base.toCaseFolded();
        const auto found = byName.constFind(key);
        if (found == byName.constEnd()) {
            byName.insert(key, worlds.size());
            worlds.append({base, file, number});
            continue;
        }
        ZenWorld& w = worlds[*found];
        // Only a strictly larger number wins, so of two files with equal numbers the first one
        // listed stays.
        if (w.MaxNumber < number) {
            w.MaxNumber = number;
            w.FullName = file;
        }
    }
    return worlds;
}

QStringList zenCopyLines(const QList<ZenWorld>& worlds)
{
    QStringList lines;
    // Each world takes five lines: "1.:" style index, the source, an arrow, the target and an
    // empty separator.
    lines.reserve(worlds.size() * 5);
    for (qsizetype i = 0; i < worlds.size(); ++i) {
        lines.append(QString::number(i + 1) + QStringLiteral(".:"));
        lines.append(worlds.at(i).FullName);
        lines.append(QStringLiteral("---->"));
        lines.append(zenWorldTarget(worlds.at(i)));
        lines.append(QString());
    }
    return lines;
}

QString zenWorldTargetOnDisk(const QString& worldsFolder, const ZenWorld& world)
{
    QString root = QDir::fromNativeSeparators(worldsFolder);
    if (root.isEmpty())
        return zenWorldTarget(world);
    if (!root.endsWith(u'/'))
        root += u'/';
    // The target is resolved against existing files, so a name on disk in other letter case is
    // reported as spelled there.
    return resolveCaseInsensitive(root, zenWorldTarget(world)).mid(root.size());
}

QList<ZenUpdateFailure> updateZenWorlds(const QString& worldsFolder, const QList<ZenWorld>& worlds,
                                        const std::function<void(const ZenWorld&)>& before)
{
    QList<ZenUpdateFailure> failures;
    if (worldsFolder.isEmpty()) {
        for (const ZenWorld& w : worlds)
            failures.append({zenWorldTarget(w), QStringLiteral("No worlds folder.")});
        return failures;
    }
    QString root = QDir::fromNativeSeparators(worldsFolder);
    if (!root.endsWith(u'/'))
        root += u'/';
    for (const ZenWorld& w : worlds) {
        // before runs ahead of each world's work, including worlds that then fail, so it can
        // report progress.
        if (before)
            before(w);
        const QString target = zenWorldTarget(w);
        const QString targetPath = resolveCaseInsensitive(root, target);
        // Both the source and the resolved target must lie inside root. Otherwise the world is
        // recorded with the third field set and no message, and nothing is read.
        if (!leadsInsideFolder(root, root + w.FullName) || !leadsInsideFolder(root, targetPath)) {
            failures.append({target, {}, true});
            continue;
        }
        const ReadResult source = readWholeFile(root + w.FullName);
        if (!source.ok) {
            failures.append({target, w.FullName + QStringLiteral(": ") + source.error});
            continue;
        }
        // A failure is recorded for its world only, and the loop goes on with the next one.
        const QString error = writeFileAtomically(targetPath, source.bytes);
        if (!error.isEmpty())
            failures.append({target, error});
    }
    return failures;
}

}  // namespace vx
