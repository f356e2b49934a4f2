#include "app/ui/controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QMimeData>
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
