#pragma once
// Reading a file block by block, so that a large file is never held whole when only its
// start or one block at a time is needed (the binary test, the search in large files).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <system_error>

namespace vx {

class FileReader {
public:
    explicit FileReader(const QString& path);

    // Empty on success, else a short reason ("Permission denied").
    QString open();
    // The file's size as the file system gives it now.
    qint64 size() const;
    // The next up to `max` bytes; empty at the end or on failure (then error() says why).
    QByteArray read(qint64 max);
    bool atEnd() const;
    // On from byte `offset` (0: back to the first byte).
    bool seek(qint64 offset);
    // The rest of the file from the current position, read into one buffer of the size the
    // file has; a file that grows or shrinks meanwhile gives what was there when it ended.
    QByteArray readAll();
    QString error() const { return error_; }
    qint64 position() const { return position_; }

private:
    // Reads up to `max` bytes into `data`: their number (fewer only at the end), -1 on failure.
    qint64 readBlock(char* data, qint64 max);

    QString path_;
    QFile file_;
    QString error_;
    qint64 position_ = 0;
    // Bytes known to be there (the size at open); past it atEnd() asks the file system again,
    // once for every position it is asked at.
    mutable qint64 known_ = 0;
    mutable qint64 endSeenAt_ = -1;
};

// Test seam: a hook asked before a file is opened for reading and before each block is read
// (with the offset of the block and the most bytes asked for). A hook that returns an error
// makes that step fail with it, as the system would, whoever runs the test. readWholeFile()
// reads through a FileReader, so the hook reaches every whole-file read too.
enum class FileReadStep { Open, Read };
using FileReadFault =
    std::function<std::error_code(const QString& path, FileReadStep step, qint64 offset, qint64 length)>;
// Installs the hook (an empty one removes it); returns the previous one.
FileReadFault setFileReadFaultForTesting(FileReadFault fault);

}  // namespace vx
