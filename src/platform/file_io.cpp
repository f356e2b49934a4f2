#include "platform/file_io.h"

#include "platform/file_reader.h"
#include "platform/write_steps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QThreadPool>
#include <QRegularExpression>
#include <QHash>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vx {

namespace writing {

// Bytes per write call of a whole-file save. Small enough that a disk that fills up mid-file
// is met (and the test hook is asked) several times for a script of a few kilobytes.
constexpr qint64 WriteChunk = 4096;
// Bytes per write call of a file written piece by piece.
constexpr qint64 PieceChunk = 1 << 20;

AtomicWriteFault& faultHook()
{
    static AtomicWriteFault hook;
    return hook;
}

FileWrittenObserver& writtenObserver()
{
    static FileWrittenObserver observer;
    return observer;
}

void reportWritten(const QString& path)
{
    if (const FileWrittenObserver& observer = writtenObserver())
        observer(path);
}

// Saves written but not confirmed on the disk, until the program tells the user of them.
struct UnconfirmedNotes {
    QMutex mutex;
    QList<UnconfirmedWrite> writes;
    QSet<QString> paths;  // of `writes`
};

UnconfirmedNotes& unconfirmedNotes()
{
    static UnconfirmedNotes notes;
    return notes;
}

// Each file once, with the first reason: the user is told of every file, and a file saved
// over and over on a failing disk is one file.
void noteUnconfirmed(const QString& path, const QString& reason)
{
    UnconfirmedNotes& n = unconfirmedNotes();
    QMutexLocker lock(&n.mutex);
    if (!n.paths.contains(path)) {
        n.paths.insert(path);
        n.writes.append({path, reason});
    }
}

// How a save went: not written (`error`: the old file is as it was), or written, and then
// `unconfirmed` holds the system's reason when the disk did not take the file's new name.
struct SaveOutcome {
    QString error;
    QString unconfirmed;
};

// Set while a batch writes its record: the hook is asked about the record as a whole (the
// Record step), not about the steps of its save.
thread_local bool hookSilenced = false;

std::error_code injectedFault(AtomicWriteStep step, qint64 written)
{
    if (hookSilenced)
        return {};
    const AtomicWriteFault& hook = faultHook();
    return hook ? hook(step, written) : std::error_code();
}

QString reasonOf(const std::error_code& ec)
{
    const QString text = QString::fromLocal8Bit(ec.message().c_str()).trimmed();
    return text.isEmpty() ? QStringLiteral("Error %1").arg(ec.value()) : text;
}

struct WriteTexts {
    std::function<QString(WriteText)> texts;
    std::thread::id thread;  // the texts are read on the thread that installed them only
};

WriteTexts& writeTexts()
{
    static WriteTexts t;
    return t;
}

// A refusal of the system: no right to write, or a file system that takes no writes.
bool isRefusal(const std::error_code& ec)
{
    const std::error_condition c = ec.default_error_condition();
    return c == std::errc::permission_denied || c == std::errc::operation_not_permitted ||
           c == std::errc::read_only_file_system;
}

// Why the temporary copy beside `target` could not be made. A folder that takes no new files
// is named: the file itself may well be writable, so the system's reason alone points the
// wrong way.
QString temporaryNotCreated(const QString& target, const std::error_code& ec)
{
    if (!isRefusal(ec))
        return reasonOf(ec);
    return writeText(WriteText::FolderTakesNoNewFiles).arg(QFileInfo(target).absolutePath(), reasonOf(ec));
}

// Whether the existing file `target` may be written over: not when the user may not write it.
// The reason tells why: the file is marked read-only (no one may write it: no write
// permission at all, or the read-only attribute), or it is not the user's to write; and
// whether its folder takes no new files either, as a save writes its copy there first.
QString readOnlyRefusal(const QFileInfo& target)
{
    std::error_code ec =
        target.isWritable() ? std::error_code() : std::make_error_code(std::errc::permission_denied);
    if (!ec)
        ec = injectedFault(AtomicWriteStep::Access, 0);
    if (!ec)
        return {};
    if (!isRefusal(ec))
        return reasonOf(ec);
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(target.permissions() & anyWrite))
        return writeText(WriteText::ReadOnlyFile).arg(reasonOf(ec));
    QString refused = writeText(WriteText::FileNotPermitted).arg(reasonOf(ec));
    if (const QFileInfo folder(target.absolutePath()); !folder.isWritable())
        refused += u' ' + writeText(WriteText::FolderTakesNoNewFiles).arg(folder.absoluteFilePath(), reasonOf(ec));
    return refused;
}

// The longest file name the file systems we write to take: 255 bytes on Linux, 255 UTF-16
// units on Windows.
constexpr int MaxFileNameLength = 255;
constexpr int RandomLetters = 6;

int nameLength(const QString& name)
{
#ifdef Q_OS_WIN
    return int(name.size());
#else
    return int(QFile::encodeName(name).size());
#endif
}

// The file-name part of the temporary copies of `fileName`, up to and with the marker. A name
// too long to take the marker and the six letters is cut (never inside a character) and gets
// a short hash of the whole name, so the copy's name fits wherever the file's own name does
// and still tells whose copy it is.
QString temporaryStem(const QString& fileName)
{
    const int extra = int(sizeof(SaveTemporaryMarker)) - 1 + RandomLetters;
    if (nameLength(fileName) + extra <= MaxFileNameLength)
        return fileName + QLatin1String(SaveTemporaryMarker);
    const QString hash =
        QStringLiteral("~%1").arg(qHash(fileName, 0x5EED) & 0xFFFFFFFFu, 8, 16, QLatin1Char('0'));
    const int room = MaxFileNameLength - extra - nameLength(hash);
    qsizetype keep = 0;
    while (keep < fileName.size()) {
        qsizetype next = keep + 1;
        if (next < fileName.size() && fileName.at(keep).isHighSurrogate() && fileName.at(next).isLowSurrogate())
            ++next;
        if (nameLength(fileName.left(next)) > room)
            break;
        keep = next;
    }
    return fileName.left(keep) + hash + QLatin1String(SaveTemporaryMarker);
}

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// The path of the temporary copies of `target`, up to and with the marker.
QString temporaryPrefixFor(const QString& target)
{
    const QFileInfo info(target);
    return info.path() + u'/' + temporaryStem(info.fileName());
}

// The pieces of a write that hands over `bytes` at once (they must outlive the write).
NextPiece wholeBytes(const QByteArray& bytes)
{
    return [&bytes, given = false](QByteArrayView& piece) mutable {
        if (std::exchange(given, true))
            return PieceStep::End;
        piece = bytes;
        return PieceStep::Piece;
    };
}

// `count` random small letters or digits, for a fresh file name.
QString randomLetters(int count)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < count; ++i)
        out += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return out;
}

// A fresh name for the temporary copy beside `target`: the marker and six letters or digits.
QString temporaryNameFor(const QString& target)
{
    return temporaryPrefixFor(target) + randomLetters(RandomLetters);
}

QString keptNameFor(const QString& target)
{
    static_assert(sizeof(BatchKeptMarker) == sizeof(SaveTemporaryMarker), "a kept name fits where a copy's does");
    return temporaryPrefixFor(target).chopped(int(sizeof(SaveTemporaryMarker)) - 1) + QLatin1String(BatchKeptMarker) +
           randomLetters(RandomLetters);
}

