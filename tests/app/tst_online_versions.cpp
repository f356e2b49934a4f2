/*
 * Checks the text and number helpers behind the update check, downloads and archive unpacking.
 * These cover version ordering and formatting, parsing of fetched and installed version files,
 * package and page addresses, the plugin table, the badge colour animation, the listing of .7z
 * archives, and the messages for failed or interrupted unpacking. Most tests are data-driven: each
 * _data slot adds columns and named rows, and the matching slot fetches one row per run. The text
 * helpers take a lookup from text numbers to strings. The tests pass one that returns L followed
 * by the number, so each expected string shows which text each line uses and in what order.
 */
#include "app/online_versions.h"
#include "app/plugins.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

// Registering the types lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(vx::TVersion)
Q_DECLARE_METATYPE(QList<vx::StoppedBatch>)

namespace {
const QString Site = QStringLiteral("https://www.vyxtrelda.example/");
// This is the download folder expected below Site, and every package address is checked against
// it.
const QString Folder = QStringLiteral("https://www.vyxtrelda.example/pages/downloads/projects/vyxtrelda/");
}  // namespace

class OnlineVersionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionOrder_data();
    void versionOrder();
    void versionTexts();
    void parseVersionText_data();
    void parseVersionText();
    void questionCaptionAndBanner();
    void packageNames();
    void linksStayOnTheSite();
    void homepageByLanguage_data();
    void homepageByLanguage();
    void libraryLine_data();
    void libraryLine();
    void badgeColourCycle();
    void installedVersionFiles_data();
    void installedVersionFiles();
    void archiveMenuLists7zFilesOnly();
    void unpackFailureText();
    void stoppedUnpackText();
    void stoppedUnpackSaysWhatTheDiskHolds_data();
    void stoppedUnpackSaysWhatTheDiskHolds();
};

void OnlineVersionsTest::versionOrder_data()
{
    QTest::addColumn<TVersion>("a");
    QTest::addColumn<TVersion>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("same") << TVersion{4, 9, 0} << TVersion{4, 9, 0} << 0;
    // Each row is checked in both directions, so it also covers the reverse order.
    QTest::newRow("4.10.0 after 4.9.0") << TVersion{4, 10, 0} << TVersion{4, 9, 0} << 1;
    QTest::newRow("4.9.1 after 4.9.0") << TVersion{4, 9, 1} << TVersion{4, 9, 0} << 1;
    // The weighted sum made 3.19.10 (500) newer than 4.9.0 (490), and 4.10.0 equal to 5.0.0.
    QTest::newRow("3.19.10 before 4.9.0") << TVersion{3, 19, 10} << TVersion{4, 9, 0} << -1;
    QTest::newRow("4.10.0 before 5.0.0") << TVersion{4, 10, 0} << TVersion{5, 0, 0} << -1;
    QTest::newRow("1.10.0 before 2.0.0") << TVersion{1, 10, 0} << TVersion{2, 0, 0} << -1;
    // A minor of 10 sorts after 9, because parts compare as numbers and not as text.
    QTest::newRow("1.9.9 before 1.10.0") << TVersion{1, 9, 9} << TVersion{1, 10, 0} << -1;
    // A default-constructed version sorts before the smallest real one.
    QTest::newRow("none before 0.0.1") << TVersion{} << TVersion{0, 0, 1} << -1;
    QTest::newRow("1.0.0 before 1.1.0") << TVersion{1, 0, 0} << TVersion{1, 1, 0} << -1;
}

void OnlineVersionsTest::versionOrder()
{
    QFETCH(TVersion, a);
    QFETCH(TVersion, b);
    QFETCH(int, order);
    QCOMPARE(CompareVersions(a, b), order);
    // Reversing the arguments must negate the result, which ties CompareVersions, IsGreaterVersion
    // and IsEqual to a single ordering.
    QCOMPARE(CompareVersions(b, a), -order);
    QCOMPARE(IsGreaterVersion(a, b), order > 0);
    QCOMPARE(IsGreaterVersion(b, a), order < 0);
    QCOMPARE(IsEqual(a, b), order == 0);
}

