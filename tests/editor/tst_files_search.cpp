#include "editor/files_search.h"
#include "platform/text_codec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

namespace {

QString lang(int n)
{
    return QStringLiteral("L%1").arg(n);
}

struct Collected {
    QStringList lines;  // "text" or "text -> path:line"
    SearchResultSink sink()
    {
        SearchResultSink s;
        s.addLine = [this](const QString& text, qint32 line, const QString& path) {
            lines << QStringLiteral("%1 -> %2:%3").arg(text, path).arg(line);
        };
        s.addVoid = [this](const QString& text) { lines << text; };
        return s;
    }
};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// Sets a file's time into the past, so that a rewrite would show.
void age(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
}

QStringList relative(const QString& root, const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out << p.mid(root.size() + 1);
    return out;
}

}  // namespace

// Runs over many texts: the result lines, the folder walk, the write-back of a replace run
// and the folder history.
class FilesSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resultLinesHaveTheirFormats();
    void openedTabsAreSearchedAsTheyStand();
    void folderWalkTakesTheRightFiles_data();
    void folderWalkTakesTheRightFiles();
    void folderWalkLeavesLinkedFoldersAlone();
    void replaceInFilesWritesOnlyChangedFilesInTheirEncoding();
    void replaceThatTheEncodingCannotHoldIsNotWritten();
    void asciiFilesGetTheAnsiCodePage();
    void searchRunCountsEveryListedFile();
    void unreadableFileEndsTheRun();
    void emptyPatternDoesNothing();
    void historyKeepsTheNewestTwenty();
    void dropDownListsGameFoldersThenUsableHistory();
};

void FilesSearchTest::resultLinesHaveTheirFormats()
{
    QCOMPARE(searchFileHeading(QStringLiteral("B_Hero.d"), 3, lang), QStringLiteral("L207: \"B_Hero.d\". (3)"));
    QCOMPARE(searchFolderHeading(QStringLiteral("/mod/Story/"), lang), QStringLiteral("L741: \"/mod/Story/\"."));
    QCOMPARE(searchMatchLine(12, QStringLiteral("\tx = 1;"), lang), QStringLiteral("(L198 12) \tx = 1;"));
    QCOMPARE(searchSummaryLine(1, 7, 42, 1750, lang), QStringLiteral("L859 1L593 7L594. L860 42 L861 1750 L862."));

    Collected c;
    writeSearchBlock(QStringLiteral("/mod/A.d"), {{2, QStringLiteral("hero")}, {5, QStringLiteral("a hero")}}, c.sink(),
                     lang);
    QCOMPARE(c.lines, (QStringList{"L207: \"A.d\". (2)", "L741: \"/mod/\".", "(L198 2) hero -> /mod/A.d:2",
                                   "(L198 5) a hero -> /mod/A.d:5"}));
    Collected none;
    writeSearchBlock(QStringLiteral("/mod/B.d"), {}, none.sink(), lang);
    QVERIFY(none.lines.isEmpty());
}

