/*
 * Tests scanSymbols by turning each scan into one "K:text@line" string per declaration and
 * comparing the result with expected lists. Three data-driven slots cover this: inline snippets,
 * two script files read from the test data directory, and declarations that list several names.
 * Each compares the Keys of the scan, and the snippet and list slots also compare total(). The
 * file and list slots run every case a second time with each "\n" replaced by "\r\n", so line
 * numbers and texts must not depend on the line end.
 */
#include "analysis/symbol_scan.h"

#include <QFile>
#include <QTest>

using namespace vx;

namespace {

// "K:text@line" per declaration, kinds in table order, declarations in text order.
QStringList flat(const SymbolScan& scan)
{
    QStringList out;
    // The outer index k is the kind, so the order of the strings is by kind first and by text
    // position second. A scan with no declarations gives an empty list.
    for (int k = 0; k < SymbolKindCount; ++k)
        for (const SymbolDeclaration& d : scan.Keys[k])
            out << QStringLiteral("%1:%2@%3").arg(k).arg(d.Text).arg(d.Line);
    return out;
}

}  // namespace

class SymbolScanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void declarations_data();
    void declarations();
    void scriptFiles_data();
    void scriptFiles();
    void listDeclarations_data();
    void listDeclarations();
};

void SymbolScanTest::declarations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty file") << "" << QStringList{};
    QTest::newRow("names with the games' letters beyond ASCII")
        << "const int Bär_Max = 1;\nvar int Öl;" << QStringList{"0:const int Bär_Max@1", "1:var int Öl@2"};
    QTest::newRow("function with a parameter")
        << "func void f(var int a)\n{\n};" << QStringList{"1:var int a@1", "2:func void f@1"};
    QTest::newRow("class with its brace on the next line")
        << "class C_NPC\n{\n\tvar int id;\n\tvar string name[5];\n};"
        << QStringList{"1:var int id@3", "1:var string name@4", "5:class C_NPC@1"};
    QTest::newRow("keywords in comments and strings")
        << "// var int x;\n/* func void g()\n class C */\nconst string s = \"var int y\";"
        << QStringList{"0:const string s@4"};
    // Text keeps the letter case of the script, so "VAR INT A" stays upper case while the kind is
    // still found.
    QTest::newRow("any letter case")
        << "VAR INT A;\nVar int b;\nInstance PC_Hero (C_NPC)"
        << QStringList{"1:VAR INT A@1", "1:Var int b@2", "4:Instance PC_Hero@3"};
    // Runs of tabs between words become single spaces in Text: "var int\t\tid" is expected as "var
    // int id".
    QTest::newRow("tab-aligned declarations")
        << "var int\t\tid;\nvar\tstring\tname;\nconst\tint\tMAX\t= 3;"
        << QStringList{"0:const int MAX@3", "1:var int id@1", "1:var string name@2"};
    // Array sizes and initialisers are left out of Text, including a size given by a constant name
    // such as list[MAX].
    QTest::newRow("arrays")
        << "var int arr[3];\nconst int MAX[2] = {1, 2};\nvar C_NPC list[MAX];"
        << QStringList{"0:const int MAX@2", "1:var int arr@1", "1:var C_NPC list@3"};
    QTest::newRow("prototype and instance")
        << "prototype Mil_Proto(C_NPC)\n{\n};\ninstance Mil_1 (Mil_Proto)\n{\n};"
        << QStringList{"3:prototype Mil_Proto@1", "4:instance Mil_1@4"};
    // A keyword with nothing after it still counts as a declaration, whose text is the keyword
    // alone.
    QTest::newRow("keyword as the last word") << "x = 1;\nvar" << QStringList{"1:var@2"};
    QTest::newRow("a name broken by a comment or a sign is one word")
        << "var int Max/**/Hp;\nconst int a+b = 1;" << QStringList{"0:const int ab@2", "1:var int MaxHp@1"};
    QTest::newRow("Windows line ends")
        << "func int g()\r\n{\r\n\tvar int x;\r\n};\r\n" << QStringList{"1:var int x@3", "2:func int g@1"};
}

void SymbolScanTest::declarations()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const SymbolScan scan = scanSymbols(text);
    QCOMPARE(flat(scan), expected);
    // total() must agree with the number of flattened declarations, so no kind may hold entries
    // that flat() would miss.
    QCOMPARE(scan.total(), int(expected.size()));
}

