/*
 * Builds a panel whose left strip is an arrow handle and whose remaining width holds a content
 * widget with a horizontal layout. Hovering over or clicking the handle, and each timer tick, hand
 * the current SlideState (width, timer tag, interval, running) to slideStart or slideTick. apply
 * then writes the returned state back to the widget and the timer. Between ticks the timer's Tag
 * carries the phase, which starts at SlideHolding.
 */
#include "app/ui/sliding_panel.h"

#include "app/ui/controls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

TSlidingPanel::TSlidingPanel(const QString& name, const QString& arrowName, const QString& timerName,
                             int openWidth, int holdMs, QWidget* parent)
    : QWidget(parent), openWidth_(openWidth), holdMs_(holdMs)
{
    setObjectName(name);
    setAttribute(Qt::WA_StyledBackground, true);
    arrow_ = new QToolButton(this);
    arrow_->setObjectName(arrowName);
    arrow_->setText(QStringLiteral("<"));
    arrow_->setAutoRaise(true);
    arrow_->setFocusPolicy(Qt::NoFocus);
    arrow_->setProperty("slideHandle", true);
    // The filter starts the slide when the mouse merely passes over the handle, without a click.
    arrow_->installEventFilter(this);
    content_ = new QWidget(this);
    content_->setObjectName(name + QStringLiteral("Content"));
    contentLayout_ = new QHBoxLayout(content_);
    contentLayout_->setContentsMargins(2, 0, 2, 0);
    contentLayout_->setSpacing(1);
    timer_ = new TTimer(timerName, vx::kSlideTickMs, this);
    timer_->Tag = vx::SlideHolding;
    connect(timer_, &QTimer::timeout, this, &TSlidingPanel::TimerTick);
    connect(arrow_, &QToolButton::clicked, this, &TSlidingPanel::StartSlide);
    setFixedWidth(vx::kSlideCollapsedWidth);
}

vx::SlideState TSlidingPanel::State() const
{
    vx::SlideState s;
    // The width last set, not the widget's geometry: a hidden panel or a layout short of
    // room must not leave the machine stuck between its phases.
    s.width = width_;
    s.tag = timer_->Tag;
    s.intervalMs = timer_->interval();
    s.running = timer_->isActive();
    return s;
}

void TSlidingPanel::apply(const vx::SlideState& s)
{
    // Stored so the next State reads exactly this width, whatever geometry the layout gives.
    width_ = s.width;
    setFixedWidth(s.width);
    timer_->Tag = s.tag;
    // Interval and running state are changed only when they differ, so an unchanged state leaves a
    // running timer's countdown alone.
    if (timer_->interval() != s.intervalMs)
        timer_->setInterval(s.intervalMs);
    if (s.running && !timer_->isActive())
        timer_->start();
    else if (!s.running && timer_->isActive())
        timer_->stop();
}

void TSlidingPanel::StartSlide()
{
    apply(vx::slideStart(State()));
}

void TSlidingPanel::TimerTick()
{
    apply(vx::slideTick(State(), openWidth_, holdMs_));
}

bool TSlidingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == arrow_ && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        StartSlide();
    // Passes the event on, so the handle keeps its hover look and still receives clicks.
    return QWidget::eventFilter(watched, event);
}

void TSlidingPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrow_->setGeometry(0, 0, vx::kSlideCollapsedWidth, height());
    // The content sits right of the handle at its full open size; while the panel is narrower, the
    // panel's edge clips it, so it comes into view as the width grows.
    content_->setGeometry(vx::kSlideCollapsedWidth, 0, openWidth_ - vx::kSlideCollapsedWidth, height());
}
