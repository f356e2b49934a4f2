#pragma once
// Whole-file reads and atomic writes. Every file the program writes goes through
// writeFileAtomically() or AtomicWriteBatch: the bytes land in a temporary file beside the
// target, are written without buffering and checked, are synced to the disk before they
// replace a file, and only then does the temporary file take the target's name. A failed
// step (a full disk, a lost device, a kill) leaves the old file as it was; the caller gets
// the system's reason ("No space left on device").

#include <QByteArray>
#include <QByteArrayView>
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

// Returns an empty string once the file holds the bytes, else a short reason (and then the old
// file is as it was). The target's permissions are kept; a link is followed and its target
// replaced. A file the user may not write is not written over: the reason says whether it is
// marked read-only or not the user's to write (and then whether its folder takes no new files
// either).
//
// A save whose copy took the file's name, but whose folder the disk then failed to sync (a
// failing stick: EIO), is written: the file holds the new bytes, though a power cut may still
// bring the old one back. It counts as written (and is reported to the observer below), its
// reason goes to `unconfirmed` when one is given, and it is noted for the user (see
// takeUnconfirmedWrites()).
QString writeFileAtomically(const QString& path, const QByteArray& bytes, QString* unconfirmed = nullptr);

// The same for bytes made a piece at a time (a large text saved without a second whole copy
// of it): `next` gives each piece in turn (valid until it is asked again) and returns End when
// there is none left, or Stop to give the save up: the old file then stays as it was, no copy
// is left, `stopped` is set and the reason is empty.
enum class PieceStep { Piece, End, Stop };
using NextPiece = std::function<PieceStep(QByteArrayView& piece)>;
QString writeFileAtomicallyInPieces(const QString& path, const NextPiece& next, bool* stopped = nullptr,
                                    QString* unconfirmed = nullptr);

// A save that is written but not confirmed on the disk: the file, as the writer named it, and
// the system's reason. Every such save of any thread is noted until the program tells the
// user, each file once with its first reason; this takes them, oldest first.
struct UnconfirmedWrite {
    QString path;
    QString reason;
    bool operator==(const UnconfirmedWrite&) const = default;
};
QList<UnconfirmedWrite> takeUnconfirmedWrites();

// The reasons a save puts in words of its own (the others are the system's):
enum class WriteText {
    ReadOnlyFile,           // the file is marked read-only; %1 the system's reason
    FileNotPermitted,       // the user has no permission to write the file; %1 the system's reason
    FolderTakesNoNewFiles,  // the copy beside the file cannot be made; %1 the folder, %2 the system's reason
};
// The program installs the texts of its interface language. Without them, on other threads than
// the one that installed them, and for a text without its places, the reasons are in English.
void setWriteTexts(std::function<QString(WriteText)> texts);
QString writeText(WriteText which);

// Every file written through writeFileAtomically() or put in place by AtomicWriteBatch is
// reported to one observer, with the path as the writer gave it, after it is in place; the
// editor uses it to bring open tabs of that file up to date. Installs the observer (an empty one removes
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
// another thread) are left alone, here and below: a save marks its copy's name before the
// copy exists and clears the mark only once the copy is renamed or removed. So are the files
// that records of stopped batches keep under such a name; the files batches keep aside under
// their own names (stopped_batches.h) are no copies of saves.
QStringList removeStaleSaveTemporaries(const QString& folder, bool recursive = false);

// Deletes the copies left beside the file `path` by its earlier saves; returns the paths it
// deleted. A link is looked through: the copies beside the file it leads to go too, since
// saves through a link write there. A successful save does this itself; opening a file for
// editing does it too.
QStringList removeStaleSaveTemporariesOf(const QString& path);

// Test seam: the steps of an atomic write and a hook that stands in for the system's answer
// to each (Create: making the temporary file, asked the moment it exists, inside the call that
// makes it, so that nothing of the save can run between the two; Write: every chunk;
// WriteBack: starting the write-back of a finished copy that will replace a file, asked once
// for each such copy as it is closed; Sync: the flush to the disk, asked after the real one;
// Replace: the rename over the target; Access: whether an existing target may be written
// over, asked before anything else; Record: writing the record of an all-or-nothing batch,
// asked before each write of it; Unrecord: removing that record once the batch is complete
// or undone; DropKept: removing the kept file of a file the batch replaced, once the batch
// is complete, asked before each; SyncFolder: bringing the names in a folder to the disk,
// asked after the real call, not while a batch writes its record). A hook that returns an error makes that call
// fail with it, as the system would, and the save's own error handling takes it from there.
// `written` is the number of bytes already in the temporary file (for Record and Unrecord: the
// files the record names; 0 for DropKept and SyncFolder). AtomicWriteBatch asks the Write step
// before each write and each kernel copy, and the Sync step once for each copy it brings to
// the disk.
enum class AtomicWriteStep { Create, Write, WriteBack, Sync, Replace, Access, Record, Unrecord, DropKept, SyncFolder };
using AtomicWriteFault = std::function<std::error_code(AtomicWriteStep step, qint64 written)>;
// Installs the hook (an empty one removes it); returns the previous one.
AtomicWriteFault setAtomicWriteFaultForTesting(AtomicWriteFault fault);

