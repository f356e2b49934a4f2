/*
 * Checks search and replace over many files: the result lines and how ResultList keeps them, the
 * folder walk, the search of opened tabs, and writing replacements back in each file's own
 * encoding. It also covers reading large files block by block, cancelling, and the history and
 * drop-down of search folders. A run starts with searchFolder or searchOpenedTabs, or is stepped
 * through FolderSearchRun. It calls the hooks before and after each file and while reading, hands
 * each file's matches to a SearchResultSink, and returns FilesSearchTotals with counts, written
 * files and any error. The language function lang turns a text number n into "L<n>", so expected
 * lines show which fixed text was used. Read and write faults are injected through
 * setFileReadFaultForTesting and setAtomicWriteFaultForTesting and reset after each run.
 */
#include "analysis/syntax_check.h"
#include "app/language_file.h"
#include "editor/files_search.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/text_codec.h"
#include "support/generated_scripts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

// Lets LineMatch be used in QTest data columns.
Q_DECLARE_METATYPE(vx::LineMatch)

namespace {

// Returns 'L' followed by the number of each fixed text, so an expected line names which text it
// asked for.
QString lang(int n)
{
    return QStringLiteral("L%1").arg(n);
}

// Collects what a sink receives as plain lines, in the order they arrive.
struct Collected {
    QStringList lines;  // "text" or "text -> path:line"
    // The lambdas capture this, so the sink must not be used after its Collected is gone.
    SearchResultSink sink()
    {
        SearchResultSink s;
        // Keeps the block's first two lines, the file and folder headings. Each match line gets
        // its path and line number added, so a test sees both what is shown and where it links.
        s.addMatches = [this](const QString& path, const LineMatches& matches) {
            const QStringList block = searchBlockLines(path, matches, lang);
            lines << block.first(2);
            for (qsizetype i = 0; i < matches.size(); ++i)
                lines << QStringLiteral("%1 -> %2:%3").arg(block.at(2 + i), path).arg(matches.line(i));
        };
        // A line of its own arrives as a SearchLineMaker. Calling it here makes the line at once.
        s.addVoid = [this](const SearchLineMaker& make) { lines << make(); };
        return s;
    }
};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so paths such as sub/utf8.d can be written directly. The file
    // closes when f goes out of scope.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty.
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
    // Three days back is far enough that a rewrite during the test gives a different modification
    // time.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
}

// Cuts the root and the following slash off each path, so the root must be given without a
// trailing slash.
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
    void resultLinesFollowALanguageSwitch();
    void resultListMakesTheLinesOfABlock_data();
    void resultListMakesTheLinesOfABlock();
    void openedTabsAreSearchedAsTheyStand();
    void folderWalkTakesTheRightFiles_data();
    void folderWalkTakesTheRightFiles();
    void folderWalkLeavesLinkedFoldersAlone();
    void replaceInFilesWritesOnlyChangedFilesInTheirEncoding();
    void replaceThatTheEncodingCannotHoldIsNotWritten();
    void replacedFileNotConfirmedOnTheDiskCountsAsWritten();
    void asciiFilesGetTheAnsiCodePage();
    void searchRunCountsEveryListedFile();
    void smallFilesOfEveryEncodingInOneRun();
    void unreadableFileEndsTheRun();
    void damagedFilesAreNotWrittenBack_data();
    void damagedFilesAreNotWrittenBack();
    void binaryFilesAreJudgedByTheirFirstBlock();
    void largeFilesAreSearchedBlockByBlock_data();
    void largeFilesAreSearchedBlockByBlock();
    void scriptBaseSearchEqualsALineByLineSearch_data();
    void scriptBaseSearchEqualsALineByLineSearch();
    void fileFoundNotToBeUtf8LateIsNotReadAgain_data();
    void fileFoundNotToBeUtf8LateIsNotReadAgain();
    void runStopsWhenCancelledAndKeepsWhatItFound();
    void runStoppedInAFile_data();
    void runStoppedInAFile();
    void emptyPatternDoesNothing();
    void historyKeepsTheNewestTwenty();
    void dropDownListsGameFoldersThenUsableHistory();
};

void FilesSearchTest::resultLinesHaveTheirFormats()
{
    // The numbers after L show which fixed text each line uses, and the counts and paths are
    // placed around them.
    QCOMPARE(searchFileHeading(QStringLiteral("B_Hero.d"), 3, lang), QStringLiteral("L207: \"B_Hero.d\". (3)"));
    QCOMPARE(searchFolderHeading(QStringLiteral("/mod/Story/"), lang), QStringLiteral("L741: \"/mod/Story/\"."));
    QCOMPARE(searchMatchLine(12, QStringLiteral("\tx = 1;"), lang), QStringLiteral("(L198 12) \tx = 1;"));
    QCOMPARE(searchSummaryLine(1, 7, 42, 1750, lang), QStringLiteral("L859 1L593 7L594. L860 42 L861 1750 L862."));
    // The words beside the counts take the forms of their counts, by the language's rule.
    const auto counted = [](int n) -> QString {
        switch (n) {
        // LinePluralRule asks for the language's plural rule. The other three texts each hold
        // three forms separated by '|'.
        case vx::LinePluralRule: return QStringLiteral("x1;x2-x4");
        case 860: return QStringLiteral("F-one|F-few|F-many");
        case 861: return QStringLiteral("M-one|M-few|M-many");
        case 862: return QStringLiteral("S-one|S-few|S-many");
        default: return QStringLiteral("L%1").arg(n);
        }
    };
    QCOMPARE(searchSummaryLine(0, 1, 21, 3, counted), QStringLiteral("L859 0L593 1L594. F-one 21 M-one 3 S-few."));
    QCOMPARE(searchSummaryLine(0, 1, 12, 101, counted), QStringLiteral("L859 0L593 1L594. F-many 12 M-many 101 S-one."));

    Collected c;
    LineMatches matches;
    matches.append(2, u"hero");
    matches.append(5, u"a hero");
    // Two matches in one file give a file heading with the count 2, a folder heading, then one
    // line per match.
    writeSearchBlock(QStringLiteral("/mod/A.d"), matches, c.sink());
    QCOMPARE(c.lines, (QStringList{"L207: \"A.d\". (2)", "L741: \"/mod/\".", "(L198 2) hero -> /mod/A.d:2",
                                   "(L198 5) a hero -> /mod/A.d:5"}));
    Collected none;
    // A file without matches writes nothing, not even its headings.
    writeSearchBlock(QStringLiteral("/mod/B.d"), {}, none.sink());
    QVERIFY(none.lines.isEmpty());
}

