#pragma once
// Unpacking an archive (7z, zip and the other formats libarchive reads) into a folder, in
// this process. Only plain files and folders land, and only inside the chosen folder: an
// entry whose path climbs out ("..") or is absolute, a link, a device or any other special
// entry is left out and reported. Every file is written through the atomic save. Nothing
// that is unpacked is ever run.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

struct UnpackRefusal {
    enum class Reason {
        Outside,      // the path climbs out of the folder, or would be written through a link
        Absolute,     // an absolute path or a drive letter
        Link,         // a symbolic or hard link
        Special,      // a device, pipe or socket
        WriteFailed,  // the file could not be written (detail: the system's reason)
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
    // Everything in the archive landed.
    bool ok() const { return readable && refused.isEmpty(); }
};

// Unpacks `archivePath` into `destFolder` (created when missing).
UnpackResult unpackArchive(const QString& archivePath, const QString& destFolder);

// Reads an archive held in memory and sorts its entries as unpackArchive would, without
// writing anything: `written` and `folders` list what would land.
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
