#include "texttools/text_transfer.h"

#include <QTest>

#include <tuple>

using namespace vx;

namespace {

QStringList texts(const QString& script, QList<TextPlace> (*places)(QStringView))
{
    QStringList out;
    for (const TextPlace& p : places(script))
        out.append(script.mid(p.Start, p.Length));
    return out;
}

const QString ScriptA = QStringLiteral(
    "instance ItMi_Stone (C_Item)\r\n"
    "{\r\n"
    "\tname = \"Stone\";\r\n"
    "\tdescription = \"A round stone\"; // not a comment place\r\n"
    "\tTEXT[0] = \"\";\r\n"
    "};\r\n"
    "func void DIA_Atmus_Hi_Info ()\r\n"
    "{\r\n"
    "\tAI_Output (other, self, \"DIA_Atmus_Hi_15_00\"); //Hello there.\r\n"
    "\tAI_Output (self, other, \"DIA_Atmus_Hi_12_01\"); // Who \"are\" you?\r\n"
    "\tB_LogEntry (TOPIC_Atmus, \"Met Atmus.\");\r\n"
    "};\r\n");
const QString ScriptB = QStringLiteral(
    "func void DIA_Bob_Info ()\r\n"
    "{\r\n"
    "\tInfo_AddChoice (DIA_Bob, \"Yes\", DIA_Bob_Yes);\r\n"
    "\tAI_Output (self, other, \"DIA_Bob_12_00\"); //\r\n"
    "\tAI_Output (self, other, \"DIA_Bob_12_01\"); //Ümlaut ěšč\n"
    "};");

}  // namespace

class TextTransferTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keywordPlaces_data();
    void keywordPlaces();
    void commentPlaces_data();
    void commentPlaces();
    void fullTransportListsKeywordsFirst();
    void fullRoundTripKeepsTheScripts();
    void importWritesTheTexts();
    void placesAreTakenBeforeAnythingIsWritten();
    void listOfAnotherLengthIsRefused_data();
    void listOfAnotherLengthIsRefused();
    void listLines();
    void smallestReplacement();
};

void TextTransferTest::keywordPlaces_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("assignment") << "description = \"My item\";" << QStringList{"My item"};
    QTest::newRow("call with a comment after it")
        << "B_LogEntry (TOPIC_Trader, \"Found it\"); // a note" << QStringList{"Found it"};
    QTest::newRow("any letter case") << "DESCRIPTION = \"A\";\nName = \"B\";\nmdoc_printlines(x, \"C\");"
                                     << QStringList{"A", "B", "C"};
    QTest::newRow("keyword inside a longer word") << "names = \"A\";\ndescriptionText = \"B\";\nmy_name = \"C\";"
                                                  << QStringList{};
    QTest::newRow("first keyword of a line only") << "name = \"A\"; description = \"B\";" << QStringList{"A"};
    QTest::newRow("empty string is no place") << "name = \"\";\ndescription = \"B\";" << QStringList{"B"};
    QTest::newRow("one quote only") << "name = \"A;\ndescription = \"B\";" << QStringList{"B"};
    QTest::newRow("string on the next line is not taken") << "PrintScreen (\n\"A\");" << QStringList{};
    QTest::newRow("keyword in a comment counts") << "// name \"A\"" << QStringList{"A"};
    QTest::newRow("CR line ends") << "name = \"A\";\rname = \"B\";" << QStringList{"A", "B"};
}

void TextTransferTest::keywordPlaces()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    QCOMPARE(texts(script, &vx::keywordPlaces), expected);
}

void TextTransferTest::commentPlaces_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("leading space kept") << "AI_Output (self, other, \"X\"); // Hello\r\n" << QStringList{" Hello"};
    QTest::newRow("empty comment is a place") << "AI_Output (self, other, \"X\"); //\nAI_Output (a, b, \"Y\"); //B"
                                              << QStringList{"", "B"};
    QTest::newRow("comment further down; search goes on after its line")
        << "AI_Output (self, other, \"X\");\nx = 1; // first AI_Output (a, b, \"Y\"); //inner\nAI_output (a, b, \"Z\"); //Z"
        << QStringList{" first AI_Output (a, b, \"Y\"); //inner", "Z"};
    QTest::newRow("inside longer words, any case") << "B_AI_OUTPUTSVM (self); //svm" << QStringList{"svm"};
    QTest::newRow("no comment after the last call") << "AI_Output (a, b, \"X\"); //x\nAI_Output (a, b, \"Y\");"
                                                    << QStringList{"x"};
}

void TextTransferTest::commentPlaces()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    QCOMPARE(texts(script, &vx::commentPlaces), expected);
}

