#pragma once
// Letter case of a selection: only the ASCII letters change, every other character
// (accented letters included) stays as it is.

#include <QString>

namespace vx {

QString AsciiUpperCase(const QString& text);
QString AsciiLowerCase(const QString& text);

}  // namespace vx
