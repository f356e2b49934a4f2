/*
 * Checks that DesktopProgramRunner starts outside programs with exact arguments and working
 * folder, routes Windows programs through a Wine path, and reports programs it cannot start, and
 * that SeededRandomSource stays repeatable and in range. The fake programs are shell scripts in
 * one shared temporary folder. They write their working folder and arguments to log.txt, and the
 * tests compare that log with what they passed in. The runner's reason texts are swapped with
 * setRunnerTexts and restored with an empty function before the test ends.
 */
#include "platform/program_runner.h"
#include "platform/random_source.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

// Outside programs start with an argument list and a working folder of their own, Windows
// programs through Wine off Windows, and a missing program or runner is told, not tried.
class ProgramRunnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nativeProgramGetsItsArgumentsUnchanged();
    void windowsProgramGoesThroughWine();
    void missingProgramOrWineIsTold();
    void hungProgramIsEnded();
    void seededRandomStaysInRange();

private:
    QString writeScript(const QString& name, const QString& body);
    QString readLog() const;
    QTemporaryDir dir;
};

void ProgramRunnerTest::initTestCase() { QVERIFY(dir.isValid()); }

// Prepends a shebang and gives only the owner read, write and execute rights so the runner can
// start the script. If the file cannot be opened it returns an empty path, which makes the
// following canRun check fail.
QString ProgramRunnerTest::writeScript(const QString& name, const QString& body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n");
    f.write(body.toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// An absent log reads as an empty string, so the comparison fails instead of the test crashing.
QString ProgramRunnerTest::readLog() const
{
    QFile f(dir.filePath(QStringLiteral("log.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void ProgramRunnerTest::nativeProgramGetsItsArgumentsUnchanged()
{
#ifdef Q_OS_WIN
    QSKIP("shell scripts are the fake programs here");
#endif
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    // The pwd line overwrites the log, and each argument is then appended in brackets. A split,
    // trimmed or merged argument would therefore show up in the log.
    const QString prog = writeScript(QStringLiteral("tool"),
        QStringLiteral("pwd > '%1'\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '%1'; done\n").arg(log));
    QDir(dir.path()).mkdir(QStringLiteral("work"));
    // The Wine path does not exist, but a native script never needs it, so canRun still holds.
    DesktopProgramRunner runner(QStringLiteral("/nonexistent/wine"));
    QVERIFY(runner.canRun(prog));
    // Characters a shell would act on arrive as they are.
    const RunOutcome r = runner.runAndWait(
        {prog, {QStringLiteral("a b"), QStringLiteral("$(touch x);"), QStringLiteral("*")}, dir.filePath(QStringLiteral("work"))},
        10000);
    QVERIFY2(r.normalExit(), qPrintable(r.error));
    // With work at "<dir>/work" the log must read "<dir>/work", then "[a b]", "[$(touch x);]" and
    // "[*]": the space does not split the argument and "*" is not expanded.
    QCOMPARE(readLog(), dir.filePath(QStringLiteral("work")) + QStringLiteral("\n[a b]\n[$(touch x);]\n[*]\n"));
    // A shell evaluating the second argument would have created x in the working folder.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("work/x"))));
}

void ProgramRunnerTest::windowsProgramGoesThroughWine()
{
#ifdef Q_OS_WIN
    QSKIP("Windows programs start directly here");
#endif
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    const QString wine = writeScript(QStringLiteral("fake-wine"),
        QStringLiteral("for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '%1'; done\n").arg(log));
    // The upper-case extension must still count as a Windows program.
    const QString game = dir.filePath(QStringLiteral("Gothic2.EXE"));
    QFile g(game);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.close();
    // The fake Wine only appends, so text left in the log by another test would be compared too.
    QFile::remove(log);

    DesktopProgramRunner runner(wine);
    QVERIFY(runner.needsWine(game));
    QVERIFY(runner.canRun(game));
    QString error;
    auto p = runner.startWatched({game, {QStringLiteral("-game:mod.ini"), QStringLiteral("-zwindow")}, {}}, &error);
    QVERIFY2(p, qPrintable(error));
    QVERIFY(p->waitForFinished(10000));
    QCOMPARE(p->workingDirectory(), dir.path());
    // Wine receives the game's path first, followed by the game's own arguments in order.
    QCOMPARE(readLog(), QStringLiteral("[%1]\n[-game:mod.ini]\n[-zwindow]\n").arg(game));
}

void ProgramRunnerTest::missingProgramOrWineIsTold()
{
    DesktopProgramRunner noWine(QStringLiteral("/nonexistent/wine"));
    QVERIFY(!noWine.canRun(dir.filePath(QStringLiteral("missing"))));
#ifndef Q_OS_WIN
    const QString exe = dir.filePath(QStringLiteral("zSpy.exe"));
    QFile f(exe);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(noWine.whyNotRunnable(exe).contains(QLatin1String("Wine")));
    QString error;
    QVERIFY(!noWine.startDetached({exe, {}, {}}, &error));
    QVERIFY(!error.isEmpty());
    const RunOutcome r = noWine.runAndWait({exe, {}, {}}, 1000);
    QVERIFY(!r.started);
    QVERIFY(!r.error.isEmpty());

    // The reasons are those the program gives in its interface language, where it gives them.
    setRunnerTexts([](RunnerText which) {
        return which == RunnerText::NeedsWine ? QStringLiteral("%1 braucht Wine.") : QString();
    });
    QCOMPARE(noWine.whyNotRunnable(exe), QStringLiteral("zSpy.exe braucht Wine."));
    QCOMPARE(noWine.whyNotRunnable(dir.filePath(QStringLiteral("missing"))),
             QStringLiteral("The program %1 was not found.").arg(dir.filePath(QStringLiteral("missing"))));
    // An empty function brings back the built-in English texts.
    setRunnerTexts({});
    QVERIFY(noWine.whyNotRunnable(exe).contains(QLatin1String("Wine is needed")));
#endif
}

void ProgramRunnerTest::hungProgramIsEnded()
{
#ifdef Q_OS_WIN
    QSKIP("shell scripts are the fake programs here");
#endif
    // With exec the sleep replaces the shell, so ending the process ends the sleep itself. The 300
    // ms limit is far below its 30 s.
    const QString prog = writeScript(QStringLiteral("hang"), QStringLiteral("exec sleep 30\n"));
    DesktopProgramRunner runner;
    const RunOutcome r = runner.runAndWait({prog, {}, {}}, 300);
    QVERIFY(r.started);
    QVERIFY(r.timedOut);
    QVERIFY(!r.normalExit());
    QVERIFY(!r.error.isEmpty());
}

void ProgramRunnerTest::seededRandomStaysInRange()
{
    SeededRandomSource a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        // The range cycles from 1 to 13, and a range of 1 allows only 0.
        const int range = 1 + i % 13;
        const int x = a.next(range);
        QVERIFY(x >= 0 && x < range);
        QCOMPARE(b.next(range), x);  // the same seed gives the same numbers
    }
    // A zero or negative range yields 0 rather than failing.
    QCOMPARE(a.next(0), 0);
    QCOMPARE(a.next(-5), 0);

    // The numbers spread over the whole range: each of ten values comes about a tenth of the
    // time, and a large range reaches its top and bottom tenth.
    SeededRandomSource c(20261214);
    QList<int> counts(10, 0);
    int low = 0, high = 0;
    for (int i = 0; i < 10000; ++i) {
        ++counts[c.next(10)];
        const int big = c.next(1000000);
        low += big < 100000;
        high += big >= 900000;
    }
    for (int n : std::as_const(counts))
        QVERIFY2(n > 850 && n < 1150, qPrintable(QString::number(n)));
    QVERIFY(low > 850 && low < 1150);
    QVERIFY(high > 850 && high < 1150);
    // Another seed, other numbers.
    SeededRandomSource d(7), e(8);
    int same = 0;
    for (int i = 0; i < 100; ++i)
        same += d.next(1000) == e.next(1000);
    // Two draws match by chance once in 1000, so about 0.1 matches are expected in 100 draws.
    QVERIFY(same < 5);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(ProgramRunnerTest)
#include "tst_program_runner.moc"