// The temporary copies of saves running now (a save on another thread), which the clean-up
// of stale copies leaves alone. A copy's name is marked before the file is made and cleared
// only once it is renamed or removed, so no clean-up can meet it unmarked. Names are kept
// without their folder: the six random letters tell them apart, and so no spelling of the
// folder (a link, "..") can hide a running copy from a clean-up.
struct RunningSaves {
    QMutex mutex;
    QSet<QString> names;
};

RunningSaves& runningSaves()
{
    static RunningSaves saves;
    return saves;
}

void markRunning(const QString& temp, bool running)
{
    RunningSaves& r = runningSaves();
    const QString name = fileNameOf(temp);
    QMutexLocker lock(&r.mutex);
    if (running)
        r.names.insert(name);
    else
        r.names.remove(name);
}

bool isRunning(const QString& temp)
{
    RunningSaves& r = runningSaves();
    const QString name = fileNameOf(temp);
    QMutexLocker lock(&r.mutex);
    return r.names.contains(name);
}

// The file that a save replaces: a link is followed, so that the link stays a link.
QString replacedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A dangling link: its target is created.
    return info.symLinkTarget();
}

// The kept files that records of stopped batches name, which no clean-up removes: the records
// are read when a clean-up first meets a copy it would remove.
class KeptByRecords {
public:
    bool contains(const QString& path);

private:
    bool read_ = false;
    std::optional<QSet<QString>> names_;  // none: a record could not be read
};

// Whether the clean-up of stale copies may remove the file `path` (met in a folder's listing,
// with `info`): a save's copy of no save running now, and no file a record keeps aside.
bool isStaleCopy(const QString& path, const QFileInfo& info, KeptByRecords& kept)
{
    return isSaveTemporaryName(info.fileName()) && !info.isSymLink() && !isRunning(path) && !kept.contains(path);
}

bool removeStaleCopiesIn(const QString& folder, bool recursive, const std::atomic<bool>* stop, QStringList& removed)
{
    KeptByRecords kept;
    // A walk that may be stopped looks at every entry itself, not through a name filter of the
    // walk, so that a stop is seen however few copies a large tree holds.
    const QStringList names =
        stop ? QStringList() : QStringList{QStringLiteral("*") + QLatin1String(SaveTemporaryMarker) + u'*'};
    QDirIterator it(folder, names, QDir::Files | QDir::Hidden | QDir::System,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    bool whole = true;
    while (it.hasNext()) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        const QString path = it.next();
        if (!path.contains(QLatin1String(SaveTemporaryMarker)))
            continue;
        const QFileInfo info = it.fileInfo();
        if (!isStaleCopy(path, info, kept))
            continue;
        if (QFile::remove(path))
            removed.append(path);
        else if (existsAt(path))
            whole = false;
    }
    return whole;
}

// Deletes the stale copies beside each of `targets`, one look at each folder.
QStringList removeStaleCopiesOf(const QStringList& targets)
{
    QStringList removed;
    KeptByRecords kept;
    QHash<QString, QSet<QString>> stemsByFolder;
    for (const QString& target : targets) {
        const QString name = fileNameOf(target);
        if (!name.isEmpty())
            stemsByFolder[folderOf(target)].insert(temporaryStem(name));
    }
    for (auto it = stemsByFolder.cbegin(); it != stemsByFolder.cend(); ++it) {
        const QString& folder = it.key();
        const QSet<QString>& stems = it.value();
        if (!QFileInfo(folder).isDir())
            continue;
        QDirIterator files(folder, {QStringLiteral("*") + QLatin1String(SaveTemporaryMarker) + QStringLiteral("*")},
                           QDir::Files | QDir::Hidden | QDir::System);
        while (files.hasNext()) {
            const QString path = files.next();
            const QFileInfo info = files.fileInfo();
            const QString fileName = info.fileName();
            if (fileName.size() <= RandomLetters || !stems.contains(fileName.chopped(RandomLetters)) ||
                !isStaleCopy(path, info, kept))
                continue;
            if (QFile::remove(path))
                removed.append(path);
        }
    }
    return removed;
}

// A temporary copy beside its target, open for writing while it is being written.
struct TempCopy {
    QString target;
    QString name;
#ifdef Q_OS_WIN
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
#else
    int fd = -1;
    bool isOpen() const { return fd >= 0; }
#endif
    qint64 written = 0;
    // The sync of the closed copy, when it was handed to the threads that sync copies: its
    // outcome, as the system gave it.
    std::shared_future<std::error_code> synced;
};

// (Each system's own, below.)
std::error_code writeCopy(TempCopy& c, const char* data, qint64 size, qint64 chunk);
void discardCopy(TempCopy& c);

// Writes the pieces `next` gives into the open copy, counting them in `total`; a Stop removes
// the copy and sets `stopped`.
std::error_code writePieces(TempCopy& c, const NextPiece& next, qint64& total, bool& stopped)
{
    for (QByteArrayView piece;;) {
        const PieceStep step = next(piece);
        if (step == PieceStep::Stop) {
            discardCopy(c);
            stopped = true;
            return {};
        }
        if (step == PieceStep::End)
            return {};
        if (const std::error_code ec = writeCopy(c, piece.data(), piece.size(), WriteChunk))
            return ec;
        total += piece.size();
    }
}

// Gives the closed, complete copy `c` of its target a fresh kept file's name.
std::error_code nameKept(TempCopy& c)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString kept = keptNameFor(c.target);
        if (existsAt(kept))
            continue;
        markRunning(kept, true);
        if (const std::error_code ec = renameBack(c.name, kept)) {
            markRunning(kept, false);
            return ec;
        }
        markRunning(c.name, false);
        c.name = kept;
        return {};
    }
    return std::make_error_code(std::errc::file_exists);
}

#ifdef Q_OS_WIN

std::error_code systemError(DWORD e)
{
    return std::error_code(int(e), std::system_category());
}

std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

