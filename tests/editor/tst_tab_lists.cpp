/*
 * Checks the tab list and reopen list formats and the files that hold them. encodeTabList writes
 * each path on a CRLF line, with the active index on the last line; parseTabList reads that back
 * into a TabListFile. restoredActivePage maps the saved index onto the tabs that actually
 * reopened. reopenAdded and reopenTaken keep a newest-first reopen list of at most ten entries,
 * which encodeReopenList and parseReopenList store. isListablePath decides which lines count as
 * paths, so relative paths, stamp lines and paths holding line breaks never enter either list.
 */
#include "editor/tab_lists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

class TabListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tabListRoundTrip();
    void filesOpenedAsTextKeepTheirStamps_data();
    void filesOpenedAsTextKeepTheirStamps();
    void activePageFollowsTheFileThatWasActive_data();
    void activePageFollowsTheFileThatWasActive();
    void brokenTabLists_data();
    void brokenTabLists();
    void reopenListKeepsTheTenNewestNewestFirst();
    void reopenListReadsAtMostTenEntries();
    void listFilesAreWrittenReadAndDeleted();
    void pathsWithLineBreaksStayOutOfTheLists_data();
    void pathsWithLineBreaksStayOutOfTheLists();
};

// Three paths, one with non-ASCII letters, and active 1 are encoded as UTF-8 with CRLF; lineCount
// 4 is the three paths plus the index line.
void TabListsTest::tabListRoundTrip()
{
    const QStringList paths{"/m/a.d", "/m/Ünïcode b.d", "/m/c.src"};
    const QByteArray bytes = encodeTabList(paths, 1);
    QCOMPARE(bytes, QStringLiteral("/m/a.d\r\n/m/Ünïcode b.d\r\n/m/c.src\r\n1\r\n").toUtf8());
    const TabListFile list = parseTabList(QString::fromUtf8(bytes));
    QCOMPARE(list.listed, paths);
    QCOMPARE(list.active, 1);
    QCOMPARE(list.lineCount, 4);
    // Every listed path reopened, so the page equals the saved index.
    QCOMPARE(restoredActivePage(list, paths), 1);
}

namespace {

// The stamp is built by feeding all the bytes to a DiskStampBuilder once; for "binary" its size is
// 6.
DiskStamp stampOf(const QByteArray& bytes)
{
    DiskStampBuilder b;
    b.add(bytes);
    return b.result();
}

}  // namespace

// Below the path of a file opened as text after the question, a line with the stamp of its
// bytes; a reader that knows no such lines (the tab list's earlier form) takes every other
// line as it is and passes over these, which are no paths.
void TabListsTest::filesOpenedAsTextKeepTheirStamps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("opened");  // the listed files with a stamp
    QTest::addColumn<int>("lineCount");
    const DiskStamp s = stampOf("binary");
    // A stamp line is "?opened as text", the size, and the lowercase hex of the hash.
    const QString mark = QStringLiteral("?opened as text %1 %2").arg(s.size).arg(QString::fromLatin1(s.hash.toHex()));
    // A stamp attaches only to a listed path on the line right above it. lineCount leaves out
    // every stamp line, well-formed or not, so "after a line that is no path" counts b.d, /a and
    // 0, giving 3.
    QTest::newRow("after its path") << QStringLiteral("/a\r\n%1\r\n/b\r\n1\r\n").arg(mark) << QStringList{"/a", "/b"}
                                    << QStringList{"/a"} << 3;
    QTest::newRow("first line") << QStringLiteral("%1\r\n/a\r\n0\r\n").arg(mark) << QStringList{"/a"} << QStringList{}
                                << 2;
    QTest::newRow("after a line that is no path") << QStringLiteral("b.d\r\n%1\r\n/a\r\n0\r\n").arg(mark)
                                                  << QStringList{"/a"} << QStringList{} << 3;
    QTest::newRow("no hash") << QStringLiteral("/a\r\n?opened as text 6\r\n0\r\n") << QStringList{"/a"}
                             << QStringList{} << 2;
    QTest::newRow("size not a number") << QStringLiteral("/a\r\n?opened as text x %1\r\n0\r\n")
                                             .arg(QString::fromLatin1(s.hash.toHex()))
                                       << QStringList{"/a"} << QStringList{} << 2;
}

