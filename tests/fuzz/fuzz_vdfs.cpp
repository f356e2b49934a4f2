// Any bytes given to the VDFS reader are refused or give a tree without a crash, holding every
// entry once (empty folders among them); every entry it reads stays inside the volume, and its
// path is its folder's path and its name.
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
    // Read from the offsets, a folder with entries holds the block its Offset points at.
    // Only a tree read from the offsets can have a block two folders point at.
    if (volume.blockClaimedTwice() && !volume.treeFromOffsets())
        std::abort();
    if (volume.treeFromOffsets())
        for (int i = 0; i < volume.count(); ++i)
            if (volume.isDirectory(i) && !volume.children(i).isEmpty() &&
                quint32(volume.children(i).first()) != volume.entry(i).Offset)
                std::abort();
    for (int i = 0; i < volume.count(); ++i) {
        const int parent = volume.parent(i);
        if (volume.entryPath(i) != (parent < 0 ? volume.name(i) : volume.entryPath(parent) + u'/' + volume.name(i)))
            std::abort();
        (void)vx::vdfsNameIsSafe(volume.name(i));
        const QByteArray bytes = volume.read(buffer, i);
        if (bytes.size() > qsizetype(size))
            std::abort();
    }
    (void)vx::vdfsProgressMaximum(volume, volume.topLevel());
    return 0;
}
