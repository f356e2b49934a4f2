// The program's operator new: the allocator's own, with the hint for huge pages given to
// every block of a few megabytes and more (see huge_pages.h). The editor component keeps the
// text of a large file, its styles and its line starts in blocks of tens to hundreds of
// megabytes, which it fills as soon as it has them; on small pages the first write to each
// of their pages costs several times the writing itself. Replacing operator new is how the
// hint reaches allocations made outside the program's own code. The standard operator delete
// frees what malloc gave, so it stays as it is.
//
// Left out of builds with a memory checker, which brings an operator new of its own.

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VX_CHECKED_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VX_CHECKED_MEMORY 1
#endif

#ifndef VX_CHECKED_MEMORY

#include "platform/huge_pages.h"

#include <cstdlib>
#include <new>

namespace {

constexpr qint64 HintedBytes = qint64(4) << 20;

void* allocate(std::size_t size)
{
    for (;;) {
        if (void* p = std::malloc(size ? size : 1)) {
            vx::preferHugePages(p, qint64(size), HintedBytes);
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

#endif
