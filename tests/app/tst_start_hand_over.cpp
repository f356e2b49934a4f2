#include "platform/single_instance.h"
#include "support/running_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// A start of the executable that names files while the program runs hands them over and ends
// without loading the program library (the windows and all they need): the program folder
// here holds the executable alone, so a start that tried to load the library would fail.

using vxtest::RunningInstance;

class StartHandOverTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void filesGoToTheRunningProgramWithoutTheWindows();
    void withoutAnAnswerTheStartGoesTheUsualWay_data();
    void withoutAnAnswerTheStartGoesTheUsualWay();

private:
    // Runs the executable of the folder with `parameters` from `working`; its exit code, and
    // its error output in `said`.
    int start(const QStringList& parameters, const QString& working, QByteArray* said = nullptr);

    std::unique_ptr<QTemporaryDir> folder;
    QString program, id, lock;
};

void StartHandOverTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    program = folder->filePath(QStringLiteral("vyxtrelda"));
    QVERIFY(QFile::copy(QStringLiteral(VX_PROGRAM_DIR "/vyxtrelda"), program));
    // The executable alone, as the program's start sees its folder.
    id = vx::SingleInstance::identifierFor(QFileInfo(folder->path()).canonicalFilePath());
    lock = vx::SingleInstance::lockFileFor(folder->path());
}

void StartHandOverTest::cleanup()
{
    folder.reset();
}

int StartHandOverTest::start(const QStringList& parameters, const QString& working, QByteArray* said)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(parameters);
    p.setWorkingDirectory(working);
    p.start();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (said)
        *said = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void StartHandOverTest::filesGoToTheRunningProgramWithoutTheWindows()
{
    RunningInstance running(id, lock);
    QVERIFY(running.listening());
    QTemporaryDir caller;
    QVERIFY(caller.isValid());
    QByteArray said;
    QCOMPARE(start({QStringLiteral("Story/B_Gold.d"), QStringLiteral("Ork.d")}, caller.path(), &said), 0);
    QVERIFY2(said.isEmpty(), said.constData());
    // Relative names as the caller meant them.
    const QString from = QDir(caller.path()).absolutePath();
    QTRY_COMPARE_WITH_TIMEOUT(running.received().size(), 1, 10000);
    QCOMPARE(running.received().first(),
             QStringList({from + QStringLiteral("/Story/B_Gold.d"), from + QStringLiteral("/Ork.d")}));
}

// No program runs, or the one that runs takes no files (it is on its way out), or it is held
// past the start's short wait: the start hands nothing over and loads the program library,
// which shows the busy window or becomes the program (here, with no library, it says it cannot
// load the program). The running program never gets the files of that first attempt.
void StartHandOverTest::withoutAnAnswerTheStartGoesTheUsualWay_data()
{
    QTest::addColumn<QString>("instance");
    QTest::newRow("none runs") << QStringLiteral("none");
    QTest::newRow("held") << QStringLiteral("held");
}

void StartHandOverTest::withoutAnAnswerTheStartGoesTheUsualWay()
{
    QFETCH(QString, instance);
    std::unique_ptr<RunningInstance> running;
    if (instance != u"none") {
        running = std::make_unique<RunningInstance>(id, lock);
        QVERIFY(running->listening());
        running->hold();
    }
    QByteArray said;
    QCOMPARE(start({folder->filePath(QStringLiteral("a.d"))}, folder->path(), &said), 1);
    QVERIFY2(said.contains("cannot load the program"), said.constData());
    if (running) {
        running->release();
        QTRY_COMPARE_WITH_TIMEOUT(running->kept(), 0, 4 * vx::SingleInstance::SilenceLimitMs + 10000);
        QVERIFY(running->received().isEmpty());
    } else {
        QVERIFY(!QFile::exists(lock));  // the start did not take the folder's lock on its own
    }
}

QTEST_MAIN(StartHandOverTest)
#include "tst_start_hand_over.moc"
