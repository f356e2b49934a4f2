#include "app/settings_file.h"
#include "app/ui/busy_instance_window.h"
#include "platform/file_io.h"
#include "platform/single_instance.h"
#include "support/program_files.h"
#include "support/running_instance.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QScreen>

#include <functional>

#ifdef Q_OS_LINUX
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>
#endif

// A start that finds the program running while the running program does not answer: it
// waits, says so in a small window after a few seconds, and hands its files over once the
// running program answers; it never becomes a second instance while that one lives.

namespace {

using vxtest::RunningInstance;

TBusyInstanceWindow* busyWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TBusyInstanceWindow*>(w); b && b->isVisible())
            return b;
    return nullptr;
}


}  // namespace

class BusyInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void filesWaitForTheBusyInstanceAndGoOnceItAnswers();
    void cancelEndsTheStartAndNothingIsHandedOver();
    void aStartTakesOverWhenTheRunningOneEndsMeanwhile();
    void aStartOfAnotherUserEndsAtOnceSayingWho();

private:
    // Runs a start's hand-over of `files`; `whileBusy` runs once the busy window shows.
    HandOverOutcome handOver(const QStringList& files, const std::function<void(TBusyInstanceWindow*)>& whileBusy);

    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<vx::SingleInstance> guard;  // the start's
    QString id, lock;
    QStringList lines;
    QStringList seen;  // what was on the screen while the window showed
};

void BusyInstanceTest::init()
{
    program = std::make_unique<QTemporaryDir>();
    QVERIFY(program->isValid());
    QVERIFY(writeTestFile(program->filePath(QStringLiteral("data/lists.dat")), "kept as it is\r\n"));
    id = vx::SingleInstance::identifierFor(program->path());
    lock = vx::SingleInstance::lockFileFor(program->path());
    lines = QStringList(1300);
    lines[68] = QStringLiteral("Abbrechen");
    lines[1248] = QStringLiteral("T1248");
    lines[1249] = QStringLiteral("T1249");
    lines[1250] = QStringLiteral("~1250");  // a free line keeps the English text
    seen.clear();
}

void BusyInstanceTest::cleanup()
{
    guard.reset();
    program.reset();
}

HandOverOutcome BusyInstanceTest::handOver(const QStringList& files,
                                           const std::function<void(TBusyInstanceWindow*)>& whileBusy)
{
    guard = std::make_unique<vx::SingleInstance>(id, lock);
    if (guard->listen()) {
        seen << QStringLiteral("found no running instance");
        return HandOverOutcome::BecameInstance;
    }
    QTimer watch;
    bool acted = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TBusyInstanceWindow* window = busyWindow();
        if (!window || acted)
            return;
        acted = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                seen << w->objectName();
        whileBusy(window);
    });
    watch.start(20);
    return HandOverToRunningInstance(*guard, files, lines);
}

void BusyInstanceTest::filesWaitForTheBusyInstanceAndGoOnceItAnswers()
{
    RunningInstance running(id, lock);
    QVERIFY(running.listening());
    const QMap<QString, QByteArray> before = folderTree(program->path());
    const QStringList files{QStringLiteral("/mod/a.d"), QStringLiteral("/mod/\u00e4 b.d")};

    running.hold();
    QStringList texts;
    bool enterKeptIt = false;
    bool clearOfTheMiddle = false;
    QList<QStringList> receivedMeanwhile{{QStringLiteral("unset")}};
    QMap<QString, QByteArray> folderMeanwhile;
    const HandOverOutcome outcome = handOver(files, [&](TBusyInstanceWindow* window) {
        texts << window->windowTitle() << window->Label1->text() << window->Label2->text() << window->Button1->text();
        // Clear of the middle of the screen, where the running program's question may stand.
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        QRect question(0, 0, 400, 140);
        question.moveCenter(room.center());
        clearOfTheMiddle = !window->frameGeometry().intersects(question);
        if (!clearOfTheMiddle)
            qWarning() << "busy window" << window->frameGeometry() << "screen" << room;
        QTest::keyClick(window, Qt::Key_Return);  // Enter gives nothing up
        enterKeptIt = window->isVisible();
        receivedMeanwhile = running.received();
        folderMeanwhile = folderTree(program->path());
        running.release();
    });
    QCOMPARE(int(outcome), int(HandOverOutcome::HandedOver));
    // Only the busy window came up; the program folder was left as it was.
    QCOMPARE(seen, QStringList{QStringLiteral("BusyInstanceWindow")});
    QCOMPARE(texts, (QStringList{QStringLiteral("T1248"), QStringLiteral("T1249"),
                                 QStringLiteral("The files will open in it as soon as it answers. Cancel ends this "
                                                "start without opening them."),
                                 QStringLiteral("Abbrechen")}));
    QVERIFY(enterKeptIt);
    QVERIFY(clearOfTheMiddle);
    QCOMPARE(receivedMeanwhile, QList<QStringList>{});
    QCOMPARE(folderMeanwhile, before);
    QCOMPARE(folderTree(program->path()), before);
    QTRY_COMPARE(running.received(), QList<QStringList>{files});
    QVERIFY(!busyWindow());
}

