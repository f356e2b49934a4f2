#pragma once
// One step at a time for the work on the files that tabs hold: a file read into a tab, a tab
// saved, Replace In Files, a tool writing a file. A step may turn the event loop while it goes
// on (a large file is read on a thread while the windows paint, a question waits for its
// answer); whatever arrives meanwhile (files handed over by a second start, a reload, a
// tool's write) waits, and runs once no step goes on, in the order it came, each as a step of
// its own. Every step has a stop of its own, so that the Cancel of one stops it alone. No
// windows here.

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>

namespace vx {

// Makes a thread that runs `body`, and lets it go; throws std::system_error when the system
// gives no thread (as std::thread does).
using ThreadMaker = std::function<void(std::function<void()> body)>;

// Runs `work` on a thread of its own, or here, before it returns, when no thread can be had:
// the future it returns ends when the work has, so a wait on it never waits for a thread that
// will not come. `makeThread` stands in for std::thread (tests give one that fails).
QFuture<void> startOnThreadOrHere(std::function<void()> work, const ThreadMaker& makeThread = {});

class StepQueue : public QObject {
    Q_OBJECT
public:
    explicit StepQueue(QObject* parent = nullptr);
    ~StepQueue() override;

    // A step, from its construction to its destruction. A step begun within another is part
    // of it: the work that waits runs after the outermost one.
    class Step {
    public:
        explicit Step(StepQueue& queue);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

        // Names the step for cancel(); never 0, never given twice.
        quint64 id() const { return id_; }
        // Turned on by cancel(id()) alone; the thread the step's work runs on reads it.
        const std::atomic<bool>& stop() const { return stop_; }

    private:
        friend class StepQueue;
        StepQueue& queue_;
        quint64 id_ = 0;
        std::atomic<bool> stop_ = false;
    };

    // A step goes on.
    bool running() const { return !live_.isEmpty(); }
    // A step goes on, or work waits for its turn: work given now would wait.
    bool busy() const { return running() || !waiting_.isEmpty(); }
    // Runs `work` as a step: at once when the queue is not busy (true), else after all that
    // came before it (false). Work whose `context` is gone by its turn does not run; work
    // given without one always does.
    bool run(QObject* context, std::function<void()> work);
    // Stops the step named `id`, which may be within others: they go on. Nothing when that
    // step is over.
    void cancel(quint64 id);

Q_SIGNALS:
    // The first step began (true) or the last one ended (false).
    void runningChanged(bool running);

private:
    void runWaiting();

    QList<Step*> live_;  // the steps going on, the innermost last
    struct Waiting {
        QPointer<QObject> context;
        bool bound = false;  // given with a context
        std::function<void()> work;
    };
    QList<Waiting> waiting_;  // in the order it came
    bool runQueued_ = false;
    quint64 lastId_ = 0;
};

}  // namespace vx
