// Any bytes given to the TEX reader are read without a crash, never keep more bytes than the
// file had, and each level read decodes to a picture of the level's size.
#include "gamefiles/ztex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::ztex::TexRead r = vx::ztex::ReadTex(bytes);
    qint64 held = 0;
    for (const vx::ztex::TTexData& level : r.File.Levels) {
        if (level.Data.size() > level.Size)
            std::abort();
        held += level.Data.size();
    }
    if (held > qint64(size))
        std::abort();
    if (r.Error != vx::ztex::TexReadError::None)
        return 0;
    for (const vx::ztex::TTexData& level : r.File.Levels) {
        // Pictures are as large as the header says (up to 16384 a side); keep the fuzzer's
        // memory small by decoding only the modest ones.
        if (qint64(level.Width) * level.Height > 512 * 512)
            continue;
        for (bool readAlpha : {false, true}) {
            const QImage img = vx::ztex::DecodeLevel(r.File.Info.Format, level, vx::ztex::DecodeOptions{readAlpha, 0xFFFF00FF});
            if (img.width() != level.Width || img.height() != level.Height)
                std::abort();
        }
    }
    return 0;
}
