/*
 * Checks how saved world files named NAME_number.ZEN are found, grouped into worlds and copied
 * over NAME.ZEN. zenWorldNumber reads the number, groupZenWorlds keeps the highest-numbered file
 * for each name and folder, and zenCopyLines describes the planned copies. On disk, scanZenFiles
 * lists candidate files relative to the worlds folder, and their groups go to updateZenWorlds.
 * That function returns one ZenUpdateFailure per world it could not copy and leaves that world's
 * old file as it was. Each case runs in temporary folders, and setAtomicWriteFaultForTesting
 * injects a failing write.
 */
#include "gamefiles/zen_worlds.h"
#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <system_error>

using namespace vx;

class ZenWorldsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbers_data();
    void numbers();
    void grouping_data();
    void grouping();
    void copyLines();
    void scanListsSubfoldersOnlyWhenAsked();
    void worldsFolderIsFoundWhateverItsCase();
    void updateCopiesTheNewestOverTheWorld();
    void failedCopyLeavesTheWorldIntact();
    void missingSourceIsReportedAndTheOthersGoOn();
    void noLinkIsFollowedOutOfTheWorldsFolder();
};

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first so that paths such as SUB/W_3.ZEN can be written. On
    // failure, QVERIFY and QCOMPARE here return only from this helper, but the test is still
    // marked as failed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so an absent file can be told apart from
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// "NAME<-FULLNAME#n" per world.
QStringList describe(const QList<ZenWorld>& worlds)
{
    QStringList out;
    for (const ZenWorld& w : worlds)
        out.append(w.Name + QStringLiteral("<-") + w.FullName + u'#' + QString::number(w.MaxNumber));
    return out;
}

}  // namespace

void ZenWorldsTest::numbers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("number");
    // The number is the run of decimal digits after the last underscore, before a .ZEN extension
    // in any letter case.
    QTest::newRow("plain") << "WORLD_001.ZEN" << 1;
    QTest::newRow("ten") << "WORLD_010.ZEN" << 10;
    QTest::newRow("lower-case extension") << "world_7.zen" << 7;
    QTest::newRow("subfolder") << "SUB/W_2.ZEN" << 2;
    QTest::newRow("no number") << "WORLD.ZEN" << -1;
    QTest::newRow("word") << "WORLD_OLD.ZEN" << -1;
    // A sign, a '$', a blank or no digits at all mean the part is not a number, which reads as -1.
    QTest::newRow("minus one") << "W_-1.ZEN" << -1;
    QTest::newRow("minus two") << "W_-2.ZEN" << -1;
    QTest::newRow("hexadecimal") << "W_$1.ZEN" << -1;
    QTest::newRow("plus") << "W_+3.ZEN" << -1;
    QTest::newRow("blank") << "W_ 3.ZEN" << -1;
    QTest::newRow("empty part") << "W_.ZEN" << -1;
    // Eleven digits exceed the range of int, so the result is -1 rather than a wrapped value.
    QTest::newRow("too large") << "W_99999999999.ZEN" << -1;
    // Only the file name counts: the underscore in the folder name OLD_1 gives WORLD.ZEN no
    // number.
    QTest::newRow("folder with underscore") << "OLD_1/WORLD.ZEN" << -1;
    QTest::newRow("other extension") << "W_1.ZEX" << -1;
}

void ZenWorldsTest::numbers()
{
    QFETCH(QString, file);
    QFETCH(int, number);
    QCOMPARE(zenWorldNumber(file), number);
}

