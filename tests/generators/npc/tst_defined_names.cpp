/*
 * Tests the script name scanner against the game's scripting language. TopLevelNames collects the
 * names defined outside any body, in the order of the text. LocalNames collects what that leaves
 * out: parameters, locals and class members. NamesDefinedAlready reports which outermost names of
 * generated lines a script already defines. NamesDefinedTwice reports names the generated lines
 * define more than once. Each data function feeds rows to its slot through QTest's columns, and
 * every comparison of names ignores letter case while reporting the spelling the generated code
 * uses.
 */
#include "generators/npc/defined_names.h"

#include <QTest>

using namespace vx;

// The names a script defines where the game's compiler keeps each name once, and the names a
// piece of generated code would define there a second time.
class DefinedNamesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void topLevelNames_data();
    void topLevelNames();
    void localNames();
    void namesDefinedAlready_data();
    void namesDefinedAlready();
    void namesDefinedTwice_data();
    void namesDefinedTwice();
};

void DefinedNamesTest::topLevelNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // One name per kind of definition (instance, const, var, func, prototype and class), each
    // taken at the point the text reaches it.
    QTest::newRow("every kind, in the order of the text")
        << "instance It_A(C_Item) {};\nconst int Value_A = 5;\nvar int Counter_A;\nfunc void Use_A() {};\n"
           "prototype Proto_A(C_Npc) {};\nclass C_A { var int x; };"
        << QStringList{"It_A", "Value_A", "Counter_A", "Use_A", "Proto_A", "C_A"};
    // Sum's parameters a and slf, its local n and constant K, and the member id all sit inside
    // parentheses or braces. After follows the closed class, so it shows that nesting returns to
    // the outermost level.
    QTest::newRow("parameters, locals and class members are not")
        << "func int Sum(var int a, var C_NPC slf)\n{\n  var int n;\n  const int K = 2;\n  return n;\n};\n"
           "class C_Thing\n{\n  var int id;\n};\nvar int After;"
        << QStringList{"Sum", "C_Thing", "After"};
    // The braces of the initialiser {1, 2} must close again, or Next would be taken for a local.
    QTest::newRow("an array's initialiser closes again")
        << "const int Table[2] = {1, 2};\nvar int Next;" << QStringList{"Table", "Next"};
    // Open's body never closes, because the if opens a brace of its own. Next and AfterNext are
    // still found, so a func at the start of a line ends the unfinished body.
    QTest::newRow("a function after an unfinished body")
        << "func void Open()\n{\n  var int local;\n  if (x) {\nfunc void Next() {};\nvar int AfterNext;"
        << QStringList{"Open", "Next", "AfterNext"};
    // Surplus closing braces must not push the nesting below the outermost level, or Loose would
    // be lost.
    QTest::newRow("a closing brace too many")
        << "};\n}\nvar int Loose;" << QStringList{"Loose"};
    QTest::newRow("comments and strings")
        << "// var int InComment;\n/* instance InBlock(C_Item) */\nconst string S = \"var int InString;\";"
        << QStringList{"S"};
    // A trailing "var int" with no name adds nothing and does not fail at the end of the text.
    QTest::newRow("a declaration cut short by the end") << "var int Whole;\nvar int" << QStringList{"Whole"};
    QTest::newRow("Windows line ends")
        << "func void F()\r\n{\r\n  var int n;\r\n};\r\nvar int G;\r\n" << QStringList{"F", "G"};
    // Comma lists give every name. The upper case keyword INSTANCE counts like instance.
    // Parameters p and q and locals l and m stay out.
    QTest::newRow("every name of a list")
        << "var int A, B;\nconst int C = 1, D = 2;\nINSTANCE self, other (C_NPC);\nfunc void F(var int p, var int q)\n"
           "{\n  var int l, m;\n};"
        << QStringList{"A", "B", "C", "D", "self", "other", "F"};
}

void DefinedNamesTest::topLevelNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    // QStringList comparison is element by element, so the order of the names is tested as well as
    // the set.
    QCOMPARE(TopLevelNames(text), names);
}

// What the outermost names leave out: the constants and variables declared inside.
void DefinedNamesTest::localNames()
{
    // Global is outermost and left out. The rest follow the order of the text: parameters, both
    // locals of one list, a constant inside a body, a class member and a local of a second
    // function. The commented declaration counts for nothing.
    QCOMPARE(LocalNames(u"var int Global;\nfunc int Sum(var int a, var C_NPC slf)\n{\n  var int n, m;\n"
                        u"  const int K = 2;\n  // var int InComment;\n  return n;\n};\nclass C_Thing\n{\n"
                        u"  var int id;\n};\nfunc void Use_A()\n{\n  var string concatText;\n};"),
             (QStringList{"a", "slf", "n", "m", "K", "id", "concatText"}));
    QCOMPARE(LocalNames(u"var int A;\nconst int B = 1;\ninstance C(C_Item) {};"), QStringList{});
}

