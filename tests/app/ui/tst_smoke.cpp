#include "app/settings_file.h"
#include "editor/tab_lists.h"
#include "platform/file_io.h"
#include "platform/single_instance.h"
#include "support/program_files.h"
#include "support/x_session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// Starts the real executable from a temporary program folder.
class SmokeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void versionQueryWritesThreeLinesHeadless();
    void versionQueryToAnUnwritableFileFails();
    void startUpSequenceFinishes();
    void secondStartWaitsForABusyInstanceAndHandsItsFilesOver_data();
    void secondStartWaitsForABusyInstanceAndHandsItsFilesOver();
    void aStartTakesOverTheLeftoversOfAKilledInstance();
    void aQuestionOfTheRunningProgramKeepsTheKeyboardFromAWaitingStart();
    void closingTheMainWindowThroughTheWindowManagerEndsTheProgram_data();
    void closingTheMainWindowThroughTheWindowManagerEndsTheProgram();

private:
    QString exe() const { return programDir.filePath(QStringLiteral("vyxtrelda")); }
    QProcessEnvironment guiEnvironment() const;
    // Starts the program and waits until its start-up sequence has finished, it ended or a
    // minute passed; returns what it said on stderr meanwhile.
    QByteArray startUp(QProcess& p, const QStringList& parameters = {}) const;
    // Starts the program while another instance runs and does not take the files, and waits
    // until the start says so in its busy window, it ended or 20 seconds passed; returns what
    // it said on stderr meanwhile.
    QByteArray startWaiting(QProcess& p, const QStringList& parameters) const;
    // Settings of a user who has seen the Contribute window (it would wait for an answer)
    // and asks the site nothing; the User Panel shows at the start or not.
    bool writeQuietSettings(bool userPanel = true) const;

    QTemporaryDir programDir;
};

static void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(dst).path());
        QFile::copy(src, dst);
    }
}

void SmokeTest::initTestCase()
{
    QVERIFY(programDir.isValid());
    QVERIFY(QFile::copy(QStringLiteral(VX_PROGRAM_DIR "/vyxtrelda"), exe()));
    const QString library = QStringLiteral(VX_PROGRAM_LIBRARY);
    QVERIFY(QFile::copy(library, programDir.filePath(QFileInfo(library).fileName())));
    copyTree(QStringLiteral(VX_RESOURCES_DIR), programDir.path());
}

QByteArray SmokeTest::startUp(QProcess& p, const QStringList& parameters) const
{
    p.start(exe(), parameters);
    QByteArray err;
    if (!p.waitForStarted())
        return err;
    QElapsedTimer clock;
    clock.start();
    while (!err.contains("start-up sequence finished") && clock.elapsed() < 60000 &&
           p.state() == QProcess::Running) {
        p.waitForReadyRead(500);
        err += p.readAllStandardError();
    }
    return err;
}

QByteArray SmokeTest::startWaiting(QProcess& p, const QStringList& parameters) const
{
    p.start(exe(), parameters);
    QByteArray err;
    if (!p.waitForStarted())
        return err;
    QTest::qWaitFor(
        [&] { return (err += p.readAllStandardError()).contains("busy window shows") || p.state() != QProcess::Running; },
        20000);
    return err;
}

bool SmokeTest::writeQuietSettings(bool userPanel) const
{
    vx::TSettings settings;
    settings.ContributeOnStart = false;
    settings.SearchForUpdates = false;
    settings.ShowUserPanel = userPanel;
    return QDir().mkpath(programDir.filePath(QStringLiteral("data"))) &&
           vx::writeFileAtomically(programDir.filePath(QStringLiteral("data/")) + vx::FileNameSetts,
                                   vx::settingsFileBytes(settings, vx::TVersion{4, 9, 0}))
               .isEmpty();
}

QProcessEnvironment SmokeTest::guiEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vyxtrelda.startup.info=true;qt.*=false"));
    return env;
}

