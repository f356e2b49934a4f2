#include "platform/stopped_batches.h"

#include "platform/file_io.h"
#include "platform/write_steps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

namespace vx {

using namespace writing;

namespace {

struct RecordFolder {
    QMutex mutex;
    QString folder;
};

RecordFolder& recordFolder()
{
    static RecordFolder f;
    return f;
}

constexpr char RecordEnding[] = ".vxrecord";
constexpr char RecordKind[] = "vyxtrelda all-or-nothing batch";
// The first form of the record had no stamps, no order and no completion.
constexpr int FirstRecordForm = 1;
constexpr int RecordForm = 2;
// The largest order a record may hold: numbers up to it are exact wherever a record is read,
// and the order after it can still be counted. A record beyond it is not read.
constexpr qint64 MostRecordOrder = (qint64(1) << 53) - 1;

// The note of a folder that a batch of files on their own writes copies into.
constexpr char CopiesNoteEnding[] = ".vxcopies";
constexpr char CopiesNoteKind[] = "vyxtrelda copies";
constexpr int CopiesNoteForm = 1;

// A copy named by a record lies beside its target and has a save's copy's name; a kept file
// has that name (as earlier versions kept files) or a kept file's.
bool isCopyOf(const QString& copy, const QString& target)
{
    return copy.isEmpty() || (folderOf(copy) == folderOf(target) && isSaveTemporaryName(fileNameOf(copy)));
}

bool isKeptOf(const QString& kept, const QString& target)
{
    return isCopyOf(kept, target) || (folderOf(kept) == folderOf(target) && isBatchKeptName(fileNameOf(kept)));
}

// A whole number of the record: false for anything else (a fraction, a number past 64 bits,
// text). A whole number comes back whatever the default; anything else gives the default.
bool wholeNumberOf(const QJsonValue& v, qint64* out)
{
    if (!v.isDouble() || v.toInteger(0) != v.toInteger(1))
        return false;
    *out = v.toInteger();
    return true;
}

void insertStamp(QJsonObject& o, const char* size, const char* time, const BatchRecord::Stamp& stamp)
{
    if (!stamp.known())
        return;
    o.insert(QLatin1String(size), stamp.size);
    o.insert(QLatin1String(time), stamp.time);
}

// A stamp of a file entry: both numbers or neither; false when they are there but not whole
// numbers, or the size is negative.
bool stampFrom(const QJsonObject& o, const char* size, const char* time, BatchRecord::Stamp* stamp)
{
    const QJsonValue s = o.value(QLatin1String(size));
    const QJsonValue t = o.value(QLatin1String(time));
    if (s.isUndefined() && t.isUndefined())
        return true;
    return wholeNumberOf(s, &stamp->size) && wholeNumberOf(t, &stamp->time) && stamp->size >= 0;
}

// The files in `folder` with the given ending, by name.
QStringList filesEndingIn(const QString& folder, const char* ending)
{
    QStringList paths;
    if (folder.isEmpty())
        return paths;
    QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*") + QLatin1String(ending)}, QDir::Files | QDir::Hidden, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

QStringList recordsIn(const QString& folder)
{
    return filesEndingIn(folder, RecordEnding);
}

// Writes `bytes` to `path` in the record folder (a new name there, "<stem>-XXXXXXXX<ending>",
// when empty) as a save is written, and with its name on the disk; empty on success, else the
// reason. A new file that did not reach the disk whole is not left there.
QString writeToRecordFolder(const QByteArray& bytes, QString& path, const char* stem, const char* ending)
{
    const bool fresh = path.isEmpty();
    if (fresh) {
        const QString folder = batchRecordFolder();
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), ec);
        if (ec)
            return reasonOf(ec);
        do {
            path = folder + u'/' + QLatin1String(stem) + u'-' + randomLetters(8) + QLatin1String(ending);
        } while (existsAt(path));
    }
    const QString why = writeUnhooked(path, bytes);
    if (!why.isEmpty() && fresh) {
        // In place, perhaps, but its name may not be on the disk.
        removeFile(path);
        path.clear();
    }
    return why;
}

// --- The undo ---

using A = UndoAction;
using T = UndoTold;

// What the undo does with a target, by what it holds (rows, in the order of TargetHolds) and
// whether the file it replaced is kept aside (columns: None, There, Gone). A kept file goes
// only back to its own name, or while the target is that very file; whatever else the target
// holds, the kept file stays beside it.
constexpr UndoStep UndoTable[5][3] = {
    // BatchFile: the batch's file goes, or makes way for the file it replaced; with that file
    // gone, it is all the target has and stays.
    {{A::RemoveTarget, T::Restored}, {A::PutKeptBack, T::Restored}, {A::Leave, T::StillBatchFile}},
    // ReplacedFile: as before the batch (with None it cannot be: a file added replaced none).
    {{A::Leave, T::Nothing}, {A::DropKept, T::Nothing}, {A::Leave, T::Nothing}},
    // SomethingElse: written since; it stays, and so does the kept file, beside it.
    {{A::Leave, T::WrittenAgain}, {A::KeepBeside, T::KeptBeside}, {A::Leave, T::WrittenAgain}},
    // Nothing: the kept file takes its name again; with none, there is nothing to undo.
    {{A::Leave, T::Nothing}, {A::PutKeptBack, T::Restored}, {A::Leave, T::Nothing}},
    // Folder: made since; a kept file waits for it to go.
    {{A::Leave, T::WrittenAgain}, {A::Wait, T::NotYet}, {A::Leave, T::WrittenAgain}},
};

// Whether the kept file and the target are one file: the same file under two names, or (where
// the file system has no hard links and the file was kept as a copy) the same bytes.
bool sameFile(const QString& kept, const QString& target)
{
    // A link is no file of its own: the file it leads to may be the kept file itself.
    if (QFileInfo(kept).isSymLink() || QFileInfo(target).isSymLink())
        return false;
    std::error_code ec;
    if (std::filesystem::equivalent(std::filesystem::path(kept.toStdU16String()),
                                    std::filesystem::path(target.toStdU16String()), ec))
        return true;
    const BatchRecord::Stamp a = stampOf(kept);
    const BatchRecord::Stamp b = stampOf(target);
    if (!a.known() || a.size != b.size)
        return false;
    QFile one(kept);
    QFile two(target);
    if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 Block = 1 << 16;
    for (;;) {
        const QByteArray x = one.read(Block);
        const QByteArray y = two.read(Block);
        if (x != y || one.error() != QFileDevice::NoError || two.error() != QFileDevice::NoError)
            return false;
        if (x.isEmpty())
            return true;
    }
}

// What the target of `f` holds now. Records of the first form name no stamps: a target there
// is taken to hold what the batch wrote, as when they were written, unless it is the kept file
// itself.
TargetHolds targetHolds(const BatchRecord::File& f, KeptCopy kept, bool stamped)
{
    if (!existsAt(f.target))
        return TargetHolds::Nothing;
    const BatchRecord::Stamp now = stampOf(f.target);
    if (!now.known())
        return TargetHolds::Folder;
    if (!stamped)
        return kept == KeptCopy::There && sameFile(f.kept, f.target) ? TargetHolds::ReplacedFile
                                                                      : TargetHolds::BatchFile;
    if (now == f.placed)
        return TargetHolds::BatchFile;
    if (kept != KeptCopy::None && now == f.replaced &&
        (kept == KeptCopy::Gone || sameFile(f.kept, f.target)))
        return TargetHolds::ReplacedFile;
    return TargetHolds::SomethingElse;
}

// A record as putBackStoppedBatches() finds it.
struct FoundRecord {
    QString path;
    BatchRecord record;
    qint64 written = 0;  // when the file was last written, for records without an order
};

// Clears away what a complete batch left (its kept files and copies, and its record); nothing
// is undone.
void clearComplete(const FoundRecord& found)
{
    QSet<QString> folders;
    bool cleared = true;
    for (const BatchRecord::File& f : found.record.files) {
        for (const QString& left : {f.kept, f.copy}) {
            if (left.isEmpty() || !existsAt(left))
                continue;
            folders.insert(folderOf(left));
            if (const std::error_code ec = removeFile(left); ec && ec != std::errc::no_such_file_or_directory)
                cleared = false;
        }
    }
    if (cleared && !syncFolders(folders))
        removeRecord(found.path, found.record.files.size());
}

// Undoes the batch of one record; see putBackStoppedBatches().
StoppedBatch putBack(const FoundRecord& found)
{
    const BatchRecord& r = found.record;
    StoppedBatch out;
    out.what = r.what;
    out.where = r.where;
    const auto failed = [&](const QString& target, const std::error_code& ec) {
        out.notPutBack.append(target);
        if (out.reason.isEmpty())
            out.reason = reasonOf(ec);
    };
    const bool stamped = r.order > 0;
    QList<BatchRecord::File> left;  // what is still to be put back
    QSet<QString> folders;
    QStringList targets;
    for (const BatchRecord::File& f : r.files) {
        targets.append(f.target);
        folders.insert(folderOf(f.target));
        if (r.committing) {
            const KeptCopy kept = f.kept.isEmpty() ? KeptCopy::None
                                  : existsAt(f.kept) ? KeptCopy::There
                                                     : KeptCopy::Gone;
            const UndoStep step = undoStep(targetHolds(f, kept, stamped), kept);
            QString keptAt = f.kept;
            std::error_code ec;
            switch (step.action) {
            case UndoAction::Leave:
                break;
            case UndoAction::PutKeptBack:
                ec = renameBack(f.kept, f.target);
                break;
            case UndoAction::RemoveTarget:
                ec = removeFile(f.target);
                break;
            case UndoAction::DropKept:
                // When it cannot go, it stays a kept file that no record names, which nothing removes.
                removeFile(f.kept);
                break;
            case UndoAction::KeepBeside:
                // Kept by an earlier version under a save's copy's name, which the clean-up of
                // stale copies removes once no record names it: it takes a kept file's name.
                if (isSaveTemporaryName(fileNameOf(f.kept))) {
                    keptAt = keptNameFor(f.target);
                    ec = renameBack(f.kept, keptAt);
                }
                break;
            case UndoAction::Wait:
                ec = std::make_error_code(std::errc::is_a_directory);
                break;
            }
            if (ec) {
                failed(f.target, ec);
                left.append(f);
            } else {
                switch (step.told) {
                case UndoTold::Nothing:
                case UndoTold::NotYet:
                    break;
                case UndoTold::Restored:
                    ++out.restored;
                    break;
                case UndoTold::KeptBeside:
                    out.keptBeside.append({f.target, keptAt});
                    out.changedSince.append(f.target);
                    break;
                case UndoTold::WrittenAgain:
                    out.changedSince.append(f.target);
                    break;
                case UndoTold::StillBatchFile:
                    out.stillBatchFiles.append(f.target);
                    break;
                }
            }
        }
        if (!f.copy.isEmpty() && existsAt(f.copy))
            removeFile(f.copy);
    }
    // Copies still being written when the batch stopped.
    removeStaleCopiesOf(targets);
    removeMadeFolders(r.folders);
    for (const QString& folder : r.folders)
        folders.insert(folderOf(folder));
    // Until what was put back is on the disk, the record stays as it is.
    const std::error_code unsynced = syncFolders(folders);
    if (!out.notPutBack.isEmpty()) {
        if (!unsynced && left.size() < r.files.size()) {
            // The record keeps only what is left (and the folders not yet removed); when it
            // cannot be written, the whole one stays, and what was put back is found put back.
            BatchRecord rest = r;
            rest.files = left;
            rest.folders = stillThere(r.folders);
            QString path = found.path;
            writeRecord(rest, path);
        }
        return out;
    }
    // Everything is put back; the record goes once the disk holds that, and until then stays
    // for the next start, which finds the files put back.
    out.putBack = true;
    if (unsynced)
        out.unconfirmed = reasonOf(unsynced);
    else
        out.unconfirmed = removeRecord(found.path, r.files.size());
    return out;
}

// The kept files in the folders of `targets` that no record names and that the undo did not
// just name: left by a batch whose record is gone (or that was stopped before its record named
// them). One that is the very file at its own name again is only a second name of it, and goes;
// the others stay, and are named.
QStringList unnamedKeptFiles(const QStringList& targets, const QSet<QString>& named)
{
    constexpr qsizetype KeptEnding = sizeof(BatchKeptMarker) - 1 + 6;
    QSet<QString> folders;
    for (const QString& target : targets)
        folders.insert(folderOf(target));
    QStringList found;
    for (const QString& folder : folders) {
        QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*") + QLatin1String(BatchKeptMarker) + u'*'},
                                                 QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            if (!isBatchKeptName(name) || named.contains(name))
                continue;
            const QString kept = dir.filePath(name);
            const QString own = dir.filePath(name.chopped(KeptEnding));
            if (existsAt(own) && stampOf(own).known() && sameFile(kept, own) && !removeFile(kept))
                continue;
            found.append(kept);
        }
    }
    found.sort();
    return found;
}

}  // namespace

