#include "platform/file_reader.h"


#include <algorithm>

namespace vx {

namespace {

FileReadFault& readFaultHook()
{
    static FileReadFault hook;
    return hook;
}

std::error_code injectedReadFault(const QString& path, FileReadStep step, qint64 offset, qint64 length)
{
    const FileReadFault& hook = readFaultHook();
    return hook ? hook(path, step, offset, length) : std::error_code();
}

QString reasonOf(const std::error_code& ec)
{
    const QString text = QString::fromLocal8Bit(ec.message().c_str()).trimmed();
    return text.isEmpty() ? QStringLiteral("Error %1").arg(ec.value()) : text;
}

}  // namespace

FileReadFault setFileReadFaultForTesting(FileReadFault fault)
{
    FileReadFault previous = std::move(readFaultHook());
    readFaultHook() = std::move(fault);
    return previous;
}

FileReader::FileReader(const QString& path) : path_(path), file_(path) {}

QString FileReader::open()
{
    error_.clear();
    position_ = 0;
    if (const std::error_code ec = injectedReadFault(path_, FileReadStep::Open, 0, 0)) {
        error_ = reasonOf(ec);
        return error_;
    }
    if (!file_.open(QIODevice::ReadOnly)) {  // a folder does not open either
        error_ = file_.errorString();
        return error_;
    }
    return {};
}

qint64 FileReader::size() const
{
    return file_.isOpen() ? file_.size() : 0;
}

QByteArray FileReader::read(qint64 max)
{
    if (!file_.isOpen() || !error_.isEmpty() || max <= 0)
        return {};
    if (const std::error_code ec = injectedReadFault(path_, FileReadStep::Read, position_, max)) {
        error_ = reasonOf(ec);
        return {};
    }
    // No more than the file holds, so that a small file gets a small buffer.
    const qint64 rest = file_.size() - position_;
    QByteArray block = file_.read(rest > 0 ? std::min(max, rest) : max);
    if (file_.error() != QFileDevice::NoError) {
        error_ = file_.errorString();
        return {};
    }
    position_ += block.size();
    return block;
}

bool FileReader::atEnd() const
{
    return !file_.isOpen() || !error_.isEmpty() || file_.atEnd();
}

bool FileReader::rewind()
{
    if (!file_.isOpen() || !error_.isEmpty())
        return false;
    if (!file_.seek(0)) {
        error_ = file_.errorString();
        return false;
    }
    position_ = 0;
    return true;
}

QByteArray FileReader::readAll()
{
    QByteArray all;
    const qint64 rest = size() - position_;
    if (rest > 0)
        all.reserve(std::min<qint64>(rest, qint64(64) << 20));  // the size is the file system's word, not a promise
    constexpr qint64 Block = qint64(4) << 20;
    while (!atEnd()) {
        const QByteArray block = read(Block);
        if (!error_.isEmpty())
            return {};
        if (block.isEmpty())
            break;
        all.append(block);
    }
    return all;
}

}  // namespace vx