void SmokeTest::versionQueryWritesThreeLinesHeadless()
{
    // The executable answers on its own: the program library is not even there.
    QTemporaryDir bare;
    const QString bareExe = bare.filePath(QStringLiteral("vyxtrelda"));
    QVERIFY(QFile::copy(exe(), bareExe));
    QTemporaryDir caller;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display at all: the query must not need one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(caller.path());
    p.start(bareExe, {QStringLiteral("1"), QStringLiteral("version.txt")});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QFile f(caller.filePath(QStringLiteral("version.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("4\r\n9\r\n64\r\n"));
    // Nothing of the program's own state was touched.
    QVERIFY(!QFile::exists(programDir.filePath(QStringLiteral("data/dat_dat.dat"))));
}

void SmokeTest::versionQueryToAnUnwritableFileFails()
{
    QProcess p;
    p.start(exe(), {QStringLiteral("1"), programDir.filePath(QStringLiteral("no/such/folder/v.txt"))});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(p.readAllStandardError().contains("cannot write"));
}

void SmokeTest::startUpSequenceFinishes()
{
    QVERIFY(writeQuietSettings());

    QTemporaryDir caller;
    QProcess p;
    p.setProcessEnvironment(guiEnvironment());
    p.setWorkingDirectory(caller.path());
    // A first parameter other than 1: a normal start that writes nothing.
    const QByteArray err = startUp(p, {QStringLiteral("2"), QStringLiteral("version.txt")});
    const bool finished = err.contains("start-up sequence finished");
    p.kill();
    p.waitForFinished();
    QVERIFY2(finished, err.constData());
    QVERIFY(!QFile::exists(caller.filePath(QStringLiteral("version.txt"))));
}

void SmokeTest::secondStartWaitsForABusyInstanceAndHandsItsFilesOver_data()
{
    QTest::addColumn<bool>("instanceEnds");
    QTest::newRow("the instance stays: it takes the files") << false;
    QTest::newRow("the instance ends: the start is the program and opens them") << true;
}

void SmokeTest::secondStartWaitsForABusyInstanceAndHandsItsFilesOver()
{
    QFETCH(bool, instanceEnds);
    QVERIFY(writeQuietSettings());
    // This test process plays the running instance of the temporary program folder (the
    // instance an earlier test killed left its lock behind: taken over here). It holds the
    // lock and listens, but takes no file for now, as a program does while it asks whether
    // to end; its event loop turns all the while.
    const QString folder = programDir.path();
    auto running = std::make_unique<vx::SingleInstance>(vx::SingleInstance::identifierFor(folder),
                                                        vx::SingleInstance::lockFileFor(folder));
    QVERIFY(running->listen());
    running->refuseHandOvers(true);
    QSignalSpy received(running.get(), &vx::SingleInstance::parametersReceived);
    const QMap<QString, QByteArray> dataBefore = folderTree(programDir.filePath(QStringLiteral("data")));

    QTemporaryDir caller;
    QVERIFY(QDir(caller.path()).mkpath(QStringLiteral("scripts")));
    QVERIFY(vx::writeFileAtomically(caller.filePath(QStringLiteral("scripts/B_Story.d")), "// story\r\n").isEmpty());
    // Files the program could not open are said in a box, which would hold a start that is
    // the program itself: only the one that is there, then.
    const QStringList parameters = instanceEnds ? QStringList{QStringLiteral("scripts/B_Story.d")}
                                                : QStringList{QStringLiteral("scripts/B_Story.d"),
                                                              QStringLiteral("/abs/Other.d"), QStringLiteral("../up.d")};
    QProcess second;
    QProcessEnvironment env = guiEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("vyxtrelda.startup.debug=true;vyxtrelda.startup.info=true;qt.*=false"));
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(caller.path());
    // It waits, and after a while says so in its window; it has not become a second instance.
    QByteArray log = startWaiting(second, parameters);
    QVERIFY2(log.contains("busy window shows"), log.constData());
    QCOMPARE(second.state(), QProcess::Running);
    QCOMPARE(received.count(), 0);

    const QString base = QDir(caller.path()).absolutePath();
    if (instanceEnds) {
        // The instance ends without having taken them: the start becomes the program, runs its
        // start-up and opens its file there.
        running.reset();
        QTest::qWaitFor([&] {
            return (log += second.readAllStandardError()).contains("start-up sequence finished") ||
                   second.state() != QProcess::Running;
        }, 60000);
        const bool started = log.contains("start-up sequence finished");
        second.kill();
        second.waitForFinished();
        QVERIFY2(started, log.constData());
        QVERIFY2(log.contains("step done: command-line file"), log.constData());
        return;
    }

    running->refuseHandOvers(false);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 20000);
    // The second start may already have ended while the event loop ran.
    QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    log += second.readAllStandardError();
    QVERIFY2(!log.contains("step done"), log.constData());

    const QStringList expected{base + QStringLiteral("/scripts/B_Story.d"), QStringLiteral("/abs/Other.d"),
                               QDir::cleanPath(base + QStringLiteral("/../up.d"))};
    QCOMPARE(received.at(0).at(0).toStringList(), expected);
    // It wrote nothing of the program's own.
    QCOMPARE(folderTree(programDir.filePath(QStringLiteral("data"))), dataBefore);
}

// A killed instance leaves its lock file and its channel behind; the next start finds nobody
// alive and is the instance: it runs its start-up and takes later starts' files.
void SmokeTest::aStartTakesOverTheLeftoversOfAKilledInstance()
{
    const QString folder = programDir.path();
    QProcess first;
    first.setProcessEnvironment(guiEnvironment());
    QVERIFY(startUp(first).contains("start-up sequence finished"));
    first.kill();
    QVERIFY(first.waitForFinished());
    QVERIFY(QFile::exists(vx::SingleInstance::lockFileFor(folder)));

    QProcess next;
    next.setProcessEnvironment(guiEnvironment());
    // A start after a killed instance is the instance.
    QVERIFY(startUp(next).contains("start-up sequence finished"));
    const bool handed =
        vx::SingleInstance::sendToRunning(vx::SingleInstance::identifierFor(folder), {}, 20000);
    next.kill();
    next.waitForFinished();
    QVERIFY(handed);
}

// The largest window a process shows on the desktop (a main window), or none.
static QString largestWindowOf(const XSession& desktop, const QString& pid)
{
    QString largest;
    long most = 0;
    const QStringList windows =
        desktop.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
            .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& w : windows) {
        long area = 1;
        for (const QString& line :
             desktop.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), w}).split(u'\n'))
            if (line.startsWith(QStringLiteral("WIDTH=")) || line.startsWith(QStringLiteral("HEIGHT=")))
                area *= line.section(u'=', 1).toLong();
        if (area > most) {
            most = area;
            largest = w;
        }
    }
    return most > 500 * 500 ? largest : QString();
}

