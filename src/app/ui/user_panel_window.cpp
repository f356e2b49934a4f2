/*
 * Builds the user panel: a fixed-size tool window with three clickable picture tiles, two captions
 * that slide across it on timers, a row of language flags and a flowing row of switches and
 * buttons. Clicks on tiles, flags, boxes and buttons are handed to Form1's handlers, and only when
 * Form1 is set. Sizes come from vx::userPanelLayout for the screen's available width: PlaceTiles
 * places the tiles and flags for panelWidth_, and PlaceRow places the bottom row and sets the
 * window's height. Showing the panel starts the caption timers; hiding or minimising it stops them
 * and the turning tile marker.
 */
#include "app/ui/user_panel_window.h"

#include "app/app_paths.h"
#include "app/window_placement.h"
#include "app/ui/controls.h"
#include "app/ui/flow_bar.h"
#include "app/ui/frame_icons.h"
#include "app/ui/globals.h"
#include "app/ui/label_events.h"
#include "app/ui/main_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <memory>

namespace {

// Window height when the bottom row needs one line; PlaceRow adds whatever more lines need.
constexpr int kHeight = 330;
constexpr int kTileWidth = 300;  // the pictures as drawn; shrunk on a narrow screen
constexpr int kTileHeight = 136;
constexpr int kTileTop = 86;
const QColor kGold(0xd8, 0xb0, 0x5a);

// The tiles' pictures, drawn here: a music tile, a texture tile and a start tile.
QPixmap tilePicture(int tile)
{
    // The picture is always drawn at kTileWidth by kTileHeight; PlaceTiles scales it when the
    // layout's tile size differs. `tile` indexes the two colour arrays below, so it must be 0, 1
    // or 2.
    QPixmap pm(kTileWidth, kTileHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, kTileWidth, kTileHeight);
    const QColor from[3] = {QColor(0x2a, 0x1f, 0x3d), QColor(0x1d, 0x2c, 0x2a), QColor(0x3a, 0x1d, 0x1a)};
    const QColor to[3] = {QColor(0x12, 0x12, 0x1c), QColor(0x10, 0x16, 0x18), QColor(0x16, 0x10, 0x0e)};
    g.setColorAt(0, from[tile]);
    g.setColorAt(1, to[tile]);
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::NoPen);
    if (tile == 0) {
        // Sound waves and a note.
        p.setPen(QPen(QColor(0xa0, 0x8c, 0xe0, 90), 3));
        // Four arcs of radius 30, 50, 70 and 90 around (190, 68); angles are in sixteenths of a
        // degree, so each runs from -50 to +50 degrees and opens to the right.
        for (int r = 30; r <= 90; r += 20)
            p.drawArc(QRectF(190 - r, 68 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawEllipse(QRectF(92, 86, 30, 22));
        p.drawEllipse(QRectF(146, 76, 30, 22));
        p.drawRect(QRectF(116, 34, 5, 64));
        p.drawRect(QRectF(170, 24, 5, 64));
        // The beam joins the tops of the two stems, at x 116 and x 175.
        QPolygonF beam;
        beam << QPointF(116, 34) << QPointF(175, 24) << QPointF(175, 36) << QPointF(116, 46);
        p.drawPolygon(beam);
    } else if (tile == 1) {
        // A texture: a tilted checkerboard.
        p.translate(150, 68);
        p.rotate(-12);
        for (int y = -4; y < 4; ++y)
            for (int x = -6; x < 6; ++x) {
                // Tested with != 0 because % keeps the sign: for x = -1, y = 0 the sum gives -1,
                // which must count as dark just like 1.
                const bool dark = (x + y) % 2 != 0;
                p.setBrush(dark ? QColor(0x3a, 0x7a, 0x70) : QColor(0x8a, 0xc0, 0xa8));
                p.drawRect(QRectF(x * 16, y * 16, 16, 16));
            }
        // The gold frame is drawn untilted, in the tile's own coordinates.
        p.resetTransform();
        p.setPen(QPen(kGold, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(50, 14, 200, 108));
    } else {
        // A start button.
        p.setBrush(QColor(0xd8, 0xb0, 0x5a, 60));
        p.drawEllipse(QPointF(150, 68), 52, 52);
        p.setBrush(kGold);
        QPolygonF play;
        play << QPointF(134, 40) << QPointF(134, 96) << QPointF(180, 68);
        p.drawPolygon(play);
    }
    return pm;
}

// A named label in white, the colour the tile captions return to when the mouse leaves them.
QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    SetLabelColour(l, Qt::white);
    return l;
}

// A sliding caption: its text is drawn into a picture of its size when it moves, and its
// paints copy from that picture, so that a caption passing behind the flags or the window's
// edge is not laid out anew at every pixel it moves. Until it moves after a change (text,
// colour, font, size) it paints as a label.
class TSlidingCaption : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Renders anew only when the cached picture no longer matches; between changes, each move
    // reuses the same picture.
    void moveEvent(QMoveEvent* event) override
    {
        QLabel::moveEvent(event);
        if (current())
            return;
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels, so the copy in paintEvent stays sharp on a scaled screen.
        picture_ = QPixmap((QSizeF(size()) * ratio).toSize());
        picture_.setDevicePixelRatio(ratio);
        // Filled with the background first: render only paints the label over it, and the panel
        // behind would otherwise not show in the copy.
        picture_.fill(palette().color(backgroundRole()));
        // render calls paintEvent; drawing_ sends that call to QLabel's own painting instead of
        // copying from the picture being drawn.
        drawing_ = true;
        render(&picture_, QPoint(), QRegion(), QWidget::RenderFlags());
        drawing_ = false;
        // The state the picture shows, compared in current() before each later copy.
        text_ = text();
        paletteKey_ = palette().cacheKey();
        font_ = font();
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (drawing_ || !current()) {
            QLabel::paintEvent(event);
            return;
        }
        const qreal ratio = picture_.devicePixelRatio();
        const QRect r = event->rect();
        QPainter p(this);
        // The source rectangle is scaled by the ratio: with ratio 2, the area (10, 0, 20, 16) is
        // copied from (20, 0, 40, 32) of the picture.
        p.drawPixmap(QRectF(r), picture_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    }

private:
    // Whether the picture shows the caption as it stands.
    bool current() const
    {
        // A null picture (before the first move) counts as stale, so the caption paints as a plain
        // label until it has moved.
        return !picture_.isNull() && picture_.devicePixelRatio() == devicePixelRatioF()
               && picture_.deviceIndependentSize() == QSizeF(size()) && text_ == text()
               && paletteKey_ == palette().cacheKey() && font_ == font();
    }

    QPixmap picture_;
    QString text_;
    qint64 paletteKey_ = 0;
    QFont font_;
    bool drawing_ = false;
};

QLabel* slidingCaption(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new TSlidingCaption(text, parent);
    l->setObjectName(QLatin1String(name));
    SetLabelColour(l, Qt::white);
    return l;
}

// Flag button n (1..7) and the language it stands for.
constexpr int kFlagLanguage[7] = {2, 0, 1, 3, 6, 4, 5};

}  // namespace

// Mouse events pass through the marker to the tile picture under it.
TShape::TShape(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Shape1"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(26, 26);
}

// Kind is stored unchecked; a value matching no case of paintEvent's switch draws no shape.
void TShape::SetShape(int Kind)
{
    shape_ = Kind;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    // Inset by a pixel so the one-pixel outline is not cut at the edges; `wide` also drops a fifth
    // of the height at top and bottom: at 26 by 26, r is 24 by 24 and wide is 24 by 14.4.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QRectF wide = r.adjusted(0, r.height() / 5, 0, -r.height() / 5);
    switch (shape_) {
    case Triangle: {
        QPolygonF t;
        t << QPointF(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft();
        p.drawPolygon(t);
        break;
    }
    case Rectangle: p.drawRect(wide); break;
    case Square: p.drawRect(r); break;
    case RoundRect: p.drawRoundedRect(wide, 5, 5); break;
    case RoundSquare: p.drawRoundedRect(r, 6, 6); break;
    case Ellipse: p.drawEllipse(wide); break;
    case Circle: p.drawEllipse(r); break;
    case SquaredDiamond:
    case Diamond: {
        // Diamond loses a sixth of the width at each side (24 becomes 16); SquaredDiamond fills
        // the whole square.
        const QRectF d = shape_ == Diamond ? r.adjusted(r.width() / 6, 0, -r.width() / 6, 0) : r;
        QPolygonF q;
        q << QPointF(d.center().x(), d.top()) << QPointF(d.right(), d.center().y())
          << QPointF(d.center().x(), d.bottom()) << QPointF(d.left(), d.center().y());
        p.drawPolygon(q);
        break;
    }
    }
}

TForm30::TForm30(QWidget* parent) : TToolWindow(QStringLiteral("Form30"), QStringLiteral("Vyxtrelda User Panel"), parent)
{
    // Replaces the flags the base constructor set: this panel offers minimise and close but no
    // maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // As wide as the screen allows, up to its usual width (FitToScreen).
    const QScreen* screen = this->screen();
    // Without a screen the width is laid out for a 1280-pixel area; FitToScreen sets it again from
    // the real screen before the panel shows.
    panelWidth_ = vx::userPanelLayout(screen ? screen->availableGeometry().width() : 1280).width;
    setFixedSize(panelWidth_, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x17, 0x18, 0x1c));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    // The two sliding captions lie behind everything else.
    Label9 = slidingCaption(this, "Label9", vx::Website);
    QFont f9 = Label9->font();
    f9.setPointSize(f9.pointSize() + 3);
    Label9->setFont(f9);
    SetLabelColour(Label9, QColor(0x7a, 0x7e, 0x85));
    Label9->adjustSize();
    // Right-aligned with its end 300 pixels from the panel's right edge.
    Label9->move(panelWidth_ - Label9->width() - 300, 10);
    Label10 = slidingCaption(this, "Label10", QStringLiteral("Vyxtrelda The Modding Tool"));
    QFont f10 = Label10->font();
    f10.setPointSize(f10.pointSize() + 14);
    f10.setBold(true);
    Label10->setFont(f10);
    SetLabelColour(Label10, kGold);
    Label10->adjustSize();
    Label10->move(40, 34);
    // The sliding captions fill their own background with the panel's: a caption moved by a
    // pixel is then moved on screen as it stands, and only the strip it uncovers is painted
    // again, instead of the caption's text and everything under it.
    for (QLabel* sliding : {Label9, Label10})
        sliding->setAutoFillBackground(true);

    // Parallel tables, one entry for each tile index 0 to 2.
    const char* images[3] = {"Image1", "Image2", "Image3"};
    const char* captions[3] = {"Label4", "Label5", "Label11"};
    const char* captionTexts[3] = {"Vyxtrelda Gothic Music Player", "Vyxtrelda Gothic Texture Converter / Editor",
                                   "Vyxtrelda Gothic Starter"};
    const char* frames[3] = {"Bevel1", "Bevel2", "Bevel6"};
    const char* highlights[3] = {"Bevel4", "Bevel5", "Bevel7"};
    for (int i = 0; i < 3; ++i) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QLatin1String(frames[i]));
        frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #4a4d53; background: #101114; }"));
        Frames[i] = frame;
        auto* highlight = new QFrame(this);
        highlight->setObjectName(QLatin1String(highlights[i]));
        highlight->setStyleSheet(QStringLiteral("QFrame { border: 2px solid #d8b05a; background: transparent; }"));
        highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
        highlight->setVisible(false);
        Highlights[i] = highlight;
        auto* image = new QLabel(this);
        image->setObjectName(QLatin1String(images[i]));
        Images[i] = image;
        auto* caption = label(this, captions[i], QLatin1String(captionTexts[i]));
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setWordWrap(true);
        QFont cf = caption->font();
        cf.setPointSize(cf.pointSize() + 1);
        cf.setBold(true);
        caption->setFont(cf);
        Captions[i] = caption;

