#include "app/ui/tool_window.h"

#include "app/shell_service.h"
#include "app/ui/dialog_service.h"

TToolWindow::TToolWindow(const QString& name, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(title);
}

void TToolWindow::ShowNonModal()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

int TToolWindow::ShowModal()
{
    return DialogService::instance().execModal(this);
}

void TToolWindow::SetStayOnTop(bool onTop)
{
    if (IsStayOnTop() == onTop)
        return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible)
        show();
}

void TToolWindow::TopBoxChanged(bool& Flag, bool Checked)
{
    Flag = Checked;
    SetStayOnTop(Checked);
    if (vx::hasShellService())
        vx::shellService().saveSettingsByRule();
}

bool TToolWindow::IsStayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}