void OnlineVersionsTest::versionTexts()
{
    // VersionToStr ends with a dot and VersionNumbers does not; the release caption puts v before
    // the numbers, while the candidate caption has no v and ends with RC.
    QCOMPARE(VersionToStr(TVersion{4, 9, 0}), QStringLiteral("4.9.0."));
    QCOMPARE(VersionToStr(TVersion{4, 10, 0}), QStringLiteral("4.10.0."));
    QCOMPARE(VersionNumbers(TVersion{4, 9, 0}), QStringLiteral("4.9.0"));
    QCOMPARE(VersionMake(1, 2, 3), (TVersion{1, 2, 3}));
    QCOMPARE(updateMenuCaption(TVersion{4, 10, 0}), QStringLiteral("Update v4.10.0."));
    QCOMPARE(candidateMenuCaption(TVersion{5, 0, 0}), QStringLiteral("Update 5.0.0. RC"));
}

void OnlineVersionsTest::parseVersionText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("lines");
    QTest::addColumn<TVersion>("release");
    QTest::addColumn<TVersion>("candidate");
    // The lines column is the number of lines the reader expects: 3 reads a release only, and 6
    // reads a release followed by a candidate.
    QTest::newRow("three lines") << QByteArray("4\r\n9\r\n1\r\n") << 3 << TVersion{4, 9, 1} << TVersion{};
    QTest::newRow("six lines") << QByteArray("4\n9\n0\n5\n0\n0") << 6 << TVersion{4, 9, 0} << TVersion{5, 0, 0};
    // A three-line reader takes the first three lines and ignores the rest, so no candidate comes
    // back.
    QTest::newRow("six lines, three-line reader") << QByteArray("4\n9\n0\n5\n0\n0\n") << 3 << TVersion{4, 9, 0}
                                                   << TVersion{};
    // Too few lines spoil the whole read, so the release is empty too and not only the candidate;
    // five lines of a six-line read fail the same way.
    QTest::newRow("three lines, six-line reader") << QByteArray("4\n10\n0\n") << 6 << TVersion{} << TVersion{};
    QTest::newRow("five lines: never half a version") << QByteArray("4\n10\n0\n5\n1\n") << 6 << TVersion{}
                                                      << TVersion{};
    QTest::newRow("non-numeric line") << QByteArray("4\nnine\n0\n") << 3 << TVersion{} << TVersion{};
    // One bad part anywhere empties both versions, even though the release lines are valid.
    QTest::newRow("non-numeric candidate") << QByteArray("4\n9\n1\n5\nx\n0\n") << 6 << TVersion{} << TVersion{};
    // Each number must stand on its own line, so a dotted version on one line is rejected.
    QTest::newRow("dotted version on one line") << QByteArray("4.9.1\n") << 3 << TVersion{} << TVersion{};
    QTest::newRow("404 page") << QByteArray("<html><body>404 Not Found</body></html>") << 3 << TVersion{}
                              << TVersion{};
    QTest::newRow("too large a number") << QByteArray("99999999999\n1\n1\n") << 3 << TVersion{} << TVersion{};
    QTest::newRow("empty") << QByteArray() << 3 << TVersion{} << TVersion{};
    // The leading mark, the spaces around the numbers and the lone CR breaks are all accepted, and
    // the result is 4.9.1.
    QTest::newRow("mark, blanks, old Mac breaks") << QByteArray("\xEF\xBB\xBF 4 \r9\r 1\r") << 3 << TVersion{4, 9, 1}
                                                  << TVersion{};
}

void OnlineVersionsTest::parseVersionText()
{
    QFETCH(QByteArray, body);
    QFETCH(int, lines);
    QFETCH(TVersion, release);
    QFETCH(TVersion, candidate);
    const VersionTextRead r = vx::parseVersionText(body, lines);
    QCOMPARE(r.release, release);
    QCOMPARE(r.candidate, candidate);
}

