/*
 * Checks the two list file formats and the lookups over them: a help list is a count line followed
 * by six lines per item, a description list is a count line followed by name and text pairs, and
 * every line written ends in CR LF. ParseHelpList and ParseDescriptions fill a list and return a
 * report, and HelpListFileBytes and DescriptionsFileBytes write the list back. Lookups go through
 * ItemsIds, which the tests rebuild with IdsRebuild after adding items with ItemNew.
 * LoadHelpListFile and SaveHelpListFile wrap the same formats with file access.
 */
#include "analysis/help_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

class HelpListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripIsByteExact();
    void lineBreakInsideAFieldCannotShiftTheGroups();
    void damagedFiles_data();
    void damagedFiles();
    void lookupFoldsAtoZOnlyAndTheFirstEntryWins();
    void descriptionsSaveAndErase();
    void erasingTheOnlyEntryLeavesZero();
    void missingFileLeavesTheListAndWritesAreAtomic();
};

void HelpListTest::roundTripIsByteExact()
{
    // Empty fields are empty lines, the last one included.
    const QByteArray bytes =
        "2\r\nfunc\r\nvoid\r\nB_Foo\r\n(var int a)\r\nB_Foo.d\r\n/mod/Scripts/\r\n"
        "CLASS\r\n\r\nC_Bär\r\n\r\nClasses.d\r\n\r\n";
    THelpList list;
    const ListFileReport r = ParseHelpList(bytes, list);
    QVERIFY(!r.damaged());
    QCOMPARE(list.Items.size(), 2);
    QCOMPARE(list.Items[1], (THelpItem{"CLASS", "", "C_Bär", "", "Classes.d", ""}));
    // The keys fold only a to z to upper case, so "C_Bär" becomes "C_BäR" with the ä left as it
    // was.
    QCOMPARE(list.ItemsIds, (QList<QString>{"B_FOO", "C_BäR"}));
    QCOMPARE(HelpListFileBytes(list), bytes);

    // Three name and text pairs; the second has an empty text line, which must survive the round
    // trip unchanged.
    const QByteArray descr = "3\r\nB_Foo\r\nGives the hero a foo.\r\nempty\r\n\r\nÜber\r\nä\r\n";
    TDescriptions d;
    QVERIFY(!ParseDescriptions(descr, d).damaged());
    QCOMPARE(d.Items.size(), 3);
    QCOMPARE(d.Items[1], (TDescription{"empty", ""}));
    QCOMPARE(DescriptionsFileBytes(d), descr);
}

// ItemNew takes the six fields as given, and the writer turns each CR and each LF into a space, so
// "a\r\nb" comes out as "a  b" with two spaces; no field can add a line that would push later
// fields into the next item.
void HelpListTest::lineBreakInsideAFieldCannotShiftTheGroups()
{
    THelpList list;
    list.ItemNew("const", "string", "S", "= \"a\r\nb\";", "a.d", "/x/\n");
    TDescriptions d;
    d.Store("W", "line one\nline two");
    const QByteArray bytes = HelpListFileBytes(list);
    QCOMPARE(bytes, QByteArray("1\r\nconst\r\nstring\r\nS\r\n= \"a  b\";\r\na.d\r\n/x/ \r\n"));
    THelpList back;
    QVERIFY(!ParseHelpList(bytes, back).damaged());
    QCOMPARE(back.Items.size(), 1);
    QCOMPARE(back.Items[0].FileName, QStringLiteral("a.d"));
    QCOMPARE(DescriptionsFileBytes(d), QByteArray("1\r\nW\r\nline one line two\r\n"));
}

// Each row gives the file bytes, how many items the parse should keep, whether the report calls
// the file damaged, and the Third field of the last item kept.
void HelpListTest::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("lastName");

    const QByteArray group = "var\r\nint\r\nA\r\n;\r\na.d\r\n/x/\r\n";
    const QByteArray group2 = "var\r\nint\r\nB\r\n;\r\nb.d\r\n/x/\r\n";
    QTest::newRow("complete") << "2\r\n" + group + group2 << 2 << false << "B";
    QTest::newRow("LF only and no final break") << QByteArray("1\nvar\nint\nA\n;\na.d\n/x/") << 1 << false << "A";
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" "1\r\n" + group << 1 << false << "A";
    // A partial group is dropped, so only the first, complete item is kept and the file is
    // reported as damaged.
    QTest::newRow("truncated in the second group") << "2\r\n" + group + "var\r\nint\r\n" << 1 << true << "A";
    QTest::newRow("count larger than the file") << "9\r\n" + group << 1 << true << "A";
    QTest::newRow("count smaller: the rest is ignored") << "1\r\n" + group + group2 << 1 << false << "A";
    // A count that is not a number still loads every complete group, but the file is marked as
    // damaged.
    QTest::newRow("count is no number") << "many\r\n" + group + group2 << 2 << true << "B";
    QTest::newRow("negative count") << "-3\r\n" + group << 1 << true << "A";
    QTest::newRow("empty file") << QByteArray() << 0 << true << "";
    // An explicit zero is a valid empty list, unlike the empty file above, which is damaged.
    QTest::newRow("zero") << QByteArray("0\r\n") << 0 << false << "";
}

