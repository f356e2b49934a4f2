#include "app/ui/controls.h"

#include <QGuiApplication>
#include <QWidget>

void SetWindowOpacitySafe(QWidget* window, double opacity)
{
    static const bool supported = [] {
        const QString platform = QGuiApplication::platformName();
        return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    }();
    if (supported)
        window->setWindowOpacity(opacity);
}