// The lines of a run stay in the result list after it: their fixed words are made again in
// the language switched to, the texts of the files and the links stay as they were.
void FilesSearchTest::resultLinesFollowALanguageSwitch()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("a.d")), "hero\r\nx hero\r\n");
    // With a mark and a stray byte, b.d is not written back by the replace run. It adds one line
    // of its own, text 1026, instead of results.
    writeBytes(dir.filePath(QStringLiteral("b.d")), "\xEF\xBB\xBFhero \xFF\r\n");  // not written back
    QString language = QStringLiteral("A");
    // language is captured by reference, so changing it later changes what retranslate makes.
    const SearchLangFn switching = [&language](int n) -> QString { return language + QString::number(n); };
    ResultList list;
    SearchResultSink sink;
    sink.addMatches = [&](const QString& path, const LineMatches& matches) {
        list.addMatches(path, matches, switching);
    };
    sink.addVoid = [&](const SearchLineMaker& make) { list.addSummary(make); };
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    req.Replacement = QStringLiteral("Held");
    req.Replace = true;
    req.AnsiCodePage = "windows-1252";
    QVERIFY(searchFolder(dir.path(), req, {}, sink, switching).Finished);
    const QStringList before = list.lines();
    const TSyntaxItems links = list.items();
    // Five lines: a.d gives two headings and two match lines, and b.d one line of its own.
    QCOMPARE(before.size(), 5);
    QVERIFY2(before.filter(QStringLiteral("A1026")).size() == 1, qPrintable(before.join(u'\n')));

    language = QStringLiteral("B");
    // retranslate remakes every fixed word with the current language.
    QVERIFY(list.retranslate());
    QStringList expected = before;
    // Each fixed-text token beginning with A becomes B. The texts from the files hold no such
    // token.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("\\bA(\\d+)")), QStringLiteral("B\\1"));
    QCOMPARE(list.lines(), expected);
    QVERIFY(!list.lines().join(u'\n').contains(QRegularExpression(QStringLiteral("\\bA\\d"))));
    // A language switch leaves the links untouched.
    QCOMPARE(list.items(), links);
    // With no language change since the last call, retranslate returns false.
    QVERIFY(!list.retranslate());
}

// The result list keeps a search's block as it came and makes its lines when they are asked
// for: one at a time, their lengths, any stretch of them joined, and their links, behind a line
// of its own.
void FilesSearchTest::resultListMakesTheLinesOfABlock_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<LineMatch>>("matches");
    QTest::addColumn<QStringList>("expected");  // the block's lines
    // Each row gives a path, its matches, and the lines the block should show.
    QTest::newRow("one match") << QStringLiteral("/mod/Story/B_Hero.d") << QList<LineMatch>{{4, "\tx = hero;"}}
                               << QStringList{"L207: \"B_Hero.d\". (1)", "L741: \"/mod/Story/\".", "(L198 4) \tx = hero;"};
    QTest::newRow("two lines") << QStringLiteral("/mod/A.d") << QList<LineMatch>{{2, "hero"}, {15, "a hero"}}
                               << QStringList{"L207: \"A.d\". (2)", "L741: \"/mod/\".", "(L198 2) hero", "(L198 15) a hero"};
    QList<LineMatch> twelve;
    QStringList twelveLines{"L207: \"C.d\". (12)", "L741: \"/m/\"."};
    for (int i = 1; i <= 12; ++i) {
        twelve.append({i * 100, QStringLiteral("h%1").arg(i)});
        twelveLines.append(QStringLiteral("(L198 %1) h%2").arg(i * 100).arg(i));
    }
    QTest::newRow("a count of two digits") << QStringLiteral("/m/C.d") << twelve << twelveLines;
    // Line breaks in the path are shown as spaces in the list's headings.
    QTest::newRow("line breaks in the path") << QStringLiteral("/mod/a\nb/c\rd.d") << QList<LineMatch>{{1, "hero"}}
                                             << QStringList{"L207: \"c d.d\". (1)", "L741: \"/mod/a b/\".", "(L198 1) hero"};
    // A bare file name gives an empty folder heading.
    QTest::newRow("no folder") << QStringLiteral("A.d") << QList<LineMatch>{{3, "hero"}}
                               << QStringList{"L207: \"A.d\". (1)", "L741: \"\".", "(L198 3) hero"};
}

