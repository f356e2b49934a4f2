#include "app/ui/tool_window.h"

#include "app/shell_service.h"
#include "app/ui/dialog_service.h"
#include "app/window_placement.h"

#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace {
QPointer<QWidget>& owner()
{
    static QPointer<QWidget> window;
    return window;
}
}  // namespace

// A dialog-type window: the window systems keep such a window above the window that owns it
// (a plain window type is not treated as owned on X11).
TToolWindow::TToolWindow(const QString& name, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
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

void TToolWindow::SetOwnerWindow(QWidget* window)
{
    owner() = window;
}

void TToolWindow::takeOwner()
{
    QWidget* main = owner();
    // A window with a parent widget is owned through it already.
    if (!main || main == this || parentWidget())
        return;
    (void)main->winId();
    (void)winId();
    QWindow* own = windowHandle();
    if (own && own->transientParent() != main->windowHandle())
        own->setTransientParent(main->windowHandle());
}

void TToolWindow::keepOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen || isMaximized() || isFullScreen())
        return;
    const QRect area = screen->availableGeometry();
    const QRect fitted = vx::centredWindowRect(area, size());
    if (fitted.size() != size()) {
        setGeometry(fitted);
        return;
    }
    // The frame is known only once the window system has drawn it.
    const QMargins frame = frameGeometry().size() == size() ? vx::TypicalWindowFrame
                                                            : QMargins(x() - frameGeometry().x(), y() - frameGeometry().y(),
                                                                       frameGeometry().right() - geometry().right(),
                                                                       frameGeometry().bottom() - geometry().bottom());
    const QRect outer = geometry().marginsAdded(frame);
    if (area.contains(outer))
        return;
    const int dx = outer.right() > area.right() ? area.right() - outer.right() : 0;
    const int dy = outer.bottom() > area.bottom() ? area.bottom() - outer.bottom() : 0;
    QPoint to = outer.topLeft() + QPoint(dx, dy);
    to.setX(qMax(to.x(), area.left()));
    to.setY(qMax(to.y(), area.top()));
    move(to);  // a window's position is that of its frame
}

void TToolWindow::setVisible(bool visible)
{
    if (visible)
        takeOwner();
    QDialog::setVisible(visible);
    if (visible)
        keepOnScreen();
}