void OnlineVersionsTest::questionCaptionAndBanner()
{
    // The question puts the bit count and the installed version after the first text, and the
    // offered version, in parentheses, after the second.
    QCOMPARE(updateQuestion(QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"), 64, TVersion{4, 9, 0},
                            TVersion{4, 9, 1}),
             QStringLiteral("L1 64bit v4.9.0. L2 (v4.9.1) L3"));
    QCOMPARE(newVersionPair(TVersion{4, 9, 0}, TVersion{4, 10, 0}), QStringLiteral(" (4.9.0 --> 4.10.0)"));
    // The caption shows the version without its trailing dot and ends with a dash followed by the
    // site.
    QCOMPARE(formCaption(64, TVersion{4, 9, 0}, QStringLiteral("Brimhollowed"), Site),
             QStringLiteral("Vyxtrelda 64bit v4.9.0 Brimhollowed by Quolvinder - https://www.vyxtrelda.example/"));
}

void OnlineVersionsTest::packageNames()
{
    const QString base = releaseDownloadBase(Site);
    QCOMPARE(base, Folder + QStringLiteral("Vyxtrelda"));
    // The release number is no part of package names.
    QCOMPARE(releasePackage7z(base, TVersion{4, 9, 1}), Folder + QStringLiteral("Vyxtrelda_4_9.7z"));
    QCOMPARE(releasePackageZip(base, TVersion{4, 10, 2}, 64), Folder + QStringLiteral("Vyxtrelda_4_10.zip"));
    // Only the 32-bit zip gets 32 inserted after the name; the 64-bit zip adds nothing.
    QCOMPARE(releasePackageZip(base, TVersion{4, 10, 2}, 32), Folder + QStringLiteral("Vyxtrelda32_4_10.zip"));
    QCOMPARE(libraryPackageUrl(Site, TVersion{1, 2, 7}), Folder + QStringLiteral("VyxtreldaLib_1_2.7z"));

    // Each row gives a plugin index and every text the plugin helpers should return for it; the
    // package column holds the name for version 1.0.0.
    const struct {
        int plugin;
        const char* name;
        const char* folder;
        const char* file;
        const char* text;
        const char* package;  // of 1.0.0
    } table[] = {
        {0, "Vyxtrelda Library", "library/", "library/lib_dat.dat", "Vyx_lib.txt", "VyxtreldaLib_1_0.7z"},
        {1, "G1 Armors ASCs", "plugins/ascsg1armors/", "plugins/ascsg1armors.dat", "Vyx_plgG1A.txt", "ascsg1armors100.7z"},
        {2, "G1 Beasts ASCs", "plugins/ascsg1beasts/", "plugins/ascsg1beasts.dat", "Vyx_plgG1B.txt", "ascsg1beasts100.7z"},
        {3, "G2 Armors ASCs", "plugins/ascsg2armors/", "plugins/ascsg2armors.dat", "Vyx_plgG2A.txt", "ascsg2armors100.7z"},
        {4, "G2 Beasts ASCs", "plugins/ascsg2beasts/", "plugins/ascsg2beasts.dat", "Vyx_plgG2B.txt", "ascsg2beasts100.7z"},
        {5, "", "", "", "", ""},
        {-1, "", "", "", "", ""},
    };
    // Indexes 5 and -1 fall outside the table, and every helper is expected to return an empty
    // string for them.
    for (const auto& row : table) {
        QCOMPARE(pluginName(row.plugin), QString::fromLatin1(row.name));
        QCOMPARE(pluginFolder(row.plugin), QString::fromLatin1(row.folder));
        QCOMPARE(pluginVersionFile(row.plugin), QString::fromLatin1(row.file));
        QCOMPARE(pluginVersionText(row.plugin), QString::fromLatin1(row.text));
        QCOMPARE(pluginPackageName(row.plugin, TVersion{1, 0, 0}), QString::fromLatin1(row.package));
    }
    // Unlike release packages, plugin packages join all three parts without separators, so 2.1.3
    // gives 213.
    QCOMPARE(pluginPackageName(3, TVersion{2, 1, 3}), QStringLiteral("ascsg2armors213.7z"));
    QCOMPARE(missingFeatureLine(QStringLiteral("Required"), 0, TVersion{1, 1, 0}),
             QStringLiteral("Required: Vyxtrelda Library v1.1.0.+."));
    // Below 1.0.0 the label is a placeholder: both a default version and 0.9.0 show it, while
    // 1.0.0 shows its numbers.
    QCOMPARE(installedVersionLabel(TVersion{}), QStringLiteral("-.-.-."));
    QCOMPARE(installedVersionLabel(TVersion{0, 9, 0}), QStringLiteral("-.-.-."));
    QCOMPARE(installedVersionLabel(TVersion{1, 0, 0}), QStringLiteral("1.0.0."));
}

