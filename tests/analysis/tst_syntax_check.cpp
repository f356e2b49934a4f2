/*
 * Tests the full syntax check SyntaxCheckA, the quick check SyntaxCheck, the output-item store
 * TOuputItems and the helpers that build result lines. A fake language function returns "L<n>" for
 * each language line, so every result line can be matched by its numbers. Helper functions reduce
 * a ResultList to short finding codes and skip entries whose item line is negative, which are
 * header and summary lines. The full check runs on snippets and on every valid script, each also
 * with other line ends. The store and the quick check's name warnings are compared with plain
 * reference searches over random input. In advanced runs one ResultList and one item store are
 * shared across files.
 */
#include "analysis/daedalus_text.h"
#include "analysis/syntax_check.h"
#include "app/language_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <random>

using namespace vx;

namespace {

// Language lines come back as "L<n>", so every result line shows which lines built it.
QString fakeLang(int n)
{
    return QStringLiteral("L%1").arg(n);
}
// LangFn is initialised from the plain function, so every call in these tests shares the same
// numbering.
const LangFn lang = fakeLang;

// The findings of a result list in short form: "E721@3" (error 721 at line 3), "W722@2",
// "S727@1" for the second line of a reuse warning. Header and summary lines are left out.
QStringList findings(const ResultList& r)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QString& text = r.lines().at(i);
        const TSyntaxItem& item = r.items().at(i);
        // Header and summary lines carry a negative line number and are not findings.
        if (item.Line < 0)
            continue;
        // The three characters at position 7 are the message number: "L718: L723 (L720 1)" gives
        // "E723" at the line of its item.
        if (text.startsWith(u"L718: L"))
            out << QStringLiteral("E%1@%2").arg(text.mid(7, 3)).arg(item.Line);
        else if (text.startsWith(u"L719: L"))
            out << QStringLiteral("W%1@%2").arg(text.mid(7, 3)).arg(item.Line);
        else if (text.startsWith(u"L727"))
            out << QStringLiteral("S727@%1").arg(item.Line);
        else
            out << QStringLiteral("?") + text;
    }
    return out;
}

// Reduces quick check lines to Q1 to Q5 by the language numbers and signs each line holds. Each
// code is written at the line of its item.
QStringList quickFindings(const ResultList& r)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QString& text = r.lines().at(i);
        const int line = r.items().at(i).Line;
        if (line < 0)
            continue;
        if (text.contains(u"L195 ( L196 )"))
            out << QStringLiteral("Q1@%1").arg(line);
        else if (text.contains(u"L195 { L196 }"))
            out << QStringLiteral("Q2@%1").arg(line);
        else if (text.contains(u"\"\" - "))
            out << QStringLiteral("Q3@%1").arg(line);
        else if (text.contains(u"L211 ; - "))
            out << QStringLiteral("Q4@%1").arg(line);
        else if (text.startsWith(u"L194: L209"))
            out << QStringLiteral("Q5@%1:").arg(line) + text.section(u'(', 1, 1).section(u')', 0, 0);
        else
            out << QStringLiteral("?") + text;
    }
    return out;
}

}  // namespace

class SyntaxCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullCheck_data();
    void fullCheck();
    void fullCheckFrame();
    void validScriptsGiveNoFindings_data();
    void validScriptsGiveNoFindings();
    void outputNamesAcrossFiles();
    void reuseTestAgainstALookAtEveryEarlierItem_data();
    void reuseTestAgainstALookAtEveryEarlierItem();
    void resultLineFormats();
    void quickCheck_data();
    void quickCheck();
    void quickCheckNamesUsedTwice_data();
    void quickCheckNamesUsedTwice();
    void quickCheckNamesAgainstAPlainSearch();
};

