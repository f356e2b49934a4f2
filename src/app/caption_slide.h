#pragma once
// When the User Panel's two sliding captions move: each one pixel every so many milliseconds
// (its interval). A move that falls due at most `slack` ms after the one being made is made
// with it, so that the program wakes once for both and the panel is painted once; a caption
// moved early moves next one interval after the time it was due, so it keeps its pace.

#include <QtGlobal>

#include <array>

namespace vx {

struct CaptionSlide {
    static constexpr int Count = 2;
    std::array<int, Count> interval{70, 100};  // ms per pixel
    std::array<qint64, Count> due{};           // ms, on the clock the times are taken from
};

// The time captions are moved early to go with another's move.
constexpr int kCaptionSlackMs = 30;

// Both captions start at `now`: each moves first one interval later.
void captionSlideStart(CaptionSlide& s, qint64 now);
// The captions that move at `now` (bit i for caption i), their next times set. A caption that
// fell behind by more than an interval (the program was busy) goes on from now.
unsigned captionSlideStep(CaptionSlide& s, qint64 now, int slack = kCaptionSlackMs);
// Milliseconds from `now` until caption i is due (0 when it is).
int captionSlideWait(const CaptionSlide& s, int i, qint64 now);

}  // namespace vx
