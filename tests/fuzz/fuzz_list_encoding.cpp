// Any list converted by the encoding box of a text tool (the Text Ex-Importer's list, the OU
// Im/Exporter's texts), in either direction, with any encoding and interface language: an
// unknown code changes nothing, and between UTF-8 and a Windows or ISO code page the list
// keeps its number of lines.
#include "editor/encodings.h"
#include "texttools/list_encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

qsizetype lineCount(QStringView text)
{
    qsizetype lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++lines;
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the encoding (two codes past the end stand for unknown ones), the
    // second the direction and the interface language; the rest is the list, as UTF-8.
    const int encoding = data[0] % (vx::EncodingCount + 2);
    const bool toUtf8 = data[1] & 1;
    const int language = (data[1] >> 1) % 7;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const std::optional<QString> converted = vx::convertListEncoding(text, encoding, toUtf8, language);
    if (converted.has_value() != vx::isEncodingCode(encoding))
        std::abort();
    const bool singleByte = encoding >= vx::EncIso8859_1 && encoding <= vx::EncCp1258;
    if (converted && singleByte && lineCount(*converted) != lineCount(text))
        std::abort();
    return 0;
}
