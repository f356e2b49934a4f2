#include "app/app_paths.h"
#include "app/music_controller.h"
#include "app/ui/about_window.h"
#include "app/ui/application.h"
#include "app/ui/contribute_window.h"
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/help_window.h"
#include "app/ui/label_events.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "app/ui/splash_window.h"
#include "app/ui/user_panel_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "gamefiles/ui/gothic_starter_window.h"
#include "platform/media_player.h"
#include "platform/random_source.h"
#include "platform/shell.h"
#include "support/fake_services.h"
#include "support/program_files.h"
#include "support/program_fixture.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Hands out the listed numbers (then 0), as a RandomSource the program installs.
class ListedRandom : public vx::RandomSource {
public:
    explicit ListedRandom(QList<int> v) : values(std::move(v)) {}
    int next(int) override { return values.isEmpty() ? 0 : values.takeFirst(); }
    QList<int> values;
};

QCheckBox* mainBox(const char* name)
{
    return Form1->findChild<QCheckBox*>(QLatin1String(name));
}

}  // namespace

// The About, Contribute and Help windows, the Help menu, the user panel and the music panel.
class InfoWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void aboutCountdown();
    void aboutBackgrounds_data();
    void aboutBackgrounds();
    void aboutLibraryLine();
    void aboutFromTheMenuDuringTheNotice();
    void startShowsContributeOrAbout_data();
    void startShowsContributeOrAbout();
    void contributeWindow();
    void helpLinks_data();
    void helpLinks();
    void userPanelShowOnStart();
    void userPanelMusicMirrors();
    void userPanelExitTakesTheClosePath();
    void userPanelTilesAndCaptions();
    void userPanelRunsNoTimerUnseen();
    void userPanelGothicPaths();
    void musicPanel();

private:
    std::unique_ptr<ProgramFixture> program;
    QTemporaryDir* dir = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

void InfoWindowsTest::init()
{
    program = std::make_unique<ProgramFixture>();
    dir = &program->dir;
    dialogs = program->dialogs;
    Settings.SearchForUpdates = false;
}

void InfoWindowsTest::cleanup()
{
    program.reset();
}

void InfoWindowsTest::aboutCountdown()
{
    Form1->ShowStartNotice();
    QVERIFY(Form11->isVisible());
    QVERIFY(Form11->Timer1->isActive());
    QCOMPARE(Form11->Label15->text(), QStringLiteral("3"));
    Form11->Timer1Timer();
    QCOMPARE(Form11->Label15->text(), QStringLiteral("2"));
    Form11->Timer1Timer();
    QCOMPARE(Form11->Label15->text(), QStringLiteral("1"));
    Form11->Timer1Timer();
    QVERIFY(!Form11->isVisible());
    QVERIFY(!Form11->Timer1->isActive());
    QVERIFY(Form11->Label15->text().isEmpty());

    // A click on the number stops it; the window stays until Close.
    Form1->ShowStartNotice();
    QTest::mouseClick(Form11->Label15, Qt::LeftButton);
    QVERIFY(!Form11->Timer1->isActive());
    QVERIFY(Form11->Label15->text().isEmpty());
    {
        // Timers fire in the order they fall due: once one started now with the countdown's
        // interval has fired, a tick of a countdown still going would have come before it.
        QTimer pastATick;
        pastATick.setSingleShot(true);
        QSignalSpy fired(&pastATick, &QTimer::timeout);
        pastATick.start(Form11->Timer1->interval());
        QTRY_COMPARE_WITH_TIMEOUT(fired.size(), 1, 20000);
    }
    QVERIFY(Form11->Label15->text().isEmpty());
    QVERIFY(Form11->isVisible());
    QTest::mouseClick(Form11->Label6, Qt::LeftButton);
    QVERIFY(!Form11->isVisible());

    // Left alone, the notice goes after three seconds.
    Form1->ShowStartNotice();
    QTRY_VERIFY_WITH_TIMEOUT(!Form11->isVisible(), 20000);
}