void SymbolScanTest::scriptFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("functions, tab-aligned constants and arrays")
        << "B_Functions.d"
        << QStringList{"0:const int MAX_FISH@5",     "0:const int FISH_VALUES@6", "0:const string FISH_NAMES@7",
                       "1:var int Brom_FishGiven@8", "1:var string Brom_LastWord@9", "1:var int index@14",
                       "1:var int value@16",         "1:var int index@29",       "1:var C_NPC slf@36",
                       "1:var int n@36",             "1:var C_ITEM weapon@49",   "2:func int B_GetFishValue@14",
                       "2:func string B_GetFishName@29", "2:func void B_CountFish@36", "2:func void B_Brom_Pay@47"};
    QTest::newRow("prototype and instances, keywords in a block comment")
        << "Monster_Wolf.d"
        << QStringList{"2:func void B_SetVisuals_Wolf@33", "3:PROTOTYPE Mst_Default_Wolf@5", "4:INSTANCE Wolf@40",
                       "4:INSTANCE YWolf@47"};
}

void SymbolScanTest::scriptFiles()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    // VX_TEST_DATA_DIR is a string literal, joined at compile time with the subfolder of valid
    // scripts.
    QFile f(QStringLiteral(VX_TEST_DATA_DIR "/daedalus/valid/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QCOMPARE(flat(scanSymbols(text)), expected);
    // The same file with CRLF line ends must give identical declarations on identical lines.
    QCOMPARE(flat(scanSymbols(QString(text).replace(u'\n', QStringLiteral("\r\n")))), expected);
}

void SymbolScanTest::listDeclarations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");  // "K:text@line" and the further names, each after a "+"

    // The first name stays in Text and the further names go to More, in the order they are
    // written.
    QTest::newRow("variables") << "var int Other_Var, ItFx_Var;" << QStringList{"1:var int Other_Var@1+ItFx_Var"};
    QTest::newRow("three, across lines")
        << "var int a,\n  b , c;\nvar int d;" << QStringList{"1:var int a@1+b+c", "1:var int d@3"};
    QTest::newRow("constants with values")
        << "const int A = 1, B = A + 2, C = 3;" << QStringList{"0:const int A@1+B+C"};
    QTest::newRow("arrays and their initialisers")
        << "const int T[2] = {1, 2}, U = 3;\nvar int arr[3], n;"
        << QStringList{"0:const int T@1+U", "1:var int arr@2+n"};
    // Commas inside the parentheses of a call in a value do not start a new name, so only A and B
    // are found.
    QTest::newRow("a value that calls with commas")
        << "const int A = F(1, 2), B = 3;" << QStringList{"0:const int A@1+B"};
    // Each instance line of this row has a second name in More, but "nr = 1, 2;" inside the body
    // adds no name.
    QTest::newRow("instances of a class")
        << "INSTANCE self, other (C_NPC);\ninstance Dia_Other, Dia_Atmus_Same (C_INFO)\n{\n  nr = 1, 2;\n};"
        << QStringList{"4:INSTANCE self@1+other", "4:instance Dia_Other@2+Dia_Atmus_Same"};
    QTest::newRow("a comment and a string between the names")
        << "var int a, /* b, */ c; // , d\nconst string S = \"x, y\", T = \", z\";"
        << QStringList{"0:const string S@2+T", "1:var int a@1+c"};
    // Parameters follow each other with their own keyword; the list ends with its level.
    QTest::newRow("parameters")
        << "func void f(var int a, var int b)\n{\n  x = g(a, b);\n};"
        << QStringList{"1:var int a@1", "1:var int b@1", "2:func void f@1"};
    // A comma after a function body, a prototype or a class adds no names, so x, y and z never
    // appear.
    QTest::newRow("the names of other declarations are no list")
        << "func int f(var int a) { return a; }, x;\nprototype P(C_NPC), y;\nclass C, z;"
        << QStringList{"1:var int a@1", "2:func int f@1", "3:prototype P@2", "5:class C@3"};
    // A trailing comma at the end of the text leaves More empty, so the line is written without a
    // "+".
    QTest::newRow("a list cut short by the end") << "var int a," << QStringList{"1:var int a@1"};
}

// Every name of a list declaration is found; the declaration's text, which the symbol tree
// shows, keeps the keyword and the words after it alone.
void SymbolScanTest::listDeclarations()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Each row runs twice, first as written and then with CRLF line ends, and both runs must give
    // the same list.
    for (const QString& form : {text, QString(text).replace(u'\n', QStringLiteral("\r\n"))}) {
        const SymbolScan scan = scanSymbols(form);
        QStringList got;
        for (int k = 0; k < SymbolKindCount; ++k)
            for (const SymbolDeclaration& d : scan.Keys[k])
                got << QStringLiteral("%1:%2@%3").arg(k).arg(d.Text).arg(d.Line) +
                           (d.More.isEmpty() ? QString() : u'+' + d.More.join(u'+'));
        QCOMPARE(got, expected);
        QCOMPARE(scan.total(), int(expected.size()));
    }
}

// QTEST_GUILESS_MAIN creates a main function without a GUI application, and the .moc include is
// needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(SymbolScanTest)
#include "tst_symbol_scan.moc"