void DefinedNamesTest::namesDefinedAlready_data()
{
    // Ten generated lines of an item: a constant, a counter, an instance and a function whose
    // local concatText must never be reported.
    const QStringList item{QStringLiteral("const int Value_Apfel = 10;"), QStringLiteral("var int Obst_Var;"),
                           QStringLiteral("instance ItPl_Apfel(C_Item)"), QStringLiteral("{"),
                           QStringLiteral("  value = Value_Apfel;"), QStringLiteral("};"),
                           QStringLiteral("func void Use_Apfel()"), QStringLiteral("{"),
                           QStringLiteral("  var string concatText;"), QStringLiteral("};")};
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("taken");
    QTest::newRow("an empty script") << item << QString() << QStringList{};
    // The script holds every name twice, yet each is reported once, in the order and spelling of
    // the generated lines.
    QTest::newRow("the same code again: each name once, as the code writes it")
        << item << (item + item).join(u'\n') << QStringList{"Value_Apfel", "Obst_Var", "ItPl_Apfel", "Use_Apfel"};
    // OBST_VAR matches Obst_Var when case is ignored, and the result uses the generated spelling.
    // ItPl_Birne matches nothing.
    QTest::newRow("a counter of another item, in other letter case")
        << item << "var int OBST_VAR;\ninstance ItPl_Birne(C_Item) {};" << QStringList{"Obst_Var"};
    QTest::newRow("a name the script uses or keeps in a comment or string")
        << item << "func void B() { Obst_Var = 1; Use_Apfel(); };\n// instance ItPl_Apfel(C_Item)\n"
                   "const string S = \"var int Value_Apfel;\";"
        << QStringList{};
    // A parameter and a local of the script do not clash with outermost names of the code, and the
    // code's own local concatText does not clash with the script's.
    QTest::newRow("a local of the script, a local of the code")
        << item << "func void Other(var int Value_Apfel)\n{\n  var int Obst_Var;\n  var string concatText;\n};"
        << QStringList{};
    QTest::newRow("code that defines nothing") << QStringList{"  Mdl_SetVisual(self, \"HUMANS.MDS\");"}
                                               << item.join(u'\n') << QStringList{};
    // Names standing second in a script's list are found too. The result follows the generated
    // lines, not the script.
    QTest::newRow("names declared second in a list")
        << item << "var int Other_Var, OBST_VAR;\nconst int X = 1, Value_Apfel = 2;\n"
                   "instance ItOther, ItPl_Apfel (C_Item);"
        << QStringList{"Value_Apfel", "Obst_Var", "ItPl_Apfel"};
}

void DefinedNamesTest::namesDefinedTwice_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("twice");
    QTest::newRow("each name once")
        << QStringList{"const int Value_A = 1;", "var int Counter_A;", "instance ItPl_A(C_Item) {};"} << QStringList{};
    QTest::newRow("a counter named like the instance, in other letter case")
        << QStringList{"const int Value_A = 1;", "var int ITPL_A;", "instance ItPl_A(C_Item) {};"}
        << QStringList{"ItPl_A"};
    // Names come in the order their repeat appears: VALUE_A repeats Value_A before Use_A repeats
    // use_a.
    QTest::newRow("like the function and the constant")
        << QStringList{"const int Value_A = 1;", "var int use_a;", "var int VALUE_A;", "func void Use_A() {};"}
        << QStringList{"VALUE_A", "Use_A"};
    // N, n and N define one name three times, yet only the first repeat, n, is reported, and only
    // once.
    QTest::newRow("three times, in a list") << QStringList{"var int N, n;", "const int N = 1;"} << QStringList{"n"};
    // Locals of different functions never count as repeats.
    QTest::newRow("locals of two functions") << QStringList{"func void F() { var int n; };", "func void G() { var int n; };"}
                                             << QStringList{};
}

void DefinedNamesTest::namesDefinedTwice()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, twice);
    QCOMPARE(NamesDefinedTwice(lines), twice);
}

void DefinedNamesTest::namesDefinedAlready()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, script);
    QFETCH(QStringList, taken);
    QCOMPARE(NamesDefinedAlready(lines, script), taken);
}

QTEST_GUILESS_MAIN(DefinedNamesTest)
#include "tst_defined_names.moc"
