#pragma once
// Whole-file reads and atomic writes. Every file the program writes goes through
// writeFileAtomically(): the bytes land in a temporary file beside the target, which
// then replaces the target, so a crash mid-write never leaves a truncated file.

#include <QByteArray>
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

}  // namespace vx