void SyntaxCheckTest::fullCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("if block closed by ;") << "if (a) { b(); };" << QStringList{};
    // A closing brace must be followed by ";" or by else; here nothing follows it, which gives
    // error 721 on its line.
    QTest::newRow("if block without final ;") << "if (a) { b(); }" << QStringList{"E721@1"};
    QTest::newRow("} else {") << "if (a) { b(); } else { c(); };" << QStringList{};
    QTest::newRow("}else{") << "if (a) { b(); }else{ c(); };" << QStringList{};
    QTest::newRow("} else{") << "if (a) { b(); } else{ c(); };" << QStringList{};
    QTest::newRow("ELSE any case") << "if (a) { b(); } ELSE { c(); };" << QStringList{};
    QTest::newRow("else after a comment line")
        << "if (a) {\n\tb();\n}\n// otherwise\nelse {\n\tc();\n};" << QStringList{};
    QTest::newRow("tab-separated else if")
        << "if (a) { b(); }\telse\tif (c) { d(); };" << QStringList{};
    QTest::newRow("tab-indented else chain over lines")
        << "\tif (a)\n\t{\n\t\tb();\n\t}\n\telse\tif\t(c)\n\t{\n\t\td();\n\t}\n\telse\n\t{\n\t\te();\n\t};"
        << QStringList{};
    QTest::newRow("else inside a block comment does not count")
        << "if (a) { b(); }\n/* else */\nc();" << QStringList{"E721@3"};
    QTest::newRow("brace, then only a comment to the end") << "if (a) {\n}\n// end" << QStringList{"E721@3"};
    QTest::newRow("word glued to a brace") << "if (a) { return x}; else {};" << QStringList{};
    QTest::newRow("word after brace") << "if (a) {\n\tb();\n}\nc = 1;" << QStringList{"E721@4"};
    QTest::newRow("}} fires at the second brace")
        << "if (a) {\n\tif (b) {\n\t\tc();\n\t}\n};" << QStringList{"E721@5"};
    QTest::newRow("nested }} on one line") << "func void f() { if (a) { b(); }};" << QStringList{"E721@1"};
    // The depth never goes below 0. Each surplus ")" is reported, and counting goes on from 0, so
    // the balanced "e = (f);" gives nothing.
    QTest::newRow("surplus ) counts on from 0") << "a = b());\nc = (d));\ne = (f);" << QStringList{"E723@1", "E723@2"};
    QTest::newRow("surplus }") << "};\n};" << QStringList{"E724@1", "E724@2"};
    QTest::newRow("unclosed ( and { are not reported") << "func void f() { if ((a) {" << QStringList{};
    QTest::newRow("brackets in comments and strings")
        << "// ) } (\n/* ) } \" \n } */\nx = \")}(\";" << QStringList{};
    QTest::newRow("open string") << "x = \"abc;\ny = 1;" << QStringList{"E728@1"};
    QTest::newRow("closing quote on the next line opens a new string")
        << "x = \"abc\ndef\";\nz = 2;" << QStringList{"E728@1", "E728@2"};
    // The ")" inside the open string is not counted, so no surplus bracket error appears beside
    // error 728.
    QTest::newRow("open string ending in a bracket counts no bracket")
        << "x = \"abc)\ny = 1;" << QStringList{"E728@1"};
    QTest::newRow("quote right before the line end") << "x = \"\ny = 1;" << QStringList{"E728@1"};
    QTest::newRow("unclosed block comment") << "a = 1;\n/* open\nb = 2;" << QStringList{"W729@3"};
    QTest::newRow("AI_Output with comment")
        << "AI_Output (self, other, \"DIA_Xardas_Hello_14_00\"); //Welcome back.\n" << QStringList{};
    // An AI_Output call with no "//" text after it on its line gives warning 722.
    QTest::newRow("AI_Output without comment")
        << "AI_Output (self, other, \"DIA_Xardas_Hello_14_00\");\nx = 1;" << QStringList{"W722@1"};
    QTest::newRow("AI_Output without comment on the last line")
        << "x = 1;\nAI_Output (self, other, \"DIA_Xardas_Hello_14_00\");" << QStringList{"W722@2"};
    // A function whose name is AI_Output is a declaration and needs no comment, in any letter case
    // and even when split across lines.
    QTest::newRow("the declaration of AI_Output is no call")
        << "func void AI_Output (var C_NPC slf, var C_NPC oth, var string outputName) {};\nx = 1;"
        << QStringList{};
    QTest::newRow("declared in upper case across lines")
        << "FUNC VOID\nAI_OUTPUT(var C_NPC slf, var C_NPC oth, var string outputName)\n{\n};" << QStringList{};
    QTest::newRow("a call inside a function is still one")
        << "func void B_Say()\n{\n\tAI_Output (self, other, \"DIA_X_15_00\");\n};" << QStringList{"W722@3"};
    QTest::newRow("AI_OutputSVM is another word") << "AI_OutputSVM (self, other, \"$Hello\");" << QStringList{};
    QTest::newRow("same name, same text")
        << "AI_Output (self, other, \"DIA_A_15_00\"); //Hello\nAI_Output (self, other, \"dia_a_15_00\"); //Hello"
        << QStringList{};
    QTest::newRow("same name, other text")
        << "AI_Output (self, other, \"DIA_A_15_00\"); //Hello\nx = 1;\nAI_Output (self, other, \"DIA_A_15_00\"); //Bye"
        << QStringList{"W725@3", "S727@1"};
    QTest::newRow("same name in other letter case, other text")
        << "AI_Output (self, other, \"DIA_A_1\"); //Hello\nAI_Output (self, other, \"dia_a_1\"); //Bye"
        << QStringList{"W725@2", "S727@1"};
    QTest::newRow("reuse reports the newest other text")
        << "AI_Output(a,b,\"N_1\"); //One\nAI_Output(a,b,\"N_1\"); //Two\nAI_Output(a,b,\"N_1\"); //Two\n"
           "AI_Output(a,b,\"N_1\"); //Two"
        << QStringList{"W725@2", "S727@1", "W725@3", "S727@1", "W725@4", "S727@1"};
    QTest::newRow("reuse passes over equal texts to an older one")
        << "AI_Output(a,b,\"N_1\"); //One\nAI_Output(a,b,\"N_1\"); //Two\nAI_Output(a,b,\"N_1\"); //Two\n"
           "AI_Output(a,b,\"N_1\"); //One"
        << QStringList{"W725@2", "S727@1", "W725@3", "S727@1", "W725@4", "S727@3"};
    QTest::newRow("brace then string") << "if (a) { b(); }\n\"x\";" << QStringList{"E721@2"};
    QTest::newRow("final } with nothing after it") << "func void f()\n{\n}" << QStringList{"E721@3"};
    QTest::newRow("empty text") << "" << QStringList{};
}

