// Any file converted with Convert Encoding, in either direction, to or from any encoding of
// the menu, under the code pages of several systems: an unknown code changes nothing; towards
// UTF-8 the text holds no zero character, a Windows or ISO code page reads every byte and
// keeps the lines; away from UTF-8 the text shown saves byte for byte as exactly the converted
// bytes, and valid UTF-8 loses nothing on its way to UTF-8 with a mark.
#include "editor/encodings.h"
#include "editor/raw_bytes.h"
#include "platform/file_io.h"
#include "support/fuzz_file.h"
#include "support/fuzz_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The encoding, direction and system lead; the rest is the file.
    const FuzzEncodingChoice pick = fuzzEncodingChoice(data, vx::EncodingCount);
    const QString path =
        writeFuzzFile(QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    const vx::ReadResult file = vx::readWholeFile(path);
    if (!file.ok)
        std::abort();

    const vx::EncodingConversion c = vx::convertEncoding(file.bytes, pick.encoding, pick.direction);
    if (c.applied != vx::isEncodingCode(pick.encoding))
        std::abort();
    if (!c.applied)
        return 0;
    const bool singleByte = pick.encoding >= vx::EncIso8859_1 && pick.encoding <= vx::EncCp1258;
    if (pick.direction == vx::EncDirToUtf8) {
        if (c.byteView || c.text.contains(QChar(0)))
            std::abort();
        if (singleByte && (!c.undecodable.isEmpty() ||
                           fuzzLineCount(c.text) != fuzzLineCount(QString::fromLatin1(file.bytes))))
            std::abort();
        return 0;
    }
    if (!c.byteView || c.text.contains(QChar(0)))
        std::abort();
    const vx::EncodedText saved = vx::RawByteView::forCodePage(c.viewCodePage).toBytes(c.text);
    if (!saved.lossless() || saved.bytes != c.bytes)
        std::abort();
    const QByteArray body = file.bytes.startsWith("\xEF\xBB\xBF") ? file.bytes.mid(3) : file.bytes;
    if (c.undecodable.isEmpty() != vx::isValidUtf8(body))
        std::abort();
    if (pick.encoding == vx::EncUtf8Bom && c.undecodable.isEmpty() && c.bytes != "\xEF\xBB\xBF" + body)
        std::abort();
    return 0;
}
