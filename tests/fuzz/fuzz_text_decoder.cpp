// Any bytes given to the text decoder come back as text without a crash.
#include "platform/text_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::DecodedText t = vx::decodeText(bytes, QByteArrayLiteral("windows-1252"));
    (void)t;
    return 0;
}