void ZenWorldsTest::grouping_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("worlds");
    // WORLD_010 wins by its value, 10 against 2, not by its place in the list.
    QTest::newRow("highest number wins, in found order")
        << QStringList{"WORLD_001.ZEN", "WORLD_010.ZEN", "WORLD_002.ZEN"} << QStringList{"WORLD<-WORLD_010.ZEN#10"};
    // 01 and 1 both read as 1, and the tie keeps the file found first.
    QTest::newRow("equal numbers: the first found stays")
        << QStringList{"W_01.ZEN", "W_1.ZEN"} << QStringList{"W<-W_01.ZEN#1"};
    QTest::newRow("equal numbers the other way round")
        << QStringList{"W_1.ZEN", "W_01.ZEN"} << QStringList{"W<-W_1.ZEN#1"};
    QTest::newRow("world file and words are left out")
        << QStringList{"WORLD.ZEN", "WORLD_OLD.ZEN", "WORLD_3.ZEN"} << QStringList{"WORLD<-WORLD_3.ZEN#3"};
    // Only the last underscore run splits the name from the number, so NEW_WORLD is the name, and
    // 3 beats 2.
    QTest::newRow("underscores in the world's name")
        << QStringList{"NEW_WORLD_003.ZEN", "NEW_WORLD_2.ZEN"} << QStringList{"NEW_WORLD<-NEW_WORLD_003.ZEN#3"};
    QTest::newRow("a run of underscores goes with the number")
        << QStringList{"W__4.ZEN"} << QStringList{"W<-W__4.ZEN#4"};
    QTest::newRow("negative and signed numbers are not numbers")
        << QStringList{"W_-1.ZEN", "W_-2.ZEN", "W_$1.ZEN", "W_1.ZEN"} << QStringList{"W<-W_1.ZEN#1"};
    QTest::newRow("number zero counts") << QStringList{"W_0.ZEN"} << QStringList{"W<-W_0.ZEN#0"};
    // Names match whatever their case, so all three files form one world named World, as first
    // found; WORLD_2 and world_02 tie at 2, and the earlier WORLD_2 stays.
    QTest::newRow("letter case of names is ignored, the first name stays")
        << QStringList{"World_1.zen", "WORLD_2.ZEN", "world_02.ZEN"} << QStringList{"World<-WORLD_2.ZEN#2"};
    // The folder is part of the name, so W and SUB/W are different worlds, while SUB and sub are
    // the same world, won by w_5.
    QTest::newRow("subfolders are worlds of their own")
        << QStringList{"W_1.ZEN", "SUB/W_2.ZEN", "sub/w_5.zen"}
        << QStringList{"W<-W_1.ZEN#1", "SUB/W<-sub/w_5.zen#5"};
    // A file with an empty name, whether or not it is in a folder, is dropped.
    QTest::newRow("no name before the number")
        << QStringList{"_1.ZEN", "SUB/_2.ZEN", "__3.ZEN"} << QStringList{};
    QTest::newRow("worlds keep the order of their first file")
        << QStringList{"B_1.ZEN", "A_1.ZEN", "B_2.ZEN"} << QStringList{"B<-B_2.ZEN#2", "A<-A_1.ZEN#1"};
}

void ZenWorldsTest::grouping()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, worlds);
    QCOMPARE(describe(groupZenWorlds(files)), worlds);
}

void ZenWorldsTest::copyLines()
{
    const QList<ZenWorld> worlds{{"W", "W_2.ZEN", 2}, {"SUB/X", "SUB/X_9.ZEN", 9}};
    // Each world gets five lines: its number counted from 1 followed by ".:", the source, an
    // arrow, the target (Name plus .ZEN) and a blank line.
    QCOMPARE(zenCopyLines(worlds), (QStringList{"1.:", "W_2.ZEN", "---->", "W.ZEN", "", "2.:", "SUB/X_9.ZEN",
                                                "---->", "SUB/X.ZEN", ""}));
    QVERIFY(zenCopyLines({}).isEmpty());
}

void ZenWorldsTest::scanListsSubfoldersOnlyWhenAsked()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/Worlds");
    // A mix of extension cases, a text file, nested folders and hidden names, each file holding
    // one byte.
    for (const char* f : {"W_1.ZEN", "w_2.zen", "NOTES.TXT", "SUB/W_3.ZEN", "SUB/DEEP/X_1.Zen", ".HIDDEN/H_1.ZEN",
                          ".H_2.ZEN"})
        writeFile(root + u'/' + QString::fromLatin1(f), "x");
    QDir().mkpath(root + QStringLiteral("/FOLDER.ZEN"));  // a folder is no world file

    // Without recursion, only the top-level .ZEN files come back; the hidden .H_2.ZEN and the
    // FOLDER.ZEN folder are skipped.
    QCOMPARE(scanZenFiles(root, false), (QStringList{"W_1.ZEN", "w_2.zen"}));
    // With recursion, subfolder files appear relative to the root in the expected order, the
    // trailing slash on the root changes nothing, and nothing under .HIDDEN appears.
    QCOMPARE(scanZenFiles(root + u'/', true), (QStringList{"SUB/DEEP/X_1.Zen", "SUB/W_3.ZEN", "W_1.ZEN", "w_2.zen"}));
    QVERIFY(scanZenFiles(dir.path() + QStringLiteral("/Missing"), true).isEmpty());
    // A missing folder or an empty path yields an empty list.
    QVERIFY(scanZenFiles(QString(), true).isEmpty());
}

