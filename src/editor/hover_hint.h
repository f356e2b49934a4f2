#pragma once
// Text and size of the hover hint that tells what is known about the word under the mouse.

#include <QString>

namespace vx {

// What the hint shows of a declared symbol.
struct HintSymbol {
    QString First;   // kind word: var, const, func, prototype, instance, class
    QString Second;  // type, may be empty
    QString Third;   // name
    QString Fourth;  // rest of the declaration
    QString FilePath;  // declaring file's folder, '/'-terminated
    QString FileName;
};

// Language line of the kind word (598 VAR ... 603 CLASS, upper-cased a to z); -1 for any other.
int HintKindLine(const QString& First);

// The declaration line: First, Second when not empty, Third and Fourth, blank-separated.
QString HintDeclaration(const HintSymbol& Item);

// The texts of the language lines the hint uses.
struct HintTexts {
    QString Kind;         // text of the kind's line, empty when the kind is unknown
    QString Description;  // line 604
    QString File;         // line 605
};

// The whole hint, lines joined by "\n"; empty when there is nothing to show. `Item` is null for
// a word that is not in the help list.
QString HintText(const HintSymbol* Item, const QString& Description, const HintTexts& Texts);

constexpr int HintWidth = 600;
// 150 + D / 2, where D is the description's length in UTF-8 bytes but at least 120 when the word
// is declared and described, and 0 otherwise.
int HintHeight(bool Declared, const QString& Description);

constexpr int HintDelayMs = 1000;
constexpr int HintHideMs = 20000;

}  // namespace vx