        // Hovering the picture lights the whole tile and starts the marker; hovering the caption
        // only turns the caption yellow; the frame only takes clicks.
        TLabelEvents::Attach(
            image, [this, i] { TileClick(i); }, [this, i] { TileEnter(i); }, [this, i] { TileLeave(i); });
        TLabelEvents::Attach(
            caption, [this, i] { TileClick(i); }, [caption] { SetLabelColour(caption, QColor(255, 255, 0)); },
            [caption] { SetLabelColour(caption, Qt::white); });
        TLabelEvents::Attach(frame, [this, i] { TileClick(i); });
    }
    Shape1 = new TShape(this);
    Shape1->setVisible(false);

    // Language flags, top right: English, German, Czech, Slovak, Polish, Russian (French hidden).
    const char* hints[7] = {"\u010Ce\u0161tina", "English", "Deutsch", "Sloven\u010Dina", "Fran\u00E7ais",
                            "P\u0443\u0441\u0441\u043A\u0438\u0439", "Polski"};
    // The same order PlaceTiles places them in, right to left. Each flag is named after index + 1,
    // shows the language kFlagLanguage gives for its index, and passes index + 1 to
    // SpeedButtonClick; index 4 is created but hidden.
    for (int index : {5, 6, 3, 0, 2, 1, 4}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(index + 1));
        b->setIcon(FlagIcon(kFlagLanguage[index]));
        b->setIconSize(QSize(24, 16));
        b->setToolTip(QString::fromUtf8(hints[index]));
        b->setAutoRaise(true);
        b->setVisible(index != 4);
        connect(b, &QToolButton::clicked, this, [this, index] { SpeedButtonClick(index + 1); });
        // Hover grows the flag by 2 pixels up and left, and leaving shrinks it back.
        TLabelEvents::Attach(b, nullptr, [this, b] { SetButtBig(b); }, [this, b] { SetButtSmall(b); });
        SpeedButtons[index] = b;
    }

    // The row of switches and buttons; where a language's captions need more room than the
    // window has, the buttons go to a second row and the window grows to hold it.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* flow = new TFlowLayout(Panel1);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(14);
    // Each switch is a check box and a label in one group; a click on the label clicks the box,
    // which emits clicked and toggled as a user click would.
    const auto box = [&](QCheckBox*& b, const char* name, const char* labelName, const char* text) {
        auto* pair = new QWidget(Panel1);
        auto* h = new QHBoxLayout(pair);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        b = new QCheckBox(pair);
        b->setObjectName(QLatin1String(name));
        QLabel* l = label(pair, labelName, QLatin1String(text));
        TLabelEvents::Attach(l, [b] { b->click(); });
        h->addWidget(b);
        h->addWidget(l);
        flow->addWidget(pair);
    };
    box(CheckBox1, "CheckBox1", "Label1", "Show On Start");
    box(CheckBox2, "CheckBox2", "Label2", "I Am Just An User");
    box(CheckBox3, "CheckBox3", "Label3", "Top");
    box(CheckBox6, "CheckBox6", "Label8", "Start");
    box(CheckBox4, "CheckBox4", "Label6", "Music");
    box(CheckBox5, "CheckBox5", "Label7", "Ambient");
    auto* buttons = new QWidget(Panel1);
    auto* h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    const auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QLatin1String(text), buttons);
        b->setObjectName(QLatin1String(name));
        h->addWidget(b);
    };
    button(BitBtn2, "BitBtn2", "Gothics Paths");
    button(BitBtn1, "BitBtn1", "Close");
    button(BitBtn3, "BitBtn3", "Exit Vyxtrelda");
    flow->addWidget(buttons);
    flow->SetTrailing(buttons);
    // Layout requests of the row and of each group reach eventFilter, which places the row again.
    Panel1->installEventFilter(this);
    for (QWidget* group : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        group->installEventFilter(this);
    // PlaceTiles first: PlaceRow reads the panelWidth_ set above.
    PlaceTiles();
    PlaceRow();
    // Checked before the signals are connected, so no handler runs for this starting state.
    CheckBox1->setChecked(true);

    // Boxes 1 and 2 act on clicked, which a programmatic setChecked does not emit; the others act
    // on toggled, which any change emits, so their handlers check NoSavePeriod.
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm30::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TForm30::CheckBox2Click);
    connect(CheckBox3, &QCheckBox::toggled, this, &TForm30::CheckBox3Change);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm30::CheckBox6Change);
    connect(CheckBox4, &QCheckBox::toggled, this, &TForm30::CheckBox4Change);
    connect(CheckBox5, &QCheckBox::toggled, this, &TForm30::CheckBox5Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm30::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm30::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm30::BitBtn3Click);

    // The captions' timers fire once for each move; a move falling due soon after another is
    // made with it (see caption_slide.h).
    Timer1 = new TTimer(QStringLiteral("Timer1"), Slide.interval[0], this);
    Timer2 = new TTimer(QStringLiteral("Timer2"), Slide.interval[1], this);
    Timer3 = new TTimer(QStringLiteral("Timer3"), 70, this);
    for (TTimer* t : {Timer1, Timer2}) {
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, &TForm30::CaptionsTick);
    }
    // The clock starts at its first call and returns milliseconds since then; the shared pointer
    // gives every copy of PanelClock the same clock.
    PanelClock = [clock = std::make_shared<QElapsedTimer>()] {
        if (!clock->isValid())
            clock->start();
        return clock->elapsed();
    };
    connect(Timer3, &QTimer::timeout, this, &TForm30::Timer3Timer);
}

