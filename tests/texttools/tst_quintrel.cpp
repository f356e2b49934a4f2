/*
 * Tests the text-conversion tool and the bridge that runs it. The tool is first started directly
 * with QProcess to check its version file, its in-place conversion in both directions and the exit
 * codes of refused runs. The version-file parser, the version comparison and the status-panel
 * texts are then checked as plain functions. Last, QuintrelBridge is run through a
 * DesktopProgramRunner against a program copied under the tool's name into a temporary folder. The
 * environment variable FAKE_QUINTREL_MODE chooses how that copied program behaves, and cleanup()
 * clears it after every test function.
 */
#include "platform/program_runner.h"
#include "texttools/quintrel_bridge.h"
#include "texttools/quintrel_tool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

namespace {

// All ten Czech letters with their game-font forms, and letters that must stay.
const QString CzechText = QString::fromUtf8("Žluťoučký kůň úpěl ďábelské ódy: ĚŇŘŤĎ ěňřťď, "
                                            "ä ö č š ž, Привет, 😀\r\nDruhý řádek\n");
// The expected result of converting CzechText with direction 0: ť, ň, ě, ď, ř and their capitals
// change, while the other Czech letters, the German, Cyrillic and emoji characters and both line
// ends stay. Direction 1 must turn it back into CzechText exactly.
const QString PseudoText = QString::fromUtf8("Žluăoučký kůŕ úpęl ëábelské ódy: ĘŔÂĂË ęŕâăë, "
                                             "ä ö č š ž, Привет, 😀\r\nDruhý âádek\n");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file can't be opened, so a missing output never equals an
    // expected nonempty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY in a void helper returns only from this helper; the failure is recorded, but the
    // calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A folder holding a copy of `program` under the tool's name, as in the program folder.
QString toolFolder(const QTemporaryDir& dir, const QString& program)
{
    // The folder is passed with a trailing slash, the same form missingTool gives to
    // quintrelToolPath.
    const QString folder = dir.path() + u'/';
    const QString target = quintrelToolPath(folder);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    // An empty result tells the caller the copy failed.
    if (!QFile::copy(program, target))
        return {};
    // Gives the owner the execute permission so the copy can be started as a program.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString lang(int line)
{
    // Turns a language line number into a visible marker, e.g. lang(5) gives "L5", so tests can
    // see which line a text used.
    return QStringLiteral("L%1").arg(line);
}

}  // namespace

class QuintrelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so a mode set by bridgeJudgesTheRun or hungToolIsEnded
    // doesn't reach later tests.
    void cleanup() { qunsetenv("FAKE_QUINTREL_MODE"); }

    void toolQueriesItsVersion();
    void toolConvertsInPlaceBothWays();
    void toolRefusesWhatItCannotConvert_data();
    void toolRefusesWhatItCannotConvert();

    void versionFiles_data();
    void versionFiles();
    void versionComparison_data();
    void versionComparison();
    void statusPanel();

    void bridgeRunsTheToolInAFolderOfItsOwn();
    void bridgeWithOurTool();
    void bridgeJudgesTheRun_data();
    void bridgeJudgesTheRun();
    void hungToolIsEnded();
    void missingTool();
};

