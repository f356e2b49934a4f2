#pragma once
// Batches stopped half way: the records an all-or-nothing batch keeps of what it changes, the
// undo at the next start that reads them, and the note that names a folder where a batch of
// files on their own may have left copies. The writing itself is AtomicWriteBatch's
// (file_io.h); this is what a start does with what a kill or a power cut left of it.
//
// An all-or-nothing batch keeps a record of what it changes in the record folder, so that a
// kill or a power cut in the middle of it can be undone at the next start: once it has been
// told what it will write (announce()), before it makes its first file or folder; again,
// naming every target with the size and time of the file it puts there, the name its old file
// is kept under (with that file's size and time) and every file and folder it adds, before
// its first rename; and once more, marked complete, when every file is in place. The kept
// files go only then, and the record after them. A record is written as a save is (synced,
// whole or not at all) and goes once the batch is complete or undone. Without a record folder
// no record is kept.
//
// A file the batch replaces is kept beside it as "<file name>.vxkept-XXXXXX" (six letters or
// digits; a name too long for that ending is cut as a save's copy is). That name is not a
// save's temporary copy: no clean-up of stale copies removes it, whether or not a record
// names it. It goes only once it is back at its own name, or while its file still is that very
// file; when the file holds anything else, it stays where it is and the start names it.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace vx {

void setBatchRecordFolder(const QString& folder);
QString batchRecordFolder();

inline constexpr char BatchKeptMarker[] = ".vxkept-";
// A name an all-or-nothing batch keeps a replaced file under.
bool isBatchKeptName(const QString& fileName);

// What a batch has changed on the disk so far, as its record holds it. While it is written
// (not `committing`), `files` holds the targets only; once it puts its files in place, each
// target with its copy, the size and time of that copy (the file the target holds once the
// copy has taken its name) and the name the file it replaces is kept under, with that file's
// size and time (none for a file it adds). `order` tells records apart by age: the larger,
// the later the batch began to put its files in place.
struct BatchRecord {
    QString what;
    QString where;
    bool committing = false;
    bool complete = false;  // every file is in place: nothing is undone, the kept files go
    qint64 order = 0;       // 0 in records of the first form, which have no order
    // A file's size and modification time (in the system's own units), as the batch saw it;
    // a size of -1 when it is not known.
    struct Stamp {
        qint64 size = -1;
        qint64 time = 0;
        bool known() const { return size >= 0; }
        bool operator==(const Stamp&) const = default;
    };
    struct File {
        QString target;
        QString copy;
        QString kept;
        Stamp placed;    // the batch's file
        Stamp replaced;  // the file it replaces
        bool operator==(const File&) const = default;
    };
    QList<File> files;
    QStringList folders;  // made for the batch, parents first
    bool operator==(const BatchRecord&) const = default;
};
// The bytes of a record file, and the record they hold: false for anything that is not a
// record of ours, or names paths it could not have written (a target that is no absolute path
// of a file, a copy that is not a save's copy's name beside its target, a kept file that is
// neither such a name nor a kept file's name beside its target, a folder that is no absolute
// path), or lacks the stamps a record of a batch putting its files in place holds. Records of
// the first form (without stamps, order or completion) are read too. A copy or kept file lies
// beside its target when the two name the same folder: the path up to the last '/', or "/"
// when that is empty.
QByteArray batchRecordBytes(const BatchRecord& r);
bool batchRecordFromBytes(const QByteArray& bytes, BatchRecord* r);

// The note that names a folder where a stopped batch may have left copies, and the folder a
// note's bytes name: empty for anything that is not such a note or names no absolute folder.
QByteArray copiesNoteBytes(const QString& folder);
QString copiesNoteFolder(const QByteArray& bytes);

