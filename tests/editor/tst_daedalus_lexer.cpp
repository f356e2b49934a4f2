/*
 * Checks the script lexer, its word lists, the file-extension table and the highlighter menu
 * names. styleDaedalusText styles a whole byte buffer into StyleRun pieces of start, length and
 * style. styleDaedalusLine styles one line from the state left by the line before and returns the
 * state at the line's end, so styling can restart part-way through a file. DaedalusWordLists
 * classifies words as keyword, constant, object or identifier. Keywords are built in, while
 * constants and objects come from setters or from the files read by loadFromFolder. The fixture
 * tests read styles.d and compare styles byte by byte through perByte.
 */
#include "editor/daedalus_lexer.h"
#include "editor/highlighters.h"

#include <QFile>
#include <QtTest>

#include <algorithm>

using namespace vx;

// Lets DaedalusStyle be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(vx::DaedalusStyle)

namespace {

// Word lists small enough to reason about: three constants and four object names, one of which is
// also a constant.
DaedalusWordLists testWords()
{
    DaedalusWordLists w;
    w.setConstants({QStringLiteral("FALSE"), QStringLiteral("TRUE"), QStringLiteral("C_Info_Dummy")});
    w.setObjects({QStringLiteral("AI_Output"), QStringLiteral("Npc_IsDead"), QStringLiteral("C_INFO"),
                  QStringLiteral("FALSE")});  // listed twice: the constant wins
    return w;
}

// Style of every byte of the text.
QList<DaedalusStyle> perByte(const QByteArray& text, const QList<StyleRun>& runs)
{
    // Bytes that no run covers keep DaedalusStyle(-1). Run offsets are byte offsets into the UTF-8
    // text, not character indices.
    QList<DaedalusStyle> out(text.size(), DaedalusStyle(-1));
    for (const StyleRun& r : runs)
        for (int i = r.start; i < r.start + r.length; ++i)
            out[i] = r.style;
    return out;
}

}  // namespace

class TstDaedalusLexer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fixtureStyles_data();
    void fixtureStyles();
    void runsCoverTextWithoutGaps();
    void restartAtLineMatchesWholeText();
    void keywordsAndLists();
    void shippedListsAreDisjointAndLoad();
    void extensionTable_data();
    void extensionTable();
    void menuNames();
};

void TstDaedalusLexer::fixtureStyles_data()
{
    // Each row gives a piece of the fixture text, which of its occurrences to check (0 is the
    // first), and the style every byte of it must carry.
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<DaedalusStyle>("style");

    QTest::newRow("line comment") << "// Dialogue of the fisherman" << 0 << DaedalusStyle::Comment;
    QTest::newRow("keyword instance") << "instance" << 0 << DaedalusStyle::Keyword;
    QTest::newRow("object class name") << "C_INFO" << 0 << DaedalusStyle::Object;
    QTest::newRow("identifier") << "DIA_Fisher_Hello" << 0 << DaedalusStyle::Identifier;
    QTest::newRow("identifier npc") << "npc" << 0 << DaedalusStyle::Identifier;
    QTest::newRow("symbol =") << "=" << 0 << DaedalusStyle::Symbol;
    QTest::newRow("symbol ;") << ";" << 0 << DaedalusStyle::Symbol;
    QTest::newRow("symbol brace") << "{" << 0 << DaedalusStyle::Symbol;
    QTest::newRow("number") << "2" << 0 << DaedalusStyle::Number;
    QTest::newRow("constant") << "FALSE" << 0 << DaedalusStyle::Constant;
    QTest::newRow("string with // inside")
        << "\"Visit http://example.org // not a comment\"" << 0 << DaedalusStyle::String;
    QTest::newRow("block start") << "/* a block comment" << 0 << DaedalusStyle::Comment;
    // The keyword and the string on this line are still comment, because the line lies inside a
    // slash-star comment that spans several lines.
    QTest::newRow("block middle line") << "   if return \"still comment\"" << 0 << DaedalusStyle::Comment;
    QTest::newRow("block end line") << "   that ends here */" << 0 << DaedalusStyle::Comment;
    QTest::newRow("keyword after block") << "func" << 0 << DaedalusStyle::Keyword;
    QTest::newRow("void") << "void" << 0 << DaedalusStyle::Keyword;
    QTest::newRow("object AI_Output") << "AI_Output" << 0 << DaedalusStyle::Object;
    QTest::newRow("keyword self") << "self" << 0 << DaedalusStyle::Keyword;
    QTest::newRow("output name string") << "\"DIA_Fisher_Hello_13_01\"" << 0 << DaedalusStyle::String;
    QTest::newRow("paren-star block") << "(* parenthesis-star comment *)" << 0 << DaedalusStyle::Comment;
    QTest::newRow("var after it") << "var" << 0 << DaedalusStyle::Keyword;
    QTest::newRow("brace text not comment") << "braces" << 0 << DaedalusStyle::Identifier;
    // Keywords match regardless of letter case.
    QTest::newRow("If in mixed case") << "If" << 0 << DaedalusStyle::Keyword;
    QTest::newRow("object Npc_IsDead") << "Npc_IsDead" << 0 << DaedalusStyle::Object;
    QTest::newRow("hero") << "hero" << 0 << DaedalusStyle::Keyword;
    // Occurrence 1 is used because the first "return" in the fixture sits inside the block comment
    // line above and is styled as comment.
    QTest::newRow("return") << "return" << 1 << DaedalusStyle::Keyword;
    QTest::newRow("number 42") << "42" << 0 << DaedalusStyle::Number;
    QTest::newRow("float") << "3.5" << 0 << DaedalusStyle::Number;
    QTest::newRow("parenthesis") << "(" << 2 << DaedalusStyle::Symbol;
}

