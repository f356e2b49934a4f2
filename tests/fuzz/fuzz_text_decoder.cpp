// Any bytes given to the text decoder come back as text without a crash, and the same text
// whether they are decoded whole or in pieces, each piece returned or appended.
#include "platform/text_codec.h"
#include "support/piece_decode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::DecodedText t = vx::decodeText(bytes, QByteArrayLiteral("windows-1252"));
    for (qsizetype piece : {1, 3, 64}) {
        for (bool appending : {false, true}) {
            if (decodeInPieces(bytes, piece, QByteArrayLiteral("windows-1252"), nullptr, appending) != t.text)
                std::abort();
        }
    }
    return 0;
}
