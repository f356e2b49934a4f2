/*
 * Checks how help declarations are pulled out of script text and out of whole script folders.
 * ScanHelpDeclarations adds one item per declaration to a THelpList, with the keyword as First,
 * the type if there is one as Second, the name as Third and the rest of the declaration, cleaned
 * up, as Fourth. RescanHelpList walks a folder, runs each script through the same scan, reports
 * progress through a callback and counts declarations per keyword. HelpRescanSummary turns that
 * result into a status line through a text lookup function.
 */
#include "analysis/help_rescan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

namespace {

// "First|Second|Third|Fourth" per item.
QStringList flat(const THelpList& list)
{
    // Only the first four fields are compared; file name and path are checked separately in
    // folderRescan.
    QStringList out;
    for (const THelpItem& i : list.Items)
        out << QStringList{i.First, i.Second, i.Third, i.Fourth}.join(u'|');
    return out;
}

QStringList scan(const QString& text)
{
    THelpList list;
    ScanHelpDeclarations(text, QStringLiteral("f.d"), QStringLiteral("/s/"), list);
    return flat(list);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders first; a failed QVERIFY here returns only from this helper,
    // but the failure is still recorded against the test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class HelpRescanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void declarations_data();
    void declarations();
    void checkString();
    void folderRescan();
    void summaryLine();
};

// Each row pairs a script text with the items it should yield in order, flattened as
// First|Second|Third|Fourth.
void HelpRescanTest::declarations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("declaration as the first word of a file")
        << "INSTANCE DIA_Xardas_Hello (C_INFO)\r\n{\r\n\tnpc = NONE_100_Xardas;\r\n};"
        << QStringList{"INSTANCE||DIA_Xardas_Hello|(C_INFO)"};
    // Keywords are found in any letter case and kept as written; prototype and class get no
    // Fourth, instance keeps its parent in parentheses, and const keeps everything from "="
    // through the semicolon.
    QTest::newRow("every keyword, any letter case")
        << "Const int MAX = 5;\nVar INT x;\nfunc VOID f() {};\nprototype P(C_NPC) {};\nclass C {};\ninstance I(P);"
        << QStringList{"Const|int|MAX|= 5;", "Var|INT|x|;", "func|VOID|f|()", "prototype||P|", "class||C|",
                       "instance||I|(P)"};
    QTest::newRow("line comment inside a block comment loses nothing after it")
        << "/* old: // func void gone()\n*/ func void kept() {};" << QStringList{"func|void|kept|()"};
    QTest::newRow("URL inside a string stays")
        << "const string URL = \"http://example.org/a;b\"; // note\nvar int after;"
        << QStringList{"const|string|URL|= \"http://example.org/a;b\";", "var|int|after|;"};
    QTest::newRow("keyword inside a string or comment is no declaration")
        << "var string s; // var int ghost;\nfunc void f() { s = \"const int X = 1;\"; };"
        << QStringList{"var|string|s|;", "func|void|f|()"};
    QTest::newRow("several instances: the first name with the parent")
        << "instance A, B (C_Item) {};" << QStringList{"instance||A|(C_Item)"};
    // Each run of tabs, line breaks and spaces collapses to one space, so "slf,\r\n\t\t\tvar
    // int" comes out as "slf, var int".
    QTest::newRow("multi-line parameter list: control characters become spaces")
        << "func int B_Foo(var C_NPC slf,\r\n\t\t\tvar   int  amount)\r\n{\r\n\tvar int local;\r\n};"
        << QStringList{"func|int|B_Foo|(var C_NPC slf, var int amount)", "var|int|local|;"};
    // Both comments vanish: the line comment and its break leave one space after the comma, and
    // the block comment leaves one space before the closing parenthesis.
    QTest::newRow("comment inside a parameter list")
        << "func void f(var int a, // first\n var int b /* second */)" << QStringList{"func|void|f|(var int a, var int b )"};
    QTest::newRow("names beyond ASCII") << "const int Bär_Max = 3;\nvar int Öl;"
                                       << QStringList{"const|int|Bär_Max|= 3;", "var|int|Öl|;"};
    // The array size after a var name is dropped, which leaves ";" as Fourth.
    QTest::newRow("class members and array sizes")
        << "class C_Item\n{\n\tvar int id;\n\tvar string text[6];\n};"
        << QStringList{"class||C_Item|", "var|int|id|;", "var|string|text|;"};
    QTest::newRow("const array value over lines")
        << "const int TAB[3] = {\n1, 2,\n3};" << QStringList{"const|int|TAB|= { 1, 2, 3};"};
    QTest::newRow("const without value stops at its semicolon")
        << "const int BAD;\nfunc void later() {};" << QStringList{"const|int|BAD|", "func|void|later|()"};
    QTest::newRow("instance without parent stops at its brace")
        << "instance Lonely {\n};\ninstance Next(C_NPC);" << QStringList{"instance||Lonely|", "instance||Next|(C_NPC)"};
    // Without a closing parenthesis the list ends where the body brace starts, keeping the
    // trailing space that the line break became.
    QTest::newRow("unclosed parameter list ends at the body")
        << "func void f(var int a\n{\n\tvar int b;\n};" << QStringList{"func|void|f|(var int a ", "var|int|b|;"};
    // With nothing between type and semicolon there is no name, so no item is made and the scan
    // goes on to the next line.
    QTest::newRow("statement ends before the name") << "var int;\nvar int y;" << QStringList{"var|int|y|;"};
    QTest::newRow("declaration cut by the end of the file is dropped")
        << "var int a;\nfunc void f(var int x" << QStringList{"var|int|a|;"};
    // Keywords count only as whole words, so "varx" and "myfunc" yield nothing.
    QTest::newRow("keyword as part of a longer word") << "varx int y; myfunc(1);" << QStringList{};
    QTest::newRow("string with a semicolon in a const")
        << "const string S = \"a;b\";" << QStringList{"const|string|S|= \"a;b\";"};
}

