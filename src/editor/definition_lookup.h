#pragma once
// Finds where a script symbol is declared in a script text.

#include <QString>

namespace vx {

// One declaration: the parts a hint shows and where the name stands.
struct DeclarationHit {
    QString First;   // func, instance, prototype, class, const, var (as written)
    QString Second;  // type of a function, constant or variable; empty otherwise
    QString Third;   // the name as written
    QString Fourth;  // parameters, parent class, value or array size; may be empty
    int Offset = -1; // character offset of the name in the text, -1 when not found
    bool found() const { return Offset >= 0; }
};

// The first declaration of `name` (letter case ignored) outside comments and strings.
DeclarationHit FindDeclaration(const QString& text, const QString& name);

// The text with comments and string contents replaced by blanks (line breaks kept), so
// offsets stay the same.
QString BlankCommentsAndStrings(const QString& text);

// Character offset of the first whole-word occurrence of `word` (letter case ignored), or -1.
int FindWholeWordIgnoringCase(const QString& text, const QString& word, int from = 0);

}  // namespace vx