void SyntaxCheckTest::fullCheck()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    ResultList r;
    TOuputItems out;
    // A false third argument makes this a user check of a single file, as fullCheckFrame shows.
    const QPoint p = SyntaxCheckA(text, QStringLiteral("/mod/Scripts/test.d"), false, r, out, lang);
    QCOMPARE(findings(r), expected);
    int errors = 0, warnings = 0;
    for (const QString& f : expected) {
        errors += f.startsWith(u'E');
        warnings += f.startsWith(u'W');
    }
    // The returned point is (errors, warnings). S727 lines belong to a warning and are counted in
    // neither.
    QCOMPARE(p, QPoint(errors, warnings));
    QCOMPARE(r.lines().size(), r.items().size());

    // Windows and old Mac line ends give the same lines.
    for (const char* eol : {"\r\n", "\r"}) {
        QString other = text;
        other.replace(u'\n', QString::fromLatin1(eol));
        ResultList r2;
        TOuputItems out2;
        QCOMPARE(SyntaxCheckA(QString(other + QString::fromLatin1(eol)), QStringLiteral("/mod/Scripts/test.d"), false, r2,
                              out2, lang),
                 p);
        QCOMPARE(r2.lines(), r.lines());
        QCOMPARE(r2.items(), r.items());
    }
}

void SyntaxCheckTest::validScriptsGiveNoFindings_data()
{
    QTest::addColumn<QString>("file");
    const QDir dir(QStringLiteral(VX_TEST_DATA_DIR "/daedalus/valid"));
    const QStringList files = dir.entryList(QStringList{QStringLiteral("*.d")}, QDir::Files, QDir::Name);
    // At least four .d files are required, so an empty or wrong data folder fails instead of
    // passing with no rows.
    QVERIFY(files.size() >= 4);
    for (const QString& f : files)
        QTest::newRow(qPrintable(f)) << dir.filePath(f);
}

// Scripts written the way the game's own are (instances, prototypes, dialogues, if/else
// chains in every brace style, strings with braces, comments with quotes) are clean.
void SyntaxCheckTest::validScriptsGiveNoFindings()
{
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const QString& form : {text, QString(text).replace(u'\n', QStringLiteral("\r\n"))}) {
        ResultList r;
        TOuputItems out;
        // A clean file in an advanced run adds no lines at all, for LF and for CRLF.
        QCOMPARE(SyntaxCheckA(form, file, true, r, out, lang), QPoint(0, 0));
        QCOMPARE(r.lines(), QStringList{});
        // Any file that contains AI_Output must leave items in the store.
        QVERIFY(out.size() > 0 || !text.contains(u"AI_Output"));
    }
}