// The running program asks whether to end, on a desktop with a window manager, and a second
// start with a file waits meanwhile: its busy window comes up, but the question keeps the
// keyboard, and Escape answers the question (No: the program stays), not the busy window's
// Cancel; the program then takes the start's file.
void SmokeTest::aQuestionOfTheRunningProgramKeepsTheKeyboardFromAWaitingStart()
{
    XSession desktop(QSize(1024, 768));
    if (!desktop.isRunning())
        QSKIP(qPrintable(QStringLiteral("no desktop of its own: ") + desktop.why()));
    QVERIFY(writeQuietSettings());
    QProcessEnvironment env = desktop.environment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("vyxtrelda.startup.debug=true;vyxtrelda.startup.info=true;qt.*=false"));
    QProcess running;
    running.setProcessEnvironment(env);
    const auto stop = qScopeGuard([&] {
        running.kill();
        running.waitForFinished();
    });
    QVERIFY(startUp(running).contains("start-up sequence finished"));
    const QString runningPid = QString::number(running.processId());
    // The window that has the keyboard, and its process.
    const auto focusedWindow = [&] { return desktop.xdotool({QStringLiteral("getwindowfocus")}); };
    const auto focused = [&] {
        return desktop.xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowpid")});
    };
    const auto windowsOf = [&](const QString& pid) {
        return desktop.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
            .split(u'\n', Qt::SkipEmptyParts);
    };
    // The main window: the program's largest window on the screen.
    QString main;
    // (xdotool fails now and then while windows come and go: each look is taken once.)
    QTest::qWaitFor([&] { return !(main = largestWindowOf(desktop, runningPid)).isEmpty(); }, 20000);
    QVERIFY2(!main.isEmpty(), "the program shows no main window");
    // File > Exit: the File menu is the first of the menu bar, Exit its last item. The question
    // is a new window of the program, titled with the program's name, and it has the keyboard
    // (the User Panel, shown at the start, may have had it before).
    const QStringList before = windowsOf(runningPid);
    const auto isQuestion = [&](const QString& w) {
        return !before.contains(w) && focused() == runningPid &&
               desktop.xdotool({QStringLiteral("getwindowname"), w}) == QLatin1String("Vyxtrelda");
    };
    QString question;
    for (int attempt = 0; attempt < 3 && question.isEmpty(); ++attempt) {
        desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main});
        const QStringList shown = windowsOf(runningPid);
        desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), main, QStringLiteral("16"),
                         QStringLiteral("10"), QStringLiteral("click"), QStringLiteral("1")});
        // The menu is a window of its own: the keys go to it once it is on the screen.
        QTest::qWaitFor(
            [&] {
                const QStringList now = windowsOf(runningPid);
                return std::any_of(now.cbegin(), now.cend(), [&](const QString& w) { return !shown.contains(w); });
            },
            5000);
        desktop.xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")});
        QTest::qWaitFor(
            [&] {
                const QString w = focusedWindow();
                if (!w.isEmpty() && isQuestion(w))
                    question = w;
                return !question.isEmpty();
            },
            5000);
    }
    QVERIFY2(!question.isEmpty(), "the program does not ask whether to end");

    // A second start with a file waits, and after a while shows its busy window.
    QTemporaryDir caller;
    QVERIFY(vx::writeFileAtomically(caller.filePath(QStringLiteral("B_Story.d")), "// story\r\n").isEmpty());
    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(caller.path());
    const auto stopSecond = qScopeGuard([&] {
        second.kill();
        second.waitForFinished();
    });
    const QByteArray log = startWaiting(second, {QStringLiteral("B_Story.d")});
    QVERIFY2(log.contains("busy window shows"), log.constData());
    QCOMPARE(second.state(), QProcess::Running);
    const QString secondPid = QString::number(second.processId());
    // The busy window is on the screen, and the question keeps the keyboard.
    QVERIFY(QTest::qWaitFor([&] { return !windowsOf(secondPid).isEmpty(); }, 10000));
    // Nothing tells when the window manager, and the new window's own request to be made
    // active, are done with where the keyboard goes: the look is taken after a short settle.
    QTest::qWait(1000);
    QCOMPARE(focusedWindow(), question);

    // Escape answers the question: the program stays, and takes the file of the start, which
    // ends having handed it over.
    desktop.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(running.state(), QProcess::Running);
}

