#pragma once
// The declarations of a script for the symbol tree: constants, variables, functions,
// prototypes, instances and classes, each with the words after its keyword and its line.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace vx {

constexpr int SymbolKindCount = 6;

struct SymbolKind {
    const char16_t* keyword;  // upper case
    int wordsAfter;           // words taken after the keyword
    int langLine;             // language line of the kind node
};

// K = 0 CONST, 1 VAR, 2 FUNC, 3 PROTOTYPE, 4 INSTANCE, 5 CLASS.
extern const std::array<SymbolKind, SymbolKindCount> SymbolKinds;

struct SymbolDeclaration {
    QString Text;  // the keyword as written, then the words after it, joined with one space
    int Line = 0;  // 1-based line of the keyword
    // Declared at the outermost level of the script, where the compiler keeps each name once:
    // not a parameter, a local of a function or a member of a class (inside parentheses or
    // braces). Functions, prototypes, instances and classes stand only there, so each of them
    // closes what an unfinished body before it left open.
    bool TopLevel = true;
    // The further names of a list declaration (var int A, B, C; const int A = 1, B = 2;
    // instance A, B (C_NPC)): B and C. Not part of Text, which the symbol tree shows.
    QStringList More;
    bool operator==(const SymbolDeclaration&) const = default;
};

struct SymbolScan {
    std::array<QList<SymbolDeclaration>, SymbolKindCount> Keys;  // index K, in text order
    int total() const;
};

// Scans the editor's text (any line-break form). Keywords are recognised in any letter
// case wherever they stand in code, so declarations in parameter lists and inside
// functions are listed too (not TopLevel); comments and strings are skipped.
SymbolScan scanSymbols(QStringView editorText);

}  // namespace vx