void OnlineVersionsTest::linksStayOnTheSite()
{
    // Every page lies below the configured site, whatever page it is.
    for (int p = int(Page::Website); p <= int(Page::Dubbing); ++p) {
        // The loop steps through every integer from Website to Dubbing, so it reaches each page
        // only while the Page values in that span are contiguous.
        const QString url = pageUrl(Page(p), Site);
        QVERIFY2(url.startsWith(Site), qPrintable(url));
    }
    // A site given without a trailing slash gains one.
    QCOMPARE(pageUrl(Page::Website, QStringLiteral("https://other.example")), QStringLiteral("https://other.example/"));
    QCOMPARE(pageUrl(Page::ReleaseCandidate, Site), Site + QStringLiteral("forum/viewforum.php?f=264"));
}

void OnlineVersionsTest::homepageByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("page");
    QTest::newRow("English") << 0 << int(Page::HomepageEng);
    QTest::newRow("German") << 1 << int(Page::HomepageDeu);
    QTest::newRow("Czech") << 2 << int(Page::HomepageCze);
    // Languages without a homepage of their own, here 3, 5 and 6, fall back to the English page.
    QTest::newRow("Slovak") << 3 << int(Page::HomepageEng);
    QTest::newRow("Russian") << 4 << int(Page::HomepageRus);
    QTest::newRow("Polish") << 5 << int(Page::HomepageEng);
    QTest::newRow("French") << 6 << int(Page::HomepageEng);
}

void OnlineVersionsTest::homepageByLanguage()
{
    QFETCH(int, language);
    QFETCH(int, page);
    QCOMPARE(int(homepageFor(language)), page);
}

void OnlineVersionsTest::libraryLine_data()
{
    QTest::addColumn<TVersion>("installed");
    QTest::addColumn<bool>("newerKnown");
    QTest::addColumn<QString>("line");
    const TVersion none;
    QTest::newRow("installed, newer known") << TVersion{1, 0, 0} << true
                                            << QStringLiteral("Vyxtrelda Library v1.0.0. (Update: v1.1.0.)");
    QTest::newRow("installed") << TVersion{1, 0, 0} << false << QStringLiteral("Vyxtrelda Library v1.0.0.");
    QTest::newRow("missing, newer known") << none << true
                                          << QStringLiteral("Vyxtrelda Library missing! Get it (v1.1.0.).");
    QTest::newRow("missing") << none << false << QStringLiteral("Vyxtrelda Library missing!");
}

void OnlineVersionsTest::libraryLine()
{
    QFETCH(TVersion, installed);
    QFETCH(bool, newerKnown);
    QFETCH(QString, line);
    // Only the four text numbers the line needs are mapped; any other lookup would put ? into the
    // result and fail the comparison.
    const auto lang = [](int n) -> QString {
        switch (n) {
        case 637: return QStringLiteral("v");
        case 639: return QStringLiteral("missing");
        case 640: return QStringLiteral("Get it");
        case 641: return QStringLiteral("Update:");
        default: return QStringLiteral("?");
        }
    };
    // Version 1.1.0 is the newer one, and it appears only when newerKnown is set: as an update
    // hint for an installed library, or as a download hint for a missing one.
    QCOMPARE(vx::libraryLine(installed, TVersion{1, 1, 0}, newerKnown, lang), line);
}

