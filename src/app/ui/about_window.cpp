/*
 * Builds the fixed-size About window out of labels placed at fixed positions over a background
 * picture. The constructor creates every widget and turns labels into click targets through
 * MakeLinkLabel, each wired to one handler. Each showing goes through showEvent to FormShow, which
 * draws a random background, refreshes the version, build and library lines and closes the credit
 * boxes. A language change rewrites only the credits and the library line. The start notice shows
 * the window without blocking and counts Timer1's Tag down from 3, hiding the window when it
 * reaches zero.
 */
#include "app/ui/about_window.h"

#include "app/app_paths.h"
#include "app/online_versions.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/frame_icons.h"
#include "app/ui/globals.h"
#include "app/ui/label_events.h"
#include "app/ui/main_window.h"
#include "platform/random_source.h"
#include "platform/shell.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

#include <vector>

namespace {

constexpr int kWidth = 688;
constexpr int kHeight = 487;

// Without the main window there is no language table, so the English text is returned as it
// stands.
QString lang(int line, const char* english)
{
    return Form1 ? Form1->GetLangStringOr(line, english) : QString::fromUtf8(english);
}

// The four credits, each made of language lines (an empty entry is an empty line).
struct CreditLine {
    int line;
    const char* english;
};
// One list per credit box, in the order ToggleCredits indexes them; an entry with a negative line
// is always shown verbatim and never translated.
const std::vector<CreditLine> kCredits[4] = {
    // Music
    {{1054, "The background music and the ambient sounds in the snd folder are short pieces made for this program by "
            "its developers."},
     {-1, ""},
     {1055, "Any MP3 files of your own may take their place: 1.mp3 to 11.mp3 for music, A1.mp3 to A3.mp3 for "
            "ambient sounds and 0.mp3 for the start."}},
    // External programs
    {{1056, "Outside programs the workbench can start:"},
     {1057, "- the game and its tools (through Wine off Windows)"},
     {1058, "- the letter-conversion tool Quintrel"},
     {1059, "- zSpy, the NPC viewer and Redefix, where installed"}},
    // External help: the libraries keep their names.
    {{1068, "Built with:"},
     {-1, "- Qt (Widgets, Network, Multimedia)"},
     {-1, "- QScintilla"},
     {-1, "- Hunspell"},
     {-1, "- libarchive"},
     {-1, "- ICU"}},
    // Library
    {{1069, "The script library and the ASC plugins are optional packs from the maker's web site. Thanks to everyone "
            "who contributed scripts, models and tests to them."}},
};

// Every label is white, placed by absolute geometry and given its object name; pointDelta is added
// to the inherited point size.
QLabel* placeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h,
                   int pointDelta = 0, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, h);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + pointDelta);
    f.setBold(bold);
    l->setFont(f);
    SetLabelColour(l, Qt::white);
    return l;
}

}  // namespace

