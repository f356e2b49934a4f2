/*
 * Reads a whole file and decodes it, or writes text as UTF-8 atomically, passing the platform
 * layer's error through.
 */
#include "app/text_files.h"

#include "platform/file_io.h"

namespace vx {

TextFileRead loadTextFile(const QString& path, const QByteArray& ansiCodePage, QByteArray* bytes)
{
    TextFileRead r;
    ReadResult raw = readWholeFile(path);
    if (!raw.ok) {
        r.error = raw.error;
        return r;
    }
    DecodedText decoded = decodeText(raw.bytes, ansiCodePage);
    r.ok = true;
    r.text = std::move(decoded.text);
    r.encoding = decoded.encoding;
    // The raw bytes are handed over only on success.
    if (bytes)
        *bytes = std::move(raw.bytes);
    return r;
}

QString saveTextFileUtf8(const QString& path, const QString& text)
{
    return writeFileAtomically(path, text.toUtf8());
}

}  // namespace vx
