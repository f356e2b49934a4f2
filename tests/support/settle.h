#pragma once
// For tests of windows: instead of waiting a fixed time for layouts to settle, the event loop
// is turned until what is shown keeps its place.

namespace vxtest {

// Turns the event loop until every shown window keeps its place and size, and its controls
// their sizes and visibility, through two turns in a row (their layouts, and what a shown page or a language
// switch set going, have settled); `timeoutMs` is the upper bound. Returns whether they
// settled.
bool settleLayouts(int timeoutMs = 20000);

}  // namespace vxtest
