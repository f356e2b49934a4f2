#include "app/read_ahead.h"

#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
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
};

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
    std::atomic<int> madeTotal{0};
    std::mutex mutex;
    std::condition_variable changed;
    bool release = threadFirst;  // while false, the reading thread waits in the first item it makes
    bool threadWaits = false;
    const std::thread::id caller = std::this_thread::get_id();
    const auto make = [&](qsizetype i) {
        if (std::this_thread::get_id() != caller) {
            std::unique_lock lock(mutex);
            threadWaits = true;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
        }
        ++made[std::size_t(i)];
        ++madeTotal;
        changed.notify_all();
        return QStringLiteral("item %1").arg(i);
    };
    {
        ReadAhead<QString> ahead(count, make, [](const QString& s) { return s.size(); });
        {
            std::unique_lock lock(mutex);
            QVERIFY(changed.wait_for(lock, std::chrono::seconds(20),
                                     [&] { return threadFirst ? madeTotal.load() == count : threadWaits; }));
        }
        for (qsizetype i : taken)
            QCOMPARE(ahead.take(i), QStringLiteral("item %1").arg(i));
        const std::lock_guard lock(mutex);
        release = true;
        changed.notify_all();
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

QTEST_GUILESS_MAIN(ReadAheadTest)
#include "tst_read_ahead.moc"
