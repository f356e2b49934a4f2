#include "texttools/ui/text_tool_parts.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "platform/text_codec.h"

#include <QDir>

QString toolLang(int line)
{
    return vx::hasShellService() ? vx::shellService().lang(line) : QStringLiteral("L%1").arg(line);
}

int toolLanguage()
{
    return vx::hasShellService() ? vx::shellService().settings().Language : 0;
}

QByteArray toolCodePage()
{
    return vx::legacyAnsiCodePage(toolLanguage());
}

QString textListsFolder()
{
    const QString folder = vx::programFolder() + vx::FolderSaves + QStringLiteral("texts/");
    QDir().mkpath(folder);
    return folder;
}

QString fileFailureText(int line, const QString& path, const QString& why)
{
    return toolLang(line) + u' ' + QDir::toNativeSeparators(path) + QStringLiteral(" (") + why + u')';
}
