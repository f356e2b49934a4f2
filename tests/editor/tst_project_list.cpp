/*
 * Checks vx::ProjectList, a list of file paths kept as lines of text and saved as a project file,
 * through its public calls alone. Membership and add compare whole lines exactly, newProject turns
 * a name typed by the user into a file name in a given folder, and saveAs and open write the list
 * to disk and read it back. Each test builds its own list, and the tests that touch the disk work
 * below a temporary folder that init creates afresh and cleanup deletes. The last test checks that
 * a failed open or save leaves the open project, its lines and its changed flag as they were.
 */
#include "editor/project_list.h"
#include "editor/tab_lists.h"
#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The project model: membership, the list's text and the project file.
class ProjectListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addingNeedsAnOpenProjectAndAddsOnce();
    void membershipIsExact_data();
    void membershipIsExact();
    void newProjectTakesASafeName_data();
    void newProjectTakesASafeName();
    void firstSaveOfANewProjectAsksBeforeReplacing();
    void saveCreatesTheProjectsFolderAndReadsBack();
    void editedTextKeepsItsLines_data();
    void editedTextKeepsItsLines();
    void existingMembersSkipMissingFiles();
    void failedOpenAndSaveKeepTheProject();

private:
    // Joins with a forward slash on every platform, so at("projects") gives "<temp>/projects". A
    // trailing slash passed in, as in "saves/projects/", is kept, and the expected project path is
    // then built by plain concatenation.
    QString at(const QString& relative) const { return dir->path() + QLatin1Char('/') + relative; }
    // Held by pointer so that init can give each test a new, empty folder and cleanup can delete
    // it, with everything the test wrote, before the next test runs.
    std::unique_ptr<QTemporaryDir> dir;
};

void ProjectListTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
}

void ProjectListTest::cleanup()
{
    dir.reset();
}

// Before any project is open, add refuses and leaves the list empty and unchanged. Once newProject
// has run, add appends a path once and returns false for a path already present.
void ProjectListTest::addingNeedsAnOpenProjectAndAddsOnce()
{
    vx::ProjectList p;
    QVERIFY(!p.add(QStringLiteral("/mod/a.d")));
    QVERIFY(p.lines().isEmpty());
    QVERIFY(!p.changed());

    p.newProject(at(QStringLiteral("projects")), QStringLiteral("Quest"));
    // newProject marks the list changed (see newProjectTakesASafeName), so the flag is cleared
    // here to show that the add on its own sets it again.
    p.setChanged(false);
    QVERIFY(p.add(QStringLiteral("/mod/a.d")));
    QVERIFY(p.changed());
    QVERIFY(!p.add(QStringLiteral("/mod/a.d")));
    QVERIFY(p.add(QStringLiteral("/mod/A.d")));  // another line: letter case counts
    QCOMPARE(p.lines(), QStringList({"/mod/a.d", "/mod/A.d"}));
    // text() joins the lines with LF and adds no break after the last line.
    QCOMPARE(p.text(), QStringLiteral("/mod/a.d\n/mod/A.d"));
}

void ProjectListTest::membershipIsExact_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("member");
    QTest::newRow("the line") << "/mod/Story/a.d" << true;
    QTest::newRow("letter case") << "/mod/story/a.d" << false;
    QTest::newRow("backslashes") << "\\mod\\Story\\a.d" << false;
    QTest::newRow("blank after") << "/mod/Story/a.d " << false;
    QTest::newRow("part of a line") << "/mod/Story" << false;
    // The list below has an empty line between its paths, so the empty string is a member. A
    // trailing blank or backslashes are not normalised into a match.
    QTest::newRow("empty line of the list") << "" << true;
}