void SyntaxCheckTest::fullCheckFrame()
{
    const QString path = QStringLiteral("/mod/Scripts/Story/B_Test.d");
    ResultList r;
    TOuputItems out;
    // A line put in before the user check: the three-line result below shows it is gone
    // afterwards.
    r.addVoid(QStringLiteral("earlier"));

    // A user check of a clean file: the list holds the header and the summary only.
    QCOMPARE(SyntaxCheckA(u"func void f() {};", path, false, r, out, lang), QPoint(0, 0));
    // The header names the file, the second line its folder, and the third is the summary. None of
    // them has a file or line, so each item is (empty, -1).
    QCOMPARE(r.lines(), (QStringList{"L207: \"B_Test.d\".", "L741: \"/mod/Scripts/Story/\".", "L200 L201 L206"}));
    QCOMPARE(r.items(), TSyntaxItems(3, TSyntaxItem{QString(), -1}));

    // In an advanced run a clean file leaves no trace and earlier lines stay.
    QCOMPARE(SyntaxCheckA(u"func void f() {};", path, true, r, out, lang), QPoint(0, 0));
    QCOMPARE(r.size(), 3);

    // ... and a file with findings writes its header once, then the findings and the summary.
    QCOMPARE(SyntaxCheckA(u"a = b);\nc = d);\nAI_Output(a,b,\"X_1\");", path, true, r, out, lang), QPoint(2, 1));
    // The 3 earlier lines, then 2 header lines, 3 findings (two errors and one warning) and 1
    // summary, so 9 in all.
    QCOMPARE(r.size(), 3 + 2 + 3 + 1);
    QCOMPARE(r.lines().at(3), QStringLiteral("L207: \"B_Test.d\"."));
    QCOMPARE(r.lines().at(5), QStringLiteral("L718: L723 (L720 1)"));
    // A finding's item holds the checked file and the line of the finding.
    QCOMPARE(r.items().at(5), (TSyntaxItem{path, 1}));
    QCOMPARE(r.lines().at(7), QStringLiteral("L719: L722 (L720 3)"));
    QCOMPARE(r.lines().last(), QStringLiteral("L202 L203 2 L204. L203 1 L205."));
    QCOMPARE(r.items().last().Line, -1);
}

void SyntaxCheckTest::outputNamesAcrossFiles()
{
    ResultList r;
    TOuputItems out;
    const QString a = QStringLiteral("/mod/Dialoge/DIA_A.d");
    const QString b = QStringLiteral("/mod/Dialoge/DIA_B.d");
    QCOMPARE(SyntaxCheckA(u"\nAI_Output(self, other, \"DIA_X_15_01\"); //Hello", a, true, r, out, lang), QPoint(0, 0));
    QCOMPARE(SyntaxCheckA(u"AI_Output(self, other, \"DIA_X_15_01\"); //Hello, you", b, true, r, out, lang),
             QPoint(0, 1));
    // Both calls share one store in advanced runs, so the call in file b with another text is
    // checked against the one in file a.
    QCOMPARE(findings(r), (QStringList{"W725@1", "S727@2"}));
    const qsizetype w = r.lines().indexOf(QStringLiteral("L719: L725 \"DIA_X_15_01\" L726! (L720 1)"));
    QVERIFY(w >= 0);
    QCOMPARE(r.items().at(w), (TSyntaxItem{b, 1}));
    QCOMPARE(r.lines().at(w + 1), QStringLiteral("L727 \"DIA_A.d\". (L720 2)"));
    QCOMPARE(r.items().at(w + 1), (TSyntaxItem{a, 2}));

    QCOMPARE(out.size(), 2);
    QCOMPARE(out.at(1).Name, QStringLiteral("DIA_X_15_01"));
    // The text is everything after "//" on the line, commas included.
    QCOMPARE(out.at(1).Text, QStringLiteral("Hello, you"));
    QCOMPARE(out.at(0).FileName, a);

    // A user check compares only within its own file.
    QCOMPARE(SyntaxCheckA(u"AI_Output(self, other, \"DIA_X_15_01\"); //Bye", b, false, r, out, lang), QPoint(0, 0));
    QCOMPARE(out.size(), 1);
}

// The output items of long runs, against the rule read plainly: for the newest item, the
// newest earlier item of the same upper-case name with another text. Names come in mixed
// case, beyond ASCII, empty and longer than a block of the item store; one store serves two
// runs, as the window's does, with a clear() between them.
void SyntaxCheckTest::reuseTestAgainstALookAtEveryEarlierItem_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("names");  // how many different names the calls draw from
    QTest::newRow("few names, many reuses") << 1 << 6;
    QTest::newRow("some names") << 2 << 300;
    QTest::newRow("nearly every name new") << 3 << 100000;
}