bool existsAt(const QString& path)
{
    return GetFileAttributesW(nativePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes the copy and its mark.
void discardCopy(TempCopy& c)
{
    if (c.isOpen())
        CloseHandle(c.handle);
    c.handle = INVALID_HANDLE_VALUE;
    if (!c.name.isEmpty()) {
        DeleteFileW(nativePath(c.name).c_str());
        markRunning(c.name, false);
        c.name.clear();
    }
}

// Makes the new file `name` for writing. The test hook is asked the moment it exists, in this
// one step: a failure it gives removes the file again.
HANDLE createFile(const QString& name, std::error_code& ec)
{
    const HANDLE h = CreateFileW(nativePath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ec = systemError(GetLastError());
        return h;
    }
    if ((ec = injectedFault(AtomicWriteStep::Create, 0))) {
        CloseHandle(h);
        DeleteFileW(nativePath(name).c_str());
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// Makes a new copy beside `target`; its name is marked running before the file exists.
std::error_code createCopy(TempCopy& c, const QString& target)
{
    c.target = target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        c.name = temporaryNameFor(target);
        markRunning(c.name, true);
        std::error_code ec;
        const HANDLE h = createFile(c.name, ec);
        if (h == INVALID_HANDLE_VALUE) {
            markRunning(c.name, false);
            c.name.clear();
            if (ec == systemError(ERROR_FILE_EXISTS))
                continue;
            return ec;
        }
        c.handle = h;
        c.written = 0;
        return {};
    }
    return systemError(ERROR_FILE_EXISTS);
}

// Writes `size` bytes in calls of at most `chunk` bytes; the test hook is asked before each.
std::error_code writeCopy(TempCopy& c, const char* data, qint64 size, qint64 chunk)
{
    qint64 done = 0;
    while (done < size) {
        if (const std::error_code ec = injectedFault(AtomicWriteStep::Write, c.written))
            return ec;
        const DWORD part = DWORD(std::min<qint64>(chunk, size - done));
        DWORD n = 0;
        if (!WriteFile(c.handle, data + done, part, &n, nullptr))
            return systemError(GetLastError());
        if (n == 0)
            return std::make_error_code(std::errc::no_space_on_device);
        done += n;
        c.written += n;
    }
    return {};
}

// The system has no call that only starts the write-back of a file: the flush before the
// rename does all of it.
std::error_code startWriteBack(TempCopy& c)
{
    return injectedFault(AtomicWriteStep::WriteBack, c.written);
}

std::error_code syncOpenCopy(TempCopy& c)
{
    const BOOL flushed = FlushFileBuffers(c.handle);
    const DWORD e = GetLastError();
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Sync, c.written))
        return ec;
    return flushed ? std::error_code() : systemError(e);
}

// Brings the bytes of the closed file `name` to the disk (no test hook: it may run on another
// thread).
std::error_code flushClosedFile(const QString& name)
{
    const HANDLE h = CreateFileW(nativePath(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return systemError(GetLastError());
    const BOOL flushed = FlushFileBuffers(h);
    const DWORD e = GetLastError();
    CloseHandle(h);
    return flushed ? std::error_code() : systemError(e);
}

std::error_code closeCopy(TempCopy& c)
{
    const BOOL closed = CloseHandle(c.handle);
    c.handle = INVALID_HANDLE_VALUE;
    return closed ? std::error_code() : systemError(GetLastError());
}

// Renames the closed copy over `to`; the copy's mark goes once its name is gone.
std::error_code renameCopy(TempCopy& c, const QString& to)
{
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Replace, c.written))
        return ec;
    if (!MoveFileExW(nativePath(c.name).c_str(), nativePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return systemError(GetLastError());
    markRunning(c.name, false);
    c.name.clear();
    return {};
}

// Puts a file renamed over `to` back from `from` (no test hook: it undoes a failure).
std::error_code renameBack(const QString& from, const QString& to)
{
    if (!MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return systemError(GetLastError());
    return {};
}

std::error_code removeFile(const QString& path)
{
    if (!DeleteFileW(nativePath(path).c_str()))
        return systemError(GetLastError());
    return {};
}

// Renames and removals in a folder are written through on this system (see renameBack()).
std::error_code syncFolder(const QString&)
{
    return injectedFault(AtomicWriteStep::SyncFolder, 0);
}

// The size and last write time of what is at `path` itself (a link is not followed); an
// unknown stamp when there is nothing or a folder.
BatchRecord::Stamp stampOf(const QString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(nativePath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return {qint64((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow),
            qint64((quint64(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime)};
}

// See the other systems' holdFile(): here a replaced file goes with its rename.
using HeldFile = int;
HeldFile holdFile(const QString&)
{
    return -1;
}
void letGo(HeldFile) {}

// Keeps the file `target` beside it under a kept file's name (a hard link where the file
// system has them, else a copy), so that it can be put back.
std::error_code keepAside(const QString& target, TempCopy& backup)
{
    backup.target = target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        backup.name = keptNameFor(target);
        markRunning(backup.name, true);
        if (CreateHardLinkW(nativePath(backup.name).c_str(), nativePath(target).c_str(), nullptr))
            return {};
        DWORD e = GetLastError();
        markRunning(backup.name, false);
        backup.name.clear();
        if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS)
            continue;
        // A copy, written under a copy's name and named a kept file once it is whole and on the
        // disk (before a record names it).
        backup.name = temporaryNameFor(target);
        markRunning(backup.name, true);
        if (CopyFileW(nativePath(target).c_str(), nativePath(backup.name).c_str(), TRUE)) {
            std::error_code ec = flushClosedFile(backup.name);
            if (!ec)
                ec = nameKept(backup);
            if (ec)
                discardCopy(backup);
            return ec;
        }
        e = GetLastError();
        markRunning(backup.name, false);
        backup.name.clear();
        return systemError(e);
    }
    return systemError(ERROR_FILE_EXISTS);
}

SaveOutcome writeAtomicallyNative(const QString& target, const NextPiece& next, bool& stopped)
{
    TempCopy c;
    if (const std::error_code ec = createCopy(c, target))
        return {temporaryNotCreated(target, ec), {}};
    const auto fail = [&](const std::error_code& ec) {
        discardCopy(c);
        return SaveOutcome{reasonOf(ec), {}};
    };
    qint64 total = 0;
    if (const std::error_code ec = writePieces(c, next, total, stopped))
        return fail(ec);
    if (stopped)
        return {};
    if (const std::error_code ec = syncOpenCopy(c))
        return fail(ec);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(c.handle, &size))
        return fail(systemError(GetLastError()));
    if (size.QuadPart != total)
        return fail(std::make_error_code(std::errc::io_error));
    if (const std::error_code ec = closeCopy(c))
        return fail(ec);
    if (const std::error_code ec = renameCopy(c, target))
        return fail(ec);
    if (const std::error_code ec = syncFolder(QFileInfo(target).absolutePath()))
        return {{}, reasonOf(ec)};
    return {};
}

#else

std::error_code errnoError(int e)
{
    return std::error_code(e, std::generic_category());
}

// The mode a new file gets: what the process's umask leaves of rw-rw-rw-.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The system calls of a save. The test hook stands in for the system's answer: a step it
// fails returns -1 with the hook's errno, as the call itself would, so the handling below is
// the real one.
bool injected(AtomicWriteStep step, qint64 written)
{
    if (const std::error_code ec = injectedFault(step, written)) {
        errno = ec.value();
        return true;
    }
    return false;
}

ssize_t writeSome(int fd, const char* data, size_t size, qint64 written)
{
    return injected(AtomicWriteStep::Write, written) ? -1 : ::write(fd, data, size);
}

// The data of the file and what is needed to read it back (its size), without the times.
int flushData(int fd)
{
#ifdef Q_OS_LINUX
    return ::fdatasync(fd);
#else
    return ::fsync(fd);
#endif
}

int syncToDisk(int fd, qint64 written)
{
    const int synced = ::fsync(fd);
    const int e = errno;
    if (synced == 0 || e != EINTR) {
        if (injected(AtomicWriteStep::Sync, written))
            return -1;
    }
    errno = e;
    return synced;
}

// Brings what was written to `fd` to the disk: a file system that allocates late reports a
// full disk only here.
std::error_code syncFile(int fd, qint64 written)
{
    int synced;
    do {
        synced = syncToDisk(fd, written);
    } while (synced != 0 && errno == EINTR);
    return synced == 0 ? std::error_code() : errnoError(errno);
}

bool existsAt(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Removes the copy and its mark.
void discardCopy(TempCopy& c)
{
    if (c.isOpen())
        ::close(c.fd);
    c.fd = -1;
    if (!c.name.isEmpty()) {
        ::unlink(QFile::encodeName(c.name).constData());
        markRunning(c.name, false);
        c.name.clear();
    }
}

// Makes the new file `name` for writing, with `mode`; -1 and errno when it cannot be made. The
// test hook is asked the moment it exists, in this one step: a failure it gives removes the
// file again.
int createFile(const QByteArray& name, mode_t mode)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 && injected(AtomicWriteStep::Create, 0)) {
        const int e = errno;
        ::close(fd);
        ::unlink(name.constData());
        errno = e;
        return -1;
    }
    return fd;
}

// Makes a new copy beside `target` with `mode`; its name is marked running before the file
// exists.
std::error_code createCopy(TempCopy& c, const QString& target, mode_t mode)
{
    c.target = target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        c.name = temporaryNameFor(target);
        markRunning(c.name, true);
        const int fd = createFile(QFile::encodeName(c.name), mode);
        if (fd < 0) {
            const int e = errno;
            markRunning(c.name, false);
            c.name.clear();
            if (e == EEXIST)
                continue;
            return errnoError(e);
        }
        c.fd = fd;
        c.written = 0;
        return {};
    }
    return errnoError(EEXIST);
}

// Writes `size` bytes in calls of at most `chunk` bytes; a short write goes on with the rest,
// so a full disk is met by the call that cannot write anything and says so.
std::error_code writeCopy(TempCopy& c, const char* data, qint64 size, qint64 chunk)
{
    qint64 done = 0;
    while (done < size) {
        const size_t part = size_t(std::min<qint64>(chunk, size - done));
        const ssize_t n = writeSome(c.fd, data + done, part, c.written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errnoError(errno);
        }
        if (n == 0)
            return errnoError(ENOSPC);
        done += n;
        c.written += n;
    }
    return {};
}

std::error_code syncOpenCopy(TempCopy& c)
{
    return syncFile(c.fd, c.written);
}

// Starts writing the open copy to the disk without waiting for it, so that the sync before
// its rename finds its bytes written or on their way. Where the system cannot be told to, the
// sync does all of it.
std::error_code startWriteBack(TempCopy& c)
{
#ifdef Q_OS_LINUX
    int started;
    do {
        started = ::sync_file_range(c.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    } while (started != 0 && errno == EINTR);
    // A file system or file that takes no such hint (EINVAL, ESPIPE, ENOSYS) is synced whole later.
    if (started != 0 && errno != EINVAL && errno != ESPIPE && errno != ENOSYS && errno != EOPNOTSUPP)
        return errnoError(errno);
#endif
    if (injected(AtomicWriteStep::WriteBack, c.written))
        return errnoError(errno);
    return {};
}

// Brings the bytes of the closed file `name` to the disk (no test hook: it may run on another
// thread). A write-back that failed since the file was written is reported here too: the
// system tells it to the first sync of the file after it.
std::error_code flushClosedFile(const QString& name)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errnoError(errno);
    int synced;
    do {
        synced = flushData(fd);
    } while (synced != 0 && errno == EINTR);
    const int e = errno;
    ::close(fd);
    return synced == 0 ? std::error_code() : errnoError(e);
}

std::error_code closeCopy(TempCopy& c)
{
    const int closed = ::close(c.fd);
    const int e = errno;
    c.fd = -1;
    return closed != 0 && e != EINTR ? errnoError(e) : std::error_code();
}

// Renames the closed copy over `to`; the copy's mark goes once its name is gone.
std::error_code renameCopy(TempCopy& c, const QString& to)
{
    if (injected(AtomicWriteStep::Replace, c.written) ||
        ::rename(QFile::encodeName(c.name).constData(), QFile::encodeName(to).constData()) != 0)
        return errnoError(errno);
    markRunning(c.name, false);
    c.name.clear();
    return {};
}

// Puts a file renamed over `to` back from `from` (no test hook: it undoes a failure).
std::error_code renameBack(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errnoError(errno);
    return {};
}

std::error_code removeFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return errnoError(errno);
    return {};
}

// Brings the names in `folder` (files renamed, linked or removed there) to the disk. A file
// system that cannot sync a folder (EINVAL and the like) keeps its names some other way, and a
// folder that may be written but not read cannot be synced by us: neither is a failure.
std::error_code syncFolder(const QString& folder)
{
    std::error_code ec;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != EACCES)
            ec = errnoError(errno);
    } else {
        int synced;
        do {
            synced = ::fsync(fd);
        } while (synced != 0 && errno == EINTR);
        const int e = errno;
        ::close(fd);
        if (synced != 0 && e != EINVAL && e != ENOTSUP && e != EOPNOTSUPP && e != ENOSYS)
            ec = errnoError(e);
    }
    if (const std::error_code injected = injectedFault(AtomicWriteStep::SyncFolder, 0))
        return injected;
    return ec;
}

