#include "platform/archive_unpack.h"

#include "platform/file_io.h"
#include "platform/stopped_batches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <system_error>
#include <vector>

namespace vx {

namespace {

using ArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

ArchivePtr newReader()
{
    ArchivePtr a(archive_read_new(), archive_read_free);
    archive_read_support_filter_all(a.get());
    archive_read_support_format_all(a.get());
    return a;
}

QString lastError(archive* a)
{
    const char* e = archive_error_string(a);
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("unknown error");
}

QString entryName(archive_entry* e)
{
    if (const wchar_t* w = archive_entry_pathname_w(e))
        return QString::fromWCharArray(w);
    if (const char* u = archive_entry_pathname_utf8(e))
        return QString::fromUtf8(u);
    if (const char* raw = archive_entry_pathname(e))
        return QString::fromLocal8Bit(raw);
    return {};
}

// Creates the folders of `relative` below `root` without following any link that lies
// inside: a link there could lead the write out of the folder. The folders it makes are
// added to `made`, in the order they were made.
enum class Folders { Ready, InTheWay, Failed };
Folders makeFoldersInside(const QString& root, const QString& relative, QStringList& made, QString* why)
{
    QString path = root;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.isSymLink())
            return Folders::InTheWay;
        if (info.exists()) {
            if (!info.isDir())
                return Folders::InTheWay;
            continue;
        }
        std::error_code ec;
        if (!std::filesystem::create_directory(std::filesystem::path(path.toStdU16String()), ec)) {
            if (!ec)
                ec = std::make_error_code(std::errc::file_exists);
            *why = QString::fromLocal8Bit(ec.message().c_str());
            return Folders::Failed;
        }
        made.append(path);
    }
    return Folders::Ready;
}

// What an entry is: a plain file or a folder that may land at `where`, or the reason it may not.
struct EntryKind {
    bool file = false;
    bool folder = false;
    bool refused = false;
    UnpackRefusal::Reason reason = UnpackRefusal::Reason::Outside;
    EntryPath where;
};

EntryKind kindOfEntry(archive_entry* e, const QString& name)
{
    EntryKind k;
    const auto refuse = [&](UnpackRefusal::Reason reason) {
        k.refused = true;
        k.reason = reason;
        return k;
    };
    if (archive_entry_hardlink(e) || archive_entry_filetype(e) == AE_IFLNK)
        return refuse(UnpackRefusal::Reason::Link);
    const auto type = archive_entry_filetype(e);
    if (type != AE_IFREG && type != AE_IFDIR)
        return refuse(UnpackRefusal::Reason::Special);
    k.where = entryPathInFolder(name);
    if (!k.where.allowed)
        return refuse(k.where.reason);
    if (type == AE_IFDIR) {
        k.folder = true;
        return k;
    }
    if (k.where.relative.isEmpty())
        return refuse(UnpackRefusal::Reason::Outside);
    k.file = true;
    return k;
}

