/*
 * Changes the case of ASCII letters only, by shifting each one 32 code units in a copy of the
 * text, so every other character stays as it is.
 */
#include "editor/text_case.h"

namespace vx {

QString AsciiUpperCase(const QString& text)
{
    QString r = text;
    for (QChar& c : r) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return r;
}

QString AsciiLowerCase(const QString& text)
{
    QString r = text;
    for (QChar& c : r) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return r;
}

}  // namespace vx
