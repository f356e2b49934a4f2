#include "platform/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <filesystem>
#ifdef Q_OS_LINUX
#include <unistd.h>
#endif
#include <system_error>

namespace vx {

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
    if (QFileInfo(path).isDir())
        return QStringLiteral("The path is a folder, not a file.");
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        const QString e = f.errorString();
        f.cancelWriting();
        return e;
    }
    if (!f.commit())
        return f.errorString();
    return {};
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
    const QFileInfo target(path_);
    // A fresh name beside the target; NewOnly never opens a file (or link) that exists.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_.setFileName(target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".vx") +
                          QString::number(QRandomGenerator::global()->generate() % 1000000));
        if (temp_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return {};
        if (temp_.error() != QFileDevice::OpenError || !QFileInfo::exists(temp_.fileName()))
            break;
    }
    return temp_.errorString();
}

bool AtomicFileWriter::write(const char* data, qint64 size)
{
    return temp_.isOpen() && temp_.write(data, size) == size;
}

bool AtomicFileWriter::copyFrom(QFile& source, qint64 offset, qint64 size)
{
    if (!temp_.isOpen() || offset < 0 || size < 0)
        return false;
#ifdef Q_OS_LINUX
    // In the kernel, without passing the bytes through this process.
    loff_t from = offset;
    qint64 left = size;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(source.handle(), &from, temp_.handle(), nullptr, size_t(left), 0);
        if (n <= 0)
            break;
        left -= n;
    }
    if (left == 0)
        return true;
    if (left != size)
        return false;  // stopped half way: not something a second way would mend
#endif
    if (!source.seek(offset))
        return false;
    constexpr qint64 chunk = 1 << 18;
    QByteArray buffer(chunk, Qt::Uninitialized);
    qint64 rest = size;
    while (rest > 0) {
        const qint64 want = qMin(rest, chunk);
        if (source.read(buffer.data(), want) != want || temp_.write(buffer.constData(), want) != want)
            return false;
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
    return temp_.errorString();
}

}  // namespace vx
