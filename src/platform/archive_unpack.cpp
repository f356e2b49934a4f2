#include "platform/archive_unpack.h"

#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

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

// Reads the entries of an opened archive. With a folder, plain files and folders are
// written there; without one nothing is written.
UnpackResult readEntries(archive* a, const QString* root)
{
    UnpackResult r;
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
        if (archive_entry_hardlink(e) || archive_entry_filetype(e) == AE_IFLNK) {
            refuse(UnpackRefusal::Reason::Link);
            continue;
        }
        const auto type = archive_entry_filetype(e);
        if (type != AE_IFREG && type != AE_IFDIR) {
            refuse(UnpackRefusal::Reason::Special);
            continue;
        }
        const EntryPath where = entryPathInFolder(name);
        if (!where.allowed) {
            refuse(where.reason);
            continue;
        }
        if (type == AE_IFDIR) {
            if (where.relative.isEmpty())
                continue;  // the folder itself
            if (root && !makeFoldersInside(*root, where.relative)) {
                refuse(UnpackRefusal::Reason::Outside);
                continue;
            }
            r.folders.append(where.relative);
            continue;
        }
        if (where.relative.isEmpty()) {
            refuse(UnpackRefusal::Reason::Outside);
            continue;
        }

        // The file's bytes, read in blocks (the size the header claims is not trusted).
        QByteArray bytes;
        char block[65536];
        for (;;) {
            const la_ssize_t n = archive_read_data(a, block, sizeof block);
            if (n == 0)
                break;
            if (n < 0) {
                r.error = lastError(a);
                return r;
            }
            bytes.append(block, qsizetype(n));
        }
        if (!root) {
            r.written.append(where.relative);
            continue;
        }
        const int slash = where.relative.lastIndexOf(u'/');
        if (slash > 0 && !makeFoldersInside(*root, where.relative.left(slash))) {
            refuse(UnpackRefusal::Reason::Outside);
            continue;
        }
        const QString target = *root + u'/' + where.relative;
        if (QFileInfo(target).isSymLink()) {
            // The save would replace the link's target, wherever it points.
            refuse(UnpackRefusal::Reason::Outside);
            continue;
        }
        const QString error = writeFileAtomically(target, bytes);
        if (!error.isEmpty()) {
            refuse(UnpackRefusal::Reason::WriteFailed, error);
            continue;
        }
        r.written.append(where.relative);
    }
    r.readable = true;
    return r;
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

UnpackResult unpackArchive(const QString& archivePath, const QString& destFolder)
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
    ArchivePtr a = newReader();
#ifdef Q_OS_WIN
    const int opened = archive_read_open_filename_w(a.get(), reinterpret_cast<const wchar_t*>(archivePath.utf16()),
                                                    65536);
#else
    const int opened = archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(), 65536);
#endif
    if (opened != ARCHIVE_OK) {
        r.error = lastError(a.get());
        return r;
    }
    return readEntries(a.get(), &root);
}

UnpackResult inspectArchive(const QByteArray& bytes)
{
    UnpackResult r;
    ArchivePtr a = newReader();
    if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        r.error = lastError(a.get());
        return r;
    }
    return readEntries(a.get(), nullptr);
}

}  // namespace vx