void setBatchRecordFolder(const QString& folder)
{
    RecordFolder& f = recordFolder();
    QMutexLocker lock(&f.mutex);
    f.folder = folder.endsWith(u'/') && folder.size() > 1 ? folder.chopped(1) : folder;
}

QString batchRecordFolder()
{
    RecordFolder& f = recordFolder();
    QMutexLocker lock(&f.mutex);
    return f.folder;
}

bool isBatchKeptName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.+\\.vxkept-[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

QByteArray batchRecordBytes(const BatchRecord& r)
{
    // A record without an order is of the first form, and is written again in that form.
    const bool firstForm = r.order <= 0;
    QJsonArray files;
    for (const BatchRecord::File& f : r.files) {
        QJsonObject o{{QStringLiteral("target"), f.target}};
        if (!f.copy.isEmpty())
            o.insert(QStringLiteral("copy"), f.copy);
        if (!f.kept.isEmpty())
            o.insert(QStringLiteral("kept"), f.kept);
        if (!firstForm) {
            insertStamp(o, "size", "time", f.placed);
            insertStamp(o, "keptSize", "keptTime", f.replaced);
        }
        files.append(o);
    }
    QJsonObject root{{QStringLiteral("kind"), QLatin1String(RecordKind)},
                     {QStringLiteral("version"), firstForm ? FirstRecordForm : RecordForm},
                     {QStringLiteral("what"), r.what},
                     {QStringLiteral("where"), r.where},
                     {QStringLiteral("committing"), r.committing},
                     {QStringLiteral("files"), files},
                     {QStringLiteral("folders"), QJsonArray::fromStringList(r.folders)}};
    if (!firstForm) {
        root.insert(QStringLiteral("complete"), r.complete);
        root.insert(QStringLiteral("order"), r.order);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool batchRecordFromBytes(const QByteArray& bytes, BatchRecord* r)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = doc.object();
    qint64 form = 0;
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("kind")).toString() != QLatin1String(RecordKind) ||
        !wholeNumberOf(root.value(QStringLiteral("version")), &form) || (form != FirstRecordForm && form != RecordForm))
        return false;
    r->what = root.value(QStringLiteral("what")).toString();
    r->where = root.value(QStringLiteral("where")).toString();
    r->committing = root.value(QStringLiteral("committing")).toBool();
    r->complete = false;
    r->order = 0;
    if (form == RecordForm) {
        r->complete = root.value(QStringLiteral("complete")).toBool();
        if (!wholeNumberOf(root.value(QStringLiteral("order")), &r->order) || r->order <= 0 ||
            r->order > MostRecordOrder || (r->complete && !r->committing))
            return false;
    }
    r->files.clear();
    for (const QJsonValue& v : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject o = v.toObject();
        BatchRecord::File f{o.value(QStringLiteral("target")).toString(), o.value(QStringLiteral("copy")).toString(),
                            o.value(QStringLiteral("kept")).toString(), {}, {}};
        if (!QDir::isAbsolutePath(f.target) || fileNameOf(f.target).isEmpty() || !isCopyOf(f.copy, f.target) ||
            !isKeptOf(f.kept, f.target))
            return false;
        if (form == RecordForm) {
            if (!stampFrom(o, "size", "time", &f.placed) || !stampFrom(o, "keptSize", "keptTime", &f.replaced))
                return false;
            // Putting its files in place, a batch knows what each target will hold and, for a
            // file it replaces, what that file is.
            if (r->committing && (!f.placed.known() || f.replaced.known() != !f.kept.isEmpty()))
                return false;
        }
        r->files.append(f);
    }
    r->folders.clear();
    for (const QJsonValue& v : root.value(QStringLiteral("folders")).toArray()) {
        if (!QDir::isAbsolutePath(v.toString()))
            return false;
        r->folders.append(v.toString());
    }
    return true;
}