void QuintrelTest::toolQueriesItsVersion()
{
    QTemporaryDir dir;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // Command 1 only asks for the version; the tool writes it to the named file in its working
    // directory.
    p.start(QStringLiteral(VX_QUINTREL_TOOL), {QStringLiteral("1"), QStringLiteral("____temp.txt")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QByteArray bytes = readAll(dir.filePath(QStringLiteral("____temp.txt")));
    // The file holds major, minor and the pointer width in bits, each followed by CR LF; a 64-bit
    // build writes 64 on the last line.
    QCOMPARE(bytes, QByteArray::number(quintrel::VersionMajor) + "\r\n" + QByteArray::number(quintrel::VersionMinor) +
                        "\r\n" + QByteArray::number(int(sizeof(void*) * 8)) + "\r\n");
    const auto v = parseQuintrelVersionFile(bytes);
    QVERIFY(v);
    QCOMPARE(v->Major, quintrel::VersionMajor);
}

void QuintrelTest::toolConvertsInPlaceBothWays()
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("____temp.d"));
    const QString version = dir.filePath(QStringLiteral("____temp.txt"));
    // Each run deletes the version file first, so finding it afterwards shows this run wrote it.
    const auto run = [&](const char* direction) {
        QFile::remove(version);
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // Command 2 takes the text file, the direction (0 or 1) and the version file to write, all
        // relative to the working directory.
        p.start(QStringLiteral(VX_QUINTREL_TOOL), {QStringLiteral("2"), QStringLiteral("____temp.d"),
                                                   QLatin1String(direction), QStringLiteral("____temp.txt")});
        // A run counts as good only if it ends within 10 s, normally and with exit code 0.
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    writeAll(text, CzechText.toUtf8());
    QVERIFY(run("0"));
    QCOMPARE(QString::fromUtf8(readAll(text)), PseudoText);
    QVERIFY(QFile::exists(version));
    QVERIFY(run("1"));
    QCOMPARE(QString::fromUtf8(readAll(text)), CzechText);
    // A byte-order mark stays where it was.
    writeAll(text, "\xEF\xBB\xBF" + CzechText.toUtf8());
    QVERIFY(run("0"));
    // Compared as bytes, so both the mark at the start and the converted rest are checked.
    QCOMPARE(readAll(text), "\xEF\xBB\xBF" + PseudoText.toUtf8());
}

void QuintrelTest::toolRefusesWhatItCannotConvert_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("content");  // of ____temp.d before the run; empty: no file
    QTest::addColumn<int>("exitCode");
    QTest::newRow("missing text file")
        << QStringList{"2", "____temp.d", "0", "____temp.txt"} << QByteArray() << int(quintrel::ExitCannotRead);
    // Bytes that aren't valid UTF-8 must be refused with ExitNotUtf8, not converted.
    QTest::newRow("not UTF-8") << QStringList{"2", "____temp.d", "1", "____temp.txt"} << QByteArray("p\xF8\xEDli\x9A")
                               << int(quintrel::ExitNotUtf8);
    QTest::newRow("unknown direction")
        << QStringList{"2", "____temp.d", "2", "____temp.txt"} << QByteArray("abc") << int(quintrel::ExitUsage);
    QTest::newRow("too few arguments") << QStringList{"2", "____temp.d", "0"} << QByteArray("abc")
                                       << int(quintrel::ExitUsage);
    // Command 3 is unknown; this row writes no text file.
    QTest::newRow("unknown command") << QStringList{"3", "____temp.txt"} << QByteArray() << int(quintrel::ExitUsage);
}

void QuintrelTest::toolRefusesWhatItCannotConvert()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    // An empty content means the row wants no text file at all.
    if (!content.isEmpty())
        writeAll(dir.filePath(QStringLiteral("____temp.d")), content);
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(VX_QUINTREL_TOOL), arguments);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    // Every refusal must give a message on standard error.
    QVERIFY(!p.readAllStandardError().isEmpty());
    // Nothing claims success, and the text is left as it was.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("____temp.txt"))));
    if (!content.isEmpty())
        QCOMPARE(readAll(dir.filePath(QStringLiteral("____temp.d"))), content);
}

void QuintrelTest::versionFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("bitness");
    QTest::newRow("CR LF") << QByteArray("1\r\n8\r\n64\r\n") << true << 1 << 8 << "64";
    QTest::newRow("LF, no end") << QByteArray("2\n10\n32") << true << 2 << 10 << "32";
    // Blanks around numbers are trimmed, and lines after the third are ignored.
    QTest::newRow("blanks and more lines") << QByteArray(" 1 \r\n 9\r\n64 \r\nextra\r\n") << true << 1 << 9 << "64";
    QTest::newRow("two lines") << QByteArray("1\r\n8\r\n") << false << 0 << 0 << "";
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << "";
    QTest::newRow("minor not a number") << QByteArray("1\r\nx\r\n64\r\n") << false << 0 << 0 << "";
    QTest::newRow("negative") << QByteArray("-1\r\n8\r\n64\r\n") << false << 0 << 0 << "";
    QTest::newRow("empty major") << QByteArray("\r\n8\r\n64\r\n") << false << 0 << 0 << "";
    // A major that doesn't fit an int makes the whole file invalid.
    QTest::newRow("overlong number") << QByteArray("99999999999\r\n8\r\n64\r\n") << false << 0 << 0 << "";
}

void QuintrelTest::versionFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    const auto v = parseQuintrelVersionFile(bytes);
    QCOMPARE(bool(v), ok);
    if (ok) {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, bitness);
        // The comparison covers major, minor and the bitness text together.
        QCOMPARE(*v, (QuintrelVersion{major, minor, bitness}));
    }
}

