#include "generators/npc/defined_names.h"

#include "analysis/symbol_scan.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace vx {

namespace {

// The names of the declarations that stand at the outermost level (or, with `TopLevel` false,
// inside parentheses or braces), in text order; kinds `FirstKind` to `LastKind`.
QStringList declaredNames(QStringView Text, bool TopLevel, int FirstKind, int LastKind)
{
    // The scan lists the declarations kind by kind: they are put back in the order of their lines.
    QList<std::pair<int, QString>> found;
    const SymbolScan scan = scanSymbols(Text);
    for (int k = FirstKind; k <= LastKind; ++k)
        for (const SymbolDeclaration& d : scan.Keys[k]) {
            // The name is the last of the words after the keyword, followed by the further
            // names of a list; a declaration cut short by the end of the text names nothing.
            if (d.TopLevel != TopLevel || d.Text.count(u' ') != SymbolKinds[k].wordsAfter)
                continue;
            found.append({d.Line, d.Text.mid(d.Text.lastIndexOf(u' ') + 1)});
            for (const QString& more : d.More)
                found.append({d.Line, more});
        }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList names;
    names.reserve(found.size());
    for (const auto& [line, name] : found)
        names.append(name);
    return names;
}

}  // namespace

QStringList TopLevelNames(QStringView Text)
{
    return declaredNames(Text, true, 0, SymbolKindCount - 1);
}

QStringList LocalNames(QStringView Text)
{
    // Only constants and variables stand inside a function (K = 0 and 1).
    return declaredNames(Text, false, 0, 1);
}

QStringList NamesDefinedTwice(const QStringList& Lines)
{
    QStringList twice;
    QSet<QString> seen;
    QSet<QString> listed;
    for (const QString& name : TopLevelNames(Lines.join(u'\n'))) {
        const QString folded = name.toCaseFolded();
        if (!seen.contains(folded))
            seen.insert(folded);
        else if (!listed.contains(folded)) {
            twice.append(name);
            listed.insert(folded);
        }
    }
    return twice;
}

QStringList NamesDefinedAlready(const QStringList& Lines, QStringView Script)
{
    QStringList taken;
    const QStringList created = TopLevelNames(Lines.join(u'\n'));
    if (created.isEmpty())
        return taken;
    QSet<QString> declared;
    for (const QString& name : TopLevelNames(Script))
        declared.insert(name.toCaseFolded());
    QSet<QString> listed;
    for (const QString& name : created) {
        const QString folded = name.toCaseFolded();
        if (declared.contains(folded) && !listed.contains(folded)) {
            taken.append(name);
            listed.insert(folded);
        }
    }
    return taken;
}

}  // namespace vx
