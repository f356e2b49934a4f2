// Any bytes given to the VDFS reader are refused or give a tree without a crash; every
// entry it reads stays inside the volume.
#include "gamefiles/vdfs.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    vx::VdfsVolume volume;
    if (!volume.load(buffer))
        return 0;
    int placed = 0;
    QList<int> work = volume.topLevel();
    while (!work.isEmpty()) {
        ++placed;
        work.append(volume.children(work.takeLast()));
    }
    if (placed != volume.count())
        std::abort();
    for (int i = 0; i < volume.count(); ++i) {
        (void)volume.entryPath(i);
        (void)vx::vdfsNameIsSafe(volume.name(i));
        const QByteArray bytes = volume.read(buffer, i);
        if (bytes.size() > qsizetype(size))
            std::abort();
    }
    (void)vx::vdfsProgressMaximum(volume, volume.topLevel());
    return 0;
}
