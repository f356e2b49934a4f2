/*
 * Checks how interpretCommandLine turns the program's parameters into an action: a plain start,
 * opening files, or a version query that writes to a target file. Each data row supplies a
 * parameter list, a fixed working directory "/home/user" and an existence check over a fixed list
 * of three paths, then compares the action's kind, its first file, every file named and the first
 * file missing. A separate case checks the exact bytes versionQueryText produces.
 */
#include "app/command_line.h"

#include <QTest>

using namespace vx;
using Kind = CommandLineAction::Kind;
// Registers the enum with Qt's meta-type system so that QTest::addColumn<Kind> and QFETCH can
// carry it in data rows.
Q_DECLARE_METATYPE(vx::CommandLineAction::Kind)

class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interprets_data();
    void interprets();
    void versionQueryBytes();
};

// Relative names are resolved against the working directory and normalised, as the expected values
// show: "scripts/../B_Story.d" becomes "/home/user/B_Story.d". The files column lists missing
// files too, while file names only the first one that exists.
void CommandLineTest::interprets_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("file");       // the first file to open, or the version query's target
    QTest::addColumn<QStringList>("files");  // every file named to be opened, in order
    QTest::addColumn<QString>("notOpened");  // the first of them that is not there

    const QStringList none;
    QTest::newRow("none") << none << Kind::NormalStart << QString() << none << QString();
    QTest::newRow("existing file") << QStringList{"/mods/B_Story.d"} << Kind::OpenFile << "/mods/B_Story.d"
                                   << QStringList{"/mods/B_Story.d"} << QString();
    QTest::newRow("relative existing file") << QStringList{"scripts/../B_Story.d"} << Kind::OpenFile
                                            << "/home/user/B_Story.d" << QStringList{"/home/user/B_Story.d"}
                                            << QString();
    // A sole missing file does not give OpenFile; the start is a normal one, but the file is still
    // listed and reported in notOpened.
    QTest::newRow("missing file") << QStringList{"/mods/Missing.d"} << Kind::NormalStart << QString()
                                  << QStringList{"/mods/Missing.d"} << "/mods/Missing.d";
    QTest::newRow("missing file, relative") << QStringList{"mods/Missing.d"} << Kind::NormalStart << QString()
                                            << QStringList{"/home/user/mods/Missing.d"}
                                            << "/home/user/mods/Missing.d";
    // "7" alone is not a version query, so it is read as a relative file name, "/home/user/7",
    // which is missing.
    QTest::newRow("a number alone is a file name") << QStringList{"7"} << Kind::NormalStart << QString()
                                                   << QStringList{"/home/user/7"} << "/home/user/7";
    // Only a leading "1" selects the version query. Its second parameter becomes the target,
    // resolved like a file name, and nothing is listed to open. A third parameter, as in the next
    // row, changes nothing.
    QTest::newRow("version query") << QStringList{"1", "out.txt"} << Kind::VersionQuery << "/home/user/out.txt"
                                   << none << QString();
    QTest::newRow("version query, absolute") << QStringList{"1", "/tmp/v.txt", "extra"} << Kind::VersionQuery
                                             << "/tmp/v.txt" << none << QString();
    // Any other leading number with a second parameter (2, 0, -1) gives a normal start, and
    // neither parameter is listed as a file, unlike a number given alone.
    QTest::newRow("two") << QStringList{"2", "out.txt"} << Kind::NormalStart << QString() << none << QString();
    QTest::newRow("zero") << QStringList{"0", "out.txt"} << Kind::NormalStart << QString() << none << QString();
    QTest::newRow("negative") << QStringList{"-1", "out.txt"} << Kind::NormalStart << QString() << none << QString();
    // Several files: each opens, in order, as the files of a second start do.
    QTest::newRow("two files") << QStringList{"/mods/B_Story.d", "/mods/Other.d"} << Kind::OpenFile
                               << "/mods/B_Story.d" << QStringList{"/mods/B_Story.d", "/mods/Other.d"} << QString();
    // A missing first file does not stop the others: the kind is OpenFile, file is the first
    // existing one, and notOpened is the first missing one.
    QTest::newRow("three files, one missing")
        << QStringList{"/mods/Missing.d", "/mods/Other.d", "B_Story.d"} << Kind::OpenFile << "/mods/Other.d"
        << QStringList{"/mods/Missing.d", "/mods/Other.d", "/home/user/B_Story.d"} << "/mods/Missing.d";
    QTest::newRow("two files, none there") << QStringList{"a.d", "b.d"} << Kind::NormalStart << QString()
                                           << QStringList{"/home/user/a.d", "/home/user/b.d"} << "/home/user/a.d";
    // An empty parameter is dropped completely and does not appear in files.
    QTest::newRow("an empty parameter names nothing") << QStringList{"", "/mods/Other.d"} << Kind::OpenFile
                                                      << "/mods/Other.d" << QStringList{"/mods/Other.d"} << QString();
}

void CommandLineTest::interprets()
{
    QFETCH(QStringList, parameters);
    QFETCH(Kind, kind);
    QFETCH(QString, file);
    QFETCH(QStringList, files);
    QFETCH(QString, notOpened);
    const QStringList existing{"/mods/B_Story.d", "/home/user/B_Story.d", "/mods/Other.d"};
    // Existence is decided only by membership in existing, so an expected path counts as present
    // only if it matches an entry exactly after resolution.
    const CommandLineAction a = interpretCommandLine(parameters, QStringLiteral("/home/user"),
                                                     [&](const QString& p) { return existing.contains(p); });
    QCOMPARE(a.kind, kind);
    QCOMPARE(a.file, file);
    QCOMPARE(a.files, files);
    QCOMPARE(a.notOpened, notOpened);
}

void CommandLineTest::versionQueryBytes()
{
    // Each number is written in decimal on its own line, ended by CR LF, in the order given.
    QCOMPARE(versionQueryText(4, 9, 64), QByteArray("4\r\n9\r\n64\r\n"));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
