#pragma once
// The step machines of the splash window and of the main window's fade-in.
//
// The splash ticks every 40 ms through steps 0..50: it fades in over steps 0..19, stays
// opaque through 21..29, shows the main window at step 30, fades out over 31..50 and
// hides at 50. The main window then fades in by 12 per tick until it passes 230.

namespace vx {

constexpr int kSplashTickMs = 40;
constexpr int kSplashLastStep = 50;
constexpr int kSplashShowMainStep = 30;
constexpr int kFadeTickMs = 40;

struct SplashTick {
    int opacity = 0;        // 0..255 after this tick
    int step = 0;           // the step number after this tick
    bool showMain = false;  // run the main window's first showing during this tick
    bool finished = false;  // hide the splash and start the main window's fade-in
};

// One tick, given the step number and opacity read at its start.
SplashTick splashTick(int step, int opacity);

struct FadeTick {
    int opacity = 0;
    bool done = false;  // opaque: stop the timer and switch blending off
};

FadeTick fadeInTick(int opacity);

}  // namespace vx
