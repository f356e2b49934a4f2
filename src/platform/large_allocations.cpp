// The program's operator new and operator delete, on Linux only: every block of 4 MB and more
// is mapped from the system for itself, and the mapping is asked to be backed by huge pages
// (see huge_pages.h). The editor component keeps the text of a large file, its styles and its
// line starts in blocks of tens to hundreds of megabytes, which it fills as soon as it has
// them; on small pages the first write to each of their pages costs several times the writing
// itself. Replacing operator new is how the hint reaches allocations made outside the
// program's own code.
//
// The hint is given to nothing but such a mapping: memory of the allocator's own heap, where
// small blocks live once a large one there is freed, never carries it. Smaller blocks (and a
// large one that cannot be mapped) come from malloc as ever. A mapped block starts a page
// after the start of its mapping, whose first page holds the mapping's length; it is known by
// its address, kept in a small table, so that operator delete, in every form, gives it back
// to the system and hands anything else to free().
//
// Elsewhere, and in builds with a memory checker (which brings an operator new of its own),
// the standard operators are used.

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VX_CHECKED_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VX_CHECKED_MEMORY 1
#endif

#if defined(__linux__) && !defined(VX_CHECKED_MEMORY)

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t MappedBytes = std::size_t(4) << 20;

std::size_t pageBytes()
{
    static const std::size_t page = [] {
        const long p = ::sysconf(_SC_PAGESIZE);
        return p > 0 ? std::size_t(p) : std::size_t(4096);
    }();
    return page;
}

// The blocks mapped here, by address: a slot is found among a few next to the address's own
// (none free there: the block is not mapped, but taken from malloc). A block mapped at 4 MB
// and more, there are never many of them.
constexpr std::size_t Slots = 4096;
constexpr std::size_t Probes = 16;
std::atomic<std::uintptr_t> mappedBlocks[Slots];

std::size_t slotOf(std::uintptr_t block, std::size_t probe)
{
    return (std::size_t(((block >> 12) * 0x9E3779B97F4A7C15ULL) >> 52) + probe) & (Slots - 1);
}

bool remember(std::uintptr_t block)
{
    for (std::size_t k = 0; k < Probes; ++k) {
        std::uintptr_t free = 0;
        if (mappedBlocks[slotOf(block, k)].compare_exchange_strong(free, block, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

bool forget(std::uintptr_t block)
{
    for (std::size_t k = 0; k < Probes; ++k) {
        std::atomic<std::uintptr_t>& slot = mappedBlocks[slotOf(block, k)];
        std::uintptr_t expected = block;
        if (slot.load(std::memory_order_relaxed) == block &&
            slot.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

// A block of `size` bytes in a mapping of its own, with the hint for huge pages; none when the
// system has no such mapping to give or the table is full.
void* mapBlock(std::size_t size)
{
    const std::size_t page = pageBytes();
    if (size > SIZE_MAX - 2 * page)
        return nullptr;
    const std::size_t length = page + (size + page - 1) / page * page;
    void* const base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
#ifdef MADV_HUGEPAGE
    ::madvise(base, length, MADV_HUGEPAGE);  // only advice: nothing to do when refused
#endif
    *static_cast<std::size_t*>(base) = length;
    auto* const block = static_cast<char*>(base) + page;
    if (!remember(std::uintptr_t(block))) {
        ::munmap(base, length);
        return nullptr;
    }
    return block;
}

void* allocate(std::size_t size, std::size_t alignment)
{
    if (size == 0)
        size = 1;
    for (;;) {
        void* p = nullptr;
        if (size >= MappedBytes && alignment <= pageBytes())
            p = mapBlock(size);
        if (!p) {
            if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
                p = std::malloc(size);
            else if (::posix_memalign(&p, alignment, size) != 0)
                p = nullptr;
        }
        if (p)
            return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept
{
    try {
        return allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void release(void* p) noexcept
{
    if (!p)
        return;
    // Mapped blocks start on a page; a block of malloc's rarely does.
    const std::uintptr_t block = std::uintptr_t(p);
    if ((block & (pageBytes() - 1)) == 0 && forget(block)) {
        char* const base = static_cast<char*>(p) - pageBytes();
        ::munmap(base, *reinterpret_cast<const std::size_t*>(base));
        return;
    }
    std::free(p);
}

constexpr std::size_t DefaultAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

}  // namespace

void* operator new(std::size_t size)
{
    return allocate(size, DefaultAlignment);
}

void* operator new[](std::size_t size)
{
    return allocate(size, DefaultAlignment);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, DefaultAlignment);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, DefaultAlignment);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocate(size, std::size_t(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocate(size, std::size_t(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, std::size_t(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, std::size_t(alignment));
}

void operator delete(void* p) noexcept
{
    release(p);
}

void operator delete[](void* p) noexcept
{
    release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    release(p);
}

void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(p);
}

void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}

#endif