void FilesSearchTest::resultListMakesTheLinesOfABlock()
{
    QFETCH(QString, path);
    QFETCH(QList<LineMatch>, matches);
    QFETCH(QStringList, expected);
    LineMatches block;
    for (const LineMatch& m : matches)
        block.append(m.Line, m.LineText);
    ResultList list;
    // Lines of its own around the block check that the block's lines land between them, in order.
    list.addVoid(QStringLiteral("before"));
    list.addMatches(path, block, lang);
    list.addVoid(QStringLiteral("after"));
    const QStringList lines = QStringList{"before"} + expected + QStringList{"after"};
    QCOMPARE(list.lines(), lines);
    // (A sink's own lines keep a path as it is; the list shows a line break as a space.)
    QCOMPARE(searchBlockLines(path, block, lang).replaceInStrings(QRegularExpression(QStringLiteral("[\r\n]")), QStringLiteral(" ")),
             expected);
    // line(i) and lineSize(i) must agree at every index, so each index reaches the right line
    // inside the block.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(list.line(i), lines.at(i));
        QCOMPARE(list.lineSize(i), lines.at(i).size());
    }
    // joined(from, to) is half-open: to == from gives an empty string, and to == lines.size()
    // reaches the last line.
    for (qsizetype from = 0; from < lines.size(); ++from) {
        for (qsizetype to = from; to <= lines.size(); ++to)
            QCOMPARE(list.joined(from, to), lines.mid(from, to - from).join(u'\n'));
    }
    // Links run alongside the lines: empty for 'before' and the two headings, path and line for
    // each match, and empty for 'after'.
    TSyntaxItems links{{}, {}, {}};
    for (const LineMatch& m : matches)
        links.append(TSyntaxItem{path, m.Line});
    links.append(TSyntaxItem{});
    QCOMPARE(list.items(), links);
    for (qsizetype i = 0; i < links.size(); ++i)
        QCOMPARE(list.item(i), links.at(i));
}

void FilesSearchTest::openedTabsAreSearchedAsTheyStand()
{
    // Each tab gives folder, file name and text. B.D holds no match, and Gothic.src is not a .d
    // file.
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
    // beforeFile is called for every tab with a 1-based Index, even for the tab passed over.
    // afterFile is called only for the three searched.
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
    // With all files taken, Gothic.src is searched too and its match counted.
    const FilesSearchTotals t2 = searchOpenedTabs(tabs, req, {}, all.sink(), lang);
    QCOMPARE(t2.Searched, 4);
    QCOMPARE(t2.Found, 3);
}

void FilesSearchTest::folderWalkTakesTheRightFiles_data()
{
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<bool>("onlyD");
    QTest::addColumn<QStringList>("files");
    // Each list is in case-insensitive order of the relative path, so the Sub/ entries fall
    // between c.d and z.d. Names starting with a dot, and files inside .git or .svn, do not
    // appear.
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
    // Neither linked folder is entered, so the loop cannot repeat files. c.d, a link to a file, is
    // listed under its own name.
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
    // The zero byte marks data.d as binary, so no matches are taken from it and it is not written.
    const QByteArray binary = QByteArray("Hero\0\x01\x02 Hero", 12);
    writeBytes(r + QStringLiteral("ansi.d"), ansi);
    writeBytes(r + QStringLiteral("sub/utf8.d"), utf8);
    writeBytes(r + QStringLiteral("utf16.d"), utf16);
    writeBytes(r + QStringLiteral("plain.d"), plain);
    writeBytes(r + QStringLiteral("data.d"), binary);
    // Aged so that an unwanted rewrite of plain.d or data.d would show in their times.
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
    // All five count as searched. The matches are two in ansi.d and one each in utf8.d and
    // utf16.d, and only those three files are written.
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
    // These bytes are not UTF-8, so the file counts as being in Windows-1252, and the replacement
    // must fit that page.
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
    // A file whose replacement cannot be written adds nothing to Found.
    QCOMPARE(t.Found, 0);
    QCOMPARE(readBytes(path), bytes);
    // The file gets one line of its own, text 1001, naming its path.
    QCOMPARE(c.lines, QStringList{QStringLiteral("L1001: \"%1\".").arg(path)});
}

// The disk fails to sync the folder once each file has taken its new name: every file holds
// its replacement, so each counts as written and the run goes on to its end; the files are
// noted for the user to be told once.
void FilesSearchTest::replacedFileNotConfirmedOnTheDiskCountsAsWritten()
{
    QTemporaryDir dir;
    const QString r = dir.path() + u'/';
    for (const char* name : {"a.d", "b.d", "sub/c.d"})
        writeBytes(r + QLatin1String(name), "var int hero;\r\n");
    // Emptied first, so that only this run's notes are read later.
    takeUnconfirmedWrites();
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    req.Replacement = QStringLiteral("held");
    req.Replace = true;
    req.SubFolders = true;
    req.AnsiCodePage = "windows-1252";
    Collected c;
    setAtomicWriteFaultForTesting([](AtomicWriteStep s, qint64) {
        return s == AtomicWriteStep::SyncFolder ? std::make_error_code(std::errc::io_error) : std::error_code();
    });
    const FilesSearchTotals t = searchFolder(r, req, {}, c.sink(), lang);
    // Reset right after the run, so that later writes are not failed.
    setAtomicWriteFaultForTesting({});
    QVERIFY(t.Finished);
    QCOMPARE(t.Error, QString());
    QCOMPARE(t.Written, 3);
    QCOMPARE(t.Found, 3);
    QStringList noted;
    for (const UnconfirmedWrite& w : takeUnconfirmedWrites()) {
        // Each note carries the system's message for the injected error.
        QCOMPARE(w.reason, QString::fromLocal8Bit(std::make_error_code(std::errc::io_error).message().c_str()));
        noted.append(w.path);
    }
    noted.sort();
    QStringList written = t.WrittenFiles;
    written.sort();
    QCOMPARE(written.size(), 3);
    QCOMPARE(noted, written);
    for (const char* name : {"a.d", "b.d", "sub/c.d"})
        QCOMPARE(readBytes(r + QLatin1String(name)), QByteArray("var int held;\r\n"));
}