void SyntaxCheckTest::reuseTestAgainstALookAtEveryEarlierItem()
{
    QFETCH(int, seed);
    QFETCH(int, names);
    // The seed is fixed per row, so a failing row repeats the same sequence of items.
    std::mt19937 random{std::uint32_t(seed)};
    auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    auto nameOf = [&](int k) {
        switch (k % 7) {
        case 0: return QStringLiteral("DIA_Name_%1").arg(k);
        // Cases 1 and 3 give the previous key's name in lower case, so they share NameUp with
        // cases 0 and 2 while the Name differs.
        case 1: return QStringLiteral("dia_name_%1").arg(k - 1);  // the name before it, in lower case
        case 2: return QStringLiteral("DIA_Öl_%1_ß").arg(k);
        case 3: return QStringLiteral("dia_öl_%1_ß").arg(k - 1);
        // Every key divisible by 3 that falls in this case gives an empty name.
        case 4: return k % 3 == 0 ? QString() : QStringLiteral("N%1").arg(k);
        case 5: return QString(40000 + k % 5, QChar((k % 2 ? u'a' : u'A') + k % 26));  // longer than a block
        default: return QStringLiteral("X%1y").arg(k);
        }
    };
    const QStringList texts{QString(), QStringLiteral("Hello"), QStringLiteral("Bye"), QStringLiteral("hello")};

    TOuputItems out;
    for (int run = 0; run < 2; ++run) {
        // The store is cleared before each run and must then behave as if new, including for names
        // stored in the run before.
        out.clear();
        QList<TOutputItem> seen;
        for (int i = 0; i < 3000; ++i) {
            TOutputItem item;
            item.Name = nameOf(pick(names));
            item.NameUp = item.Name.toUpper();
            item.Text = texts.at(pick(texts.size()));
            item.Line = i;
            item.FileName = QStringLiteral("/f%1.d").arg(i / 100);
            // One call in five has no comment. Its text is cleared and it is never looked up, but
            // it stays in the store for later lookups.
            const bool commented = pick(5) != 0;
            if (!commented)
                item.Text.clear();  // the call is never tested, but it counts for later ones
            // append starts the item and setLastName fills in its name; a commented call gets its
            // text by setLastText before the lookup.
            out.append(item.Line, item.FileName);
            out.setLastName(item.Name);
            seen.append(item);
            if (!commented)
                continue;
            out.setLastText(item.Text);
            qsizetype expected = -1;
            // The reference walks back from the item just before the newest one and stops at the
            // first with the same NameUp and another Text, giving -1 if none matches.
            for (qsizetype e = seen.size() - 2; e >= 0 && expected < 0; --e)
                if (seen.at(e).NameUp == item.NameUp && seen.at(e).Text != item.Text)
                    expected = e;
            QCOMPARE(out.findEarlierWithOtherText(), expected);
            // On every 50th item a name and a text are set after the lookup, and the read-back
            // below expects them to have been ignored.
            if (i % 50 == 0) {
                // Tested, the call is final: a later name or text for it is not taken.
                out.setLastName(QStringLiteral("Late_%1").arg(i));
                out.setLastText(QStringLiteral("late"));
            }
        }
        QCOMPARE(out.size(), seen.size());
        // Every 7th item is read back in full and must be exactly what was stored, long and empty
        // names included.
        for (qsizetype i = 0; i < seen.size(); i += 7) {
            const TOutputItem got = out.at(i);
            QCOMPARE(got.Name, seen.at(i).Name);
            QCOMPARE(got.NameUp, seen.at(i).NameUp);
            QCOMPARE(got.Line, seen.at(i).Line);
            QCOMPARE(got.FileName, seen.at(i).FileName);
            QCOMPARE(got.Text, seen.at(i).Text);
        }
    }
}