// The size and modification time of what is at `path` itself (a link is not followed); an
// unknown stamp when there is nothing or a folder.
BatchRecord::Stamp stampOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return {};
#ifdef Q_OS_DARWIN
    const struct timespec& time = st.st_mtimespec;
#else
    const struct timespec& time = st.st_mtim;
#endif
    return {qint64(st.st_size), qint64(time.tv_sec) * 1000000000 + qint64(time.tv_nsec)};
}

// Holds on to the file at `path` itself (not to its name), -1 when there is none: a file
// replaced while it is held goes only once it is let go, and the system's work of freeing its
// room (on some disks a wait for the device) is done by whoever lets it go.
using HeldFile = int;
HeldFile holdFile(const QString& path)
{
#ifdef Q_OS_LINUX
    return ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
#else
    Q_UNUSED(path);
    return -1;
#endif
}

void letGo(HeldFile held)
{
    if (held >= 0)
        ::close(held);
}

// Copies the whole file `from` into the open copy `c`.
std::error_code copyWholeFile(const QString& from, TempCopy& c)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errnoError(errno);
    std::vector<char> buffer(static_cast<size_t>(PieceChunk));
    std::error_code ec;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ec = errnoError(errno);
        if (n <= 0)
            break;
        if ((ec = writeCopy(c, buffer.data(), n, PieceChunk)))
            break;
    }
    ::close(in);
    return ec;
}