void FilesSearchTest::asciiFilesGetTheAnsiCodePage()
{
    // A plain ASCII script reads as UTF-8; written back with an umlaut it takes the code page
    // scripts are saved in, unless that cannot hold the text.
    QCOMPARE(encodeAsRead(QStringLiteral("M\u00fcller"), "Hero", "windows-1252"), std::optional<QByteArray>("M\xFCller"));
    // 'ж' does not fit Windows-1252, so the ASCII file is written as UTF-8.
    QCOMPARE(encodeAsRead(QStringLiteral("\u0436"), "Hero", "windows-1252"), std::optional<QByteArray>("\xD0\xB6"));
    // A file read as UTF-8 with non-ASCII content stays UTF-8.
    QCOMPARE(encodeAsRead(QStringLiteral("\u0436"), "\xC3\xBC", "windows-1252"), std::optional<QByteArray>("\xD0\xB6"));
    // A file read in the ANSI page that cannot hold the new text gives no bytes, so it is not
    // written.
    QVERIFY(!encodeAsRead(QStringLiteral("\u0436"), "\xFC", "windows-1252"));
    // A zero byte makes data binary, but a UTF-16 mark excuses it. A zero that comes only after
    // 9000 ASCII bytes does not count.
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
    // Three .d files are listed and counted, the dangling c.d included. d.txt is left out, because
    // a run with default settings takes only .d files.
    QVERIFY(QFile::link(r + QStringLiteral("gone.d"), r + QStringLiteral("c.d")));  // dangling: passed over
    writeBytes(r + QStringLiteral("d.txt"), "hero");
    FilesSearchRequest req;
    // Matching ignores case unless asked, so HERO finds both 'hero' in a.d.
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
    // The last step is the dangling c.d: Index 3 of Count 3, with the folder ending in a slash.
    QCOMPARE(steps.at(2).Index, 3);
    QCOMPARE(steps.at(2).Count, 3);
    QCOMPARE(steps.at(2).FileName, QStringLiteral("c.d"));
    QCOMPARE(steps.at(2).Folder, r);
    // Four lines, all from a.d: two headings and two matches.
    QCOMPARE(c.lines.size(), 4);
    // A search without Replace writes nothing.
    QCOMPARE(readBytes(r + QStringLiteral("a.d")), QByteArray("hero hero\r\n"));
}

// A run over many small files in every encoding (each read whole with its first block, most
// of them while an earlier one is searched) finds in each what a search of its whole decoded
// text finds, in the order of the walk.
void FilesSearchTest::smallFilesOfEveryEncodingInOneRun()
{
    // %1 gives each file its own number. The word appears in three spellings, so a search for
    // 'äpfel' that ignores case finds three.
    const QString text = QStringLiteral("// \u00c4pfel\r\nvar int \u00e4pfel_%1;\r\n\t\u00c4PFEL = hero;\r\n");
    // i % 7 picks the encoding. Index 0 is ASCII with the umlauts replaced, so it has no match;
    // index 6 is binary and gives none.
    const QList<std::function<QByteArray(const QString&)>> encodings{
        [](const QString& t) -> QByteArray { return t.toLatin1().replace('\xC4', 'A').replace('\xE4', 'a'); },  // ASCII
        [](const QString& t) -> QByteArray { return t.toUtf8(); },
        [](const QString& t) -> QByteArray { return QByteArray("\xEF\xBB\xBF") + t.toUtf8(); },
        [](const QString& t) -> QByteArray { return encodeText(t, "windows-1252").bytes; },
        [](const QString& t) -> QByteArray { return QByteArray("\xFF\xFE", 2) + encodeText(t, "UTF-16LE").bytes; },
        [](const QString& t) -> QByteArray { return encodeText(t, "UTF-16BE").bytes; },
        [](const QString& t) -> QByteArray { return QByteArray("\0\1", 2) + t.toLatin1(); },  // binary
    };
    QTemporaryDir dir;
    Collected expected;
    int expectedFound = 0;
    // 70 files go ten times through the seven encodings, in the order of their zero-padded names.
    for (int i = 0; i < 70; ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1.d").arg(i, 2, 10, QLatin1Char('0')));
        const QByteArray bytes = encodings.at(i % encodings.size())(text.arg(i));
        writeBytes(path, bytes);
        if (i % encodings.size() == encodings.size() - 1)
            continue;  // binary: not searched
        // The expectation decodes the same bytes with decodeText, Windows-1252 as the page, and
        // searches the whole text at once.
        const LineMatches m =
            TextSearch(QStringLiteral("\u00e4pfel"), {}).runOverText(decodeText(bytes, "windows-1252").text, nullptr).Matches;
        QCOMPARE(m.size(), i % encodings.size() == 0 ? 0 : 3);
        writeSearchBlock(path, m, expected.sink());
        expectedFound += int(m.size());
    }
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("\u00e4pfel");
    req.AnsiCodePage = "windows-1252";
    Collected c;
    const FilesSearchTotals t = searchFolder(dir.path(), req, {}, c.sink(), lang);
    QVERIFY(t.Finished);
    // Binary files count as searched even though they give nothing.
    QCOMPARE(t.Searched, 70);
    QCOMPARE(t.Found, expectedFound);
    QCOMPARE(c.lines, expected.lines);
}

void FilesSearchTest::unreadableFileEndsTheRun()
{
    QTemporaryDir dir;
    const QString r = dir.path() + u'/';
    writeBytes(r + QStringLiteral("a.d"), "hero");
    writeBytes(r + QStringLiteral("c.d"), "hero");
    const QString locked = r + QStringLiteral("b2.d");
    writeBytes(locked, "hero");
    // The system refuses to open it, whoever runs the test.
    const FileReadFault previous = setFileReadFaultForTesting([&](const QString& path, FileReadStep step, qint64, qint64) {
        return path == locked && step == FileReadStep::Open ? std::make_error_code(std::errc::permission_denied)
                                                            : std::error_code();
    });
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    Collected c;
    const FilesSearchTotals t = searchFolder(dir.path(), req, {}, c.sink(), lang);
    setFileReadFaultForTesting(previous);
    // The error ends the run, which is neither finished nor cancelled.
    QVERIFY(!t.Finished);
    QVERIFY(!t.Cancelled);
    // The error text is the path, a newline, then the system's reason.
    QVERIFY(t.Error.startsWith(locked + u'\n'));
    QVERIFY(t.Error.size() > locked.size() + 1);  // with the system's reason
    QCOMPARE(t.Found, 1);  // a.d before it; c.d after it was not reached
    // Three lines, all from a.d.
    QCOMPARE(c.lines.size(), 3);
}

