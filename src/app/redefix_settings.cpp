/*
 * Produces the Redefix settings file: redefixSettingsLines fills the game folder, passed through
 * xmlEscaped, into a fixed template and derives the script-list path from it. writeRedefixSettings
 * then encodes those lines as UTF-8 with CR LF and writes them only when the tool's folder exists
 * below the program folder.
 */
#include "app/redefix_settings.h"

#include "app/app_paths.h"
#include "platform/file_io.h"

#include <QFileInfo>

namespace vx {

// Each special character becomes its entity and everything else is copied, e.g. "A&B's" gives
// "A&amp;B&apos;s"; the reserve is only a lower bound, since escaping lengthens the text.
QString xmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

QStringList redefixSettingsLines(const QString& gameFolder)
{
    // A folder written with '/' only (a Linux folder) continues with '/'; otherwise the
    // Windows form of the template.
    const bool slashes = gameFolder.contains(u'/') && !gameFolder.contains(u'\\');
    // The path begins with a separator and is appended directly to the folder, e.g. "C:\Gothic"
    // gives "C:\Gothic\_work\Data\Scripts\Content\Gothic.src"; a folder that holds both kinds of
    // separator keeps the backslashes.
    QString scripts = QStringLiteral("\\_work\\Data\\Scripts\\Content\\Gothic.src");
    if (slashes)
        scripts.replace(u'\\', u'/');
    const QString folder = xmlEscaped(gameFolder);
    return {
        QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>"),
        QStringLiteral("<Settings>"),
        QStringLiteral("  <GothicPath>") + folder + QStringLiteral("</GothicPath>"),
        QStringLiteral("  <SrcFile>") + folder + xmlEscaped(scripts) + QStringLiteral("</SrcFile>"),
        QStringLiteral("  <OUFile>OU</OUFile>"),
        QStringLiteral("  <FilterComments>False</FilterComments>"),
        QStringLiteral("  <ShowDoubles>True</ShowDoubles>"),
        QStringLiteral("  <UseHotkey>True</UseHotkey>"),
        QStringLiteral("  <Hotkey>123|False|False|False</Hotkey>"),
        QStringLiteral("  <Mode>2</Mode>"),
        QStringLiteral("  <OULengthEnabled>False</OULengthEnabled>"),
        QStringLiteral("  <PathSpeech />"),
        QStringLiteral("  <PathSubSpeech />"),
        QStringLiteral("  <CharsPerSecond>15</CharsPerSecond>"),
        QStringLiteral("  <MinLength>1</MinLength>"),
        QStringLiteral("  <MaxLength>30</MaxLength>"),
        QStringLiteral("  <BaseLength>0</BaseLength>"),
        QStringLiteral("</Settings>"),
    };
}

QString writeRedefixSettings(const QString& programFolder, const QString& gameFolder)
{
    const QString folder = programFolder + FolderProgs + FolderRedefix;
    // A file of that name standing in place of the folder also counts as not installed, since
    // isDir is false for it.
    if (!QFileInfo(folder).isDir())
        return {};
    QByteArray bytes;
    for (const QString& line : redefixSettingsLines(gameFolder)) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return writeFileAtomically(folder + FileNameRedefixSettings, bytes);
}

}  // namespace vx