void OnlineVersionsTest::badgeColourCycle()
{
    // State 0 starts the sweep at pure red with black text and moves on after 20 ms.
    const BadgeColourStep first = badgeColourStep(0);
    QCOMPARE(first.background, QColor(255, 0, 0));
    QCOMPARE(first.text, QColor(Qt::black));
    QCOMPARE(first.nextState, 1);
    QCOMPARE(first.nextIntervalMs, 20);
    // In the first half red falls as green and blue rise, so state 255 gives 0, 255, 255; the
    // second half runs back, with 256 giving 1, 255, 255 and 510 giving 255, 1, 1.
    QCOMPARE(badgeColourStep(255).background, QColor(0, 255, 255));
    QCOMPARE(badgeColourStep(256).background, QColor(1, 255, 255));
    QCOMPARE(badgeColourStep(510).background, QColor(255, 1, 1));
    // State 511 returns to red with white text, holds for 5000 ms and leads back to state 0.
    const BadgeColourStep pause = badgeColourStep(511);
    QCOMPARE(pause.background, QColor(255, 0, 0));
    QCOMPARE(pause.text, QColor(Qt::white));
    QCOMPARE(pause.nextState, 0);
    QCOMPARE(pause.nextIntervalMs, 5000);
    // One cycle is 511 short steps and the pause.
    int state = 0, steps = 0;
    // The count runs from state 0 until nextState leads back to 0, so it includes the pause step.
    do {
        state = badgeColourStep(state).nextState;
        ++steps;
    } while (state != 0);
    QCOMPARE(steps, 512);
}

void OnlineVersionsTest::installedVersionFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TVersion>("version");
    QTest::newRow("three lines") << QByteArray("1\r\n0\r\n0\r\n") << TVersion{1, 0, 0};
    // Only the first three lines count, and any text after them is ignored.
    QTest::newRow("further lines ignored") << QByteArray("1\n1\n0\nnotes\n") << TVersion{1, 1, 0};
    // Fewer than three lines, or a word in place of a number, gives the default version.
    QTest::newRow("two lines") << QByteArray("1\n0\n") << TVersion{};
    QTest::newRow("word") << QByteArray("1\none\n0\n") << TVersion{};
    QTest::newRow("empty") << QByteArray() << TVersion{};
}

void OnlineVersionsTest::installedVersionFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TVersion, version);
    QCOMPARE(readInstalledVersion(bytes), version);
}

void OnlineVersionsTest::archiveMenuLists7zFilesOnly()
{
    QTemporaryDir dir;
    // Opening each name for writing creates an empty file, and the QFile closes when it leaves
    // scope at the end of each pass.
    for (const char* name : {"a.7z", "B.7Z", "c.zip", ".hidden.7z", "d.7z.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.7z")));
    // The extension matches in any case, while the zip, the hidden file, the .7z.txt name and the
    // folder are all left out. The expected order puts a.7z before B.7Z, which is the reverse of a
    // byte-wise sort.
    QCOMPARE(archivesInFolder(dir.path()), (QStringList{QStringLiteral("a.7z"), QStringLiteral("B.7Z")}));
    // A missing folder or an empty path gives an empty list rather than an error.
    QVERIFY(archivesInFolder(dir.filePath(QStringLiteral("missing"))).isEmpty());
    QVERIFY(archivesInFolder(QString()).isEmpty());
}