void SyntaxCheckTest::resultLineFormats()
{
    QCOMPARE(progressLine(QStringLiteral("/a/b.d"), lang), QStringLiteral("L212: \"/a/b.d\" ... L208."));
    // With no errors and no warnings the summary is a single fixed phrase of three language lines.
    QCOMPARE(summaryLine(0, 0, lang), QStringLiteral("L200 L201 L206"));
    QCOMPARE(summaryLine(0, 2, lang), QStringLiteral("L200 L201 L203 2 L205."));
    QCOMPARE(summaryLine(3, 0, lang), QStringLiteral("L202 L203 3 L204. L206"));
    // Errors and warnings each in the form of their own count.
    const auto counted = [](int n) -> QString {
        switch (n) {
        case vx::LinePluralRule: return QStringLiteral("1");
        case 203: return QStringLiteral("Found one|Found more");
        case 204: return QStringLiteral("error|errors");
        case 205: return QStringLiteral("warning|warnings");
        default: return QStringLiteral("L%1").arg(n);
        }
    };
    QCOMPARE(summaryLine(1, 2, counted), QStringLiteral("L202 Found one 1 error. Found more 2 warnings."));
    QCOMPARE(summaryLine(5, 1, counted), QStringLiteral("L202 Found more 5 errors. Found one 1 warning."));

    // A file name with a line break in it still gives one result line per link.
    ResultList r;
    TOuputItems out;
    // The line break and the carriage return in the file name come out as spaces in the header, so
    // no result line breaks apart.
    QCOMPARE(SyntaxCheckA(u"a);", QStringLiteral("/mod/odd\nname\r.d"), false, r, out, lang), QPoint(1, 0));
    QCOMPARE(r.lines().size(), r.items().size());
    QCOMPARE(r.lines().first(), QStringLiteral("L207: \"odd name .d\"."));
    QVERIFY(!r.lines().join(QString()).contains(u'\n'));
    // The item keeps the raw path with its line break, so the link still leads to the real file.
    QCOMPARE(r.items().at(2), (TSyntaxItem{QStringLiteral("/mod/odd\nname\r.d"), 1}));

    // After a switch of the interface's language the lines that name the checked file and the
    // totals read in the new language; a finding keeps the words it was written with.
    QString language = QStringLiteral("A");
    // The lambda captures language by reference, so changing the string changes the words of every
    // later call.
    const LangFn switching = [&language](int n) { return language + QString::number(n); };
    ResultList s;
    QCOMPARE(SyntaxCheckA(u"a);", QStringLiteral("/mod/b.d"), false, s, out, switching), QPoint(1, 0));
    const QStringList before = s.lines();
    language = QStringLiteral("B");
    QVERIFY(s.retranslate());
    QCOMPARE(s.lines().size(), before.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool finding = s.items().at(i).Line >= 0;
        QString expected = before.at(i);
        // Only lines without a line number are expected to change, with each "A<n>" becoming
        // "B<n>"; findings must stay word for word.
        if (!finding)
            expected.replace(QRegularExpression(QStringLiteral("\\bA(\\d+)")), QStringLiteral("B\\1"));
        QCOMPARE(s.lines().at(i), expected);
        QVERIFY2(finding || !s.lines().at(i).contains(QRegularExpression(QStringLiteral("\\bA\\d"))),
                 qPrintable(s.lines().at(i)));
    }
}

void SyntaxCheckTest::quickCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("clean") << "func void f()\n{\n\tif (a) { b(); } else { c(); };\n};" << QStringList{};
    QTest::newRow("(( and one ) at the last bracket") << "a((\nb\n)" << QStringList{"Q1@3"};
    QTest::newRow(")( at the first )") << "x;\n)(\n(" << QStringList{"Q1@2"};
    // Unlike the full check, the quick check counts brackets inside comments.
    QTest::newRow("brackets in comments count") << "x;\n// (\ny;" << QStringList{"Q1@2"};
    QTest::newRow("braces") << "{\n{\n}" << QStringList{"Q2@3", "Q4@3"};
    QTest::newRow("odd quotes") << "a = \"x\";\nb = \";" << QStringList{"Q3@2"};
    QTest::newRow("} else") << "{ } else { };" << QStringList{};
    QTest::newRow("} line break else") << "{ }\nelse { };" << QStringList{};
    QTest::newRow("}else") << "{ }else{ };" << QStringList{};
    // Here the quick check matches else only in lower case, so "ELSE" after the brace gives Q4.
    QTest::newRow("} ELSE") << "{ } ELSE { };" << QStringList{"Q4@1"};
    QTest::newRow("} at the very end") << "{\n}" << QStringList{"Q4@2"};
    QTest::newRow("} word") << "{\n}\nfoo;" << QStringList{"Q4@2"};
    QTest::newRow("same name twice")
        << "AI_Output(self,other,\"DIA_1_01\");\nAI_Output(self,other,\"DIA_1_01\");" << QStringList{"Q5@2:2x"};
    // Only names ending in a digit are collected, so this repeated name gives no warning.
    QTest::newRow("name ending in a letter is not collected")
        << "AI_Output(self,other,\"DIA_1_A\");\nAI_Output(self,other,\"DIA_1_A\");" << QStringList{};
}

