/*
 * Cuts '_'-separated names by byte, removes control and space characters, and times work in
 * minutes and seconds on one process-wide monotonic clock.
 */
#include "app/string_helpers.h"

#include <QElapsedTimer>

namespace vx {

QString GetStrOfIndex(const QString& str, int index)
{
    const QByteArray s = str.toUtf8();
    QByteArray result;
    // Walks the bytes from the right, counting segments: for "a_b_c", index 1 gives "c" and index
    // 2 gives "b", and a "__" run holds an empty segment.
    int counter = 1;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const char c = s.at(i);
        if (c == '_') {
            ++counter;
            continue;
        }
        if (index < counter)
            break;
        if (counter == index)
            result.prepend(c);
    }
    // After a break the counter is past the index, and otherwise it is the segment count, so an
    // index beyond the segments gives empty.
    if (index < 1 || index > counter)
        return {};
    return QString::fromUtf8(result);
}

QString GetStrDeleteLast(const QString& str)
{
    const QByteArray s = str.toUtf8();
    // Skips bytes up to the first '_' from the right, then the whole '_' run, then keeps the rest:
    // "a_b__c" gives "a_b", and a name without '_' gives empty.
    enum class State { Skipping, Separator, Keeping } state = State::Skipping;
    QByteArray result;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const char c = s.at(i);
        switch (state) {
        case State::Skipping:
            if (c == '_')
                state = State::Separator;
            break;
        case State::Separator:
            if (c != '_') {
                result.prepend(c);
                state = State::Keeping;
            }
            break;
        case State::Keeping:
            result.prepend(c);
            break;
        }
    }
    return QString::fromUtf8(result);
}

QString EraseNonPrintableFromString(const QString& str)
{
    QString out;
    out.reserve(str.size());
    for (QChar c : str) {
        if (c.unicode() >= 3 && c.unicode() <= 13)
            continue;
        out.append(c);
    }
    return out;
}

QString EraseVoidsFromString(const QString& str)
{
    QString out = str;
    out.remove(QLatin1Char(' '));
    return out;
}

bool AreStringsSame(const QString& s1, const QString& s2)
{
    return s1 == s2;
}

MinutesSeconds splitElapsed(std::int64_t elapsedMs)
{
    MinutesSeconds r;
    if (elapsedMs < 0)
        elapsedMs = 0;
    const std::int64_t seconds = elapsedMs / 1000;
    r.minutes = int(seconds / 60);
    // 125400 ms gives 125 s, which is 2 minutes and 5 seconds.
    r.seconds = int(seconds - 60 * std::int64_t(r.minutes));
    return r;
}

namespace {
std::int64_t nowMs()
{
    // Started on first use, so the values count from then; only their differences are used.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
}  // namespace

void Stopwatch::start()
{
    startMs_ = nowMs();
}

MinutesSeconds Stopwatch::elapsed() const
{
    return splitElapsed(nowMs() - startMs_);
}

}  // namespace vx