void FilesSearchTest::damagedFilesAreNotWrittenBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A valid UTF-16LE file with a mark, damaged in each row by what comes after it.
    const QByteArray le16 = QByteArray("\xFF\xFE", 2) + encodeText(u"x hero\r\n", "UTF-16LE").bytes;
    QTest::newRow("UTF-16 with an odd last byte") << le16 + QByteArray("\x41", 1);
    QTest::newRow("UTF-16 with a lone surrogate") << le16 + QByteArray("\x00\xD8" "a\0", 4);
    QTest::newRow("UTF-16 without a mark, odd last byte") << encodeText(u"x hero hero\r\n", "UTF-16LE").bytes + "z";
    QTest::newRow("UTF-32 with a unit beyond Unicode")
        << QByteArray("\xFF\xFE\0\0", 4) + encodeText(u"hero", "UTF-32LE").bytes + QByteArray("\0\0\x20\0", 4);
    QTest::newRow("UTF-32 with a part unit at the end")
        << QByteArray("\xFF\xFE\0\0", 4) + encodeText(u"hero", "UTF-32LE").bytes + QByteArray("\x41\0", 2);
    // Valid UTF-8 except for one stray byte.
    QTest::newRow("UTF-8 with a mark and a stray byte") << QByteArray("\xEF\xBB\xBFhero \xFF\r\n");
}

void FilesSearchTest::damagedFilesAreNotWrittenBack()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.d"));
    writeBytes(path, bytes);
    // Aged so that any rewrite would show in the time.
    age(path);
    const QDateTime time = modified(path);
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    req.Replacement = QStringLiteral("npc");
    req.Replace = true;
    req.AnsiCodePage = "windows-1252";
    Collected c;
    const FilesSearchTotals t = searchFolder(dir.path(), req, {}, c.sink(), lang);
    QVERIFY(t.Finished);
    QCOMPARE(t.Written, 0);
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(modified(path), time);
    // Each damaged file gets one line, text 1026 with its path, instead of results.
    QCOMPARE(c.lines, QStringList{QStringLiteral("L1026: \"%1\".").arg(path)});

    // A search run reads it as it is.
    req.Replace = false;
    Collected found;
    // The damaged file still yields its match when only searched.
    QVERIFY(searchFolder(dir.path(), req, {}, found.sink(), lang).Found >= 1);
}

void FilesSearchTest::binaryFilesAreJudgedByTheirFirstBlock()
{
    QTemporaryDir dir;
    const QString r = dir.path() + u'/';
    writeBytes(r + QStringLiteral("a.d"), "var int hero;\r\n");
    // A large archive (sparse: no disk space taken) holding nothing but zero bytes.
    const QString archive = r + QStringLiteral("Textures.vdf");
    {
        QFile f(archive);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The header holds 'hero', but zero bytes follow within the first block, so the archive
        // counts as binary and adds nothing to Found.
        f.write("PSVDSC_V2.00\r\n\r\nhero");
        // Grows the file to 300 MiB (300 << 20 bytes).
        QVERIFY(f.resize(qint64(300) << 20));
    }
    // Text without a mark whose zero bytes are those of UTF-16: text, not binary.
    writeBytes(r + QStringLiteral("notes.txt"), encodeText(u"a hero\r\n", "UTF-16LE").bytes);

    // Logs every read of the archive, to show that only its first block is read.
    QList<QPair<qint64, qint64>> archiveReads;  // offset, bytes asked for
    const FileReadFault previous =
        setFileReadFaultForTesting([&](const QString& path, FileReadStep step, qint64 at, qint64 length) {
            if (path == archive && step == FileReadStep::Read)
                archiveReads.append({at, length});
            return std::error_code();
        });
    for (bool replace : {false, true}) {
        archiveReads.clear();
        FilesSearchRequest req;
        req.Pattern = QStringLiteral("hero");
        req.Replacement = QStringLiteral("hero");  // the same text: nothing to write
        req.Replace = replace;
        req.OnlyDFiles = false;
        req.AnsiCodePage = "windows-1252";
        Collected c;
        const FilesSearchTotals t = searchFolder(dir.path(), req, {}, c.sink(), lang);
        QVERIFY(t.Finished);
        // Three files: a.d and notes.txt give one match each, and the archive gives none.
        QCOMPARE(t.Searched, 3);
        QCOMPARE(t.Found, 2);
        QCOMPARE(t.Written, 0);
        QCOMPARE(archiveReads, (QList<QPair<qint64, qint64>>{{0, FileHeadBytes}}));  // its first block only
    }
    setFileReadFaultForTesting(previous);
    // The archive's size is unchanged after the replace run.
    QCOMPARE(QFileInfo(archive).size(), qint64(300) << 20);

    QVERIFY(looksBinary(QByteArray("ab\0c", 4)));
    QVERIFY(!looksBinary(QByteArray("\xFF\xFE" "a\0", 4)));
    // A UTF-8 mark does not excuse zero bytes, unlike a UTF-16 mark.
    QVERIFY(looksBinary(QByteArray("\xEF\xBB\xBF" "a\0b", 6)));
    QVERIFY(!looksBinary(QByteArray(9000, 'a') + QByteArray(1, '\0')));
}

// Small files before and after big.d without a match, so that the run reads ahead around it:
// one in the ANSI code page, one of plain ASCII.
static void writeFilesAround(const QTemporaryDir& dir)
{
    writeBytes(dir.filePath(QStringLiteral("a.d")), "\xC4pfel = 1;\r\n");
    writeBytes(dir.filePath(QStringLiteral("z.d")), "nothing\r\n");
}

