/*
 * Keeps the help list and the description list in memory with a case-folded index, and moves both
 * to and from their line files. Each list's IdsRebuild rebuilds ItemsIds from the items and then
 * the private hash from ItemsIds, so it must follow any change to names or order before IndexOf,
 * Find or Description is trusted. ItemNew and the parsers rely on a single rebuild at the end.
 * Parsing empties the list, reads the count line, loads complete groups and reports damage;
 * loading adds the missing-file and read-error cases, and saving writes the same layout
 * atomically.
 */
#include "analysis/help_list.h"

#include "app/language_file.h"
#include "editor/text_case.h"
#include "platform/file_io.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <limits>

namespace vx {

namespace {

const QByteArray kCrLf("\r\n");

void appendLine(QByteArray& out, const QString& field)
{
    // Fields are flattened to one line, so "a\r\nb" is written as "a  b" and each group keeps its
    // fixed number of lines.
    QString line = field;
    for (QChar& c : line)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    out += line.toUtf8();
    out += kCrLf;
}

// The lines of a list file: split at CR LF, LF or CR; a line break at the very end ends the
// last line rather than starting another.
QList<QString> fileLines(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A leading byte-order mark is dropped, so the count line still parses when an editor added
    // one.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return splitLines(text);
}

// Reads the count line and works out how many whole groups of `width` lines follow.
ListFileReport readGroups(const QList<QString>& lines, int width, qint32& groups)
{
    ListFileReport r;
    // Groups that fit after the count line: 14 lines with width 6 hold (14 - 1) / 6 = 2 groups,
    // with 1 line over.
    const qint32 present = lines.isEmpty() ? 0 : qint32((lines.size() - 1) / width);
    bool ok = false;
    const qint64 announced = lines.isEmpty() ? 0 : lines.first().trimmed().toLongLong(&ok);
    // A missing, non-numeric or negative count loads every complete group there is and reports the
    // remainder as left over.
    if (lines.isEmpty() || !ok || announced < 0) {
        r.BadCount = true;
        r.Announced = 0;
        groups = present;
        r.LeftOverLines = lines.isEmpty() ? 0 : qint32((lines.size() - 1) % width);
    } else {
        // A huge count is clamped to the qint32 range, and at most the announced number of groups
        // is loaded. With 14 lines, count 1 loads one group and reports no left-over lines, while
        // count 3 loads 2 and reports 14 - 1 - 12 = 1.
        r.Announced = qint32(std::min<qint64>(announced, std::numeric_limits<qint32>::max()));
        groups = std::min(r.Announced, present);
        // Lines of a group the count announces but the file holds only in part.
        if (groups < r.Announced)
            r.LeftOverLines = qint32(lines.size() - 1 - qint64(groups) * width);
    }
    r.Loaded = groups;
    return r;
}

void buildIndex(const QList<QString>& ids, QHash<QString, qint32>& first)
{
    first.clear();
    first.reserve(ids.size());
    // QHash::insert replaces: walking backwards leaves the first entry of every key.
    for (qint32 i = qint32(ids.size()) - 1; i >= 0; --i)
        first.insert(ids[i], i);
}

ListFileReport loadFile(const QString& path, const std::function<ListFileReport(const QByteArray&)>& parse)
{
    ListFileReport r;
    // A missing or unreadable file returns before parse runs, so the list is never touched in
    // those cases.
    if (!QFileInfo(path).isFile()) {
        r.Missing = true;
        return r;
    }
    const ReadResult read = readWholeFile(path);
    if (!read.ok) {
        r.ReadError = read.error.isEmpty() ? QStringLiteral("unreadable") : read.error;
        return r;
    }
    return parse(read.bytes);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Help list

void THelpList::Init()
{
    Items.clear();
    ItemsIds.clear();
    first_.clear();
    // LastFound is reset with the items, since an index into the old list would point at unrelated
    // entries.
    LastFound = -1;
}

void THelpList::ItemNew(const QString& First, const QString& Second, const QString& Third, const QString& Fourth,
                        const QString& FileName, const QString& FilePath)
{
    Items.append(THelpItem{First, Second, Third, Fourth, FileName, FilePath});
}

void THelpList::IdsRebuild()
{
    ItemsIds.clear();
    ItemsIds.reserve(Items.size());
    for (const THelpItem& item : std::as_const(Items))
        ItemsIds.append(AsciiUpperCase(item.Third));
    buildIndex(ItemsIds, first_);
}

qint32 THelpList::IndexOf(QStringView ItemName) const
{
    const qint32 i = first_.value(AsciiUpperCase(ItemName.toString()), -1);
    // The range check refuses an index that outlived a shrink of Items made since the last
    // IdsRebuild.
    return i >= 0 && i < Items.size() ? i : -1;
}

const THelpItem* THelpList::Find(QStringView ItemName) const
{
    const qint32 i = IndexOf(ItemName);
    return i >= 0 ? &Items[i] : nullptr;
}

// ---------------------------------------------------------------------------------------
// Descriptions

void TDescriptions::Init()
{
    Items.clear();
    ItemsIds.clear();
    first_.clear();
}

void TDescriptions::IdsRebuild()
{
    ItemsIds.clear();
    ItemsIds.reserve(Items.size());
    for (const TDescription& d : std::as_const(Items))
        ItemsIds.append(AsciiUpperCase(d.Name));
    buildIndex(ItemsIds, first_);
}

QString TDescriptions::Description(QStringView ItemName) const
{
    const qint32 i = first_.value(AsciiUpperCase(ItemName.toString()), -1);
    return i >= 0 && i < Items.size() ? Items[i].Descr : QString();
}

qint32 TDescriptions::ExactIndexOf(const QString& Name) const
{
    for (qint32 i = 0; i < Items.size(); ++i)
        if (Items[i].Name == Name)
            return i;
    return -1;
}

void TDescriptions::Store(const QString& Name, const QString& Descr)
{
    const qint32 i = ExactIndexOf(Name);
    // An existing exact entry keeps its name, so its key and index stay valid and no rebuild is
    // needed; a new entry is appended and all keys are rebuilt.
    if (i >= 0) {
        Items[i].Descr = Descr;
        return;
    }
    Items.append(TDescription{Name, Descr});
    IdsRebuild();
}

bool TDescriptions::Erase(const QString& Name)
{
    const qint32 i = ExactIndexOf(Name);
    if (i >= 0) {
        // Swap-with-last removal: erasing A from [A, B, C] leaves [C, B], so order is not kept.
        // The rebuild runs even when nothing was erased, and because names match exactly, erasing
        // "foo" leaves "FOO" in place even though both share one key.
        Items[i] = Items.last();
        Items.removeLast();
    }
    IdsRebuild();
    return i >= 0;
}

// ---------------------------------------------------------------------------------------
// Files

QByteArray HelpListFileBytes(const THelpList& List)
{
    QByteArray out;
    out.reserve(List.Items.size() * 96 + 8);
    // The count line holds the number of items, each followed by six field lines, which
    // ParseHelpList reads back with width 6.
    appendLine(out, QString::number(List.Items.size()));
    for (const THelpItem& item : List.Items) {
        appendLine(out, item.First);
        appendLine(out, item.Second);
        appendLine(out, item.Third);
        appendLine(out, item.Fourth);
        appendLine(out, item.FileName);
        appendLine(out, item.FilePath);
    }
    return out;
}

QByteArray DescriptionsFileBytes(const TDescriptions& List)
{
    QByteArray out;
    appendLine(out, QString::number(List.Items.size()));
    for (const TDescription& d : List.Items) {
        appendLine(out, d.Name);
        appendLine(out, d.Descr);
    }
    return out;
}

ListFileReport ParseHelpList(const QByteArray& Bytes, THelpList& List)
{
    const QList<QString> lines = fileLines(Bytes);
    qint32 groups = 0;
    const ListFileReport r = readGroups(lines, 6, groups);
    // Whatever the report says, the list ends up holding exactly the complete groups that
    // readGroups allowed.
    List.Init();
    List.Items.reserve(groups);
    for (qint32 i = 0; i < groups; ++i) {
        const qsizetype at = 1 + qsizetype(i) * 6;
        List.ItemNew(lines[at], lines[at + 1], lines[at + 2], lines[at + 3], lines[at + 4], lines[at + 5]);
    }
    List.IdsRebuild();
    return r;
}

ListFileReport ParseDescriptions(const QByteArray& Bytes, TDescriptions& List)
{
    const QList<QString> lines = fileLines(Bytes);
    qint32 groups = 0;
    const ListFileReport r = readGroups(lines, 2, groups);
    List.Init();
    List.Items.reserve(groups);
    for (qint32 i = 0; i < groups; ++i) {
        const qsizetype at = 1 + qsizetype(i) * 2;
        List.Items.append(TDescription{lines[at], lines[at + 1]});
    }
    List.IdsRebuild();
    return r;
}

ListFileReport LoadHelpListFile(const QString& Path, THelpList& List)
{
    // The lambda captures List by reference, and loadFile calls it only after the file was read.
    return loadFile(Path, [&List](const QByteArray& b) { return ParseHelpList(b, List); });
}

ListFileReport LoadDescriptionsFile(const QString& Path, TDescriptions& List)
{
    return loadFile(Path, [&List](const QByteArray& b) { return ParseDescriptions(b, List); });
}

QString SaveHelpListFile(const QString& Path, const THelpList& List)
{
    return writeFileAtomically(Path, HelpListFileBytes(List));
}

QString SaveDescriptionsFile(const QString& Path, const TDescriptions& List)
{
    return writeFileAtomically(Path, DescriptionsFileBytes(List));
}

QString HelpHeading(const THelpItem& Item)
{
    QString s = Item.First + u' ';
    // A Second shorter than two characters, such as the empty one of instances, is left out
    // together with its space: {"instance","","Foo","(C_NPC)"} gives "instance Foo (C_NPC)", and
    // {"const","int","MAX","= 5;"} gives "const int MAX = 5;".
    if (Item.Second.size() >= 2)
        s += Item.Second + u' ';
    s += Item.Third + u' ' + Item.Fourth;
    return s;
}

}  // namespace vx
