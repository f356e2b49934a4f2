/*
 * Maps highlighter indexes to the file extensions that select them and to the object names of
 * their menu items, and picks a highlighter from a file name. highlighterForFileName tries indexes
 * from Gothic upward against highlighterExtensions, and only the Gothic match also turns on the
 * Gothic auto-completor.
 */
#include "editor/highlighters.h"

namespace vx {

QStringList highlighterExtensions(int highlight)
{
    switch (highlight) {
    case HighGothic:
        return {QStringLiteral(".d"), QStringLiteral(".src"), QStringLiteral(".pml"),
                QStringLiteral(".mds"), QStringLiteral(".asc"), QStringLiteral(".zen")};
    case HighFreePascal:
        return {QStringLiteral(".pas"), QStringLiteral(".pdr"), QStringLiteral(".pdk"), QStringLiteral(".inc")};
    case HighCpp:
        return {QStringLiteral(".c"), QStringLiteral(".cpp"), QStringLiteral(".h"), QStringLiteral(".hpp"),
                QStringLiteral(".hh")};
    case HighJava:
        return {QStringLiteral(".java")};
    case HighTex:
        return {QStringLiteral(".tex")};
    case HighVB:
        return {QStringLiteral(".bas")};
    case HighPerl:
        return {QStringLiteral(".pl"), QStringLiteral(".pm"), QStringLiteral(".cqi")};
    case HighHTML:
        return {QStringLiteral(".html"), QStringLiteral(".htm")};
    case HighXML:
        return {QStringLiteral(".xml"), QStringLiteral(".xsd"), QStringLiteral(".xsl"), QStringLiteral(".xslt"),
                QStringLiteral(".dtd")};
    case HighLFM:
        return {QStringLiteral(".lfm")};
    case HighSQL:
        return {QStringLiteral(".sql")};
    case HighUnixShell:
        return {QStringLiteral(".sh")};
    case HighCSS:
        return {QStringLiteral(".css")};
    case HighPHP:
        return {QStringLiteral(".php"), QStringLiteral(".php3"), QStringLiteral(".phtml")};
    case HighPython:
        return {QStringLiteral(".py")};
    case HighIni:
        return {QStringLiteral(".ini"), QStringLiteral(".vm")};
    default:
        return {};
    }
}

QString highlighterMenuItemName(int highlight)
{
    if (highlight == HighIni)
        return QStringLiteral("MenuItem159");
    // Indexes from Gothic to Python map to consecutive names: HighCpp (4) gives "MenuItem83"; Ini
    // lies outside that run and has its own name.
    if (highlight >= HighGothic && highlight <= HighPython)
        return QStringLiteral("MenuItem%1").arg(79 + highlight);
    return QStringLiteral("MenuItem79");
}

QList<int> highlighterMenuOrder()
{
    // The menu order differs from index order, so the submenu cannot be built by counting indexes.
    return {HighNone, HighGothic, HighIni, HighPascal, HighFreePascal, HighLFM, HighJava, HighCpp, HighVB,
            HighHTML, HighXML, HighPHP, HighPerl, HighPython, HighSQL, HighCSS, HighTex, HighUnixShell};
}

QString autoCompletorMenuItemName(int autoCompletor)
{
    // Any mode other than Gothic, None included, gets the same item name.
    return autoCompletor == AutoGothic ? QStringLiteral("MenuItem98") : QStringLiteral("MenuItem97");
}

QString lowerExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return fileName.mid(dot).toLower();
}

HighlighterChoice highlighterForFileName(const QString& fileName)
{
    HighlighterChoice choice;
    const QString ext = lowerExtension(fileName);
    // No dot, or a bare "." as in "notes.", gives fewer than two characters: the editor keeps its
    // highlighter.
    if (ext.size() < 2) {
        choice.changesEditor = false;
        return choice;
    }
    // Starts at Gothic, so None is never matched, and stops at the first hit; Pascal lists no
    // extensions, so a name never selects it. An unknown extension such as ".txt" leaves highlight
    // None with changesEditor true, so the editor is switched to None.
    for (int h = HighGothic; h < HighCount; ++h) {
        if (highlighterExtensions(h).contains(ext)) {
            choice.highlight = h;
            if (h == HighGothic)
                choice.autoCompletor = AutoGothic;
            break;
        }
    }
    return choice;
}

}  // namespace vx