void FilesSearchTest::largeFilesAreSearchedBlockByBlock_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("pattern");

    // Lines of different lengths, so that matches and line breaks fall on every side of the
    // block borders.
    QString text;
    // Lines are added until the text passes 2200 KiB, so the file spans several blocks.
    for (int i = 0; text.size() < 2200 * 1024; ++i)
        text += QStringLiteral("\t\u00c4pfel_%1 = HERO + hero%2;\r\n").arg(i).arg(QString(i % 13, u'x'));
    // Plain ASCII until its last line: it reads as UTF-8 until then, then starts over.
    QString ascii = text;
    // Replacing Ä with A makes every line ASCII except the one added at the end.
    ascii.replace(QChar(0xC4), u'A');
    const QByteArray cp1252 = encodeText(QString(ascii + QStringLiteral("\u00c4pfel_1 = hero;\r\n")), "windows-1252").bytes;
    // Only that added last line matches, since 'Apfel' is not 'äpfel'.
    QTest::newRow("windows-1252: not UTF-8, found out late") << cp1252 << QStringLiteral("\u00e4PFEL_1");
    // Found throughout the file, from the early lines on, before the last line shows that the file
    // is not UTF-8.
    QTest::newRow("windows-1252, a word found before the end") << cp1252 << QStringLiteral("apfel_1");
    QTest::newRow("UTF-8 without a mark") << text.toUtf8() << QStringLiteral("hero");
    QTest::newRow("UTF-16 with a mark")
        << QByteArray("\xFF\xFE", 2) + encodeText(text, "UTF-16LE").bytes << QStringLiteral("\u00c4PFEL_4");
    // Big-endian UTF-32 without a mark, to be recognised from its bytes alone.
    QTest::newRow("UTF-32 without a mark") << encodeText(text, "UTF-32BE").bytes << QStringLiteral("x;");
}

void FilesSearchTest::largeFilesAreSearchedBlockByBlock()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, pattern);
    // Larger than two blocks, so the file is read in several pieces.
    QVERIFY(bytes.size() > 2 * FileBlockBytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.d"));
    writeBytes(path, bytes);
    writeFilesAround(dir);
    FilesSearchRequest req;
    req.Pattern = pattern;
    req.AnsiCodePage = "windows-1252";
    qint64 lastDone = 0;
    FilesSearchHooks hooks;
    // The size check expects reading to be reported only for big.d, not for the small files around
    // it.
    hooks.reading = [&](qint64 done, qint64 size) {
        QCOMPARE(size, qint64(bytes.size()));
        lastDone = done;
    };
    Collected c;
    const FilesSearchTotals t = searchFolder(dir.path(), req, hooks, c.sink(), lang);
    QVERIFY(t.Finished);
    // The last report covers the whole file.
    QCOMPARE(lastDone, qint64(bytes.size()));

    // The same as the whole file read at once.
    const LineMatches whole =
        TextSearch(pattern, {}).runOverText(decodeText(bytes, "windows-1252").text, nullptr).Matches;
    QVERIFY(!whole.isEmpty());
    // Reading in blocks must find exactly what one search over the whole decoded text finds.
    QCOMPARE(t.Found, int(whole.size()));
    Collected expected;
    writeSearchBlock(path, whole, expected.sink());
    QCOMPARE(c.lines, expected.lines);
}

void FilesSearchTest::scriptBaseSearchEqualsALineByLineSearch_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    // Rare and common words, words inside longer names, one letter, punctuation, words with
    // letters beyond ASCII (in files of the ANSI code page and of UTF-8).
    for (const char* word : {"ITAR_Bau_L", "self", "Hagen", "ai_output", "Npc", "e", "_15_", "//", "könig", "Straße",
                             "ü", "Jérôme"}) {
        for (int o = 0; o < 4; ++o) {
            // The two bits of o give the four combinations of match case and whole word.
            const bool matchCase = o & 1;
            const bool wholeWord = o & 2;
            QTest::addRow("%s%s%s", word, matchCase ? ", match case" : "", wholeWord ? ", whole word" : "")
                << QString::fromUtf8(word) << matchCase << wholeWord;
        }
    }
}