bool cancelled(const UnpackOptions& options)
{
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

constexpr qint64 ProgressStep = 1 << 20;

// What an unpacking will write, relative to its folder: every file, and every folder that
// holds one or that the archive names.
struct Plan {
    QStringList files;
    QSet<QString> folders;
};

// The first reading: the size of the files that would land (as the headers declare it), and
// the room they take on a disk of `blockSize` bytes per block: each file in whole blocks,
// each folder one block, and room in the folders for the entries' names; with `plan`, what
// will be written. False (with the reason in `r`) when the archive cannot be read or the
// reading was cancelled.
bool countEntries(archive* a, qint64 archiveSize, qint64 blockSize, const UnpackOptions& options, UnpackResult& r,
                  Plan* plan = nullptr)
{
    constexpr qint64 NameRoom = 64;  // a folder entry's share of its folder, with the copy's name
    const auto blocks = [blockSize](qint64 bytes) { return (bytes + blockSize - 1) / blockSize * blockSize; };
    QSet<QString> folders;
    qint64 entries = 0;
    archive_entry* e = nullptr;
    qint64 reported = -ProgressStep;
    for (;;) {
        if (cancelled(options)) {
            r.cancelled = true;
            r.readable = true;
            return false;
        }
        const int status = archive_read_next_header(a, &e);
        if (status == ARCHIVE_EOF) {
            r.neededOnDisk += qint64(folders.size()) * blockSize + blocks(entries * NameRoom);
            if (plan)
                plan->folders = folders;
            return true;
        }
        if (status < ARCHIVE_WARN) {
            r.error = lastError(a);
            return false;
        }
        const QString name = entryName(e);
        const EntryKind k = kindOfEntry(e, name);
        if (plan && k.file)
            plan->files.append(k.where.relative);
        if (k.file || k.folder) {
            ++entries;
            QString folder = k.folder ? k.where.relative : k.where.relative.section(u'/', 0, -2);
            for (; !folder.isEmpty() && !folders.contains(folder); folder = folder.section(u'/', 0, -2))
                folders.insert(folder);
        }
        if (k.file && archive_entry_size_is_set(e) && archive_entry_size(e) > 0) {
            r.needed += archive_entry_size(e);
            r.neededOnDisk += blocks(archive_entry_size(e));
        }
        const qint64 read = archive_filter_bytes(a, -1);
        if (options.progress && read - reported >= ProgressStep) {
            reported = read;
            options.progress({true, qMin(read, archiveSize), archiveSize, {}});
        }
        if (archive_read_data_skip(a) < ARCHIVE_WARN) {
            r.error = name + QStringLiteral(": ") + lastError(a);
            return false;
        }
    }
}

// Reads the entries of an opened archive. With a folder, plain files and folders are
// written there through `batch`, each file in blocks to a copy that takes its name only when
// the whole archive has been written; without one nothing is written. The folders made for
// the unpacking are the batch's: when it is given up, they go again with everything else.
UnpackResult readEntries(archive* a, const QString* root, std::optional<AtomicWriteBatch>* batch,
                         const UnpackOptions& options, UnpackResult r)
{
    // More than `space` bytes coming out means the headers understated the sizes: the disk
    // would fill up, and the unpacking stops there.
    const qint64 space = root ? r.available : -1;
    qint64 total = 0;
    qint64 reported = -ProgressStep;
    const auto progress = [&](const QString& entry, bool force) {
        if (options.progress && (force || total - reported >= ProgressStep)) {
            reported = total;
            options.progress({false, total, r.needed, entry});
        }
    };
    // Gives the unpacking up: no copy takes its name, and the folders made for it go.
    const auto giveUp = [&]() -> UnpackResult {
        if (!root)
            return r;
        batch->reset();
        r.written.clear();
        r.folders.clear();
        r.undone = true;
        return r;
    };
    const auto relativeOf = [&](const QString& path) { return root ? path.mid(root->size() + 1) : path; };
    const auto makeFolders = [&](const QString& relative, QString* why) {
        QStringList made;
        const Folders f = makeFoldersInside(*root, relative, made, why);
        for (const QString& folder : std::as_const(made))
            (*batch)->addFolder(folder);
        return f;
    };
    std::vector<char> block(65536);
    archive_entry* e = nullptr;
    for (;;) {
        const int status = archive_read_next_header(a, &e);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN) {
            r.error = lastError(a);
            return giveUp();
        }
        const QString name = entryName(e);
        const auto refuse = [&](UnpackRefusal::Reason reason, const QString& detail = {}) {
            r.refused.append(UnpackRefusal{name, reason, detail});
        };
        // A folder that cannot be made is a failed write like any other; a file or a link
        // in the way leaves the entry out.
        const auto folderFailed = [&](Folders f, const QString& why) {
            if (f == Folders::InTheWay) {
                refuse(UnpackRefusal::Reason::Outside);
                return false;
            }
            refuse(UnpackRefusal::Reason::WriteFailed, why);
            return true;
        };
        const EntryKind k = kindOfEntry(e, name);
        if (k.refused) {
            refuse(k.reason);
            continue;
        }
        const EntryPath& where = k.where;
        if (k.folder) {
            if (where.relative.isEmpty())
                continue;  // the folder itself
            if (root) {
                QString why;
                const Folders f = makeFolders(where.relative, &why);
                if (f != Folders::Ready) {
                    if (folderFailed(f, why)) {
                        r.readable = true;
                        return giveUp();
                    }
                    continue;
                }
            }
            r.folders.append(where.relative);
            continue;
        }

        if (root) {
            const int slash = where.relative.lastIndexOf(u'/');
            if (slash > 0) {
                QString why;
                const Folders f = makeFolders(where.relative.left(slash), &why);
                if (f != Folders::Ready) {
                    if (folderFailed(f, why)) {
                        r.readable = true;
                        return giveUp();
                    }
                    continue;
                }
            }
            const QString target = *root + u'/' + where.relative;
            if (QFileInfo(target).isSymLink()) {
                // A write would replace the link's target, wherever it points.
                refuse(UnpackRefusal::Reason::Outside);
                continue;
            }
            if (const QString why = (*batch)->begin(target); !why.isEmpty()) {
                refuse(UnpackRefusal::Reason::WriteFailed, why);
                r.readable = true;
                return giveUp();
            }
            progress(where.relative, true);
        }

        // The file's bytes, in blocks (the size the header claims is not trusted).
        for (;;) {
            if (cancelled(options)) {
                r.cancelled = true;
                r.readable = true;
                return giveUp();
            }
            const la_ssize_t n = archive_read_data(a, block.data(), block.size());
            if (n == 0)
                break;
            if (n < 0) {
                r.error = name + QStringLiteral(": ") + lastError(a);
                return giveUp();
            }
            if (!root)
                continue;
            total += n;
            if (space >= 0 && total > space) {
                refuse(UnpackRefusal::Reason::NoSpace);
                r.readable = true;
                return giveUp();
            }
            if (!(*batch)->write(block.data(), qint64(n))) {
                refuse(UnpackRefusal::Reason::WriteFailed, (*batch)->error());
                r.readable = true;
                return giveUp();
            }
            progress(where.relative, false);
        }
        if (root) {
            if (const QString why = (*batch)->end(); !why.isEmpty()) {
                refuse(UnpackRefusal::Reason::WriteFailed, why);
                r.readable = true;
                return giveUp();
            }
        }
        r.written.append(where.relative);
    }
    r.readable = true;
    if (root) {
        // Every entry is read and written: now all take their names, or none does.
        const AtomicWriteBatch::Outcome placed = (*batch)->commit();
        if (!placed.ok()) {
            for (const AtomicWriteBatch::Failure& f : placed.failed)
                r.refused.append(f.record ? UnpackRefusal{f.path, UnpackRefusal::Reason::NotRecorded, f.reason}
                                          : UnpackRefusal{relativeOf(f.path), UnpackRefusal::Reason::WriteFailed,
                                                          f.reason});
            for (const QString& path : placed.notRestored)
                r.notRestored.append(relativeOf(path));
            return giveUp();
        }
    }
    progress({}, true);
    return r;
}

