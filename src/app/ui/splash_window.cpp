/*
 * Builds the frameless splash window, centres it on the primary screen and drives the program's
 * start from its timer. Each Timer1 tick passes the progress bar's value and the stored opacity to
 * splashTick. That returns the next step, the opacity and two flags: showMain shows the main
 * window and queues its FormShow, and finished stops the timer, hides the splash, fades the main
 * window in and may open the user panel. The progress bar's value is the step counter itself.
 * FormShow runs only at the first show; it fills the labels and creates both media players.
 */
#include "app/ui/splash_window.h"

#include "app/app_paths.h"
#include "app/music_controller.h"
#include "app/startup_steps.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/user_panel_window.h"
#include "editor/ui/tab_loading_window.h"
#include "platform/shell.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScreen>

namespace {
constexpr int kWidth = 482;
constexpr int kHeight = 240;
// Passed to GetLangString, so the subtitle follows the interface's language.
constexpr int LineSubtitle = 1053;  // "Workbench for Gothic modders"

// Drawn when the picture file is missing: the program's name on a dark ground.
QPixmap fallbackPicture()
{
    QPixmap pm(kWidth, kHeight);
    pm.fill(QColor(0x1e, 0x1f, 0x24));
    QPainter p(&pm);
    p.setPen(QColor(0xd8, 0xb0, 0x5a));
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Vyxtrelda"));
    return pm;
}

void setLabelColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}
}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(kWidth, kHeight);
    // Starts fully transparent; Timer1Timer raises the opacity tick by tick.
    SetWindowOpacitySafe(this, 0.0);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setScaledContents(true);

    auto makeLabel = [this](const char* name, int x, int y, int w, int pointSize, Qt::Alignment align) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        // The height follows the font size: 11 pt gives 11*2+6 = 28 pixels, and 9 pt gives 24.
        l->setGeometry(x, y, w, pointSize * 2 + 6);
        l->setAlignment(align);
        QFont f = l->font();
        f.setPointSize(pointSize);
        l->setFont(f);
        setLabelColor(l, Qt::white);
        return l;
    };
    Label5 = makeLabel("Label5", kWidth - 150, 12, 138, 11, Qt::AlignRight | Qt::AlignVCenter);
    Label12 = makeLabel("Label12", kWidth - 150, 36, 138, 9, Qt::AlignRight | Qt::AlignVCenter);
    Label7 = makeLabel("Label7", 16, 12, 250, 11, Qt::AlignLeft | Qt::AlignVCenter);
    Label8 = makeLabel("Label8", 16, kHeight - 44, 300, 9, Qt::AlignLeft | Qt::AlignVCenter);
    Label8->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter supplies the hover colour and the click.
    Label8->installEventFilter(this);
    Label9 = makeLabel("Label9", kWidth - 200, kHeight - 44, 188, 9, Qt::AlignRight | Qt::AlignVCenter);
    Label9->setTextFormat(Qt::PlainText);
    // The line under the program's name on the picture, in the interface's language.
    Label13 = makeLabel("Label13", 0, kHeight / 2 + 20, kWidth, 10, Qt::AlignCenter);
    Label13->setTextFormat(Qt::PlainText);
    setLabelColor(Label13, QColor(0xc8, 0xcc, 0xd4));

    auto makeLine = [this](const char* name, int x, int y, int w, int h) {
        auto* b = new QFrame(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, w, h);
        b->setAutoFillBackground(true);
        QPalette pal = b->palette();
        pal.setColor(QPalette::Window, QColor(0xd8, 0xb0, 0x5a));
        b->setPalette(pal);
        return b;
    };
    // The three lines start tiny and each tick lengthens them: Bevel2 downward, Bevel3 to the
    // right, and Bevel4 upward from height 0 at the lower right.
    Bevel2 = makeLine("Bevel2", 4, 4, 2, 1);
    Bevel3 = makeLine("Bevel3", 4, 4, 1, 2);
    Bevel4 = makeLine("Bevel4", kWidth - 6, kHeight - 20, 2, 0);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The range ends at the last splash step, so the bar is full when the counter reaches it.
    ProgressBar1->setRange(0, vx::kSplashLastStep);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(0, kHeight - 6, kWidth, 6);

    Timer1 = new TTimer(QStringLiteral("Timer1"), vx::kSplashTickMs, this);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For a 1920x1040 area at the origin, the centre is (959, 519), minus (241, 120), which
        // places the window at (718, 399).
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
    FormCreate();
}

