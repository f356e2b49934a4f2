/*
 * Pure steps of a sliding panel's timer: slideStart arms it from collapsed, and each slideTick
 * returns the next width, phase and interval.
 */
#include "app/sliding_panel_step.h"

namespace vx {

SlideState slideStart(const SlideState& s)
{
    if (s.width != kSlideCollapsedWidth || s.running)
        return s;
    SlideState r = s;
    r.tag = SlideOpening;
    r.intervalMs = kSlideTickMs;
    r.running = true;
    return r;
}

SlideState slideTick(const SlideState& s, int openWidth, int holdMs)
{
    SlideState r = s;
    if (!r.running)
        return r;
    switch (r.tag) {
    case SlideOpening:
        // From 11 to an open width of 40 takes 15 ticks: 39, then 41 clamped to 40.
        r.width += kSlideStepPixels;
        if (r.width >= openWidth) {
            r.width = openWidth;
            r.tag = SlideHolding;
            r.intervalMs = holdMs;
        }
        break;
    case SlideHolding:
        r.tag = SlideClosing;
        r.intervalMs = kSlideTickMs;
        break;
    default:
        r.width -= kSlideStepPixels;
        if (r.width <= kSlideCollapsedWidth) {
            r.width = kSlideCollapsedWidth;
            // Stopping resets the phase to holding, so the state equals a default SlideState
            // again.
            r.running = false;
            r.tag = SlideHolding;
        }
        break;
    }
    return r;
}

}  // namespace vx