void OnlineVersionsTest::unpackFailureText()
{
    const auto lang = [](int n) { return QStringLiteral("L%1").arg(n); };
    UnpackResult r;
    r.readable = true;
    r.written = {QStringLiteral("ok.asc")};
    // A readable archive with no refused entry produces no text at all.
    QVERIFY(describeUnpackFailure(r, lang).isEmpty());
    r.refused = {{QStringLiteral("../evil.asc"), UnpackRefusal::Reason::Outside, {}},
                 {QStringLiteral("/abs.asc"), UnpackRefusal::Reason::Absolute, {}},
                 {QStringLiteral("link"), UnpackRefusal::Reason::Link, {}},
                 {QStringLiteral("fifo"), UnpackRefusal::Reason::Special, {}},
                 {QStringLiteral("full.asc"), UnpackRefusal::Reason::WriteFailed, QStringLiteral("No space left")}};
    // A header line comes first, then one line per refused entry with its reason's text; only a
    // write failure adds the system message in parentheses.
    QCOMPARE(describeUnpackFailure(r, lang),
             QStringLiteral("L1060\n../evil.asc - L1061\n/abs.asc - L1062\nlink - L1063\nfifo - L1064\n"
                            "full.asc - L1065 (No space left)"));
    // A flood of refused entries is cut short.
    r.refused.clear();
    for (int i = 0; i < 25; ++i)
        r.refused.append({QStringLiteral("../%1").arg(i), UnpackRefusal::Reason::Outside, {}});
    const QStringList lines = describeUnpackFailure(r, lang).split(u'\n');
    // The message lists twenty entries after the header and counts the rest, giving 1 + 20 + 1
    // lines, with 25 - 20 = 5 shown in the last line.
    QCOMPARE(lines.size(), 22);
    QCOMPARE(lines.last(), QStringLiteral("... (+5)"));
    UnpackResult unreadable;
    unreadable.error = QStringLiteral("Truncated input file");
    // An unreadable archive has its own text, with the error appended on the same line.
    QCOMPARE(describeUnpackFailure(unreadable, lang), QStringLiteral("L1066 Truncated input file"));

    // An unpacking given up part way says what became of the folder.
    unreadable.error = QStringLiteral("b.asc: ZIP bad CRC");
    unreadable.undone = true;
    QCOMPARE(describeUnpackFailure(unreadable, lang), QStringLiteral("L1066 b.asc: ZIP bad CRC\nL1243"));
    UnpackResult full;
    full.readable = full.undone = true;
    full.refused = {{QStringLiteral("b.asc"), UnpackRefusal::Reason::WriteFailed, QStringLiteral("No space left on device")}};
    // A refusal in an undone unpacking uses a different header from the plain refusal case and
    // ends with the same closing line as the undone error.
    QCOMPARE(describeUnpackFailure(full, lang), QStringLiteral("L1245\nb.asc - L1065 (No space left on device)\nL1243"));
    full.notRestored = {QStringLiteral("a.asc")};
    // Once some files could not be put back, the closing line changes and those files are listed
    // after it.
    QCOMPARE(describeUnpackFailure(full, lang),
             QStringLiteral("L1245\nb.asc - L1065 (No space left on device)\nL1244\na.asc"));
    UnpackResult cancelled;
    cancelled.readable = cancelled.cancelled = cancelled.undone = true;
    // A cancelled unpacking is reported by a single line, with no refusal or undo lines.
    QCOMPARE(describeUnpackFailure(cancelled, lang), QStringLiteral("L1088"));
    UnpackResult unrecorded;
    unrecorded.readable = unrecorded.undone = true;
    unrecorded.refused = {{QStringLiteral("/p/data/unfinished"), UnpackRefusal::Reason::NotRecorded,
                           QStringLiteral("No space left on device")}};
    // A NotRecorded refusal has its own text but keeps the system message and the undone layout.
    QCOMPARE(describeUnpackFailure(unrecorded, lang),
             QStringLiteral("L1245\n/p/data/unfinished - L1302 (No space left on device)\nL1243"));

    // The room it takes on the disk, rounded up, against what is free, rounded down: the two
    // never read alike.
    const auto tooLargeText = [](qint64 needed, qint64 available) {
        UnpackResult r;
        r.readable = r.tooLarge = true;
        r.needed = 100;
        r.neededOnDisk = needed;
        r.available = available;
        return describeUnpackFailure(r, [](int) { return QStringLiteral("needs %1 MB, %2 MB free"); });
    };
    // Only neededOnDisk and available appear in the text, in units of 1 << 20 bytes. 132 << 10 is
    // about 0.13 and rounds up to 0.2, and 12 << 10 is about 0.01 and rounds down to 0.0. One byte
    // over and under 3 gives 3.1 and 2.9, and around 40 whole numbers are shown.
    QCOMPARE(tooLargeText(132 << 10, 12 << 10), QStringLiteral("needs 0.2 MB, 0.0 MB free"));
    QCOMPARE(tooLargeText((3 << 20) + 1, (3 << 20) - 1), QStringLiteral("needs 3.1 MB, 2.9 MB free"));
    QCOMPARE(tooLargeText((40LL << 20) + 1, (40LL << 20) - 1), QStringLiteral("needs 41 MB, 39 MB free"));
}

