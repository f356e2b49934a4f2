#pragma once
// The editor colours and font as one scheme: the defaults of the Editor Settings window, its
// nine presets, and the 11 text lines a scheme is exchanged as (background colour, text
// colour, font name, font size, then the comment, constant, keyword, number, object, string
// and symbol colours; colours in the settings file's colour text).

#include "app/settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

struct ColourScheme {
    TColor background = 0x2F2F2F;
    TColor text = 0xFFFFFF;
    QString fontName = QStringLiteral("DejaVu Sans Mono");
    QString fontSize = QStringLiteral("10");  // as the size box shows it
    THight hight;
    bool operator==(const ColourScheme&) const = default;
};

constexpr int SchemeLineCount = 11;

// Default of the editor group: background, text colour, font and size.
ColourScheme editorGroupDefault();
// Default of the highlight group (numbers and objects differ from the settings' defaults).
THight highlightGroupDefault();

// The preset names of the Style box ("0 - none" ... "8 - White Storm").
QStringList presetNames();
// Preset 1..8; nothing for 0 (no change) and any other index.
std::optional<ColourScheme> presetScheme(int index);

QStringList exportScheme(const ColourScheme& scheme);

struct SchemeImport {
    std::optional<ColourScheme> scheme;
    int badLine = -1;  // 0-based line that is not what it must be; -1 when there are too few lines
};
// Reads the 11 lines (more lines are ignored; surrounding blanks are trimmed). Fails on fewer
// lines, a colour line that is no colour, an empty font name or a font size that cannot be used.
SchemeImport importScheme(const QStringList& lines);

// Font sizes the editors accept.
constexpr int MinFontSize = 4;
constexpr int MaxFontSize = 96;
// The size a size text stands for: a whole number MinFontSize..MaxFontSize; nothing otherwise.
std::optional<int> parseFontSize(const QString& text);

}  // namespace vx