// Keeps the file `target` beside it under a kept file's name (a hard link where the file
// system has them, else a copy with the file's permissions), so that it can be put back.
std::error_code keepAside(const QString& target, TempCopy& backup)
{
    const QByteArray from = QFile::encodeName(target);
    backup.target = target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        backup.name = keptNameFor(target);
        markRunning(backup.name, true);
        if (::link(from.constData(), QFile::encodeName(backup.name).constData()) == 0)
            return {};
        const int e = errno;
        markRunning(backup.name, false);
        backup.name.clear();
        if (e == EEXIST)
            continue;
        struct stat st {};
        // No hard links here (FAT, some network shares): a copy of a plain file does.
        if (e == EPERM || e == EOPNOTSUPP || e == EXDEV || e == EMLINK || e == ENOSYS) {
            if (::lstat(from.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                return errnoError(e);
            // Written under a copy's name, and named a kept file once it is whole and on the disk
            // (before a record names it): no kept file is ever a part of one.
            if (const std::error_code ec = createCopy(backup, target, st.st_mode & 07777))
                return ec;
            std::error_code ec = copyWholeFile(target, backup);
            if (!ec)
                ec = syncOpenCopy(backup);
            if (!ec)
                ec = closeCopy(backup);
            if (!ec)
                ec = nameKept(backup);
            if (ec)
                discardCopy(backup);
            return ec;
        }
        return errnoError(e);
    }
    return errnoError(EEXIST);
}

SaveOutcome writeAtomicallyNative(const QString& target, const NextPiece& next, bool& stopped)
{
    TempCopy c;
    if (const std::error_code ec = createCopy(c, target, 0600))
        return {temporaryNotCreated(target, ec), {}};
    const auto fail = [&](const std::error_code& ec) {
        discardCopy(c);
        return SaveOutcome{reasonOf(ec), {}};
    };

    // The target keeps its permissions; a new file gets the usual ones.
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777)
                                                                                  : newFileMode();
    ::fchmod(c.fd, mode);

    qint64 total = 0;
    if (const std::error_code ec = writePieces(c, next, total, stopped))
        return fail(ec);
    if (stopped)
        return {};
    // Nothing counts as written before the disk has it.
    if (const std::error_code ec = syncOpenCopy(c))
        return fail(ec);
    struct stat now {};
    if (::fstat(c.fd, &now) != 0)
        return fail(errnoError(errno));
    if (qint64(now.st_size) != total)
        return fail(errnoError(EIO));
    if (const std::error_code ec = closeCopy(c))
        return fail(ec);
    if (const std::error_code ec = renameCopy(c, target))
        return fail(ec);

    // The new name itself reaches the disk with the folder's entry. When the disk fails to take
    // it, the file holds the new bytes, but a power cut may still bring the old one back: the
    // save is written, not confirmed, with the system's reason.
    if (const std::error_code ec = syncFolder(QFileInfo(target).absolutePath()))
        return {{}, reasonOf(ec)};
    return {};
}

#endif

// Brings the bytes of the closed copy to the disk: the outcome of its sync on another thread
// when it was handed there, else a sync now. The test hook is asked after it, on the caller's
// thread, in the order of the copies.
std::error_code syncClosedCopy(const TempCopy& c)
{
    const std::error_code ec = c.synced.valid() ? c.synced.get() : flushClosedFile(c.name);
    if (const std::error_code injected = injectedFault(AtomicWriteStep::Sync, c.written))
        return injected;
    return ec;
}

// The threads that bring closed copies to the disk, shared by every batch of the program. A
// sync costs a round trip to the disk, mostly waiting: several at once share those trips.
QThreadPool& diskThreads()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(8);
        pool.setObjectName(QStringLiteral("disk syncs"));
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}

// The work a batch hands to the disk threads: each copy synced by a sync of its own while the
// next files are written, and replaced files let go. The batch waits for all of it before it
// goes.
class CopySyncs {
public:
    // Lets go of a replaced file on one of the threads; at once when many are held already
    // (each holds one of the process's open files).
    void letGoLater(HeldFile held)
    {
        if (held < 0)
            return;
        if (state_->held.load() >= MostHeld) {
            letGo(held);
            return;
        }
        ++state_->held;
        post([state = state_.get(), held] {
            letGo(held);
            --state->held;
        });
    }

    // Hands the sync of the closed copy to the threads.
    void add(TempCopy& c)
    {
        auto synced = std::make_shared<std::promise<std::error_code>>();
        c.synced = synced->get_future().share();
        post([synced, name = c.name] { synced->set_value(flushClosedFile(name)); });
    }

    ~CopySyncs()
    {
        std::unique_lock lock(state_->mutex);
        state_->done.wait(lock, [&] { return state_->pending == 0; });
    }

private:
    static constexpr int MostHeld = 64;

    struct State {
        std::mutex mutex;
        std::condition_variable done;
        int pending = 0;  // under mutex
        std::atomic<int> held{0};  // replaced files held until a thread lets them go
    };

    void post(std::function<void()> work)
    {
        {
            const std::lock_guard lock(state_->mutex);
            ++state_->pending;
        }
        diskThreads().start([state = state_, work = std::move(work)] {
            work();
            {
                const std::lock_guard lock(state->mutex);
                --state->pending;
            }
            state->done.notify_all();
        });
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The kept files that records of stopped batches name (as earlier versions kept files under a
// save's copy's name) are read when a clean-up first meets a copy it would remove.
bool KeptByRecords::contains(const QString& path)
{
    if (!read_) {
        read_ = true;
        names_ = keptNamesInRecords();
    }
    return !names_ || names_->contains(fileNameOf(path));
}

// Removes the folders made for a batch, the last made first; only empty ones go.
void removeMadeFolders(const QStringList& folders)
{
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        QDir().rmdir(*it);
}

// Those of `folders` that are there.
QStringList stillThere(const QStringList& folders)
{
    QStringList there;
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir())
            there.append(folder);
    return there;
}

// Brings the names in `folders` to the disk; the first failure. A folder that is gone (one made
// for a batch and removed again) has nothing to bring: its parent holds its removal.
std::error_code syncFolders(const QSet<QString>& folders)
{
    std::error_code first;
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir())
            continue;
        if (const std::error_code ec = syncFolder(folder); ec && !first)
            first = ec;
    }
    return first;
}

QString writeUnhooked(const QString& path, const QByteArray& bytes)
{
    hookSilenced = true;
    bool stopped = false;
    const SaveOutcome saved = writeAtomicallyNative(path, wholeBytes(bytes), stopped);
    hookSilenced = false;
    return saved.error.isEmpty() ? saved.unconfirmed : saved.error;
}

}  // namespace writing

using namespace writing;

ReadResult readWholeFile(const QString& path)
{
    ReadResult r;
    FileReader f(path);
    if (const QString error = f.open(); !error.isEmpty()) {
        // The two usual reasons in words of our own; the system's for the rest.
        const QFileInfo info(path);
        if (!info.exists())
            r.error = QStringLiteral("The file does not exist.");
        else if (info.isDir())
            r.error = QStringLiteral("The path is a folder, not a file.");
        else
            r.error = error;
        return r;
    }
    r.bytes = f.readAll();
    if (!f.error().isEmpty()) {
        r.error = f.error();
        r.bytes.clear();
        return r;
    }
    r.ok = true;
    return r;
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes, QString* unconfirmed)
{
    return writeFileAtomicallyInPieces(path, wholeBytes(bytes), nullptr, unconfirmed);
}