// Over the generated script base on disk (in the encodings and line ends of real scripts), a
// folder run finds what a plain search of every line finds: each match, left to right, on the
// line it stands in.
void FilesSearchTest::scriptBaseSearchEqualsALineByLineSearch()
{
    QFETCH(QString, word);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    // Static: the script base is written to disk once and shared by all rows.
    static QTemporaryDir dir;
    static const bool written = scriptbase::writeScriptBase(dir.path());
    QVERIFY(written);
    const scriptbase::ScriptBase& base = scriptbase::scriptBase();

    // Letters, digits and underscore count as word characters for the whole-word check.
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    QMap<QString, QStringList> expected;  // path: its result lines
    int expectedCount = 0;
    for (qsizetype f = 0; f < base.texts.size(); ++f) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        const QStringList lines = base.texts.at(f).split(lineBreak);
        QStringList found;
        for (qsizetype l = 0; l < lines.size(); ++l) {
            const QString& line = lines.at(l);
            for (qsizetype from = 0;;) {
                // Finds each occurrence left to right. A rejected whole-word hit resumes one
                // character on, an accepted one after its end, so matches do not overlap.
                const qsizetype at = line.indexOf(word, from, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
                if (at < 0)
                    break;
                const qsizetype end = at + word.size();
                if (wholeWord && ((at > 0 && isWordChar(line.at(at - 1))) || (end < line.size() && isWordChar(line.at(end))))) {
                    from = at + 1;
                    continue;
                }
                // One result line per match, so a line with two matches appears twice.
                found << searchMatchLine(int(l + 1), line, lang);
                from = end;
            }
        }
        // Files without matches get no entry, as in the run.
        if (!found.isEmpty())
            expected.insert(dir.path() + u'/' + base.relPaths.at(f), found);
        expectedCount += int(found.size());
    }

    FilesSearchRequest req;
    req.Pattern = word;
    req.Options.MatchCase = matchCase;
    req.Options.WholeWord = wholeWord;
    req.AnsiCodePage = "windows-1252";
    QMap<QString, QStringList> got;
    SearchResultSink sink;
    sink.addMatches = [&](const QString& path, const LineMatches& matches) {
        for (const LineMatch& m : matches.toList())
            got[path] << searchMatchLine(m.Line, m.LineText, lang);
    };
    // Lines of their own are ignored here.
    sink.addVoid = [](const SearchLineMaker&) {};
    const FilesSearchTotals t = searchFolder(dir.path(), req, {}, sink, lang);
    QVERIFY(t.Finished);
    QCOMPARE(t.Searched, int(base.texts.size()));
    QCOMPARE(t.Found, expectedCount);
    // The same files must be found and, for each, the same result lines in the same order.
    QCOMPARE(got.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(got.value(it.key()), it.value());
}

void FilesSearchTest::fileFoundNotToBeUtf8LateIsNotReadAgain_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("readAgainFrom");  // offset from which blocks are read twice; -1: none

    QByteArray ascii;
    // ASCII lines up to 2200 KiB. ASCII also reads as UTF-8, so the encoding stays open until a
    // non-ASCII byte appears.
    for (int i = 0; ascii.size() < 2200 * 1024; ++i)
        ascii += QStringLiteral("\thero_%1 = HERO + x%2;\r\n").arg(i).arg(i % 7).toLatin1();
    const QByteArray ansiLine = "\xC4pfel = hero;\r\n";                  // windows-1252
    const QByteArray utf8Line = QStringLiteral("\u00c4pfel = hero;\r\n").toUtf8();
    // The offset where the third block starts: after the head and one block.
    const qint64 thirdBlock = FileHeadBytes + FileBlockBytes;
    QByteArray utf8ThenStray = ascii;
    utf8ThenStray.insert(thirdBlock + 100, utf8Line);

    QTest::newRow("ASCII, then a byte of the ANSI code page in the last block") << ascii + ansiLine << qint64(-1);
    QTest::newRow("the ANSI code page from the first line") << ansiLine + ascii << qint64(-1);
    QTest::newRow("UTF-8 throughout") << utf8Line + ascii + utf8Line << qint64(-1);
    // Only this row has a stray Windows-1252 byte after UTF-8 beyond ASCII. The blocks from
    // thirdBlock on are expected to be read a second time.
    QTest::newRow("UTF-8 beyond ASCII in the third block, a stray byte at the end")
        << utf8ThenStray + ansiLine << thirdBlock;
}

void FilesSearchTest::fileFoundNotToBeUtf8LateIsNotReadAgain()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, readAgainFrom);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.d"));
    writeBytes(path, bytes);
    writeFilesAround(dir);
    qint64 read = 0;
    // Sums the bytes asked for in reads of big.d.
    const FileReadFault previous = setFileReadFaultForTesting([&](const QString& p, FileReadStep step, qint64, qint64 n) {
        if (p == path && step == FileReadStep::Read)
            read += n;
        return std::error_code();
    });
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("HERO");
    req.AnsiCodePage = "windows-1252";
    Collected c;
    const FilesSearchTotals t = searchFolder(dir.path(), req, {}, c.sink(), lang);
    setFileReadFaultForTesting(previous);
    QVERIFY(t.Finished);
    const qint64 size = bytes.size();
    // With readAgainFrom = thirdBlock, the total is the size plus everything from thirdBlock to
    // the end.
    QCOMPARE(read, readAgainFrom < 0 ? size : size + (size - readAgainFrom));

    // The same lines as the whole file read at once.
    const LineMatches whole =
        TextSearch(req.Pattern, {}).runOverText(decodeText(bytes, "windows-1252").text, nullptr).Matches;
    Collected expected;
    writeSearchBlock(path, whole, expected.sink());
    QCOMPARE(c.lines, expected.lines);
}

void FilesSearchTest::runStopsWhenCancelledAndKeepsWhatItFound()
{
    QTemporaryDir dir;
    for (int i = 0; i < 20; ++i)
        writeBytes(dir.filePath(QStringLiteral("f%1.d").arg(i, 2, 10, QLatin1Char('0'))), "hero\r\n");
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    req.Replacement = QStringLiteral("npc");
    req.Replace = true;
    Collected c;
    int after = 0;
    FilesSearchHooks hooks;
    std::unique_ptr<FolderSearchRun> run;
    // Cancels once five files are done. run is set before stepping starts, so the pointer is valid
    // when this is called.
    hooks.afterFile = [&] {
        if (++after == 5)
            run->cancel();
    };
    run = std::make_unique<FolderSearchRun>(dir.path(), req, hooks, c.sink(), lang);
    int steps = 0;
    // A zero time still does one piece of work per step. step returns false once the run is over.
    while (run->step(std::chrono::milliseconds(0)))
        ++steps;
    QVERIFY(steps > 5);  // one file (or folder listing) a step
    QVERIFY(run->done());
    // A run that is done stays done.
    QVERIFY(!run->step(std::chrono::milliseconds(0)));
    const FilesSearchTotals& t = run->totals();
    QVERIFY(t.Cancelled);
    QVERIFY(!t.Finished);
    QVERIFY(t.Error.isEmpty());
    // f00 to f04 are searched and replaced, and f05 is left untouched.
    QCOMPARE(t.Searched, 5);
    QCOMPARE(t.Found, 5);
    QCOMPARE(t.Written, 5);
    // Three lines per file: two headings and one match.
    QCOMPARE(c.lines.size(), 5 * 3);
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("f04.d"))), QByteArray("npc\r\n"));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("f05.d"))), QByteArray("hero\r\n"));
}

