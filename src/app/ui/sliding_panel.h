#pragma once
// A small button panel that lies collapsed to its handle and slides open while the mouse
// passes over the handle, stays open for a while and slides shut again.

#include "app/sliding_panel_step.h"

#include <QWidget>

class QHBoxLayout;
class QToolButton;
class TTimer;

class TSlidingPanel : public QWidget {
    Q_OBJECT
public:
    TSlidingPanel(const QString& name, const QString& arrowName, const QString& timerName, int openWidth,
                  int holdMs, QWidget* parent = nullptr);

    QToolButton* Arrow() const { return arrow_; }
    TTimer* Timer() const { return timer_; }
    QWidget* Content() const { return content_; }
    QHBoxLayout* ContentLayout() const { return contentLayout_; }
    int OpenWidth() const { return openWidth_; }
    int HoldMs() const { return holdMs_; }

    // The mouse over the handle: starts opening when collapsed.
    void StartSlide();
    // One tick of the timer.
    void TimerTick();
    vx::SlideState State() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(const vx::SlideState& s);

    QToolButton* arrow_;
    QWidget* content_;
    QHBoxLayout* contentLayout_;
    TTimer* timer_;
    int openWidth_;
    int holdMs_;
    int width_ = vx::kSlideCollapsedWidth;  // the width the panel was last given
};
