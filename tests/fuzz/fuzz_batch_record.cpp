// Any bytes in the folder of unfinished unpacks: a record is read only when every path it
// names is one the batch could have written (an absolute target with a file name, a copy and a
// kept file with a copy's name beside their target, absolute folders) and, in the second form
// (one with an order), a batch putting its files in place names what each target will hold and
// what each kept file holds, sizes never negative, and is complete only then; its order leaves
// room for the next one (exact wherever a record is read); what was read is written back to
// bytes that read as the same record.
#include "platform/file_io.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool besideTarget(const QString& copy, const QString& target)
{
    if (copy.isEmpty())
        return true;
    const qsizetype cut = copy.lastIndexOf(u'/');
    return cut >= 0 && target.lastIndexOf(u'/') == cut && copy.first(cut) == target.first(cut) &&
           cut + 1 < copy.size() && vx::isSaveTemporaryName(copy.sliced(cut + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    vx::BatchRecord r;
    if (!vx::batchRecordFromBytes(bytes, &r))
        return 0;
    if (r.order < 0 || r.order >= (qint64(1) << 53) || (r.complete && (!r.committing || r.order == 0)))
        std::abort();
    for (const vx::BatchRecord::File& f : r.files) {
        if (!QDir::isAbsolutePath(f.target) || f.target.endsWith(u'/') || !besideTarget(f.copy, f.target) ||
            !besideTarget(f.kept, f.target))
            std::abort();
        if (f.placed.size < -1 || f.replaced.size < -1)
            std::abort();
        if (r.order == 0 && (f.placed.known() || f.replaced.known()))
            std::abort();
        if (r.order > 0 && r.committing && (!f.placed.known() || f.replaced.known() != !f.kept.isEmpty()))
            std::abort();
    }
    for (const QString& folder : r.folders) {
        if (!QDir::isAbsolutePath(folder))
            std::abort();
    }
    vx::BatchRecord again;
    if (!vx::batchRecordFromBytes(vx::batchRecordBytes(r), &again) || !(again == r))
        std::abort();
    return 0;
}
