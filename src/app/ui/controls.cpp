#include "app/ui/controls.h"

#include "app/ui/dialog_service.h"
#include "app/window_placement.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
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
#include <QWindow>

#include <utility>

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

QMargins WindowFrame(const QWidget* window)
{
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    const QWindow* handle = window->windowHandle();
    const QMargins frame = handle && handle->isExposed() ? handle->frameMargins() : QMargins();
    return frame.isNull() ? vx::TypicalWindowFrame : frame;
}

void KeepWindowInSight(QWidget* window, bool keepSize)
{
    const QScreen* screen = window->screen();
    if (!screen || window->isMaximized() || window->isFullScreen())
        return;
    const QRect inside = window->geometry();
    QRect to = vx::clientRectInSight(screen->availableGeometry(), inside, WindowFrame(window));
    if (keepSize)
        to.setSize(inside.size());
    if (to != inside)
        window->setGeometry(to);
}

namespace {

// Watches a window's showings. The window system frames a window and answers its placings
// when it gets to them, which under load may be well after the window is first exposed: the
// frame it drew may be told later (it reports it apart from the exposure, without an event of
// its own), and an answer to an earlier placing may come after a later placing. The window is
// placed once it is exposed (with the common frame while its own is not told), once more when
// its own frame is known, and again whenever the window system puts it where the program had
// asked it to be before (a late answer); a place the window system or the user chose is kept.
class FramedWatch : public QObject {
public:
    FramedWatch(QWidget* window, std::function<void()> framed)
        : QObject(window), window_(window), framed_(std::move(framed))
    {
        window->installEventFilter(this);
        look_.setSingleShot(true);
        connect(&look_, &QTimer::timeout, this, &FramedWatch::look);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == window_) {
            if (type == QEvent::Show) {
                if (QWindow* handle = window_->windowHandle()) {
                    handle->removeEventFilter(this);
                    handle->installEventFilter(this);
                }
                pending_ = true;
                guessed_ = false;
                latePlacings_ = 0;
                lookAfterMs_ = FirstLookMs;
            } else if (type == QEvent::Hide) {
                pending_ = false;
                look_.stop();
                asked_.clear();
            } else if (type == QEvent::Move || type == QEvent::Resize) {
                placed(event->spontaneous());
            }
        } else if (type == QEvent::Expose && watched == window_->windowHandle()) {
            look();
        }
        return false;
    }

private:
    // Looked at again after this long while the frame is not told, twice as long each time up to
    // the last.
    static constexpr int FirstLookMs = 25;
    static constexpr int LastLookMs = 1000;
    // The places the program asked for that are kept to know a late answer by.
    static constexpr int AskedKept = 8;
    // Late answers that place the window again, in a showing: a window system that keeps
    // answering with old places is not followed round for ever.
    static constexpr int LatePlacingsMax = 8;

    void look()
    {
        QWindow* handle = window_->windowHandle();
        if (!pending_ || !handle || !handle->isExposed())
            return;
        if (handle->frameMargins().isNull() && !window_->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            // Placed with the common frame meanwhile: there may be no window manager to tell it.
            if (!std::exchange(guessed_, true))
                framed_();
            look_.start(lookAfterMs_);
            lookAfterMs_ = qMin(2 * lookAfterMs_, LastLookMs);
            return;
        }
        pending_ = false;
        look_.stop();
        framed_();
    }

    // The window moved or took another size: as the program asked (`answer` false), or as the
    // window system says (true).
    void placed(bool answer)
    {
        const QRect now = window_->geometry();
        if (!answer) {
            asked_.removeAll(now);
            asked_.append(now);
            if (asked_.size() > AskedKept)
                asked_.removeFirst();
            return;
        }
        QWindow* handle = window_->windowHandle();
        if (pending_ || !window_->isVisible() || !handle || !handle->isExposed() || !asked_.contains(now) ||
            latePlacings_ >= LatePlacingsMax)
            return;
        framed_();
        if (window_->geometry() != now)
            ++latePlacings_;
    }

    QWidget* window_;
    std::function<void()> framed_;
    QTimer look_;
    int lookAfterMs_ = FirstLookMs;
    bool pending_ = false;  // shown, and not yet placed with its own frame
    bool guessed_ = false;  // placed with the common frame in this showing
    int latePlacings_ = 0;
    QList<QRect> asked_;
};

}  // namespace

void WhenFramed(QWidget* window, std::function<void()> framed)
{
    new FramedWatch(window, std::move(framed));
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

namespace {

const char* const WheelRuleProperty = "vxWheelForFocusedPickers";

// Below a root of the rule.
bool underWheelRule(const QWidget* W)
{
    for (const QWidget* w = W; w; w = w->parentWidget()) {
        if (w->property(WheelRuleProperty).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// One filter for the whole application: it sees the pickers of every root, also those made
// after the root was marked.
class WheelRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Wheel && type != QEvent::Polish)
            return false;
        auto* picker = qobject_cast<QWidget*>(watched);
        if (!IsWheelPicker(picker) || !underWheelRule(picker))
            return false;
        if (type == QEvent::Polish) {
            // The wheel gives no focus; a click and Tab still do.
            if (picker->focusPolicy() == Qt::WheelFocus)
                picker->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (picker->hasFocus())
            return false;
        // To what holds the picker, as the toolkit passes on a wheel that a widget leaves.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPointF at = wheel->position();
        for (QWidget* w = picker->parentWidget(); w; w = w->parentWidget()) {
            QWheelEvent passed(picker->mapTo(w, at), wheel->globalPosition(), wheel->pixelDelta(),
                               wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                               wheel->inverted(), wheel->source(), wheel->pointingDevice());
            passed.setTimestamp(wheel->timestamp());
            if (QCoreApplication::sendEvent(w, &passed) && passed.isAccepted())
                break;
            if (w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
                break;
        }
        // Passed on here: the toolkit passes it no further (a wheel over the edit of an
        // editable box reaches the box ignored).
        event->accept();
        return true;
    }
};

}  // namespace

bool IsWheelPicker(const QWidget* W)
{
    if (!W)
        return false;
    return qobject_cast<const QComboBox*>(W) || qobject_cast<const QAbstractSpinBox*>(W) ||
           (qobject_cast<const QAbstractSlider*>(W) && !qobject_cast<const QScrollBar*>(W));
}

void KeepWheelForFocusedPickers(QWidget* Root)
{
    if (!Root || !qApp)
        return;
    static QPointer<WheelRule> rule;
    if (!rule) {
        rule = new WheelRule(qApp);
        qApp->installEventFilter(rule);
    }
    Root->setProperty(WheelRuleProperty, true);
    // Pickers polished already do not see their Polish again.
    for (QWidget* w : Root->findChildren<QWidget*>())
        if (IsWheelPicker(w) && w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    if (IsWheelPicker(Root) && Root->focusPolicy() == Qt::WheelFocus)
        Root->setFocusPolicy(Qt::StrongFocus);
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

void refuseField(QWidget* Page, TLabeledEdit* Edit, const QString& Reason)
{
    QString text = Reason;
    if (Edit) {
        QString label = Edit->EditLabel->text().trimmed();
        if (label.endsWith(u':'))
            label.chop(1);
        if (!label.isEmpty())
            text += QStringLiteral("\n\n") + label + QStringLiteral(": ") + Edit->Edit->text();
    }
    DialogService::instance().inform(Page, text);
    if (Edit) {
        Edit->Edit->setFocus();
        Edit->Edit->selectAll();
    }
}
