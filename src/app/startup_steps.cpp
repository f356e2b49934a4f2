#include "app/startup_steps.h"

namespace vx {

namespace {
// Pascal's mod keeps the sign of the dividend; the opacity never goes negative here anyway.
int wrap(int value) { return value % 256; }
}  // namespace

SplashTick splashTick(int step, int opacity)
{
    SplashTick t;
    t.opacity = opacity;
    if (step >= 0 && step <= 19)
        t.opacity = wrap(opacity + 12);
    else if (step >= 21 && step <= 29)
        t.opacity = 255;
    else if (step == kSplashShowMainStep)
        t.showMain = true;
    else if (step >= 31 && step <= kSplashLastStep)
        t.opacity = wrap(opacity - 12);
    t.step = step < kSplashLastStep ? step + 1 : kSplashLastStep;
    t.finished = t.step == kSplashLastStep;
    if (t.opacity < 0)
        t.opacity = 0;
    return t;
}

FadeTick fadeInTick(int opacity)
{
    FadeTick t;
    t.opacity = wrap(opacity + 12);
    if (t.opacity > 230) {
        t.opacity = 255;
        t.done = true;
    }
    return t;
}

}  // namespace vx
