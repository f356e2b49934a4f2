#pragma once
// Colours as the settings file and the editor-colour window write them: the name of a
// named colour ("clWhite", "clRed", ...) or "$" and eight hexadecimal digits of the value
// $00BBGGRR ("$002F2F2F").

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vx {

// $00BBGGRR for plain RGB colours; a few special values (clNone, clDefault) use the high byte,
// and the system colours (clWindowFrame, clBackground, ...) are $80000000 + their index.
using TColor = std::uint32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clWindowFrame = clSystemColor | 6;

constexpr bool isSystemColor(TColor c) { return (c & 0xFF000000) == clSystemColor; }

// The $00BBGGRR value a system colour stands for (the classic desktop scheme, the same on
// every machine); plain colours are returned as they are.
TColor resolveSystemColor(TColor c);

inline QColor toQColor(TColor c)
{
    if (isSystemColor(c))
        c = resolveSystemColor(c);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline TColor fromQColor(const QColor& c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// The colour's name when it has one, else "$" + eight upper-case hexadecimal digits.
QString ColorToString(TColor colour);

// Reads a colour name (any letter case), "$" + hexadecimal digits or a decimal number.
// Nothing for a text that is none of these or does not fit 32 bits.
std::optional<TColor> StringToColor(const QString& text);

// The known colour names in their usual order (for lists of choices): the standard colours,
// then clNone and clDefault.
QStringList ColorNames();

// The names of the system colours in index order (clScrollBar, clBackground, ...).
QStringList SystemColorNames();

}  // namespace vx
