#pragma once
// Whole-file reads and atomic writes. Every file the program writes goes through
// writeFileAtomically(): the bytes land in a temporary file beside the target, which
// then replaces the target, so a crash mid-write never leaves a truncated file.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vx {

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    QString error;  // a short reason when !ok
};

ReadResult readWholeFile(const QString& path);

// Returns an empty string on success, else a short reason.
QString writeFileAtomically(const QString& path, const QByteArray& bytes);

// The same atomic save for large copies written piece by piece (extracted archive members):
// the bytes go to a new file beside the target, which replaces the target only on commit();
// a writer dropped without commit leaves the old file (or none) and no temporary. Unlike
// writeFileAtomically() it does not wait for the disk, so it is meant for copies whose
// source stays available.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Empty on success, else a short reason.
    QString open();
    bool write(const char* data, qint64 size);
    // Appends `size` bytes of `source` from `offset` on (the kernel copies them where it
    // can, else they pass through a buffer). False when fewer bytes could be copied.
    bool copyFrom(QFile& source, qint64 offset, qint64 size);
    QString commit();
    void cancel();
    QString error() const;

private:
    QString path_;
    QFile temp_;
};

}  // namespace vx
