/*
 * Checks editor helpers: font size stepping, hover hint text, height and kind, bookmark tracking
 * across edits, UTF-8 character stepping and whole-word search. BookmarkList keeps a set of marked
 * lines plus the line marked most recently. Its linesInserted and linesRemoved calls shift or drop
 * marks the way the text moves, and nthLine numbers marks from the top. HintText, HintHeight and
 * HintDeclaration build the hover hint from a HintSymbol and a set of labels.
 * FindWholeWordIgnoringCase returns the character offset of a match, or -1.
 */
#include "editor/definition_lookup.h"
#include "editor/editor_events.h"
#include "editor/hover_hint.h"

#include <QtTest>

using namespace vx;

class TstEditorEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fontSizeBounds_data();
    void fontSizeBounds();
    void hint_data();
    void hint();
    void hintKinds();
    void bookmarkToggle();
    void bookmarksFollowLineEdits();
    void numberedJumpsCountFromTheTop();
    void completionCharacterSteps();
    void wholeWords_data();
    void wholeWords();
};

void TstEditorEvents::fontSizeBounds_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("result");
    // Stepping stays between 2 and 110 inclusive; a step past either bound leaves the size at the
    // bound.
    QTest::newRow("2 minus") << 2 << -1 << 2;
    QTest::newRow("3 minus") << 3 << -1 << 2;
    QTest::newRow("2 plus") << 2 << 1 << 3;
    QTest::newRow("110 plus") << 110 << 1 << 110;
    QTest::newRow("109 plus") << 109 << 1 << 110;
    QTest::newRow("110 minus") << 110 << -1 << 109;
    QTest::newRow("10 plus") << 10 << 1 << 11;
}

void TstEditorEvents::fontSizeBounds()
{
    QFETCH(int, size);
    QFETCH(int, step);
    QFETCH(int, result);
    QCOMPARE(SteppedFontSize(size, step), result);
}

void TstEditorEvents::hint_data()
{
    QTest::addColumn<bool>("declared");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");

    // The expected text has labelled sections: kind and declaration, then an optional description,
    // then folder and file name, separated by blank lines.
    const QString decl = QStringLiteral("Function:\nfunc void B_GivePlayerXP (var int add_xp)");
    const QString file = QStringLiteral("\n\nFile:\n/mod/Story/B_GivePlayerXP.d");
    QTest::newRow("declared, no description") << true << QString() << decl + file << 150;
    QTest::newRow("declared, 300 bytes")
        << true << QString(300, QLatin1Char('x')) << decl + "\n\nDescription:\n" + QString(300, 'x') + file << 300;
    // Heights are 150 with no description, 210 for 10 bytes and 300 for 300 bytes.
    QTest::newRow("declared, 10 bytes")
        << true << QStringLiteral("0123456789") << decl + "\n\nDescription:\n0123456789" + file << 210;
    // 150 copies of ä are 300 bytes in UTF-8, so the height matches the 300-byte row rather than
    // 150 characters.
    QTest::newRow("declared, multi-byte counts bytes")
        << true << QString(150, QChar(0x00E4)) << decl + "\n\nDescription:\n" + QString(150, QChar(0x00E4)) + file
        << 300;
    // Without a declaration the hint is only the description section, and the height stays 150
    // however long the description is.
    QTest::newRow("undeclared, described")
        << false << QString(500, QLatin1Char('y')) << "Description:\n" + QString(500, 'y') << 150;
    QTest::newRow("nothing known") << false << QString() << QString() << 150;
}

void TstEditorEvents::hint()
{
    QFETCH(bool, declared);
    QFETCH(QString, description);
    QFETCH(QString, text);
    QFETCH(int, height);

    // Fields in order are kind, type, name, parameters, folder and file name, as the expected
    // strings show.
    HintSymbol item{QStringLiteral("func"), QStringLiteral("void"), QStringLiteral("B_GivePlayerXP"),
                    QStringLiteral("(var int add_xp)"), QStringLiteral("/mod/Story/"),
                    QStringLiteral("B_GivePlayerXP.d")};
    const HintTexts texts{QStringLiteral("Function"), QStringLiteral("Description"), QStringLiteral("File")};
    // A null symbol stands for an undeclared word.
    QCOMPARE(HintText(declared ? &item : nullptr, description, texts), text);
    QCOMPARE(HintHeight(declared, description), height);
}

void TstEditorEvents::hintKinds()
{
    // Kinds match regardless of letter case; a word that is not a declaration kind gives -1.
    QCOMPARE(HintKindLine(QStringLiteral("var")), 598);
    QCOMPARE(HintKindLine(QStringLiteral("Const")), 599);
    QCOMPARE(HintKindLine(QStringLiteral("FUNC")), 600);
    QCOMPARE(HintKindLine(QStringLiteral("prototype")), 601);
    QCOMPARE(HintKindLine(QStringLiteral("instance")), 602);
    QCOMPARE(HintKindLine(QStringLiteral("class")), 603);
    QCOMPARE(HintKindLine(QStringLiteral("string")), -1);
    // Without a type the declaration has no double blank.
    QCOMPARE(HintDeclaration({QStringLiteral("instance"), QString(), QStringLiteral("Wolf"),
                              QStringLiteral("(Mst_Default_Wolf)"), {}, {}}),
             QStringLiteral("instance Wolf (Mst_Default_Wolf)"));
}

