#pragma once
// A hint to the system for large buffers that are about to be filled once (a file read whole,
// its decoded text).

#include <QtGlobal>

namespace vx {

// Asks the system to back the 2 MB pages wholly inside [data, data + size) with huge pages
// where it can: the first write to every small page of a few hundred megabytes otherwise costs
// more than filling them. Only advice; nothing happens for a buffer below `minBytes` (32 MB
// unless said otherwise) or where the system has no such pages.
void preferHugePages(void* data, qint64 size, qint64 minBytes = qint64(32) << 20);

}  // namespace vx