QString writeFileAtomicallyInPieces(const QString& path, const NextPiece& next, bool* stopped, QString* unconfirmed)
{
    bool stop = false;
    if (stopped)
        *stopped = false;
    if (unconfirmed)
        unconfirmed->clear();
    if (path.isEmpty())
        return QStringLiteral("No file name was given.");
    const QString target = replacedTarget(path);
    const QFileInfo info(target);
    if (info.isDir())
        return QStringLiteral("The path is a folder, not a file.");
    if (info.exists()) {
        if (QString refused = readOnlyRefusal(info); !refused.isEmpty())
            return refused;
    }
    const SaveOutcome saved = writeAtomicallyNative(target, next, stop);
    if (stop) {
        if (stopped)
            *stopped = true;
        return saved.error;
    }
    if (!saved.error.isEmpty())
        return saved.error;
    if (!saved.unconfirmed.isEmpty()) {
        if (unconfirmed)
            *unconfirmed = saved.unconfirmed;
        noteUnconfirmed(path, saved.unconfirmed);
    }
    removeStaleSaveTemporariesOf(target);
    reportWritten(path);
    return {};
}

QList<UnconfirmedWrite> takeUnconfirmedWrites()
{
    UnconfirmedNotes& n = unconfirmedNotes();
    QMutexLocker lock(&n.mutex);
    return std::exchange(n.writes, {});
}

void setWriteTexts(std::function<QString(WriteText)> texts)
{
    writeTexts() = WriteTexts{std::move(texts), std::this_thread::get_id()};
}

QString writeText(WriteText which)
{
    const WriteTexts& t = writeTexts();
    if (t.texts && t.thread == std::this_thread::get_id()) {
        // A text without its places would leave the folder or the reason out: the English one
        // stands in for it.
        const QString text = t.texts(which);
        if (text.contains(QLatin1String("%1")) &&
            (which != WriteText::FolderTakesNoNewFiles || text.contains(QLatin1String("%2"))))
            return text;
    }
    switch (which) {
    case WriteText::ReadOnlyFile:
        return QStringLiteral("The file is marked read-only, so it was not written over (%1).");
    case WriteText::FileNotPermitted:
        return QStringLiteral("You have no permission to write the file, so it was not written over (%1).");
    case WriteText::FolderTakesNoNewFiles:
        return QStringLiteral("The folder \"%1\" does not allow new files, and a save first writes a new copy of "
                              "the file there (%2).");
    }
    return {};
}

FileWrittenObserver setFileWrittenObserver(FileWrittenObserver observer)
{
    FileWrittenObserver previous = std::move(writtenObserver());
    writtenObserver() = std::move(observer);
    return previous;
}

void noteFileWritten(const QString& path)
{
    reportWritten(path);
}