void ZenWorldsTest::worldsFolderIsFoundWhateverItsCase()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/_WORK/DATA/worlds"));
    QCOMPARE(zenWorldsFolder(dir.path()), dir.path() + QStringLiteral("/_WORK/DATA/worlds"));
    QCOMPARE(zenWorldsFolder(dir.path() + u'/'), dir.path() + QStringLiteral("/_WORK/DATA/worlds"));
    // No game folder is no worlds folder (not one relative to wherever the program runs).
    QVERIFY(zenWorldsFolder(QString()).isEmpty());
}

void ZenWorldsTest::updateCopiesTheNewestOverTheWorld()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(root + QStringLiteral("/world.zen"), "old world");
    writeFile(root + QStringLiteral("/WORLD_1.ZEN"), "first");
    writeFile(root + QStringLiteral("/WORLD_2.ZEN"), "second");
    writeFile(root + QStringLiteral("/SUB/W_4.ZEN"), "sub four");

    const QList<ZenWorld> worlds = groupZenWorlds(scanZenFiles(root, true));
    QStringList order;
    const QList<ZenUpdateFailure> failures =
        updateZenWorlds(root, worlds, [&](const ZenWorld& w) { order.append(zenWorldTarget(w)); });
    QVERIFY(failures.isEmpty());
    QCOMPARE(order, (QStringList{"SUB/W.ZEN", "WORLD.ZEN"}));
    // The existing world.zen is replaced; no second WORLD.ZEN appears beside it.
    QCOMPARE(readFile(root + QStringLiteral("/world.zen")), QByteArray("second"));
    QVERIFY(!QDir(root).entryList(QDir::Files).contains(QStringLiteral("WORLD.ZEN")));
    QCOMPARE(readFile(root + QStringLiteral("/SUB/W.ZEN")), QByteArray("sub four"));
    // The source is copied, not moved, so WORLD_2.ZEN still holds its content.
    QCOMPARE(readFile(root + QStringLiteral("/WORLD_2.ZEN")), QByteArray("second"));
}

void ZenWorldsTest::failedCopyLeavesTheWorldIntact()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QByteArray oldWorld = "the world as it was";
    writeFile(root + QStringLiteral("/WORLD.ZEN"), oldWorld);
    writeFile(root + QStringLiteral("/WORLD_2.ZEN"), QByteArray(20000, 'n'));
    writeFile(root + QStringLiteral("/OTHER_1.ZEN"), "other");

    // The disk fills up half way through the first copy.
    setAtomicWriteFaultForTesting([](AtomicWriteStep step, qint64 written) {
        if (step == AtomicWriteStep::Write && written >= 8192)
            return std::make_error_code(std::errc::no_space_on_device);
        return std::error_code();
    });
    const QList<ZenUpdateFailure> failures = updateZenWorlds(root, groupZenWorlds(scanZenFiles(root, false)));
    // Removing the hook keeps the fault from reaching later tests.
    setAtomicWriteFaultForTesting({});

    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.at(0).Target, QStringLiteral("WORLD.ZEN"));
    // The reason carries the system's no-space message and is checked only for the word "space".
    QVERIFY2(failures.at(0).Reason.contains(QStringLiteral("space"), Qt::CaseInsensitive),
             qPrintable(failures.at(0).Reason));
    QCOMPARE(readFile(root + QStringLiteral("/WORLD.ZEN")), oldWorld);
    // The small copy went through; no half-written temporary is left.
    QCOMPARE(readFile(root + QStringLiteral("/OTHER.ZEN")), QByteArray("other"));
    // Four files, hidden ones included: the three written above plus OTHER.ZEN.
    QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