void InfoWindowsTest::aboutBackgrounds_data()
{
    QTest::addColumn<int>("drawn");  // what the random source gives (0..7)
    QTest::addColumn<bool>("pictureFile");
    QTest::addColumn<bool>("smallPictures");
    QTest::newRow("background 1") << 0 << true << true;
    QTest::newRow("background 5") << 4 << true << true;
    QTest::newRow("background 6") << 5 << true << false;
    QTest::newRow("background 7 like 6") << 6 << true << false;
    QTest::newRow("background 8 like 6") << 7 << true << false;
    QTest::newRow("missing picture") << 2 << false << true;
}

void InfoWindowsTest::aboutBackgrounds()
{
    QFETCH(int, drawn);
    QFETCH(bool, pictureFile);
    QFETCH(bool, smallPictures);
    const int n = drawn + 1;
    if (pictureFile) {
        QImage image(688, 487, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QDir().mkpath(dir->filePath(QStringLiteral("gfx")));
        QVERIFY(image.save(dir->filePath(QStringLiteral("gfx/a%1.jpg").arg(n))));
    }
    vx::installProgramRandom(std::make_unique<ListedRandom>(QList<int>{drawn}));
    Form11->ShowNonModal();
    QCOMPARE(Form11->Background, n);
    const QPixmap shown = Form11->Image1->pixmap();
    QCOMPARE(shown.isNull(), !pictureFile);
    for (QLabel* p : Form11->SmallPictures)
        QCOMPARE(!p->isHidden(), smallPictures);
    const QColor text = Form11->Label5->palette().color(QPalette::WindowText);
    QCOMPARE(text, smallPictures ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    // Whatever the picture, the rest of the window is filled in.
    QCOMPARE(Form11->Label5->text(), QStringLiteral("v4.9.0"));
    QCOMPARE(Form11->Label7->text(), QStringLiteral("(Build ") + vx::BuildString + QLatin1Char(')'));
    QCOMPARE(Form11->Label4->text(), QStringLiteral("64bit  Brimhollowed"));
    QCOMPARE(Form11->Label21->text(), QStringLiteral("Vyxtrelda Library L639!"));
    for (QPlainTextEdit* m : Form11->Memos)
        QVERIFY(m->isHidden());
    // The credit boxes open and close, and are closed again at the next showing.
    QTest::mouseClick(Form11->Label16, Qt::LeftButton);
    QVERIFY(!Form11->Memos[0]->isHidden());
    QTest::mouseClick(Form11->Label22, Qt::LeftButton);
    QVERIFY(Form11->Memos[0]->isHidden());
    QVERIFY(!Form11->Memos[3]->isHidden());
    Form11->hide();
    QVERIFY(Form11->Memos[3]->isHidden());
}

void InfoWindowsTest::aboutLibraryLine()
{
    VersionLib = vx::TVersion{1, 0, 0};
    Form11->ShowNonModal();
    QCOMPARE(Form11->Label21->text(), QStringLiteral("Vyxtrelda Library L6371.0.0."));
    QTest::mouseClick(Form11->Label21, Qt::LeftButton);  // no newer one known: nothing
    QVERIFY(program->opened.isEmpty());
    Form11->hide();

    VersionLib = {};
    VersionLibNewer = vx::TVersion{1, 1, 0};
    DownloadUpdateURLLib = QStringLiteral("https://www.vyxtrelda.example/lib.7z");
    Form11->ShowNonModal();
    QCOMPARE(Form11->Label21->text(), QStringLiteral("Vyxtrelda Library L639! L640 (L6371.1.0.)."));
    QTest::mouseClick(Form11->Label21, Qt::LeftButton);
    QCOMPARE(program->opened, QStringList{DownloadUpdateURLLib});

    // Changelog opens in a tab; Homepage follows the language.
    QTest::mouseClick(Form11->Label19, Qt::LeftButton);
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits.first().FileName, QStringLiteral("changelog.ini"));
    Settings.Language = 2;
    QTest::mouseClick(Form11->Label23, Qt::LeftButton);
    QCOMPARE(program->opened.last(), Form1->Site() + QStringLiteral("pages/projects/vyxtrelda/cs/"));
}

void InfoWindowsTest::aboutFromTheMenuDuringTheNotice()
{
    Form1->ShowStartNotice();
    Form1->MenuItem64Click();
    // The notice stays, now without its countdown; no second showing is asked for.
    QVERIFY(Form11->isVisible());
    QVERIFY(!Form11->Timer1->isActive());
    QVERIFY(!dialogs->asked.contains(QStringLiteral("modal: Form11")));
    Form11->hide();
    Form1->MenuItem64Click();
    QVERIFY(dialogs->asked.contains(QStringLiteral("modal: Form11")));
}

void InfoWindowsTest::startShowsContributeOrAbout_data()
{
    QTest::addColumn<bool>("contribute");
    QTest::newRow("Contribute on start") << true;
    QTest::newRow("About notice") << false;
}

void InfoWindowsTest::startShowsContributeOrAbout()
{
    QFETCH(bool, contribute);
    Settings.ContributeOnStart = contribute;
    Form1->FormShow();
    QVERIFY(Form1->StartupSequenceFinished());
    QCOMPARE(dialogs->asked.contains(QStringLiteral("modal: Form12")), contribute);
    QCOMPARE(Form11->isVisible(), !contribute);
    QCOMPARE(Form11->Timer1->isActive(), !contribute);
    QVERIFY(Form1->MusicTimer->isActive());
    Form11->hide();
}

void InfoWindowsTest::contributeWindow()
{
    Form12->ShowNonModal();
    QCOMPARE(Form12->Label3->text(), QStringLiteral("64bit, v4.9.0"));
    QCOMPARE(Form12->Label11->text(), QStringLiteral("Brimhollowed"));
    QVERIFY(Form12->CheckBox1->isChecked());
    const QString settingsFile = dir->filePath(QStringLiteral("data/dat_dat.dat"));
    QVERIFY(!QFile::exists(settingsFile));
    // Unchecking Show on start writes the settings at once.
    QTest::mouseClick(Form12->Label30, Qt::LeftButton);
    QVERIFY(!Form12->CheckBox1->isChecked());
    QVERIFY(!Settings.ContributeOnStart);
    QVERIFY(QFile::exists(settingsFile));
    // The flags switch the language.
    Form12->SpeedButtons[2]->click();  // German
    QCOMPARE(Settings.Language, 1);
    Form12->SpeedButtons[0]->click();  // Czech
    QCOMPARE(Settings.Language, 2);
    QVERIFY(Form12->SpeedButtons[4]->isHidden());  // French
    // The links lead to the site.
    QTest::mouseClick(Form12->findChild<QLabel*>(QStringLiteral("Label9")), Qt::LeftButton);
    QCOMPARE(program->opened, QStringList{Form1->Site() + QStringLiteral("forum/viewtopic.php?t=1001")});
    // Each project's main page and its pages in six languages.
    const std::pair<const char*, const char*> projectPages[] = {
        {"Label31", "orsgavel/"},    {"Label16", "orsgavel/en/"}, {"Label17", "orsgavel/de/"},
        {"Label18", "orsgavel/cs/"}, {"Label19", "orsgavel/pl/"}, {"Label20", "orsgavel/ru/"},
        {"Label21", "orsgavel/fr/"}, {"Label32", "tavrunel/"},    {"Label22", "tavrunel/en/"},
        {"Label23", "tavrunel/de/"}, {"Label24", "tavrunel/pl/"}, {"Label25", "tavrunel/fr/"},
        {"Label26", "tavrunel/ru/"}, {"Label27", "tavrunel/cs/"},
    };
    for (const auto& [name, page] : projectPages) {
        auto* link = Form12->findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(link && link->isVisible(), name);
        program->opened.clear();
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(program->opened, QStringList{Form1->Site() + QStringLiteral("pages/projects/") + QLatin1String(page)});
    }
    QTest::mouseClick(Form12->Label29, Qt::LeftButton);
    QVERIFY(!Form12->isVisible());
}

void InfoWindowsTest::helpLinks_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("homepage");
    QTest::newRow("English") << 0 << QStringLiteral("pages/projects/vyxtrelda/en/");
    QTest::newRow("German") << 1 << QStringLiteral("pages/projects/vyxtrelda/de/");
    QTest::newRow("Czech") << 2 << QStringLiteral("pages/projects/vyxtrelda/cs/");
    QTest::newRow("Slovak") << 3 << QStringLiteral("pages/projects/vyxtrelda/en/");
    QTest::newRow("Russian") << 4 << QStringLiteral("pages/projects/vyxtrelda/ru/");
    QTest::newRow("Polish") << 5 << QStringLiteral("pages/projects/vyxtrelda/en/");
}

