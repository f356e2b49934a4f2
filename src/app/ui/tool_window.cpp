#include "app/ui/tool_window.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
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
QPushButton* TToolWindow::NamedButton(const char* name, const char* caption)
{
    return Named(new QPushButton(QString::fromUtf8(caption), this), name);
}

QLabel* TToolWindow::NamedLabel(const char* name, const char* caption)
{
    auto* l = Named(new QLabel(QString::fromUtf8(caption), this), name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QCheckBox* TToolWindow::NamedBox(const char* name, bool checked)
{
    auto* b = Named(new QCheckBox(this), name);
    b->setChecked(checked);
    return b;
}

TToolWindow::TToolWindow(const QString& name, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(title);
    KeepWheelForFocusedPickers(this);
    // Placed again once the window system has framed it: before, its frame is not known.
    WhenFramed(this, [this] { keepOnScreen(); });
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
    // A window with a parent widget is owned through it already; a modal window shown above
    // every window of the program belongs to none of them.
    if (!main || main == this || parentWidget() || DialogService::ShownInSight(this))
        return;
    (void)main->winId();
    (void)winId();
    QWindow* own = windowHandle();
    if (own && own->transientParent() != main->windowHandle())
        own->setTransientParent(main->windowHandle());
}

QMargins TToolWindow::FrameMargins() const
{
    return WindowFrame(this);
}

void TToolWindow::keepOnScreen()
{
    if (!screen() || isMaximized() || isFullScreen())
        return;
    FitToScreen();
    KeepWindowInSight(this);
}

void TToolWindow::setVisible(bool visible)
{
    if (visible)
        takeOwner();
    // Beside the main window, Enter presses no button but the one the window names its default
    // (Go To's Go): a hurried Enter in a window just opened must not open or change anything.
    if (visible && !isModal())
        for (QPushButton* b : findChildren<QPushButton*>())
            if (!b->isDefault())
                b->setAutoDefault(false);
    QDialog::setVisible(visible);
    if (visible)
        keepOnScreen();
}

void TToolWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The window system may hand the window back a size it had before (its answer to an
    // older request, arriving after the window grew for new captions): smaller than its
    // controls need, the window asks for their size again, and lays them out in it at once
    // (the window system need not tell the window of a size it believes it has already).
    if (isVisible() && !isMaximized() && !isFullScreen() && !regrowing_ &&
        (width() < minimumWidth() || height() < minimumHeight())) {
        regrowing_ = true;
        resize(size().expandedTo(minimumSize()));
        if (QLayout* l = layout()) {
            l->invalidate();
            l->activate();
        }
        keepOnScreen();
        regrowing_ = false;
    }
    // Once the layouts have settled: a window may grow in several steps.
    if (!isVisible() || fitPending_ || !event->oldSize().isValid())
        return;
    const QSize old = event->oldSize();
    if (event->size().width() <= old.width() && event->size().height() <= old.height())
        return;
    fitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        fitPending_ = false;
        if (isVisible())
            keepOnScreen();
    });
}

void TToolWindow::ShowInfo(QLabel* label, std::function<QString()> text)
{
    if (!label)
        return;
    label->setText(text());
    MakeRoomFor(label);
    info_.removeIf([label](const Info& i) { return !i.label || i.label == label; });
    info_.append({label, std::move(text)});
}

void TToolWindow::MakeRoomFor(QLabel* label)
{
    if (!label->wordWrap() || !isVisible() || !label->isVisibleTo(this) || isMaximized() || isFullScreen())
        return;
    // The height the label was laid out in: the room it has had so far.
    const int room = label->height();
    const int needed = label->heightForWidth(label->width());
    if (room <= 0 || needed <= room)
        return;
    // The room is kept once made: the texts that follow it (the next run's progress) do not
    // move the controls back and forth, and the window does not grow again for them.
    label->setMinimumHeight(needed);
    resize(width(), height() + needed - room);
}

void TToolWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        for (const Info& i : std::as_const(info_))
            if (i.label) {
                i.label->setText(i.text());
                MakeRoomFor(i.label);
            }
}