void TabListsTest::filesOpenedAsTextKeepTheirStamps()
{
    QFETCH(QString, text);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, opened);
    QFETCH(int, lineCount);
    const TabListFile list = parseTabList(text);
    QCOMPARE(list.listed, listed);
    QCOMPARE(list.lineCount, lineCount);
    // QHash order is unspecified, so the keys are sorted before comparing.
    QStringList withStamp = list.openedAsText.keys();
    withStamp.sort();
    QCOMPARE(withStamp, opened);
    for (const QString& path : opened) {
        QCOMPARE(list.openedAsText.value(path).size, qint64(6));
        QCOMPARE(list.openedAsText.value(path).hash, stampOf("binary").hash);
    }

    // Written back: the same list, and every line that is not a path is no path to the
    // earlier reader either.
    QHash<QString, DiskStamp> stamps = list.openedAsText;
    // A stamp for a path not in the list is added; it must not be written, which the line count
    // below relies on.
    stamps.insert(QStringLiteral("/never listed"), stampOf("x"));
    const QString written = QString::fromUtf8(encodeTabList(list.listed, list.active, stamps));
    const TabListFile again = parseTabList(written);
    QCOMPARE(again.listed, list.listed);
    QCOMPARE(again.openedAsText.keys(), list.openedAsText.keys());
    const QStringList lines = listFileLines(written);
    // One line per listed path, one per stamp of a listed path, and one index line.
    QCOMPARE(lines.size(), list.listed.size() + opened.size() + 1);
    // Every line except the last (the index) must pass isListablePath exactly when it is a listed
    // path, so stamp lines are never taken as paths.
    for (const QString& line : lines.first(lines.size() - 1))
        QCOMPARE(isListablePath(line), list.listed.contains(line));
}

void TabListsTest::activePageFollowsTheFileThatWasActive_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<int>("page");
    // Listed: /a /b /c /d, some of them vanished.
    QTest::newRow("earlier file missing") << 2 << QStringList{"/b", "/c", "/d"} << 1;
    QTest::newRow("later file missing") << 1 << QStringList{"/a", "/b", "/c"} << 1;
    // The active file /c is gone, so the page falls back to /b, the nearest earlier file that
    // opened, at page 1.
    QTest::newRow("active file missing") << 2 << QStringList{"/a", "/b", "/d"} << 1;
    // With /a and the active /b both missing, the result is page 0.
    QTest::newRow("active and all before missing") << 1 << QStringList{"/c", "/d"} << 0;
    // An index past the end selects the last page: 4 files opened gives page 3.
    QTest::newRow("index past the end") << 9 << QStringList{"/a", "/b", "/c", "/d"} << 3;
    QTest::newRow("nothing opened") << 2 << QStringList{} << 0;
}

void TabListsTest::activePageFollowsTheFileThatWasActive()
{
    QFETCH(int, active);
    QFETCH(QStringList, opened);
    QFETCH(int, page);
    const TabListFile list = parseTabList(QString::fromUtf8(encodeTabList({"/a", "/b", "/c", "/d"}, active)));
    QCOMPARE(restoredActivePage(list, opened), page);
}

void TabListsTest::brokenTabLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("active");
    QTest::newRow("empty") << QString() << QStringList{} << 0;
    // parseTabList keeps an index with no paths as it is, so clamping is left to
    // restoredActivePage.
    QTest::newRow("index only") << QStringLiteral("3\r\n") << QStringList{} << 3;
    // A last line that is not a number gives active 0, while the paths before it are still listed.
    QTest::newRow("index not a number") << QStringLiteral("/a\r\n/b\r\nxx") << QStringList{"/a", "/b"} << 0;
    // A negative index also gives 0; bare LF line breaks are accepted.
    QTest::newRow("negative index") << QStringLiteral("/a\n-4\n") << QStringList{"/a"} << 0;
    QTest::newRow("no final break, lf") << QStringLiteral("/a\n/b\n1") << QStringList{"/a", "/b"} << 1;
    QTest::newRow("empty lines skipped") << QStringLiteral("/a\r\n\r\n/b\r\n0\r\n") << QStringList{"/a", "/b"} << 0;
    // A path that was written across two lines by an older build: neither half is a path.
    QTest::newRow("relative lines ignored") << QStringLiteral("/m/a\r\nb.d\r\n../x.d\r\n/m/c.d\r\n1\r\n")
                                            << QStringList{"/m/a", "/m/c.d"} << 1;
}

void TabListsTest::brokenTabLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, listed);
    QFETCH(int, active);
    const TabListFile list = parseTabList(text);
    QCOMPARE(list.listed, listed);
    QCOMPARE(list.active, active);
}