// --- Batches of many files ---
//
// An all-or-nothing batch keeps a record of what it changes, and a batch of files on their own
// a note of the folder it writes copies into, in the record folder, so that the next start can
// undo or clear what a kill or a power cut left of it: see stopped_batches.h.

// The atomic save for many files written piece by piece (extracted archive members): each
// file goes to a temporary copy beside its target, which replaces the target only once it is
// complete. A file that replaces an existing one is brought to the disk first, so an old
// file is never replaced by one the disk does not hold: the disk starts writing its copy as
// soon as the copy is closed (where the system can be told to), the program's threads for
// syncs (shared by all batches) sync each such copy on its own while the next files are
// written, and commit() waits for a copy's sync before that copy takes its name. Nothing else on the disk is waited for. A new file
// takes its name without waiting for the disk (its source stays available). Every write
// failure comes with the system's reason ("No space left on device"); a copy the disk fails
// to take leaves the old file.
//
// Files are written one after the other: begin(), write()/copyFrom(), end(). Whatever is not
// in place when the batch goes is removed with its temporary copy.
class AtomicWriteBatch {
public:
    enum class Mode {
        // Each file stands alone: a new file takes its name at end(); a file that replaces
        // one waits for commit(). A file that fails is left out and the others land.
        EachFile,
        // All or nothing: every file waits for commit(), which puts them all in place or,
        // when one cannot be, puts every replaced file back and removes every new one.
        AllOrNothing,
    };
    explicit AtomicWriteBatch(Mode mode);
    ~AtomicWriteBatch();
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

    // All or nothing, before anything is written: what the batch is (`what`, named after a
    // start that had to undo it, with `where`, the folder it writes to), every file it will
    // write and the folders that will be made for them, parents first. Writes the first record
    // (see setBatchRecordFolder()); empty on success, else the reason it could not be written,
    // and then the batch should write nothing.
    QString announce(const QString& what, const QString& where, const QStringList& files,
                     const QStringList& folders);
    // A folder made for the batch's files. All or nothing, it goes again (when empty) with
    // everything else when the batch is given up or undone. Its name is brought to the disk
    // with the batch's files (with finish() for each file on its own).
    void addFolder(const QString& folder);

    // Each file on its own, into a folder the user chose (an extraction): notes `folder` where
    // the start looks for records, until the batch goes, so that the copies a kill leaves in it
    // and below it go after the next start (see clearNotedCopies() in stopped_batches.h). Empty on success, else why the note could not be
    // written (the batch may go on without it). Without a record folder nothing is noted.
    QString noteCopiesIn(const QString& folder);

    // Starts the file `path` (a file begun before and not ended is dropped). Empty on
    // success, else the system's reason. A link at `path` is replaced, not followed.
    QString begin(const QString& path);
    bool write(const char* data, qint64 size);
    // Appends `size` bytes of `source` from `offset` on (the kernel copies them where it
    // can, else they pass through a buffer). False when fewer bytes could be copied; then
    // error() says why, or the source's own error is set when reading it failed.
    bool copyFrom(QFile& source, qint64 offset, qint64 size);
    // Why the last write or copy failed, as the system gave it.
    QString error() const;
    // Ends the file: complete and closed. Empty on success, else the reason (the file is
    // then dropped).
    QString end();
    // Drops the file begun last.
    void drop();

    // Files ended and not yet in place, and their bytes.
    int waiting() const;
    qint64 waitingBytes() const;

    struct Failure {
        QString path;
        QString reason;
        // The record of the batch could not be written, or removed before the batch was
        // complete (`path` is the record's): nothing was changed, or everything was put back.
        bool record = false;
    };
    struct Outcome {
        QStringList placed;       // files now in place (since the last commit), in order
        QList<Failure> failed;    // files that could not be put in place
        QStringList notRestored;  // all or nothing: replaced files that could not be put back
        bool ok() const { return failed.isEmpty() && notRestored.isEmpty(); }
    };
    // Brings the waiting files to the disk where they replace others, then puts them in
    // place. All or nothing: a failure leaves every target as it was before the batch (as
    // far as notRestored does not say otherwise) and names the file that failed first; the
    // names of the files, of the folders made for them and those folders' own names are on
    // the disk before the batch counts as complete.
    Outcome commit();
    // Each file on its own, once the last file is committed: brings the names in every folder
    // a file was put in and every folder added (and its own name, in its parent) to the disk,
    // each folder once. A folder the disk fails to take is named with the system's reason
    // (its files are in place, but a power cut may take them back).
    QList<Failure> finish();

private:
    struct Private;
    Private* d;
};

// One file written piece by piece: a batch of one. commit() puts it in place (synced first
// when it replaces a file) and brings its name to the disk; a name the disk fails to take
// leaves it written but not confirmed, as writeFileAtomically() does. Dropped without commit,
// it leaves the old file (or none) and no temporary.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Empty on success, else a short reason.
    QString open();
    bool write(const char* data, qint64 size);
    bool copyFrom(QFile& source, qint64 offset, qint64 size);
    QString commit();
    void cancel();
    // Why the last write or copy failed, as the system gave it ("No space left on device").
    QString error() const;

private:
    QString path_;
    AtomicWriteBatch batch_;
    bool open_ = false;
};

}  // namespace vx