// --- The undo of one file ---
//
// What the undo does with each target of a batch that was putting its files in place follows
// from two things alone: what the target holds now, and whether the file it replaced is still
// kept aside. One table says it (undoStep()); putBackStoppedBatches() does what it says.
enum class TargetHolds {
    BatchFile,     // the file the batch put there
    ReplacedFile,  // the very file the batch replaced (not renamed over yet)
    SomethingElse, // a file written since, by the user or by anything else
    Nothing,
    Folder,        // a folder, or anything else that is no file, in the way
};
enum class KeptCopy {
    None,   // the batch added the file: it replaced none
    There,  // the file it replaced is kept aside
    Gone,   // it was kept aside and is no longer there
};
enum class UndoAction {
    Leave,         // nothing changes
    PutKeptBack,   // the kept file takes its name again
    RemoveTarget,  // the file the batch added goes
    DropKept,      // the kept file goes: the target is that very file
    KeepBeside,    // the kept file stays beside the target, under a kept file's name
    Wait,          // nothing changes now; the record keeps the file for the next start
};
enum class UndoTold {
    Nothing,         // as it was before the batch, or nothing to say
    Restored,        // put back as it was before the batch
    WrittenAgain,    // written again since: it stays as it is
    KeptBeside,      // written again since: it stays as it is, its old file beside it
    StillBatchFile,  // still the batch's file: the file it replaced is gone
    NotYet,          // could not be put back yet (a folder in the way)
};
struct UndoStep {
    UndoAction action = UndoAction::Leave;
    UndoTold told = UndoTold::Nothing;
    bool operator==(const UndoStep&) const = default;
};
UndoStep undoStep(TargetHolds target, KeptCopy kept);

// --- The start ---

// A batch that a record shows was stopped half way, as putBackStoppedBatches() found it.
struct StoppedBatch {
    QString what;    // how the batch named itself (an archive's file name)
    QString where;   // the folder it wrote to
    // Every file of it that still held what it put there is as it was before it.
    bool putBack = false;
    QStringList notPutBack;  // files that could not be put back (their record stays for the next try)
    QString reason;          // why not, as the system gave it
    // Files written again since the batch stopped: they were left as they are.
    QStringList changedSince;
    int restored = 0;  // files it had changed that are as they were before it again
    // A record that cannot be read (cut short, emptied, written by a later version, an order
    // out of range): its path, and in `reason` the system's when the file itself could not be
    // read. While such a record is there, no batch is undone and no kept file removed: the
    // others are named with `putBack` false and no reason, and wait.
    QString unreadableRecord;
    // Of `changedSince`, the files whose old file is kept beside them: each target with the
    // path its old file stays under.
    struct Kept {
        QString target;
        QString kept;
        bool operator==(const Kept&) const = default;
    };
    QList<Kept> keptBeside;
    // Files that still hold what the batch put there, as the file each replaced is gone.
    QStringList stillBatchFiles;
    // Put back, but the disk did not confirm it (a folder could not be synced, the record could
    // not be removed): the system's reason. The record stays, and the next start checks again.
    QString unconfirmed;
    // Kept files in the batch's folders that no record names (the record of their batch was
    // moved away): they hold a file as it was before that batch, and stay.
    QStringList unnamedKept;
};

// Undoes every batch whose record is in the record folder, the batch that began to put its
// files in place last first; an earlier one waits while a later one is not wholly undone or
// not confirmed, and every one waits while a record in the folder cannot be read (named
// first). Each target is undone as undoStep() says. The copies the batch wrote go, and so do
// the folders it made (when empty). The record goes when all of that is on the disk; one that
// cannot be wholly undone keeps only what is left. A record of a complete batch is only
// cleared away (its kept files go), and is not reported. Meant for the start, before anything
// else writes: only one instance of the program may run it. It looks at the files the records
// name and their folders only (and names there the kept files that no record names): the
// folders that copies notes name are cleared by clearNotedCopies().
QList<StoppedBatch> putBackStoppedBatches();

// The copies notes in the record folder now.
QStringList copiesNotes();
// Removes the stale copies in the folder each of `notes` names and below it (never above or
// beside it: a note names the folder a batch of files on their own wrote to). A note goes once
// its folder was walked whole and every stale copy found went; one whose folder is not there
// (a stick not plugged in) or whose walk was stopped stays for the next start, and so does one
// that names no folder. Copies of saves running meanwhile are left alone, so it may run beside
// the program's work. `stop`, when set from another thread, ends the walk at the next entry.
// Returns the copies it removed.
QStringList clearNotedCopies(const QStringList& notes, const std::atomic<bool>* stop = nullptr);

// clearNotedCopies() of the notes there are at its construction, on a thread of its own; the
// destructor stops it and waits for it. The start answers at once whatever a note names.
class NotedCopiesClearing {
public:
    NotedCopiesClearing();
    ~NotedCopiesClearing();
    NotedCopiesClearing(const NotedCopiesClearing&) = delete;
    NotedCopiesClearing& operator=(const NotedCopiesClearing&) = delete;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vx
