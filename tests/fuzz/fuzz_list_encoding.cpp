// Any list converted by the encoding box of a text tool (the Text Ex-Importer's list, the OU
// Im/Exporter's texts), in either direction, with any encoding, under the code pages of several
// systems: an unknown code changes nothing, and between UTF-8 and a Windows or ISO code page
// the list keeps its number of lines.
#include "editor/encodings.h"
#include "support/fuzz_text.h"
#include "texttools/list_encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The encoding, direction and system lead; the rest is the list, as UTF-8.
    const FuzzEncodingChoice pick = fuzzEncodingChoice(data, vx::EncodingCount);
    const int encoding = pick.encoding;
    const bool toUtf8 = pick.direction == vx::EncDirToUtf8;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const std::optional<QString> converted = vx::convertListEncoding(text, encoding, toUtf8);
    if (converted.has_value() != vx::isEncodingCode(encoding))
        std::abort();
    const bool singleByte = encoding >= vx::EncIso8859_1 && encoding <= vx::EncCp1258;
    if (converted && singleByte && fuzzLineCount(*converted) != fuzzLineCount(text))
        std::abort();
    return 0;
}