void FilesSearchTest::openedTabsAreSearchedAsTheyStand()
{
    const QList<OpenedTabText> tabs{{QStringLiteral("/mod/"), QStringLiteral("A.d"), QStringLiteral("hero\r\nx")},
                                    {QStringLiteral("/mod/"), QStringLiteral("Gothic.src"), QStringLiteral("hero")},
                                    {QStringLiteral("/mod/"), QStringLiteral("B.D"), QStringLiteral("none")},
                                    {QStringLiteral("/mod/sub/"), QStringLiteral("C.d"), QStringLiteral("x hero")}};
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    req.OnlyDFiles = true;
    Collected c;
    int steps = 0;
    QList<int> seen;
    FilesSearchHooks hooks;
    hooks.beforeFile = [&](const FilesSearchStep& s) { seen << s.Index; };
    hooks.afterFile = [&] { ++steps; };
    const FilesSearchTotals t = searchOpenedTabs(tabs, req, hooks, c.sink(), lang);
    QCOMPARE(t.Searched, 3);  // the .src tab is passed over and not counted
    QCOMPARE(t.Found, 2);
    QCOMPARE(steps, 3);
    QCOMPARE(seen, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(c.lines, (QStringList{"L207: \"A.d\". (1)", "L741: \"/mod/\".", "(L198 1) hero -> /mod/A.d:1",
                                   "L207: \"C.d\". (1)", "L741: \"/mod/sub/\".", "(L198 1) x hero -> /mod/sub/C.d:1"}));

    req.OnlyDFiles = false;
    Collected all;
    const FilesSearchTotals t2 = searchOpenedTabs(tabs, req, {}, all.sink(), lang);
    QCOMPARE(t2.Searched, 4);
    QCOMPARE(t2.Found, 3);
}

void FilesSearchTest::folderWalkTakesTheRightFiles_data()
{
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<bool>("onlyD");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("sub folders, only .d")
        << true << true << QStringList{"a.d", "B.D", "c.d", "Sub/inner.d", "Sub/Zed.D", "z.d"};
    QTest::newRow("top level only, only .d") << false << true << QStringList{"a.d", "B.D", "c.d", "z.d"};
    QTest::newRow("top level only, all files")
        << false << false << QStringList{"a.d", "B.D", "c.d", "gothic.src", "noext", "ou.dat", "z.d"};
}

void FilesSearchTest::folderWalkTakesTheRightFiles()
{
    QFETCH(bool, subFolders);
    QFETCH(bool, onlyD);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString r = dir.path();
    // Names in an order no file system would list them in by itself.
    for (const char* name : {"z.d", "B.D", "a.d", "c.d", "ou.dat", "gothic.src", "noext", ".hidden.d", "Sub/Zed.D",
                             "Sub/inner.d", ".git/x.d", "Sub/.svn/y.d"})
        writeBytes(r + u'/' + QLatin1String(name), "hero");
    QCOMPARE(relative(r, filesOfSearchFolder(r, subFolders, onlyD)), files);
}

void FilesSearchTest::folderWalkLeavesLinkedFoldersAlone()
{
    QTemporaryDir dir;
    const QString r = dir.path();
    writeBytes(r + QStringLiteral("/top/a.d"), "hero");
    writeBytes(r + QStringLiteral("/elsewhere/b.d"), "hero");
    QVERIFY(QFile::link(r + QStringLiteral("/top"), r + QStringLiteral("/top/loop")));          // a loop
    QVERIFY(QFile::link(r + QStringLiteral("/elsewhere"), r + QStringLiteral("/top/linked")));  // another tree
    QVERIFY(QFile::link(r + QStringLiteral("/elsewhere/b.d"), r + QStringLiteral("/top/c.d")));  // a linked file
    QCOMPARE(relative(r, filesOfSearchFolder(r + QStringLiteral("/top"), true, true)),
             (QStringList{"top/a.d", "top/c.d"}));
    // The folder may be given with or without its closing slash.
    QCOMPARE(filesOfSearchFolder(r + QStringLiteral("/top/"), true, true).size(), 2);
}

void FilesSearchTest::replaceInFilesWritesOnlyChangedFilesInTheirEncoding()
{
    QTemporaryDir dir;
    const QString r = dir.path() + u'/';
    // Windows-1252 with umlauts and CR LF; UTF-8 with a mark; UTF-16 with a mark; no match;
    // a binary file holding the word.
    const QByteArray ansi = "// M\xFC""ller \xE4\xF6\xDF\r\nvar int Hero; // Hero\r\n\tHero_X = 1;\r\n";
    const QByteArray utf8 = "\xEF\xBB\xBF// \xC3\xBC\nHero = 2;\n";
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) + encodeText(u"x Hero\r\n", "UTF-16LE").bytes;
    const QByteArray plain = "func void none() {};\r\n";
    const QByteArray binary = QByteArray("Hero\0\x01\x02 Hero", 12);
    writeBytes(r + QStringLiteral("ansi.d"), ansi);
    writeBytes(r + QStringLiteral("sub/utf8.d"), utf8);
    writeBytes(r + QStringLiteral("utf16.d"), utf16);
    writeBytes(r + QStringLiteral("plain.d"), plain);
    writeBytes(r + QStringLiteral("data.d"), binary);
    for (const char* name : {"ansi.d", "sub/utf8.d", "utf16.d", "plain.d", "data.d"})
        age(r + QLatin1String(name));
    const QDateTime plainTime = modified(r + QStringLiteral("plain.d"));
    const QDateTime binaryTime = modified(r + QStringLiteral("data.d"));

    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    req.Replacement = QStringLiteral("Held");
    req.Replace = true;
    req.Options.WholeWord = true;
    req.AnsiCodePage = "windows-1252";
    Collected c;
    const FilesSearchTotals t = searchFolder(r, req, {}, c.sink(), lang);
    QVERIFY(t.Finished);
    QCOMPARE(t.Searched, 5);
    QCOMPARE(t.Found, 4);
    QCOMPARE(t.Written, 3);

    QCOMPARE(readBytes(r + QStringLiteral("ansi.d")),
             QByteArray("// M\xFC""ller \xE4\xF6\xDF\r\nvar int Held; // Held\r\n\tHero_X = 1;\r\n"));
    QCOMPARE(readBytes(r + QStringLiteral("sub/utf8.d")), QByteArray("\xEF\xBB\xBF// \xC3\xBC\nHeld = 2;\n"));
    QCOMPARE(readBytes(r + QStringLiteral("utf16.d")),
             QByteArray("\xFF\xFE", 2) + encodeText(u"x Held\r\n", "UTF-16LE").bytes);
    QCOMPARE(readBytes(r + QStringLiteral("plain.d")), plain);
    QCOMPARE(modified(r + QStringLiteral("plain.d")), plainTime);
    QCOMPARE(readBytes(r + QStringLiteral("data.d")), binary);
    QCOMPARE(modified(r + QStringLiteral("data.d")), binaryTime);

    // Each match shows its line after its own replacement.
    QVERIFY(c.lines.contains(QStringLiteral("(L198 2) var int Held; // Hero -> %1ansi.d:2").arg(r)));
    QVERIFY(c.lines.contains(QStringLiteral("(L198 2) var int Held; // Held -> %1ansi.d:2").arg(r)));
    // Nothing written beside the files.
    QCOMPARE(QDir(r).entryList(QDir::Files), (QStringList{"ansi.d", "data.d", "plain.d", "utf16.d"}));
}

