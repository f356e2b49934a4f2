#include "app/read_ahead.h"

#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <thread>

using namespace vx;

Q_DECLARE_METATYPE(QList<qsizetype>)

// Items handed out by the reading-ahead helper are the ones asked for, whether the thread or
// the caller made them and whatever items the caller passes over.
class ReadAheadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takenItemsAreTheOnesAskedFor_data();
    void takenItemsAreTheOnesAskedFor();
    void severalThreadsMakeEveryItemOnce_data();
    void severalThreadsMakeEveryItemOnce();
    void twoClaimsOfOneItemMeet_data();
    void twoClaimsOfOneItemMeet();
    void anItemThatThrowsIsReportedToTheCaller_data();
    void anItemThatThrowsIsReportedToTheCaller();
    void itemsPassedOverAfterTheyWereMadeAreDropped();
};

namespace {

using namespace std::chrono_literals;

// Holds a claim of one item at the claim hook until another claim of the same item has been
// made, so that the two meet every time rather than now and then. Either a reading thread is
// held until the caller has made the item, or the caller is held until a reading thread has
// made it (the thread itself held first until the caller comes, so that it cannot be done
// before the caller starts its claim).
struct ClaimMeeting {
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline qsizetype item = -1;
    static inline bool callerSecond = false;  // the caller is the one held until the thread made it
    static inline std::thread::id caller;
    static inline bool threadHeld = false;  // a reading thread waits at its claim of `item`
    static inline bool callerHeld = false;
    static inline int made = 0;  // times `item` was made
    static inline bool threadPassed = false;
    static inline bool callerPassed = false;

    static void reset(qsizetype i, bool callerIsSecond)
    {
        const std::lock_guard lock(mutex);
        item = i;
        callerSecond = callerIsSecond;
        caller = std::this_thread::get_id();
        threadHeld = callerHeld = threadPassed = callerPassed = false;
        made = 0;
    }

    static void madeItem(qsizetype i)
    {
        const std::lock_guard lock(mutex);
        if (i == item)
            ++made;
        changed.notify_all();
    }

    static void atClaim(qsizetype i)
    {
        std::unique_lock lock(mutex);
        if (i != item)
            return;
        if (std::this_thread::get_id() == caller) {
            if (!callerSecond || callerPassed)
                return;
            callerPassed = true;
            callerHeld = true;
            changed.notify_all();
            changed.wait_for(lock, 20s, [] { return made > 0; });
        } else {
            if (threadPassed)
                return;
            threadPassed = true;
            threadHeld = true;
            changed.notify_all();
            if (callerSecond)
                changed.wait_for(lock, 20s, [] { return callerHeld; });
            else
                changed.wait_for(lock, 20s, [] { return made > 0; });
        }
    }
};

// Holds the reading thread in the first item it makes until open() (the caller then makes
// what it takes itself), or lets it make every item before the first take.
struct ThreadGate {
    explicit ThreadGate(bool threadFirst) : threadFirst(threadFirst), release(threadFirst) {}

    // At the start of making an item.
    void pass()
    {
        std::unique_lock lock(mutex);
        if (std::this_thread::get_id() != caller) {
            threadWaits = true;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
        }
        ++madeTotal;
        changed.notify_all();
    }

    // Waits until the thread has made all `count` items, or waits in its first one.
    bool started(qsizetype count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 20s, [&] { return threadFirst ? madeTotal == count : threadWaits; });
    }

    void open()
    {
        const std::lock_guard lock(mutex);
        release = true;
        changed.notify_all();
    }

    const bool threadFirst;
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool release;  // under mutex
    bool threadWaits = false;
    qsizetype madeTotal = 0;
};

}  // namespace

void ReadAheadTest::takenItemsAreTheOnesAskedFor_data()
{
    QTest::addColumn<QList<qsizetype>>("taken");
    // true: the thread has made every item before the first take; false: it is held in item 0
    // for the whole run, and the caller makes what it takes itself.
    QTest::addColumn<bool>("threadFirst");
    QTest::newRow("all, made by the thread") << QList<qsizetype>{0, 1, 2, 3, 4, 5} << true;
    QTest::newRow("item 1 passed over, after the thread made it") << QList<qsizetype>{0, 2, 3} << true;
    QTest::newRow("the first two passed over, after the thread made them") << QList<qsizetype>{2, 3, 5} << true;
    QTest::newRow("the thread held back, made by the caller") << QList<qsizetype>{1, 2, 3} << false;
    QTest::newRow("the thread held back, every other item passed over") << QList<qsizetype>{1, 3, 5} << false;
}

