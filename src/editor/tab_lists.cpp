#include "editor/tab_lists.h"

#include "app/language_file.h"

#include "platform/file_io.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx {

QStringList listFileLines(const QString& text)
{
    return splitLines(text);
}

QByteArray encodeListFile(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out.append(line.toUtf8());
        out.append("\r\n");
    }
    return out;
}

bool isListablePath(const QString& path)
{
    return QDir::isAbsolutePath(path) && !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

QByteArray encodeTabList(const QStringList& paths, int activeIndex)
{
    QStringList lines;
    int active = 0;
    for (int i = 0; i < paths.size(); ++i) {
        if (!isListablePath(paths.at(i)))
            continue;
        if (i <= activeIndex)
            active = int(lines.size());
        lines.append(paths.at(i));
    }
    lines.append(QString::number(active));
    return encodeListFile(lines);
}

TabListFile parseTabList(const QString& text)
{
    TabListFile out;
    const QStringList lines = listFileLines(text);
    out.lineCount = int(lines.size());
    if (lines.isEmpty())
        return out;
    bool ok = false;
    const int active = lines.last().trimmed().toInt(&ok);
    out.active = ok && active >= 0 ? active : 0;
    for (qsizetype j = 0; j + 1 < lines.size(); ++j) {
        if (isListablePath(lines.at(j)))
            out.listed.append(lines.at(j));
    }
    return out;
}

int restoredActivePage(const TabListFile& list, const QStringList& openedPaths)
{
    if (openedPaths.isEmpty())
        return 0;
    for (int j = std::min(list.active, int(list.listed.size()) - 1); j >= 0; --j) {
        const int page = int(openedPaths.indexOf(list.listed.at(j)));
        if (page >= 0)
            return page;
    }
    return 0;
}

QByteArray encodeReopenList(const QStringList& paths)
{
    QStringList lines;
    for (const QString& path : paths) {
        if (lines.size() < ReopenCapacity && isListablePath(path))
            lines.append(path);
    }
    return encodeListFile(lines);
}

QStringList parseReopenList(const QString& text)
{
    QStringList out;
    for (const QString& line : listFileLines(text)) {
        if (out.size() >= ReopenCapacity)
            break;
        if (isListablePath(line))
            out.append(line);
    }
    return out;
}

QStringList reopenAdded(QStringList list, const QString& path)
{
    if (path.isEmpty())
        return list;
    list.prepend(path);
    while (list.size() > ReopenCapacity)
        list.removeLast();
    return list;
}

QStringList reopenTaken(QStringList list, int index)
{
    if (index >= 0 && index < list.size())
        list.removeAt(index);
    return list;
}

std::optional<QString> readListFile(const QString& path, const QByteArray& ansiCodePage)
{
    const ReadResult r = readWholeFile(path);
    if (!r.ok)
        return std::nullopt;
    // Paths are kept as UTF-8; a list written by a legacy build in another code page still reads.
    return decodeText(r.bytes, ansiCodePage).text;
}

QString writeListFile(const QString& path, const QByteArray& bytes)
{
    return writeFileAtomically(path, bytes);
}

bool removeListFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

}  // namespace vx
