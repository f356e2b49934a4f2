/*
 * Rounds a large buffer inward to whole 2 MB pages and advises the kernel, on Linux only, to back
 * them with huge pages.
 */
#include "platform/huge_pages.h"

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace vx {

void preferHugePages(void* data, qint64 size, qint64 minBytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr Huge = quintptr(2) << 20;
    if (size < std::max(minBytes, qint64(Huge)))
        return;
    // The start rounds up and the end rounds down, so a 40 MB buffer at 1 MB gives the range from
    // 2 MB to 40 MB.
    const quintptr from = (quintptr(data) + Huge - 1) & ~(Huge - 1);
    const quintptr to = (quintptr(data) + quintptr(size)) & ~(Huge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // only advice: nothing to do when refused
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
    Q_UNUSED(minBytes);
#endif
}

}  // namespace vx
