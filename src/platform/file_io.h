#pragma once
// Whole-file reads and atomic writes. Every file the program writes goes through
// writeFileAtomically(): the bytes land in a temporary file beside the target, are written
// without buffering, checked and synced to the disk, and only then does the temporary file
// replace the target. A failed step (a full disk, a lost device, a kill) leaves the old
// file as it was; the caller gets the system's reason ("No space left on device").

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <system_error>

namespace vx {

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error;  // a short reason when !ok
};

ReadResult readWholeFile(const QString& path);

// Returns an empty string on success, else a short reason. The target's permissions are
// kept; a link is followed and its target replaced.
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

// Every file written through writeFileAtomically() or AtomicFileWriter::commit() is reported
// to one observer, with the path as the writer gave it, after it is in place; the editor uses
// it to bring open tabs of that file up to date. Installs the observer (an empty one removes
// it) and returns the previous one.
using FileWrittenObserver = std::function<void(const QString& path)>;
FileWrittenObserver setFileWrittenObserver(FileWrittenObserver observer);
// Reports a file that the program put in place some other way (a file renamed back over its
// old name) to the same observer.
void noteFileWritten(const QString& path);

// The temporary copy of a save is named "<file name>.vxsave-XXXXXX" (six letters or digits)
// and lies beside its target; a name too long to take that ending is cut and gets a short
// hash of the whole name ("<start of the name>~1a2b3c4d.vxsave-XXXXXX"), so the copy can be
// made wherever the file itself can. A copy left by a save that never finished (the program
// was killed or the machine stopped) holds no data that was reported saved.
inline constexpr char SaveTemporaryMarker[] = ".vxsave-";
bool isSaveTemporaryName(const QString& fileName);

// Deletes such copies in `folder` (and its subfolders with `recursive`); returns the paths
// it deleted. Meant for the program's own folders at start. Copies of saves running now (on
// another thread) are left alone, here and below.
QStringList removeStaleSaveTemporaries(const QString& folder, bool recursive = false);

// Deletes the copies left beside the file `path` by its earlier saves; returns the paths it
// deleted. A successful save does this itself; opening a file for editing does it too.
QStringList removeStaleSaveTemporariesOf(const QString& path);

// Test seam: the steps of an atomic write and a hook that stands in for the system's answer
// to each (Create: making the temporary file; Write: every chunk; Sync: the flush to the disk,
// asked after the real one; Replace: the rename over the target). A hook that returns an
// error makes that call fail with it, as the system would, and the save's own error handling
// takes it from there. `written` is the number of bytes already in the temporary file.
// AtomicFileWriter asks the hook's Write step before each write and copy, and its Sync step
// when it commits.
enum class AtomicWriteStep { Create, Write, Sync, Replace };
using AtomicWriteFault = std::function<std::error_code(AtomicWriteStep step, qint64 written)>;
// Installs the hook (an empty one removes it); returns the previous one.
AtomicWriteFault setAtomicWriteFaultForTesting(AtomicWriteFault fault);

// The same atomic save for large copies written piece by piece (extracted archive members):
// the bytes go to a new file beside the target, which replaces the target only on commit();
// a writer dropped without commit leaves the old file (or none) and no temporary. Unlike
// writeFileAtomically() it does not wait for the disk, so it is meant for copies whose
// source stays available.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Empty on success, else a short reason.
    QString open();
    bool write(const char* data, qint64 size);
    // Appends `size` bytes of `source` from `offset` on (the kernel copies them where it
    // can, else they pass through a buffer). False when fewer bytes could be copied.
    bool copyFrom(QFile& source, qint64 offset, qint64 size);
    QString commit();
    void cancel();
    // Why the last write or copy failed, as the system gave it ("No space left on device").
    QString error() const;

private:
    QString path_;
    QFile temp_;
    QString reason_;
};

}  // namespace vx
