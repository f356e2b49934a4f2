#include "platform/archive_unpack.h"

#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <archive.h>
#include <archive_entry.h>

#include <limits>
#include <memory>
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
// inside: a link there could lead the write out of the folder. Returns false when a part
// of the way is a link or no folder can be made.
bool makeFoldersInside(const QString& root, const QString& relative)
{
    QString path = root;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.isSymLink())
            return false;
        if (info.exists()) {
            if (!info.isDir())
                return false;
            continue;
        }
        if (!QDir().mkdir(path))
            return false;
    }
    return true;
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

// The first reading: the size of the files that would land (as the headers declare it).
// False (with the reason in `r`) when the archive cannot be read or the reading was cancelled.
bool countEntries(archive* a, qint64 archiveSize, const UnpackOptions& options, UnpackResult& r)
{
    archive_entry* e = nullptr;
    qint64 reported = -ProgressStep;
    for (;;) {
        if (cancelled(options)) {
            r.cancelled = true;
            r.readable = true;
            return false;
        }
        const int status = archive_read_next_header(a, &e);
        if (status == ARCHIVE_EOF)
            return true;
        if (status < ARCHIVE_WARN) {
            r.error = lastError(a);
            return false;
        }
        const EntryKind k = kindOfEntry(e, entryName(e));
        if (k.file && archive_entry_size_is_set(e) && archive_entry_size(e) > 0)
            r.needed += archive_entry_size(e);
        const qint64 read = archive_filter_bytes(a, -1);
        if (options.progress && read - reported >= ProgressStep) {
            reported = read;
            options.progress({true, qMin(read, archiveSize), archiveSize, {}});
        }
        if (archive_read_data_skip(a) < ARCHIVE_WARN) {
            r.error = lastError(a);
            return false;
        }
    }
}

// Reads the entries of an opened archive. With a folder, plain files and folders are
// written there, each file in blocks; without one nothing is written.
UnpackResult readEntries(archive* a, const QString* root, const UnpackOptions& options, UnpackResult r)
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
    std::vector<char> block(65536);
    archive_entry* e = nullptr;
    for (;;) {
        const int status = archive_read_next_header(a, &e);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN) {
            r.error = lastError(a);
            return r;
        }
        const QString name = entryName(e);
        const auto refuse = [&](UnpackRefusal::Reason reason, const QString& detail = {}) {
            r.refused.append(UnpackRefusal{name, reason, detail});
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
            if (root && !makeFoldersInside(*root, where.relative)) {
                refuse(UnpackRefusal::Reason::Outside);
                continue;
            }
            r.folders.append(where.relative);
            continue;
        }

        std::unique_ptr<AtomicFileWriter> writer;
        if (root) {
            const int slash = where.relative.lastIndexOf(u'/');
            if (slash > 0 && !makeFoldersInside(*root, where.relative.left(slash))) {
                refuse(UnpackRefusal::Reason::Outside);
                continue;
            }
            const QString target = *root + u'/' + where.relative;
            if (QFileInfo(target).isSymLink()) {
                // A write would replace the link's target, wherever it points.
                refuse(UnpackRefusal::Reason::Outside);
                continue;
            }
            writer = std::make_unique<AtomicFileWriter>(target);
            if (const QString why = writer->open(); !why.isEmpty()) {
                refuse(UnpackRefusal::Reason::WriteFailed, why);
                continue;
            }
            progress(where.relative, true);
        }

        // The file's bytes, in blocks (the size the header claims is not trusted).
        QString failed;
        bool full = false;
        for (;;) {
            if (cancelled(options)) {
                r.cancelled = true;
                r.readable = true;
                return r;  // the writer goes, and its temporary file with it
            }
            const la_ssize_t n = archive_read_data(a, block.data(), block.size());
            if (n == 0)
                break;
            if (n < 0) {
                r.error = lastError(a);
                return r;
            }
            if (!writer)
                continue;
            total += n;
            if (space >= 0 && total > space) {
                full = true;
                break;
            }
            if (!writer->write(block.data(), qint64(n))) {
                failed = writer->error();
                break;
            }
            progress(where.relative, false);
        }
        if (full) {
            refuse(UnpackRefusal::Reason::NoSpace);
            r.readable = true;
            return r;
        }
        if (!failed.isEmpty()) {
            refuse(UnpackRefusal::Reason::WriteFailed, failed);
            continue;
        }
        if (writer) {
            if (const QString why = writer->commit(); !why.isEmpty()) {
                refuse(UnpackRefusal::Reason::WriteFailed, why);
                continue;
            }
        }
        r.written.append(where.relative);
    }
    progress({}, true);
    r.readable = true;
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
    if (!QDir().mkpath(destFolder)) {
        r.error = QStringLiteral("The folder cannot be created");
        return r;
    }
    const QString root = QFileInfo(destFolder).canonicalFilePath();
    if (root.isEmpty()) {
        r.error = QStringLiteral("The folder cannot be created");
        return r;
    }
    {
        ArchivePtr a = openFile(archivePath, &r.error);
        if (!a)
            return r;
        if (!countEntries(a.get(), QFileInfo(archivePath).size(), options, r))
            return r;
    }
    r.available = options.freeSpace >= 0 ? options.freeSpace : QStorageInfo(root).bytesAvailable();
    if (r.available >= 0 && r.needed > r.available) {
        r.tooLarge = true;
        r.readable = true;
        return r;
    }
    if (r.available < 0)
        r.available = std::numeric_limits<qint64>::max();
    ArchivePtr a = openFile(archivePath, &r.error);
    if (!a)
        return r;
    return readEntries(a.get(), &root, options, r);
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
        if (!countEntries(a.get(), bytes.size(), {}, r))
            return r;
    }
    ArchivePtr a = newReader();
    if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        r.error = lastError(a.get());
        return r;
    }
    return readEntries(a.get(), nullptr, {}, r);
}

}  // namespace vx
