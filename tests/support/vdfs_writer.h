#pragma once
// Makes VDFS volumes in code, for tests and benchmarks: either from a tree (directory
// blocks laid out the way the game's tools write them, each directory's Offset the index of
// its first child) or from raw entries for volumes the tools would never write.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

#include <functional>

namespace vxtest {

struct VdfsNode {
    QByteArray Name;
    QByteArray Data;               // files
    QList<VdfsNode> Children;      // directories
    bool Directory = false;

    static VdfsNode file(const QByteArray& name, const QByteArray& data) { return {name, data, {}, false}; }
    static VdfsNode dir(const QByteArray& name, const QList<VdfsNode>& children) { return {name, {}, children, true}; }
};

struct VdfsRawEntry {
    QByteArray Name;
    quint32 Offset = 0;  // for files: ignored when Data is set (placed after the table)
    quint32 Size = 0;    // for files: ignored when Data is set
    quint32 Flags = 0;
    QByteArray Data;
    bool HasData = false;
};

inline void putLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

struct VdfsVolumeBytes {
    quint32 EntryCount = 0;
    quint32 TableOffset = 296;
    quint32 EntrySize = 80;
};

// Header + table of `entries` + data. Entries carrying Data get Offset/Size of their data.
inline QByteArray vdfsBytes(QList<VdfsRawEntry> entries, const VdfsVolumeBytes& params = {})
{
    const quint32 count = params.EntryCount ? params.EntryCount : quint32(entries.size());
    QByteArray head(296, '\0');
    QByteArray comment("Made by the tests");
    comment.append(QByteArray(256 - comment.size(), '\x1a'));
    head.replace(0, 256, comment);
    head.replace(256, 16, QByteArray("PSVDSC_V2.00\n\r\n\r"));
    quint32 files = 0;
    for (const VdfsRawEntry& e : entries)
        if (!(e.Flags & 0x80000000u))
            ++files;
    const qsizetype tableBytes = entries.size() * 80;
    qsizetype dataAt = 296 + tableBytes;
    QByteArray data;
    for (VdfsRawEntry& e : entries) {
        if (!e.HasData)
            continue;
        e.Offset = quint32(dataAt + data.size());
        e.Size = quint32(e.Data.size());
        data.append(e.Data);
    }
    putLe32(head, 272, count);
    putLe32(head, 276, files);
    putLe32(head, 280, 0);
    putLe32(head, 284, quint32(data.size()));
    putLe32(head, 288, params.TableOffset);
    putLe32(head, 292, params.EntrySize);
    QByteArray table(tableBytes, '\0');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const VdfsRawEntry& e = entries.at(i);
        QByteArray name = e.Name.left(64);
        name.append(QByteArray(64 - name.size(), ' '));
        table.replace(i * 80, 64, name);
        putLe32(table, i * 80 + 64, e.Offset);
        putLe32(table, i * 80 + 68, e.Size);
        putLe32(table, i * 80 + 72, e.Flags);
        putLe32(table, i * 80 + 76, e.Flags & 0x80000000u ? 0x10 : 0x20);
    }
    return head + table + data;
}

inline VdfsRawEntry vdfsRawDir(const QByteArray& name, bool last, quint32 offset = 0)
{
    return {name, offset, 0, 0x80000000u | (last ? 0x40000000u : 0u), {}, false};
}

inline VdfsRawEntry vdfsRawFile(const QByteArray& name, bool last, const QByteArray& data)
{
    return {name, 0, 0, last ? 0x40000000u : 0u, data, true};
}

// What a writer gives an empty directory, which has no block, as its Offset: the game's tools
// 0; others an index at or before the directory's own (here the start of the block it stands
// in), its own index, the index the next entry written gets (where the next block begins, or
// one past the table), or one past the table.
enum class EmptyFolderOffset { Zero, Backwards, Own, NextEntry, TableEnd };

// The entries of a tree: a block per directory; after each block the blocks of its
// directories in order, each directory's Offset the index of its block's first entry. Each
// empty directory gets the Offset `empty()` tells.
inline QList<VdfsRawEntry> vdfsEntriesOf(const QList<VdfsNode>& top, const std::function<EmptyFolderOffset()>& empty)
{
    QList<VdfsRawEntry> out;
    QList<qsizetype> pastTable;  // empty directories given the index one past the table
    const std::function<void(const QList<VdfsNode>&)> block = [&](const QList<VdfsNode>& nodes) {
        const qsizetype start = out.size();
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const VdfsNode& n = nodes.at(i);
            const bool last = i + 1 == nodes.size();
            out.append(n.Directory ? vdfsRawDir(n.Name, last) : vdfsRawFile(n.Name, last, n.Data));
        }
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (!nodes.at(i).Directory)
                continue;
            if (nodes.at(i).Children.isEmpty()) {
                const EmptyFolderOffset how = empty();
                out[start + i].Offset = how == EmptyFolderOffset::Backwards ? quint32(start)
                                        : how == EmptyFolderOffset::Own       ? quint32(start + i)
                                        : how == EmptyFolderOffset::NextEntry ? quint32(out.size())
                                                                              : 0u;
                if (how == EmptyFolderOffset::TableEnd)
                    pastTable.append(start + i);
                continue;
            }
            out[start + i].Offset = quint32(out.size());
            block(nodes.at(i).Children);
        }
    };
    block(top);
    for (qsizetype i : std::as_const(pastTable))
        out[i].Offset = quint32(out.size());
    return out;
}

inline QList<VdfsRawEntry> vdfsEntriesOf(const QList<VdfsNode>& top, EmptyFolderOffset empty = EmptyFolderOffset::Zero)
{
    return vdfsEntriesOf(top, [empty] { return empty; });
}

inline QByteArray vdfsBytesOf(const QList<VdfsNode>& top, EmptyFolderOffset empty = EmptyFolderOffset::Zero)
{
    return vdfsBytes(vdfsEntriesOf(top, empty));
}

// A volume whose header claims `count` entries and whose file is as long as their table, left
// sparse: the entries read as zeros (nameless files) and take no room on the disk.
inline bool writeSparseVolume(const QString& path, quint32 count)
{
    QFile f(path);
    const QByteArray head = vdfsBytes({}, {count, 296, 80});
    return f.open(QIODevice::WriteOnly) && f.write(head) == head.size() && f.resize(296 + qint64(count) * 80);
}

}  // namespace vxtest