// What the start says about unpackings it found stopped half way: those it undid, by archive
// and folder, and those it could not, with the reason and the files not yet put back.
void OnlineVersionsTest::stoppedUnpackText()
{
    const auto lang = [](int n) { return QStringLiteral("L%1").arg(n); };
    // An empty list yields an empty message.
    QCOMPARE(describeStoppedUnpacks({}, lang), QString());
    // The positional fields are the archive, the folder, whether it was undone, the files not put
    // back, the reason, and the files changed since, as the later expected texts show.
    StoppedBatch undone{QStringLiteral("ascsg1armors100.7z"), QStringLiteral("/g/_work/Data/Anims"), true, {}, {}, {}};
    QCOMPARE(describeStoppedUnpacks({undone}, lang), QStringLiteral("L1246\nascsg1armors100.7z: /g/_work/Data/Anims"));
    StoppedBatch stuck{QStringLiteral("ascsg2beasts100.7z"), QStringLiteral("/g2/Anims"), false,
                       {QStringLiteral("/g2/Anims/a.asc"), QStringLiteral("/g2/Anims/b.asc")},
                       QStringLiteral("Permission denied"), {}};
    // A batch that could not be undone gets a second heading, with its reason in parentheses and
    // each file not yet put back on its own line.
    QCOMPARE(describeStoppedUnpacks({undone, stuck}, lang),
             QStringLiteral("L1246\nascsg1armors100.7z: /g/_work/Data/Anims\n"
                            "L1247\nascsg2beasts100.7z: /g2/Anims (Permission denied)\n/g2/Anims/a.asc\n/g2/Anims/b.asc"));
    // Files written again since an unpacking stopped are left as they are, and named.
    undone.changedSince = QStringList{QStringLiteral("/g/_work/Data/Anims/c.asc")};
    undone.restored = 2;
    stuck.changedSince = QStringList{QStringLiteral("/g2/Anims/d.asc")};
    // With files changed since, the undone batch takes a different heading and names those files
    // below it, while the stuck batch's changed files go to a separate section at the end.
    QCOMPARE(describeStoppedUnpacks({undone, stuck}, lang),
             QStringLiteral("L1356\nascsg1armors100.7z: /g/_work/Data/Anims\n/g/_work/Data/Anims/c.asc\n"
                            "L1247\nascsg2beasts100.7z: /g2/Anims (Permission denied)\n/g2/Anims/a.asc\n/g2/Anims/b.asc\n"
                            "L1327\n/g2/Anims/d.asc"));
}