void SyntaxCheckTest::quickCheck()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    ResultList r;
    const QPoint p = SyntaxCheck(text, QStringLiteral("/mod/x.d"), false, r, lang);
    QCOMPARE(quickFindings(r), expected);
    int warnings = 0;
    for (const QString& f : expected)
        warnings += f.startsWith(u"Q5");
    // Q5 lines count as warnings and every other quick finding as an error.
    QCOMPARE(p, QPoint(int(expected.size()) - warnings, warnings));
    // The header always stands first and the summary last in a user check.
    QCOMPARE(r.lines().first(), QStringLiteral("L207: \"x.d\"."));
    QVERIFY(r.lines().last().startsWith(u"L20"));

    // Quick check results keep their exact format.
    if (expected == QStringList{"Q1@3"})
        QCOMPARE(r.lines().at(2), QStringLiteral("L193: L197 L199 L195 ( L196 ) - L198 3."));
}

namespace {

// The warnings of the quick check for output-unit names used more than once, worked out the
// plain way: each name of an AI_Output call (one ending in a digit) is searched for through the
// whole text again, letter case ignored, each next hit after the one before.
QStringList namesUsedTwiceByPlainSearch(const QString& text)
{
    // A name is taken from the first quote after each AI_Output, in any case, to the next quote,
    // and only if it is not empty and ends in a digit.
    QStringList names;
    for (qsizetype from = 0;;) {
        const qsizetype a = text.indexOf(u"AI_Output", from, Qt::CaseInsensitive);
        const qsizetype q1 = a < 0 ? -1 : text.indexOf(u'"', a + 9);
        const qsizetype q2 = q1 < 0 ? -1 : text.indexOf(u'"', q1 + 1);
        if (q2 < 0)
            break;
        if (q2 - 1 > q1 && text[q2 - 1] >= u'0' && text[q2 - 1] <= u'9')
            names.append(text.mid(q1 + 1, q2 - q1 - 1));
        // The next search starts just past the opening quote, so a further AI_Output anywhere
        // after it is still found.
        from = q1 + 1;
    }
    const TextCursor lines(text);
    QStringList warnings;
    QStringList counted;
    for (const QString& name : std::as_const(names)) {
        // Spellings are compared exactly, so each spelling of a name is counted and warned of
        // separately, as the letter case rows expect.
        if (counted.contains(name))
            continue;
        counted.append(name);
        int count = 0;
        qsizetype last = -1;
        // The search goes on after the end of each hit, so overlapping hits count once. The search
        // ignores letter case, so it also finds the name inside comments and longer words.
        for (qsizetype pos = 0; (pos = text.indexOf(name, pos, Qt::CaseInsensitive)) >= 0; pos += name.size()) {
            ++count;
            last = pos;
        }
        if (count > 1) {
            // The line given is that of the last character of the last hit.
            const int line = lines.lineAt(last + name.size() - 1);
            warnings << QStringLiteral("L194: L209 \"%1\" L210 (%2x) - L198 %3.").arg(name).arg(count).arg(line);
        }
    }
    return warnings;
}

// An advanced quick check, keeping only the lines that start with "L194: ", the name warnings.
QStringList quickWarnings(const QString& text)
{
    ResultList r;
    SyntaxCheck(text, QStringLiteral("/mod/x.d"), true, r, lang);
    QStringList warnings;
    for (const QString& line : r.lines())
        if (line.startsWith(u"L194: "))
            warnings << line;
    return warnings;
}

}  // namespace