void ProjectListTest::membershipIsExact()
{
    QFETCH(QString, path);
    QFETCH(bool, member);
    vx::ProjectList p;
    // The trailing LF adds no extra line (see editedTextKeepsItsLines), so the lines are
    // "/mod/Story/a.d", "" and "/mod/b.d".
    p.setText(QStringLiteral("/mod/Story/a.d\n\n/mod/b.d\n"));
    QCOMPARE(p.isMember(path), member);
}

void ProjectListTest::newProjectTakesASafeName_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("file");
    // Each reserved character becomes one underscore: "a:b*c?\"<>|" holds seven, and "a_b_c_____"
    // has seven underscores. Trailing dots and blanks are dropped, the empty line and ".." both
    // give "Project", non-ASCII letters stay, and ".qrx" is appended.
    QTest::newRow("plain") << "NewProject" << "NewProject.qrx";
    QTest::newRow("slashes") << "New/Project\\x" << "New_Project_x.qrx";
    QTest::newRow("reserved characters") << "a:b*c?\"<>|" << "a_b_c_____.qrx";
    QTest::newRow("parent folder") << ".." << "Project.qrx";
    QTest::newRow("trailing dots and blanks") << "Quest. . " << "Quest.qrx";
    QTest::newRow("empty line") << "" << "Project.qrx";
    QTest::newRow("non-ASCII") << "Projekt č" << "Projekt č.qrx";
}

void ProjectListTest::newProjectTakesASafeName()
{
    QFETCH(QString, line);
    QFETCH(QString, file);
    vx::ProjectList p;
    // Text is set first so the test shows that newProject starts from an empty list and drops the
    // old lines.
    p.setText(QStringLiteral("old"));
    p.newProject(at(QStringLiteral("saves/projects/")), line);
    QCOMPARE(p.project(), at(QStringLiteral("saves/projects/")) + file);
    QVERIFY(p.isOpen());
    QVERIFY(p.changed());
    QVERIFY(p.lines().isEmpty());
}

void ProjectListTest::firstSaveOfANewProjectAsksBeforeReplacing()
{
    const QString folder = at(QStringLiteral("projects/"));
    QDir().mkpath(folder);
    // Puts a file that this ProjectList did not write at the path that newProject will pick.
    QVERIFY(vx::writeFileAtomically(folder + QStringLiteral("Quest.qrx"), "/other/x.d\r\n").isEmpty());

    vx::ProjectList p;
    p.newProject(folder, QStringLiteral("Quest"));
    QVERIFY(p.wouldReplaceForeignFile(p.project()));  // someone else's file
    p.add(QStringLiteral("/mod/a.d"));
    QCOMPARE(p.saveAs(p.project()), QString());
    QVERIFY(!p.wouldReplaceForeignFile(p.project()));  // now our own
    QVERIFY(!p.changed());
    // Another file of an existing name is foreign again; a name not taken is not.
    QVERIFY(!p.wouldReplaceForeignFile(folder + QStringLiteral("Free.qrx")));
    // A second list that opens the saved file counts it as its own. Calling newProject with the
    // same name makes the file foreign again for that list.
    vx::ProjectList other;
    QCOMPARE(other.open(p.project()), QString());
    QVERIFY(!other.wouldReplaceForeignFile(other.project()));
    other.newProject(folder, QStringLiteral("Quest"));
    QVERIFY(other.wouldReplaceForeignFile(other.project()));
}

// saveAs creates the folders that do not exist yet and writes each line as UTF-8 followed by CR
// LF, the last line included. A new list that opens the file reads the same lines back and is not
// marked changed.
void ProjectListTest::saveCreatesTheProjectsFolderAndReadsBack()
{
    const QString file = at(QStringLiteral("saves/projects/Quest.qrx"));
    vx::ProjectList p;
    p.newProject(at(QStringLiteral("saves/projects")), QStringLiteral("Quest"));
    // The empty middle line has to survive both the save and the read.
    p.setText(QStringLiteral("/mod/Příběh/a.d\n\n/mod/b.d"));
    QCOMPARE(p.saveAs(p.project()), QString());
    QCOMPARE(vx::readWholeFile(file).bytes, QByteArray("/mod/P\xC5\x99\xC3\xAD\x62\xC4\x9bh/a.d\r\n\r\n/mod/b.d\r\n"));

    vx::ProjectList back;
    QCOMPARE(back.open(file), QString());
    QCOMPARE(back.project(), file);
    QVERIFY(!back.changed());
    QCOMPARE(back.lines(), p.lines());
}

