/*
 * Builds the hover hint's text and height from a declared symbol and its description; the caller
 * supplies the language texts, and HintKindLine gives the line of the kind word to fetch them
 * from.
 */
#include "editor/hover_hint.h"

#include "editor/text_case.h"

#include <QStringList>

#include <algorithm>

namespace vx {

int HintKindLine(const QString& First)
{
    const QString k = AsciiUpperCase(First);
    if (k == QLatin1String("VAR"))
        return 598;
    if (k == QLatin1String("CONST"))
        return 599;
    if (k == QLatin1String("FUNC"))
        return 600;
    if (k == QLatin1String("PROTOTYPE"))
        return 601;
    if (k == QLatin1String("INSTANCE"))
        return 602;
    if (k == QLatin1String("CLASS"))
        return 603;
    return -1;
}

QString HintDeclaration(const HintSymbol& Item)
{
    QString s = Item.First + QLatin1Char(' ');
    if (!Item.Second.isEmpty())
        s += Item.Second + QLatin1Char(' ');
    s += Item.Third + QLatin1Char(' ') + Item.Fourth;
    return s;
}

QString HintText(const HintSymbol* Item, const QString& Description, const HintTexts& Texts)
{
    QStringList lines;
    if (Item) {
        // A declared word shows kind, declaration and file, with the description block only when
        // there is one; an undeclared word shows just its description, or nothing.
        lines << Texts.Kind + QLatin1Char(':') << HintDeclaration(*Item);
        if (!Description.isEmpty())
            lines << QString() << Texts.Description + QLatin1Char(':') << Description;
        lines << QString() << Texts.File + QLatin1Char(':') << Item->FilePath + Item->FileName;
    } else if (!Description.isEmpty()) {
        lines << Texts.Description + QLatin1Char(':') << Description;
    }
    return lines.join(QLatin1Char('\n'));
}

int HintHeight(bool Declared, const QString& Description)
{
    int d = 0;
    // Short descriptions still get room: 50 bytes count as 120, giving 150 + 60 = 210; 300 bytes
    // give 300.
    if (Declared && !Description.isEmpty())
        d = std::max<int>(int(Description.toUtf8().size()), 120);
    return 150 + d / 2;
}

}  // namespace vx
