#include "analysis/spell_background.h"
#include "analysis/spell_lexer.h"
#include "analysis/spell_line_states.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <atomic>

using namespace vx;

// Whether a line starts inside a block comment: the byte scanner of one stretch, the states
// kept for a text that changes, and the words of a text handed over in pieces to a thread.
class SpellLineStatesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stretchEndsInComment_data();
    void stretchEndsInComment();
    void randomTextsAgreeWithTheLexer();
    void statesFollowEdits_data();
    void statesFollowEdits();
    void budgetSplitsALongWalk();
    void aChangeThatOpensNothingIsReadOnce();
    void aSecondChangeBeforeTheWalkedLines();
    void wordsOfPiecesInBackground();
    void largePiecesAgreeWithTheLexer_data();
    void largePiecesAgreeWithTheLexer();
    void stopEndsThePieceBeingSplit();
};

namespace {

// Whether the line after line `line` (1-based) starts in a block comment, by the word lexer
// over the whole text from its start: what the states must agree with.
bool lexerOpenAfterLine(const QByteArray& text, int line)
{
    bool open = false;
    spellWords(QString::fromUtf8(text), SpellParts{}, 1, line, false, &open);
    return open;
}

// A text with lines as the editor counts them (CR LF, LF and a CR alone each end one).
class TextLines : public SpellLineSource {
public:
    explicit TextLines(QByteArray text = {}) { set(std::move(text)); }

    void set(QByteArray text)
    {
        text_ = std::move(text);
        starts_ = {0};
        for (qsizetype i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n')))
                starts_.append(i + 1);
        }
    }
    const QByteArray& text() const { return text_; }

    int lineCount() const override { return int(starts_.size()); }
    qint64 lineStart(int line) const override { return line >= starts_.size() ? text_.size() : starts_.at(line); }
    int lineAt(qint64 position) const override
    {
        return int(std::upper_bound(starts_.cbegin(), starts_.cend(), position) - starts_.cbegin()) - 1;
    }
    QByteArrayView bytes(qint64 from, qint64 to) const override
    {
        ++reads;
        read += to - from;
        return QByteArrayView(text_).sliced(from, to - from);
    }

    // Edits as the editor reports them: the line the change starts in (as the text now is)
    // and how many lines came or went.
    std::pair<int, int> insert(qsizetype at, const QByteArray& what)
    {
        const int before = lineCount();
        QByteArray t = text_;
        t.insert(at, what);
        set(t);
        return {lineAt(at), lineCount() - before};
    }
    std::pair<int, int> remove(qsizetype at, qsizetype n)
    {
        const int before = lineCount();
        QByteArray t = text_;
        t.remove(at, n);
        set(t);
        return {lineAt(at), lineCount() - before};
    }

    mutable int reads = 0;
    mutable qint64 read = 0;

private:
    QByteArray text_;
    QList<qint64> starts_;
};

// Pieces a random script is made of: every delimiter the comments and strings know.
QByteArray randomText(QRandomGenerator& r, int pieces)
{
    static const QList<QByteArray> parts{"/*", "*/", "//", "\"", "*", "/", "word", " ", "\r\n", "\n", "\r",
                                         "\xC3\xA9", "x = 1;", "/*/", "**/", "\r\n\r\n"};
    QByteArray t;
    for (int i = 0; i < pieces; ++i)
        t += parts.at(int(r.bounded(quint32(parts.size()))));
    return t;
}

// The state at the start of `line` (0-based), asked for with `budget` bytes a time until known.
bool askUntilKnown(SpellLineStates& states, const TextLines& text, int line, qint64 budget)
{
    for (int round = 0; round < 100000; ++round) {
        qint64 left = budget;
        if (const std::optional<bool> open = states.blockCommentAt(text, line, left))
            return *open;
    }
    qFatal("the state was never known");
    return false;
}

}  // namespace

