/*
 * Keeps the program's clock in one static slot, filled with the system clock on first use when
 * empty, so installing nullptr brings that back.
 */
#include "platform/clock.h"

namespace vx {

namespace {
std::unique_ptr<Clock>& slot()
{
    static std::unique_ptr<Clock> clock;
    return clock;
}
}  // namespace

Clock& programClock()
{
    auto& c = slot();
    if (!c)
        c = std::make_unique<SystemClock>();
    return *c;
}

void installProgramClock(std::unique_ptr<Clock> clock)
{
    slot() = std::move(clock);
}

}  // namespace vx
