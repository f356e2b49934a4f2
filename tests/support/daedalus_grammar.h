#pragma once
// A check of Daedalus code as the game's compiler reads it, independent of the program's own
// syntax checks, for the tests of the generators:
// - at file level only declarations (var, const, func, instance, prototype, class), and
//   statements only in bodies;
// - every name a valid identifier (word characters, not beginning with a digit, no keyword or
//   type name in any letter case), every string closed on its line;
// - every name used declared by the checked files, the test's own names, or the games' and
//   script packages' identifier lists (tests/data/daedalus-names/), ignoring letter case as
//   the compiler does; members after "." and on the left of an instance's or prototype's
//   assignments are looked up among the class members;
// - no name declared twice at file level in the checked files.
// Problems are "file:line: what", in file and line order; an empty list means the compiler
// would accept the files as one script base.

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace grammar {

struct ScriptFile {
    QString Name;
    QString Text;
};

// The names declared outside the checked files.
struct KnownNames {
    QSet<QString> Globals;  // folded: constants, variables, functions, externals, classes, prototypes, instances
    QSet<QString> Members;  // folded: members of the engine's classes
    void addGlobals(const QStringList& Names);
    void addMembers(const QStringList& Names);
};

// The identifier lists of the games and script packages.
const KnownNames& GameNames();
// A test base: the games' names and what a mod's script base adds that generated code relies
// on (see the .cpp for each group and why), and the placeholders the author fills in.
const KnownNames& BaseNames();
// The placeholder of the dialogue snippets as the tests make it ("--" + FILL_IN + "--"), and
// the name the check reads in its place.
inline const QString SnippetPlaceholder = QStringLiteral("--FILL_IN--");
inline const QString SnippetPlaceholderName = QStringLiteral("FILL_IN");

QStringList check(const QList<ScriptFile>& Files, const KnownNames& Known);

// The keywords and type names the check takes for no name, each in lower case, upper case
// and with a capital first letter ("if", "IF", "If").
QStringList reservedWordsInThreeCases();

// The same for one file.
inline QStringList check(const QString& Text, const KnownNames& Known)
{
    return check({{QStringLiteral("generated.d"), Text}}, Known);
}

}  // namespace grammar