QByteArray copiesNoteBytes(const QString& folder)
{
    const QJsonObject root{{QStringLiteral("kind"), QLatin1String(CopiesNoteKind)},
                           {QStringLiteral("version"), CopiesNoteForm},
                           {QStringLiteral("folder"), folder}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString copiesNoteFolder(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonObject root = QJsonDocument::fromJson(bytes, &error).object();
    qint64 form = 0;
    if (error.error != QJsonParseError::NoError ||
        root.value(QStringLiteral("kind")).toString() != QLatin1String(CopiesNoteKind) ||
        !wholeNumberOf(root.value(QStringLiteral("version")), &form) || form != CopiesNoteForm)
        return {};
    const QString folder = root.value(QStringLiteral("folder")).toString();
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

UndoStep undoStep(TargetHolds target, KeptCopy kept)
{
    return UndoTable[int(target)][int(kept)];
}

namespace writing {

std::optional<QSet<QString>> keptNamesInRecords()
{
    QSet<QString> names;
    for (const QString& path : recordsIn(batchRecordFolder())) {
        BatchRecord r;
        const ReadResult read = readWholeFile(path);
        if (!read.ok || !batchRecordFromBytes(read.bytes, &r))
            return std::nullopt;
        for (const BatchRecord::File& f : r.files)
            if (!f.kept.isEmpty())
                names.insert(fileNameOf(f.kept));
    }
    return names;
}

qint64 nextRecordOrder()
{
    static std::mutex mutex;
    static qint64 last = 0;
    const std::lock_guard lock(mutex);
    for (const QString& path : recordsIn(batchRecordFolder())) {
        BatchRecord r;
        const ReadResult read = readWholeFile(path);
        if (read.ok && batchRecordFromBytes(read.bytes, &r))
            last = std::max(last, r.order);
    }
    return ++last;
}

QString writeRecord(const BatchRecord& r, QString& path)
{
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Record, r.files.size()))
        return reasonOf(ec);
    return writeToRecordFolder(batchRecordBytes(r), path, "batch", RecordEnding);
}

QString removeRecord(const QString& path, qint64 files)
{
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Unrecord, files))
        return reasonOf(ec);
    if (const std::error_code ec = removeFile(path); ec && ec != std::errc::no_such_file_or_directory)
        return reasonOf(ec);
    if (const std::error_code ec = syncFolder(folderOf(path)))
        return reasonOf(ec);
    return {};
}

