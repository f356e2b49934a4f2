#include "app/ui/busy_instance_window.h"
#include "platform/single_instance.h"
#include "support/program_files.h"

#include <QApplication>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

// A start that finds the program running while the running program does not answer: it
// waits, says so in a small window after a few seconds, and hands its files over once the
// running program answers; it never becomes a second instance while that one lives.

namespace {

// The running instance, on a thread of its own, so that the test can hold it as a long task
// or a debugger holds the program.
class RunningInstance {
public:
    RunningInstance(const QString& id, const QString& lock)
    {
        thread_.start();
        context_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &context_,
            [&] {
                instance_ = new vx::SingleInstance(id, lock);
                listening_ = instance_->listen();
                QObject::connect(instance_, &vx::SingleInstance::parametersReceived, &context_,
                                 [this](const QStringList& p) {
                                     QMutexLocker locked(&mutex_);
                                     received_.append(p);
                                 });
            },
            Qt::BlockingQueuedConnection);
    }
    ~RunningInstance()
    {
        gate_.release(100);
        QMetaObject::invokeMethod(&context_, [this] { delete instance_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool listening() const { return listening_; }
    // Holds the instance's thread until release(); with `thenEnd`, the instance ends then
    // without having taken any of the connections that came meanwhile.
    void hold(bool thenEnd = false)
    {
        QMetaObject::invokeMethod(&context_, [this, thenEnd] {
            held_.release();
            gate_.acquire();
            if (thenEnd) {
                delete instance_;
                instance_ = nullptr;
            }
        });
        held_.acquire();
    }
    void release() { gate_.release(); }
    QList<QStringList> received() const
    {
        QMutexLocker locked(&mutex_);
        return received_;
    }

private:
    QThread thread_;
    QObject context_;
    vx::SingleInstance* instance_ = nullptr;
    bool listening_ = false;
    QSemaphore gate_, held_;
    mutable QMutex mutex_;
    QList<QStringList> received_;
};

TBusyInstanceWindow* busyWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TBusyInstanceWindow*>(w); b && b->isVisible())
            return b;
    return nullptr;
}


}  // namespace

class BusyInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void filesWaitForTheBusyInstanceAndGoOnceItAnswers();
    void cancelEndsTheStartAndNothingIsHandedOver();
    void aStartTakesOverWhenTheRunningOneEndsMeanwhile();

private:
    // Runs a start's hand-over of `files`; `whileBusy` runs once the busy window shows.
    HandOverOutcome handOver(const QStringList& files, const std::function<void(TBusyInstanceWindow*)>& whileBusy);

    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<vx::SingleInstance> guard;  // the start's
    QString id, lock;
    QStringList lines;
    QStringList seen;  // what was on the screen while the window showed
};

void BusyInstanceTest::init()
{
    program = std::make_unique<QTemporaryDir>();
    QVERIFY(program->isValid());
    QVERIFY(writeTestFile(program->filePath(QStringLiteral("data/lists.dat")), "kept as it is\r\n"));
    id = vx::SingleInstance::identifierFor(program->path());
    lock = vx::SingleInstance::lockFileFor(program->path());
    lines = QStringList(1300);
    lines[68] = QStringLiteral("Abbrechen");
    lines[1248] = QStringLiteral("T1248");
    lines[1249] = QStringLiteral("T1249");
    lines[1250] = QStringLiteral("~1250");  // a free line keeps the English text
    seen.clear();
}

void BusyInstanceTest::cleanup()
{
    guard.reset();
    program.reset();
}

HandOverOutcome BusyInstanceTest::handOver(const QStringList& files,
                                           const std::function<void(TBusyInstanceWindow*)>& whileBusy)
{
    guard = std::make_unique<vx::SingleInstance>(id, lock);
    if (guard->listen()) {
        seen << QStringLiteral("found no running instance");
        return HandOverOutcome::BecameInstance;
    }
    QTimer watch;
    bool acted = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TBusyInstanceWindow* window = busyWindow();
        if (!window || acted)
            return;
        acted = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                seen << w->objectName();
        whileBusy(window);
    });
    watch.start(20);
    return HandOverToRunningInstance(*guard, files, lines);
}

