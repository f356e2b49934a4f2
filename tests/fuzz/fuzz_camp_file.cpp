// Any bytes given to the camp file reader give a camp or a fault, never a crash, and a camp
// that was read is written and read back unchanged.
#include "generators/npc/camp_file.h"
#include "platform/text_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::CampFileRead r = vx::ReadCampFile(bytes);
    // Plain UTF-8 text without zero bytes is read back as the same text.
    if (r.ok() && vx::isValidUtf8(bytes) && !bytes.contains('\0')) {
        const vx::CampFileRead again = vx::ReadCampFile(vx::WriteCampFile(r.Camp));
        if (!again.ok() || !(again.Camp == r.Camp))
            std::abort();
    }
    return 0;
}
