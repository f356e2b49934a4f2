#pragma once
// The sliding language bar: collapsed to a thin handle, it opens while the mouse passes its
// handle, stays open for a while and closes again. The timer's tag holds the phase.

namespace vx {

constexpr int LanguageBarCollapsed = 11;  // pixels
constexpr int LanguageBarOpen = 167;
constexpr int LanguageBarStepPx = 2;
constexpr int LanguageBarTickMs = 10;
constexpr int LanguageBarPauseMs = 4000;

enum LanguageBarPhase { LanguageBarOpening = -1, LanguageBarIsOpen = 0, LanguageBarClosing = 1 };

struct LanguageBarTick {
    int tag = 0;
    int width = LanguageBarCollapsed;
    int intervalMs = LanguageBarTickMs;
    bool timerEnabled = true;
};

// One tick of the bar's timer.
inline LanguageBarTick languageBarTick(int tag, int width)
{
    LanguageBarTick t{tag, width, LanguageBarTickMs, true};
    switch (tag) {
    case LanguageBarOpening:
        t.width = width + LanguageBarStepPx;
        if (t.width >= LanguageBarOpen) {
            t.width = LanguageBarOpen;
            t.tag = LanguageBarIsOpen;
            t.intervalMs = LanguageBarPauseMs;
        }
        break;
    case LanguageBarIsOpen:
        // The first tick after the pause starts closing.
        t.tag = LanguageBarClosing;
        break;
    default:
        t.width = width - LanguageBarStepPx;
        if (t.width <= LanguageBarCollapsed) {
            t.width = LanguageBarCollapsed;
            t.timerEnabled = false;
        }
        break;
    }
    return t;
}

}  // namespace vx