void SpellLineStatesTest::stretchEndsInComment_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("open");   // at the start
    QTest::addColumn<bool>("after");  // at the end

    QTest::newRow("a comment opens") << QByteArray("x /* a\r\n") << false << true;
    QTest::newRow("and closes") << QByteArray("x /* a */ b\r\n") << false << false;
    QTest::newRow("in a line comment") << QByteArray("x // /* a\r\n") << false << false;
    QTest::newRow("in a string") << QByteArray("x = \"/* a\";\r\n") << false << false;
    QTest::newRow("a string ends with its line") << QByteArray("x = \"abc\r\n/* a\r\n") << false << true;
    QTest::newRow("a string ends with a lone CR") << QByteArray("\"abc\r/* a\r") << false << true;
    QTest::newRow("its own star does not close it") << QByteArray("/*/ a\n") << false << true;
    QTest::newRow("empty comment") << QByteArray("/**/\n") << false << false;
    QTest::newRow("stars before the end") << QByteArray("/* a **/ b\n") << false << false;
    QTest::newRow("closes on a later line") << QByteArray("x\r\n a */ b\r\n") << true << false;
    QTest::newRow("a quote inside a comment is no string") << QByteArray("\" */ /* \"\r\n") << true << true;
    QTest::newRow("star and slash apart") << QByteArray("a * / b\r\n") << true << true;
    QTest::newRow("letters beyond ASCII") << QByteArray("\xC5\x99" "eka /* \xC3\xA9\r\n") << false << true;
    QTest::newRow("slash at the very end") << QByteArray("a /") << false << false;
    QTest::newRow("long run without delimiters")
        << QByteArray(QByteArray(5000, 'a') + "/*" + QByteArray(5000, 'b') + "*" + QByteArray(40, 'c') + "*/")
        << false << false;
}

void SpellLineStatesTest::stretchEndsInComment()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, open);
    QFETCH(bool, after);
    QCOMPARE(spellBlockCommentOpenAfter(text, open), after);
    if (!open)
        QCOMPARE(lexerOpenAfterLine(text, 1 << 30), after);
}

void SpellLineStatesTest::randomTextsAgreeWithTheLexer()
{
    QRandomGenerator r(65);
    for (int round = 0; round < 400; ++round) {
        const QByteArray text = randomText(r, 1 + int(r.bounded(200u)));
        QCOMPARE(spellBlockCommentOpenAfter(text, false), lexerOpenAfterLine(text, 1 << 30));
        // And from a comment opened before it.
        QCOMPARE(spellBlockCommentOpenAfter(text, true), lexerOpenAfterLine("/*\n" + text, 1 << 30));
    }
}

void SpellLineStatesTest::statesFollowEdits_data()
{
    QTest::addColumn<int>("pointLines");
    QTest::addColumn<int>("pointBytes");
    QTest::addColumn<int>("budget");
    QTest::newRow("points every 4 lines") << 4 << 1000000 << (1 << 30);
    QTest::newRow("points every 64 bytes") << 1000 << 64 << (1 << 30);
    QTest::newRow("a few bytes a question") << 8 << 200 << 50;
}

// Random edits of a random text, each followed by questions for random lines: every answer is
// what the lexer says over the whole text.
void SpellLineStatesTest::statesFollowEdits()
{
    QFETCH(int, pointLines);
    QFETCH(int, pointBytes);
    QFETCH(int, budget);
    QRandomGenerator r(2115);
    for (int run = 0; run < 30; ++run) {
        TextLines text(randomText(r, 600));
        SpellLineStates states(pointLines, pointBytes);
        for (int step = 0; step < 40; ++step) {
            const int questions = int(r.bounded(4u));
            for (int q = 0; q < questions; ++q) {
                const int line = int(r.bounded(quint32(text.lineCount())));
                const bool expected = line == 0 ? false : lexerOpenAfterLine(text.text(), line);
                QCOMPARE(askUntilKnown(states, text, line, budget), expected);
            }
            const qsizetype at = qsizetype(r.bounded(quint32(text.text().size() + 1)));
            std::pair<int, int> change;
            if (r.bounded(2u) == 0 || text.text().isEmpty()) {
                change = text.insert(at, randomText(r, 1 + int(r.bounded(12u))));
            } else {
                const qsizetype n = std::min<qsizetype>(text.text().size() - at, 1 + r.bounded(40u));
                change = text.remove(std::min(at, text.text().size() - 1), std::max<qsizetype>(n, 1));
            }
            states.changed(change.first, change.second);
        }
    }
}