bool isSaveTemporaryName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.+\\.vxsave-[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

QStringList removeStaleSaveTemporaries(const QString& folder, bool recursive)
{
    QStringList removed;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        removeStaleCopiesIn(folder, recursive, nullptr, removed);
    return removed;
}

QStringList removeStaleSaveTemporariesOf(const QString& path)
{
    if (QFileInfo(path).fileName().isEmpty())
        return {};
    // Saves through a link write beside the file it leads to.
    const QString real = replacedTarget(path);
    return removeStaleCopiesOf(real == path ? QStringList{path} : QStringList{path, real});
}

AtomicWriteFault setAtomicWriteFaultForTesting(AtomicWriteFault fault)
{
    AtomicWriteFault previous = std::move(faultHook());
    faultHook() = std::move(fault);
    return previous;
}

// --- Files written piece by piece ---

struct AtomicWriteBatch::Private {
    Mode mode = Mode::EachFile;
    TempCopy current;
    bool active = false;
    QString reason;
    std::vector<TempCopy> waiting;  // ended, not yet in place
    qint64 waitingBytes = 0;
    QStringList placed;  // in place since the last commit
    // All or nothing: the batch's record and its path (empty while there is none), and the
    // folders made for its files.
    BatchRecord record;
    QString recordPath;
    QStringList folders;
    // Each file on its own: the folders files were put in and the folders added, whose names
    // finish() brings to the disk; the note of the folder the copies go into.
    QSet<QString> placedIn;
    QStringList added;
    QString notePath;
    // The work handed to the disk threads; declared last, it goes first, all of it done.
    std::unique_ptr<CopySyncs> syncs;
    // Brings the given closed copies to the disk, one by one; the first failure is the answer.
    static std::error_code sync(const std::vector<TempCopy*>& copies)
    {
        for (const TempCopy* c : copies)
            if (const std::error_code ec = syncClosedCopy(*c))
                return ec;
        return {};
    }

    bool recording() const { return mode == Mode::AllOrNothing && !batchRecordFolder().isEmpty(); }

    void dropCurrent()
    {
        if (active)
            discardCopy(current);
        active = false;
        current = TempCopy();
    }

    void dropWaiting()
    {
        for (TempCopy& c : waiting)
            discardCopy(c);
        waiting.clear();
        waitingBytes = 0;
    }

    // Removes the record, when there is one; empty on success, else the reason.
    QString forgetRecord()
    {
        if (recordPath.isEmpty())
            return {};
        const QString why = removeRecord(recordPath, record.files.size());
        if (why.isEmpty())
            recordPath.clear();
        return why;
    }

    // Nothing of the batch stays: its copies, then the folders made for it, then its record
    // (with `keepRecord`, the record stays on the disk for the next start).
    void giveUp(bool keepRecord = false)
    {
        dropCurrent();
        dropWaiting();
        removeMadeFolders(folders);
        folders.clear();
        if (keepRecord)
            recordPath.clear();
        else
            forgetRecord();
    }

    // The files put in place are reported and their stale copies (left by a run that was
    // stopped) removed.
    QStringList finishPlaced()
    {
        QStringList done;
        done.swap(placed);
        if (!done.isEmpty())
            removeStaleCopiesOf(done);
        if (mode == Mode::EachFile)
            for (const QString& path : std::as_const(done))
                placedIn.insert(folderOf(path));
        for (const QString& path : done)
            reportWritten(path);
        return done;
    }

    Outcome commitEach();
    Outcome commitAll();
};

AtomicWriteBatch::Outcome AtomicWriteBatch::Private::commitEach()
{
    Outcome out;
    // Each copy on the disk before it takes its name; one the disk fails leaves its old file.
    // The old file goes on the threads that sync the copies.
    if (!syncs)
        syncs = std::make_unique<CopySyncs>();
    for (TempCopy& c : waiting) {
        std::error_code ec = syncClosedCopy(c);
        if (!ec) {
            const HeldFile old = holdFile(c.target);
            ec = renameCopy(c, c.target);
            syncs->letGoLater(old);
        }
        if (ec) {
            out.failed.append({c.target, reasonOf(ec)});
            discardCopy(c);
        } else {
            placed.append(c.target);
        }
    }
    waiting.clear();
    waitingBytes = 0;
    return out;
}

AtomicWriteBatch::Outcome AtomicWriteBatch::Private::commitAll()
{
    Outcome out;
    // A target met twice: the last copy counts.
    {
        QSet<QString> seen;
        std::vector<TempCopy> last;
        for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
            if (seen.contains(it->target)) {
                discardCopy(*it);
                continue;
            }
            seen.insert(it->target);
            last.insert(last.begin(), std::move(*it));
        }
        waiting.swap(last);
    }
    // Each file that is replaced stays under a second name until all are in place.
    std::vector<TempCopy> backups(waiting.size());
    std::vector<BatchRecord::Stamp> replaced(waiting.size());
    // What an undo put back could not be brought to the disk: the record stays for the next
    // start, and the failure is named too.
    std::optional<Failure> undoUnsynced;
    // Gives everything up and names what failed first. Files that could not be put back keep
    // their second names, and the record stays for the next start, naming only them.
    const auto failAll = [&](const QString& path, const QString& why, bool ofRecord) {
        out.failed.append({path, why, ofRecord});
        if (undoUnsynced)
            out.failed.append(*undoUnsynced);
        for (TempCopy& b : backups)
            discardCopy(b);
        if (!out.notRestored.isEmpty() && !undoUnsynced && !recordPath.isEmpty() && record.committing) {
            dropCurrent();
            dropWaiting();
            removeMadeFolders(folders);
            BatchRecord rest = record;
            rest.complete = false;
            rest.files.clear();
            for (const BatchRecord::File& f : std::as_const(record.files))
                if (out.notRestored.contains(f.target))
                    rest.files.append(f);
            rest.folders = stillThere(record.folders);
            QString path = recordPath;
            writeRecord(rest, path);  // when it cannot be written, the whole record stays
        }
        giveUp(!out.notRestored.isEmpty() || undoUnsynced.has_value());
        return out;
    };
    if (waiting.empty()) {
        if (const QString why = forgetRecord(); !why.isEmpty())
            return failAll(recordPath, why, true);
        folders.clear();
        return out;
    }

    std::vector<TempCopy*> replacing;
    for (size_t i = 0; i < waiting.size(); ++i) {
        if (!existsAt(waiting[i].target))
            continue;
        replaced[i] = stampOf(waiting[i].target);
        if (const std::error_code ec = keepAside(waiting[i].target, backups[i]))
            return failAll(waiting[i].target, reasonOf(ec), false);
        replacing.push_back(&waiting[i]);
    }
    // No file is replaced by one the disk does not hold.
    if (const std::error_code ec = sync(replacing))
        return failAll(replacing.front()->target, reasonOf(ec), false);

    // Before the first rename the record names every target, its copy and what the copy holds,
    // and the second name of the file it replaces with what that file holds, and the disk holds
    // those second names: a kill or a power cut from here on is undone at the next start, as
    // far as the targets still hold what the batch put there.
    const bool recorded = recording();
    QStringList targetFolders;
    if (recorded) {
        // The folders the files go into, and those made for them, with their own names.
        for (const TempCopy& c : waiting)
            if (!targetFolders.contains(folderOf(c.target)))
                targetFolders.append(folderOf(c.target));
        for (const QString& made : std::as_const(folders))
            for (const QString& folder : {made, folderOf(made)})
                if (!targetFolders.contains(folder))
                    targetFolders.append(folder);
        for (const QString& folder : std::as_const(targetFolders))
            if (const std::error_code ec = syncFolder(folder))
                return failAll(folder, reasonOf(ec), false);
        record.committing = true;
        record.complete = false;
        record.order = nextRecordOrder();
        record.files.clear();
        for (size_t i = 0; i < waiting.size(); ++i)
            record.files.append({waiting[i].target, waiting[i].name, backups[i].name, stampOf(waiting[i].name),
                                 backups[i].name.isEmpty() ? BatchRecord::Stamp() : replaced[i]});
        record.folders = folders;
        if (const QString why = writeRecord(record, recordPath); !why.isEmpty()) {
            const QString path = recordPath.isEmpty() ? batchRecordFolder() : recordPath;
            return failAll(path, why, true);
        }
    }

    // Puts back every file replaced among the first `count` and removes every new one.
    const auto undo = [&](size_t count) {
        for (size_t k = count; k-- > 0;) {
            const QString& target = waiting[k].target;
            const std::error_code ec =
                backups[k].name.isEmpty() ? removeFile(target) : renameBack(backups[k].name, target);
            if (ec)
                out.notRestored.append(target);
            // Put back, its second name is gone; not put back, it is the only copy of the old
            // file and stays.
            if (!backups[k].name.isEmpty()) {
                markRunning(backups[k].name, false);
                backups[k].name.clear();
            }
        }
        for (const QString& folder : std::as_const(targetFolders))
            if (const std::error_code ec = syncFolder(folder); ec && !undoUnsynced)
                undoUnsynced = Failure{folder, reasonOf(ec), false};
    };
    for (size_t i = 0; i < waiting.size(); ++i) {
        if (const std::error_code ec = renameCopy(waiting[i], waiting[i].target)) {
            undo(i);
            return failAll(waiting[i].target, reasonOf(ec), false);
        }
    }
    if (recorded) {
        // Every new name is on the disk before the record says the batch is complete: from
        // then on it is.
        for (const QString& folder : std::as_const(targetFolders)) {
            if (const std::error_code ec = syncFolder(folder)) {
                undo(waiting.size());
                return failAll(folder, reasonOf(ec), false);
            }
        }
        record.complete = true;
        if (const QString why = writeRecord(record, recordPath); !why.isEmpty()) {
            undo(waiting.size());
            return failAll(recordPath, why, true);
        }
    }
    // The second names of the replaced files go, and then the record; a kill in between leaves
    // the record of a complete batch, which the next start only clears away.
    bool keptLeft = false;
    for (TempCopy& b : backups) {
        if (b.name.isEmpty())
            continue;
        std::error_code ec = injectedFault(AtomicWriteStep::DropKept, 0);
        if (!ec)
            ec = removeFile(b.name);
        if (ec && ec != std::errc::no_such_file_or_directory)
            keptLeft = true;
        markRunning(b.name, false);
        b.name.clear();
    }
    if (recorded) {
        QSet<QString> dropped(targetFolders.cbegin(), targetFolders.cend());
        if (keptLeft || syncFolders(dropped))
            recordPath.clear();  // it stays, complete, for the next start
        else
            forgetRecord();      // one that stays is complete, and cleared away at the next start
    }
    for (const TempCopy& c : waiting)
        placed.append(c.target);
    waiting.clear();
    waitingBytes = 0;
    folders.clear();
    return out;
}

AtomicWriteBatch::AtomicWriteBatch(Mode mode) : d(new Private)
{
    d->mode = mode;
}

AtomicWriteBatch::~AtomicWriteBatch()
{
    d->giveUp();
    d->finishPlaced();
    // No copy of the batch is left: the start need not look for any.
    if (!d->notePath.isEmpty())
        removeFile(d->notePath);
    delete d;
}

QString AtomicWriteBatch::noteCopiesIn(const QString& folder)
{
    if (batchRecordFolder().isEmpty() || !d->notePath.isEmpty())
        return {};
    return writeCopiesNote(QFileInfo(folder).absoluteFilePath(), d->notePath);
}

