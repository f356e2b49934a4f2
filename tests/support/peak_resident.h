#pragma once
// The most memory the process holds while `body` runs, beyond what it held before: sampled on
// a thread of its own from the system's count of the process's resident pages (-1 where the
// system gives none).

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

template <class F>
qint64 peakResidentDuring(F&& body)
{
    const auto resident = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return qint64(-1);
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields.at(1).toLongLong() * 4096 : qint64(-1);
    };
    const qint64 before = resident();
    std::atomic<qint64> peak = before;
    std::atomic<bool> done = false;
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), resident());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    body();
    peak = std::max(peak.load(), resident());
    done = true;
    sampler.join();
    return before < 0 ? -1 : peak - before;
}
