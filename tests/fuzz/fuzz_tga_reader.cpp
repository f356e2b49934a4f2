// Any bytes given to the Targa reader are refused or give a picture of the header's size,
// without a crash; a picture above the picture limit (here lowered to 1 MiB, so that small
// files reach it) is refused with its size.
#include "gamefiles/picture_files.h"

#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QImageReader::setAllocationLimit(1);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    QSize tooLarge;
    const QImage img = vx::pictures::DecodeTga(bytes, &error, &tooLarge);
    if (img.isNull() == error.isEmpty())
        std::abort();  // a picture, or a reason: never both, never neither
    if (size < 18) {
        if (tooLarge.isValid())
            std::abort();
        return 0;
    }
    const QSize claimed(uchar(data[12]) | (uchar(data[13]) << 8), uchar(data[14]) | (uchar(data[15]) << 8));
    if (tooLarge.isValid() && (tooLarge != claimed || vx::pictures::PictureWithinLimit(claimed) || !img.isNull()))
        std::abort();
    if (!img.isNull() && (img.size() != claimed || !vx::pictures::PictureWithinLimit(claimed)))
        std::abort();
    return 0;
}