void ProjectListTest::editedTextKeepsItsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // One trailing break ends the last line and does not start a new one, so "\n" alone is a
    // single empty line. CR, LF and CR LF all count as breaks, and empty lines between them are
    // kept.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one line") << "a" << QStringList({"a"});
    QTest::newRow("line break at the end") << "a\n" << QStringList({"a"});
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList({"a", "b"});
    QTest::newRow("CR") << "a\rb" << QStringList({"a", "b"});
    QTest::newRow("empty lines stay") << "a\n\n\nb" << QStringList({"a", "", "", "b"});
    QTest::newRow("only a break") << "\n" << QStringList({""});
}

void ProjectListTest::editedTextKeepsItsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    vx::ProjectList p;
    p.setText(text);
    // ProjectList::setText and the free function listFileLines must split the same text into the
    // same lines.
    QCOMPARE(p.lines(), lines);
    QCOMPARE(vx::listFileLines(text), lines);
    // What is written reads back as the same lines.
    QCOMPARE(vx::listFileLines(QString::fromUtf8(vx::encodeListFile(lines))), lines);
}

void ProjectListTest::existingMembersSkipMissingFiles()
{
    QVERIFY(vx::writeFileAtomically(at(QStringLiteral("a.d")), "a").isEmpty());
    QVERIFY(vx::writeFileAtomically(at(QStringLiteral("c.d")), "c").isEmpty());
    QDir().mkpath(at(QStringLiteral("folder.d")));
    vx::ProjectList p;
    // Only paths that exist on disk as files come back, in list order. The empty line, the path
    // with no file behind it and the folder are left out.
    p.setText(at(QStringLiteral("c.d")) + QStringLiteral("\n\n") + at(QStringLiteral("missing.d")) + u'\n' +
              at(QStringLiteral("folder.d")) + u'\n' + at(QStringLiteral("a.d")));
    QCOMPARE(p.existingMembers(), QStringList({at(QStringLiteral("c.d")), at(QStringLiteral("a.d"))}));
}

void ProjectListTest::failedOpenAndSaveKeepTheProject()
{
    vx::ProjectList p;
    p.newProject(at(QStringLiteral("projects")), QStringLiteral("Quest"));
    p.add(QStringLiteral("/mod/a.d"));
    const QString before = p.project();
    // A failed open returns a non-empty message and keeps the project that was open, along with
    // its lines.
    QVERIFY(!p.open(at(QStringLiteral("projects/none.qrx"))).isEmpty());
    QCOMPARE(p.project(), before);
    QCOMPARE(p.lines(), QStringList({"/mod/a.d"}));

    // A file where the folder should be: nothing written, the project stays changed.
    QVERIFY(vx::writeFileAtomically(at(QStringLiteral("blocked")), "x").isEmpty());
    // saveAs would have to create the folder "blocked", but that name is already taken by a file,
    // so it fails.
    QVERIFY(!p.saveAs(at(QStringLiteral("blocked/Quest.qrx"))).isEmpty());
    QVERIFY(p.changed());
    QCOMPARE(p.project(), before);

    // close clears the open project and the changed flag but, as checked below, leaves the lines
    // in place.
    p.close();
    QVERIFY(!p.isOpen());
    QVERIFY(!p.changed());
    QCOMPARE(p.lines(), QStringList({"/mod/a.d"}));  // the list stays until replaced
}

QTEST_GUILESS_MAIN(ProjectListTest)
#include "tst_project_list.moc"