TForm11::TForm11(QWidget* parent) : TToolWindow(QStringLiteral("Form11"), QStringLiteral("About"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The size matches Image1's geometry, and scaled contents stretch any picture to 688 by 487.
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // This dark colour is all that shows when the background picture cannot be loaded.
    pal.setColor(QPalette::Window, QColor(0x16, 0x17, 0x1a));
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setScaledContents(true);

    const struct {
        const char* text;
        QColor colour;
    } pictures[4] = {{"D{}", QColor(62, 112, 178)}, {"NPC", QColor(56, 130, 86)},
                     {"TEX", QColor(150, 110, 40)}, {"OU", QColor(128, 78, 140)}};
    // The badges sit 60 pixels apart, at x = 32, 92, 152 and 212, under the names Image2 to
    // Image5.
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("Image%1").arg(i + 2));
        p->setGeometry(32 + i * 60, 150, 48, 48);
        p->setPixmap(BadgeIcon(QLatin1String(pictures[i].text), pictures[i].colour).pixmap(48, 48));
        SmallPictures[i] = p;
    }

    // The right edges line up at kWidth - 32: Label5 spans 456 + 200 = 656, and Label4 and Label7
    // span 356 + 300 = 656.
    Label5 = placeLabel(this, "Label5", QString(), kWidth - 232, 24, 200, 30, 8, true);
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4 = placeLabel(this, "Label4", QString(), kWidth - 332, 56, 300, 20);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7 = placeLabel(this, "Label7", QString(), kWidth - 332, 76, 300, 20);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label21 = placeLabel(this, "Label21", QString(), 32, 222, kWidth - 64, 22);
    Label20 = placeLabel(this, "Label20", QString(), 32, 246, kWidth - 64, 22, 0, true);
    // It stays hidden until ShowReleaseCandidate fills it in.
    Label20->setVisible(false);

    Label16 = placeLabel(this, "Label16", QStringLiteral("Music Credits"), 32, 292, 300, 20);
    Label17 = placeLabel(this, "Label17", QStringLiteral("External Programs Credits"), 32, 314, 300, 20);
    Label18 = placeLabel(this, "Label18", QStringLiteral("External Help Credits"), 32, 336, 300, 20);
    Label22 = placeLabel(this, "Label22", QStringLiteral("Library Credits"), 32, 358, 300, 20);
    Label19 = placeLabel(this, "Label19", QStringLiteral("Changelog"), 32, 392, 300, 20);
    Label23 = placeLabel(this, "Label23", QStringLiteral("Homepage"), 32, 414, 300, 20);

    // The line under the name drawn on the backgrounds.
    Label24 = placeLabel(this, "Label24", QStringLiteral("Workbench for Gothic modders"), 36, 92, kWidth - 380, 24);
    QFont sub = Label24->font();
    sub.setPixelSize(14);
    Label24->setFont(sub);
    SetLabelColour(Label24, QColor(0xc8, 0xcc, 0xd4));

    // All four boxes share one rectangle and overlap, so ToggleCredits keeps at most one of them
    // visible.
    for (int i = 0; i < 4; ++i) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        m->setReadOnly(true);
        m->setGeometry(300, 286, kWidth - 332, 150);
        m->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(20, 21, 24, 230); color: #dfe1e5;"
                                        " border: 1px solid #5a5d63; }"));
        m->setVisible(false);
        Memos[i] = m;
    }
    // WriteCredits writes into Memos, so it must come after the loop that creates them.
    WriteCredits();

    Label8 = placeLabel(this, "Label8", vx::Website, 32, kHeight - 34, 320, 20);
    Label9 = placeLabel(this, "Label9", QStringLiteral("Forum"), 360, kHeight - 34, 120, 20);
    Label15 = placeLabel(this, "Label15", QString(), kWidth - 150, kHeight - 38, 30, 26, 6, true);
    Label15->setAlignment(Qt::AlignCenter);
    Label6 = placeLabel(this, "Label6", QStringLiteral("Close"), kWidth - 110, kHeight - 34, 80, 20, 0, true);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Form1 is read at click time, so the links follow the site current then, with vx::Website as
    // the fallback.
    const auto site = [] { return Form1 ? Form1->Site() : vx::Website; };
    MakeLinkLabel(Label16, [this] { ToggleCredits(0); });
    MakeLinkLabel(Label17, [this] { ToggleCredits(1); });
    MakeLinkLabel(Label18, [this] { ToggleCredits(2); });
    MakeLinkLabel(Label22, [this] { ToggleCredits(3); });
    MakeLinkLabel(Label19, [this] { Label19Click(); });
    MakeLinkLabel(Label20, [this] { Label20Click(); });
    MakeLinkLabel(Label21, [this] { Label21Click(); });
    MakeLinkLabel(Label23, [this] { Label23Click(); });
    MakeLinkLabel(Label8, [this, site] { OpenOrTell(this, vx::pageUrl(vx::Page::Website, site())); });
    MakeLinkLabel(Label9, [this, site] { OpenOrTell(this, vx::pageUrl(vx::Page::Forum, site())); });
    MakeLinkLabel(Label6, [this] { Label6Click(); });
    MakeLinkLabel(Label15, [this] { Label15Click(); });

    // Each timeout runs Timer1Timer, which counts Tag down.
    Timer1 = new TTimer(QStringLiteral("Timer1"), 1000, this);
    connect(Timer1, &QTimer::timeout, this, &TForm11::Timer1Timer);
}

void TForm11::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    FormShow();
}

void TForm11::hideEvent(QHideEvent* event)
{
    TToolWindow::hideEvent(event);
    FormHide();
}

