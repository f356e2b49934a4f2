#include "platform/file_io.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

// A fresh name for the temporary copy beside `target`: the marker and six letters or digits.
QString temporaryNameFor(const QString& target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + QLatin1String(SaveTemporaryMarker);
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return name;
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

std::error_code lastError()
{
    return std::error_code(int(GetLastError()), std::system_category());
}

std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString writeAtomicallyNative(const QString& target, const QByteArray& bytes)
{
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Create, 0))
        return reasonOf(ec);
    QString temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = temporaryNameFor(target);
        h = CreateFileW(nativePath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return reasonOf(lastError());
    }
    if (h == INVALID_HANDLE_VALUE)
        return reasonOf(lastError());

    auto fail = [&](const std::error_code& ec) {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        DeleteFileW(nativePath(temp).c_str());
        return reasonOf(ec);
    };

    qint64 written = 0;
    while (written < bytes.size()) {
        if (const std::error_code ec = injectedFault(AtomicWriteStep::Write, written))
            return fail(ec);
        const DWORD chunk = DWORD(std::min<qint64>(WriteChunk, bytes.size() - written));
        DWORD done = 0;
        if (!WriteFile(h, bytes.constData() + written, chunk, &done, nullptr))
            return fail(lastError());
        if (done == 0)
            return fail(std::make_error_code(std::errc::no_space_on_device));
        written += done;
    }
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Sync, written))
        return fail(ec);
    if (!FlushFileBuffers(h))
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

    if (const std::error_code ec = injectedFault(AtomicWriteStep::Replace, written))
        return fail(ec);
    if (!MoveFileExW(nativePath(temp).c_str(), nativePath(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(lastError());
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

QString writeAtomicallyNative(const QString& target, const QByteArray& bytes)
{
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Create, 0))
        return reasonOf(ec);

    QByteArray temp = QFile::encodeName(target) + SaveTemporaryMarker + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return reasonOf(errnoError(errno));
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    bool open = true;
    auto fail = [&](const std::error_code& ec) {
        if (open)
            ::close(fd);
        ::unlink(temp.constData());
        return reasonOf(ec);
    };

    // The target keeps its permissions; a new file gets the usual ones (mkstemp makes 0600).
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777)
                                                                                  : newFileMode();
    ::fchmod(fd, mode);

    qint64 written = 0;
    while (written < bytes.size()) {
        if (const std::error_code ec = injectedFault(AtomicWriteStep::Write, written))
            return fail(ec);
        const size_t chunk = size_t(std::min<qint64>(WriteChunk, bytes.size() - written));
        const ssize_t n = ::write(fd, bytes.constData() + written, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errnoError(errno));
        }
        if (n == 0)
            return fail(errnoError(ENOSPC));
        written += n;
    }

    // Nothing counts as written before the disk has it: a file system that allocates late
    // reports a full disk only here.
    if (const std::error_code ec = injectedFault(AtomicWriteStep::Sync, written))
        return fail(ec);
    int synced;
    do {
        synced = ::fsync(fd);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0)
        return fail(errnoError(errno));
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return fail(errnoError(errno));
    if (qint64(now.st_size) != qint64(bytes.size()))
        return fail(errnoError(EIO));
    open = false;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errnoError(errno));

    if (const std::error_code ec = injectedFault(AtomicWriteStep::Replace, written))
        return fail(ec);
    if (::rename(temp.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(errnoError(errno));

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
    const QFileInfo info(path);
    if (!info.exists()) {
        r.error = QStringLiteral("The file does not exist.");
        return r;
    }
    if (info.isDir()) {
        r.error = QStringLiteral("The path is a folder, not a file.");
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    r.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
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
    return writeAtomicallyNative(target, bytes);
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
        if (info.isSymLink() || !isSaveTemporaryName(info.fileName()))
            continue;
        if (QFile::remove(path))
            removed.append(path);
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
        if (temp_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return {};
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
    temp_.close();
    if (temp_.error() != QFileDevice::NoError) {
        const QString e = temp_.errorString();
        QFile::remove(temp_.fileName());
        return e;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temp_.fileName().toStdU16String()),
                            std::filesystem::path(path_.toStdU16String()), ec);
    if (ec) {
        QFile::remove(temp_.fileName());
        return QString::fromStdString(ec.message());
    }
    return {};
}

void AtomicFileWriter::cancel()
{
    if (temp_.isOpen()) {
        temp_.close();
        QFile::remove(temp_.fileName());
    }
}

QString AtomicFileWriter::error() const
{
    return reason_.isEmpty() ? temp_.errorString() : reason_;
}

}  // namespace vx
