#pragma once
// VDFS volumes (the game's .vdf files and the mods' .mod files), read only.
//
// A volume is a 296-byte header, a table of 80-byte entries describing a directory tree and
// the file data. Integers are unsigned 32-bit little-endian. The entries of one directory
// stand in one block; the last entry of a block carries the "last" flag. A directory's
// Offset is the index of its first child in the table; an empty directory's points at no
// block of its own.
//
// Everything read from the file is checked against the file's size before anything is
// allocated or read: a table that does not fit is refused, an entry whose data lie beyond
// the end stays listed but is never read. The table is read in pieces and kept compactly
// (about the size of the table itself); a count of entries above VdfsMaxEntries, which no
// real volume comes near, is refused.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QIODevice;

namespace vx {

constexpr qint64 VdfsHeaderSize = 296;
constexpr qint64 VdfsEntrySize = 80;
constexpr quint32 VdfsFlagDirectory = 0x80000000u;
constexpr quint32 VdfsFlagLast = 0x40000000u;
// The largest table read. The game's own volumes hold up to a few ten thousand entries; this
// leaves room for any mod's volume. Such a table is 20 MiB, and what is kept of it is no more.
constexpr quint32 VdfsMaxEntries = 1u << 18;  // 262,144

struct TVdfsParams {
    quint32 EntryCount = 0;
    quint32 FileCount = 0;
    quint32 TimeStamp = 0;
    quint32 DataSize = 0;
    quint32 TableOffset = 0;
    quint32 EntrySize = 0;
};

struct TVdfsHeader {
    QByteArray Comment;  // 256 bytes, free text
    QByteArray Version;  // 16 bytes, not checked
    TVdfsParams Params;
};

struct TVdfsEntry {
    QByteArray Name;  // the name bytes as stored up to the first zero byte, padding spaces at the end dropped
    quint32 Offset = 0;
    quint32 Size = 0;
    quint32 Flags = 0;
    quint32 Attrib = 0;
};

// Only the exact flag values count: $80000000 and $C0000000 are directories, $40000000 and
// $C0000000 end a block.
bool vdfsIsDirectory(const TVdfsEntry& e);
bool vdfsEndsBlock(const TVdfsEntry& e);
// The name up to the first zero byte with every space removed (names are padded with
// spaces). Bytes are taken one to one as characters.
QString vdfsName(const TVdfsEntry& e);
// The name up to the first zero byte as stored, padding spaces at the end dropped.
QString vdfsStoredName(const TVdfsEntry& e);
// Upper-cased extension of the name (".WAV"), empty when there is none.
QString vdfsExtension(const QString& name);

enum class VdfsError {
    None,
    CannotOpen,     // the file cannot be opened or read
    TooShort,       // shorter than the header
    TableOutside,   // the entry table does not fit in the file
    Compressed,     // entry records of another size: a compressed volume
    TooManyEntries, // more entries than VdfsMaxEntries
};

class VdfsVolume {
public:
    // Reads header and table of the volume at `path`. False on failure (see error()).
    bool open(const QString& path);
    // Reads header and table from a device holding the whole volume (tests, fuzzing).
    bool load(QIODevice& device);

    VdfsError error() const { return error_; }
    // The system's reason when the file could not be opened or read.
    QString errorDetail() const { return errorDetail_; }

    QString path() const { return path_; }
    qint64 fileSize() const { return fileSize_; }
    const TVdfsHeader& header() const { return header_; }
    int count() const { return int(records_.size()); }
    // The entry at `index`, made up from the compact table.
    TVdfsEntry entry(int index) const;

    // The tree: top-level entries, children of an entry, parent (-1 at the top), all in
    // table order.
    const QList<int>& topLevel() const { return top_; }
    const QList<int>& children(int index) const { return children_.at(index); }
    int parent(int index) const { return parent_.at(index); }
    // True when the tree came from the directories' offsets; false when they did not
    // describe a tree and the blocks were placed by their order instead.
    bool treeFromOffsets() const { return fromOffsets_; }
    // True when the tree came from the offsets but two folders or more point at one block in a
    // way the table does not settle: the block went to the last of them, which may be the wrong
    // one. An empty folder pointing at the block that follows it, as some writers give it, is
    // no such doubt.
    bool blockClaimedTwice() const { return claimedTwice_; }

