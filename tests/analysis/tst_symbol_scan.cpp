#include "analysis/symbol_scan.h"

#include <QTest>

using namespace vx;

namespace {

// "K:text@line" per declaration, kinds in table order, declarations in text order.
QStringList flat(const SymbolScan& scan)
{
    QStringList out;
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
};

void SymbolScanTest::declarations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty file") << "" << QStringList{};
    QTest::newRow("function with a parameter")
        << "func void f(var int a)\n{\n};" << QStringList{"1:var int a@1", "2:func void f@1"};
    QTest::newRow("class with its brace on the next line")
        << "class C_NPC\n{\n\tvar int id;\n\tvar string name[5];\n};"
        << QStringList{"1:var int id@3", "1:var string name@4", "5:class C_NPC@1"};
    QTest::newRow("keywords in comments and strings")
        << "// var int x;\n/* func void g()\n class C */\nconst string s = \"var int y\";"
        << QStringList{"0:const string s@4"};
    QTest::newRow("any letter case")
        << "VAR INT A;\nVar int b;\nInstance PC_Hero (C_NPC)"
        << QStringList{"1:VAR INT A@1", "1:Var int b@2", "4:Instance PC_Hero@3"};
    QTest::newRow("tab-aligned declarations")
        << "var int\t\tid;\nvar\tstring\tname;\nconst\tint\tMAX\t= 3;"
        << QStringList{"0:const int MAX@3", "1:var int id@1", "1:var string name@2"};
    QTest::newRow("arrays")
        << "var int arr[3];\nconst int MAX[2] = {1, 2};\nvar C_NPC list[MAX];"
        << QStringList{"0:const int MAX@2", "1:var int arr@1", "1:var C_NPC list@3"};
    QTest::newRow("prototype and instance")
        << "prototype Mil_Proto(C_NPC)\n{\n};\ninstance Mil_1 (Mil_Proto)\n{\n};"
        << QStringList{"3:prototype Mil_Proto@1", "4:instance Mil_1@4"};
    QTest::newRow("keyword as the last word") << "x = 1;\nvar" << QStringList{"1:var@2"};
    QTest::newRow("Windows line ends")
        << "func int g()\r\n{\r\n\tvar int x;\r\n};\r\n" << QStringList{"1:var int x@3", "2:func int g@1"};
}

void SymbolScanTest::declarations()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const SymbolScan scan = scanSymbols(text);
    QCOMPARE(flat(scan), expected);
    QCOMPARE(scan.total(), int(expected.size()));
}

QTEST_GUILESS_MAIN(SymbolScanTest)
#include "tst_symbol_scan.moc"
