#include "app/ui/controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QHeaderView>
#include <QLayout>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

TLabeledEdit::TLabeledEdit(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    EditLabel = new QLabel(this);
    Edit = new QLineEdit(this);
    EditLabel->setBuddy(Edit);
    layout->addWidget(EditLabel);
    layout->addWidget(Edit);
}

void SetWindowOpacitySafe(QWidget* window, double opacity)
{
    static const bool supported = [] {
        const QString platform = QGuiApplication::platformName();
        return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    }();
    if (supported)
        window->setWindowOpacity(opacity);
}

void BindCheckHandler(QAction* item, QObject* context, std::function<void()> handler)
{
    item->setCheckable(true);
    QObject::connect(item, &QAction::triggered, context, [item, handler = std::move(handler)] {
        item->setChecked(!item->isChecked());
        handler();
    });
}

namespace {

class LabelToggle : public QObject {
public:
    LabelToggle(QLabel* label, QAbstractButton* box) : QObject(label), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && box_) {
            box_->toggle();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QAbstractButton> box_;
};

}  // namespace

void SetCheckedQuietly(QAbstractButton* box, bool on)
{
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

void BindLabelToggle(QLabel* label, QAbstractButton* box)
{
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(new LabelToggle(label, box));
}

QStringList DroppedLocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

void RefitLayouts(QWidget* window)
{
    // Children before their parents: each layout sees the new minimum sizes of the parts in it.
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (QLayout* l = (*it)->layout()) {
            l->invalidate();
            l->activate();
        }
    if (QLayout* l = window->layout()) {
        l->invalidate();
        l->activate();
    }
}

void ShowWholeNames(QTreeView* tree)
{
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setTextElideMode(Qt::ElideNone);
}

TElidedLabel::TElidedLabel(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TElidedLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    updateTip();
    updateGeometry();
    update();
}

QString TElidedLabel::shownText() const
{
    const QMargins m = contentsMargins();
    return fontMetrics().elidedText(text_, Qt::ElideRight, qMax(0, width() - m.left() - m.right()));
}

QSize TElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(text_) + m.left() + m.right(),
                 fontMetrics().height() + m.top() + m.bottom());
}

QSize TElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(0, fontMetrics().height() + m.top() + m.bottom());
}

void TElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, option.palette,
                          isEnabled(), shownText(), foregroundRole());
}

void TElidedLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTip();
}

void TElidedLabel::updateTip()
{
    setToolTip(shownText() == text_ ? QString() : text_);
}
