#include "platform/file_io.h"

#include "platform/file_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QRegularExpression>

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

#include <filesystem>
#include <system_error>

namespace vx {

namespace {

// Bytes per write call. Small enough that a disk that fills up mid-file is met (and the
// test hook is asked) several times for a script of a few kilobytes.
constexpr qint64 WriteChunk = 4096;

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

std::error_code injectedFault(AtomicWriteStep step, qint64 written)
{
    const AtomicWriteFault& hook = faultHook();
    return hook ? hook(step, written) : std::error_code();
}

QString reasonOf(const std::error_code& ec)
{
    const QString text = QString::fromLocal8Bit(ec.message().c_str()).trimmed();
    return text.isEmpty() ? QStringLiteral("Error %1").arg(ec.value()) : text;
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

// The path of the temporary copies of `target`, up to and with the marker.
QString temporaryPrefixFor(const QString& target)
{
    const QFileInfo info(target);
    return info.path() + u'/' + temporaryStem(info.fileName());
}

// A fresh name for the temporary copy beside `target`: the marker and six letters or digits.
QString temporaryNameFor(const QString& target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = temporaryPrefixFor(target);
    for (int i = 0; i < RandomLetters; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return name;
}

// The temporary copies of saves running now (a save on another thread), which the clean-up
// of stale copies leaves alone.
struct RunningSaves {
    QMutex mutex;
    QSet<QString> paths;
};

RunningSaves& runningSaves()
{
    static RunningSaves saves;
    return saves;
}

void markRunning(const QString& temp, bool running)
{
    RunningSaves& r = runningSaves();
    QMutexLocker lock(&r.mutex);
    if (running)
        r.paths.insert(QFileInfo(temp).absoluteFilePath());
    else
        r.paths.remove(QFileInfo(temp).absoluteFilePath());
}

bool isRunning(const QString& temp)
{
    RunningSaves& r = runningSaves();
    QMutexLocker lock(&r.mutex);
    return r.paths.contains(QFileInfo(temp).absoluteFilePath());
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

#ifdef Q_OS_WIN

// The error a test hook put in place of the system's answer, else the system's own.
thread_local std::error_code injectedError;

std::error_code lastError()
{
    if (injectedError) {
        const std::error_code ec = injectedError;
        injectedError = {};
        return ec;
    }
    return std::error_code(int(GetLastError()), std::system_category());
}

std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The system calls of a save. The test hook stands in for the system's answer: a step it
// fails returns failure as the call itself would, so the handling below is the real one.
HANDLE createNew(const QString& temp)
{
    if ((injectedError = injectedFault(AtomicWriteStep::Create, 0))) {
        SetLastError(ERROR_WRITE_FAULT);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(nativePath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

BOOL writeSome(HANDLE h, const char* data, DWORD size, DWORD* done, qint64 written)
{
    if ((injectedError = injectedFault(AtomicWriteStep::Write, written))) {
        *done = 0;
        return FALSE;
    }
    return WriteFile(h, data, size, done, nullptr);
}

BOOL flushToDisk(HANDLE h, qint64 written)
{
    const BOOL flushed = FlushFileBuffers(h);
    if ((injectedError = injectedFault(AtomicWriteStep::Sync, written)))
        return FALSE;
    return flushed;
}

BOOL replaceTarget(const QString& temp, const QString& target, qint64 written)
{
    if ((injectedError = injectedFault(AtomicWriteStep::Replace, written)))
        return FALSE;
    return MoveFileExW(nativePath(temp).c_str(), nativePath(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Brings the bytes of the closed file `path` to the disk.
std::error_code syncClosedFile(const QString& path, qint64 written)
{
    HANDLE h = CreateFileW(nativePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    const std::error_code ec = flushToDisk(h, written) ? std::error_code() : lastError();
    CloseHandle(h);
    return ec;
}

QString writeAtomicallyNative(const QString& target, const QByteArray& bytes)
{
    QString temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = temporaryNameFor(target);
        h = createNew(temp);
        if (h == INVALID_HANDLE_VALUE && (injectedError || GetLastError() != ERROR_FILE_EXISTS))
            return reasonOf(lastError());
    }
    if (h == INVALID_HANDLE_VALUE)
        return reasonOf(lastError());
    markRunning(temp, true);

    auto fail = [&](const std::error_code& ec) {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        DeleteFileW(nativePath(temp).c_str());
        markRunning(temp, false);
        return reasonOf(ec);
    };

    qint64 written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = DWORD(std::min<qint64>(WriteChunk, bytes.size() - written));
        DWORD done = 0;
        if (!writeSome(h, bytes.constData() + written, chunk, &done, written))
            return fail(lastError());
        if (done == 0)
            return fail(std::make_error_code(std::errc::no_space_on_device));
        written += done;
    }
    if (!flushToDisk(h, written))
        return fail(lastError());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size))
        return fail(lastError());
    if (size.QuadPart != bytes.size())
        return fail(std::make_error_code(std::errc::io_error));
    const BOOL closed = CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
    if (!closed)
        return fail(lastError());

    if (!replaceTarget(temp, target, written))
        return fail(lastError());
    markRunning(temp, false);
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

int createTemporary(char* name)
{
    return injected(AtomicWriteStep::Create, 0) ? -1 : ::mkstemp(name);
}

ssize_t writeSome(int fd, const char* data, size_t size, qint64 written)
{
    return injected(AtomicWriteStep::Write, written) ? -1 : ::write(fd, data, size);
}

int syncToDisk(int fd, qint64 written)
{
    const int synced = ::fsync(fd);
    if (synced == 0 || errno != EINTR) {
        if (injected(AtomicWriteStep::Sync, written))
            return -1;
    }
    return synced;
}

int replaceTarget(const char* temp, const char* target, qint64 written)
{
    return injected(AtomicWriteStep::Replace, written) ? -1 : ::rename(temp, target);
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

QString writeAtomicallyNative(const QString& target, const QByteArray& bytes)
{
    QByteArray temp = QFile::encodeName(temporaryPrefixFor(target)) + QByteArray(RandomLetters, 'X');
    const int fd = createTemporary(temp.data());
    if (fd < 0)
        return reasonOf(errnoError(errno));
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    const QString tempName = QFile::decodeName(temp);
    markRunning(tempName, true);

    bool open = true;
    auto fail = [&](const std::error_code& ec) {
        if (open)
            ::close(fd);
        ::unlink(temp.constData());
        markRunning(tempName, false);
        return reasonOf(ec);
    };

    // The target keeps its permissions; a new file gets the usual ones (mkstemp makes 0600).
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777)
                                                                                  : newFileMode();
    ::fchmod(fd, mode);

    qint64 written = 0;
    while (written < bytes.size()) {
        const size_t chunk = size_t(std::min<qint64>(WriteChunk, bytes.size() - written));
        const ssize_t n = writeSome(fd, bytes.constData() + written, chunk, written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errnoError(errno));
        }
        if (n == 0)
            return fail(errnoError(ENOSPC));
        written += n;
    }

    // Nothing counts as written before the disk has it.
    if (const std::error_code ec = syncFile(fd, written))
        return fail(ec);
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return fail(errnoError(errno));
    if (qint64(now.st_size) != qint64(bytes.size()))
        return fail(errnoError(EIO));
    open = false;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errnoError(errno));

    if (replaceTarget(temp.constData(), QFile::encodeName(target).constData(), written) != 0)
        return fail(errnoError(errno));
    markRunning(tempName, false);

    // The new name itself reaches the disk with the folder's entry. Some file systems cannot
    // sync a folder; the file is in place either way.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

#endif

}  // namespace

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

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return QStringLiteral("No file name was given.");
    const QString target = replacedTarget(path);
    const QFileInfo info(target);
    if (info.isDir())
        return QStringLiteral("The path is a folder, not a file.");
    if (info.exists() && !info.isWritable())
        return reasonOf(std::make_error_code(std::errc::permission_denied));
    const QString error = writeAtomicallyNative(target, bytes);
    if (error.isEmpty()) {
        removeStaleSaveTemporariesOf(target);
        reportWritten(path);
    }
    return error;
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
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return removed;
    QDirIterator it(folder, {QStringLiteral("*") + QLatin1String(SaveTemporaryMarker) + QStringLiteral("*")},
                    QDir::Files | QDir::Hidden | QDir::System,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !isSaveTemporaryName(info.fileName()) || isRunning(path))
            continue;
        if (QFile::remove(path))
            removed.append(path);
    }
    return removed;
}

QStringList removeStaleSaveTemporariesOf(const QString& path)
{
    QStringList removed;
    const QFileInfo target(path);
    const QString folder = target.path();
    if (target.fileName().isEmpty() || !QFileInfo(folder).isDir())
        return removed;
    const QString stem = temporaryStem(target.fileName());
    QDirIterator it(folder, {QStringLiteral("*") + QLatin1String(SaveTemporaryMarker) + QStringLiteral("*")},
                    QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString name = it.next();
        const QFileInfo info = it.fileInfo();
        const QString fileName = info.fileName();
        if (fileName.size() != stem.size() + RandomLetters || !fileName.startsWith(stem) ||
            !isSaveTemporaryName(fileName) || info.isSymLink() || isRunning(name))
            continue;
        if (QFile::remove(name))
            removed.append(name);
    }
    return removed;
}

AtomicWriteFault setAtomicWriteFaultForTesting(AtomicWriteFault fault)
{
    AtomicWriteFault previous = std::move(faultHook());
    faultHook() = std::move(fault);
    return previous;
}

}  // namespace vx

namespace vx {

AtomicFileWriter::AtomicFileWriter(const QString& path) : path_(path) {}

AtomicFileWriter::~AtomicFileWriter()
{
    cancel();
}

QString AtomicFileWriter::open()
{
    // (A folder at the path makes commit() fail; a link there is replaced, not followed.)
    // A fresh name beside the target, as the saves use; NewOnly never opens a file (or a
    // link) that exists.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryNameFor(path_);
        temp_.setFileName(name);
        if (temp_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            markRunning(name, true);
            return {};
        }
        if (!QFileInfo::exists(name))
            break;
    }
    return temp_.errorString();
}

bool AtomicFileWriter::write(const char* data, qint64 size)
{
    if (!temp_.isOpen())
        return false;
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Write, temp_.pos())) {
        reason_ = reasonOf(ec);
        return false;
    }
    if (temp_.write(data, size) == size)
        return true;
    reason_ = temp_.errorString();
    return false;
}

bool AtomicFileWriter::copyFrom(QFile& source, qint64 offset, qint64 size)
{
    if (!temp_.isOpen() || offset < 0 || size < 0)
        return false;
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Write, temp_.pos())) {
        reason_ = reasonOf(ec);
        return false;
    }
#ifdef Q_OS_LINUX
    // In the kernel, without passing the bytes through this process.
    loff_t from = offset;
    qint64 left = size;
    int failure = 0;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(source.handle(), &from, temp_.handle(), nullptr, size_t(left), 0);
        if (n < 0)
            failure = errno;
        if (n <= 0)
            break;
        left -= n;
    }
    if (left == 0)
        return true;
    if (left != size) {
        // Stopped half way (a full disk): not something a second way would mend.
        reason_ = failure != 0 ? reasonOf(errnoError(failure)) : QStringLiteral("The source ends early.");
        return false;
    }