void SpellLineStatesTest::budgetSplitsALongWalk()
{
    // 20,000 lines; a comment opens on line 3 and never closes.
    QByteArray t = "a\nb\n/* c\n";
    for (int i = 0; i < 20000; ++i)
        t += "some text \"with\" words\n";
    TextLines text(t);
    SpellLineStates states(100, 1 << 20);
    qint64 budget = 64 * 1024;
    QVERIFY(!states.blockCommentAt(text, 19000, budget));  // more than the budget to read
    QVERIFY(budget <= 0);
    int rounds = 1;
    std::optional<bool> open;
    while (!open) {
        budget = 64 * 1024;
        open = states.blockCommentAt(text, 19000, budget);
        ++rounds;
    }
    QVERIFY(*open);
    // Every round went on where the one before stopped: nothing was read twice.
    QVERIFY(rounds > 4);
    QVERIFY(text.read <= text.lineStart(19000) + 100 * 30);
    // Known lines are not read again.
    const qint64 readBefore = text.read;
    budget = 1;
    QCOMPARE(states.blockCommentAt(text, 18900, budget), std::optional<bool>(true));
    QVERIFY(text.read - readBefore < 100 * 30);
}

void SpellLineStatesTest::aChangeThatOpensNothingIsReadOnce()
{
    QByteArray t;
    for (int i = 0; i < 50000; ++i)
        t += "x = \"text\"; // words\n";
    TextLines text(t);
    SpellLineStates states(256, 1 << 20);
    const int last = text.lineCount() - 1;
    QCOMPARE(askUntilKnown(states, text, last, qint64(1) << 40), false);
    const std::size_t points = states.pointCount();
    QVERIFY(points > 100);

    // A letter typed near the top, and a line added: the walk to the end reads from the point
    // before the change to the first one after it, and no further.
    std::pair<int, int> change = text.insert(text.lineStart(10) + 3, "q");
    states.changed(change.first, change.second);
    change = text.insert(text.lineStart(20), "new line\n");
    states.changed(change.first, change.second);
    QCOMPARE(change.second, 1);
    text.read = 0;
    QCOMPARE(askUntilKnown(states, text, last + 1, qint64(1) << 40), lexerOpenAfterLine(text.text(), last + 1));
    QVERIFY2(text.read < 2 * 256 * 25, qPrintable(QString::number(text.read)));
    QCOMPARE(states.heldPointCount(), states.pointCount());

    // A comment opened near the top changes every line after it: the walk goes to the end.
    change = text.insert(text.lineStart(30), "/*");
    states.changed(change.first, change.second);
    text.read = 0;
    QCOMPARE(askUntilKnown(states, text, last + 1, qint64(1) << 40), true);
    QVERIFY(text.read > t.size() / 2);
}

// A comment opened near the top, the lines after it walked half way, then a change between
// the two that opens nothing: the lines beyond those walked are still inside the comment.
void SpellLineStatesTest::aSecondChangeBeforeTheWalkedLines()
{
    TextLines text(QByteArray("x = 1;\n").repeated(2000));
    SpellLineStates states(16, 1 << 20);
    QCOMPARE(askUntilKnown(states, text, 1999, qint64(1) << 40), false);
    std::pair<int, int> change = text.insert(text.lineStart(100), "/*");
    states.changed(change.first, change.second);
    QCOMPARE(askUntilKnown(states, text, 500, qint64(1) << 40), true);
    change = text.insert(text.lineStart(300), "y");
    states.changed(change.first, change.second);
    QCOMPARE(askUntilKnown(states, text, 1999, qint64(1) << 40), true);
    QCOMPARE(askUntilKnown(states, text, 700, qint64(1) << 40), true);
    // Closed again far below: the lines after it are code again.
    change = text.insert(text.lineStart(1500), "*/");
    states.changed(change.first, change.second);
    QCOMPARE(askUntilKnown(states, text, 1999, qint64(1) << 40), false);
    QCOMPARE(askUntilKnown(states, text, 1499, qint64(1) << 40), true);
}

void SpellLineStatesTest::wordsOfPiecesInBackground()
{
    // Lines 1..9; a comment opens on line 2 (before the first line wanted) and closes on
    // line 5; the pieces break the text at line starts.
    const QList<QByteArray> lines{"code one\r\n",    "x /* alpha\r\n",  "beta gamma\r\n", "delta\r\n",
                                  "eps */ zeta\r\n", "\"eta theta\"\r\n", "beta iota\r\n", "kappa\r\n",
                                  "lambda"};
    SpellParts parts;
    parts.blockComments = true;
    parts.strings = true;
    SpellWordsInBackground words(parts, 3, 7, false);
    QByteArray piece;
    int pieceLine = 1;
    for (int line = 1; line <= 9; ++line) {
        piece += lines.at(line - 1);
        if (line == 3 || line == 6 || line == 9) {
            QTRY_VERIFY_WITH_TIMEOUT(words.wantsPiece(), 30000);
            words.addPiece(pieceLine, piece);
            piece.clear();
            pieceLine = line + 1;
        }
    }
    QVERIFY(!words.finished());
    words.endOfText();
    QTRY_VERIFY(words.finished());
    QCOMPARE(words.words(), (QStringList{"beta", "gamma", "delta", "eps", "eta", "theta"}));
    QCOMPARE(words.bytesDone(), qint64(lines.join().size()));

    // Starting inside a comment, from a later line.
    SpellWordsInBackground rest(parts, 4, 4, true);
    rest.addPiece(4, "delta */ omega\r\n");
    rest.endOfText();
    QTRY_VERIFY(rest.finished());
    QCOMPARE(rest.words(), QStringList{"delta"});
}

