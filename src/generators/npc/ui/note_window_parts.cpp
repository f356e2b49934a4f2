#include "generators/npc/ui/note_window_parts.h"

#include "app/shell_service.h"
#include "app/ui/tool_window.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace notewindow {

QString lang(int Line, const char* English)
{
    return vx::hasShellService() ? vx::shellService().langOr(Line, English) : QString::fromUtf8(English);
}

QPushButton* button(QWidget* parent, QBoxLayout* layout, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

void makeFixed(TToolWindow* window, int width, int height)
{
    // Fields and the box stand out from the picture behind them.
    window->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(18, 19, 22, 215); border: 1px solid #4a4d53; border-radius: 3px;"
        " padding: 2px 4px; }"
        "QLineEdit:focus { border-color: #3d7ed6; }"
        "QLineEdit:disabled { color: #6f737a; border-color: #34363b; }"
        "QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid #7a7e85; border-radius: 2px;"
        " background: #1e1f22; }"
        "QCheckBox::indicator:checked { background: #3d7ed6; border-color: #6aa8f0; }"));
    window->setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    window->SetStayOnTop(true);
    window->setFixedSize(width, height);
}

void centre(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace notewindow