ArchivePtr openFile(const QString& archivePath, QString* error)
{
    ArchivePtr a = newReader();
#ifdef Q_OS_WIN
    const int opened = archive_read_open_filename_w(a.get(), reinterpret_cast<const wchar_t*>(archivePath.utf16()),
                                                    65536);
#else
    const int opened = archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(), 65536);
#endif
    if (opened != ARCHIVE_OK) {
        *error = lastError(a.get());
        return ArchivePtr(nullptr, archive_read_free);
    }
    return a;
}

}  // namespace

EntryPath entryPathInFolder(const QString& entryName)
{
    EntryPath p;
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/') || (name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter())) {
        p.reason = UnpackRefusal::Reason::Absolute;
        return p;
    }
    QStringList parts;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..") || part.contains(u':')) {
            p.reason = UnpackRefusal::Reason::Outside;
            return p;
        }
        parts.append(part);
    }
    p.allowed = true;
    p.relative = parts.join(u'/');
    return p;
}

UnpackResult unpackArchive(const QString& archivePath, const QString& destFolder, const UnpackOptions& options)
{
    UnpackResult r;
    if (!QFileInfo(archivePath).isFile()) {
        r.error = QStringLiteral("No such file");
        return r;
    }
    // The folder, its links followed as far as it exists; the folders still missing are made
    // once the archive has been checked.
    QStringList missing;
    QString existing = QDir::cleanPath(QFileInfo(destFolder).absoluteFilePath());
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        missing.prepend(QFileInfo(existing).fileName());
        existing = parent;
    }
    QString root = QFileInfo(existing).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        r.error = QStringLiteral("The folder cannot be created");
        return r;
    }
    QStringList made;  // the folders of the path that are made, parents first
    for (const QString& part : std::as_const(missing)) {
        root += (root.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
        made.append(root);
    }
    const QStorageInfo disk(existing);
    const qint64 blockSize = disk.blockSize() > 0 ? disk.blockSize() : 4096;
    Plan plan;
    {
        ArchivePtr a = openFile(archivePath, &r.error);
        if (!a || !countEntries(a.get(), QFileInfo(archivePath).size(), blockSize, options, r, &plan)) {
            r.undone = true;
            return r;
        }
    }
    r.available = options.freeSpace >= 0 ? options.freeSpace : disk.bytesAvailable();
    if (r.available >= 0 && r.neededOnDisk > r.available) {
        r.tooLarge = true;
        r.readable = true;
        r.undone = true;
        return r;
    }
    if (r.available < 0)
        r.available = std::numeric_limits<qint64>::max();
    ArchivePtr a = openFile(archivePath, &r.error);
    if (!a) {
        r.undone = true;
        return r;
    }

    // What will be written is on record before anything is.
    std::optional<AtomicWriteBatch> batch(std::in_place, AtomicWriteBatch::Mode::AllOrNothing);
    QStringList files;
    for (const QString& file : std::as_const(plan.files))
        files.append(root + u'/' + file);
    QStringList folders = made;
    QStringList inside(plan.folders.cbegin(), plan.folders.cend());
    inside.sort();  // parents first
    for (const QString& folder : std::as_const(inside))
        if (!QFileInfo::exists(root + u'/' + folder))
            folders.append(root + u'/' + folder);
    if (const QString why = batch->announce(QFileInfo(archivePath).fileName(), root, files, folders); !why.isEmpty()) {
        r.refused.append(UnpackRefusal{batchRecordFolder(), UnpackRefusal::Reason::NotRecorded, why});
        r.readable = true;
        r.undone = true;
        return r;
    }
    for (const QString& folder : std::as_const(made)) {
        batch->addFolder(folder);
        if (!QDir().mkdir(folder)) {
            r.error = QStringLiteral("The folder cannot be created");
            batch.reset();
            r.undone = true;
            return r;
        }
    }
    return readEntries(a.get(), &root, &batch, options, r);
}

UnpackResult inspectArchive(const QByteArray& bytes)
{
    UnpackResult r;
    {
        ArchivePtr a = newReader();
        if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
            r.error = lastError(a.get());
            return r;
        }
        if (!countEntries(a.get(), bytes.size(), 1, {}, r))
            return r;
    }
    ArchivePtr a = newReader();
    if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        r.error = lastError(a.get());
        return r;
    }
    return readEntries(a.get(), nullptr, nullptr, {}, r);
}

}  // namespace vx