#endif
    if (!source.seek(offset)) {
        reason_ = source.errorString();
        return false;
    }
    constexpr qint64 chunk = 1 << 18;
    QByteArray buffer(chunk, Qt::Uninitialized);
    qint64 rest = size;
    while (rest > 0) {
        const qint64 want = qMin(rest, chunk);
        if (source.read(buffer.data(), want) != want) {
            reason_ = source.error() != QFileDevice::NoError ? source.errorString()
                                                              : QStringLiteral("The source ends early.");
            return false;
        }
        if (temp_.write(buffer.constData(), want) != want) {
            reason_ = temp_.errorString();
            return false;
        }
        rest -= want;
    }
    return true;
}

QString AtomicFileWriter::commit()
{
    if (!temp_.isOpen())
        return QStringLiteral("The file is not open.");
    // Nothing counts as written before the disk has it, as with writeFileAtomically().
    const QString name = temp_.fileName();
    const qint64 written = temp_.size();
#ifdef Q_OS_WIN
    temp_.close();
    const std::error_code synced = syncClosedFile(name, written);
#else
    const std::error_code synced = syncFile(temp_.handle(), written);
    temp_.close();
#endif
    // The copy counts as running until it is renamed or removed: a clean-up of stale copies
    // on another thread leaves it alone until then.
    if (synced || temp_.error() != QFileDevice::NoError) {
        const QString e = synced ? reasonOf(synced) : temp_.errorString();
        QFile::remove(name);
        markRunning(name, false);
        return e;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(name.toStdU16String()),
                            std::filesystem::path(path_.toStdU16String()), ec);
    if (ec) {
        QFile::remove(name);
        markRunning(name, false);
        return QString::fromStdString(ec.message());
    }
    markRunning(name, false);
    reportWritten(path_);
    return {};
}

void AtomicFileWriter::cancel()
{
    if (temp_.isOpen()) {
        temp_.close();
        QFile::remove(temp_.fileName());
        markRunning(temp_.fileName(), false);
    }
}

QString AtomicFileWriter::error() const
{
    return reason_.isEmpty() ? temp_.errorString() : reason_;
}

}  // namespace vx