void QuintrelTest::versionComparison_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("onlineMajor");
    QTest::addColumn<int>("onlineMinor");
    QTest::addColumn<bool>("older");
    QTest::newRow("1.8 < 1.9") << 1 << 8 << 1 << 9 << true;
    QTest::newRow("1.9 = 1.9") << 1 << 9 << 1 << 9 << false;
    // A default 0.0 online version means nothing is known, so the installed one is never reported
    // as older.
    QTest::newRow("online unknown") << 1 << 9 << 0 << 0 << false;
    // Minor 10 is compared as a number, and the major decides first.
    QTest::newRow("1.10 < 2.0") << 1 << 10 << 2 << 0 << true;
    QTest::newRow("1.10 > 1.9") << 1 << 10 << 1 << 9 << false;
    QTest::newRow("2.0 > 1.10") << 2 << 0 << 1 << 10 << false;
    QTest::newRow("0.9 < 1.0") << 0 << 9 << 1 << 0 << true;
}

void QuintrelTest::versionComparison()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, onlineMajor);
    QFETCH(int, onlineMinor);
    QFETCH(bool, older);
    TVersion online;
    online.Version = onlineMajor;
    online.SubVersion = onlineMinor;
    QCOMPARE(isOlderQuintrel(QuintrelVersion{major, minor, QStringLiteral("64")}, online), older);
}

void QuintrelTest::statusPanel()
{
    const QString site = QStringLiteral("https://example.org/");
    TVersion online;
    online.Version = 1;
    online.SubVersion = 9;
    const TVersion unknown;

    // Missing, a version online: the download offer.
    QuintrelStatus s = quintrelStatus(std::nullopt, online, site, 64, lang);
    QCOMPARE(s.Label3, QStringLiteral("L5"));
    QCOMPARE(s.Label4, QStringLiteral("L6 v1.9"));
    QVERIFY(s.Label4IsLink);
    // The package name comes from the online version: 1.9 gives Quintrel_1_9.zip for a 64-bit
    // build.
    QVERIFY(s.Url.endsWith(QStringLiteral("Quintrel_1_9.zip")));
    QVERIFY(s.Url.startsWith(site));
    QVERIFY(!s.ConvertEnabled && !s.Newer && !s.Label5Enabled);
    // Missing, nothing known online.
    s = quintrelStatus(std::nullopt, unknown, site, 64, lang);
    QCOMPARE(s.Label3, QString());
    QCOMPARE(s.Label4, QStringLiteral("L5"));
    QVERIFY(!s.Label4IsLink && s.Url.isEmpty() && !s.ConvertEnabled);
    // Installed 1.8 with 1.9 online: the note and the third line; a 32-bit build's package.
    s = quintrelStatus(QuintrelVersion{1, 8, QStringLiteral("64")}, online, site, 32, lang);
    QCOMPARE(s.Label3, QStringLiteral("L8 (L7!!!):"));
    QCOMPARE(s.Label4, QStringLiteral("Quintrel 64bit v1.8"));
    QVERIFY(s.Newer && s.Label5Enabled && s.ConvertEnabled && !s.Label4IsLink);
    // The 32-bit build asks for Quintrel32_1_9.zip, even though the installed tool reports 64
    // bits.
    QVERIFY(s.Url.endsWith(QStringLiteral("Quintrel32_1_9.zip")));
    // Installed 1.9: no note.
    for (const TVersion& o : {online, unknown}) {
        s = quintrelStatus(QuintrelVersion{1, 9, QStringLiteral("64")}, o, site, 64, lang);
        QCOMPARE(s.Label3, QStringLiteral("L8:"));
        QVERIFY(!s.Newer && !s.Label5Enabled && s.ConvertEnabled && s.Url.isEmpty());
    }
}

void QuintrelTest::bridgeRunsTheToolInAFolderOfItsOwn()
{
    QTemporaryDir dir;
    // The program copied here, with no mode set, is expected to upper-case the text and report
    // version 2.5 on 64 bits.
    const QString folder = toolFolder(dir, QStringLiteral(VX_FAKE_QUINTREL));
    QVERIFY(!folder.isEmpty());
    DesktopProgramRunner runner;
    // The arguments are the runner that starts processes, the tool path, a code page name and a
    // time limit in milliseconds.
    QuintrelBridge bridge(runner, quintrelToolPath(folder), QByteArray("windows-1250"), 10000);
    QVERIFY(bridge.installed());
    const QuintrelRun r = bridge.convert(QStringLiteral("Hello, world\r\n"), true);
    // If the run fails, QVERIFY2 prints the failure text built by quintrelFailureText.
    QVERIFY2(r.ok(), qPrintable(quintrelFailureText(r, lang)));
    QCOMPARE(r.Text, QStringLiteral("HELLO, WORLD\r\n"));
    QCOMPARE(*r.Version, (QuintrelVersion{2, 5, QStringLiteral("64")}));
    const QuintrelRun v = bridge.queryVersion();
    QVERIFY(v.ok());
    QCOMPARE(v.Version->Minor, 5);
    // The program folder holds nothing but the tool afterwards.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{quintrelToolName()});
}