void ReadAheadTest::takenItemsAreTheOnesAskedFor()
{
    QFETCH(QList<qsizetype>, taken);
    QFETCH(bool, threadFirst);
    constexpr qsizetype count = 6;
    std::array<std::atomic<int>, count> made{};
    ThreadGate gate(threadFirst);
    const auto make = [&](qsizetype i) {
        gate.pass();
        ++made[std::size_t(i)];
        return QStringLiteral("item %1").arg(i);
    };
    {
        ReadAhead<QString> ahead(count, make, [](const QString& s) { return s.size(); });
        QVERIFY(gate.started(count));
        for (qsizetype i : taken)
            QCOMPARE(ahead.take(i), QStringLiteral("item %1").arg(i));
        gate.open();
    }
    // No item was made twice, and none that the caller passed over before the thread reached
    // it (the thread may make those after the last one taken before it ends).
    for (qsizetype i = 0; i < count; ++i) {
        const int times = made[std::size_t(i)].load();
        const bool passedOver = !threadFirst && i != 0 && i < taken.last() && !taken.contains(i);
        const bool needed = threadFirst || i == 0 || taken.contains(i);
        QVERIFY2(passedOver ? times == 0 : needed ? times == 1 : times <= 1,
                 qPrintable(QStringLiteral("item %1 made %2 times").arg(i).arg(times)));
    }
}

void ReadAheadTest::severalThreadsMakeEveryItemOnce_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("step");  // every step-th item is taken, the others passed over
    QTest::newRow("three threads, every item") << 3 << 1;
    QTest::newRow("three threads, every third item") << 3 << 3;
    QTest::newRow("one thread, every item") << 1 << 1;
}