QString writeCopiesNote(const QString& folder, QString& path)
{
    const QString why = writeToRecordFolder(copiesNoteBytes(folder), path, "copies", CopiesNoteEnding);
    if (!why.isEmpty())
        path.clear();
    return why;
}

}  // namespace writing

QList<StoppedBatch> putBackStoppedBatches()
{
    QList<FoundRecord> records;
    QList<StoppedBatch> found;
    for (const QString& path : recordsIn(batchRecordFolder())) {
        FoundRecord record{path, {}, QFileInfo(path).lastModified().toMSecsSinceEpoch()};
        const ReadResult read = readWholeFile(path);
        if (!read.ok || !batchRecordFromBytes(read.bytes, &record.record)) {
            StoppedBatch unreadable;
            unreadable.unreadableRecord = path;
            unreadable.reason = read.ok ? QString() : read.error;
            found.append(unreadable);
            continue;
        }
        records.append(record);
    }
    // The batch that began to put its files in place last is undone first; records without an
    // order come from before there was one, and go by when they were written.
    std::stable_sort(records.begin(), records.end(), [](const FoundRecord& a, const FoundRecord& b) {
        if (a.record.order != b.record.order)
            return a.record.order > b.record.order;
        return a.written > b.written;
    });
    if (!found.isEmpty()) {
        // A record that cannot be read holds back every other: undone without it, an earlier
        // batch would take the files the unread one put in place for files written since.
        // Nothing is undone or removed until it is gone.
        for (const FoundRecord& record : std::as_const(records)) {
            if (record.record.complete)
                continue;
            StoppedBatch waiting;
            waiting.what = record.record.what;
            waiting.where = record.record.where;
            found.append(waiting);
        }
        return found;
    }
    bool waiting = false;  // a later batch is not wholly undone: the earlier ones wait for it
    QList<QStringList> targetsOf;  // of each batch undone, its targets
    for (const FoundRecord& record : std::as_const(records)) {
        if (record.record.complete) {
            clearComplete(record);
            continue;
        }
        if (waiting) {
            StoppedBatch later;
            later.what = record.record.what;
            later.where = record.record.where;
            found.append(later);
            targetsOf.append(QStringList());
            continue;
        }
        found.append(putBack(record));
        waiting = !found.last().putBack || !found.last().unconfirmed.isEmpty();
        QStringList targets;
        for (const BatchRecord::File& f : record.record.files)
            targets.append(f.target);
        targetsOf.append(targets);
    }
    // Kept files beside the targets that no record names (their batch's record was moved
    // away, or an undo could not remove them): each is named once, and stays.
    if (const std::optional<QSet<QString>> named = keptNamesInRecords()) {
        QSet<QString> told = *named;
        for (const StoppedBatch& b : std::as_const(found))
            for (const StoppedBatch::Kept& k : b.keptBeside)
                told.insert(fileNameOf(k.kept));
        for (qsizetype i = 0; i < found.size(); ++i) {
            found[i].unnamedKept = unnamedKeptFiles(targetsOf.at(i), told);
            for (const QString& path : std::as_const(found[i].unnamedKept))
                told.insert(fileNameOf(path));
        }
    }
    // Copies of records that never were (a kill while one was written).
    removeStaleSaveTemporaries(batchRecordFolder());
    return found;
}