void QuintrelTest::bridgeWithOurTool()
{
    QTemporaryDir dir;
    const QString folder = toolFolder(dir, QStringLiteral(VX_QUINTREL_TOOL));
    QVERIFY(!folder.isEmpty());
    DesktopProgramRunner runner;
    // The text goes over as UTF-8: letters outside the ANSI code page come back unharmed.
    QuintrelBridge bridge(runner, quintrelToolPath(folder), QByteArray("windows-1250"), 10000);
    QuintrelRun r = bridge.convert(CzechText, true);
    QVERIFY2(r.ok(), qPrintable(quintrelFailureText(r, lang)));
    QCOMPARE(r.Text, PseudoText);
    QCOMPARE(r.Version->Major, quintrel::VersionMajor);
    // Direction false converts back and must restore CzechText exactly.
    r = bridge.convert(PseudoText, false);
    QVERIFY(r.ok());
    QCOMPARE(r.Text, CzechText);
}

void QuintrelTest::bridgeJudgesTheRun_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("failure");
    // Each mode makes the copied program fail in one way, and the bridge must report exactly one
    // QuintrelFailure value for it.
    QTest::newRow("crash") << "crash" << int(QuintrelFailure::Crashed);
    QTest::newRow("exit code") << "exit3" << int(QuintrelFailure::ExitCode);
    QTest::newRow("no version file") << "noversion" << int(QuintrelFailure::NoVersionFile);
    QTest::newRow("malformed version file") << "badversion" << int(QuintrelFailure::BadVersionFile);
    QTest::newRow("text file gone") << "deletetext" << int(QuintrelFailure::NoText);
}

void QuintrelTest::bridgeJudgesTheRun()
{
    QFETCH(QString, mode);
    QFETCH(int, failure);
    QTemporaryDir dir;
    const QString folder = toolFolder(dir, QStringLiteral(VX_FAKE_QUINTREL));
    // Set before the bridge starts the program, so the child process inherits it.
    qputenv("FAKE_QUINTREL_MODE", mode.toLatin1());
    DesktopProgramRunner runner;
    QuintrelBridge bridge(runner, quintrelToolPath(folder), QByteArray("windows-1250"), 10000);
    const QuintrelRun r = bridge.convert(QStringLiteral("keep me"), true);
    QCOMPARE(int(r.Failure), failure);
    QVERIFY(!r.ok());
    // A failed run gives no text at all, not a partial one.
    QVERIFY(r.Text.isEmpty());
    QVERIFY(!quintrelFailureText(r, lang).isEmpty());
    if (mode == QLatin1String("exit3"))
        QCOMPARE(quintrelFailureText(r, lang), QStringLiteral("L1183 3"));
}

void QuintrelTest::hungToolIsEnded()
{
    QTemporaryDir dir;
    const QString folder = toolFolder(dir, QStringLiteral(VX_FAKE_QUINTREL));
    qputenv("FAKE_QUINTREL_MODE", "hang");
    DesktopProgramRunner runner;
    // With a 500 ms limit, a hanging program must be ended and reported as TimedOut well under 8
    // s.
    QuintrelBridge bridge(runner, quintrelToolPath(folder), QByteArray("windows-1250"), 500);
    QElapsedTimer t;
    t.start();
    const QuintrelRun r = bridge.convert(QStringLiteral("text"), false);
    QCOMPARE(r.Failure, QuintrelFailure::TimedOut);
    QVERIFY(t.elapsed() < 8000);
    // A second call to the same bridge also runs into the limit and is reported the same way.
    QCOMPARE(bridge.queryVersion().Failure, QuintrelFailure::TimedOut);
}

void QuintrelTest::missingTool()
{
    QTemporaryDir dir;
    DesktopProgramRunner runner;
    // The tool path points into an empty folder, so there is no program to start.
    QuintrelBridge bridge(runner, quintrelToolPath(dir.path() + u'/'), QByteArray("windows-1250"), 1000);
    QVERIFY(!bridge.installed());
    QCOMPARE(bridge.convert(QStringLiteral("x"), true).Failure, QuintrelFailure::Missing);
    QCOMPARE(bridge.queryVersion().Failure, QuintrelFailure::Missing);
    // Neither call may leave any file behind in the folder.
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_GUILESS_MAIN(QuintrelTest)
#include "tst_quintrel.moc"
