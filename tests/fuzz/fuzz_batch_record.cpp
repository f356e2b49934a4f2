// Any bytes in the folder of unfinished unpacks: a record is read only when every path it
// names is one the batch could have written (an absolute target with a file name, a copy with
// a save's copy's name and a kept file with such a name or a kept file's name beside their
// target, absolute folders) and, in the second form (one with an order), a batch putting its
// files in place names what each target will hold and what each kept file holds, sizes never
// negative, and is complete only then; its order leaves room for the next one (exact wherever
// a record is read); what was read is written back to bytes that read as the same record.
#include "platform/file_io.h"
#include "platform/stopped_batches.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The folder a path names its file in: everything before the last '/', or the root when that
// is nothing ("//a.d" lies in "/", as "/a.d" does).
QString folderPart(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut <= 0 ? QStringLiteral("/") : path.first(cut);
}

bool besideTarget(const QString& copy, const QString& target, bool kept)
{
    if (copy.isEmpty())
        return true;
    const qsizetype cut = copy.lastIndexOf(u'/');
    if (cut < 0 || cut + 1 >= copy.size() || folderPart(copy) != folderPart(target))
        return false;
    const QString name = copy.sliced(cut + 1);
    return vx::isSaveTemporaryName(name) || (kept && vx::isBatchKeptName(name));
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
        if (!QDir::isAbsolutePath(f.target) || f.target.endsWith(u'/') || !besideTarget(f.copy, f.target, false) ||
            !besideTarget(f.kept, f.target, true))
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
