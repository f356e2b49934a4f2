#include "support/settle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace vxtest {
namespace {

// The windows' places and the sizes of what they show. A caption that slides along a panel
// moves without end; a layout that settles gives its controls their sizes.
QList<QRect> placesOfWhatIsShown()
{
    QList<QRect> places;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        places.append(window->geometry());
        for (const QWidget* w : window->findChildren<QWidget*>())
            places.append(w->isVisible() ? QRect(QPoint(), w->size()) : QRect());
    }
    return places;
}

}  // namespace

bool settleLayouts(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QList<QRect> last = placesOfWhatIsShown();
    int still = 0;
    while (!deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QList<QRect> now = placesOfWhatIsShown();
        still = now == last ? still + 1 : 0;
        if (still >= 2)
            return true;
        last = now;
    }
    return false;
}

bool turnPastDueTimers(int timeoutMs)
{
    QTimer marker;
    marker.setSingleShot(true);
    bool fired = false;
    QObject::connect(&marker, &QTimer::timeout, [&fired] { fired = true; });
    marker.start(0);
    return QTest::qWaitFor([&fired] { return fired; }, timeoutMs);
}

}  // namespace vxtest
