/*
 * Helpers shared by the text tool windows: language lines with a fallback, the ANSI code page, the
 * text-list folder, file-failure messages, and a save dialog that writes UTF-8 as a deferred file
 * step.
 */
#include "texttools/ui/text_tool_parts.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "app/text_files.h"
#include "app/ui/dialog_service.h"
#include "editor/editor_service.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QDir>
#include <QWidget>

namespace {
constexpr int LineCannotWrite = 1163;  // "Cannot write the file"
}  // namespace

QString toolLang(int line)
{
    return vx::hasShellService() ? vx::shellService().lang(line) : QStringLiteral("L%1").arg(line);
}

QByteArray toolCodePage()
{
    return vx::systemAnsiCodePage();
}

QString textListsFolder()
{
    const QString folder = vx::programFolder() + vx::FolderSaves + QStringLiteral("texts/");
    // The folder is created on each call if it is missing.
    QDir().mkpath(folder);
    return folder;
}

QString fileFailureText(int line, const QString& path, const QString& why)
{
    return toolLang(line) + u' ' + QDir::toNativeSeparators(path) + QStringLiteral(" (") + why + u')';
}

void saveTextListAs(QWidget* parent, const QString& caption, const QString& filter, const QString& text)
{
    const QString path = DialogService::instance().saveFileName(parent, caption, textListsFolder(), filter);
    // A cancelled dialog returns an empty path, and nothing is written.
    if (path.isEmpty())
        return;
    // Written once no tab loads or saves a file.
    vx::runAsFileStep(parent, [parent, path, text] {
        const QString error = vx::saveTextFileUtf8(path, text);
        if (!error.isEmpty())
            DialogService::instance().showError(parent, fileFailureText(LineCannotWrite, path, error));
    });
}