// With several threads (and the caller) making items side by side, and items a little
// different in the time they take, each item taken is the one asked for and none is made twice.
void ReadAheadTest::severalThreadsMakeEveryItemOnce()
{
    QFETCH(int, threads);
    QFETCH(int, step);
    constexpr qsizetype count = 400;
    std::array<std::atomic<int>, count> made{};
    {
        ReadAhead<QString> ahead(
            count,
            [&](qsizetype i) {
                ++made[std::size_t(i)];
                if (i % 7 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                return QStringLiteral("item %1").arg(i);
            },
            [](const QString& s) { return s.size(); }, 4, qsizetype(1) << 20, threads);
        for (qsizetype i = 0; i < count; i += step)
            QCOMPARE(ahead.take(i), QStringLiteral("item %1").arg(i));
    }
    for (qsizetype i = 0; i < count; ++i)
        QVERIFY2(made[std::size_t(i)].load() <= 1 && (i % step != 0 || made[std::size_t(i)].load() == 1),
                 qPrintable(QStringLiteral("item %1 made %2 times").arg(i).arg(made[std::size_t(i)].load())));
}

void ReadAheadTest::twoClaimsOfOneItemMeet_data()
{
    QTest::addColumn<bool>("callerSecond");
    QTest::newRow("a reading thread claims an item the caller has just claimed") << false;
    QTest::newRow("the caller claims an item a reading thread has just claimed") << true;
}

// Two claims of one item meet: the later one must see that the item is taken and move on, so
// that the item is made once and the caller gets it.
void ReadAheadTest::twoClaimsOfOneItemMeet()
{
    QFETCH(bool, callerSecond);
    constexpr qsizetype count = 10;
    constexpr qsizetype met = 3;
    ClaimMeeting::reset(met, callerSecond);
    std::array<std::atomic<int>, count> made{};
    {
        ReadAhead<QString, ClaimMeeting> ahead(
            count,
            [&](qsizetype i) {
                ++made[std::size_t(i)];
                ClaimMeeting::madeItem(i);
                return QStringLiteral("item %1").arg(i);
            },
            [](const QString& s) { return s.size(); }, 4, qsizetype(1) << 20, 1);
        {
            // The thread has made the items before and waits at its claim of the one after.
            std::unique_lock lock(ClaimMeeting::mutex);
            QVERIFY(ClaimMeeting::changed.wait_for(lock, 20s, [] { return ClaimMeeting::threadHeld; }));
        }
        for (qsizetype i = 0; i < count; ++i)
            QCOMPARE(ahead.take(i), QStringLiteral("item %1").arg(i));
    }
    QVERIFY(callerSecond ? ClaimMeeting::callerHeld : true);
    for (qsizetype i = 0; i < count; ++i)
        QVERIFY2(made[std::size_t(i)].load() == 1,
                 qPrintable(QStringLiteral("item %1 made %2 times").arg(i).arg(made[std::size_t(i)].load())));
}

void ReadAheadTest::anItemThatThrowsIsReportedToTheCaller_data()
{
    QTest::addColumn<bool>("threadFirst");  // as in takenItemsAreTheOnesAskedFor
    QTest::addColumn<QList<qsizetype>>("taken");
    QTest::newRow("made by the thread") << true << QList<qsizetype>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("made by the thread, one that threw passed over") << true << QList<qsizetype>{0, 2, 3, 5, 6, 7};
    QTest::newRow("made by the caller") << false << QList<qsizetype>{1, 2, 3, 4, 5, 6, 7};
}

// Making items 2 and 4 throws (no memory for a huge file): the exception comes out of take()
// for that item, wherever it was made, and every other item is there as before.
void ReadAheadTest::anItemThatThrowsIsReportedToTheCaller()
{
    QFETCH(bool, threadFirst);
    QFETCH(QList<qsizetype>, taken);
    constexpr qsizetype count = 8;
    ThreadGate gate(threadFirst);
    const auto make = [&](qsizetype i) {
        gate.pass();
        if (i == 2 || i == 4)
            throw std::bad_alloc();
        return QStringLiteral("item %1").arg(i);
    };
    QStringList got;
    {
        ReadAhead<QString> ahead(count, make, [](const QString& s) { return s.size(); });
        QVERIFY(gate.started(count));
        for (qsizetype i : taken) {
            try {
                got << ahead.take(i);
            } catch (const std::bad_alloc&) {
                got << QStringLiteral("no memory for %1").arg(i);
            }
        }
        gate.open();
    }
    QStringList expected;
    for (qsizetype i : taken)
        expected << (i == 2 || i == 4 ? QStringLiteral("no memory for %1") : QStringLiteral("item %1")).arg(i);
    QCOMPARE(got, expected);
}

// Items the thread has made and the caller passes over are dropped, and their weight no longer
// counts against how far the thread may go ahead: the later items are made before the caller
// asks for them (by the thread, or by the caller while it waits for an item the thread is
// still on). Right after a gap the caller may have to make the item when it asks for it: the
// thread may not have gone past the gap yet.
void ReadAheadTest::itemsPassedOverAfterTheyWereMadeAreDropped()
{
    using Item = std::shared_ptr<const QString>;
    constexpr qsizetype count = 60;
    const std::set<qsizetype> passedOver{1, 2, 3, 20, 21, 40};
    std::mutex mutex;
    std::condition_variable changed;
    std::array<bool, count> made{};
    std::array<std::weak_ptr<const QString>, count> items;
    const auto madeAhead = [&](qsizetype i) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 20s, [&] { return made[std::size_t(i)]; });
    };
    const auto kept = [&](qsizetype i) {
        const std::lock_guard lock(mutex);
        return !items[std::size_t(i)].expired();
    };
    // At most four items (of weight 1) ahead by weight.
    ReadAhead<Item> ahead(
        count,
        [&](qsizetype i) {
            Item item = std::make_shared<const QString>(QStringLiteral("item %1").arg(i));
            const std::lock_guard lock(mutex);
            items[std::size_t(i)] = item;
            made[std::size_t(i)] = true;
            changed.notify_all();
            return item;
        },
        [](const Item&) { return qsizetype(1); }, 8, 4);
    QVERIFY(madeAhead(3));  // 0 to 3: as far as the weight lets the thread go
    for (qsizetype i = 0; i < count; ++i) {
        if (passedOver.count(i))
            continue;
        if (!passedOver.count(i - 1))
            QVERIFY2(madeAhead(i), qPrintable(QStringLiteral("item %1 was not made ahead").arg(i)));
        QCOMPARE(*ahead.take(i), QStringLiteral("item %1").arg(i));
    }
    for (qsizetype p : passedOver)
        QTRY_VERIFY2_WITH_TIMEOUT(!kept(p), qPrintable(QStringLiteral("item %1 is kept after it was passed over").arg(p)),
                                  20000);
}

QTEST_GUILESS_MAIN(ReadAheadTest)
#include "tst_read_ahead.moc"
