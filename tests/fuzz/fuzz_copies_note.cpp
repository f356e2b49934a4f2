// Any bytes in the folder of unfinished unpacks ending as a note of copies: a note is read only
// when it is of our kind and form and names an absolute folder; the start then clears that
// folder of copies, so nothing else may come out of it. What was read is written back to bytes
// that name the same folder.
#include "platform/stopped_batches.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString folder = vx::copiesNoteFolder(bytes);
    if (folder.isEmpty())
        return 0;
    if (!QDir::isAbsolutePath(folder))
        std::abort();
    if (vx::copiesNoteFolder(vx::copiesNoteBytes(folder)) != folder)
        std::abort();
    return 0;
}
