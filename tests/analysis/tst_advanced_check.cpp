/*
 * Tests how the advanced syntax check plans its job list and runs it, against a small game folder
 * built once in initTestCase. `plan()` turns the scope letters of each data row into an
 * `AdvancedCheckScopes`. It compares the planner's jobs, rendered by `rel()`, with the expected
 * list. The run tests call `runAdvancedSyntaxCheck` with hooks that count files, hand over tab
 * text or hold back the first job, and check the totals and result lines. `tmp_`, `root_` and
 * `tabs_` are set in initTestCase and read by every later test, so that slot must run first.
 */
#include "analysis/advanced_check.h"
#include "platform/file_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>

using namespace vx;

namespace {

// Stands in for the language table: message number n becomes "L<n>", e.g. 207 gives "L207".
// Expected result lines can then name message numbers without depending on translated text.
QString fakeLang(int n)
{
    return QStringLiteral("L%1").arg(n);
}

// Relative to `root_` and ending in '/', so test paths are built by appending a file path to it.
const QString content = QStringLiteral("_WORK/DATA/Scripts/Content/");

}  // namespace

class AdvancedCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void plan_data();
    void plan();
    void runGoesOnPastAnUnreadableFile();
    void runTakesATabsTextOnce();
    void filesAfterTabsAreCheckedWithTheirOwnTexts();
    void oldAlgorithmIgnoresComments();

private:
    void write(const QString& rel, const QByteArray& bytes);
    QString rel(const CheckJob& job) const;

    // Owns the folder that holds the whole fixture; every file and link is created below it.
    QTemporaryDir tmp_;
    QString root_;  // the game folder, without a trailing '/'
    // Editor tab paths handed to the planner: index 0 is an unsaved tab with no folder, index 1
    // reaches ai.d through the `loop` link.
    QStringList tabs_;
};

