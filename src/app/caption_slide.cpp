/*
 * Schedules the two captions' moves; the step batches moves due within `slack` and keeps each
 * caption's pace.
 */
#include "app/caption_slide.h"

#include <algorithm>

namespace vx {

void captionSlideStart(CaptionSlide& s, qint64 now)
{
    for (int i = 0; i < CaptionSlide::Count; ++i)
        s.due[i] = now + s.interval[i];
}

unsigned captionSlideStep(CaptionSlide& s, qint64 now, int slack)
{
    unsigned moved = 0;
    for (int i = 0; i < CaptionSlide::Count; ++i) {
        if (s.due[i] > now + slack)
            continue;
        moved |= 1u << i;
        s.due[i] += s.interval[i];
        // For example, with interval 70 and due 1070, a step at 1200 resets due to 1270 instead of
        // replaying missed moves.
        if (s.due[i] <= now)
            s.due[i] = now + s.interval[i];
    }
    return moved;
}

int captionSlideWait(const CaptionSlide& s, int i, qint64 now)
{
    return int(std::max<qint64>(0, s.due[i] - now));
}

}  // namespace vx
