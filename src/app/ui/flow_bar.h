#pragma once
// The contents of a toolbar that wraps onto further rows when the window is too narrow for
// them, so that no control ever disappears behind an overflow arrow. Controls run from left
// to right; the last group (`SetTrailing`) keeps to the right end of its row and moves to a
// row of its own, still at the right end, when it no longer fits beside the others.

#include <QLayout>
#include <QList>
#include <QWidget>

class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent = nullptr);
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    // The room between the controls of a row (1 pixel unless set).
    int spacing() const override { return gap_; }
    void setSpacing(int spacing) override
    {
        gap_ = qMax(0, spacing);
        invalidate();
    }

    // The widget kept at the right end (it must already be in the layout).
    void SetTrailing(QWidget* w) { trailing_ = w; }

private:
    // Lays the items into `rect` (or only measures, with apply false); returns the height.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    QWidget* trailing_ = nullptr;
    int gap_ = 1;
};

class TFlowBar : public QWidget {
    Q_OBJECT
public:
    explicit TFlowBar(const QString& name, QWidget* parent = nullptr);

    TFlowLayout* Flow() const { return flow_; }
    void AddWidget(QWidget* w);
    // A thin upright line between groups of controls.
    void AddSeparator();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    TFlowLayout* flow_;
    int lastHeight_ = -1;
};

class QToolBar;

// Adds a control (a separator) to a toolbar: into its flow bar when it has one.
void AddToToolBar(QToolBar* bar, QWidget* w);
void AddToolBarSeparator(QToolBar* bar);
