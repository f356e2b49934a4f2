// Any bytes given to the ZEN repair are read without a crash; the repaired file differs from
// the input only in the instance values it replaced, each by its vob name's bytes.
#include "gamefiles/zen_repair.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)vx::zenArchiveMode(bytes);
    (void)vx::isCompiledZen(bytes);
    const vx::ZenRepairResult r = vx::repairInvisibleItems(bytes);

    QByteArray rebuilt;
    qsizetype copied = 0;
    for (const vx::ZenItemRepair& e : r.Found.Repairs) {
        if (e.Start < copied || e.Length < 0 || e.Length >= 3 || e.Start + e.Length > bytes.size())
            std::abort();
        if (e.ValueStart < 0 || e.ValueLength < 0 || e.ValueStart + e.ValueLength > e.Start)
            std::abort();
        rebuilt += bytes.mid(copied, e.Start - copied) + bytes.mid(e.ValueStart, e.ValueLength);
        copied = e.Start + e.Length;
    }
    rebuilt += bytes.mid(copied);
    if (rebuilt != r.Bytes)
        std::abort();

    // Read as an editor's UTF-8 document: the same walk, the length rule in characters.
    qsizetype end = 0;
    for (const vx::ZenItemRepair& e : vx::findInvisibleItems(bytes, vx::ZenTextForm::Utf8).Repairs) {
        if (e.Start < end || e.Length < 0 || e.Start + e.Length > bytes.size() || e.ValueStart < 0 ||
            e.ValueStart + e.ValueLength > e.Start)
            std::abort();
        end = e.Start + e.Length;
    }
    return 0;
}