void TstDaedalusLexer::fixtureStyles()
{
    QFETCH(QString, piece);
    QFETCH(int, occurrence);
    QFETCH(DaedalusStyle, style);

    QFile f(QStringLiteral(VX_TEST_DATA_DIR "/daedalus/styles.d"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    const QList<DaedalusStyle> styles = perByte(text, styleDaedalusText(text, testWords()));

    const QByteArray p = piece.toUtf8();
    qsizetype at = -1;
    // Finds the (occurrence+1)-th match. at starts at -1 so the first search begins at byte 0, and
    // each later search begins one byte past the previous hit. For occurrence 1 this takes the
    // second match.
    for (int i = 0; i <= occurrence; ++i) {
        at = text.indexOf(p, at + 1);
        QVERIFY2(at >= 0, qPrintable(piece));
    }
    // Every byte of the piece is checked, so a run that splits the piece or ends early also fails.
    for (int i = 0; i < p.size(); ++i)
        QVERIFY2(styles[at + i] == style,
                 qPrintable(QStringLiteral("%1: byte %2 has style %3").arg(piece).arg(i).arg(int(styles[at + i]))));
}

void TstDaedalusLexer::runsCoverTextWithoutGaps()
{
    // Mixes LF and CRLF breaks, a block comment spanning an empty line, a string with no closing
    // quote, and a trailing line comment.
    const QByteArray text = "x = 1; /* open\n\nstill */ y\r\n\"unterminated\n// end";
    const QList<StyleRun> runs = styleDaedalusText(text, testWords());
    int pos = 0;
    for (const StyleRun& r : runs) {
        // Runs must come in order, touch one another and be non-empty. Together with the size
        // check below, they tile the text exactly.
        QCOMPARE(r.start, pos);
        QVERIFY(r.length > 0);
        pos += r.length;
    }
    QCOMPARE(pos, int(text.size()));
    const QList<DaedalusStyle> s = perByte(text, runs);
    // The empty line inside the block comment and its breaks are comment.
    QCOMPARE(s[text.indexOf("\n\n") + 1], DaedalusStyle::Comment);
    // An unterminated string stops at the end of its line.
    QCOMPARE(s[text.indexOf("// end")], DaedalusStyle::Comment);
    // The unterminated string still styles its own line as string, while the next line is
    // independent of it.
    QCOMPARE(s[text.indexOf("unterminated")], DaedalusStyle::String);

    // The quote closes a string; what follows is code again.
    const QByteArray line = "s = \"a // b\"; // c";
    const QList<DaedalusStyle> t = perByte(line, styleDaedalusText(line, testWords()));
    // The closing quote belongs to the string run, and the semicolon right after it is a symbol.
    QCOMPARE(t[line.indexOf("\";")], DaedalusStyle::String);
    QCOMPARE(t[line.indexOf("\";") + 1], DaedalusStyle::Symbol);
    QCOMPARE(t[line.indexOf("// c")], DaedalusStyle::Comment);
}

void TstDaedalusLexer::restartAtLineMatchesWholeText()
{
    QFile f(QStringLiteral(VX_TEST_DATA_DIR "/daedalus/styles.d"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    const DaedalusWordLists words = testWords();
    const QList<DaedalusStyle> whole = perByte(text, styleDaedalusText(text, words));

    // Style line by line, keeping the end state of each line, then restart in the middle of
    // the block comment with the state stored for the line before.
    const QList<QByteArray> lines = text.split('\n');
    QList<DaedalusLineState> endStates;
    DaedalusLineState st = DaedalusLineState::Normal;
    for (const QByteArray& l : lines) {
        // Only the returned end state is kept here; the runs of each line are thrown away.
        QList<StyleRun> runs;
        st = styleDaedalusLine(l, st, words, runs);
        endStates.append(st);
    }
    int blockLine = 0;
    while (!lines[blockLine].startsWith("/* a block"))
        ++blockLine;
    // The block comment opened on this line is still open at its end, and it is closed by the end
    // of the line two further on.
    QCOMPARE(endStates[blockLine], DaedalusLineState::SlashStarComment);
    QCOMPARE(endStates[blockLine + 2], DaedalusLineState::Normal);

    int offset = 0;
    for (int i = 0; i <= blockLine; ++i)
        offset += int(lines[i].size()) + 1;
    QList<StyleRun> runs;
    // Restarts with the state stored after line blockLine+1, which is the line before the one
    // being styled.
    styleDaedalusLine(lines[blockLine + 2], endStates[blockLine + 1], words, runs);
    const QList<DaedalusStyle> restarted = perByte(lines[blockLine + 2], runs);
    // Byte offset of line blockLine+2 in the whole text, so byte i of the restarted line is
    // compared with the same byte of the full styling.
    const int lineStart = offset + int(lines[blockLine + 1].size()) + 1;
    for (int i = 0; i < restarted.size(); ++i)
        QCOMPARE(restarted[i], whole[lineStart + i]);
}

void TstDaedalusLexer::keywordsAndLists()
{
    const DaedalusWordLists w = testWords();
    // The built-in keyword list has 31 entries.
    QCOMPARE(DaedalusWordLists::Keywords().size(), 31);
    QCOMPARE(w.classify("while"), DaedalusStyle::Keyword);
    QCOMPARE(w.classify("ReTuRn"), DaedalusStyle::Keyword);
    // "false" matches the constant FALSE, because classify ignores letter case.
    QCOMPARE(w.classify("false"), DaedalusStyle::Constant);
    QCOMPARE(w.classify("ai_output"), DaedalusStyle::Object);
    QCOMPARE(w.classify("Fisher"), DaedalusStyle::Identifier);
    // FALSE appears in both lists but is counted only among the constants, leaving three objects.
    QCOMPARE(w.objectCount(), 3);  // FALSE went to the constants only

    // Words run over "-", "?" and "!" as well; "return;" splits at the semicolon.
    QList<StyleRun> runs;
    styleDaedalusLine("return; a-b?c!", DaedalusLineState::Normal, w, runs);
    // The runs are return (0,6), ";" (6,1), the blank at byte 7, and "a-b?c!" (8,6). The blank's
    // run is not checked, but the gap-free tiling puts it at 7 with length 1.
    QCOMPARE(runs.size(), 4);
    QCOMPARE(runs[0], (StyleRun{0, 6, DaedalusStyle::Keyword}));
    QCOMPARE(runs[1], (StyleRun{6, 1, DaedalusStyle::Symbol}));
    QCOMPARE(runs[3], (StyleRun{8, 6, DaedalusStyle::Identifier}));

    // A non-ASCII letter stays inside its word.
    runs.clear();
    styleDaedalusLine(QStringLiteral("Müller = 1").toUtf8(), DaedalusLineState::Normal, w, runs);
    // "Müller" is 7 bytes in UTF-8 because ü takes two, so the whole word forms one identifier run
    // of 7 bytes.
    QCOMPARE(runs[0], (StyleRun{0, 7, DaedalusStyle::Identifier}));
}

void TstDaedalusLexer::shippedListsAreDisjointAndLoad()
{
    // Reads the word list files shipped in the resources folder; readWordListFile reports success
    // through ok.
    const QString folder = QStringLiteral(VX_RESOURCES_DIR "/data/");
    bool ok = false;
    const QStringList constants = readWordListFile(folder + "daedalus_constants.txt", &ok);
    QVERIFY(ok);
    const QStringList objects = readWordListFile(folder + "daedalus_objects.txt", &ok);
    QVERIFY(ok);
    const QStringList completion = readWordListFile(folder + "daedalus_completion.txt", &ok);
    QVERIFY(ok);
    // The game's identifiers and those of the common script packages, thousands of them.
    QVERIFY(constants.size() > 5000);
    QVERIFY(objects.size() > 5000);
    QVERIFY(completion.size() > 20000);
    // Counts completion entries that begin with the prefix, ignoring letter case.
    auto withPrefix = [&](const char* prefix) {
        return std::count_if(completion.cbegin(), completion.cend(),
                             [&](const QString& w) { return w.startsWith(QLatin1String(prefix), Qt::CaseInsensitive); });
    };
    for (const char* prefix : {"ItMw_", "NAME_", "AIV_", "ZS_", "MEM_", "AI_", "B_", "TA_"})
        QVERIFY2(withPrefix(prefix) > 50, prefix);

    // The set is seeded with the keywords. A list word equal to a keyword, present in both lists,
    // or repeated in one list therefore fails the check in the loop below.
    QSet<QString> seen;
    for (const QString& k : DaedalusWordLists::Keywords())
        seen.insert(k);
    for (const QStringList* list : {&constants, &objects}) {
        for (const QString& w : *list) {
            // Matched on words with a to z upper-cased; other letters stay as they are.
            QString upper = w;
            // Upper-cases only a to z by subtracting 32 from the code unit, for example 'a' 0x61
            // to 'A' 0x41. The check below requires every stored word to be in that form already,
            // so "Value_Käse" must be stored as "VALUE_KäSE".
            for (QChar& c : upper)
                if (c >= u'a' && c <= u'z')
                    c = QChar(c.unicode() - 32);
            QCOMPARE(w, upper);
            QVERIFY2(!seen.contains(w), qPrintable(w));
            seen.insert(w);
        }
    }
    QVERIFY(completion.contains(QStringLiteral("AI_Output")));
    QVERIFY(completion.contains(QStringLiteral("B_GivePlayerXP")));

    DaedalusWordLists w;
    // Loads the same folder; classify then matches the stored upper-cased words regardless of
    // letter case.
    QVERIFY(w.loadFromFolder(folder));
    QCOMPARE(w.classify("AI_Output"), DaedalusStyle::Object);
    QCOMPARE(w.classify("ZS_Talk"), DaedalusStyle::Object);
    QCOMPARE(w.classify("TA_Stand_ArmsCrossed"), DaedalusStyle::Object);
    QCOMPARE(w.classify("C_Npc"), DaedalusStyle::Object);
    QCOMPARE(w.classify("ATR_HITPOINTS_MAX"), DaedalusStyle::Constant);
    QCOMPARE(w.classify("AIV_ATTACKREASON"), DaedalusStyle::Constant);
    QCOMPARE(w.classify("ItMw_1h_Vlk_Dagger"), DaedalusStyle::Constant);
    // classify takes the UTF-8 bytes of the word, so the non-ASCII letter is matched as bytes.
    QCOMPARE(w.classify(QStringLiteral("Value_Käse").toUtf8()), DaedalusStyle::Constant);
    QCOMPARE(w.classify("MEM_ReadIntArray"), DaedalusStyle::Object);
    QVERIFY(completion.contains(QStringLiteral("Value_Käse")));
    QVERIFY(completion.contains(QStringLiteral("MEM_ReadIntArray")));
    QCOMPARE(w.classify("self"), DaedalusStyle::Keyword);

    DaedalusWordLists missing;
    // A failed load returns false, but the built-in keywords still classify; every other word
    // falls back to Identifier.
    QVERIFY(!missing.loadFromFolder(QStringLiteral("/nonexistent/")));
    QCOMPARE(missing.classify("AI_Output"), DaedalusStyle::Identifier);
    QCOMPARE(missing.classify("func"), DaedalusStyle::Keyword);
}

void TstDaedalusLexer::extensionTable_data()
{
    // The highlight and autoCompletor columns are compared with the High* and Auto* constants as
    // ints.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("highlight");
    QTest::addColumn<int>("autoCompletor");
    QTest::addColumn<bool>("changesEditor");

    QTest::newRow("Script.D") << "Script.D" << HighGothic << AutoGothic << true;
    QTest::newRow("src") << "Gothic.src" << HighGothic << AutoGothic << true;
    QTest::newRow("zen") << "world.ZEN" << HighGothic << AutoGothic << true;
    // A name with no extension, or one ending in a dot, leaves the editor unchanged. An unknown
    // extension such as .txt selects HighNone but still changes the editor.
    QTest::newRow("no extension") << "Makefile" << HighNone << AutoNone << false;
    QTest::newRow("lone dot") << "name." << HighNone << AutoNone << false;
    QTest::newRow("unknown") << "notes.txt" << HighNone << AutoNone << true;
    QTest::newRow(".dpr") << "a.dpr" << HighNone << AutoNone << true;
    QTest::newRow(".pdr") << "a.pdr" << HighFreePascal << AutoNone << true;
    QTest::newRow(".inc") << "a.inc" << HighFreePascal << AutoNone << true;
    QTest::newRow(".cgi") << "a.cgi" << HighNone << AutoNone << true;
    QTest::newRow(".cqi") << "a.cqi" << HighPerl << AutoNone << true;
    QTest::newRow(".hh") << "x.hh" << HighCpp << AutoNone << true;
    QTest::newRow(".php3") << "x.php3" << HighPHP << AutoNone << true;
    // Extensions match regardless of letter case.
    QTest::newRow(".xslt") << "x.XSLT" << HighXML << AutoNone << true;
    QTest::newRow(".vm") << "Gothic.vm" << HighIni << AutoNone << true;
    QTest::newRow(".ini") << "Gothic.INI" << HighIni << AutoNone << true;
    QTest::newRow(".sh") << "run.sh" << HighUnixShell << AutoNone << true;
    // Only the text after the last dot counts as the extension.
    QTest::newRow("dots in name") << "my.file.py" << HighPython << AutoNone << true;
}

void TstDaedalusLexer::extensionTable()
{
    QFETCH(QString, fileName);
    QFETCH(int, highlight);
    QFETCH(int, autoCompletor);
    QFETCH(bool, changesEditor);
    const HighlighterChoice c = highlighterForFileName(fileName);
    QCOMPARE(c.highlight, highlight);
    QCOMPARE(c.autoCompletor, autoCompletor);
    QCOMPARE(c.changesEditor, changesEditor);
}

void TstDaedalusLexer::menuNames()
{
    // Maps a highlighter index to the object name of its menu item.
    QCOMPARE(highlighterMenuItemName(HighNone), QStringLiteral("MenuItem79"));
    QCOMPARE(highlighterMenuItemName(HighGothic), QStringLiteral("MenuItem80"));
    QCOMPARE(highlighterMenuItemName(HighPython), QStringLiteral("MenuItem95"));
    QCOMPARE(highlighterMenuItemName(HighIni), QStringLiteral("MenuItem159"));
    // An index outside the highlighters gets the same name as HighNone.
    QCOMPARE(highlighterMenuItemName(42), QStringLiteral("MenuItem79"));
    QList<int> order = highlighterMenuOrder();
    QCOMPARE(order.size(), HighCount);
    // After sorting, the order must equal 0 to HighCount-1, so highlighterMenuOrder lists each
    // highlighter exactly once.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < HighCount; ++i)
        QCOMPARE(order[i], i);
}

QTEST_GUILESS_MAIN(TstDaedalusLexer)
#include "tst_daedalus_lexer.moc"