void SpellLineStatesTest::largePiecesAgreeWithTheLexer_data()
{
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("one long line") << QByteArray(" ");
}

void SpellLineStatesTest::largePiecesAgreeWithTheLexer()
{
    // Pieces of a megabyte and more are split a stretch at a time: block comments and lines
    // go on across the stretches as across the pieces.
    QFETCH(QByteArray, lineBreak);
    QByteArray text;
    for (int line = 1; text.size() < (3 << 20); ++line) {
        QByteArray l = "code" + QByteArray::number(line) + " \"str" + QByteArray::number(line % 977) + "\"";
        if (line % 5000 == 17)
            l += " /* open" + QByteArray::number(line);
        if (line % 5000 == 4711)
            l += " shut" + QByteArray::number(line) + " */";
        if (line % 3 == 0)
            l += " // note" + QByteArray::number(line % 1013);
        text += l + lineBreak;
    }
    const SpellParts parts = SpellParts::all();
    const QString whole = QString::fromUtf8(text);
    QList<std::pair<int, int>> ranges{{1, 1 << 30}};
    if (lineBreak != " ")
        ranges.append({40000, 90000});
    for (const auto& [first, last] : ranges) {
        QStringList expected;
        QSet<QString> seen;
        for (const SpellWord& w : spellWords(whole, parts, first, last)) {
            if (!seen.contains(w.text)) {
                seen.insert(w.text);
                expected.append(w.text);
            }
        }
        QVERIFY(expected.size() > 1000);
        // In pieces of whole lines (lines 1 to 1999 and the rest, over a megabyte), or in one.
        SpellWordsInBackground words(parts, first, last, false);
        if (lineBreak == " ") {
            words.addPiece(1, text);
        } else {
            qsizetype at = 0;
            for (int line = 1; line < 2000; ++line)
                at = text.indexOf(lineBreak, at) + lineBreak.size();
            words.addPiece(1, text.first(at));
            words.addPiece(2000, text.sliced(at));
        }
        words.endOfText();
        QTRY_VERIFY_WITH_TIMEOUT(words.finished(), 20000);
        QCOMPARE(words.words(), expected);
        QCOMPARE(words.bytesDone(), qint64(text.size()));
    }
}

void SpellLineStatesTest::stopEndsThePieceBeingSplit()
{
    // A piece of many stretches; the stop comes as the first of them is split: no other one
    // is split after it.
    QByteArray piece;
    for (int line = 1; piece.size() < (4 << 20); ++line)
        piece += "hello world the sword smith says hello world wrd" + QByteArray::number(line) + "\r\n";
    std::atomic<int> stretches = 0;
    SpellWordsInBackground::setSplitObserverForTesting([&](SpellWordsInBackground& w) {
        ++stretches;
        w.stop();
    });
    const auto observed = qScopeGuard([] { SpellWordsInBackground::setSplitObserverForTesting({}); });
    {
        SpellWordsInBackground words(SpellParts::all(), 1, 1 << 30, false);
        words.addPiece(1, piece);
        words.endOfText();
        QTRY_VERIFY(stretches > 0);
    }
    QCOMPARE(stretches.load(), 1);

    // Without a stop the same piece goes through all of them.
    stretches = 0;
    SpellWordsInBackground::setSplitObserverForTesting([&](SpellWordsInBackground&) { ++stretches; });
    SpellWordsInBackground words(SpellParts::all(), 1, 1 << 30, false);
    words.addPiece(1, piece);
    words.endOfText();
    QTRY_VERIFY_WITH_TIMEOUT(words.finished(), 20000);
    QVERIFY2(stretches > 10, qPrintable(QString::number(stretches.load())));
    QCOMPARE(words.bytesDone(), qint64(piece.size()));
}

QTEST_GUILESS_MAIN(SpellLineStatesTest)
#include "tst_spell_line_states.moc"
