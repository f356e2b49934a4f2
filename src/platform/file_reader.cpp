#include "platform/file_reader.h"

#include "platform/huge_pages.h"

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
    known_ = 0;
    endSeenAt_ = -1;
    if (const std::error_code ec = injectedReadFault(path_, FileReadStep::Open, 0, 0)) {
        error_ = reasonOf(ec);
        return error_;
    }
    // Unbuffered: every block goes straight into the buffer it is read for.
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {  // a folder does not open either
        error_ = file_.errorString();
        return error_;
    }
    known_ = file_.size();
    return {};
}

qint64 FileReader::size() const
{
    return file_.isOpen() ? file_.size() : 0;
}

qint64 FileReader::readBlock(char* data, qint64 max)
{
    if (const std::error_code ec = injectedReadFault(path_, FileReadStep::Read, position_, max)) {
        error_ = reasonOf(ec);
        return -1;
    }
    const qint64 n = file_.read(data, max);
    if (n < 0 || file_.error() != QFileDevice::NoError) {
        error_ = file_.errorString();
        return -1;
    }
    position_ += n;
    if (n < max)
        known_ = position_;  // it ends here (or ended here when it was read)
    return n;
}

QByteArray FileReader::read(qint64 max)
{
    if (!file_.isOpen() || !error_.isEmpty() || max <= 0)
        return {};
    // No more than the file holds, so that a small file gets a small buffer.
    const qint64 rest = known_ - position_;
    QByteArray block(rest > 0 ? std::min(max, rest) : max, Qt::Uninitialized);
    const qint64 n = readBlock(block.data(), block.size());
    if (n < 0)
        return {};
    block.truncate(n);
    return block;
}

bool FileReader::atEnd() const
{
    if (!file_.isOpen() || !error_.isEmpty())
        return true;
    if (position_ < known_)
        return false;
    if (position_ == endSeenAt_)
        return true;
    // Past what was known to be there: the file may have grown since.
    known_ = std::max(known_, file_.size());
    if (position_ < known_)
        return false;
    endSeenAt_ = position_;
    return true;
}

bool FileReader::seek(qint64 offset)
{
    if (!file_.isOpen() || !error_.isEmpty() || offset < 0)
        return false;
    if (!file_.seek(offset)) {
        error_ = file_.errorString();
        return false;
    }
    position_ = offset;
    return true;
}

QByteArray FileReader::readAll()
{
    if (!file_.isOpen() || !error_.isEmpty())
        return {};
    // Blocks of a few megabytes, each read straight into its place in the one buffer.
    constexpr qint64 Block = qint64(4) << 20;
    QByteArray all;
    qint64 filled = 0;
    while (!atEnd()) {
        // The buffer grows to what the file system says is there, never beyond it.
        const qint64 want = known_ - position_;
        if (all.size() < filled + want) {
            if (filled == 0)
                all = QByteArray(want, Qt::Uninitialized);
            else
                all.resize(filled + want);
            preferHugePages(all.data() + filled, all.size() - filled);
        }
        while (filled < all.size()) {
            const qint64 ask = std::min(Block, all.size() - filled);
            const qint64 n = readBlock(all.data() + filled, ask);
            if (n < 0)
                return {};
            filled += n;
            if (n < ask)
                break;  // it is shorter now than it was
        }
    }
    if (!error_.isEmpty())
        return {};
    if (filled < all.size()) {
        all.truncate(filled);
        all.squeeze();
    }
    return all;
}

}  // namespace vx