void HelpListTest::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, loaded);
    QFETCH(bool, damaged);
    QFETCH(QString, lastName);
    // The list starts with an entry and a LastFound of 0, so the checks below show that every
    // parse replaces the old contents and resets LastFound to -1, whatever the input.
    THelpList list;
    list.ItemNew("func", "void", "Old", "()", "o.d", "/o/");
    list.IdsRebuild();
    list.LastFound = 0;
    const ListFileReport r = ParseHelpList(bytes, list);
    QCOMPARE(r.Loaded, loaded);
    QCOMPARE(r.damaged(), damaged);
    QCOMPARE(list.Items.size(), loaded);
    QCOMPARE(list.ItemsIds.size(), loaded);  // keys never outrun the items
    QCOMPARE(list.LastFound, -1);
    QCOMPARE(list.Items.isEmpty() ? QString() : list.Items.last().Third, lastName);
    QCOMPARE(list.IndexOf(u"Old"), -1);
}

void HelpListTest::lookupFoldsAtoZOnlyAndTheFirstEntryWins()
{
    THelpList list;
    list.ItemNew("func", "void", "B_Foo", "()", "first.d", "/a/");
    list.ItemNew("var", "int", "b_foo", ";", "second.d", "/b/");
    list.ItemNew("const", "int", "Bär_Max", "= 5;", "c.d", "/c/");
    list.IdsRebuild();
    // Of the two entries that fold to "B_FOO", IndexOf returns the earlier one, index 0.
    QCOMPARE(list.IndexOf(u"B_FOO"), 0);
    QCOMPARE(list.IndexOf(u"b_Foo"), 0);
    QCOMPARE(list.Find(u"B_foo")->FileName, QStringLiteral("first.d"));
    QCOMPARE(list.IndexOf(u"BäR_MAX"), 2);
    QCOMPARE(list.IndexOf(u"BÄR_MAX"), -1);  // letters beyond a to z must match exactly
    QCOMPARE(list.IndexOf(u"B_Fo"), -1);
    QCOMPARE(list.IndexOf(u""), -1);
    // HelpHeading joins First, Second, Third and Fourth with single spaces.
    QCOMPARE(HelpHeading(list.Items[0]), QStringLiteral("func void B_Foo ()"));
    list.Items[0].Second = QStringLiteral("x");  // a one-character type is left out
    QCOMPARE(HelpHeading(list.Items[0]), QStringLiteral("func B_Foo ()"));
}

void HelpListTest::descriptionsSaveAndErase()
{
    // Store replaces a text only when the name matches exactly, case included, while Description
    // looks names up with folding and returns the first match.
    TDescriptions d;
    d.Store("Hero", "the player");
    d.Store("HERO", "shouting");  // differs in case only: a second entry
    QCOMPARE(d.Items.size(), 2);
    QCOMPARE(d.Description(u"hero"), QStringLiteral("the player"));  // the earlier one wins
    d.Store("Hero", "");  // an empty text is kept as an empty description
    QCOMPARE(d.Items.size(), 2);
    QCOMPARE(d.Description(u"HeRo"), QString());
    QVERIFY(d.Erase("HERO"));
    QCOMPARE(d.Items, (QList<TDescription>{{"Hero", ""}}));
    QVERIFY(!d.Erase("hero"));  // no exact entry: nothing removed
    QCOMPARE(d.Items.size(), 1);

    // Erase moves the last entry into the gap.
    d.Store("A", "1");
    d.Store("B", "2");
    // The items are now Hero, A, B; erasing Hero at index 0 moves B into the gap, which gives B,
    // A.
    QVERIFY(d.Erase("Hero"));
    QCOMPARE(d.Items, (QList<TDescription>{{"B", "2"}, {"A", "1"}}));
    QCOMPARE(d.Description(u"b"), QStringLiteral("2"));
}

// Erasing down to nothing still writes a count line, "0\r\n", which the parser accepts as an
// undamaged empty list.
void HelpListTest::erasingTheOnlyEntryLeavesZero()
{
    TDescriptions d;
    d.Store("Only", "one");
    QVERIFY(d.Erase("Only"));
    QCOMPARE(DescriptionsFileBytes(d), QByteArray("0\r\n"));
    QCOMPARE(d.Description(u"Only"), QString());
}

void HelpListTest::missingFileLeavesTheListAndWritesAreAtomic()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hlp_lst.dat"));
    THelpList list;
    list.ItemNew("class", "", "C_Item", "", "Classes.d", "/s/");
    list.IdsRebuild();
    // A file that does not exist is reported as Missing rather than damaged, and the list passed
    // in keeps its item.
    const ListFileReport missing = LoadHelpListFile(path, list);
    QVERIFY(missing.Missing);
    QVERIFY(!missing.damaged());
    QCOMPARE(list.Items.size(), 1);

    // An empty string means the save succeeded; on failure the result carries a message, as
    // checked at the end.
    QCOMPARE(SaveHelpListFile(path, list), QString());
    THelpList back;
    QVERIFY(!LoadHelpListFile(path, back).damaged());
    QCOMPARE(back.Items, list.Items);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"hlp_lst.dat"});  // no temporary left

    // A folder where the file should be: the write fails and says why.
    const QString blocked = dir.filePath(QStringLiteral("dsc_lst.dat"));
    // A directory at the target path makes the write fail, so SaveDescriptionsFile must return a
    // non-empty message.
    QVERIFY(QDir().mkdir(blocked));
    QVERIFY(!SaveDescriptionsFile(blocked, TDescriptions{}).isEmpty());
}

QTEST_GUILESS_MAIN(HelpListTest)
#include "tst_help_list.moc"