void TstEditorEvents::bookmarkToggle()
{
    BookmarkList b;
    // toggle returns true when it adds a mark and false when it removes one.
    QVERIFY(b.toggle(5));
    QVERIFY(b.toggle(9));
    QCOMPARE(b.lastLine(), 9);
    QVERIFY(!b.toggle(5));  // removing another mark keeps the coloured line
    QCOMPARE(b.lastLine(), 9);
    QVERIFY(!b.toggle(9));  // removing the last-set one clears it
    QCOMPARE(b.lastLine(), -1);
    QVERIFY(b.lines().isEmpty());
}

void TstEditorEvents::bookmarksFollowLineEdits()
{
    BookmarkList b;
    b.toggle(3);
    b.toggle(10);
    b.toggle(20);  // last set

    // Marks below the insertion point move down by the count. The third argument decides whether
    // the mark on the line itself moves too, so 20 becomes 22 while 10 stays.
    b.linesInserted(10, 2, false);  // Enter twice inside line 10: line 10 stays
    QCOMPARE(b.lines(), (QList<int>{3, 10, 22}));
    QCOMPARE(b.lastLine(), 22);

    b.linesInserted(3, 1, true);  // a line break at the start of line 3 pushes it down
    QCOMPARE(b.lines(), (QList<int>{4, 11, 23}));

    // With {4, 11, 23}, removing 2 lines at 11 moves 23 up to 21 and keeps 11.
    b.linesRemoved(11, 2, false);  // lines 12 and 13 joined into 11
    QCOMPARE(b.lines(), (QList<int>{4, 11, 21}));
    QCOMPARE(b.lastLine(), 21);

    b.linesRemoved(20, 3, true);  // lines 20..22 deleted whole: the last-set mark goes with them
    QCOMPARE(b.lines(), (QList<int>{4, 11}));
    QCOMPARE(b.lastLine(), -1);

    // Zero-count edits leave every mark in place.
    b.linesRemoved(1, 0, true);
    b.linesInserted(1, 0, true);
    QCOMPARE(b.lines(), (QList<int>{4, 11}));
}

void TstEditorEvents::numberedJumpsCountFromTheTop()
{
    // Set in the order 30, 7, 12: the bar's buttons count them from the top of the text.
    BookmarkList b;
    b.toggle(30);
    b.toggle(7);
    b.toggle(12);
    // nthLine is 1-based and ordered by line number, not by the order in which marks were set.
    QCOMPARE(b.nthLine(1), 7);
    QCOMPARE(b.nthLine(2), 12);
    QCOMPARE(b.nthLine(3), 30);
    QCOMPARE(b.nthLine(4), -1);
    QCOMPARE(b.nthLine(0), -1);
    b.linesInserted(1, 25, true);  // marks move with their lines and keep their order
    QCOMPARE(b.nthLine(1), 32);
    b.clear();
    QCOMPARE(b.nthLine(1), -1);
}

void TstEditorEvents::completionCharacterSteps()
{
    // The four characters take 1, 2, 3 and 4 bytes and start at byte offsets 0, 1, 3 and 6, for 10
    // bytes in total.
    const QByteArray line = QStringLiteral("aä€😀").toUtf8();
    QCOMPARE(Utf8CharLengthAt(line, 0), 1);
    QCOMPARE(Utf8CharLengthAt(line, 1), 2);
    QCOMPARE(Utf8CharLengthAt(line, 3), 3);
    QCOMPARE(Utf8CharLengthAt(line, 6), 4);
    QCOMPARE(Utf8CharLengthAt(line, 10), 0);  // beyond the end
    // Cutting at 8 leaves only 2 bytes of the 4-byte character, and the length reports what is
    // there.
    QCOMPARE(Utf8CharLengthAt(line.left(8), 6), 2);  // a cut character gives what is there

    // Removes the whole last character, including both halves of a surrogate pair.
    QCOMPARE(WithoutLastChar(QStringLiteral("ab😀")), QStringLiteral("ab"));
    QCOMPARE(WithoutLastChar(QStringLiteral("aä")), QStringLiteral("a"));
    QCOMPARE(WithoutLastChar(QString()), QString());
}

void TstEditorEvents::wholeWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("offset");

    // "xfoo" and "foo_" are longer words, since the underscore joins the word, so the match is
    // "FOO" at character 10.
    QTest::newRow("longer words are passed over") << "xfoo foo_ FOO" << "foo" << 10;
    QTest::newRow("letter case ignored") << "var int B_FOO;" << "b_foo" << 8;
    // Counting characters, the standalone "Max" starts at 23. The ä counts as one character.
    QTest::newRow("a letter of the games' code page is part of a word")
        << "const int Bär_Max = 1; Max" << "Max" << 23;
    QTest::newRow("digits belong to the word") << "Foo2 Foo" << "Foo" << 5;
    // The digit makes "B_Foo2" a longer word, so there is no whole-word match.
    QTest::newRow("no occurrence") << "B_Foo2();" << "B_Foo" << -1;
    QTest::newRow("empty word") << "abc" << "" << -1;
}

void TstEditorEvents::wholeWords()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(int, offset);
    QCOMPARE(FindWholeWordIgnoringCase(text, word), offset);
}

QTEST_GUILESS_MAIN(TstEditorEvents)
#include "tst_editor_events.moc"
