/*
 * Attaches click and hover handlers to any widget by installing a child QObject as its event
 * filter, which Qt then destroys with the widget. Link labels are built on top of this by swapping
 * the palette's text colour on enter and leave.
 */
#include "app/ui/label_events.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

TLabelEvents* TLabelEvents::Attach(QWidget* widget, std::function<void()> click, std::function<void()> enter,
                                   std::function<void()> leave)
{
    auto* e = new TLabelEvents(widget);
    e->click_ = std::move(click);
    e->enter_ = std::move(enter);
    e->leave_ = std::move(leave);
    widget->installEventFilter(e);
    if (e->click_)
        widget->setCursor(Qt::PointingHandCursor);
    return e;
}

bool TLabelEvents::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (enter_)
            enter_();
        break;
    case QEvent::Leave:
        if (leave_)
            leave_();
        break;
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        // A click counts only for a left-button release inside the widget, so a press dragged off
        // the label does nothing. A handled click returns true and the widget never sees that
        // release.
        if (click_ && m->button() == Qt::LeftButton && w && w->rect().contains(m->position().toPoint())) {
            click_();
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void SetLabelColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

void MakeLinkLabel(QLabel* label, std::function<void()> click, const QColor& normal)
{
    SetLabelColour(label, normal);
    TLabelEvents::Attach(
        label, std::move(click), [label] { SetLabelColour(label, QColor(255, 0, 0)); },
        [label, normal] { SetLabelColour(label, normal); });
}
