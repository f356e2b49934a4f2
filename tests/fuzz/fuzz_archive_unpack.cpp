// Any bytes given to the archive reader are sorted into entries that would land and entries
// that are refused, without a crash; nothing that would land lies outside the folder.
#include "platform/archive_unpack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::UnpackResult r = vx::inspectArchive(bytes);
    for (const QString& path : r.written + r.folders) {
        if (path.startsWith(u'/') || path.split(u'/').contains(QStringLiteral("..")))
            std::abort();
    }
    return 0;
}
