#pragma once
// For tests of windows: instead of waiting a fixed time for layouts to settle, the event loop
// is turned until what is shown keeps its place.

namespace vxtest {

// Turns the event loop until every shown window keeps its place and size, and its controls
// their sizes and visibility, through two turns in a row (their layouts, and what a shown page or a language
// switch set going, have settled); `timeoutMs` is the upper bound. Returns whether they
// settled.
bool settleLayouts(int timeoutMs = 20000);

// Turns the event loop until a timer of no interval, started now, has fired. Timers fire in the
// order they fall due, so by then every timer that was due already (work queued behind a timer
// of no interval, a slice of a run) has had its turn: a test that checks that such work did not
// do something waits for this instead of a time. `timeoutMs` is the upper bound; returns
// whether the timer fired.
bool turnPastDueTimers(int timeoutMs = 20000);

}  // namespace vxtest
