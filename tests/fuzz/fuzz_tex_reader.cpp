// Any bytes given to the TEX reader are read without a crash and never keep more bytes than
// the file had; every level read decodes, whatever size its header claims, to a picture of
// the size the decoder announces and of memory in proportion to the level's bytes, or is
// refused when that size is above the picture limit.
#include "gamefiles/picture_files.h"
#include "gamefiles/ztex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vx::ztex;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TexRead r = ReadTex(bytes);
    qint64 held = 0;
    for (const TTexData& level : r.File.Levels) {
        if (level.Data.size() > level.Size)
            std::abort();
        held += level.Data.size();
    }
    if (held > qint64(size))
        std::abort();
    if (r.Error != TexReadError::None)
        return 0;
    for (const TTexData& level : r.File.Levels) {
        const QSize expected = DecodedLevelSize(r.File.Info.Format, level);
        for (bool readAlpha : {false, true}) {
            const QImage img = DecodeLevel(r.File.Info.Format, level, DecodeOptions{readAlpha, 0xFFFF00FF});
            if (img.isNull() != !vx::pictures::PictureWithinLimit(expected))
                std::abort();
            if (img.isNull())
                continue;
            if (img.size() != expected || img.width() > std::max(1, level.Width) ||
                img.height() > std::max(1, level.Height))
                std::abort();
            // A blank picture of an unknown format is at most BlankSide square; anything
            // else is paid for by the level's bytes.
            if (img.sizeInBytes() > 32 * level.Data.size() + 4 * qint64(BlankSide) * BlankSide)
                std::abort();
        }
    }
    return 0;
}
