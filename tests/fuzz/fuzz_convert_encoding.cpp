// Any file converted with Convert Encoding, in either direction, to or from any encoding of
// the menu: an unknown code changes nothing; towards UTF-8 the text holds no zero character and
// every line ends with CR LF; away from UTF-8 the text shown saves byte for byte as exactly the
// converted bytes.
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
    // The encoding, direction and interface language lead; the rest is the file.
    const FuzzEncodingChoice pick = fuzzEncodingChoice(data, vx::EncodingCount);
    const int encoding = pick.encoding;
    const int direction = pick.direction;
    const QString path =
        writeFuzzFile(QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    const vx::ReadResult file = vx::readWholeFile(path);
    if (!file.ok)
        std::abort();

    const vx::EncodingConversion c = vx::convertEncoding(file.bytes, encoding, direction, pick.language);
    if (c.applied != vx::isEncodingCode(encoding))
        std::abort();
    if (!c.applied)
        return 0;
    if (direction == vx::EncDirToUtf8) {
        if (c.byteView || c.text.contains(QChar(0)))
            std::abort();
        for (qsizetype i = 0; i < c.text.size(); ++i) {
            const bool cr = c.text.at(i) == u'\r';
            const bool lf = c.text.at(i) == u'\n';
            if ((cr && (i + 1 == c.text.size() || c.text.at(i + 1) != u'\n')) ||
                (lf && (i == 0 || c.text.at(i - 1) != u'\r')))
                std::abort();
        }
        if (!c.text.isEmpty() && !c.text.endsWith(QStringLiteral("\r\n")))
            std::abort();
        return 0;
    }
    if (!c.byteView || c.text.contains(QChar(0)))
        std::abort();
    const vx::EncodedText saved = vx::RawByteView::forCodePage(c.viewCodePage).toBytes(c.text);
    if (!saved.lossless() || saved.bytes != c.bytes)
        std::abort();
    if (encoding == vx::EncUtf8Bom && !c.unencodable.isEmpty())
        std::abort();
    return 0;
}
