/*
 * Turns the tab list and the reopen list into UTF-8 lines ended by CR LF and back, reads and
 * writes their files, and updates the reopen list in memory. isListablePath is checked both when a
 * list is written and when it is read, so a line that is not an absolute path without a line break
 * never comes back as an entry. encodeTabList puts each known stamp below its path and the active
 * index last; parseTabList reads that last line apart and ties each stamp line to the path just
 * before it.
 */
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

namespace {

const QString OpenedAsTextMark = QStringLiteral("?opened as text ");

}  // namespace

QByteArray encodeTabList(const QStringList& paths, int activeIndex, const QHash<QString, DiskStamp>& openedAsText)
{
    QStringList lines;
    int active = 0;
    int written = 0;
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        if (!isListablePath(path))
            continue;
        // `active` follows the last written path at or before activeIndex: with paths A, bad, C
        // and activeIndex 1, A is written as 0 and bad is skipped, so 0 is written.
        if (i <= activeIndex)
            active = written;
        lines.append(path);
        ++written;
        // Only a known stamp gets a line, and it stands right below its path so that a reader can
        // tie it to that path.
        if (const auto it = openedAsText.constFind(path); it != openedAsText.cend() && it->known)
            lines.append(OpenedAsTextMark + QString::number(it->size) + u' ' + QString::fromLatin1(it->hash.toHex()));
    }
    lines.append(QString::number(active));
    return encodeListFile(lines);
}

TabListFile parseTabList(const QString& text)
{
    TabListFile out;
    const QStringList lines = listFileLines(text);
    if (lines.isEmpty())
        return out;
    bool ok = false;
    // A last line such as "x" or "-2" gives active 0.
    const int active = lines.last().trimmed().toInt(&ok);
    out.active = ok && active >= 0 ? active : 0;
    out.lineCount = 1;
    bool pathBefore = false;  // the line before was a listed path
    // The last line, the index, is left out of the loop; stamp lines are not counted in lineCount.
    for (qsizetype j = 0; j + 1 < lines.size(); ++j) {
        const QString& line = lines.at(j);
        if (line.startsWith(OpenedAsTextMark)) {
            const QStringList parts = line.mid(OpenedAsTextMark.size()).split(u' ');
            bool sized = false;
            const qint64 size = parts.value(0).toLongLong(&sized);
            const QByteArray hash = QByteArray::fromHex(parts.value(1).toLatin1());
            // A stamp line counts only right after a listed path, which also makes
            // out.listed.last() valid here; a stamp line after any other line is dropped.
            if (pathBefore && parts.size() == 2 && sized && size >= 0 && !hash.isEmpty()) {
                DiskStamp stamp;
                stamp.known = true;
                stamp.size = size;
                stamp.hash = hash;
                out.openedAsText.insert(out.listed.last(), stamp);
            }
            pathBefore = false;
            continue;
        }
        ++out.lineCount;
        pathBefore = isListablePath(line);
        if (pathBefore)
            out.listed.append(line);
    }
    return out;
}

int restoredActivePage(const TabListFile& list, const QStringList& openedPaths)
{
    if (openedPaths.isEmpty())
        return 0;
    // Starts at the active entry, clamped to the last listed one, and walks back; with nothing
    // listed the loop does not run and page 0 is returned.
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
    // The new path goes on top without removing an equal entry further down; only the tail is cut
    // to ReopenCapacity.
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
    // A broken link does not exist by QFileInfo::exists(), yet isSymLink() keeps it from counting
    // as absent, so it is still removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

}  // namespace vx
