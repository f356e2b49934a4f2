// Any bytes given to the Targa reader are refused or give a picture of the header's size,
// without a crash.
#include "gamefiles/picture_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const QImage img = vx::pictures::DecodeTga(bytes, &error);
    if (img.isNull() == error.isEmpty())
        std::abort();  // a picture, or a reason: never both, never neither
    if (!img.isNull()) {
        const int w = uchar(data[12]) | (uchar(data[13]) << 8);
        const int h = uchar(data[14]) | (uchar(data[15]) << 8);
        if (img.width() != w || img.height() != h)
            std::abort();
    }
    return 0;
}
