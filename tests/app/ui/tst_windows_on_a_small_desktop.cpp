// The program's windows on a desktop of 1024 x 768 pixels with a window manager that frames
// them: opened one after another, as a user opens them, every window lies inside the screen
// with its frame, its title bar in sight, in the languages with the longest captions.

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "support/program_files.h"
#include "support/program_fixture.h"
#include "support/x_session.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

XSession* session = nullptr;

const char* const kFiles[] = {"lng_eng.dat", "lng_deu.dat", "lng_cze.dat", "lng_svk.dat",
                              "lng_rus.dat", "lng_pol.dat", "lng_fra.dat"};

// Once it is exposed, every answer of the window manager to what the program asked before
// has come: the window manager maps a window only after it has handled all that came before.
void windowManagerRoundTrip()
{
    QWidget probe(nullptr, Qt::Tool);
    probe.setAttribute(Qt::WA_ShowWithoutActivating);
    probe.setGeometry(0, 0, 8, 8);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe, 20000));
}

// The frame of a shown window, once the window manager has framed it and answered the window's
// placing; a null rectangle when it never did.
QRect framed(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    const bool frameless = window->windowFlags().testFlag(Qt::FramelessWindowHint);
    if (!handle || !QTest::qWaitForWindowExposed(handle, 20000) ||
        (!frameless && !QTest::qWaitFor([handle] { return !handle->frameMargins().isNull(); }, 20000)))
        return {};
    windowManagerRoundTrip();
    return handle->frameGeometry();
}

// How the window manager answers while a window opens.
enum class Manager { AtOnce, HeldMeanwhile, StartedLater };

}  // namespace

Q_DECLARE_METATYPE(Manager)

class WindowsOnASmallDesktopTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void windowsOpenedOneAfterAnotherLieInsideTheScreen_data();
    void windowsOpenedOneAfterAnotherLieInsideTheScreen();
    void aWindowLeftPastAnEdgeComesBackWithItsTitleBar_data();
    void aWindowLeftPastAnEdgeComesBackWithItsTitleBar();
};

void WindowsOnASmallDesktopTest::initTestCase()
{
    if (!session->isRunning())
        QSKIP(qPrintable(QStringLiteral("no desktop of its own: ") + session->why()));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
}

void WindowsOnASmallDesktopTest::windowsOpenedOneAfterAnotherLieInsideTheScreen_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("German") << 1;
    QTest::newRow("Russian") << 4;
}

void WindowsOnASmallDesktopTest::windowsOpenedOneAfterAnotherLieInsideTheScreen()
{
    QFETCH(int, language);
    ProgramFixture program;
    for (const char* file : kFiles)
        QVERIFY(writeTestFile(program.path(QStringLiteral("data/") + QLatin1String(file)),
                              readTestFile(QStringLiteral(VX_RESOURCES_DIR "/data/") + QLatin1String(file))));
    Form1->LanguageChange(language, false);
    Form1->NewFile(QStringLiteral("a.d"));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList faults;
    const auto check = [&](QWidget* window) {
        const QRect frame = framed(window);
        if (!screen.contains(frame))
            faults << QStringLiteral("%1 (%2) lies at %3,%4 %5 x %6")
                          .arg(window->objectName(), window->windowTitle())
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height());
    };
    Form1->show();
    check(Form1);
    // Every other window but TForm32, which is never shown; the earlier ones stay open.
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QString name = window->objectName();
        if (!name.startsWith(QStringLiteral("Form")) || name == QLatin1String("Form1") ||
            name == QLatin1String("Form32"))
            continue;
        window->show();
        check(window);
        shown << window;
    }
    for (QWidget* window : std::as_const(shown))
        window->hide();
    Form1->hide();
    for (const QString& f : std::as_const(faults))
        qInfo("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" windows out of sight")));
}

void WindowsOnASmallDesktopTest::aWindowLeftPastAnEdgeComesBackWithItsTitleBar_data()
{
    QTest::addColumn<QRect>("left");  // where the window's inside was when it was hidden
    QTest::addColumn<Manager>("manager");
    // Search and Replace, left where a larger screen had room for it.
    const std::pair<const char*, QRect> places[] = {
        {"above the top", QRect(200, -40, 0, 0)},     {"at the very top", QRect(200, 0, 0, 0)},
        {"past the bottom", QRect(200, 700, 0, 0)},   {"past the right edge", QRect(900, 100, 0, 0)},
        {"past the left edge", QRect(-200, 100, 0, 0)}, {"taller than the screen", QRect(200, 0, 0, 900)}};
    // The window manager answers at once; or it is held while the window opens and answers
    // everything together later; or it starts only once the window is open, and tells the frame
    // then.
    const std::pair<const char*, Manager> managers[] = {{"", Manager::AtOnce},
                                                        {", the window manager held", Manager::HeldMeanwhile},
                                                        {", the window manager started later", Manager::StartedLater}};
    for (const auto& [manager, how] : managers)
        for (const auto& [place, left] : places)
            QTest::addRow("%s%s", place, manager) << left << how;
}

void WindowsOnASmallDesktopTest::aWindowLeftPastAnEdgeComesBackWithItsTitleBar()
{
    QFETCH(QRect, left);
    QFETCH(Manager, manager);
    ProgramFixture program;
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Form10"))
            window = top;
    QVERIFY(window);
    // It opens at once after another window, as the user goes from one to the next.
    Form1->show();
    QVERIFY(!framed(Form1).isNull());
    QRect inside(left.topLeft(), window->size());
    if (left.height() > 0)
        inside.setHeight(qMin(left.height(), window->maximumHeight()));
    window->setGeometry(inside);
    const auto hideAll = qScopeGuard([&] {
        session->holdManager(false);
        window->hide();
        Form1->hide();
    });
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    switch (manager) {
    case Manager::AtOnce:
        window->show();
        break;
    case Manager::HeldMeanwhile:
        session->holdManager(true);
        window->show();
        // What the program asks goes out while the window manager is held.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        session->holdManager(false);
        break;
    case Manager::StartedLater:
        QVERIFY(session->stopManager());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, 20000));
        QVERIFY(session->startManager());
        // Placed once the frame is told: the program learns of it a moment after the window
        // manager has told it.
        (void)QTest::qWaitFor(
            [&] {
                QWindow* handle = window->windowHandle();
                return !handle->frameMargins().isNull() && screen.contains(handle->frameGeometry());
            },
            20000);
        break;
    }
    const QRect frame = framed(window);
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("the window lies at %1,%2 %3 x %4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    // The title bar is the frame's top, above the inside.
    QVERIFY(window->geometry().top() > frame.top());
}

int main(int argc, char** argv)
{
    // The program's windows on a display of the test's own, framed by a window manager.
    XSession desktop(QSize(1024, 768));
    session = &desktop;
    if (desktop.isRunning()) {
        qputenv("DISPLAY", desktop.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("WAYLAND_DISPLAY");
    }
    QApplication app(argc, argv);
    WindowsOnASmallDesktopTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windows_on_a_small_desktop.moc"
