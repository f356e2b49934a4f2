// Any script patched by the packet install of the Basic Script Creator: a place the script
// does not have, a text its encoding cannot hold or a script that holds the texts already
// leaves the file as it was; a patched script keeps its byte-order mark or its lack of one,
// and patching it again finds every text there.
#include "generators/npc/basic_scripts.h"
#include "platform/file_io.h"
#include "support/fuzz_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool hasMark(const QByteArray& b)
{
    return b.startsWith("\xEF\xBB\xBF") || b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Byte 0: the script type, which of its four patches, and whether its first text goes to
    // the place bytes 1 and 2 give (line 1-8, column 1-16) instead of the patch's own places,
    // which small files rarely have. The rest is the script.
    static const int types[8] = {12, 13, 14, 16, 17, 18, 19, 20};
    const int type = types[(data[0] >> 3) & 7];
    const QList<vx::FilePatch> patches = vx::PacketPatches(type);
    vx::FilePatch patch = patches.at(data[0] & 3);
    if (data[0] & 4)
        patch.Insertions = {{1 + data[1] % 8, 1 + data[2] % 16, patch.Insertions.first().Text}};
    const QByteArray bytes(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    const QString path = writeFuzzFile(bytes);
    const QByteArray codePage = vx::ScriptsCodePage(type);

    const vx::PatchOutcome first = vx::PatchFile(path, patch, codePage);
    const vx::ReadResult after = vx::readWholeFile(path);
    if (!after.ok)
        std::abort();
    if (first.What != vx::PatchOutcome::Patched) {
        if (first.What == vx::PatchOutcome::CannotRead || first.What == vx::PatchOutcome::CannotWrite ||
            after.bytes != bytes)
            std::abort();
        return 0;
    }
    if (after.bytes == bytes || hasMark(after.bytes) != hasMark(bytes))
        std::abort();
    const vx::PatchOutcome again = vx::PatchFile(path, patch, codePage);
    if (again.What != vx::PatchOutcome::AlreadyPatched || vx::readWholeFile(path).bytes != after.bytes)
        std::abort();
    return 0;
}
