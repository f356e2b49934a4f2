// The program's operator new on Linux: a block of 4 MB and more lies in a mapping of its own
// that asks for huge pages, also after a large block was freed (when the allocator would serve
// the next one from its heap), and the smaller blocks made afterwards, up to a byte less than
// 4 MB, never lie in memory that asks for them. Every form of new and delete gives memory of the asked alignment and takes
// it back.
#include <QFile>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

class LargeAllocationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void largeBlocksAloneAskForHugePages_data();
    void largeBlocksAloneAskForHugePages();
    void smallBlocksNeverAskForHugePages();
    void everyFormAllocatesAndFrees_data();
    void everyFormAllocatesAndFrees();
    void requestsBeyondMemoryFail();
};

namespace {

constexpr std::size_t Large = std::size_t(8) << 20;

struct Mapping {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    bool hugePages = false;  // advised to use huge pages ("hg")
};

// The process's mappings, from /proc/self/smaps: a line of a mapping's addresses, then lines
// of its fields ("Size:", ..., "VmFlags:").
std::vector<Mapping> mappings()
{
    std::vector<Mapping> out;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QByteArray first = line.left(line.indexOf(' '));
        if (first.endsWith(':')) {
            if (first == "VmFlags:" && !out.empty())
                out.back().hugePages = line.split(' ').contains("hg");
        } else if (const qsizetype dash = first.indexOf('-'); dash > 0) {
            out.push_back({first.first(dash).toULongLong(nullptr, 16), first.sliced(dash + 1).toULongLong(nullptr, 16)});
        }
    }
    return out;
}

const Mapping* mappingOf(const std::vector<Mapping>& all, const void* p)
{
    for (const Mapping& m : all) {
        if (std::uintptr_t(p) >= m.from && std::uintptr_t(p) < m.to)
            return &m;
    }
    return nullptr;
}

}  // namespace

namespace {

// Whether this build has the program's own operator new, and the system huge pages to ask for.
bool hintsCanBeSeen()
{
#if !defined(__linux__) || defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
    return false;
#endif
#endif
    return QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage"));
}

}  // namespace

void LargeAllocationsTest::largeBlocksAloneAskForHugePages_data()
{
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<bool>("hint");
    // The blocks the allocator takes from its heap or maps for itself, around the size from
    // which a block asks for huge pages.
    QTest::newRow("64 KB") << qulonglong(64) * 1024 << false;
    QTest::newRow("128 KB") << qulonglong(128) * 1024 << false;
    QTest::newRow("1 MB") << (qulonglong(1) << 20) << false;
    QTest::newRow("4 MB less a byte") << (qulonglong(4) << 20) - 1 << false;
    QTest::newRow("4 MB") << (qulonglong(4) << 20) << true;
    QTest::newRow("8 MB and a byte") << (qulonglong(8) << 20) + 1 << true;
}

void LargeAllocationsTest::largeBlocksAloneAskForHugePages()
{
    if (!hintsCanBeSeen())
        QSKIP("the program's own operator new is built on Linux only, not with a memory checker, and the system "
              "needs huge pages to ask for");
    QFETCH(qulonglong, size);
    QFETCH(bool, hint);
    // A large block freed: the allocator now serves blocks of that size from its heap.
    // (Called as functions: a new-expression that nothing needs may be left out.)
    void* first = ::operator new(Large);
    std::memset(first, 1, Large);
    ::operator delete(first);

    // A few of them, each written to its end (one of those that ask: the system may join
    // mappings side by side into one).
    std::vector<char*> blocks;
    for (int i = 0; i < (hint ? 1 : 3); ++i) {
        blocks.push_back(static_cast<char*>(::operator new(std::size_t(size))));
        std::memset(blocks.back(), 2, std::size_t(size));
    }
    const std::vector<Mapping> all = mappings();
    for (char* block : blocks) {
        const Mapping* m = mappingOf(all, block);
        QVERIFY(m);
        QCOMPARE(m->hugePages, hint);
        if (hint) {
            // The block's own mapping, not a heap.
            QVERIFY(m->from <= std::uintptr_t(block) && std::uintptr_t(block) + size <= m->to);
            QVERIFY(m->to - m->from <= size + 2 * 65536);
        } else {
            const Mapping* end = mappingOf(all, block + size - 1);
            QVERIFY(end);
            QVERIFY(!end->hugePages);
        }
    }
    for (char* block : blocks)
        ::operator delete(block);
}

