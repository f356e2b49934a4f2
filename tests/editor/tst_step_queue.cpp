#include "editor/step_queue.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QHash>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <system_error>

#include <memory>
#include <vector>

using namespace vx;

// The steps on the files of tabs run one at a time, and what arrives while one goes on runs
// after it, in the order it came: nothing dropped, nothing run twice, nothing run inside
// another step. Cancel reaches the one step it was given for.
class StepQueueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workRunsInTheOrderItCame_data();
    void workRunsInTheOrderItCame();
    void cancelStopsItsOwnStepAlone_data();
    void cancelStopsItsOwnStepAlone();
    void theWindowAnswersBetweenTwoWaitingWorks();
    void aWaitForAThreadEndsWhenNoneCanBeHad_data();
    void aWaitForAThreadEndsWhenNoneCanBeHad();
};

namespace {

// A script of what arrives, and when. Items stand apart, separated by blanks:
//   a         work "a" arrives; it logs "a" when it runs
//   a{ ... }  work "a" arrives; when it runs it logs "a", asks a question (the event loop
//             turns) while the items inside arrive, and logs "a." as it ends
//   S[ ... ]  a step "S" begins where it stands (a load or a save the user began, not given
//             to the queue); it logs "S", turns the event loop while the items inside
//             arrive, and logs "S." as it ends
//   !a        the window that gave work "a" goes away
// Items at the top arrive one after the other without the event loop turning between them.
struct Item {
    enum Kind { Work, Question, Step, Gone } kind = Work;
    QString name;
    QList<Item> inner;
};

QList<Item> parse(const QStringList& tokens, qsizetype& at)
{
    QList<Item> items;
    while (at < tokens.size()) {
        const QString t = tokens.at(at++);
        if (t == QLatin1String("}") || t == QLatin1String("]"))
            break;
        Item item;
        if (t.startsWith(u'!')) {
            item.kind = Item::Gone;
            item.name = t.mid(1);
        } else if (t.endsWith(u'{') || t.endsWith(u'[')) {
            item.kind = t.endsWith(u'{') ? Item::Question : Item::Step;
            item.name = t.chopped(1);
            item.inner = parse(tokens, at);
        } else {
            item.name = t;
        }
        items.append(item);
    }
    return items;
}

class Player {
public:
    QStringList log;
    StepQueue queue;

    void play(const QString& script)
    {
        qsizetype at = 0;
        for (const Item& item : parse(script.split(u' ', Qt::SkipEmptyParts), at))
            arrive(item);
    }

private:
    QHash<QString, std::shared_ptr<QObject>> windows_;

    QObject* window(const QString& name)
    {
        std::shared_ptr<QObject>& w = windows_[name];
        if (!w)
            w = std::make_shared<QObject>();
        return w.get();
    }

    void arrive(const Item& item)
    {
        switch (item.kind) {
        case Item::Work:
            queue.run(window(item.name), [this, name = item.name] { log.append(name); });
            break;
        case Item::Question:
            queue.run(window(item.name), [this, item] {
                log.append(item.name);
                turn(item.inner);
                log.append(item.name + u'.');
            });
            break;
        case Item::Step: {
            const StepQueue::Step step(queue);
            log.append(item.name);
            turn(item.inner);
            log.append(item.name + u'.');
            break;
        }
        case Item::Gone:
            windows_[item.name].reset();
            break;
        }
    }

