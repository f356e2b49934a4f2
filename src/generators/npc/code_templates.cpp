#include "generators/npc/code_templates.h"

#include "generators/npc/generated_code.h"

namespace vx {

namespace {

const QString I = SpacesCode;
const QString II = SpacesCode + SpacesCode;

QStringList block(const QString& head, bool endsWithEmptyLine)
{
    // A block is the head, an opening brace, an indented placeholder and a closing brace with
    // semicolon; the void function, instance, prototype and class blocks add an empty line after
    // it.
    QStringList l{head, QStringLiteral("{"), I + QStringLiteral("// code"), QStringLiteral("};")};
    if (endsWithEmptyLine)
        l.append(QString());
    return l;
}

// One branch of an if-chain: its head and its braces; only the last closing brace of the
// whole chain carries the semicolon.
void branch(QStringList& l, const QString& head, bool last)
{
    l << I + head << I + QStringLiteral("{") << II + QStringLiteral("// code")
      << I + (last ? QStringLiteral("};") : QStringLiteral("}"));
}

// Example: {ifHead, elseHead} gives eight lines, with the if branch closed by } and the else
// branch by };.
QStringList chain(const QStringList& heads)
{
    QStringList l;
    for (int i = 0; i < heads.size(); ++i)
        branch(l, heads.at(i), i == heads.size() - 1);
    return l;
}

// captionLine defaults to -1, an untranslated caption; only the comment box passes a language
// line.
CodeTemplate make(const char* item, const char* caption, QStringList lines, bool groupStart = false,
                  int captionLine = -1)
{
    return CodeTemplate{QLatin1String(item), QLatin1String(caption), captionLine, groupStart, std::move(lines)};
}

}  // namespace

const QList<CodeTemplate>& CodeTemplates()
{
    // Built on the first call and kept. The list order is the menu order, and groupStart marks the
    // first item of each group: variables and constants, functions, instance to class, if-chains,
    // loops and the comment box.
    static const QList<CodeTemplate> templates = [] {
        const QString ifHead = QStringLiteral("if (condition)");
        const QString elseHead = QStringLiteral("else");
        const QString elseIf2 = QStringLiteral("else if (condition2)");
        const QString elseIf3 = QStringLiteral("else if (condition3)");
        // Eighty slashes frame the comment box above and below its text line, and the box ends
        // with an empty line.
        const QString slashes(80, QLatin1Char('/'));
        QList<CodeTemplate> t;
        t << make("MenuItem166", "variable - integer", {I + QStringLiteral("var int myvar;")})
          << make("MenuItem173", "variable - string", {I + QStringLiteral("var string myvar;")})
          << make("MenuItem167", "constant - integer", {I + QStringLiteral("const int myconst = 1;")})
          << make("MenuItem174", "constant - string", {I + QStringLiteral("const string myconst = \"text\";")})
          << make("MenuItem162", "function - void", block(QStringLiteral("func void myfunc()"), true), true)
          << make("MenuItem175", "function - integer", block(QStringLiteral("func int myfunc()"), false))
          << make("MenuItem176", "function - string", block(QStringLiteral("func string myfunc()"), false))
          // A class takes no brackets; an instance and a prototype name the class they are of
          // (the one of the class template, for the user to replace like the other names).
          << make("MenuItem163", "instance", block(QStringLiteral("instance myinstance(myclass)"), true), true)
          << make("MenuItem164", "prototype", block(QStringLiteral("prototype myprototype(myclass)"), true))
          << make("MenuItem165", "class", block(QStringLiteral("class myclass"), true))
          << make("MenuItem171", "if", chain({ifHead}), true)
          << make("MenuItem172", "if else", chain({ifHead, elseHead}))
          << make("MenuItem177", "if else if", chain({ifHead, elseIf2}))
          << make("MenuItem178", "if else if else", chain({ifHead, elseIf2, elseHead}))
          << make("MenuItem179", "if else if else if", chain({ifHead, elseIf2, elseIf3}))
          << make("MenuItem180", "if else if else if else", chain({ifHead, elseIf2, elseIf3, elseHead}))
          << make("MenuItem184", "for loop (Ikarus)",
                  {QStringLiteral("repeat(i,5);"), I + QStringLiteral("// code"), QStringLiteral("end;")}, true)
          << make("MenuItem185", "while loop (Ikarus)",
                  {QStringLiteral("while(condition);"), I + QStringLiteral("// code"), QStringLiteral("end;")})
          << make("MenuItem182", "Commentary",
                  {slashes, QStringLiteral("////    Comment here"), slashes, QString()}, true, 421);
        return t;
    }();
    return templates;
}

QStringList TemplateLines(const QString& Item)
{
    // A linear search in which the first template whose Item matches exactly, letter case
    // included, wins.
    for (const CodeTemplate& t : CodeTemplates())
        if (t.Item == Item)
            return t.Lines;
    return {};
}

}  // namespace vx
