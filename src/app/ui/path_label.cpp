/*
 * Shows a caption followed by a path elided in its middle to fit the label, and keeps it fitted.
 * FittedPathText builds the text function and attaches a PathFit filter to the label. Each call of
 * the returned function records the text it produced. On each resize, the filter refits only while
 * the label still shows that recorded text.
 */
#include "app/ui/path_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace {

// Owned by the label as its child, so it is deleted with it. The object name lets FittedPathText
// find and replace an earlier filter.
class PathFit : public QObject {
public:
    PathFit(QLabel* label, std::function<QString()> text) : QObject(label), label_(label), text_(std::move(text))
    {
        setObjectName(QStringLiteral("vxPathFit"));
        label->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the text this fitting wrote last is fitted again.
        if (event->type() == QEvent::Resize && label_ && label_->text() == shown_) {
            shown_ = text_();
            label_->setText(shown_);
        }
        return false;
    }
    void wrote(const QString& text) { shown_ = text; }

private:
    QPointer<QLabel> label_;
    std::function<QString()> text_;
    QString shown_;
};

}  // namespace

std::function<QString()> FittedPathText(QLabel* label, std::function<QString()> caption, const QString& path)
{
    const QPointer<QLabel> shown(label);
    auto text = [shown, caption = std::move(caption), path]() -> QString {
        const QString before = caption();
        if (!shown)
            return before + path;
        const QFontMetrics metrics(shown->font());
        // Room is the contents width less both margins and the caption's width. A caption wider
        // than the label gives a negative room, which is clamped to 0 below.
        const int room = shown->contentsRect().width() - 2 * shown->margin() - metrics.horizontalAdvance(before);
        return before + metrics.elidedText(path, Qt::ElideMiddle, std::max(room, 0));
    };
    if (!label)
        return text;
    // Ignoring the horizontal size hint lets the layout give the label less than the full path's
    // width, which is what makes eliding take effect.
    label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
    // A filter from an earlier call is removed, so only one refits this label.
    delete label->findChild<QObject*>(QStringLiteral("vxPathFit"), Qt::FindDirectChildrenOnly);
    auto* fit = new PathFit(label, text);
    // What the caller shows next is this text: it is the one fitted from then on.
    const QPointer<PathFit> watching(fit);
    return [text, watching] {
        const QString t = text();
        if (watching)
            watching->wrote(t);
        return t;
    };
}
