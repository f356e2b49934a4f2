#include "editor/step_queue.h"

#include <utility>

namespace vx {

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
    // its questions, or while it reads a large file) goes behind the rest.
    while (!running() && !waiting_.isEmpty()) {
        const Waiting next = waiting_.takeFirst();
        if (next.bound && !next.context)
            continue;
        const Step step(*this);
        next.work();
    }
}

}  // namespace vx
