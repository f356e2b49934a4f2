#pragma once
// The step machine of the small button panels that slide open under the mouse: collapsed
// to a handle, opening a few pixels per tick, holding open for a while, closing again.

namespace vx {

constexpr int kSlideCollapsedWidth = 11;
constexpr int kSlideStepPixels = 2;
constexpr int kSlideTickMs = 10;

// Phase kept in the timer's Tag.
constexpr int SlideOpening = -1;
constexpr int SlideHolding = 0;
constexpr int SlideClosing = 1;

struct SlideState {
    int width = kSlideCollapsedWidth;
    int tag = SlideHolding;
    int intervalMs = kSlideTickMs;
    bool running = false;  // the timer is switched on
    bool operator==(const SlideState&) const = default;
};

// The mouse over the handle (or a click on it): starts opening, but only from fully
// collapsed; a panel that is opening, open or closing goes on as it is.
SlideState slideStart(const SlideState& s);

// One tick of the panel's timer.
SlideState slideTick(const SlideState& s, int openWidth, int holdMs);

}  // namespace vx