void TextTransferTest::fullTransportListsKeywordsFirst()
{
    const QStringList scripts{ScriptA, ScriptB};
    const QStringList keywordTexts{"Stone", "A round stone", "Met Atmus.", "Yes"};
    const QStringList commentTexts{"Hello there.", " Who \"are\" you?", "", QString::fromUtf8("Ümlaut ěšč")};
    QCOMPARE(exportTexts(scripts, TransferKind::Keywords), keywordTexts);
    QCOMPARE(exportTexts(scripts, TransferKind::Comments), commentTexts);
    QCOMPARE(exportTexts(scripts, TransferKind::Full), keywordTexts + commentTexts);
    QCOMPARE(countPlaces(scripts, TransferKind::Full), 8);
    QCOMPARE(exportTexts({}, TransferKind::Full), QStringList{});
}

void TextTransferTest::fullRoundTripKeepsTheScripts()
{
    const QStringList scripts{ScriptA, ScriptB};
    for (TransferKind kind : {TransferKind::Full, TransferKind::Keywords, TransferKind::Comments}) {
        const QStringList list = exportTexts(scripts, kind);
        const TransferImport r = importTexts(scripts, list, kind);
        QVERIFY(r.Ok);
        QCOMPARE(r.Scripts, scripts);
        QCOMPARE(r.List, list);
    }
}

void TextTransferTest::importWritesTheTexts()
{
    const QString script = QStringLiteral("name = \"Old\"; // n\r\n"
                                          "AI_Output (self, other, \"X\"); // Old line\r\n"
                                          "description = \"Old 2\";\r\n");
    const QStringList list{"New \"quoted\" name", "Desc", " New \"line\""};
    const TransferImport r = importTexts({script}, list, TransferKind::Full);
    QVERIFY(r.Ok);
    // Quotes go from texts written into strings; a comment keeps its own.
    QCOMPARE(r.Scripts.at(0), QStringLiteral("name = \"New quoted name\"; // n\r\n"
                                             "AI_Output (self, other, \"X\"); // New \"line\"\r\n"
                                             "description = \"Desc\";\r\n"));
    QCOMPARE(r.List, (QStringList{"New quoted name", "Desc", " New \"line\""}));
}

// Every place is taken from the scripts before anything is written.
void TextTransferTest::placesAreTakenBeforeAnythingIsWritten()
{
    // A call whose comment stands lines below it: a web address written into a string on the
    // way does not take the comment's text, which would overwrite the code after it.
    const QString later = QStringLiteral("AI_Output (self, other, \"X\");\r\n"
                                         "description = \"Hello\";\r\n"
                                         "// the comment\r\n");
    const TransferImport web = importTexts({later}, {"see http://a.b", " translated"}, TransferKind::Full);
    QVERIFY(web.Ok);
    QCOMPARE(web.Scripts.at(0), QStringLiteral("AI_Output (self, other, \"X\");\r\n"
                                               "description = \"see http://a.b\";\r\n"
                                               "// translated\r\n"));

    const QString script = QStringLiteral("name = \"Old\"; // n\r\n"
                                          "AI_Output (self, other, \"X\"); // Old line\r\n"
                                          "description = \"Old 2\";\r\n");
    // The places are those of the scripts as they stand: a text that holds "AI_Output" or
    // "//" once written moves no other text.
    const TransferImport tricky = importTexts({script}, {"AI_Output //", "x", "y"}, TransferKind::Full);
    QVERIFY(tricky.Ok);
    QCOMPARE(tricky.Scripts.at(0), QStringLiteral("name = \"AI_Output //\"; // n\r\n"
                                                  "AI_Output (self, other, \"X\"); //y\r\n"
                                                  "description = \"x\";\r\n"));

    // A keyword's text inside a comment goes with the comment, whose text replaces it: the
    // keyword's line is written when it is the text there already or the comment's line
    // carries it; else it has no place and the import is refused, naming it.
    const QString inComment = QStringLiteral("AI_Output (self, other, \"X\"); // name \"a\" said\r\n");
    QCOMPARE(exportTexts({inComment}, TransferKind::Full), (QStringList{"a", " name \"a\" said"}));
    const QList<std::tuple<QStringList, int, QString>> commentCases{
        {{"a", " new"}, -1, QStringLiteral("AI_Output (self, other, \"X\"); // new\r\n")},
        {{"b", " name \"b\" said"}, -1, QStringLiteral("AI_Output (self, other, \"X\"); // name \"b\" said\r\n")},
        {{"b", " new"}, 0, inComment},
    };
    for (const auto& [list, unplaced, result] : commentCases) {
        const TransferImport r = importTexts({inComment}, list, TransferKind::Full);
        QCOMPARE(r.Ok, unplaced < 0);
        QCOMPARE(r.UnplacedLine, unplaced);
        QCOMPARE(r.Scripts.at(0), result);
    }

    // A comment found inside a string (a call without a comment, a web address below it):
    // the string's text is written, the comment's would cut off its closing quote. Its line
    // has no place: it must be the text there, else the import is refused.
    const QString inString = QStringLiteral("AI_Output (self, other, \"X\");\r\n"
                                            "description = \"Visit http://site\";\r\n");
    QCOMPARE(exportTexts({inString}, TransferKind::Full), (QStringList{"Visit http://site", "site\";"}));
    for (const QStringList& list : {QStringList{"Visit http://site", "site\";"}, QStringList{"Besuche http://site", "site\";"}}) {
        const TransferImport r = importTexts({inString}, list, TransferKind::Full);
        QVERIFY(r.Ok);
        QCOMPARE(r.Scripts.at(0), QString(inString).replace(QLatin1String("Visit"), list.at(0).left(list.at(0).indexOf(u' '))));
    }
    const TransferImport word = importTexts({inString}, {"Besuche http://site", "Ein Wort"}, TransferKind::Full);
    QVERIFY(!word.Ok);
    QCOMPARE(word.UnplacedLine, 1);
    QCOMPARE(word.Scripts.at(0), inString);
    // The same when the string ends with the slashes: the comment's place begins on the
    // closing quote.
    const QString slashesLast = QStringLiteral("AI_Output (self, other, \"X\");\r\n"
                                               "description = \"Visit http://\";\r\n");
    QCOMPARE(exportTexts({slashesLast}, TransferKind::Full), (QStringList{"Visit http://", "\";"}));
    const TransferImport last = importTexts({slashesLast}, {"Besuche http://", "\";"}, TransferKind::Full);
    QVERIFY(last.Ok);
    QCOMPARE(last.Scripts.at(0), QString(slashesLast).replace(QLatin1String("Visit"), QLatin1String("Besuche")));
    QCOMPARE(importTexts({slashesLast}, {"Besuche http://", "x"}, TransferKind::Full).UnplacedLine, 1);
    // Two scripts: the line is counted in the whole list (keyword texts of all scripts first).
    const TransferImport second = importTexts({inComment, inString}, {"a", "Visit http://site", " name \"a\" said", "x"},
                                              TransferKind::Full);
    QCOMPARE(second.UnplacedLine, 3);
}