    QString name(int index) const;
    bool isDirectory(int index) const;
    // The '/'-joined names from the top down to the entry.
    QString entryPath(int index) const;
    // Every file entry, in table order.
    QList<int> files() const;
    // True when a file entry's data lie inside the volume.
    bool dataInside(int index) const;
    // File entries whose data lie beyond the end of the volume.
    QList<int> entriesBeyondEnd() const;

    // The bytes of a file entry, read from `volume` (an open device of this volume). Empty with
    // `error` set when the data lie beyond the end or cannot be read.
    QByteArray read(QIODevice& volume, int index, QString* error = nullptr) const;
    // The same, opening the volume's file for the one read.
    QByteArray read(int index, QString* error = nullptr) const;

    // The number of all entries below `index` (children, grandchildren ...).
    int countBelow(int index) const;
    // The bytes of data of the given entries: a file its size, a directory every file below it;
    // an entry met twice (also through a directory given with it) counts once.
    qint64 dataSize(const QList<int>& entries) const;

private:
    void clear();
    bool readTable(QIODevice& device);
    void buildTree();
    bool buildTreeFromOffsets();
    void buildTreeByOrder();

    VdfsError error_ = VdfsError::None;
    QString errorDetail_;
    QString path_;
    qint64 fileSize_ = 0;
    TVdfsHeader header_;
    // An entry as kept: its numbers and where its name lies in names_.
    struct Record {
        quint32 Offset;
        quint32 Size;
        quint32 Flags;
        quint32 Attrib;
        quint32 NameAt;
        quint8 NameLength;
    };
    QList<Record> records_;
    QByteArray names_;
    QList<int> top_;
    QList<QList<int>> children_;
    QList<int> parent_;
    bool fromOffsets_ = false;
    bool claimedTwice_ = false;
};

// Extraction of entries into a folder.

struct VdfsExtractProblem {
    enum class Kind {
        UnsafeName,          // ".", "..", empty, or holding '/', '\', ':' or NUL
        OutsideDestination,  // the target would lie outside the chosen folder
        DataBeyondEnd,       // the entry's data lie beyond the end of the volume
        CannotCreateFolder,
        CannotWrite,
        CannotRead,
        SamePath,            // another entry went to the same path already; this one is skipped
        // The files written into the folder `Name` are in place, but the disk did not confirm
        // their names (a failing stick): a power cut may still take them back. `Detail` is
        // the system's reason.
        NotConfirmed,
    };
    Kind What = Kind::UnsafeName;
    int Entry = -1;
    QString Name;    // the entry's path inside the volume
    QString Detail;  // the target path or the system's reason
};

struct VdfsExtractResult {
    bool Opened = true;  // false when the volume could not be opened
    QString OpenError;
    int FilesWritten = 0;
    int FoldersMade = 0;
    QList<VdfsExtractProblem> Problems;
};

// True when a name may become a file or folder name inside the destination.
bool vdfsNameIsSafe(const QString& name);

// The progress maximum of an extraction: for every selected entry 1 + the entries below it.
int vdfsProgressMaximum(const VdfsVolume& volume, const QList<int>& selected);

// Writes the selected entries (a directory with everything below it) into `destination`,
// in the given order. `step` is called once per entry handled (skipped ones included), so
// it reaches vdfsProgressMaximum() at the end. Each file appears only once complete; an
// existing file of that name is replaced only once the disk holds the new one (the files
// that replace others are synced together), and stays when that fails.
VdfsExtractResult extractVdfs(const VdfsVolume& volume, const QList<int>& selected, const QString& destination,
                              const std::function<void()>& step = {});

}  // namespace vx