// Creates the parent folders first, since the fixture paths are many levels deep. A failed QVERIFY
// here only leaves this helper and is recorded as a failure of the calling test.
void AdvancedCheckTest::write(const QString& rel, const QByteArray& bytes)
{
    const QString path = root_ + u'/' + rel;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Makes a job comparable: drops the `root_ + '/'` prefix and, for jobs from a tab, adds
// "tab<index>:". Example: TabIndex 1 with `root_/_WORK/DATA/Scripts/Content/loop/AI/ai.d` gives
// "tab1:_WORK/DATA/Scripts/Content/loop/AI/ai.d". A path outside `root_`, such as "Neu1.d", stays
// as it is.
QString AdvancedCheckTest::rel(const CheckJob& job) const
{
    QString p = job.FileNamePath;
    if (p.startsWith(root_ + u'/'))
        p = p.mid(root_.size() + 1);
    return job.TabIndex >= 0 ? QStringLiteral("tab%1:").arg(job.TabIndex) + p : p;
}

void AdvancedCheckTest::initTestCase()
{
    QVERIFY(tmp_.isValid());
    root_ = tmp_.path() + QStringLiteral("/game");
    // The game's folders are written with other letter cases than the program asks for.
    write(content + "AI/ai.d", "func void ai() {};\n");
    write(content + "Items/IT_Food.d", "instance ItFo_Apple (C_Item)\n{\n\tname = \"Apple\";\n};\n");
    // Not a .d file, so no plan row lists it.
    write(content + "Items/readme.txt", "not a script {");
    write(content + "Story/B_Story.d", "func void b() { if (a) { c(); } };\n");
    write(content + "Story/Dialoge/dia_A.d", "AI_Output (self, other, \"DIA_X_15_01\"); //Bye\n");
    write(content + "Story/Dialoge/DIA_b.D", "\nAI_Output (self, other, \"DIA_X_15_01\"); //Hello\n");
    // A hidden script with bad braces; its absence from every expected list shows hidden files are
    // skipped.
    write(content + "Story/Dialoge/.hidden.d", "}}}");
    write(QStringLiteral("_WORK/DATA/Scripts/Gothic.src"), "Content\\*.d");
    // The "(" and "{" sit only inside comments, which oldAlgorithmIgnoresComments relies on for
    // its zero errors.
    write(QStringLiteral("other/own.d"), "// (\nfunc void own() {};\n/* { */\n");
    // Sits in a subfolder of the chosen folder, so the "F" row, which takes no subfolders, must
    // not list it.
    write(QStringLiteral("other/sub/deep.d"), "}}}");
    const QString c = root_ + u'/' + content;
    QVERIFY(QFile::link(c + "Story/Dialoge/missing.d", c + "Story/Dialoge/broken.d"));  // unreadable
    // Content/loop points back at Content itself; the "S" row lists nothing under loop, so the
    // walk must not follow it.
    QVERIFY(QFile::link(c, c + "loop"));                                                  // a loop
    QVERIFY(QDir().mkpath(c + "Zeta"));
    // Zlink.d points at ai.d; the "S" row lists ai.d once and no Zeta entry, so a file reached
    // twice is taken once.
    QVERIFY(QFile::link(c + "AI/ai.d", c + "Zeta/Zlink.d"));  // the same file twice

    // A new unsaved tab, and a tab holding ai.d under another spelling of its path.
    tabs_ = QStringList{QStringLiteral("Neu1.d"), c + "loop/AI/ai.d"};
}

void AdvancedCheckTest::plan_data()
{
    QTest::addColumn<QString>("scopes");  // A actual, O all opened, S all scripts, D, I, T story, F folder
    QTest::addColumn<QStringList>("expected");

    // The expected entry for tab 1, which the planner keeps under the tab's own spelling of the
    // path.
    const QString tab1 = "tab1:" + content + "loop/AI/ai.d";
    // Case-insensitive name order: "broken" before "dia_A" before "DIA_b".
    const QStringList dialog{content + "Story/Dialoge/broken.d", content + "Story/Dialoge/dia_A.d",
                             content + "Story/Dialoge/DIA_b.D"};
    const QStringList all = QStringList{content + "AI/ai.d", content + "Items/IT_Food.d", content + "Story/B_Story.d"}
                            + dialog;

    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("actual file") << "A" << QStringList{tab1};
    QTest::newRow("all opened files") << "O" << QStringList{"tab0:Neu1.d", tab1};
    QTest::newRow("all opened wins over actual") << "AO" << QStringList{"tab0:Neu1.d", tab1};
    QTest::newRow("all scripts, name order, no loop, no duplicate") << "S" << all;
    QTest::newRow("a tab's file is checked once, from the tab")
        << "OS" << QStringList{"tab0:Neu1.d", tab1} + all.mid(1);
    QTest::newRow("dialog folder") << "D" << dialog;
    QTest::newRow("story folder without subfolders") << "T" << QStringList{content + "Story/B_Story.d"};
    // The expected order is dialog, items, story whatever order the letters come in.
    QTest::newRow("dialog, items, story in this order")
        << "TID" << dialog + QStringList{content + "Items/IT_Food.d", content + "Story/B_Story.d"};
    QTest::newRow("all scripts wins over the subfolders") << "SDIT" << all;
    QTest::newRow("chosen folder without trailing slash, no subfolders") << "F" << QStringList{"other/own.d"};
}

void AdvancedCheckTest::plan()
{
    QFETCH(QString, scopes);
    QFETCH(QStringList, expected);
    AdvancedCheckScopes s;
    s.ActualFile = scopes.contains(u'A');
    s.AllOpenedFiles = scopes.contains(u'O');
    s.AllScriptsFolder = scopes.contains(u'S');
    s.DialogFolder = scopes.contains(u'D');
    s.ItemsFolder = scopes.contains(u'I');
    s.StoryFolder = scopes.contains(u'T');
    s.SpecifyFolder = scopes.contains(u'F');
    // Given without a trailing slash here; oldAlgorithmIgnoresComments passes the same folder with
    // one.
    s.SpecifiedFolder = root_ + QStringLiteral("/other");

    AdvancedCheckPlanner planner;
    QStringList got;
    // The third argument marks tab 1 as the actual file, which is why the "A" row yields only
    // tab1.
    for (const CheckJob& job : planner.plan(s, tabs_, 1, root_))
        got << rel(job);
    QCOMPARE(got, expected);
}

void AdvancedCheckTest::runGoesOnPastAnUnreadableFile()
{
    AdvancedCheckRequest req;
    req.Scopes.AllScriptsFolder = true;
    req.GamePath = root_;
    ResultList results;
    // A line left over from an earlier run; the check must clear the list before it writes.
    results.addVoid(QStringLiteral("left from before"));
    TOuputItems out;
    int before = 0, after = 0;
    AdvancedCheckHooks hooks;
    hooks.beforeFile = [&](const CheckJob&) { ++before; };
    hooks.afterFile = [&](const CheckJob&) { ++after; };

    const AdvancedCheckTotals t = runAdvancedSyntaxCheck(req, hooks, results, out, fakeLang);
    // Six jobs are started and finished, one of them broken.d, but only five files count as read.
    QCOMPARE(before, 6);
    QCOMPARE(after, 6);
    QCOMPARE(t.Files, 5);
    QCOMPARE(t.Unreadable, 1);
    QCOMPARE(t.Errors, 2);  // the unreadable file and the brace of B_Story.d
    QCOMPARE(t.Warnings, 1);

    const QStringList& lines = results.lines();
    // Lines and items are parallel lists: item i holds the file and line that line i opens.
    QCOMPARE(lines.size(), results.items().size());
    QVERIFY(!lines.contains(QStringLiteral("left from before")));
    const qsizetype broken = lines.indexOf(QStringLiteral("L207: \"broken.d\"."));
    QVERIFY(broken >= 0);
    // Two lines after the unreadable-file message comes an error line that opens no line (-1).
    QVERIFY(lines.at(broken + 2).startsWith(u"L718: "));
    QCOMPARE(results.items().at(broken + 2).Line, -1);

    // The files after it were still checked: the name used in two files with two texts is
    // reported at the later file, and its second line opens the earlier one.
    const qsizetype w = lines.indexOf(QStringLiteral("L719: L725 \"DIA_X_15_01\" L726! (L720 2)"));
    QVERIFY(w > broken);
    QCOMPARE(results.items().at(w).FileNamePath, root_ + u'/' + content + "Story/Dialoge/DIA_b.D");
    QCOMPARE(results.items().at(w + 1), (TSyntaxItem{root_ + u'/' + content + "Story/Dialoge/dia_A.d", 1}));

    // The totals line is always last; its counts match `t.Errors` 2 and `t.Warnings` 1.
    QCOMPARE(lines.last(), QStringLiteral("L714 L717 0 L593 0 L594. L715: 2. L716: 1."));
    QCOMPARE(results.items().last().Line, -1);
}

void AdvancedCheckTest::runTakesATabsTextOnce()
{
    AdvancedCheckRequest req;
    req.Scopes.ActualFile = true;
    req.Scopes.DialogFolder = true;
    req.Scopes.ItemsFolder = true;
    req.TabPaths = tabs_;
    req.ActiveTab = 1;
    req.GamePath = root_;
    // The tab's unsaved text is checked, not the file on disk.
    AdvancedCheckHooks hooks;
    // Only tab 1 gets text: its second line "};" closes a brace that was never opened, giving the
    // "(L720 2)" error. The other error of the two comes from broken.d in the dialog folder.
    hooks.tabText = [](int i) { return i == 1 ? QStringLiteral("x = 1;\n};") : QString(); };
    ResultList results;
    TOuputItems out;
    const AdvancedCheckTotals t = runAdvancedSyntaxCheck(req, hooks, results, out, fakeLang);
    QCOMPARE(t.Errors, 2);
    const qsizetype e = results.lines().indexOf(QStringLiteral("L718: L724 (L720 2)"));
    QVERIFY(e >= 0);
    // The error opens the tab's path exactly as given, not the resolved ai.d path.
    QCOMPARE(results.items().at(e).FileNamePath, tabs_.at(1));
}

// The tabs come first and are not read from disk: the files read ahead after them are each
// checked with their own text, as in a run without tabs.
void AdvancedCheckTest::filesAfterTabsAreCheckedWithTheirOwnTexts()
{
    // The totals line begins with this prefix; it is replaced by "totals" so the two runs compare
    // equal whatever follows it.
    const QString withoutTime = QStringLiteral("L714 L717 ");
    // Flattens each line with the file and line it opens, so the comparison also covers where each
    // finding points.
    const auto lines = [&](const ResultList& r) {
        QStringList all;
        for (qsizetype i = 0; i < r.lines().size(); ++i)
            all << (r.lines().at(i).startsWith(withoutTime) ? QStringLiteral("totals") : r.lines().at(i)) + u'@'
                       + r.items().at(i).FileNamePath + u':' + QString::number(r.items().at(i).Line);
        return all;
    };
    AdvancedCheckRequest req;
    req.Scopes.AllScriptsFolder = true;
    req.GamePath = root_;
    ResultList alone;
    TOuputItems out;
    // Baseline run with no tabs and no hooks.
    runAdvancedSyntaxCheck(req, {}, alone, out, fakeLang);

    // The second tab holds ai.d, the first file of the folder, with the same text.
    req.Scopes.AllOpenedFiles = true;
    req.TabPaths = tabs_;
    AdvancedCheckHooks hooks;
    QList<int> tabsAsked;
    hooks.tabText = [&](int i) {
        tabsAsked << i;
        // Tab 1 returns the same text as ai.d on disk, so its findings must match the baseline's
        // for that file.
        return i == 1 ? QStringLiteral("func void ai() {};\n") : QString();
    };
    // The first tab waits until the reading thread has taken every file (it opens the last
    // one), so that each file is handed over from what the thread made.
    std::mutex mutex;
    std::condition_variable opened;
    bool lastOpened = false;
    const QString last = root_ + u'/' + content + "Story/Dialoge/DIA_b.D";
    // Injects no fault (returns an empty error code). It only signals when the reading thread
    // opens DIA_b.D, the last file of the plan.
    setFileReadFaultForTesting([&](const QString& path, FileReadStep step, qint64, qint64) {
        if (step == FileReadStep::Open && path == last) {
            const std::lock_guard lock(mutex);
            lastOpened = true;
            opened.notify_all();
        }
        return std::error_code();
    });
    QStringList checked;
    bool waited = false;
    hooks.beforeFile = [&](const CheckJob& job) {
        checked << rel(job);
        // Only the first job (tab 0) waits, for at most 20 seconds, so by then the reader has
        // opened every disk file ahead of the tabs.
        if (checked.size() == 1) {
            std::unique_lock lock(mutex);
            waited = opened.wait_for(lock, std::chrono::seconds(20), [&] { return lastOpened; });
        }
    };
    ResultList withTabs;
    const AdvancedCheckTotals t = runAdvancedSyntaxCheck(req, hooks, withTabs, out, fakeLang);
    // Removes the hook so later reads are not observed.
    setFileReadFaultForTesting({});
    QVERIFY(waited);
    // Each tab's text is asked for exactly once.
    QCOMPARE(tabsAsked, (QList<int>{0, 1}));
    QCOMPARE(checked.mid(0, 3), (QStringList{"tab0:Neu1.d", "tab1:" + content + "loop/AI/ai.d", content + "Items/IT_Food.d"}));
    // Six files: two tabs plus IT_Food.d, B_Story.d, dia_A.d and DIA_b.D; ai.d is covered by tab 1
    // and broken.d is unreadable.
    QCOMPARE(t.Files, 6);
    QCOMPARE(lines(withTabs), lines(alone));
}

void AdvancedCheckTest::oldAlgorithmIgnoresComments()
{
    AdvancedCheckRequest req;
    req.Scopes.SpecifyFolder = true;
    // The trailing slash must not change the plan: only own.d is checked, not sub/deep.d.
    req.Scopes.SpecifiedFolder = root_ + QStringLiteral("/other/");
    req.OldAlgorithm = true;
    ResultList results;
    TOuputItems out;
    const AdvancedCheckTotals t = runAdvancedSyntaxCheck(req, {}, results, out, fakeLang);
    QCOMPARE(t.Files, 1);
    QCOMPARE(t.Errors, 0);
    // Only the totals line is written, with zero errors and warnings.
    QCOMPARE(results.lines(), QStringList{QStringLiteral("L714 L717 0 L593 0 L594. L715: 0. L716: 0.")});
}

QTEST_GUILESS_MAIN(AdvancedCheckTest)
#include "tst_advanced_check.moc"