void ZenWorldsTest::missingSourceIsReportedAndTheOthersGoOn()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(root + QStringLiteral("/A.ZEN"), "old a");
    writeFile(root + QStringLiteral("/B_1.ZEN"), "b one");
    // A_3.ZEN was scanned but has gone since.
    const QList<ZenWorld> worlds{{"A", "A_3.ZEN", 3}, {"B", "B_1.ZEN", 1}};
    const QList<ZenUpdateFailure> failures = updateZenWorlds(root, worlds);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.at(0).Target, QStringLiteral("A.ZEN"));
    // The reason starts with the source's name.
    QVERIFY(failures.at(0).Reason.startsWith(QStringLiteral("A_3.ZEN: ")));
    QCOMPARE(readFile(root + QStringLiteral("/A.ZEN")), QByteArray("old a"));
    QCOMPARE(readFile(root + QStringLiteral("/B.ZEN")), QByteArray("b one"));

    // Without a worlds folder nothing is written anywhere.
    QCOMPARE(updateZenWorlds(QString(), worlds).size(), 2);
}

// Links leading out of the worlds folder are neither entered, read nor written; a world file
// linked to a file inside has that file replaced and stays a link.
void ZenWorldsTest::noLinkIsFollowedOutOfTheWorldsFolder()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString root = dir.path();
    const QString out = outside.path();
    writeFile(out + QStringLiteral("/LINKED/DEEP_5.ZEN"), "deep five");
    writeFile(out + QStringLiteral("/secret.zen"), "secret");
    writeFile(out + QStringLiteral("/world.zen"), "someone else's world");
    // A folder link leading out of the worlds folder; its DEEP_5.ZEN must not be scanned.
    QVERIFY(QFile::link(out + QStringLiteral("/LINKED"), root + QStringLiteral("/LINKED")));
    // A save that is a link out, and a world file that is a link out.
    QVERIFY(QFile::link(out + QStringLiteral("/secret.zen"), root + QStringLiteral("/LEAK_2.ZEN")));
    writeFile(root + QStringLiteral("/WORLD_1.ZEN"), "world one");
    QVERIFY(QFile::link(out + QStringLiteral("/world.zen"), root + QStringLiteral("/WORLD.ZEN")));
    // A world file linked inside.
    writeFile(root + QStringLiteral("/store/in.zen"), "old in");
    writeFile(root + QStringLiteral("/IN_3.ZEN"), "in three");
    // This relative link is resolved from the link's own folder, so it points to store/in.zen
    // inside the worlds folder.
    QVERIFY(QFile::link(QStringLiteral("store/in.zen"), root + QStringLiteral("/IN.ZEN")));

    const QStringList files = scanZenFiles(root, true);
    QVERIFY2(!files.join(u' ').contains(QLatin1String("DEEP")), qPrintable(files.join(u' ')));
    const QList<ZenUpdateFailure> failures = updateZenWorlds(root, groupZenWorlds(files));
    // The two failures are LEAK, whose source leads out, and WORLD, whose target leads out, while
    // IN is updated through its link.
    QCOMPARE(failures.size(), 2);
    for (const ZenUpdateFailure& f : failures)
        QVERIFY2(f.LeadsOut, qPrintable(f.Target));
    QCOMPARE(readFile(out + QStringLiteral("/world.zen")), QByteArray("someone else's world"));
    // LEAK_2.ZEN was not read, so no LEAK.ZEN was created.
    QCOMPARE(readFile(root + QStringLiteral("/LEAK.ZEN")), QByteArray("<missing>"));
    QVERIFY(QFileInfo(root + QStringLiteral("/WORLD.ZEN")).isSymLink());
    QVERIFY(QFileInfo(root + QStringLiteral("/IN.ZEN")).isSymLink());
    // The content of IN_3.ZEN reached the file behind the link.
    QCOMPARE(readFile(root + QStringLiteral("/store/in.zen")), QByteArray("in three"));
}

QTEST_MAIN(ZenWorldsTest)
#include "tst_zen_worlds.moc"