void OnlineVersionsTest::stoppedUnpackSaysWhatTheDiskHolds_data()
{
    QTest::addColumn<QList<StoppedBatch>>("stopped");
    QTest::addColumn<QString>("said");
    StoppedBatch clean{QStringLiteral("a100.7z"), QStringLiteral("/g/Anims"), true, {}, {}, {}};
    // restored counts the files put back; when it is 0 and a file has changed, the heading differs
    // from the one used when some were put back.
    clean.restored = 4;
    StoppedBatch partly = clean;
    partly.changedSince = {QStringLiteral("/g/Anims/c.asc")};
    StoppedBatch none = partly;
    none.restored = 0;
    StoppedBatch stuck{QStringLiteral("b100.7z"), QStringLiteral("/g2/Anims"), false, {QStringLiteral("/g2/Anims/a.asc")},
                       QStringLiteral("Is a directory"), {QStringLiteral("/g2/Anims/d.asc")}};
    StoppedBatch unreadable;
    unreadable.unreadableRecord = QStringLiteral("/p/data/unfinished/batch-x.vxrecord");
    StoppedBatch unopened = unreadable;
    unopened.unreadableRecord = QStringLiteral("/p/data/unfinished/batch-y.vxrecord");
    unopened.reason = QStringLiteral("Permission denied");
    // A batch that is not undone and has no files and no reason is one still waiting for a later
    // start.
    StoppedBatch waiting{QStringLiteral("a100.7z"), QStringLiteral("/g/Anims"), false, {}, {}, {}};

    QTest::newRow("every file put back") << QList<StoppedBatch>{clean} << "L1246\na100.7z: /g/Anims";
    QTest::newRow("put back but for a file written again since")
        << QList<StoppedBatch>{partly} << "L1356\na100.7z: /g/Anims\n/g/Anims/c.asc";
    QTest::newRow("every file it had placed written again since")
        << QList<StoppedBatch>{none} << "L1357\na100.7z: /g/Anims\n/g/Anims/c.asc";
    QTest::newRow("a folder in the way: the next start tries again")
        << QList<StoppedBatch>{stuck}
        << "L1247\nb100.7z: /g2/Anims (Is a directory)\n/g2/Anims/a.asc\nL1327\n/g2/Anims/d.asc";
    // Here, with an unreadable record in the list, the waiting batch gets its own heading; in the
    // unconfirmed row below, the same batch appears under the heading for batches that could not
    // be undone.
    QTest::newRow("a record that cannot be read, and one that waits")
        << QList<StoppedBatch>{unreadable, waiting}
        << "L1353\n/p/data/unfinished/batch-x.vxrecord\nL1354\nL1355\na100.7z: /g/Anims";
    // What stays of the files the user had is named: the file kept beside one written again
    // since, files that still hold the unpacking's as the file before them is gone, kept files
    // no record names; and an undo the disk did not confirm.
    StoppedBatch besides = partly;
    // keptBeside pairs a changed file with the copy kept beside it, and the message shows only the
    // copy's file name; unnamedKept files are listed with their full path.
    besides.keptBeside = {{QStringLiteral("/g/Anims/c.asc"), QStringLiteral("/g/Anims/c.asc.vxkept-a1b2c3")}};
    besides.unnamedKept = {QStringLiteral("/g/Anims/e.asc.vxkept-zz9yx8")};
    QTest::newRow("a file written again since, the one before it kept beside")
        << QList<StoppedBatch>{besides}
        << "L1356\na100.7z: /g/Anims\n/g/Anims/c.asc\nL1361\n/g/Anims/c.asc - c.asc.vxkept-a1b2c3\n"
           "L1362\n/g/Anims/e.asc.vxkept-zz9yx8";
    StoppedBatch still = partly;
    // With stillBatchFiles set, the heading changes and lists those files, and the changed file
    // moves to the separate section at the end.
    still.stillBatchFiles = {QStringLiteral("/g/Anims/f.asc")};
    QTest::newRow("a file whose file before is gone")
        << QList<StoppedBatch>{still} << "L1363\na100.7z: /g/Anims\n/g/Anims/f.asc\nL1327\n/g/Anims/c.asc";
    StoppedBatch unconfirmed = clean;
    // unconfirmed adds a closing section that names the batch with its message, after the headings
    // for the undone and waiting batches.
    unconfirmed.unconfirmed = QStringLiteral("Input/output error");
    QTest::newRow("every file put back, the disk did not confirm it")
        << QList<StoppedBatch>{unconfirmed, waiting}
        << "L1246\na100.7z: /g/Anims\nL1247\na100.7z: /g/Anims\nL1360\na100.7z: /g/Anims (Input/output error)";
    // Both unreadable records share one heading and one closing line, and only the record with a
    // reason shows it in parentheses.
    QTest::newRow("two records that cannot be read, one with the system's reason")
        << QList<StoppedBatch>{unreadable, unopened}
        << "L1353\n/p/data/unfinished/batch-x.vxrecord\n/p/data/unfinished/batch-y.vxrecord (Permission denied)\nL1354";
}

// The start's message says what the disk holds: that the folders are as they were only when
// nothing stayed changed, which files stay as they are now, that the next start tries again
// only where it can, and, for a record it cannot read, which file it is, that nothing was
// undone, and what moving it away does.
void OnlineVersionsTest::stoppedUnpackSaysWhatTheDiskHolds()
{
    QFETCH(QList<StoppedBatch>, stopped);
    QFETCH(QString, said);
    QCOMPARE(describeStoppedUnpacks(stopped, [](int n) { return QStringLiteral("L%1").arg(n); }), said);
}

QTEST_GUILESS_MAIN(OnlineVersionsTest)
#include "tst_online_versions.moc"
