#include "editor/step_queue.h"

#include <QFutureInterface>

#include <system_error>
#include <thread>
#include <utility>

namespace vx {

QFuture<void> startOnThreadOrHere(std::function<void()> work, const ThreadMaker& makeThread)
{
    QFutureInterface<void> done;
    done.reportStarted();
    const QFuture<void> future = done.future();
    auto body = [done, work]() mutable {
        work();
        done.reportFinished();
    };
    try {
        if (makeThread)
            makeThread(body);
        else
            std::thread(body).detach();
    } catch (const std::system_error&) {
        body();  // no thread to be had: the work runs here, and the caller waits meanwhile
    }
    return future;
}

StepQueue::StepQueue(QObject* parent) : QObject(parent) {}

StepQueue::~StepQueue() = default;

StepQueue::Step::Step(StepQueue& queue) : queue_(queue), id_(++queue.lastId_)
{
    const bool first = queue_.live_.isEmpty();
    queue_.live_.append(this);
    if (first)
        Q_EMIT queue_.runningChanged(true);
}

StepQueue::Step::~Step()
{
    queue_.live_.removeOne(this);
    if (!queue_.live_.isEmpty())
        return;
    Q_EMIT queue_.runningChanged(false);
    // What waited runs from the event loop, after the handler that ran this step has ended;
    // what arrives until then goes behind it.
    if (!queue_.waiting_.isEmpty() && !queue_.runQueued_) {
        queue_.runQueued_ = true;
        QMetaObject::invokeMethod(&queue_, &StepQueue::runWaiting, Qt::QueuedConnection);
    }
}

bool StepQueue::run(QObject* context, std::function<void()> work)
{
    if (busy()) {
        waiting_.append({context, context != nullptr, std::move(work)});
        return false;
    }
    const Step step(*this);
    work();
    return true;
}

void StepQueue::cancel(quint64 id)
{
    for (Step* s : std::as_const(live_)) {
        if (s->id_ == id)
            s->stop_ = true;
    }
}

void StepQueue::runWaiting()
{
    runQueued_ = false;
    // One at a time, in order, each a step of its own: what arrives while one runs (during
    // its questions, or while it reads a large file) goes behind the rest. The event loop
    // turns between two of them (the step's end queues the next), so that many waiting (the
    // files of two hundred starts) never hold the window together.
    while (!running() && !waiting_.isEmpty()) {
        const Waiting next = waiting_.takeFirst();
        if (next.bound && !next.context)
            continue;
        const Step step(*this);
        next.work();
        break;
    }
}

}  // namespace vx
