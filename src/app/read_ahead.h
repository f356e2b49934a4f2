#pragma once
// Reading ahead: the items of a list (files, as a rule) are made on a thread of their own
// while the caller works through the list in order, so that the work on one item and the
// reading of the next go on at the same time. Items are taken in list order by whoever comes
// first: the thread, or the caller, which makes the item it needs itself when nobody has taken
// it yet, and makes the next free one rather than wait while the thread is still on the one it
// needs. All stay at most a few items (and a set weight, e.g. bytes) ahead of the caller.
// Where making an item is more work than what the caller does with it, more threads can make
// items side by side.
//
// An exception thrown while an item is made (std::bad_alloc for a file too large for the
// memory there is) is kept with the item and thrown again by take(), on the caller's thread,
// as if the caller had made the item itself; the threads go on with the next items.
//
// The constructor throws std::system_error when the system gives no thread at all (with fewer
// threads than asked for it goes on with those it got); the caller then makes every item in
// its turn itself (startReadingAhead() below does both).

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vx {

// Called by whoever is about to claim item `index`, between reading the next free item and
// claiming it. The tests hold a thread there to make two claims of one item meet.
struct NoReadAheadHook {
    static void atClaim(qsizetype) {}
};

template <class T, class Hook = NoReadAheadHook>
class ReadAhead {
public:
    // `make(i)` makes item i; it is called on either thread, for each item at most once.
    // `weight` is what an item counts against `maxWeightAhead`; `threads` make items besides
    // the caller.
    ReadAhead(qsizetype count, std::function<T(qsizetype)> make, std::function<qsizetype(const T&)> weight,
              qsizetype maxItemsAhead = 8, qsizetype maxWeightAhead = qsizetype(16) << 20, int threads = 1)
        : count_(count), make_(std::move(make)), weight_(std::move(weight)), maxItemsAhead_(maxItemsAhead),
          maxWeightAhead_(maxWeightAhead), slots_(std::size_t(count))
    {
        threads_.reserve(std::size_t(std::max(threads, 1)));
        threads_.emplace_back([this] { run(); });  // throws when there is no thread to be had
        for (int t = 1; t < threads; ++t) {
            try {
                threads_.emplace_back([this] { run(); });
            } catch (const std::system_error&) {
                break;  // on with the threads there are
            }
        }
    }
    ~ReadAhead()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_.store(true);
        }
        changed_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Item `index`; throws what making it threw. Items are taken in increasing order, by one
    // caller. An item passed over (one the caller has no use for) is not made when nobody has
    // taken it yet; one already made, or being made, is dropped and its weight given back.
    T take(qsizetype index)
    {
        Slot& slot = slots_[std::size_t(index)];
        bool mine = false;
        for (qsizetype next = nextToTake_.load(); next <= index;) {
            Hook::atClaim(index);
            if (nextToTake_.compare_exchange_weak(next, index + 1)) {
                mine = true;
                break;
            }
        }
        passOver(done_.load(), index);

        T item;
        std::exception_ptr error;
        if (mine) {
            try {
                item = make_(index);
            } catch (...) {
                error = std::current_exception();
            }
        } else {
            while (slot.state.load(std::memory_order_acquire) != Made) {
                if (makeNext())
                    continue;
                std::unique_lock lock(mutex_);
                callerWaits_ = true;
                changed_.wait(lock, [&] { return slot.state.load(std::memory_order_acquire) == Made; });
                callerWaits_ = false;
            }
            item = std::move(slot.item);
            slot.item = T();
            error = std::exchange(slot.error, nullptr);
            weightAhead_ -= slot.weight;
        }
        {
            const std::lock_guard lock(mutex_);
            done_ = index + 1;
            if (threadsWaiting_ > 0 && roomToGoOn(nextToTake_.load()))
                changed_.notify_all();
        }
        if (error)
            std::rethrow_exception(error);
        return item;
    }

private:
    // A slot is Open until the item is in it (Made) or the caller has passed it over; whoever
    // comes second of the one who made it and the caller passing it over drops the item.
    enum SlotState : int { Open = 0, Made = 1, PassedOver = 2 };
    struct Slot {
        std::atomic<int> state{Open};
        T item;
        std::exception_ptr error;
        qsizetype weight = 0;
    };

    bool roomAhead(qsizetype next) const
    {
        return next - done_.load() < maxItemsAhead_ && weightAhead_.load() < maxWeightAhead_;
    }
    // A thread that went as far ahead as it may goes on once the caller has taken half of what
    // was made, so that it is woken once for several items rather than for every one.
    bool roomToGoOn(qsizetype next) const
    {
        return next - done_.load() <= maxItemsAhead_ / 2 && weightAhead_.load() <= maxWeightAhead_ / 2;
    }

    // An item made and not wanted: it goes, and its weight no longer counts.
    void drop(Slot& slot)
    {
        weightAhead_ -= slot.weight;
        slot.item = T();
        slot.error = nullptr;
    }

    // Items [from, to) are passed over by the caller.
    void passOver(qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            Slot& slot = slots_[std::size_t(i)];
            if (slot.state.exchange(PassedOver, std::memory_order_acq_rel) == Made)
                drop(slot);
        }
    }

    // Takes the next item nobody has taken and makes it into its slot. False when there is
    // none, or when it would go too far ahead of the caller.
    bool makeNext()
    {
        qsizetype i = nextToTake_.load();
        do {
            if (i >= count_ || !roomAhead(i))
                return false;
            Hook::atClaim(i);
        } while (!nextToTake_.compare_exchange_weak(i, i + 1));
        Slot& slot = slots_[std::size_t(i)];
        try {
            slot.item = make_(i);
            slot.weight = weight_(slot.item);
        } catch (...) {
            slot.item = T();
            slot.weight = 0;
            slot.error = std::current_exception();
        }
        weightAhead_ += slot.weight;
        int open = Open;
        if (!slot.state.compare_exchange_strong(open, Made, std::memory_order_acq_rel)) {
            // Passed over while it was made.
            drop(slot);
            return true;
        }
        const std::lock_guard lock(mutex_);
        if (callerWaits_)
            changed_.notify_all();
        return true;
    }

    void run()
    {
        while (!stop_.load()) {
            if (makeNext())
                continue;
            std::unique_lock lock(mutex_);
            if (nextToTake_.load() >= count_)
                return;  // all taken
            ++threadsWaiting_;
            changed_.wait(lock, [&] { return stop_.load() || roomToGoOn(nextToTake_.load()); });
            --threadsWaiting_;
        }
    }

    const qsizetype count_;
    const std::function<T(qsizetype)> make_;
    const std::function<qsizetype(const T&)> weight_;
    const qsizetype maxItemsAhead_;
    const qsizetype maxWeightAhead_;
    std::vector<Slot> slots_;                // by item; written by whoever took the item
    std::atomic<qsizetype> nextToTake_{0};   // items before it are taken (made, being made, or passed over)
    std::atomic<qsizetype> done_{0};         // items before it are handed out to the caller or passed over
    std::atomic<qsizetype> weightAhead_{0};  // weight made and neither handed out nor dropped
    std::mutex mutex_;
    std::condition_variable changed_;
    bool callerWaits_ = false;  // under mutex_
    int threadsWaiting_ = 0;    // under mutex_
    std::atomic<bool> stop_{false};  // set under mutex_
    std::vector<std::thread> threads_;  // started once everything they use is there
};

// Reads `count` items ahead into `ahead` (see ReadAhead) on `threads` threads, up to 8 items
// per thread ahead; `ahead` stays empty when the system gives no thread: the caller then makes
// every item in its turn.
template <class T>
void startReadingAhead(std::optional<ReadAhead<T>>& ahead, qsizetype count, std::function<T(qsizetype)> make,
                       std::function<qsizetype(const T&)> weight, int threads = 1)
{
    try {
        ahead.emplace(count, std::move(make), std::move(weight), 8 * qsizetype(std::max(threads, 1)),
                      qsizetype(16) << 20, threads);
    } catch (const std::system_error&) {
        // no thread
    }
}

}  // namespace vx