void FilesSearchTest::runStoppedInAFile_data()
{
    QTest::addColumn<bool>("finishTheFile");
    QTest::newRow("stop after the current file") << true;
    QTest::newRow("cancel") << false;
}

// Stopped while a large file is half read: it is replaced whole or not at all, the files after
// it are left alone, and the files written are named.
void FilesSearchTest::runStoppedInAFile()
{
    QFETCH(bool, finishTheFile);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.d"));
    const QString large = dir.filePath(QStringLiteral("b.d"));
    const QString last = dir.filePath(QStringLiteral("c.d"));
    QByteArray big;
    // b.d spans at least three blocks, so the stop falls while it is half read.
    while (big.size() < 3 * FileBlockBytes)
        big += "var int hero; // a long script\r\n";
    writeBytes(first, "hero\r\n");
    writeBytes(large, big);
    writeBytes(last, "hero\r\n");
    FilesSearchRequest req;
    req.Pattern = QStringLiteral("hero");
    req.Replacement = QStringLiteral("npc");
    req.Replace = true;
    Collected c;
    FilesSearchHooks hooks;
    std::unique_ptr<FolderSearchRun> run;
    hooks.reading = [&](qint64 done, qint64) {
        if (done == FileHeadBytes + FileBlockBytes)  // the first block after the head of b.d
            finishTheFile ? run->stopAfterCurrentFile() : run->cancel();
    };
    run = std::make_unique<FolderSearchRun>(dir.path(), req, hooks, c.sink(), lang);
    while (run->step(std::chrono::milliseconds(0))) {
    }
    const FilesSearchTotals& t = run->totals();
    // Either way the totals show the run as cancelled, not finished.
    QVERIFY(t.Cancelled);
    QVERIFY(!t.Finished);
    QCOMPARE(readBytes(first), QByteArray("npc\r\n"));
    QCOMPARE(readBytes(last), QByteArray("hero\r\n"));
    if (finishTheFile) {
        QCOMPARE(readBytes(large), QByteArray(big).replace("hero", "npc"));
        QCOMPARE(t.WrittenFiles, (QStringList{first, large}));
        QCOMPARE(t.Searched, 2);
    } else {
        QCOMPARE(readBytes(large), big);
        QCOMPARE(t.WrittenFiles, QStringList{first});
        QCOMPARE(t.Searched, 1);
    }
    // Written must match the list of written files.
    QCOMPARE(t.Written, int(t.WrittenFiles.size()));
    // Hidden files are listed too, so no temporary copy of b.d may remain.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.d", "b.d", "c.d"}));
}

void FilesSearchTest::emptyPatternDoesNothing()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("a.d")), "hero");
    FilesSearchRequest req;
    // No pattern is set. Even with Replace on, nothing is searched and no hook is called.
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
    // The same holds for opened tabs.
    QCOMPARE(searchOpenedTabs({{"/m/", "a.d", "hero"}}, req, hooks, c.sink(), lang).Searched, 0);
}

void FilesSearchTest::historyKeepsTheNewestTwenty()
{
    QStringList h = parseSearchFolderHistory(QString());
    QVERIFY(h.isEmpty());
    // Adds 21 folders, each time passing the list through encode and parse, as when it is written
    // to its file and read back.
    for (int i = 1; i <= 21; ++i) {
        h = searchFolderHistoryAdded(h, QStringLiteral("/mods/f%1").arg(i));
        h = parseSearchFolderHistory(QString::fromUtf8(encodeSearchFolderHistory(h)));  // through the file
    }
    // Only the newest 20 stay, newest first, so f1 has dropped out.
    QCOMPARE(h.size(), 20);
    QCOMPARE(h.first(), QStringLiteral("/mods/f21"));
    QCOMPARE(h.last(), QStringLiteral("/mods/f2"));
    // The same folder twice stands twice in the file.
    h = searchFolderHistoryAdded(h, QStringLiteral("/mods/f21"));
    QCOMPARE(h.count(QStringLiteral("/mods/f21")), 2);
    // Encoded as UTF-8, each entry followed by CR LF.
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
    // Only Gothic II has its script folders on disk.
    QVERIFY(QDir().mkpath(g2 + QStringLiteral("/_Work/data/Scripts/Content/STORY")));
    QVERIFY(QDir().mkpath(g1));
    QVERIFY(QDir().mkpath(mod));
    const auto isFolder = [](const QString& p) { return QFileInfo(p).isDir(); };
    // The history holds mod twice, two paths that isFolder rejects, and g1, which is a game folder
    // already.
    const QStringList history{mod, QStringLiteral("/a"), dir.filePath(QStringLiteral("vanished")), mod, g1};
    // g2 is given with a trailing slash and g1 without. Both appear without one in the list.
    const QStringList list = searchFolderDropDown(history, g2 + u'/', g1, isFolder);
    // Each game folder comes first, followed by two script folders in that game's own spelling,
    // even where they are not on disk, as for g1. The history follows, giving mod once; g1 is
    // already listed.
    QCOMPARE(list, (QStringList{g2, g2 + QStringLiteral("/_Work/data/Scripts"),
                                g2 + QStringLiteral("/_Work/data/Scripts/Content/STORY"), g1,
                                g1 + QStringLiteral("/_work/Data/Scripts"),
                                g1 + QStringLiteral("/_work/Data/Scripts/Content/Story"), mod}));
    // A game folder that does not exist adds nothing.
    QCOMPARE(searchFolderDropDown({}, dir.filePath(QStringLiteral("none")), QString(), isFolder), QStringList());
}

QTEST_GUILESS_MAIN(FilesSearchTest)
#include "tst_files_search.moc"