TForm30::~TForm30()
{
    Timer3->stop();
}

void TForm30::showEvent(QShowEvent* event)
{
    // Sized and laid out before the base class shows the window, so it appears at its final size.
    FitToScreen();
    TToolWindow::showEvent(event);
    FormShow();
}

void TForm30::changeEvent(QEvent* event)
{
    TToolWindow::changeEvent(event);
    // The sliding caption takes the length of its new text.
    if (event->type() == QEvent::LanguageChange && Label10)
        Label10->adjustSize();
    // Minimised, nothing of the panel is seen: nothing moves until it is shown again.
    if (event->type() == QEvent::WindowStateChange && Timer1) {
        // A restore restarts the slide only when Timer1 is idle, so a state change while the
        // captions already run does not start them over.
        if (isMinimized())
            FormHide();
        else if (isVisible() && !Timer1->isActive())
            FormShow();
    }
}

bool TForm30::eventFilter(QObject* watched, QEvent* event)
{
    // A caption changed (the language): the row may need a second line, or no longer. The
    // groups of the row are watched too: a change in one does not always reach the row.
    if (event->type() == QEvent::LayoutRequest && watched->isWidgetType() &&
        (watched == Panel1 || static_cast<QWidget*>(watched)->parentWidget() == Panel1))
        PlaceRow();
    // The event is only watched here; it always continues to the base filter.
    return TToolWindow::eventFilter(watched, event);
}