// Cancel (Escape, as the button) ends the start; the files are not handed over when the
// running program answers later.
void BusyInstanceTest::cancelEndsTheStartAndNothingIsHandedOver()
{
    RunningInstance running(id, lock);
    QVERIFY(running.listening());
    running.hold();
    const HandOverOutcome outcome = handOver({QStringLiteral("/mod/cancelled.d")}, [](TBusyInstanceWindow* window) {
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QCOMPARE(int(outcome), int(HandOverOutcome::Cancelled));
    QCOMPARE(seen, QStringList{QStringLiteral("BusyInstanceWindow")});
    QVERIFY(!busyWindow());
    running.release();

    // A later start's file comes through, and it alone.
    const QStringList later{QStringLiteral("/mod/later.d")};
    vx::HandOver next(id, later);
    QSignalSpy delivered(&next, &vx::HandOver::delivered);
    next.start();
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 10000);
    QTRY_COMPARE(running.received(), QList<QStringList>{later});
}

// The running program ends while the start waits: the start is the instance then.
void BusyInstanceTest::aStartTakesOverWhenTheRunningOneEndsMeanwhile()
{
    RunningInstance running(id, lock);
    QVERIFY(running.listening());
    running.hold(true);
    const HandOverOutcome outcome =
        handOver({QStringLiteral("/mod/a.d")}, [&](TBusyInstanceWindow*) { running.release(); });
    QCOMPARE(int(outcome), int(HandOverOutcome::BecameInstance));
    QCOMPARE(seen, QStringList{QStringLiteral("BusyInstanceWindow")});  // it waited first
    QVERIFY(!busyWindow());
    QCOMPARE(running.received(), QList<QStringList>{});
    // The lock and the channel are this start's now.
    QVERIFY(guard->isListening());
    vx::SingleInstance again(id, lock);
    QVERIFY(!again.listen());
}

// The program runs on the folder for another user (started here under that user's id): a
// start cannot hand anything over on that user's channel. With files or without, it ends at
// once with an error box that names the folder and the user; no busy window comes up.
void BusyInstanceTest::aStartOfAnotherUserEndsAtOnceSayingWho()
{
#ifndef Q_OS_LINUX
    QSKIP("the program is started under another user id on Linux only");
#else
    const struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("only the superuser can start the program as the user nobody here");
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const QString name = QString::fromLocal8Bit(nobody->pw_name);

    // The program folder, the real program in it, set up to ask nothing at start; the other
    // user's.
    const QString folder = program->path();
    QVERIFY(QFile::copy(QStringLiteral(VX_PROGRAM_DIR "/vyxtrelda"), folder + QStringLiteral("/vyxtrelda")));
    const QString library = QStringLiteral(VX_PROGRAM_LIBRARY);
    QVERIFY(QFile::copy(library, folder + u'/' + QFileInfo(library).fileName()));
    QDirIterator resources(QStringLiteral(VX_RESOURCES_DIR), QDir::Files, QDirIterator::Subdirectories);
    while (resources.hasNext()) {
        const QString from = resources.next();
        const QString to = folder + u'/' + QDir(QStringLiteral(VX_RESOURCES_DIR)).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
    vx::TSettings settings;
    settings.ContributeOnStart = false;
    settings.SearchForUpdates = false;
    QCOMPARE(vx::writeFileAtomically(folder + QStringLiteral("/data/") + vx::FileNameSetts,
                                     vx::settingsFileBytes(settings, vx::TVersion{4, 9, 0})),
             QString());
    QDirIterator all(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY(::chown(QFile::encodeName(folder).constData(), uid, gid) == 0);
    QVERIFY(QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther));
    while (all.hasNext())
        QVERIFY(::lchown(QFile::encodeName(all.next()).constData(), uid, gid) == 0);

    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vyxtrelda.startup.info=true;qt.*=false"));
    env.insert(QStringLiteral("HOME"), folder);
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    running.setProcessEnvironment(env);
    running.setChildProcessModifier([uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
    });
    running.start(folder + QStringLiteral("/vyxtrelda"), QStringList());
    QVERIFY(running.waitForStarted());
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (!said.contains("start-up sequence finished") && running.state() == QProcess::Running &&
           clock.elapsed() < 60000) {
        running.waitForReadyRead(500);
        said += running.readAllStandardError();
    }
    const auto stop = qScopeGuard([&] {
        running.kill();
        running.waitForFinished();
    });
    QVERIFY2(said.contains("start-up sequence finished"), said.constData());

    guard = std::make_unique<vx::SingleInstance>(id, lock);
    QVERIFY(!guard->listen());
    QCOMPARE(guard->otherUser(), name);
    ScriptedDialogs* dialogs = ScriptedDialogs::install();
    lines.resize(1327);
    lines[1326] = QStringLiteral("T1326 %1 %2");
    lines[389] = QStringLiteral("T389");
    QStringList told;
    dialogs->modalHandler = [&](QDialog* dialog) {
        const auto* box = qobject_cast<QMessageBox*>(dialog);
        told << (box ? box->text() : QString());
        // The button says our own line, before any window has set up the toolkit's words.
        told << (box && box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString());
        // Above the other program's windows that stay on top.
        told << (dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? QStringLiteral("on top") : QString());
        return int(QMessageBox::Ok);
    };
    for (const QStringList& files : {QStringList(), QStringList{QStringLiteral("/mod/a.d")}}) {
        dialogs->asked.clear();
        told.clear();
        const HandOverOutcome outcome = HandOverToRunningInstance(*guard, files, lines);
        QCOMPARE(int(outcome), int(HandOverOutcome::FolderInUse));
        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("modal: FolderInUseBox")});
        QCOMPARE(told, (QStringList{QStringLiteral("T1326 ") + QDir::toNativeSeparators(folder) + u' ' + name,
                                    QStringLiteral("T389"), QStringLiteral("on top")}));
        QVERIFY(!busyWindow());
    }
    DialogService::install(nullptr);
#endif
}

QTEST_MAIN(BusyInstanceTest)
#include "tst_busy_instance.moc"
