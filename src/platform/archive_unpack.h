#pragma once
// Unpacking an archive (7z, zip and the other formats libarchive reads) into a folder, in
// this process. Only plain files and folders land, and only inside the chosen folder: an
// entry whose path climbs out ("..") or is absolute, a link, a device or any other special
// entry is left out and reported. Every file is written through the atomic save. Nothing
// that is unpacked is ever run.
//
// Memory stays small whatever the archive holds: each entry goes to its file in blocks. An
// archive is read twice: first its entries are counted up, and an archive whose files would
// not fit the free space of the folder's disk (each file counted in whole blocks of that
// disk, each folder as one block) is refused before anything is written; then it is
// unpacked. unpackArchive() may run on any thread; it reports its progress and can be
// cancelled.
//
// Unpacking is all or nothing: every file goes to a temporary copy first, and only when the
// whole archive was read and written do the copies take their names. When an entry cannot be
// read or written, the disk fills up or the unpacking is cancelled, nothing it wrote stays:
// every file it would have replaced is as it was, every new file and folder is gone. (Entries
// left out for safety, below, do not stop the others.) An unpacking stopped half way by a kill
// or a power cut leaves a record of what it changed (see setBatchRecordFolder() in
// stopped_batches.h), and the next start undoes it; without room for that record nothing is unpacked.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace vx {

struct UnpackRefusal {
    enum class Reason {
        Outside,      // the path climbs out of the folder, or would be written through a link
        Absolute,     // an absolute path or a drive letter
        Link,         // a symbolic or hard link
        Special,      // a device, pipe or socket
        WriteFailed,  // the file could not be written (detail: the system's reason); nothing stays
        NoSpace,      // more came out than the archive declared and the disk would fill; nothing stays
        NotRecorded,  // the record that lets a stopped unpacking be undone could not be written or
                      // removed (entry: the record or its folder; detail: the system's reason); nothing stays
    };
    QString entry;  // the entry's name as the archive gives it
    Reason reason = Reason::Outside;
    QString detail;
};

struct UnpackResult {
    bool readable = false;     // the archive was opened and read to its end
    QString error;             // why it could not be read (empty when readable)
    QStringList written;       // files written, relative to the folder, in archive order
    QStringList folders;       // folders the archive named, relative to the folder
    QList<UnpackRefusal> refused;
    qint64 needed = 0;        // the bytes of the files
    qint64 neededOnDisk = 0;  // the room they take on the folder's disk
    // The files would not fit: `neededOnDisk` bytes, `available` free; nothing was written.
    bool tooLarge = false;
    qint64 available = 0;
    bool cancelled = false;
    // The unpacking was given up (the archive unreadable, a file unwritable, too large,
    // cancelled) and nothing it wrote stays: `written` and `folders` are then empty.
    bool undone = false;
    // Files (relative to the folder) that the unpacking replaced and could not put back.
    QStringList notRestored;
    // Everything in the archive landed.
    bool ok() const { return readable && refused.isEmpty() && !tooLarge && !cancelled; }
};

struct UnpackProgress {
    bool checking = true;  // the first reading; then the unpacking
    qint64 done = 0;       // checking: bytes of the archive read; unpacking: bytes written
    qint64 total = 0;      // checking: the archive's size; unpacking: the size of its files
    QString entry;         // the entry being written
};

struct UnpackOptions {
    // Called now and then, on the unpacking thread.
    std::function<void(const UnpackProgress&)> progress;
    // Set from any thread to stop at the next block.
    const std::atomic<bool>* cancel = nullptr;
    // The free space of the folder's disk; -1 asks the system.
    qint64 freeSpace = -1;
};

// Unpacks `archivePath` into `destFolder` (created when missing).
UnpackResult unpackArchive(const QString& archivePath, const QString& destFolder, const UnpackOptions& options = {});

// Reads an archive held in memory and sorts its entries as unpackArchive would, without
// writing anything: `written` and `folders` list what would land, `needed` their size.
UnpackResult inspectArchive(const QByteArray& bytes);

// The path an entry would land at, relative to the folder and with '/' separators, or the
// reason it may not land (Outside or Absolute). Backslashes count as separators.
struct EntryPath {
    bool allowed = false;
    QString relative;
    UnpackRefusal::Reason reason = UnpackRefusal::Reason::Outside;
};
EntryPath entryPathInFolder(const QString& entryName);

}  // namespace vx