void TForm30::FitToScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // With the frame the window system drew once it is shown, and never wider than with the
    // common frame: the panel does not widen by a few pixels as it appears.
    const int area = screen->availableGeometry().width();
    // Of the widths for the common frame and for the frame drawn once shown, the smaller is taken.
    const int width = qMin(vx::userPanelLayout(area).width, vx::userPanelLayout(area, FrameMargins()).width);
    // Tiles are placed again only when the width changed, since that redraws and rescales all
    // three pictures; the row is placed each time.
    if (width != panelWidth_) {
        panelWidth_ = width;
        PlaceTiles();
    }
    PlaceRow();
}

void TForm30::PlaceTiles()
{
    // The panel's own width with no frame margins, so the tiles follow panelWidth_ as it stands.
    const vx::UserPanelLayout layout = vx::userPanelLayout(panelWidth_, QMargins());
    for (int i = 0; i < 3; ++i) {
        const QRect picture(layout.tileLeft[i], kTileTop, layout.tileWidth, layout.tileHeight);
        Frames[i]->setGeometry(picture.adjusted(-4, -4, 4, 4));
        Highlights[i]->setGeometry(picture.adjusted(-6, -6, 6, 6));
        Images[i]->setGeometry(picture);
        const QPixmap drawn = tilePicture(i);
        Images[i]->setPixmap(picture.size() == drawn.size()
                                 ? drawn
                                 : drawn.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // bottom() is the picture's last row, so the caption starts 8 pixels below it and is 40
        // pixels tall.
        Captions[i]->setGeometry(picture.left(), picture.bottom() + 1 + 8, picture.width(), 40);
    }
    // The flags at the top right, placed right to left; the hidden French one at the edge.
    int x = panelWidth_ - 40;
    for (int index : {5, 6, 3, 0, 2, 1, 4}) {
        if (index == 4) {
            SpeedButtons[index]->setGeometry(panelWidth_ - 40, 12, 30, 22);
            continue;
        }
        x -= 34;
        SpeedButtons[index]->setGeometry(x, 12, 30, 22);
    }
}

void TForm30::PlaceRow()
{
    constexpr int kRowHeight = 40;
    const int width = panelWidth_ - 32;
    // The height the flow layout needs for the row at this width, in one line or more.
    const int needed = Panel1->layout()->heightForWidth(width);
    const int height = qMax(kRowHeight, needed);
    // The row's top with one line: 330 - 8 - 40 = 282.
    const int top = kHeight - 8 - kRowHeight;
    // One line sits in the middle of the row as before; more lines make the window taller.
    Panel1->setGeometry(16, top + (needed < kRowHeight ? (kRowHeight - needed) / 2 : 0), width,
                        needed < kRowHeight ? needed : height);
    setFixedSize(panelWidth_, kHeight + height - kRowHeight);
}

void TForm30::hideEvent(QHideEvent* event)
{
    TToolWindow::hideEvent(event);
    FormHide();
}

void TForm30::FormShow()
{
    // Called again from changeEvent once the window is restored.
    if (isMinimized())
        return;  // it moves once it is seen
    vx::captionSlideStart(Slide, PanelClock());
    Timer1->start(Slide.interval[0]);
    Timer2->start(Slide.interval[1]);
}

void TForm30::CaptionsTick()
{
    const qint64 now = PanelClock();
    // Bit 0 of the result means Label9 moves now, bit 1 means Label10 does.
    const unsigned moved = vx::captionSlideStep(Slide, now);
    if (moved & 1u)
        MoveLabelToRight(Label9);
    if (moved & 2u)
        MoveLabelToRight(Label10);
    const std::array<TTimer*, vx::CaptionSlide::Count> timers{Timer1, Timer2};
    // A timer restarts when its caption moved or when it is idle; a waiting timer for a caption
    // that did not move keeps its time.
    for (int i = 0; i < vx::CaptionSlide::Count; ++i)
        if ((moved & (1u << i)) || !timers[i]->isActive())
            timers[i]->start(vx::captionSlideWait(Slide, i, now));
}

void TForm30::FormHide()
{
    Timer1->stop();
    Timer2->stop();
    // A tile still lit leaves no marker turning behind the hidden panel.
    for (int tile = 0; tile < 3; ++tile)
        if (Highlights[tile] && !Highlights[tile]->isHidden())
            TileLeave(tile);
    // Stopped even when no tile was lit.
    Timer3->stop();
}

void TForm30::TileClick(int Tile)
{
    // Without a main window every tile click is ignored.
    if (!Form1)
        return;
    switch (Tile) {
    case 0: Form1->MenuItem354Click(); break;
    case 1: Form1->MenuItem352Click(); break;
    case 2: Form1->MenuItem367Click(); break;
    default: break;
    }
}

void TForm30::TileEnter(int Tile)
{
    SetLabelColour(Captions[Tile], QColor(255, 255, 0));
    // The marker sits 15 pixels inside the picture's top-left corner, raised above the picture.
    Shape1->move(Images[Tile]->pos() + QPoint(15, 15));
    Shape1->setVisible(true);
    Shape1->raise();
    // Starts with the 70 ms interval set in the constructor.
    Timer3->start();
    Highlights[Tile]->setVisible(true);
    Highlights[Tile]->raise();
}

void TForm30::TileLeave(int Tile)
{
    SetLabelColour(Captions[Tile], Qt::white);
    Shape1->setVisible(false);
    Timer3->stop();
    Highlights[Tile]->setVisible(false);
}

void TForm30::Timer3Timer()
{
    // Cycles through nine values, 0 to 8: after 8 comes 0.
    ShapeActual = ShapeActual + 1;
    if (ShapeActual > 8)
        ShapeActual = 0;
    Shape1->SetShape(ShapeActual);
}

void TForm30::MoveLabelToRight(QLabel* Label)
{
    // Settings.MovingTextsStopped freezes both captions where they stand; the timers keep running.
    if (Settings.MovingTextsStopped || !Label)
        return;
    // Moves right or left by a pixel according to Settings.TextsGoingToTheRight. Moving right, a
    // caption whose x passes the panel's width re-enters from the left: on a panel 800 wide, a
    // 200-wide caption at x 801 jumps to -200.
    if (Settings.TextsGoingToTheRight) {
        Label->move(Label->x() + 1, Label->y());
        if (Label->x() > width())
            Label->move(-Label->width(), Label->y());
    } else {
        Label->move(Label->x() - 1, Label->y());
        if (Label->x() < -Label->width())
            Label->move(width(), Label->y());
    }
}

void TForm30::CheckBox1Click()
{
    if (Form1)
        Form1->MenuItem356Click();
}

void TForm30::CheckBox2Click()
{
    if (Form1)
        Form1->MenuItem355Click();
}

void TForm30::CheckBox3Change()
{
    // The Top box stores its state in the settings' user panel flag and sets stay-on-top from it.
    TopBoxChanged(Settings.StayOnTop.UserPanel, CheckBox3->isChecked());
}

void TForm30::CheckBox6Change()
{
    // During NoSavePeriod the box changes on screen but the main window is not told.
    if (!NoSavePeriod && Form1)
        Form1->SetMusicSwitch(TPanelSwitch::StartMusic, CheckBox6->isChecked());
}

void TForm30::CheckBox4Change()
{
    if (!NoSavePeriod && Form1)
        Form1->SetMusicSwitch(TPanelSwitch::Music, CheckBox4->isChecked());
}

void TForm30::CheckBox5Change()
{
    if (!NoSavePeriod && Form1)
        Form1->SetMusicSwitch(TPanelSwitch::Ambient, CheckBox5->isChecked());
}

void TForm30::ShowSwitch(TPanelSwitch Which, bool On)
{
    // Maps each panel switch to its box; the Top box has no case here.
    switch (Which) {
    case TPanelSwitch::ShowOnStart: SetCheckedQuietly(CheckBox1, On); break;
    case TPanelSwitch::UserOnly: SetCheckedQuietly(CheckBox2, On); break;
    case TPanelSwitch::StartMusic: SetCheckedQuietly(CheckBox6, On); break;
    case TPanelSwitch::Music: SetCheckedQuietly(CheckBox4, On); break;
    case TPanelSwitch::Ambient: SetCheckedQuietly(CheckBox5, On); break;
    }
}

void TForm30::SpeedButtonClick(int Index)
{
    if (!Form1)
        return;
    // Index follows the flag numbering 1 to 7; any other value is ignored.
    switch (Index) {
    case 1: Form1->SpeedButton1Click(); break;
    case 2: Form1->SpeedButton2Click(); break;
    case 3: Form1->SpeedButton3Click(); break;
    case 4: Form1->SpeedButton4Click(); break;
    case 5: Form1->SpeedButton5Click(); break;
    case 6: Form1->SpeedButton6Click(); break;
    case 7: Form1->SpeedButton7Click(); break;
    default: break;
    }
}

void TForm30::SetButtBig(QToolButton* Button)
{
    // Moves the top-left corner out by 2 pixels and keeps the bottom-right; SetButtSmall moves it
    // back, so each enter must be matched by one leave or the flag drifts.
    Button->setGeometry(Button->geometry().adjusted(-2, -2, 0, 0));
}

void TForm30::SetButtSmall(QToolButton* Button)
{
    Button->setGeometry(Button->geometry().adjusted(2, 2, 0, 0));
}

void TForm30::BitBtn2Click()
{
    // Stay-on-top is dropped while the main window's handler runs and then set back to what it
    // was; SetStayOnTop shows the window again after each change of the flag.
    const bool top = IsStayOnTop();
    SetStayOnTop(false);
    if (Form1)
        Form1->MenuItem158Click();
    SetStayOnTop(top);
}

void TForm30::BitBtn1Click()
{
    // Hiding goes through hideEvent, which stops the timers and the marker.
    hide();
}

void TForm30::BitBtn3Click()
{
    // The main window's way out: the leave question, then its close path (the lists are
    // written and modified tabs are asked about).
    if (Form1)
        Form1->Button5Click();
}
