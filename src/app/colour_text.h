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

// $00BBGGRR for plain RGB colours; a few special values (clNone, clDefault) use the high byte.
using TColor = std::uint32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

inline QColor toQColor(TColor c)
{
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

// The known colour names in their usual order (for lists of choices).
QStringList ColorNames();

}  // namespace vx