void LargeAllocationsTest::smallBlocksNeverAskForHugePages()
{
    if (!hintsCanBeSeen())
        QSKIP("the program's own operator new is built on Linux only, not with a memory checker, and the system "
              "needs huge pages to ask for");
    void* first = ::operator new(Large);
    std::memset(first, 1, Large);
    ::operator delete(first);
    // Small blocks, where the large one was and elsewhere, are never in memory that asks for
    // huge pages.
    std::vector<char*> small;
    for (int i = 0; i < 4000; ++i) {
        small.push_back(static_cast<char*>(::operator new(200 + i % 3000)));
        small.back()[0] = 3;
    }
    const std::vector<Mapping> all = mappings();
    int advised = 0;
    for (char* p : small) {
        const Mapping* m = mappingOf(all, p);
        QVERIFY(m);
        advised += m->hugePages;
    }
    for (char* p : small)
        ::operator delete(p);
    QCOMPARE(advised, 0);
}

void LargeAllocationsTest::everyFormAllocatesAndFrees_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<qulonglong>("alignment");  // 0: the default
    enum { Plain, Array, NoThrow, ArrayNoThrow, Sized, ArraySized };
    for (const qulonglong size : {qulonglong(24), qulonglong(Large), qulonglong(Large + 3)}) {
        const QByteArray bytes = QByteArray::number(size);
        QTest::addRow("new, %s", bytes.constData()) << int(Plain) << size << qulonglong(0);
        QTest::addRow("new[], %s", bytes.constData()) << int(Array) << size << qulonglong(0);
        QTest::addRow("new nothrow, %s", bytes.constData()) << int(NoThrow) << size << qulonglong(0);
        QTest::addRow("new[] nothrow, %s", bytes.constData()) << int(ArrayNoThrow) << size << qulonglong(0);
        QTest::addRow("sized delete, %s", bytes.constData()) << int(Sized) << size << qulonglong(0);
        QTest::addRow("sized delete[], %s", bytes.constData()) << int(ArraySized) << size << qulonglong(0);
        for (const qulonglong alignment : {qulonglong(64), qulonglong(4096), qulonglong(1) << 21}) {
            QTest::addRow("aligned %llu, %s", alignment, bytes.constData()) << int(Plain) << size << alignment;
            QTest::addRow("aligned %llu nothrow, %s", alignment, bytes.constData())
                << int(NoThrow) << size << alignment;
            QTest::addRow("aligned %llu sized delete[], %s", alignment, bytes.constData())
                << int(ArraySized) << size << alignment;
        }
    }
}

void LargeAllocationsTest::everyFormAllocatesAndFrees()
{
    QFETCH(int, form);
    QFETCH(qulonglong, size);
    QFETCH(qulonglong, alignment);
    enum { Plain, Array, NoThrow, ArrayNoThrow, Sized, ArraySized };
    const std::size_t n = size;
    const auto a = std::align_val_t(alignment);
    // Twice: the second block may land where the first was.
    for (int round = 0; round < 2; ++round) {
        void* p = nullptr;
        if (alignment == 0) {
            switch (form) {
            case Plain: case Sized: p = ::operator new(n); break;
            case Array: case ArraySized: p = ::operator new[](n); break;
            case NoThrow: p = ::operator new(n, std::nothrow); break;
            case ArrayNoThrow: p = ::operator new[](n, std::nothrow); break;
            }
        } else {
            switch (form) {
            case Plain: p = ::operator new(n, a); break;
            case NoThrow: p = ::operator new(n, a, std::nothrow); break;
            case ArraySized: p = ::operator new[](n, a); break;
            }
        }
        QVERIFY(p);
        QCOMPARE(std::uintptr_t(p) % (alignment ? alignment : __STDCPP_DEFAULT_NEW_ALIGNMENT__), std::uintptr_t(0));
        std::memset(p, 0x5A, n);
        if (alignment == 0) {
            switch (form) {
            case Plain: ::operator delete(p); break;
            case Array: ::operator delete[](p); break;
            case NoThrow: ::operator delete(p, std::nothrow); break;
            case ArrayNoThrow: ::operator delete[](p, std::nothrow); break;
            case Sized: ::operator delete(p, n); break;
            case ArraySized: ::operator delete[](p, n); break;
            }
        } else {
            switch (form) {
            case Plain: ::operator delete(p, a); break;
            case NoThrow: ::operator delete(p, a, std::nothrow); break;
            case ArraySized: ::operator delete[](p, n, a); break;
            }
        }
    }
}

void LargeAllocationsTest::requestsBeyondMemoryFail()
{
    for (const std::size_t size : {SIZE_MAX, SIZE_MAX - 4096, SIZE_MAX / 2}) {
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, (void)::operator new(size));
        QVERIFY(!::operator new[](size, std::nothrow));
        QVERIFY(!::operator new(size, std::align_val_t(4096), std::nothrow));
    }
}

QTEST_GUILESS_MAIN(LargeAllocationsTest)
#include "tst_large_allocations.moc"