void TForm11::FormShow()
{
    // Adding 1 makes the number 1-based, as it is used in the a<N>.jpg file name below.
    Background = vx::programRandom().next(8) + 1;
    // Backgrounds 1 to 5 leave room for the small pictures; 6 to 8 are pictures of their own.
    const bool small = Background <= 5;
    for (QLabel* p : SmallPictures)
        p->setVisible(small);
    // Grey text is used with backgrounds 1 to 5 and white with 6 to 8.
    const QColor text = small ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white);
    for (QLabel* l : {Label4, Label5, Label7})
        SetLabelColour(l, text);

    // A missing picture leaves the background empty; everything else is still filled in.
    const QPixmap picture(ApplicationFolder + vx::FolderGfx + QStringLiteral("a%1.jpg").arg(Background));
    if (picture.isNull())
        Image1->clear();
    else
        Image1->setPixmap(picture);

    // Every showing starts with all credit boxes closed.
    for (QPlainTextEdit* m : Memos)
        m->setVisible(false);
    Label5->setText(QStringLiteral("v") + vx::VersionNumbers(Version));
    Label4->setText(QString::number(BitApplication) + QStringLiteral("bit  ") + VersionName);
    Label7->setText(QStringLiteral("(Build ") + vx::BuildString + QLatin1Char(')'));
    WriteLibraryLine();
    // Without Form1, Label8 keeps the vx::Website text set in the constructor.
    if (Form1)
        Label8->setText(vx::pageUrl(vx::Page::Website, Form1->Site()));
}

void TForm11::changeEvent(QEvent* event)
{
    TToolWindow::changeEvent(event);
    // Only the credits and the library line come from the language table; the other labels keep
    // their English text.
    if (event->type() == QEvent::LanguageChange) {
        WriteCredits();
        WriteLibraryLine();
    }
}

void TForm11::WriteCredits()
{
    for (int i = 0; i < 4; ++i) {
        QStringList lines;
        for (const CreditLine& l : kCredits[i])
            lines.append(l.line < 0 ? QString::fromUtf8(l.english) : lang(l.line, l.english));
        // An empty entry becomes an empty line between the joined lines.
        Memos[i]->setPlainText(lines.join(u'\n'));
    }
}

void TForm11::FormHide()
{
    for (QPlainTextEdit* m : Memos)
        m->setVisible(false);
}

void TForm11::WriteLibraryLine()
{
    // Without the main window every language line comes back empty.
    const auto lang = [](int n) { return Form1 ? Form1->GetLangString(n) : QString(); };
    // The third argument is true only when a download address is known, the same condition
    // Label21Click checks before opening it.
    Label21->setText(vx::libraryLine(VersionLib, VersionLibNewer, !DownloadUpdateURLLib.isEmpty(), lang));
}

void TForm11::ShowReleaseCandidate(const vx::TVersion& Candidate)
{
    // FormShow never hides Label20, so once shown it stays up for later showings.
    Label20->setText(QStringLiteral("Available Vyxtrelda Update ") + vx::VersionToStr(Candidate) +
                     QStringLiteral(" RC"));
    Label20->setVisible(true);
}

void TForm11::ShowStartNotice()
{
    ShowNonModal();
    StartCountdown();
}

void TForm11::StartCountdown()
{
    // Tag holds the seconds left; each call restarts from 3.
    Timer1->Tag = 3;
    Label15->setText(QStringLiteral("3"));
    Timer1->start();
}

void TForm11::Timer1Timer()
{
    // From 3 the ticks show 2, 1 and then 0; at 0 the timer stops, the label clears and the window
    // hides.
    Timer1->Tag = Timer1->Tag - 1;
    Label15->setText(QString::number(Timer1->Tag));
    if (Timer1->Tag <= 0) {
        Timer1->stop();
        Label15->clear();
        hide();
    }
}

void TForm11::Label15Click()
{
    // Only the countdown ends; the window stays open until it is closed.
    Timer1->stop();
    Label15->clear();
}

void TForm11::Label6Click()
{
    // Closing hides the window, which runs hideEvent and so FormHide.
    close();
}

void TForm11::Label19Click()
{
    if (Form1)
        Form1->OpenFile(ApplicationFolder + vx::FolderSaves + vx::FileChangeLog, false);
}

void TForm11::Label20Click()
{
    if (Form1)
        OpenOrTell(this, vx::pageUrl(vx::Page::ReleaseCandidate, Form1->Site()));
}

void TForm11::Label21Click()
{
    // With no known address, the click does nothing.
    if (!DownloadUpdateURLLib.isEmpty())
        OpenOrTell(this, DownloadUpdateURLLib);
}

void TForm11::Label23Click()
{
    if (Form1)
        Form1->MenuItem325Click();
}

void TForm11::ToggleCredits(int Index)
{
    // An index outside 0..3 is ignored.
    if (Index < 0 || Index >= int(Memos.size()))
        return;
    // Visibility is read before all boxes are hidden, so clicking an open box's label closes it,
    // while any other label switches to its own box.
    const bool show = !Memos[Index]->isVisible();
    for (QPlainTextEdit* m : Memos)
        m->setVisible(false);
    Memos[Index]->setVisible(show);
}