void FilesSearchTest::replaceThatTheEncodingCannotHoldIsNotWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.d"));
    const QByteArray bytes = "\xE4 hero\r\n";  // Windows-1252
    writeBytes(path, bytes);
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    req.Replacement = QStringLiteral("\u0436");  // Cyrillic, not in Windows-1252
    req.Replace = true;
    req.AnsiCodePage = "windows-1252";
    Collected c;
    const FilesSearchTotals t = searchFolder(dir.path(), req, {}, c.sink(), lang);
    QVERIFY(t.Finished);
    QCOMPARE(t.Written, 0);
    QCOMPARE(t.Found, 0);
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(c.lines, QStringList{QStringLiteral("L1001: \"%1\".").arg(path)});
}

void FilesSearchTest::asciiFilesGetTheAnsiCodePage()
{
    // A plain ASCII script reads as UTF-8; written back with an umlaut it takes the code page
    // scripts are saved in, unless that cannot hold the text.
    QCOMPARE(encodeAsRead(QStringLiteral("M\u00fcller"), "Hero", "windows-1252"), std::optional<QByteArray>("M\xFCller"));
    QCOMPARE(encodeAsRead(QStringLiteral("\u0436"), "Hero", "windows-1252"), std::optional<QByteArray>("\xD0\xB6"));
    QCOMPARE(encodeAsRead(QStringLiteral("\u0436"), "\xC3\xBC", "windows-1252"), std::optional<QByteArray>("\xD0\xB6"));
    QVERIFY(!encodeAsRead(QStringLiteral("\u0436"), "\xFC", "windows-1252"));
    QVERIFY(looksBinary(QByteArray("ab\0c", 4)));
    QVERIFY(!looksBinary(QByteArray("\xFF\xFE" "a\0", 4)));
    QVERIFY(!looksBinary(QByteArray(9000, 'a') + QByteArray(1, '\0')));
}

void FilesSearchTest::searchRunCountsEveryListedFile()
{
    QTemporaryDir dir;
    const QString r = dir.path() + u'/';
    writeBytes(r + QStringLiteral("a.d"), "hero hero\r\n");
    writeBytes(r + QStringLiteral("b.d"), "nothing\r\n");
    QVERIFY(QFile::link(r + QStringLiteral("gone.d"), r + QStringLiteral("c.d")));  // dangling: passed over
    writeBytes(r + QStringLiteral("d.txt"), "hero");
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("HERO");
    QList<FilesSearchStep> steps;
    int after = 0;
    FilesSearchHooks hooks;
    hooks.beforeFile = [&](const FilesSearchStep& s) { steps << s; };
    hooks.afterFile = [&] { ++after; };
    Collected c;
    const FilesSearchTotals t = searchFolder(dir.path(), req, hooks, c.sink(), lang);
    QVERIFY(t.Finished);
    QCOMPARE(t.Searched, 3);
    QCOMPARE(t.Found, 2);
    QCOMPARE(t.Written, 0);
    QCOMPARE(after, 3);
    QCOMPARE(steps.size(), 3);
    QCOMPARE(steps.at(2).Index, 3);
    QCOMPARE(steps.at(2).Count, 3);
    QCOMPARE(steps.at(2).FileName, QStringLiteral("c.d"));
    QCOMPARE(steps.at(2).Folder, r);
    QCOMPARE(c.lines.size(), 4);
    QCOMPARE(readBytes(r + QStringLiteral("a.d")), QByteArray("hero hero\r\n"));
}

