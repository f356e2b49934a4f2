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