void SmokeTest::closingTheMainWindowThroughTheWindowManagerEndsTheProgram_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("every tab saved: it ends at once") << false;
    QTest::newRow("an unsaved tab: it asks first") << true;
}

// The user closes the main window the way the desktop offers (Alt+F4, which the window manager
// turns into a close request, as it does the frame's close button). Nothing else keeps the
// program: it ends, after asking about an unsaved tab; No keeps it running and in sight.
void SmokeTest::closingTheMainWindowThroughTheWindowManagerEndsTheProgram()
{
    QFETCH(bool, unsaved);
    XSession desktop(QSize(1024, 768));
    if (!desktop.isRunning())
        QSKIP(qPrintable(QStringLiteral("no desktop of its own: ") + desktop.why()));
    QVERIFY(writeQuietSettings(false));
    // No tabs of an earlier run come back: the one named here is the only one.
    QFile::remove(programDir.filePath(QStringLiteral("data/")) + vx::FileNameLastTabs);
    QTemporaryDir caller;
    const QString script = caller.filePath(QStringLiteral("B_Story.d"));
    QVERIFY(vx::writeFileAtomically(script, "// story\r\n").isEmpty());
    QProcessEnvironment env = desktop.environment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vyxtrelda.startup.info=true;qt.*=false"));
    QProcess running;
    running.setProcessEnvironment(env);
    const auto stop = qScopeGuard([&] {
        running.kill();
        running.waitForFinished();
    });
    QVERIFY(startUp(running, {script}).contains("start-up sequence finished"));
    const QString pid = QString::number(running.processId());
    QString main;
    (void)QTest::qWaitFor([&] { return !(main = largestWindowOf(desktop, pid)).isEmpty(); }, 20000);
    QVERIFY2(!main.isEmpty(), "the program shows no main window");
    // The windows of the start (the notice of the program's name) have gone.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return desktop
                                .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--pid"), pid})
                                .split(u'\n', Qt::SkipEmptyParts) == QStringList{main};
                 },
                 20000),
             "the windows of the start stay");
    const auto focused = [&] { return desktop.xdotool({QStringLiteral("getwindowfocus")}); };
    // The main window has the keyboard.
    QVERIFY(QTest::qWaitFor(
        [&] {
            desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main});
            return focused() == main;
        },
        20000));
    const auto closeMain = [&] { desktop.xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}); };
    // The question: a window of the program other than the main window that takes the keyboard.
    const auto waitForQuestion = [&] {
        QString question;
        (void)QTest::qWaitFor(
            [&] {
                const QString w = focused();
                if (!w.isEmpty() && w != main && desktop.xdotool({QStringLiteral("getwindowpid"), w}) == pid)
                    question = w;
                return !question.isEmpty() || running.state() != QProcess::Running;
            },
            20000);
        return question;
    };

    if (unsaved) {
        // A letter typed into the tab's text (Tab moves the focus from the tabs into it).
        desktop.xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("x")});
        closeMain();
        QVERIFY2(!waitForQuestion().isEmpty(), "closing with an unsaved tab does not ask");
        // No (Escape): the program stays, its main window back at the keyboard, and the next
        // close asks again.
        desktop.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY(QTest::qWaitFor([&] { return focused() == main || running.state() != QProcess::Running; }, 20000));
        QCOMPARE(running.state(), QProcess::Running);
        closeMain();
        QVERIFY2(!waitForQuestion().isEmpty(), "the second close does not ask");
        // Yes, pressed deliberately: the focus moves from No to Yes, and Space presses it.
        desktop.xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab"), QStringLiteral("space")});
    } else {
        closeMain();
    }
    // However long the start took, the end comes within seconds.
    QVERIFY2(running.waitForFinished(30000), "the program runs on after its main window was closed");
    QCOMPARE(running.exitStatus(), QProcess::NormalExit);
    QCOMPARE(running.exitCode(), 0);
    // What the user declined to keep stays as it was on the disk.
    QFile kept(script);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("// story\r\n"));
}

QTEST_GUILESS_MAIN(SmokeTest)
#include "tst_smoke.moc"