    // The event loop turns (a question, or the wait for a thread) while the items arrive.
    void turn(const QList<Item>& items)
    {
        QEventLoop loop;
        for (const Item& item : items)
            QMetaObject::invokeMethod(&loop, [this, item] { arrive(item); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        loop.exec();
    }
};

}  // namespace

void StepQueueTest::workRunsInTheOrderItCame_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("nothing going on: at once") << "a b" << QStringList{"a", "b"};
    QTest::newRow("arriving during a step: after it") << "S[ a b ] c" << QStringList{"S", "S.", "a", "b", "c"};
    QTest::newRow("arriving as a step ends: behind what waited")
        << "S[ a ] b" << QStringList{"S", "S.", "a", "b"};
    QTest::newRow("arriving during a step within a step: after the outer one")
        << "S[ T[ a ] ] b" << QStringList{"S", "T", "T.", "S.", "a", "b"};
    QTest::newRow("a step begun while work waits: the work runs after it, not within")
        << "S[ a ] T[ b ] c" << QStringList{"S", "S.", "T", "T.", "a", "b", "c"};
    QTest::newRow("arriving during the question of work that ran at once")
        << "a{ b c }" << QStringList{"a", "a.", "b", "c"};
    QTest::newRow("arriving during the question of the last work that waited")
        << "S[ a{ b } ]" << QStringList{"S", "S.", "a", "a.", "b"};
    QTest::newRow("arriving during a question: behind all that waited before")
        << "S[ a{ c } b ]" << QStringList{"S", "S.", "a", "a.", "b", "c"};
    QTest::newRow("questions within questions")
        << "S[ a{ b{ d } e } c ]" << QStringList{"S", "S.", "a", "a.", "c", "b", "b.", "e", "d"};
    QTest::newRow("a step begun during a question: work waits for both")
        << "a{ b T[ c ] }" << QStringList{"a", "T", "T.", "a.", "b", "c"};
    QTest::newRow("the window of waiting work went away: left out")
        << "S[ a b !a c ]" << QStringList{"S", "S.", "b", "c"};
}

void StepQueueTest::workRunsInTheOrderItCame()
{
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    Player player;
    player.play(script);
    QTRY_VERIFY(!player.queue.busy());
    QCoreApplication::processEvents();
    QCOMPARE(player.log, log);
    QVERIFY(!player.queue.running());
}

void StepQueueTest::cancelStopsItsOwnStepAlone_data()
{
    QTest::addColumn<int>("depth");      // steps within each other
    QTest::addColumn<int>("cancelled");  // which one, from the outermost; -1: one that is over
    QTest::newRow("a step alone") << 1 << 0;
    QTest::newRow("a load within a save") << 2 << 1;
    QTest::newRow("the save around a load") << 2 << 0;
    QTest::newRow("the middle one of three") << 3 << 1;
    QTest::newRow("a step that is over") << 2 << -1;
}

void StepQueueTest::cancelStopsItsOwnStepAlone()
{
    QFETCH(int, depth);
    QFETCH(int, cancelled);
    StepQueue queue;
    quint64 over = 0;
    {
        const StepQueue::Step ended(queue);
        over = ended.id();
    }
    std::vector<std::unique_ptr<StepQueue::Step>> steps;
    for (int i = 0; i < depth; ++i)
        steps.push_back(std::make_unique<StepQueue::Step>(queue));
    queue.cancel(cancelled >= 0 ? steps.at(cancelled)->id() : over);
    for (int i = 0; i < depth; ++i)
        QCOMPARE(steps.at(i)->stop().load(), i == cancelled);
    // A step begun later has a stop of its own.
    const StepQueue::Step later(queue);
    QVERIFY(!later.stop());
}

// Much work that waited for a step (the files of two hundred starts) runs one piece at a turn
// of the event loop: what the window was given meanwhile (a paint, a key) comes between two.
void StepQueueTest::theWindowAnswersBetweenTwoWaitingWorks()
{
    StepQueue queue;
    QStringList log;
    {
        const StepQueue::Step step(queue);
        for (const QString name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            queue.run(nullptr, [&log, name] {
                log.append(name);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [&log] { log.append(QStringLiteral("turn")); },
                    Qt::QueuedConnection);
            });
        }
    }
    QTRY_VERIFY(!queue.busy());
    QCoreApplication::processEvents();
    QCOMPARE(log, (QStringList{"a", "turn", "b", "turn", "c", "turn"}));
}

// The work of a step runs on a thread of its own while the event loop turns until its future
// ends; where the system gives no thread, it runs in place, and the wait ends as it would.
void StepQueueTest::aWaitForAThreadEndsWhenNoneCanBeHad_data()
{
    QTest::addColumn<bool>("threadsToBeHad");
    QTest::newRow("a thread") << true;
    QTest::newRow("no thread") << false;
}

void StepQueueTest::aWaitForAThreadEndsWhenNoneCanBeHad()
{
    QFETCH(bool, threadsToBeHad);
    const ThreadMaker noThread = [](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    // On a thread, the work waits until the waiter is in its event loop: it never runs in place.
    QSemaphore waiting;
    bool waited = false;
    QThread* ranOn = nullptr;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(startOnThreadOrHere(
        [&] {
            if (threadsToBeHad)
                waited = waiting.tryAcquire(1, 30000);
            ranOn = QThread::currentThread();
        },
        threadsToBeHad ? ThreadMaker{} : noThread));
    if (!watcher.isFinished()) {
        QTimer::singleShot(0, &loop, [&] { waiting.release(); });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);  // (a bound: the test fails below)
        loop.exec();
    }
    QVERIFY(watcher.isFinished());
    watcher.waitForFinished();
    QCOMPARE(ranOn != QThread::currentThread(), threadsToBeHad);
    QCOMPARE(waited, threadsToBeHad);
}

QTEST_GUILESS_MAIN(StepQueueTest)
#include "tst_step_queue.moc"
