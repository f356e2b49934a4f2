#include "app/shell_service.h"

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

QString programFolder() { return current ? current->programFolder() : QString(); }

}  // namespace vx