void BusyInstanceTest::filesWaitForTheBusyInstanceAndGoOnceItAnswers()
{
    RunningInstance running(id, lock);
    QVERIFY(running.listening());
    const QMap<QString, QByteArray> before = folderTree(program->path());
    const QStringList files{QStringLiteral("/mod/a.d"), QStringLiteral("/mod/\u00e4 b.d")};

    running.hold();
    QStringList texts;
    bool enterKeptIt = false;
    QList<QStringList> receivedMeanwhile{{QStringLiteral("unset")}};
    QMap<QString, QByteArray> folderMeanwhile;
    const HandOverOutcome outcome = handOver(files, [&](TBusyInstanceWindow* window) {
        texts << window->windowTitle() << window->Label1->text() << window->Label2->text() << window->Button1->text();
        QTest::keyClick(window, Qt::Key_Return);  // Enter gives nothing up
        enterKeptIt = window->isVisible();
        receivedMeanwhile = running.received();
        folderMeanwhile = folderTree(program->path());
        running.release();
    });
    QCOMPARE(int(outcome), int(HandOverOutcome::HandedOver));
    // Only the busy window came up; the program folder was left as it was.
    QCOMPARE(seen, QStringList{QStringLiteral("BusyInstanceWindow")});
    QCOMPARE(texts, (QStringList{QStringLiteral("T1248"), QStringLiteral("T1249"),
                                 QStringLiteral("The files will open in it as soon as it answers. Cancel ends this "
                                                "start without opening them."),
                                 QStringLiteral("Abbrechen")}));
    QVERIFY(enterKeptIt);
    QCOMPARE(receivedMeanwhile, QList<QStringList>{});
    QCOMPARE(folderMeanwhile, before);
    QCOMPARE(folderTree(program->path()), before);
    QTRY_COMPARE(running.received(), QList<QStringList>{files});
    QVERIFY(!busyWindow());
}

// Cancel (Escape, as the button) ends the start; the files are not handed over when the
// running program answers later.
void BusyInstanceTest::cancelEndsTheStartAndNothingIsHandedOver()
{
    RunningInstance running(id, lock);
    QVERIFY(running.listening());
    running.hold();
    const HandOverOutcome outcome = handOver({QStringLiteral("/mod/cancelled.d")}, [](TBusyInstanceWindow* window) {
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QCOMPARE(int(outcome), int(HandOverOutcome::Cancelled));
    QCOMPARE(seen, QStringList{QStringLiteral("BusyInstanceWindow")});
    QVERIFY(!busyWindow());
    running.release();

    // A later start's file comes through, and it alone.
    const QStringList later{QStringLiteral("/mod/later.d")};
    vx::HandOver next(id, later);
    QSignalSpy delivered(&next, &vx::HandOver::delivered);
    next.start();
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 10000);
    QTRY_COMPARE(running.received(), QList<QStringList>{later});
}

// The running program ends while the start waits: the start is the instance then.
void BusyInstanceTest::aStartTakesOverWhenTheRunningOneEndsMeanwhile()
{
    RunningInstance running(id, lock);
    QVERIFY(running.listening());
    running.hold(true);
    const HandOverOutcome outcome =
        handOver({QStringLiteral("/mod/a.d")}, [&](TBusyInstanceWindow*) { running.release(); });
    QCOMPARE(int(outcome), int(HandOverOutcome::BecameInstance));
    QCOMPARE(seen, QStringList{QStringLiteral("BusyInstanceWindow")});  // it waited first
    QVERIFY(!busyWindow());
    QCOMPARE(running.received(), QList<QStringList>{});
    // The lock and the channel are this start's now.
    QVERIFY(guard->isListening());
    vx::SingleInstance again(id, lock);
    QVERIFY(!again.listen());
}

QTEST_MAIN(BusyInstanceTest)
#include "tst_busy_instance.moc"
