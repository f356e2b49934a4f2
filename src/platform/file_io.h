#pragma once
// Whole-file reads and atomic writes. Every file the program writes goes through
// writeFileAtomically(): the bytes land in a temporary file beside the target, which
// then replaces the target, so a crash mid-write never leaves a truncated file.

#include <QByteArray>
#include <QSaveFile>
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

// The same atomic save for files written piece by piece (large copies): nothing is seen
// at `path` until commit() succeeds; a writer dropped without commit leaves the old file
// (or none) in place.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    // Empty on success, else a short reason.
    QString open();
    bool write(const char* data, qint64 size);
    QString commit();
    void cancel();
    QString error() const;

private:
    QSaveFile file_;
    QString path_;
};

}  // namespace vx
