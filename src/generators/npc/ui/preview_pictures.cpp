/*
 * Implements the picture box and the enlarged preview. A TPictureBox holds one pixmap, paints it
 * scaled to fit and centred on a dark background, and emits clicked on a left release inside it.
 * TEnlargedPreview is a hidden child of an area widget: Image8Click fits it over that area, gives
 * it the pixmap and raises it, and a click on its picture, label or body hides it again. It
 * watches the area's resizes to keep its geometry while shown, and its label's enter and leave to
 * recolour it.
 */
#include "generators/npc/ui/preview_pictures.h"

#include "app/ui/link_label.h"

#include <QEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

TPictureBox::TPictureBox(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(48, 48);
}

void TPictureBox::LoadPicture(const QString& FilePath)
{
    QImage image;
    if (!FilePath.isEmpty()) {
        QImageReader reader(FilePath);
        // The format is taken from the file's bytes, so a picture whose extension does not match
        // its content still loads.
        reader.setDecideFormatFromContent(true);
        image = reader.read();
    }
    // A failed read clears both the path and the picture, so FilePath never names a file that is
    // not shown.
    path_ = image.isNull() ? QString() : FilePath;
    SetPicture(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void TPictureBox::SetPicture(const QPixmap& Picture)
{
    picture_ = Picture;
    update();
}

void TPictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x1a, 0x1b, 0x1e));
    if (picture_.isNull())
        return;
    // Worked example: a 200 by 100 picture in an 84 by 84 box scales to 84 by 42 and is drawn from
    // y = 21, centred between two dark bars.
    const QSize size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, picture_);
}

void TPictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The release must fall inside the box, so pressing and then dragging off it gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// ---------------------------------------------------------------------------------------

TEnlargedPreview::TEnlargedPreview(QWidget* area) : QWidget(area), area_(area)
{
    setObjectName(QStringLiteral("Panel54"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#Panel54 { background: #1a1b1e; border: 1px solid #3a3d42; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    Image9 = new TPictureBox(QStringLiteral("Image9"), this);
    layout->addWidget(Image9, 1);
    Label80 = new TLinkLabel(QStringLiteral("Click to close"), this);
    Label80->setObjectName(QStringLiteral("Label80"));
    Label80->setAlignment(Qt::AlignCenter);
    Label80->setAutoFillBackground(true);
    Label80->setMargin(4);
    layout->addWidget(Label80);
    // Gives the label its resting colours before it is first shown.
    Label80MouseLeave();
    Label80->installEventFilter(this);
    connect(Image9, &TPictureBox::clicked, this, &TEnlargedPreview::Panel54Click);
    connect(Label80, &TLinkLabel::clicked, this, &TEnlargedPreview::Panel54Click);
    area_->installEventFilter(this);
    hide();
}

// Worked example: an area of 800 by 600 gives a panel of 800 by 580; an area lower than 60 pixels
// still gets a panel 40 pixels high.
void TEnlargedPreview::fitToArea()
{
    // Over the whole editor area but for a strip at the bottom.
    setGeometry(0, 0, area_->width(), qMax(40, area_->height() - 20));
}

void TEnlargedPreview::Image8Click(const QPixmap& Picture)
{
    // Fitting comes first because the area may have been resized while the panel was hidden, and
    // the filter refits only a visible panel.
    fitToArea();
    Image9->SetPicture(Picture);
    show();
    raise();
}

void TEnlargedPreview::Panel54Click() { hide(); }

void TEnlargedPreview::Label80MouseEnter()
{
    QPalette p = Label80->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    Label80->setPalette(p);
}

void TEnlargedPreview::Label80MouseLeave()
{
    QPalette p = Label80->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    Label80->setPalette(p);
}

bool TEnlargedPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label80) {
        if (event->type() == QEvent::Enter)
            Label80MouseEnter();
        else if (event->type() == QEvent::Leave)
            Label80MouseLeave();
    } else if (watched == area_ && event->type() == QEvent::Resize && isVisible()) {
        fitToArea();
    }
    // Events are passed on, never consumed, so the label and the area still handle them as usual.
    return QWidget::eventFilter(watched, event);
}

void TEnlargedPreview::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A left release on the panel itself also hides it.
    if (event->button() == Qt::LeftButton)
        Panel54Click();
}
