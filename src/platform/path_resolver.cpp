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
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 32)
            return false;
    }
    return true;
}

}  // namespace vx
