#include "app/ui/flow_bar.h"

#include <QEvent>
#include <QFrame>
#include <QResizeEvent>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr int kRowSpacing = 2;  // between rows

}  // namespace

TFlowLayout::TFlowLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize TFlowLayout::minimumSize() const
{
    // As narrow as the widest control; as high as one row.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TFlowLayout::sizeHint() const
{
    // No wider than it must be: the rows follow the width it is given.
    const int width = minimumSize().width();
    return QSize(width, heightForWidth(width));
}

void TFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TFlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Placed {
        QLayoutItem* item;
        QSize size;
        int x;
    };
    QList<QList<Placed>> rows(1);
    int x = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        const bool trailing = trailing_ && item->widget() == trailing_;
        const int start = rows.last().isEmpty() ? 0 : x + gap_;
        if (!rows.last().isEmpty() && start + size.width() > area.width()) {
            rows.append(QList<Placed>());
            x = 0;
        } else {
            x = start;
        }
        // The trailing group keeps to the right end of its row.
        const int left = trailing ? area.width() - size.width() : x;
        rows.last().append({item, size, left});
        x = left + size.width();
    }
    int y = 0;
    int used = 0;
    for (const QList<Placed>& row : rows) {
        if (row.isEmpty())
            continue;
        int height = 0;
        for (const Placed& p : row)
            height = std::max(height, p.size.height());
        if (used > 0)
            y += kRowSpacing;
        if (apply)
            for (const Placed& p : row) {
                // A control that may grow takes the row's height (as in a toolbar); the others
                // are centred in it.
                const QWidget* w = p.item->widget();
                const bool grows = w && (w->sizePolicy().verticalPolicy() & QSizePolicy::GrowFlag);
                const int h = grows ? std::min(height, p.item->maximumSize().height()) : p.size.height();
                p.item->setGeometry(QRect(area.x() + p.x, area.y() + y + (height - h) / 2, p.size.width(), h));
            }
        y += height;
        ++used;
    }
    const QMargins m = contentsMargins();
    return y + m.top() + m.bottom();
}

TFlowBar::TFlowBar(const QString& name, QWidget* parent) : QWidget(parent), flow_(new TFlowLayout(this))
{
    setObjectName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TFlowBar::AddWidget(QWidget* w) { flow_->addWidget(w); }

void TFlowBar::AddSeparator()
{
    auto* line = new QFrame(this);
    line->setProperty("flowSeparator", true);
    line->setFixedSize(11, 20);
    flow_->addWidget(line);
}

QSize TFlowBar::minimumSizeHint() const { return flow_->minimumSize(); }

QSize TFlowBar::sizeHint() const
{
    // The rows the present width needs; before the first layout, one row.
    const int width = this->width() > 1 ? this->width() : QWIDGETSIZE_MAX;
    return QSize(flow_->minimumSize().width(), flow_->heightForWidth(width));
}

void TFlowBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width may need another number of rows: the toolbar grows or shrinks with them.
    const int height = flow_->heightForWidth(event->size().width());
    if (height != lastHeight_) {
        lastHeight_ = height;
        updateGeometry();
    }
}

bool TFlowBar::event(QEvent* event)
{
    // A control that changes its size (a translated caption, a panel sliding open) may change
    // the rows as well.
    if (event->type() == QEvent::LayoutRequest) {
        const int height = flow_->heightForWidth(width());
        if (height != lastHeight_) {
            lastHeight_ = height;
            updateGeometry();
        }
    }
    return QWidget::event(event);
}

namespace {

TFlowBar* flowOf(QToolBar* bar)
{
    return bar->findChild<TFlowBar*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void AddToToolBar(QToolBar* bar, QWidget* w)
{
    if (TFlowBar* flow = flowOf(bar))
        flow->AddWidget(w);
    else
        bar->addWidget(w);
}

void AddToolBarSeparator(QToolBar* bar)
{
    if (TFlowBar* flow = flowOf(bar))
        flow->AddSeparator();
    else
        bar->addSeparator();
}