QList<AtomicWriteBatch::Failure> AtomicWriteBatch::finish()
{
    QSet<QString> folders;
    folders.swap(d->placedIn);
    for (const QString& made : std::as_const(d->added)) {
        folders.insert(made);
        folders.insert(folderOf(made));
    }
    d->added.clear();
    QStringList sorted(folders.cbegin(), folders.cend());
    sorted.sort();
    QList<Failure> failed;
    for (const QString& folder : std::as_const(sorted)) {
        // A folder that is gone has no names to bring: its parent holds its removal.
        if (!QFileInfo(folder).isDir())
            continue;
        if (const std::error_code ec = syncFolder(folder))
            failed.append({folder, reasonOf(ec)});
    }
    return failed;
}

QString AtomicWriteBatch::announce(const QString& what, const QString& where, const QStringList& files,
                                   const QStringList& folders)
{
    if (!d->recording())
        return {};
    d->record = BatchRecord{what, where, false, false, nextRecordOrder(), {}, folders};
    for (const QString& file : files)
        d->record.files.append({file, {}, {}, {}, {}});
    const QString why = writeRecord(d->record, d->recordPath);
    if (!why.isEmpty())
        d->recordPath.clear();  // a record not written is not there
    return why;
}

void AtomicWriteBatch::addFolder(const QString& folder)
{
    if (d->mode == Mode::AllOrNothing)
        d->folders.append(folder);
    else
        d->added.append(folder);
}

QString AtomicWriteBatch::begin(const QString& path)
{
    d->dropCurrent();
    d->reason.clear();
#ifdef Q_OS_WIN
    const std::error_code ec = createCopy(d->current, path);
#else
    // A new file's usual mode: the system takes the umask off.
    const std::error_code ec = createCopy(d->current, path, 0666);
#endif
    if (ec)
        return reasonOf(ec);
    d->active = true;
    return {};
}

bool AtomicWriteBatch::write(const char* data, qint64 size)
{
    if (!d->active || size < 0)
        return false;
    if (const std::error_code ec = writeCopy(d->current, data, size, PieceChunk)) {
        d->reason = reasonOf(ec);
        return false;
    }
    return true;
}

bool AtomicWriteBatch::copyFrom(QFile& source, qint64 offset, qint64 size)
{
    if (!d->active || offset < 0 || size < 0)
        return false;
    TempCopy& c = d->current;
#ifdef Q_OS_LINUX
    // In the kernel, without passing the bytes through this process.
    loff_t from = offset;
    qint64 left = size;
    while (left > 0) {
        if (const std::error_code ec = injectedFault(AtomicWriteStep::Write, c.written)) {
            d->reason = reasonOf(ec);
            return false;
        }
        const ssize_t n = ::copy_file_range(source.handle(), &from, c.fd, nullptr, size_t(left), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            left -= n;
            c.written += n;
            continue;
        }
        if (n == 0 && left != size) {
            d->reason = QStringLiteral("The source ends early.");
            return false;
        }
        // Nothing copied yet: where the kernel cannot copy between these two files (another
        // file system, a file system without it) the bytes go through a buffer below. Any
        // other failure (a full disk) is the answer.
        const int e = n < 0 ? errno : 0;
        if (left != size || (e != 0 && e != EXDEV && e != EINVAL && e != ENOSYS && e != EOPNOTSUPP &&
                             e != EBADF && e != EPERM && e != ETXTBSY)) {
            d->reason = reasonOf(errnoError(e));
            return false;
        }
        break;
    }
    if (left == 0)
        return true;
#endif
    if (!source.seek(offset)) {
        d->reason = source.errorString();
        return false;
    }
    QByteArray buffer(qMin<qint64>(size, 1 << 18), Qt::Uninitialized);
    qint64 rest = size;
    while (rest > 0) {
        const qint64 want = qMin<qint64>(rest, buffer.size());
        const qint64 got = source.read(buffer.data(), want);
        if (got != want) {
            d->reason = source.error() != QFileDevice::NoError ? source.errorString()
                                                                : QStringLiteral("The source ends early.");
            return false;
        }
        if (const std::error_code ec = writeCopy(c, buffer.constData(), want, PieceChunk)) {
            d->reason = reasonOf(ec);
            return false;
        }
        rest -= want;
    }
    return true;
}

QString AtomicWriteBatch::error() const
{
    return d->reason;
}

QString AtomicWriteBatch::end()
{
    if (!d->active)
        return QStringLiteral("The file is not open.");
    d->active = false;
    TempCopy c = std::move(d->current);
    d->current = TempCopy();
    // A copy that will replace a file is on its way to the disk from now on: by the time it
    // is synced, its bytes are mostly written.
    const bool replaces = existsAt(c.target);
    std::error_code ec = replaces ? startWriteBack(c) : std::error_code();
    if (const std::error_code closed = closeCopy(c); !ec)
        ec = closed;
    if (ec) {
        discardCopy(c);
        return reasonOf(ec);
    }
    if (replaces) {
        if (!d->syncs)
            d->syncs = std::make_unique<CopySyncs>();
        d->syncs->add(c);
    }
    // A new file takes its name now: there is nothing it could be replacing half written.
    if (d->mode == Mode::EachFile && !replaces) {
        if (const std::error_code ec = renameCopy(c, c.target)) {
            discardCopy(c);
            return reasonOf(ec);
        }
        d->placed.append(c.target);
        return {};
    }
    d->waitingBytes += c.written;
    d->waiting.push_back(std::move(c));
    return {};
}

void AtomicWriteBatch::drop()
{
    d->dropCurrent();
}

int AtomicWriteBatch::waiting() const
{
    return int(d->waiting.size());
}

qint64 AtomicWriteBatch::waitingBytes() const
{
    return d->waitingBytes;
}

AtomicWriteBatch::Outcome AtomicWriteBatch::commit()
{
    d->dropCurrent();
    Outcome out = d->mode == Mode::EachFile ? d->commitEach() : d->commitAll();
    out.placed = d->finishPlaced();
    return out;
}

AtomicFileWriter::AtomicFileWriter(const QString& path) : path_(path), batch_(AtomicWriteBatch::Mode::EachFile) {}

AtomicFileWriter::~AtomicFileWriter()
{
    cancel();
}

QString AtomicFileWriter::open()
{
    const QString error = batch_.begin(path_);
    open_ = error.isEmpty();
    return error;
}

bool AtomicFileWriter::write(const char* data, qint64 size)
{
    return open_ && batch_.write(data, size);
}

bool AtomicFileWriter::copyFrom(QFile& source, qint64 offset, qint64 size)
{
    return open_ && batch_.copyFrom(source, offset, size);
}

QString AtomicFileWriter::commit()
{
    if (!open_)
        return QStringLiteral("The file is not open.");
    open_ = false;
    if (const QString error = batch_.end(); !error.isEmpty())
        return error;
    const AtomicWriteBatch::Outcome out = batch_.commit();
    if (!out.failed.isEmpty())
        return out.failed.first().reason;
    // In place, its name not confirmed on the disk: written, as a whole-file save is.
    if (const QList<AtomicWriteBatch::Failure> unsynced = batch_.finish(); !unsynced.isEmpty())
        noteUnconfirmed(path_, unsynced.first().reason);
    return {};
}

void AtomicFileWriter::cancel()
{
    if (open_)
        batch_.drop();
    open_ = false;
}

QString AtomicFileWriter::error() const
{
    return batch_.error();
}

}  // namespace vx