void TextTransferTest::listOfAnotherLengthIsRefused_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("two short") << 6;
    QTest::newRow("one more") << 9;
    QTest::newRow("empty") << 0;
}

void TextTransferTest::listOfAnotherLengthIsRefused()
{
    QFETCH(int, lines);
    const QStringList scripts{ScriptA, ScriptB};
    QStringList list;
    for (int i = 0; i < lines; ++i)
        list.append(QStringLiteral("T%1").arg(i));
    const TransferImport r = importTexts(scripts, list, TransferKind::Full);
    QVERIFY(!r.Ok);
    QCOMPARE(r.ListLines, lines);
    QCOMPARE(r.Places, 8);
    QCOMPARE(r.Scripts, scripts);  // nothing blanked, nothing written
}

void TextTransferTest::listLines()
{
    QCOMPARE(transferListLines(QString()), QStringList{});
    QCOMPARE(transferListLines(QStringLiteral("a\r\nb\nc\rd\r\n")), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(transferListLines(QStringLiteral("a\r\n\r\n")), (QStringList{"a", ""}));
    QCOMPARE(transferListLines(QStringLiteral("\r\n")), QStringList{""});
    // The list text of an export reads back as the same texts, whatever the last one holds.
    const QList<QStringList> lists{{},         {""},           {"", ""},          {"a", ""},
                                   {"a", "b"}, {" a", "", "b"}, {"a", "", "", ""}};
    for (const QString& eol : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")})
        for (const QStringList& texts : lists)
            QCOMPARE(transferListLines(transferListText(texts, eol)), texts);
}

void TextTransferTest::smallestReplacement()
{
    // Only what changed is replaced; the result rebuilds the new text.
    const QString from = QStringLiteral("say \"Hello\" now");
    const QString to = QStringLiteral("say \"Hi\" now");
    const vx::TextReplacement r = vx::smallestReplacement(from, to);
    QCOMPARE(r, (vx::TextReplacement{6, 4, QStringLiteral("i")}));
    QCOMPARE(QString(from).replace(r.Start, r.Length, r.Text), to);
    QCOMPARE(vx::smallestReplacement(from, from), (vx::TextReplacement{from.size(), 0, QString()}));

    // Two letters outside the basic plane that share their high surrogate: the pair stays whole.
    const QString a = QString::fromUtf8("x\xF0\x9F\x98\x80y");  // U+1F600
    const QString b = QString::fromUtf8("x\xF0\x9F\x98\x81y");  // U+1F601
    const vx::TextReplacement pair = vx::smallestReplacement(a, b);
    QCOMPARE(pair, (vx::TextReplacement{1, 2, b.mid(1, 2)}));
}

QTEST_GUILESS_MAIN(TextTransferTest)
#include "tst_text_transfer.moc"
