// Any script patched by the packet install of the Basic Script Creator: a place the script
// does not have, a text its encoding cannot hold, bytes that do not read cleanly or a script
// that holds the texts already leave the file as it was; a patched script keeps its
// byte-order mark or its lack of one, and patching it again finds every text there (when the
// patched bytes still read in the same encoding: zero bytes in a script make its encoding a
// guess, which the inserted text can tip).
#include "generators/npc/basic_scripts.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/fuzz_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool hasMark(const QByteArray& b)
{
    return b.startsWith("\xEF\xBB\xBF") || b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF");
}

// The encoding the patch reads a script in: plain ASCII counts as the code page.
vx::DetectedEncoding readAs(const QByteArray& b, const QByteArray& codePage)
{
    vx::DetectedEncoding e = vx::decodeText(b, codePage).encoding;
    bool ascii = true;
    for (const char c : b)
        ascii = ascii && uchar(c) < 0x80;
    if (!e.bom && e.kind == vx::TextEncodingKind::Utf8 && ascii)
        e = {vx::TextEncodingKind::CodePage, false, codePage};
    return e;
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
    if (!(readAs(after.bytes, codePage) == readAs(bytes, codePage)))
        return 0;
    const vx::PatchOutcome again = vx::PatchFile(path, patch, codePage);
    if (again.What != vx::PatchOutcome::AlreadyPatched || vx::readWholeFile(path).bytes != after.bytes)
        std::abort();
    return 0;
}