void FilesSearchTest::unreadableFileEndsTheRun()
{
    QTemporaryDir dir;
    const QString r = dir.path() + u'/';
    writeBytes(r + QStringLiteral("a.d"), "hero");
    writeBytes(r + QStringLiteral("c.d"), "hero");
    const QString locked = r + QStringLiteral("b2.d");
    writeBytes(locked, "hero");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    QFile probe(locked);
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("this user reads files whatever their permissions");
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    Collected c;
    const FilesSearchTotals t = searchFolder(dir.path(), req, {}, c.sink(), lang);
    QVERIFY(!t.Finished);
    QVERIFY(t.Error.startsWith(locked));
    QCOMPARE(t.Found, 1);  // a.d before it; c.d after it was not reached
}

void FilesSearchTest::emptyPatternDoesNothing()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("a.d")), "hero");
    FilesSearchRequest req;
    req.Replace = true;
    req.Replacement = QStringLiteral("x");
    int steps = 0;
    FilesSearchHooks hooks;
    hooks.beforeFile = [&](const FilesSearchStep&) { ++steps; };
    Collected c;
    const FilesSearchTotals t = searchFolder(dir.path(), req, hooks, c.sink(), lang);
    QCOMPARE(t.Searched, 0);
    QCOMPARE(steps, 0);
    QVERIFY(c.lines.isEmpty());
    QCOMPARE(searchOpenedTabs({{"/m/", "a.d", "hero"}}, req, hooks, c.sink(), lang).Searched, 0);
}

void FilesSearchTest::historyKeepsTheNewestTwenty()
{
    QStringList h = parseSearchFolderHistory(QString());
    QVERIFY(h.isEmpty());
    for (int i = 1; i <= 21; ++i) {
        h = searchFolderHistoryAdded(h, QStringLiteral("/mods/f%1").arg(i));
        h = parseSearchFolderHistory(QString::fromUtf8(encodeSearchFolderHistory(h)));  // through the file
    }
    QCOMPARE(h.size(), 20);
    QCOMPARE(h.first(), QStringLiteral("/mods/f21"));
    QCOMPARE(h.last(), QStringLiteral("/mods/f2"));
    // The same folder twice stands twice in the file.
    h = searchFolderHistoryAdded(h, QStringLiteral("/mods/f21"));
    QCOMPARE(h.count(QStringLiteral("/mods/f21")), 2);
    QCOMPARE(encodeSearchFolderHistory({QStringLiteral("/a/\u00e4")}), QByteArray("/a/\xC3\xA4\r\n"));
    // Any line break reads; empty lines are left out.
    QCOMPARE(parseSearchFolderHistory(QStringLiteral("/a/b\r/c/d\n\n/e/f\r\n")),
             (QStringList{"/a/b", "/c/d", "/e/f"}));
}

void FilesSearchTest::dropDownListsGameFoldersThenUsableHistory()
{
    QTemporaryDir dir;
    const QString g2 = dir.filePath(QStringLiteral("Gothic II"));
    const QString g1 = dir.filePath(QStringLiteral("Gothic"));
    const QString mod = dir.filePath(QStringLiteral("mod"));
    QVERIFY(QDir().mkpath(g2 + QStringLiteral("/_Work/data/Scripts/Content/STORY")));
    QVERIFY(QDir().mkpath(g1));
    QVERIFY(QDir().mkpath(mod));
    const auto isFolder = [](const QString& p) { return QFileInfo(p).isDir(); };
    const QStringList history{mod, QStringLiteral("/a"), dir.filePath(QStringLiteral("vanished")), mod, g1};
    const QStringList list = searchFolderDropDown(history, g2 + u'/', g1, isFolder);
    QCOMPARE(list, (QStringList{g2, g2 + QStringLiteral("/_Work/data/Scripts"),
                                g2 + QStringLiteral("/_Work/data/Scripts/Content/STORY"), g1,
                                g1 + QStringLiteral("/_work/Data/Scripts"),
                                g1 + QStringLiteral("/_work/Data/Scripts/Content/Story"), mod}));
    // A game folder that does not exist adds nothing.
    QCOMPARE(searchFolderDropDown({}, dir.filePath(QStringLiteral("none")), QString(), isFolder), QStringList());
}

QTEST_GUILESS_MAIN(FilesSearchTest)
#include "tst_files_search.moc"
