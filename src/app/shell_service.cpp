/*
 * Keeps one installed ShellService pointer and offers free functions over it. langOr,
 * countedLangOr and programFolder fall back to the English text or an empty string while none is
 * installed, so windows also run in tests without a shell.
 */
#include "app/shell_service.h"

#include "app/language_file.h"

#include <QtGlobal>

namespace vx {

namespace {
ShellService* current = nullptr;
}

ShellService& shellService()
{
    Q_ASSERT_X(current, "shellService", "no shell service installed");
    return *current;
}

bool hasShellService() { return current != nullptr; }

void installShellService(ShellService* service) { current = service; }

QString langOr(int Index, const char* English)
{
    return current ? current->langOr(Index, English) : QString::fromUtf8(English);
}

QString countedLangOr(int Index, qint64 Count, const char* English)
{
    // Without a service, the plural rule passed on is an empty string.
    return pluralForm(langOr(Index, English), Count, current ? current->lang(LinePluralRule) : QString());
}

QString fileFilter(int Index, const char* English, const QString& Patterns)
{
    return langOr(Index, English) + QStringLiteral(" (") + Patterns + u')';
}

// In English this gives "All files (*)".
QString allFilesFilter() { return fileFilter(LineAllFiles, "All files", QStringLiteral("*")); }

QString programFolder() { return current ? current->programFolder() : QString(); }

}  // namespace vx
