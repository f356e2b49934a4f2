#pragma once
// Whole text files: read through the decoding layer (any byte-order mark or encoding in,
// text out), written as UTF-8 without a byte-order mark, atomically.

#include "platform/text_codec.h"

#include <QString>

namespace vx {

struct TextFileRead {
    bool ok = false;
    QString text;
    DetectedEncoding encoding;
    QString error;
};

// The language line a reader gives for a file whose text does not fit in memory:
// "There is not enough memory for the text of the file."
constexpr int LineNoMemoryForText = 1217;

// `bytes`, when given, receives the bytes read.
TextFileRead loadTextFile(const QString& path, const QByteArray& ansiCodePage, QByteArray* bytes = nullptr);

// Returns an empty string on success, else a short reason.
QString saveTextFileUtf8(const QString& path, const QString& text);

}  // namespace vx
