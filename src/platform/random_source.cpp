/*
 * Hands out the program's random numbers from one lazily made source, which is seeded from the
 * clock unless a test installed its own.
 */
#include "platform/random_source.h"

#include <QDateTime>

namespace vx {

int SeededRandomSource::next(int Range)
{
    // E.g. next(6) gives 0 to 5; next(0) draws nothing from the engine.
    if (Range < 1)
        return 0;
    std::uniform_int_distribution<int> d(0, Range - 1);
    return d(engine_);
}

namespace {
std::unique_ptr<RandomSource>& slot()
{
    static std::unique_ptr<RandomSource> source;
    return source;
}
}  // namespace

RandomSource& programRandom()
{
    auto& s = slot();
    if (!s)
        s = std::make_unique<SeededRandomSource>(quint64(QDateTime::currentMSecsSinceEpoch()));
    return *s;
}

void installProgramRandom(std::unique_ptr<RandomSource> source)
{
    slot() = std::move(source);
}

}  // namespace vx
