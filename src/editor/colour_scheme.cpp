/*
 * Builds the editor's colour schemes and turns them to and from the 11 exchange lines. Presets 2
 * to 8 go through one helper that fixes the size text at "10", and preset 1 is the editor-group
 * default. exportScheme writes the fields in the order importScheme reads them; importScheme
 * checks each line and stops at the first that fails.
 */
#include "editor/colour_scheme.h"

namespace vx {

namespace {

ColourScheme preset(TColor background, TColor text, const char* font, THight hight)
{
    ColourScheme s;
    s.background = background;
    s.text = text;
    s.fontName = QString::fromLatin1(font);
    s.fontSize = QStringLiteral("10");
    s.hight = hight;
    return s;
}

constexpr const char* kMono = "DejaVu Sans Mono";

}  // namespace

ColourScheme editorGroupDefault()
{
    // Background, text, font and size equal ColourScheme's own member defaults; only the highlight
    // colours come from highlightGroupDefault instead of THight's defaults.
    ColourScheme s;
    s.background = 0x2F2F2F;
    s.text = 0xFFFFFF;
    s.fontName = QString::fromLatin1(kMono);
    s.fontSize = QStringLiteral("10");
    s.hight = highlightGroupDefault();
    return s;
}

THight highlightGroupDefault()
{
    return THight{0x2974CF, 0x266B77, 0x1B8F3A, 0x00DBDB, 0x019693, 0x2974CF, 0x23E2D5};
}

QStringList presetNames()
{
    return {QStringLiteral("0 - none"),
            QStringLiteral("1 - Default Standard Vyxtrelda"),
            QStringLiteral("2 - Dark Blue Depth"),
            QStringLiteral("3 - Blue At Night"),
            QStringLiteral("4 - Sivrocande"),
            QStringLiteral("5 - Long Fields of Grain"),
            QStringLiteral("6 - Basic Elements"),
            QStringLiteral("7 - Old Classical"),
            QStringLiteral("8 - White Storm")};
}

std::optional<ColourScheme> presetScheme(int index)
{
    switch (index) {
    // Preset 1 is editorGroupDefault itself, so a change to that default changes the preset too.
    case 1: return editorGroupDefault();
    case 2: return preset(0x2D2015, 0xFDFFFF, kMono, {0x0048DF, 0x367C75, 0x1D8F3D, 0x00DFDF, 0x01817D, 0x015CCD, 0x23E2D5});
    case 3: return preset(0x070707, 0xFDFFFF, kMono, {0xC0B4BA, 0x02A8B0, 0xE8ED07, 0xC700DD, 0xA87E02, 0x15ACB9, 0xFABE0C});
    case 4: return preset(0x110D09, 0xF9FFFF, kMono, {0xD96CA8, 0xAE9104, 0x6502EA, 0x5BFFFF, 0x04C66A, 0x05A05F, 0xAD71C1});
    case 5: return preset(0x2D2D2D, 0x66FFFF, kMono, {0xC7C77E, 0xE0BA05, 0xC9EAED, 0xF4F863, 0xC59F89, 0xB862D5, 0x39F9F4});
    case 6: return preset(0x3F2403, 0xFFFFFF, kMono, {0xF4A964, 0xC6A404, 0x479ECD, 0x74F169, 0xD1B5A3, 0x6DFEF7, 0x8AA3EC});
    case 7: return preset(0x812803, 0x11F9FF, kMono, {0xA9ADAF, 0xBCBFC2, 0xFAFDFE, 0xFE34E4, 0x22FFFF, 0x04BB16, 0xE6EBFB});
    case 8: return preset(0xFFFFFF, clWindowFrame, "Courier New",
                          {0x008000, 0x366738, clBackground, 0x808000, clWindowFrame, 0x008080, 0x008080});
    default: return std::nullopt;
    }
}

QStringList exportScheme(const ColourScheme& s)
{
    return {ColorToString(s.background),      ColorToString(s.text),           s.fontName,
            s.fontSize,                       ColorToString(s.hight.Comments), ColorToString(s.hight.Constants),
            ColorToString(s.hight.Keywords),  ColorToString(s.hight.Numbers),  ColorToString(s.hight.Objects),
            ColorToString(s.hight.Strings),   ColorToString(s.hight.Symbols)};
}

SchemeImport importScheme(const QStringList& lines)
{
    SchemeImport r;
    if (lines.size() < SchemeLineCount)
        return r;
    ColourScheme s;
    TColor* colours[] = {&s.background, &s.text, nullptr, nullptr, &s.hight.Comments, &s.hight.Constants,
                         &s.hight.Keywords, &s.hight.Numbers, &s.hight.Objects, &s.hight.Strings, &s.hight.Symbols};
    for (int i = 0; i < SchemeLineCount; ++i) {
        const QString line = lines.at(i).trimmed();
        if (colours[i]) {
            const std::optional<TColor> c = StringToColor(line);
            if (!c) {
                // The first bad line ends the import with scheme left empty, so nothing half-read
                // is returned.
                r.badLine = i;
                return r;
            }
            *colours[i] = *c;
        } else if (i == 2) {
            if (line.isEmpty()) {
                r.badLine = i;
                return r;
            }
            s.fontName = line;
        } else {
            if (!parseFontSize(line)) {
                r.badLine = i;
                return r;
            }
            s.fontSize = line;
        }
    }
    r.scheme = s;
    return r;
}

std::optional<int> parseFontSize(const QString& text)
{
    const QString t = text.trimmed();
    // Length and the digit test run before toInt, so signs, inner blanks and "1000" fail while
    // "012" passes as 12. Example: "100" is three digits but above MaxFontSize 96, so nothing is
    // returned.
    if (t.isEmpty() || t.size() > 3)
        return std::nullopt;
    for (const QChar ch : t) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    }
    const int size = t.toInt();
    if (size < MinFontSize || size > MaxFontSize)
        return std::nullopt;
    return size;
}

}  // namespace vx
