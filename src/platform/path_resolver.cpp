/*
 * Path helpers that work on forward-slash paths. One finds an existing file whatever the letter
 * case of each component, others check names and folders, and realPathOf() resolves links so that
 * leadsInsideFolder() can tell where a path really ends up. realPathOf() gives the canonical path
 * of what exists; for what does not exist yet, it gives the real path of the nearest existing
 * ancestor with the missing names appended.
 */
#include "platform/path_resolver.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

QString toProgramPath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString resolveCaseInsensitive(const QString& base, const QString& relative)
{
    QString current = toProgramPath(base);
    const QStringList parts = toProgramPath(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool searching = true;
    for (const QString& part : parts) {
        if (!current.isEmpty() && !current.endsWith(QLatin1Char('/')))
            current += QLatin1Char('/');
        // A component is kept as written when it exists; otherwise the first listed entry that
        // matches it ignoring case replaces it, and "." and ".." are appended unsearched. With
        // base "/g" and relative "DATA\music.ogg", where only "/g/data/Music.ogg" exists, the
        // result is "/g/data/Music.ogg".
        if (searching && part != QLatin1String(".") && part != QLatin1String("..")) {
            if (!QFileInfo::exists(current + part)) {
                const QStringList entries =
                    QDir(current.isEmpty() ? QStringLiteral(".") : current)
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                QString found;
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        found = e;
                        break;
                    }
                }
                if (found.isEmpty()) {
                    searching = false;  // nothing below a missing component can exist
                    current += part;
                    continue;
                }
                current += found;
                continue;
            }
        }
        current += part;
    }
    return current;
}

QString existingFolderOrHome(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

bool isPlainFileName(const QString& name)
{
    // Any "..", even inside a name such as "a..b", is refused, as are control characters below 32.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 32)
            return false;
    }
    return true;
}

namespace {

QString realPathOf(const QString& path, int depth)
{
    // This caps the chain of dangling links and parents, so a link loop ends in an empty result.
    if (depth > 40)
        return {};
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    if (info.isSymLink())  // dangling: where a write through it would land
        return realPathOf(info.symLinkTarget(), depth + 1);
    // The path neither exists nor is a link, so the parent is resolved and the last name added:
    // "/a/lnk/new.txt", with lnk pointing to "/b", gives "/b/new.txt".
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const qsizetype slash = absolute.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    const QString parent = slash == 0 ? QStringLiteral("/") : absolute.left(slash);
    if (parent == absolute)
        return {};
    const QString realParent = realPathOf(parent, depth + 1);
    if (realParent.isEmpty())
        return {};
    // A root parent already ends in '/', so the name is added without a second one.
    return realParent.endsWith(u'/') ? realParent + absolute.mid(slash + 1) : realParent + absolute.mid(slash);
}

bool sameOrBelow(const QString& root, const QString& path)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    if (root.isEmpty() || path.isEmpty())
        return false;
    if (path.compare(root, cs) == 0)
        return true;
    // The added '/' keeps "/game2" from counting as below "/game".
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path.startsWith(prefix, cs);
}

}  // namespace

QString realPathOf(const QString& path)
{
    return path.isEmpty() ? QString() : realPathOf(toProgramPath(path), 0);
}

bool leadsInsideFolder(const QString& folder, const QString& path, bool entryOnly)
{
    const QString root = realPathOf(folder);
    if (root.isEmpty() || path.isEmpty())
        return false;
    QString p = QDir::cleanPath(QFileInfo(toProgramPath(path)).absoluteFilePath());
    if (entryOnly) {
        const qsizetype slash = p.lastIndexOf(u'/');
        if (slash < 0)
            return false;
        // The entry lies in a folder that stays inside.
        const QString name = p.mid(slash + 1);
        if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
            return false;
        // Only the holding folder is resolved, not the entry itself, so an entry that is a link
        // pointing elsewhere still counts as inside.
        return sameOrBelow(root, realPathOf(slash == 0 ? QStringLiteral("/") : p.left(slash)));
    }
    return sameOrBelow(root, realPathOf(p));
}

}  // namespace vx
