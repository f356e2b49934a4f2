#pragma once
// The names a piece of generated code would define a second time in the script it goes into.
// The game's script compiler keeps one symbol per name at the outermost level of a script
// (constants, variables, functions, prototypes, instances and classes, letter case aside) and
// refuses a second declaration, so a generator asks before it writes such code.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vx {

// The names Text declares at its outermost level, as written, in text order (a name declared
// twice is listed twice, every name of a list declaration such as var int A, B; counts).
// Parameters, locals and class members are not among them.
QStringList TopLevelNames(QStringView Text);

// The constants and variables Text declares below its outermost level (the locals and
// parameters of functions, the members of classes), as written, in text order. Within its
// function such a name hides a global of the same name, letter case aside.
QStringList LocalNames(QStringView Text);

// The names that Lines declare at their outermost level and that Script declares there
// already, compared as the compiler compares them; each once, as Lines write it, in their
// order. Empty when the code can go into the script as it is.
QStringList NamesDefinedAlready(const QStringList& Lines, QStringView Script);

// The names that Lines themselves declare more than once at their outermost level, compared
// the same way; each once, as Lines write it the second time, in their order.
QStringList NamesDefinedTwice(const QStringList& Lines);

}  // namespace vx