// Eleven additions keep only the ten newest, newest first: /f1.d drops out and /f2.d is last.
void TabListsTest::reopenListKeepsTheTenNewestNewestFirst()
{
    QStringList list;
    for (int i = 1; i <= 11; ++i)
        list = reopenAdded(list, QStringLiteral("/f%1.d").arg(i));
    QCOMPARE(list.size(), 10);
    QCOMPARE(list.first(), QStringLiteral("/f11.d"));
    QCOMPARE(list.last(), QStringLiteral("/f2.d"));

    list = reopenAdded(list, QStringLiteral("/f11.d"));  // closed twice: in items 1 and 2
    QCOMPARE(list.mid(0, 2), (QStringList{"/f11.d", "/f11.d"}));
    QCOMPARE(reopenAdded(list, QString()), list);  // a never-saved tab adds nothing

    // The list is now /f11, /f11, /f10, /f9, /f8, ..., /f3. Taking index 3 removes /f9, leaving 9
    // entries with /f8 at index 3.
    list = reopenTaken(list, 3);  // a lower item removes its own entry
    QCOMPARE(list.size(), 9);
    QCOMPARE(list.at(3), QStringLiteral("/f8.d"));
    // Index 9 equals the size, so it is out of range and the list is unchanged; the same goes for
    // index 0 of an empty list.
    QCOMPARE(reopenTaken(list, 9), list);
    QCOMPARE(reopenTaken(QStringList{}, 0), QStringList{});
}

void TabListsTest::reopenListReadsAtMostTenEntries()
{
    QStringList many;
    for (int i = 0; i < 14; ++i)
        many.append(QStringLiteral("/p%1").arg(i));
    // Of 14 entries only ten are written, each ending in CRLF.
    QCOMPARE(encodeReopenList(many).count("\r\n"), 10);
    // Reading also stops after ten entries, so the appended "/extra" is ignored.
    const QStringList read = parseReopenList(QString::fromUtf8(encodeReopenList(many)) + "\r\n/extra");
    QCOMPARE(read, many.mid(0, 10));
    QCOMPARE(parseReopenList(QStringLiteral("/a\n\n/b")), (QStringList{"/a", "/b"}));
}

void TabListsTest::listFilesAreWrittenReadAndDeleted()
{
    QTemporaryDir dir;
    // The reopen list file is placed in the temporary folder.
    const QString path = dir.filePath(FileNameReopens);
    // Reading a file that does not exist gives an empty result.
    QVERIFY(!readListFile(path, "windows-1252"));
    QVERIFY(removeListFile(path));  // nothing to delete is fine
    // writeListFile returns an empty string on success and error text on failure, as the folder
    // case below shows.
    QCOMPARE(writeListFile(path, encodeReopenList({"/ä.d", "/b.d"})), QString());
    QCOMPARE(parseReopenList(readListFile(path, "windows-1252").value()), (QStringList{"/ä.d", "/b.d"}));
    QVERIFY(removeListFile(path));
    QVERIFY(!QFile::exists(path));
    // A folder in the file's place is reported, not replaced.
    QVERIFY(QDir().mkdir(path));
    QVERIFY(!writeListFile(path, "x").isEmpty());
}

void TabListsTest::pathsWithLineBreaksStayOutOfTheLists_data()
{
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<int>("active");
    QTest::addColumn<QStringList>("restored");
    QTest::addColumn<int>("restoredActive");
    const QString lf = QStringLiteral("/m/evil\n/etc/passwd");
    const QString cr = QStringLiteral("/m/two\rlines.d");
    // Dropping the path with a line break moves the active /m/b.d from index 2 to 1; when the
    // active tab itself is dropped, the tab before it becomes active.
    QTest::newRow("line feed, before the active tab")
        << QStringList{"/m/a.d", lf, "/m/b.d"} << 2 << QStringList{"/m/a.d", "/m/b.d"} << 1;
    QTest::newRow("carriage return, the active tab")
        << QStringList{"/m/a.d", "/m/b.d", cr} << 2 << QStringList{"/m/a.d", "/m/b.d"} << 1;
    // With the only tab dropped, both lists are empty and the index is 0.
    QTest::newRow("the only tab") << QStringList{lf} << 0 << QStringList{} << 0;
}

void TabListsTest::pathsWithLineBreaksStayOutOfTheLists()
{
    QFETCH(QStringList, tabs);
    QFETCH(int, active);
    QFETCH(QStringList, restored);
    QFETCH(int, restoredActive);
    const TabListFile list = parseTabList(QString::fromUtf8(encodeTabList(tabs, active)));
    QCOMPARE(list.listed, restored);
    QCOMPARE(list.active, restoredActive);
    QCOMPARE(parseReopenList(QString::fromUtf8(encodeReopenList(tabs))), restored);
    // Relative paths are rejected, while spaces inside an absolute path are fine.
    QVERIFY(!isListablePath(QStringLiteral("relative.d")));
    QVERIFY(isListablePath(QStringLiteral("/m/a b.d")));
}

QTEST_GUILESS_MAIN(TabListsTest)
#include "tst_tab_lists.moc"