void SyntaxCheckTest::quickCheckNamesUsedTwice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");  // "name count line"

    // Each call line ends in CRLF and carries a comment, so only the name decides any warning.
    const QString call = QStringLiteral("\tAI_Output (self, other, \"%1\"); //%2\r\n");
    QTest::newRow("every name once") << call.arg("DIA_A_15_00", "Hi") + call.arg("DIA_A_15_01", "Ho") << QStringList{};
    QTest::newRow("a name twice, at the line of its last use")
        << call.arg("DIA_A_15_00", "Hi") + call.arg("DIA_A_15_01", "Ho") + call.arg("DIA_A_15_00", "Hi")
        << QStringList{"DIA_A_15_00 2 3"};
    QTest::newRow("letter case ignored; each spelling warned of")
        << call.arg("DIA_A_15_00", "Hi") + call.arg("dia_a_15_00", "Hi")
        << QStringList{"DIA_A_15_00 2 2", "dia_a_15_00 2 2"};
    QTest::newRow("letters beyond ASCII in any case")
        << call.arg("DIA_Öl_Straße_1", "Hi") + call.arg("dia_öl_STRASSE_1", "x") + call.arg("dia_öl_straße_1", "Hi")
        << QStringList{"DIA_Öl_Straße_1 2 3", "dia_öl_straße_1 2 3"};
    QTest::newRow("in a comment and inside a longer word")
        << call.arg("A_15_00", "Hi") + QStringLiteral("// a_15_00\r\nDIA_A_15_00_X = 1;\r\n")
        << QStringList{"A_15_00 3 3"};
    QTest::newRow("a name that ends another name")
        << call.arg("DIA_Hello_15_00", "Hi") + call.arg("Hello_15_00", "Hi")
        << QStringList{"Hello_15_00 2 2"};
    QTest::newRow("a name that begins another name")
        << call.arg("X_1", "Hi") + call.arg("X_1_2", "Hi")
        << QStringList{"X_1 2 2"};
    // "1A1A1" holds "1A1" twice overlapping: the next hit is searched after the one before.
    QTest::newRow("hits that overlap count once")
        << call.arg("1A1", "Hi") + QStringLiteral("x = 1a1a1;\r\ny = 1A1A1A1;\r\n")
        << QStringList{"1A1 4 3"};
    QTest::newRow("names of a Kelvin sign and a long s, folded as the search folds them")
        << call.arg(QStringLiteral("\u212A_1"), "Hi") + call.arg("k_1", "Hi") + call.arg(QStringLiteral("\u017F_2"), "Hi")
               + call.arg("S_2", "Hi")
        << QStringList{QStringLiteral("\u212A_1 2 2"), "k_1 2 2", QStringLiteral("\u017F_2 2 4"), "S_2 2 4"};
    // The two calls match in name and text, but the name ends in a letter, so there is no warning.
    QTest::newRow("a name ending in a letter is not collected")
        << call.arg("DIA_A_15_A", "Hi") + call.arg("DIA_A_15_A", "Hi") << QStringList{};
}

// Names of output units used more than once in a dialogue script, the quick check's warnings.
void SyntaxCheckTest::quickCheckNamesUsedTwice()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const QString& w : quickWarnings(text)) {
        // The name stands between the first pair of quotes, the count between the last "(" and the
        // "x", and the line is the last word without its final dot.
        const QString name = w.section(u'"', 1, 1);
        const QString count = w.section(u'(', -1).section(u'x', 0, 0);
        const QString line = w.section(u' ', -1).chopped(1);
        got << name + u' ' + count + u' ' + line;
    }
    QCOMPARE(got, expected);
    // The full warning lines must also equal those built by the plain search, word for word.
    QCOMPARE(quickWarnings(text), namesUsedTwiceByPlainSearch(text));
}

// Random scripts of a few letters, so that names begin, end, hold and overlap each other in
// every way, with letters of other case and beyond ASCII: the warnings are those of a plain
// search for each name.
void SyntaxCheckTest::quickCheckNamesAgainstAPlainSearch()
{
    // A fixed seed makes all 400 rounds repeat the same scripts every time.
    std::mt19937 random{59};
    // Case pairs, a digit, an underscore, letters beyond ASCII and the Kelvin sign next to "k" let
    // names overlap and fold into each other.
    const QString letters = QStringLiteral("aA1_bB2\u00f6\u00d6\u212Ak");
    auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    auto word = [&](int most) {
        QString w;
        for (int i = 1 + pick(most); i > 0; --i)
            w += letters.at(pick(int(letters.size())));
        return w;
    };
    for (int round = 0; round < 400; ++round) {
        QString text;
        for (int i = 6 + pick(20); i > 0; --i) {
            switch (pick(4)) {
            // Each call name ends in a digit from 0 to 2, so every name in a call is collected.
            case 0: text += QStringLiteral("AI_Output (self, other, \"%1%2\"); //x\r\n").arg(word(5)).arg(pick(3)); break;
            case 1: text += word(12) + QStringLiteral("\r\n"); break;
            case 2: text += QStringLiteral("// ") + word(8) + u' ' + word(3) + QStringLiteral("\r\n"); break;
            default: text += word(6) + u' '; break;
            }
        }
        const QStringList expected = namesUsedTwiceByPlainSearch(text);
        QCOMPARE(quickWarnings(text), expected);
    }
}

// Builds the test's main function without a GUI application; the .moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(SyntaxCheckTest)
#include "tst_syntax_check.moc"
