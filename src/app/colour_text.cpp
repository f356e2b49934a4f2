/*
 * Converts colours between TColor values and the text that the settings use. kNamedColours maps
 * names to plain or special values. kSystemColours gives each system-colour index a name and a
 * fixed RGB value. ColorToString looks for a name first, and StringToColor tries colour names,
 * then system names, then "$" hexadecimal or decimal. resolveSystemColor turns a system colour
 * into RGB through the same table.
 */
#include "app/colour_text.h"

#include <array>

namespace vx {

namespace {

struct NamedColour {
    const char* name;
    TColor value;
};

// When two names share a value, the first one is the name that is written.
constexpr std::array<NamedColour, 24> kNamedColours{{
    {"clBlack", 0x000000},     {"clMaroon", 0x000080},     {"clGreen", 0x008000},    {"clOlive", 0x008080},
    {"clNavy", 0x800000},      {"clPurple", 0x800080},     {"clTeal", 0x808000},     {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},    {"clRed", 0x0000FF},        {"clLime", 0x00FF00},     {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},     {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},    {"clWhite", 0xFFFFFF},      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},     {"clMedGray", 0xA4A0A0},    {"clNone", clNone},       {"clDefault", clDefault},
}};

// The system colours: name and the value the classic desktop scheme gives them.
struct SystemColour {
    const char* name;
    TColor value;
};
constexpr std::array<SystemColour, 31> kSystemColours{{
    {"clScrollBar", 0xC8C8C8},        {"clBackground", 0x000000},        {"clActiveCaption", 0xD1B499},
    {"clInactiveCaption", 0xDBCDBF},  {"clMenu", 0xF0F0F0},              {"clWindow", 0xFFFFFF},
    {"clWindowFrame", 0x646464},      {"clMenuText", 0x000000},          {"clWindowText", 0x000000},
    {"clCaptionText", 0x000000},      {"clActiveBorder", 0xB4B4B4},      {"clInactiveBorder", 0xFCF7F4},
    {"clAppWorkspace", 0xABABAB},     {"clHighlight", 0xD77800},         {"clHighlightText", 0xFFFFFF},
    {"clBtnFace", 0xF0F0F0},          {"clBtnShadow", 0xA0A0A0},         {"clGrayText", 0x6D6D6D},
    {"clBtnText", 0x000000},          {"clInactiveCaptionText", 0x000000}, {"clBtnHighlight", 0xFFFFFF},
    {"cl3DDkShadow", 0x696969},       {"cl3DLight", 0xE3E3E3},           {"clInfoText", 0x000000},
    {"clInfoBk", 0xE1FFFF},           {"clHotLight", 0xCC6600},          {"clGradientActiveCaption", 0xEAD1B9},
    {"clGradientInactiveCaption", 0xF2E4D7}, {"clMenuHighlight", 0xFF9933}, {"clMenuBar", 0xF0F0F0},
    {"clForm", 0xF0F0F0},
}};

}  // namespace

TColor resolveSystemColor(TColor c)
{
    if (!isSystemColor(c))
        return c;
    // The low byte is the table index: 0x80000005 gives clWindow's 0xFFFFFF. An index of 31 or
    // more gives 0.
    const TColor index = c & 0xFF;
    return index < kSystemColours.size() ? kSystemColours[index].value : TColor(0);
}

QString ColorToString(TColor colour)
{
    // Named colours are looked up first, so a value shared by two names gives the earlier one:
    // 0xC0C0C0 is written as "clSilver", never "clLtGray".
    for (const NamedColour& c : kNamedColours) {
        if (c.value == colour)
            return QString::fromLatin1(c.name);
    }
    // A system name is used only when bits 8 to 23 are zero and the index is in the table. For
    // example, 0x80000001 gives "clBackground", while 0x80000101 falls through to "$80000101".
    if (isSystemColor(colour) && (colour & 0xFF) < kSystemColours.size() && (colour & 0x00FFFF00) == 0)
        return QString::fromLatin1(kSystemColours[colour & 0xFF].name);
    // Eight digits, zero-padded and upper-case: 0x2F2F2F gives "$002F2F2F".
    return QLatin1Char('$') + QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> StringToColor(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const NamedColour& c : kNamedColours) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    }
    // A system name becomes clSystemColor plus its position, so "clWindowFrame" gives 0x80000006,
    // the same as the header's constant.
    for (std::size_t i = 0; i < kSystemColours.size(); ++i) {
        if (t.compare(QLatin1String(kSystemColours[i].name), Qt::CaseInsensitive) == 0)
            return clSystemColor | TColor(i);
    }
    bool ok = false;
    qlonglong value = 0;
    if (t.startsWith(QLatin1Char('$'))) {
        const QString digits = t.mid(1);
        // At most eight digits keeps the value within 32 bits; "$" alone or nine digits give
        // nothing.
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        for (const QChar ch : digits) {
            if (!ch.isDigit() && !QStringLiteral("abcdefABCDEF").contains(ch))
                return std::nullopt;
        }
        value = digits.toLongLong(&ok, 16);
    } else {
        // Only ASCII digits are accepted, with one optional sign at the start. "+" alone fails in
        // toLongLong and gives nothing.
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar ch = t.at(i);
            if (!(ch.isDigit() && ch.unicode() < 128) && !(i == 0 && (ch == QLatin1Char('-') || ch == QLatin1Char('+'))))
                return std::nullopt;
        }
        value = t.toLongLong(&ok, 10);
        // Negative values are the two's complement of the 32-bit colour.
        if (ok && (value < -0x80000000LL || value > 0xFFFFFFFFLL))
            ok = false;
        // For example, "-1" becomes 0xFFFFFFFF and "-2147483648" becomes 0x80000000.
        if (ok && value < 0)
            value += 0x100000000LL;
    }
    if (!ok)
        return std::nullopt;
    return TColor(value);
}

QStringList ColorNames()
{
    QStringList names;
    // Table order: the standard colours, then clNone and clDefault.
    for (const NamedColour& c : kNamedColours)
        names.append(QString::fromLatin1(c.name));
    return names;
}

QStringList SystemColorNames()
{
    QStringList names;
    // Position i in this list is the index that clSystemColor | i stands for.
    for (const SystemColour& c : kSystemColours)
        names.append(QString::fromLatin1(c.name));
    return names;
}

}  // namespace vx
