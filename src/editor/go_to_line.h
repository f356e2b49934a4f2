#pragma once
// The line the Go To window goes to.

#include <QString>

namespace vx {

// The typed whole number as a 1-based line, kept within 1..lineCount; 0 for a text that is
// not a whole number (Go To then says so and leaves the caret where it is).
int goToLine(const QString& typed, int lineCount);

}  // namespace vx