void TForm2::FormCreate()
{
    // The upper bound is excluded, so n is 1 to 6.
    const int n = int(QRandomGenerator::global()->bounded(1, 7));
    QPixmap picture(ApplicationFolder + vx::splashPictureName(n));
    // A missing picture leaves a plain splash; start-up goes on.
    Image1->setPixmap(picture.isNull() ? fallbackPicture() : picture);
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent fires on every show; the flag keeps FormShow's one-time work, such as creating the
    // players and starting the track, to the first show.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TForm2::FormShow()
{
    Label5->setText(QStringLiteral("v") + vx::VersionNumbers(Version));
    Label12->setText(QString::number(BitApplication) + QStringLiteral("bit"));
    Label7->setText(VersionName);
    Label8->setText(vx::Website);
    Label9->setText(QStringLiteral("."));
    writeSubtitle();
    // Sets each growing length back to 1 pixel, the start that the ticks add to.
    Bevel2->resize(Bevel2->width(), 1);
    Bevel3->resize(1, Bevel3->height());

    if (Form17) {
        const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                              : QRect(0, 0, 1280, 1024);
        // Centred horizontally on the screen, 20 pixels below the bottom edge of the splash.
        Form17->move(screen.width() / 2 - Form17->width() / 2, y() + height() + 20);
    }

    Player = vx::createMediaPlayer();
    PlayerA = vx::createMediaPlayer();
    // With Start on, the start track (the music controller remembers it for its next choice).
    if (Form1)
        Form1->Music().PlayStartTrack();
}

void TForm2::writeSubtitle()
{
    if (Form1)
        Label13->setText(Form1->GetLangString(LineSubtitle));
}

void TForm2::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Rewrites the subtitle when the application's language changes while the splash is up.
    if (event->type() == QEvent::LanguageChange)
        writeSubtitle();
}

void TForm2::Timer1Timer()
{
    // The bar's value is the only record of the step; no separate counter exists.
    const int step = ProgressBar1->value();
    const vx::SplashTick t = vx::splashTick(step, opacity_);
    opacity_ = t.opacity;
    // opacity_ is divided by 255, so 255 is fully opaque and 51 gives 0.2.
    SetWindowOpacitySafe(this, opacity_ / 255.0);
    ProgressBar1->setValue(t.step);

    // Each tick adds three dots to the starting one, so after n ticks there are 1+3n.
    Label9->setText(Label9->text() + QStringLiteral("..."));
    Bevel2->resize(Bevel2->width(), Bevel2->height() + 4);
    Bevel3->resize(Bevel3->width() + 9, Bevel3->height());
    // Bevel4 moves up by 3 as it grows by 3, so its bottom edge stays put: from y 220 and height
    // 0, two ticks give y 214 and height 6.
    Bevel4->setGeometry(Bevel4->x(), Bevel4->y() - 3, Bevel4->width(), Bevel4->height() + 3);

    if (t.showMain && Form1) {
        // The start-up sequence runs as its own event right after this tick, so the
        // splash goes on stepping while a modal window of the sequence is open.
        SetWindowOpacitySafe(Form1, 0.0);
        Form1->show();
        // With Form1 as the context, the call runs on the next turn of the event loop and is
        // dropped if Form1 has been destroyed.
        QTimer::singleShot(0, Form1, [] { Form1->FormShow(); });
    }
    if (t.finished) {
        Timer1->stop();
        hide();
        if (Form1)
            Form1->StartFadeIn();
        if (Settings.ShowUserPanel && Form30) {
            // On top first so the panel comes up above the other windows, then set to the user's
            // choice.
            Form30->SetStayOnTop(true);
            Form30->ShowNonModal();
            Form30->SetStayOnTop(Settings.StayOnTop.UserPanel);
            // A question of the start that waits for its answer stays above the panel, also
            // where no window manager keeps it above its own windows.
            if (QWidget* question = QApplication::activeModalWidget()) {
                question->raise();
                question->activateWindow();
            }
        }
    }
}

void TForm2::Label8Click()
{
    OpenOrTell(this, vx::Website);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label8) {
        switch (event->type()) {
        case QEvent::Enter: setLabelColor(Label8, QColor(255, 0, 0)); break;
        case QEvent::Leave: setLabelColor(Label8, Qt::white); break;
        // The release is consumed after the click, so the label does not handle it further.
        case QEvent::MouseButtonRelease: Label8Click(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