QStringList copiesNotes()
{
    return filesEndingIn(batchRecordFolder(), CopiesNoteEnding);
}

QStringList clearNotedCopies(const QStringList& notes, const std::atomic<bool>* stop)
{
    QStringList removed;
    for (const QString& note : notes) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        const ReadResult read = readWholeFile(note);
        if (!read.ok)
            continue;
        const QString folder = copiesNoteFolder(read.bytes);
        // A note that names no folder is not ours to act on; one whose folder is not there
        // waits for it.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        if (removeStaleCopiesIn(folder, true, stop, removed))
            removeFile(note);
    }
    return removed;
}

struct NotedCopiesClearing::Private {
    std::atomic<bool> stop{false};
    std::thread thread;
};

NotedCopiesClearing::NotedCopiesClearing() : d(std::make_unique<Private>())
{
    // The notes there are now: a batch that begins meanwhile writes one of its own, which is
    // not for this clean-up.
    const QStringList notes = copiesNotes();
    if (!notes.isEmpty())
        d->thread = std::thread([notes, stop = &d->stop] { clearNotedCopies(notes, stop); });
}

NotedCopiesClearing::~NotedCopiesClearing()
{
    d->stop = true;
    if (d->thread.joinable())
        d->thread.join();
}

}  // namespace vx