void InfoWindowsTest::helpLinks()
{
    QFETCH(int, language);
    QFETCH(QString, homepage);
    Settings.Language = language;
    const QString site = Form1->Site();
    Form1->Frame()->Action(QStringLiteral("MenuItem325"))->trigger();
    QCOMPARE(program->opened, QStringList{site + homepage});
    program->opened.clear();
    for (const char* item : {"MenuItem225", "MenuItem228", "MenuItem229", "MenuItem230", "MenuItem231", "MenuItem360"})
        Form1->Frame()->Action(QLatin1String(item))->trigger();
    QCOMPARE(program->opened.size(), 6);
    QCOMPARE(QSet<QString>(program->opened.cbegin(), program->opened.cend()).size(), 6);
    for (const QString& u : program->opened)
        QVERIFY2(u.startsWith(site), qPrintable(u));

    Form13->ShowNonModal();
    QCOMPARE(Form13->Label4->text(), QStringLiteral("64bit, v4.9.0"));
    QCOMPARE(Form13->Label18->text(), QStringLiteral("Brimhollowed"));
    QTest::mouseClick(Form13->findChild<QLabel*>(QStringLiteral("Label14")), Qt::LeftButton);
    QCOMPARE(program->opened.last(), site + QStringLiteral("forum/viewtopic.php?t=1003"));
    QTest::mouseClick(Form13->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    QVERIFY(!Form13->isVisible());
}

void InfoWindowsTest::userPanelShowOnStart()
{
    QAction* item = Form1->Frame()->Action(QStringLiteral("MenuItem356"));
    Form1->SettingsSet();
    QVERIFY(item->isChecked());
    QVERIFY(Form30->CheckBox1->isChecked());
    const QString settingsFile = dir->filePath(QStringLiteral("data/dat_dat.dat"));
    QFile::remove(settingsFile);

    // The panel's box and the menu item follow each other; the change is saved.
    QTest::mouseClick(Form30->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    QVERIFY(!Form30->CheckBox1->isChecked());
    QVERIFY(!item->isChecked());
    QVERIFY(!Settings.ShowUserPanel);
    QVERIFY(QFile::exists(settingsFile));
    item->trigger();
    QVERIFY(item->isChecked());
    QVERIFY(Form30->CheckBox1->isChecked());
    QVERIFY(Settings.ShowUserPanel);

    // I Am Just An User, likewise.
    Form30->CheckBox2->click();
    QVERIFY(Settings.YouAreUserOnly);
    QVERIFY(Form1->Frame()->Action(QStringLiteral("MenuItem355"))->isChecked());

    // The splash shows the panel at its end when wanted.
    Form2->ProgressBar1->setValue(49);
    Form2->Timer1Timer();
    QVERIFY(Form30->isVisible());
    QVERIFY(Form30->Timer1->isActive());
    QVERIFY(Form30->Timer2->isActive());
    Form30->BitBtn1->click();
    QVERIFY(!Form30->isVisible());
    QVERIFY(!Form30->Timer1->isActive());
}

void InfoWindowsTest::userPanelMusicMirrors()
{
    Form1->SettingsSet();
    Player->setFile(QStringLiteral("x.mp3"));
    Player->play();
    QVERIFY(Form30->CheckBox4->isChecked());
    // Music off in the panel: the main window's box, the setting and the player follow.
    Form30->CheckBox4->setChecked(false);
    QVERIFY(!mainBox("CheckBox30")->isChecked());
    QVERIFY(!Settings.Music.NormalMusicEnabled);
    QVERIFY(!Player->isPlaying());
    // And the other way round.
    mainBox("CheckBox31")->setChecked(false);
    QVERIFY(!Form30->CheckBox5->isChecked());
    QVERIFY(!Settings.Music.PlayAmbient);
    mainBox("CheckBox29")->setChecked(false);
    QVERIFY(!Form30->CheckBox6->isChecked());
    QVERIFY(!Settings.Music.StartMusicEnabled);
    QTest::mouseClick(Form30->findChild<QLabel*>(QStringLiteral("Label8")), Qt::LeftButton);
    QVERIFY(mainBox("CheckBox29")->isChecked());
    QVERIFY(Settings.Music.StartMusicEnabled);
}

void InfoWindowsTest::userPanelExitTakesTheClosePath()
{
    Form1->NewFile(QStringLiteral("a.d"));
    Edits[0].Edit->setText(QStringLiteral("changed"));
    QVERIFY(Edits[0].Changed);
    // Yes to leaving, then No to closing with a modified tab: the program stays.
    dialogs->answers = {true, false};
    Form30->BitBtn3->click();
    QCOMPARE(dialogs->asked.size(), 2);
    QCOMPARE(dialogs->asked.at(0), QStringLiteral("question: L10"));
    QCOMPARE(dialogs->asked.at(1), QStringLiteral("question: L817 1 L818"));
    QCOMPARE(Edits.size(), 1);
    // No to leaving asks nothing more.
    dialogs->asked.clear();
    dialogs->answers = {false};
    Form30->BitBtn3->click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: L10")});
}

void InfoWindowsTest::userPanelTilesAndCaptions()
{
    Form30->ShowNonModal();
    // Hovering a tile shows its frame and the marker 15 pixels inside the picture.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(Form30->Images[1], &enter);
    QVERIFY(!Form30->Highlights[1]->isHidden());
    QVERIFY(!Form30->Shape1->isHidden());
    QCOMPARE(Form30->Shape1->pos(), Form30->Images[1]->pos() + QPoint(15, 15));
    QVERIFY(Form30->Timer3->isActive());
    QCOMPARE(Form30->Captions[1]->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    Form30->ShapeActual = 7;
    Form30->Timer3Timer();
    QCOMPARE(Form30->Shape1->Shape(), int(TShape::Diamond));
    Form30->Timer3Timer();
    QCOMPARE(Form30->Shape1->Shape(), int(TShape::Triangle));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Form30->Images[1], &leave);
    QVERIFY(Form30->Highlights[1]->isHidden());
    QVERIFY(Form30->Shape1->isHidden());
    QVERIFY(!Form30->Timer3->isActive());

    // The frame, the picture and the caption of the starter tile open the Gothic Starter.
    QTest::mouseClick(Form30->Frames[2], Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(Form31->isVisible());
    Form31->hide();
    QTest::mouseClick(Form30->Captions[2], Qt::LeftButton);
    QVERIFY(Form31->isVisible());
    Form31->hide();
    QTest::mouseClick(Form30->Images[2], Qt::LeftButton);
    QVERIFY(Form31->isVisible());

    // The music player tile says why nothing starts when the player is not installed.
    const qsizetype said = dialogs->asked.size();
    QTest::mouseClick(Form30->Images[0], Qt::LeftButton);
    QCOMPARE(dialogs->asked.size(), said + 1);
    QVERIFY(dialogs->lastAsked().contains(QStringLiteral("VyxtreldaMusicPlayer.exe")));

    // The captions slide left, right, or stand still.
    QLabel* l = Form30->Label10;
    l->move(100, l->y());
    Form30->MoveLabelToRight(l);
    QCOMPARE(l->x(), 99);
    Settings.TextsGoingToTheRight = true;
    Form30->MoveLabelToRight(l);
    QCOMPARE(l->x(), 100);
    l->move(Form30->width(), l->y());
    Form30->MoveLabelToRight(l);
    QCOMPARE(l->x(), -l->width());
    Settings.MovingTextsStopped = true;
    Form30->MoveLabelToRight(l);
    QCOMPARE(l->x(), -l->width());
    // A caption paints from a picture of its text: after a new text, colour and font and a
    // step, it looks as a label of the same text, colour and font does.
    for (int change = 0; change < 3; ++change) {
        if (change == 0)
            l->setText(QStringLiteral("Another caption"));
        else if (change == 1)
            SetLabelColour(l, QColor(200, 40, 40));
        else
            l->setFont(QFont(l->font().family(), l->font().pointSize() + 4));
        l->move(40 + change, l->y());
        QLabel plain(l->text());
        QPalette colours = l->palette();
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
            colours.setColor(role, l->palette().color(role));
        plain.setPalette(colours);
        plain.setFont(l->font());
        plain.setAutoFillBackground(true);
        plain.resize(l->size());
        QCOMPARE(l->grab().toImage(), plain.grab().toImage());
    }

    // A flag grows under the mouse and shrinks back exactly.
    QToolButton* flag = Form30->SpeedButtons[1];
    const QRect before = flag->geometry();
    QCoreApplication::sendEvent(flag, &enter);
    QCOMPARE(flag->geometry(), before.adjusted(-2, -2, 0, 0));
    QCoreApplication::sendEvent(flag, &leave);
    QCOMPARE(flag->geometry(), before);
    flag->click();
    QCOMPARE(Settings.Language, 0);
    Form30->SpeedButtons[6]->click();
    QCOMPARE(Settings.Language, 5);

    // Captions longer than the row: the switches and buttons take more lines, the window grows
    // to hold them, and it comes back to its size with short captions.
    const QSize usual = Form30->size();
    QList<QLabel*> captions;
    QStringList texts;
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        captions << Form30->findChild<QLabel*>(QLatin1String(name));
        texts << captions.last()->text();
        captions.last()->setText(texts.last() + QString(100, QLatin1Char('x')));
    }
    QTRY_VERIFY(Form30->height() > usual.height());
    QCOMPARE(Form30->width(), usual.width());
    for (QWidget* w : {static_cast<QWidget*>(captions[0]), static_cast<QWidget*>(captions[2]),
                       static_cast<QWidget*>(Form30->BitBtn3)}) {
        const QRect r(w->mapTo(Form30, QPoint(0, 0)), w->size());
        QVERIFY2(Form30->rect().contains(r), qPrintable(w->objectName()));
        QVERIFY(w->width() >= w->sizeHint().width());
    }
    QVERIFY(Form30->BitBtn3->mapTo(Form30, QPoint(0, 0)).y() > captions[2]->mapTo(Form30, QPoint(0, 0)).y());
    for (int i = 0; i < captions.size(); ++i)
        captions[i]->setText(texts[i]);
    QTRY_COMPARE(Form30->size(), usual);
}

// Nothing of the panel moves while it cannot be seen: minimised or hidden, no timer of its
// runs (not even the marker of a tile the mouse was over), and shown again the captions go on.
void InfoWindowsTest::userPanelRunsNoTimerUnseen()
{
    const auto running = [] {
        QStringList names;
        for (const QTimer* t : Form30->findChildren<QTimer*>())
            if (t->isActive())
                names << t->objectName();
        names.sort();
        return names;
    };
    Form30->ShowNonModal();
    QCOMPARE(running(), (QStringList{"Timer1", "Timer2"}));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(Form30->Images[0], &enter);
    QCOMPARE(running(), (QStringList{"Timer1", "Timer2", "Timer3"}));

    Form30->setWindowState(Form30->windowState() | Qt::WindowMinimized);
    QCOMPARE(running(), QStringList());
    Form30->setWindowState(Form30->windowState() & ~Qt::WindowMinimized);
    QCOMPARE(running(), (QStringList{"Timer1", "Timer2"}));
    QVERIFY(Form30->Shape1->isHidden());

    QCoreApplication::sendEvent(Form30->Images[2], &enter);
    Form30->BitBtn1->click();  // Close
    QVERIFY(!Form30->isVisible());
    QCOMPARE(running(), QStringList());
    QVERIFY(Form30->Highlights[2]->isHidden());

    // Shown minimised, it waits until it is seen.
    Form30->showMinimized();
    QCOMPARE(running(), QStringList());
    Form30->showNormal();
    QCOMPARE(running(), (QStringList{"Timer1", "Timer2"}));
    Form30->hide();
    QCOMPARE(running(), QStringList());
}

void InfoWindowsTest::userPanelGothicPaths()
{
    Form30->SetStayOnTop(true);
    bool topDuring = true;
    dialogs->modalHandler = [&](QDialog*) {
        topDuring = Form30->IsStayOnTop();
        return int(QDialog::Rejected);
    };
    Form30->BitBtn2->click();
    QVERIFY(dialogs->asked.contains(QStringLiteral("modal: Form19")));
    QVERIFY(!topDuring);
    QVERIFY(Form30->IsStayOnTop());
}

void InfoWindowsTest::musicPanel()
{
    Form1->SettingsSet();
    vx::installProgramRandom(std::make_unique<ListedRandom>(QList<int>{6, 1}));
    auto* label60 = Form1->findChild<QLabel*>(QStringLiteral("Label60"));
    auto* label65 = Form1->findChild<QLabel*>(QStringLiteral("Label65"));
    // The start track, then the timer's random choice once it has ended.
    Form1->Music().PlayStartTrack();
    QCOMPARE(Player->file(), ApplicationFolder + QStringLiteral("snd/0.mp3"));
    Player->stop();
    Form1->MusicTimerTimer();
    QCOMPARE(Player->file(), ApplicationFolder + QStringLiteral("snd/7.mp3"));
    QCOMPARE(label60->text(), QStringLiteral("7"));
    QCOMPARE(label65->text(), QStringLiteral(".2"));
    // Pause pauses, and stays paused.
    Form1->findChild<QPushButton*>(QStringLiteral("BitBtn11"))->click();
    QVERIFY(Player->isPaused());
    Form1->MusicTimerTimer();
    Form1->MusicTimerTimer();
    QVERIFY(Player->isPaused());
    Form1->findChild<QPushButton*>(QStringLiteral("BitBtn11"))->click();
    QVERIFY(Player->isPlaying());
    Form1->findChild<QPushButton*>(QStringLiteral("BitBtn12"))->click();
    QVERIFY(!Player->isPlaying());
    // One, by its caption: stored at once.
    QTest::mouseClick(Form1->findChild<QLabel*>(QStringLiteral("Label61")), Qt::LeftButton);
    QVERIFY(mainBox("CheckBox28")->isChecked());
    QVERIFY(Settings.Music.LoopOne);
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("data/dat_dat.dat"))));
    // The game started by the program silences the players until it ends.
    vx::shellService().MusicBeforeGame();
    QVERIFY(!PlayerA->isPlaying());
    Form1->MusicTimerTimer();
    QVERIFY(!Player->isPlaying());
    vx::shellService().MusicAfterGame();
    QVERIFY(Player->isPlaying());
    QVERIFY(PlayerA->isPlaying());
}

QTEST_MAIN(InfoWindowsTest)
#include "tst_info_windows.moc"