void HelpRescanTest::declarations()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(scan(text), items);
}

void HelpRescanTest::checkString()
{
    // Each run of control characters and spaces becomes one space; the three runs here give "a b c
    // d".
    QCOMPARE(CheckString(u"a\t\tb\r\n  c\x01" "d"), QStringLiteral("a b c d"));
    QCOMPARE(CheckString(u" x "), QStringLiteral(" x "));  // not trimmed
    // A string, as the scan hands its words over: the same result, whether or not it changes.
    for (const char16_t* text : {u"a\t\tb\r\n  c\x01" "d", u"a  b", u"a\x7F", u"\n", u" x ", u"B_Give", u"", u"(a, b)"}) {
        const QString s = QString::fromUtf16(text);
        QCOMPARE(CheckString(s), CheckString(QStringView(s)));
    }
}

void HelpRescanTest::folderRescan()
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    // Six scripts are expected: the ".D" file counts despite its upper-case extension and the
    // folder named Folder.d is walked instead of read, while the .git folder and the .txt file are
    // skipped.
    writeFile(root + "Story/B_Give.d", "func void B_Give(var C_NPC slf) {};");
    writeFile(root + "Story/Dialoge/DIA_X.D", "INSTANCE DIA_X (C_INFO) {};");  // upper-case extension
    writeFile(root + "AI/Const.d", "const int Bär_Max = 1; // Windows-1252\r\n");
    {
        // Not UTF-8: read in the ANSI code page.
        QByteArray bytes = "const int Ueber = 2; var int K\xE4se;";
        // Bytes that are not valid UTF-8 are expected to be decoded with the code page given to
        // RescanHelpList, which yields the "Käse" name below.
        writeFile(root + "AI/Ansi.d", bytes);
    }
    writeFile(root + ".git/Hidden.d", "var int hidden;");
    writeFile(root + "Notes.txt", "var int notAScript;");
    QVERIFY(QDir().mkpath(root + "Folder.d"));  // a folder named like a script is walked
    writeFile(root + "Folder.d/Inner.d", "class C_Inner {};");
    // QFile::link makes AI/Broken.d a link to a file that does not exist; it still counts as one
    // of the six files but lands in Unreadable.
    QVERIFY(QFile::link(root + "missing.d", root + "AI/Broken.d"));  // unreadable

    QStringList progress;
    // The callback receives the running number, the total and the full path, and the paths arrive
    // sorted, so AI comes before Folder.d and Story.
    const HelpRescanResult r = RescanHelpList(root, "windows-1252", [&](int n, int total, const QString& path) {
        progress << QStringLiteral("%1/%2 %3").arg(n).arg(total).arg(path.mid(root.size()));
    });
    QCOMPARE(progress, (QStringList{"1/6 AI/Ansi.d", "2/6 AI/Broken.d", "3/6 AI/Const.d", "4/6 Folder.d/Inner.d",
                                    "5/6 Story/B_Give.d", "6/6 Story/Dialoge/DIA_X.D"}));
    QCOMPARE(r.Files, 6);
    QCOMPARE(r.Unreadable, QStringList{root + "AI/Broken.d"});
    QCOMPARE(flat(r.List), (QStringList{"const|int|Ueber|= 2;", "var|int|Käse|;", "const|int|Bär_Max|= 1;",
                                        "class||C_Inner|", "func|void|B_Give|(var C_NPC slf)",
                                        "INSTANCE||DIA_X|(C_INFO)"}));
    // FileName holds the bare file name, and FilePath holds the folder with its trailing slash.
    QCOMPARE(r.List.Items[4].FileName, QStringLiteral("B_Give.d"));
    QCOMPARE(r.List.Items[4].FilePath, root + "Story/");
    QCOMPARE(r.List.ItemsIds.size(), r.List.Items.size());
    QCOMPARE(r.List.IndexOf(u"dia_x"), 5);
    // Counts go by keyword in the summary's order const, var, func, instance, prototype, class:
    // Ueber and Bär_Max make 2 consts, Käse 1 var, B_Give 1 func, DIA_X 1 instance and C_Inner 1
    // class.
    QCOMPARE(r.Counts, (std::array<int, 6>{2, 1, 1, 1, 0, 1}));

    // Two runs give the same list.
    const HelpRescanResult again = RescanHelpList(root, "windows-1252");
    QCOMPARE(again.List.Items, r.List.Items);

    // A folder without scripts gives an empty list.
    QTemporaryDir empty;
    const HelpRescanResult none = RescanHelpList(empty.path(), "windows-1252");
    QCOMPARE(none.Files, 0);
    QVERIFY(none.List.Items.isEmpty());
}

void HelpRescanTest::summaryLine()
{
    // The text lookup is faked as "L" plus the number, so the expected line shows which text
    // numbers the summary uses and where the counts go.
    HelpRescanResult r;
    r.Files = 3;
    r.List.ItemNew("var", "int", "a", ";", "a.d", "/");
    r.Counts = {0, 1, 0, 0, 0, 0};
    const LangFn lang = [](int n) { return QStringLiteral("L%1").arg(n); };
    // With 3 files and 1 item, which is a var, the line reads as shown; the arguments 1 and 5 come
    // out as "1m 5s".
    QCOMPARE(HelpRescanSummary(r, 1, 5, lang),
             QStringLiteral("L361 3 L362 1 L363. (const: 0, var: 1, func: 0, instance: 0, prototype: 0, class: 0) - L364: 1m 5s"));
    r.Unreadable << QStringLiteral("/x.d");
    // Any unreadable file appends " - L980: " followed by the number of such files.
    QVERIFY(HelpRescanSummary(r, 0, 0, lang).endsWith(QStringLiteral(" - L980: 1")));
}

QTEST_GUILESS_MAIN(HelpRescanTest)
#include "tst_help_rescan.moc"
