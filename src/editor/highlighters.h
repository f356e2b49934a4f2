#pragma once
// Highlighting and auto-completion modes of an editor tab, and how a file name selects them.

#include <QString>
#include <QStringList>

namespace vx {

// Highlighter indexes, stored per tab.
constexpr int HighNone = 0;
constexpr int HighGothic = 1;
constexpr int HighPascal = 2;
constexpr int HighFreePascal = 3;
constexpr int HighCpp = 4;
constexpr int HighJava = 5;
constexpr int HighTex = 6;
constexpr int HighVB = 7;
constexpr int HighPerl = 8;
constexpr int HighHTML = 9;
constexpr int HighXML = 10;
constexpr int HighLFM = 11;
constexpr int HighSQL = 12;
constexpr int HighUnixShell = 13;
constexpr int HighCSS = 14;
constexpr int HighPHP = 15;
constexpr int HighPython = 16;
constexpr int HighIni = 17;
constexpr int HighCount = 18;

// Auto-completion modes.
constexpr int AutoNone = 0;
constexpr int AutoGothic = 1;

// Extensions (lower case, dot included) that select a highlighter; empty for None and Pascal.
QStringList highlighterExtensions(int highlight);

// Object name of the Settings > Syntax Highlighter item of a highlighter index ("MenuItem79"
// for None and any index out of range).
QString highlighterMenuItemName(int highlight);
// The highlighter items in the order they stand in the submenu.
QList<int> highlighterMenuOrder();
// Object names of the Settings > Auto Completor items.
QString autoCompletorMenuItemName(int autoCompletor);

// The modes a file name selects.
struct HighlighterChoice {
    int highlight = HighNone;
    int autoCompletor = AutoNone;
    // False when the name has no extension of two or more characters: the tab's index becomes
    // None but the editor keeps whatever highlighter it had.
    bool changesEditor = true;
};
HighlighterChoice highlighterForFileName(const QString& fileName);

// The extension of a file name as matched above: from the last "." on, lower-cased; empty when
// the name holds no ".".
QString lowerExtension(const QString& fileName);

}  // namespace vx
