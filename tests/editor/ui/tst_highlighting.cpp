/*
 * Exercises real editor tabs inside a shown main window: Daedalus and stock colouring, own-name
 * and caret-word indicators, the completion popup, gutter bookmarks, the line-number margin,
 * font-size keys, Ctrl-click links, hover hints and the dialogue context window. Before each slot,
 * init installs the scripted dialogs and creates a fresh TForm1 as the global Form1. After it,
 * cleanup destroys the forms, clears the global Edits list and uninstalls the dialog service, so
 * Edits[0] is always the first tab a slot opens. newTab opens a tab by file name and colours it
 * completely. styleAt and pointOf turn a piece of its text into a Scintilla style or a viewport
 * point.
 */
#include "analysis/ui/dialog_settings_window.h"
#include "analysis/ui/help_panel.h"
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/daedalus_lexer.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/completion_popup.h"
#include "editor/ui/daedalus_highlighter.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_features.h"
#include "editor/ui/editor_highlighter.h"
#include "editor/ui/editor_tabs.h"
#include "support/scripted_dialogs.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <memory>

// Highlighting, completion, links, bookmarks, hints and the dialogue context on real tabs.
class HighlightingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void largeTextsAreOfferedPlainToAssistiveTools();
    // QtTest calls initTestCase once before any test slot, and init and cleanup around each test
    // slot, whatever their place in this list; so the first slot already runs with a shown main
    // window.
    void initTestCase();
    void init();
    void cleanup();

    void daedalusTabIsColouredByClass();
    void largeScriptIsStyledAsItIsShown();
    // Each _data slot adds named rows that the slot of the same name runs once each, reading the
    // columns with QFETCH.
    void ownNameIsMarkedInAnyCase_data();
    void ownNameIsMarkedInAnyCase();
    void ownNameMarksFollowEdits_data();
    void ownNameMarksFollowEdits();
    void caretWordIsMarkedWhereItCanBeSeen();
    void textAfterLoadingFollowsEveryChange();
    void modesFollowTheFileName();
    void menusSetTheActiveTabOnly();
    void completionKeysMoveByWholeCharacters();
    void gutterBookmarksFollowEdits();
    void fontSizeKeysStayInBounds();
    void lineNumbersHaveRoomForTheLargest();
    void ctrlClickGoesToTheDeclaration();
    void hoverHintTextAndHeight();
    void dialogContextWindowAndLabel();

private:
    // Opens a tab in the folder "/mod/" under the given name and returns its editor after a full
    // colouring pass.
    TCodeEditor* newTab(const QString& name, const QString& text = QString());
    // Returns the Scintilla style shared by every byte of the given occurrence of piece, -1 when
    // it is not found, or -2 when its bytes differ in style.
    int styleAt(TCodeEditor* e, const QByteArray& piece, int occurrence = 0);
    // Returns a viewport point just inside the first occurrence of piece, for mouse-link tests.
    QPoint pointOf(TCodeEditor* e, const QString& piece);

    // Owns the main window; the global Form1 points at it from init until cleanup.
    std::unique_ptr<TForm1> form;
    // Owns the dialogue context window; only dialogContextWindowAndLabel creates it, and the
    // global Form5 mirrors it.
    std::unique_ptr<TForm5> form5;
};

// The component's own accessibility counts the characters before the caret at every move and
// repaint; a large text, loaded or grown by typing, is offered without it.
void HighlightingTest::largeTextsAreOfferedPlainToAssistiveTools()
{
    // Counts the text as offered only when Qt hands out an accessible interface for the editor and
    // that interface has a text interface; a null interface counts as not offered.
    const auto offersText = [](TCodeEditor& e) {
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&e);
        return made && made->textInterface() != nullptr;
    };
    TCodeEditor small;
    small.setText(QStringLiteral("func void B_Small () {};\r\n"));
    QVERIFY(offersText(small));

    TCodeEditor grown;
    grown.setText(QStringLiteral("func void B_Grown () {};\r\n"));
    QVERIFY(offersText(grown));
    grown.insertAt(QString(5 << 20, u'a'), 0, 0);
    QVERIFY(!offersText(grown));
    // Even without its text interface, the editor still presents itself as an editable text
    // element.
    QCOMPARE(QAccessible::queryAccessibleInterface(&grown)->role(), QAccessible::EditableText);

    TCodeEditor loaded;
    QVERIFY(offersText(loaded));
    // 200000 copies of a 27-byte CRLF line give 5,400,000 bytes, loaded in one piece.
    const QByteArray text = QByteArray("func void B_Loaded () {};\r\n").repeated(200000);
    // LoadBegin is told the full size first, LoadEnd closes the load with the line-end kind
    // matching the CRLF data, and both load steps must report success.
    loaded.LoadBegin(text.size());
    QVERIFY(loaded.LoadAppend(-1, text));
    QVERIFY(loaded.LoadEnd(TCodeEditor::EolWindows));
    QVERIFY(!offersText(loaded));
}

void HighlightingTest::initTestCase()
{
    // Points the program's folder at the build tree's program directory, so the lists the program
    // reads from there (such as the one holding AI_Output) are found.
    ApplicationFolder = QStringLiteral(VX_PROGRAM_DIR "/");
}

void HighlightingTest::init()
{
    // Installed before the window is created, so dialogs the form opens go through ScriptedDialogs
    // instead of waiting for a user.
    ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    // The code under test reaches the main window through the global Form1, so it must name this
    // instance for the whole slot.
    Form1 = form.get();
    form->resize(700, 500);
    form->move(0, 0);
    form->show();
    // Tests that read visible lines, margin widths or pixel positions need a window that has
    // really been laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void HighlightingTest::cleanup()
{
    // The dialogue window goes before the main window, and each global is nulled as its form dies,
    // so no global keeps pointing at a destroyed form. Clearing Edits makes the next slot's first
    // tab Edits[0] again.
    form5.reset();
    Form5 = nullptr;
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
}

TCodeEditor* HighlightingTest::newTab(const QString& name, const QString& text)
{
    // The extension of name chooses the tab's highlighter and completion, as
    // daedalusTabIsColouredByClass and modesFollowTheFileName check through Edits.
    form->NewFileAuto(QStringLiteral("/mod/"), name);
    TCodeEditor* e = form->ActiveEditor();
    // An empty text leaves the new tab as NewFileAuto made it.
    if (!text.isEmpty())
        e->setTextSilently(text);
    // Styles the whole document now (0 to -1). Scintilla otherwise styles lazily, as text is
    // shown, which largeScriptIsStyledAsItIsShown relies on, so styleAt would read unstyled bytes.
    e->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    return e;
}

int HighlightingTest::styleAt(TCodeEditor* e, const QByteArray& piece, int occurrence)
{
    // Searches the UTF-8 bytes because Scintilla positions are byte offsets; a QString index would
    // be off after any non-ASCII character.
    const QByteArray bytes = e->text().toUtf8();
    qsizetype at = -1;
    // Occurrence n takes n + 1 searches, each starting one byte past the previous hit; at starts
    // at -1 so the first search starts at 0. For example, occurrence 1 of "instance" is its second
    // hit.
    for (int i = 0; i <= occurrence; ++i)
        at = bytes.indexOf(piece, at + 1);
    // A piece that is not found, or that is found fewer times than asked, stops here with -1.
    if (at < 0)
        return -1;
    // Every byte of the piece must have the same style.
    const int style = int(e->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
    // -2 cannot be a style number, so a piece whose bytes are styled apart fails any QCOMPARE
    // against a style.
    for (int i = 1; i < piece.size(); ++i)
        if (int(e->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at + i))) != style)
            return -2;
    return style;
}

QPoint HighlightingTest::pointOf(TCodeEditor* e, const QString& piece)
{
    // Uses the byte offset of the first match plus one, so the point lies inside the word rather
    // than on its left edge; 2 pixels are added to the top of the line. A missing piece gives -1 +
    // 1, the document start.
    const int at = int(e->text().toUtf8().indexOf(piece.toUtf8()));
    return QPoint(int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, at + 1)),
                  int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, at + 1)) + 2);
}

void HighlightingTest::daedalusTabIsColouredByClass()
{
    QFile f(QStringLiteral(VX_TEST_DATA_DIR "/daedalus/styles.d"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The upper-case extension ".D" still gives the Daedalus highlighter and completion, so
    // extension matching ignores letter case.
    TCodeEditor* e = newTab(QStringLiteral("Script.D"), QString::fromUtf8(f.readAll()));
    QCOMPARE(Edits[0].Highlight, vx::HighGothic);
    QCOMPARE(Edits[0].AutoCompletor, vx::AutoGothic);
    // MenuItem80 and MenuItem98 are the highlighter and completion items that
    // menusSetTheActiveTabOnly triggers to set these same two values.
    QVERIFY(form->findChild<QAction*>("MenuItem80")->isChecked());
    QVERIFY(form->findChild<QAction*>("MenuItem98")->isChecked());
    // The shared completion popup is attached to this tab's editor only while the tab's completion
    // is on.
    QCOMPARE(form->SynCompletion1->Editor(), e);

    using S = vx::DaedalusStyle;
    QCOMPARE(styleAt(e, "instance"), int(S::Keyword));
    // A link and "//" inside a string stay string-styled: comment markers inside a string start
    // nothing.
    QCOMPARE(styleAt(e, "\"Visit http://example.org // not a comment\""), int(S::String));
    // Keywords and quotes on a line inside a comment keep the comment style.
    QCOMPARE(styleAt(e, "   if return \"still comment\""), int(S::Comment));
    QCOMPARE(styleAt(e, "(* parenthesis-star comment *)"), int(S::Comment));
    QCOMPARE(styleAt(e, "AI_Output"), int(S::Object));   // from the shipped lists
    QCOMPARE(styleAt(e, "FALSE"), int(S::Constant));
    QCOMPARE(styleAt(e, "42"), int(S::Number));
    QCOMPARE(styleAt(e, "braces"), int(S::Identifier));

    // Daedalus ignores letter case: upper-cased words keep their colours.
    e->setSelection(0, 0, e->lines() - 1, 0);
    form->findChild<QAction*>(QStringLiteral("MenuItem223"))->trigger();
    e->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    QCOMPARE(styleAt(e, "INSTANCE"), int(S::Keyword));
    QCOMPARE(styleAt(e, "AI_OUTPUT"), int(S::Object));
    // Undo brings back the lower-case text that the later styleAt calls search for.
    e->undo();
    e->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);

    // Typing an opening block comment restyles the lines below it.
    e->setCursorPosition(0, 0);
    e->insert(QStringLiteral("/*"));
    e->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    QCOMPARE(styleAt(e, "instance"), int(S::Comment));

    // Colours: the user's keyword colour on the editor background; the shared model moves all lexers.
    const long keyFore = e->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, int(S::Keyword));
    QCOMPARE(vx::TColor(keyFore), Settings.Hight.Keywords);
    QCOMPARE(vx::TColor(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, int(S::Keyword))),
             Settings.ColorBackground);
    // A second tab, opened before the colour change, shows that the change reaches tabs that
    // already exist.
    TCodeEditor* other = newTab(QStringLiteral("Other.d"), QStringLiteral("func"));
    vx::THight h = Settings.Hight;
    h.Keywords = 0x123456;
    // One call on the TDaedalusColors singleton recolours both tabs, with no per-tab call in
    // between.
    TDaedalusColors::instance().SetFromSettings(h);
    QCOMPARE(vx::TColor(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, int(S::Keyword))), vx::TColor(0x123456));
    QCOMPARE(vx::TColor(other->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, int(S::Keyword))),
             vx::TColor(0x123456));
    // Restores the settings colour so later slots do not see the test colour.
    TDaedalusColors::instance().SetFromSettings(Settings.Hight);
    // The tabs share their colours, not their lexer: each editor has its own lexer object.
    QVERIFY(TEditorHighlighter::Of(e)->Lexer() != TEditorHighlighter::Of(other)->Lexer());
}

void HighlightingTest::largeScriptIsStyledAsItIsShown()
{
    // Occurrences of "instance": 0 inside the top comment, 1 a real declaration, 2 inside the
    // bottom comment after 20000 plain lines, 3 a real declaration after it.
    QByteArray script = "/* a comment\r\ninstance InTopComment\r\n*/\r\ninstance Top (C_INFO) {};\r\n";
    for (int i = 0; i < 20000; ++i)
        script += "var int counter; // " + QByteArray::number(i) + "\r\n";
    // A block comment opened far above the last lines.
    script += "/*\r\n";
    for (int i = 0; i < 200; ++i)
        script += "still the comment\r\n";
    script += "instance InBottomComment\r\n*/\r\ninstance Bottom (C_INFO) {};\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Large.d"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written raw as bytes, so the file keeps its CRLF line ends.
    QCOMPARE(f.write(script), script.size());
    f.close();

    form->OpenFile(path, false);
    TCodeEditor* e = form->ActiveEditor();
    QVERIFY(e);
    // The loaded text equals the file byte for byte, CRLF line ends included.
    QCOMPARE(e->text().toUtf8(), script);
    const long length = long(e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    // SCI_GETENDSTYLED is the position up to which Scintilla has styled, so it shows how far
    // styling has gone.
    const auto styledTo = [e] { return long(e->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED)); };
    // Opening styles nothing the window does not show.
    QVERIFY2(styledTo() < length / 10, qPrintable(QString::number(styledTo())));

    using S = vx::DaedalusStyle;
    e->viewport()->repaint();
    QCOMPARE(styleAt(e, "instance", 0), int(S::Comment));
    QCOMPARE(styleAt(e, "instance", 1), int(S::Keyword));
    // Repainting the top and reading its styles still leaves nine tenths of the script unstyled.
    QVERIFY2(styledTo() < length / 10, qPrintable(QString::number(styledTo())));

    // The last lines, once shown, are styled in the state the lines above them left.
    e->setCursorPosition(e->lines() - 1, 0);
    e->ensureLineVisible(e->lines() - 1);
    e->viewport()->repaint();
    QCOMPARE(styleAt(e, "instance", 2), int(S::Comment));
    QCOMPARE(styleAt(e, "instance", 3), int(S::Keyword));
}

using Ranges = QList<QPair<int, int>>;

void HighlightingTest::ownNameIsMarkedInAnyCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ranges>("marked");  // (byte position, length)
    // Each row lists the expected marks as (byte offset, length); the name is 9 bytes long.
    QTest::newRow("alone") << "a Vyxtrelda b" << Ranges{{2, 9}};
    QTest::newRow("any letter case") << "VYXTRELDA vyxtrelda" << Ranges{{0, 9}, {10, 9}};
    QTest::newRow("inside words") << "xVyxtreldaxVYXTRELDAx" << Ranges{{1, 9}, {11, 9}};
    // "äß" is two characters but four UTF-8 bytes; with the space the name starts at byte 5, not
    // 3.
    QTest::newRow("after wider characters") << QString::fromUtf8("äß vyxtrelda") << Ranges{{5, 9}};
    QTest::newRow("at the very end") << "end: Vyxtrelda" << Ranges{{5, 9}};
    // Eight letters are not enough, and a wrong ninth letter is not the name, so no marks.
    QTest::newRow("cut short") << "Vyxtreld vyxtreldx" << Ranges{};
    QTest::newRow("after a stretch without it") << "abcdefghijklmnopVyxtrelda" << Ranges{{16, 9}};
    // Seven bytes come first, so the name starts on byte 7, the last of the first eight bytes.
    QTest::newRow("from the last byte of eight") << "abcdefgvyXTRELDA and on" << Ranges{{7, 9}};
    // Two names back to back form one range of 18 bytes, not two of 9.
    QTest::newRow("one right after another (one range)") << "VyxtreldaVyxtrelda" << Ranges{{0, 18}};
}

void HighlightingTest::ownNameIsMarkedInAnyCase()
{
    QFETCH(QString, text);
    QFETCH(Ranges, marked);
    TCodeEditor* e = newTab(QStringLiteral("Name.d"), text);
    // Both own-name indicators must cover exactly the same ranges.
    QCOMPARE(e->IndicatorRanges(TCodeEditor::IndicatorOwnName), marked);
    QCOMPARE(e->IndicatorRanges(TCodeEditor::IndicatorOwnNameText), marked);
}

void HighlightingTest::ownNameMarksFollowEdits_data()
{
    // One or two edits (the second before the marks follow the first): at a byte position,
    // bytes removed, text inserted.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("at2");  // -1: no second edit
    QTest::addColumn<int>("removed2");
    QTest::addColumn<QString>("inserted2");
    QTest::addColumn<Ranges>("marked");
    const QString dashes(100, u'-');
    const QString xs(50, u'x');
    QTest::newRow("a letter completes it")
        << "xx Vyxtreld yy vyxtrelda" << 11 << 0 << "a" << -1 << 0 << "" << Ranges{{3, 9}, {16, 9}};
    // At its edges: the marks of its first and last letters go with the name, and a letter
    // typed before it makes it whole.
    QTest::newRow("its first letter taken out") << "xx Vyxtrelda yy" << 3 << 1 << "" << -1 << 0 << "" << Ranges{};
    QTest::newRow("its last letter taken out") << "xx Vyxtrelda yy" << 11 << 1 << "" << -1 << 0 << "" << Ranges{};
    QTest::newRow("its first letter replaced") << "xx Vyxtrelda yy" << 3 << 1 << "W" << -1 << 0 << "" << Ranges{};
    QTest::newRow("its last letter replaced") << "xx Vyxtrelda yy" << 11 << 1 << "o" << -1 << 0 << "" << Ranges{};
    QTest::newRow("its first letter typed") << "xx yxtrelda yy" << 3 << 0 << "V" << -1 << 0 << "" << Ranges{{3, 9}};
    QTest::newRow("a letter taken out of it")
        << "a Vyxtrelda b Vyxtrelda" << 5 << 1 << "" << -1 << 0 << "" << Ranges{{13, 9}};
    // Removing the two dashes at byte 4 joins the halves into one name at 0.
    QTest::newRow("two halves joined") << "Vyxt--relda" << 4 << 2 << "" << -1 << 0 << "" << Ranges{{0, 9}};
    // A space at byte 4 breaks the first name; the second moves from 9 to 10.
    QTest::newRow("split apart") << "VyxtreldaVyxtrelda" << 4 << 0 << " " << -1 << 0 << "" << Ranges{{10, 9}};
    // Appending a second name right after the first merges both into one range of 18 bytes.
    QTest::newRow("one more right after it") << "Vyxtrelda" << 9 << 0 << "vyxtrelda" << -1 << 0 << ""
                                             << Ranges{{0, 18}};
    QTest::newRow("pasted lines") << "x" << 0 << 0 << "a vyxtrelda\r\nVYXTRELDA b\r\n" << -1 << 0 << ""
                                  << Ranges{{2, 9}, {13, 9}};
    QTest::newRow("names away from the edit stay")
        << "Vyxtrelda" + QString(1000, u'x') + "Vyxtrelda" << 500 << 0 << "y" << -1 << 0 << ""
        << Ranges{{0, 9}, {1010, 9}};
    QTest::newRow("all of it replaced") << "Vyxtrelda Vyxtrelda" << 0 << 19 << "none" << -1 << 0 << "" << Ranges{};
    QTest::newRow("completed, then text inserted far before it")
        << xs + "Vyxtreld" << 58 << 0 << "a" << 0 << 0 << dashes << Ranges{{150, 9}};
    QTest::newRow("completed, then text removed before it")
        << xs + "Vyxtreld" << 58 << 0 << "a" << 0 << 40 << "" << Ranges{{10, 9}};
}

void HighlightingTest::ownNameMarksFollowEdits()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(int, at2);
    QFETCH(int, removed2);
    QFETCH(QString, inserted2);
    QFETCH(Ranges, marked);
    TCodeEditor* e = newTab(QStringLiteral("Name.d"), text);
    // Sends raw Scintilla edits at byte positions: a delete, then an insert at the same position,
    // so a replacement is two changes. An empty part sends nothing.
    const auto edit = [e](int position, int count, const QString& what) {
        using B = QsciScintillaBase;
        if (count > 0)
            e->SendScintilla(B::SCI_DELETERANGE, static_cast<unsigned long>(position), long(count));
        if (!what.isEmpty())
            e->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(position), what.toUtf8().constData());
    };
    edit(at, removed, inserted);
    // The second edit is sent at once, before the event loop runs, so the marks must cover both
    // edits together.
    if (at2 >= 0)
        edit(at2, removed2, inserted2);
    // Marks may be set later from the event loop, so the first check waits for them.
    QTRY_COMPARE(e->IndicatorRanges(TCodeEditor::IndicatorOwnName), marked);
    QCOMPARE(e->IndicatorRanges(TCodeEditor::IndicatorOwnNameText), marked);
}

// The word under the caret is marked on the lines that can be seen, not through a whole
// large text after every move of the caret; lines scrolled into view get their marks.
void HighlightingTest::caretWordIsMarkedWhereItCanBeSeen()
{
    QStringList lines;
    for (int line = 0; line < 5000; ++line)
        lines.append(QStringLiteral("word%1 shared word").arg(line));
    TCodeEditor* e = newTab(QStringLiteral("Words.d"), lines.join(QStringLiteral("\r\n")));
    // Turns each word-fill range into the line it starts on.
    const auto markedLines = [e] {
        QList<int> l;
        for (const auto& [start, length] : e->IndicatorRanges(TCodeEditor::IndicatorWordFill))
            l.append(int(e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start))));
        return l;
    };
    e->setCursorPosition(0, 8);
    QTRY_COMPARE(e->CaretWord(), QStringLiteral("shared"));
    // The caret's move told and followed: no pass of the editor's is still due.
    const auto due = [e] {
        // Any active QTimer child of the editor counts as pending work; up to 30 seconds are
        // allowed for all of them to stop.
        const QList<QTimer*> timers = e->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [](const QTimer* t) { return t->isActive(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(!due(), 30000);
    QTRY_VERIFY(markedLines().contains(0));
    QList<int> marked = markedLines();
    const int shown = int(e->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    QVERIFY(shown > 5);
    QVERIFY(marked.contains(shown - 1));
    QVERIFY(!marked.contains(4000));
    QVERIFY2(marked.size() < 1000, qPrintable(QString::number(marked.size())));

    // Scrolled far down, the caret staying where it is.
    e->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 4000);
    QTRY_VERIFY(markedLines().contains(4000));
    marked = markedLines();
    QVERIFY(marked.contains(4000 + shown - 1));
    QCOMPARE(e->CaretWord(), QStringLiteral("shared"));
    int line = 0;
    int index = 0;
    e->getCursorPosition(&line, &index);
    QCOMPARE(line, 0);
}

void HighlightingTest::textAfterLoadingFollowsEveryChange()
{
    // The text uses LF line ends only, and reads back exactly as given.
    TCodeEditor* e = newTab(QStringLiteral("Text.d"), QStringLiteral("first line\nsecond"));
    QCOMPARE(e->text(), QStringLiteral("first line\nsecond"));
    e->setCursorPosition(1, 0);
    e->insert(QStringLiteral("typed "));
    QCOMPARE(e->text(), QStringLiteral("first line\ntyped second"));
    e->undo();
    QCOMPARE(e->text(), QStringLiteral("first line\nsecond"));

    // A text the document cannot hold as it was given reads as the document holds it.
    const QChar lone(0xD800);
    for (const QString& given : QStringList{QStringLiteral("a") + lone + QStringLiteral("b"),
                                            QStringLiteral("a") + QChar(0) + QStringLiteral("b")}) {
        e->setTextSilently(given);
        // The editor's text must match what the QsciScintilla base class returns for the same
        // document.
        QCOMPARE(e->text(), static_cast<QsciScintilla*>(e)->text());
        // The text read back differs from the one given, so the document changed it on the way in.
        QVERIFY(e->text() != given);
    }
}

void HighlightingTest::modesFollowTheFileName()
{
    // A ".py" name gives the Python highlighter and no completion, and the popup is not attached.
    TCodeEditor* e = newTab(QStringLiteral("tool.py"), QStringLiteral("# c\nx = 1\n"));
    QCOMPARE(Edits[0].Highlight, vx::HighPython);
    QCOMPARE(Edits[0].AutoCompletor, vx::AutoNone);
    QsciLexer* python = TEditorHighlighter::Of(e)->Lexer();
    QVERIFY(python);
    // lexer() returns the Scintilla lexer name, here "python".
    QCOMPARE(QByteArray(python->lexer()), QByteArray("python"));
    QVERIFY(form->SynCompletion1->Editor() == nullptr);

    // No extension: index None, but the editor keeps its highlighter.
    Edits[0].FileName = QStringLiteral("Makefile");
    form->HighlighterOnStart();
    QCOMPARE(Edits[0].Highlight, vx::HighNone);
    QCOMPARE(TEditorHighlighter::Of(e)->Lexer(), python);
    // MenuItem79 is checked for the None mode.
    QVERIFY(form->findChild<QAction*>("MenuItem79")->isChecked());

    // An unknown extension removes it.
    Edits[0].FileName = QStringLiteral("notes.txt");
    form->HighlighterOnStart();
    QVERIFY(TEditorHighlighter::Of(e)->Lexer() == nullptr);
    QCOMPARE(e->lexer(), nullptr);
    // Without a lexer the editor keeps the program's colours.
    QCOMPARE(vx::TColor(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0)), Settings.ColorBackground);

    // Every stock mode gets a lexer; Visual Basic uses the engine's Basic lexer.
    for (int h = vx::HighPascal; h < vx::HighCount; ++h) {
        form->SetHighlighterOfActiveTab(h);
        QVERIFY2(TEditorHighlighter::Of(e)->Lexer(), qPrintable(QString::number(h)));
        QVERIFY(form->HighlighterMenuItem(h)->isChecked());
    }
    form->SetHighlighterOfActiveTab(vx::HighVB);
    QCOMPARE(int(e->SendScintilla(QsciScintillaBase::SCI_GETLEXER)), 8 /* SCLEX_VB */);
}

void HighlightingTest::menusSetTheActiveTabOnly()
{
    // One submenu each, the highlighter items in their visible order.
    QCOMPARE(form->findChildren<QAction*>("MenuItem80").size(), 1);
    QStringList names;
    // The items of MenuItem78 must appear in the order of highlighterMenuOrder, each named by
    // highlighterMenuItemName.
    for (QAction* a : form->MenuItem78->actions())
        names << a->objectName();
    QStringList expected;
    for (int h : vx::highlighterMenuOrder())
        expected << vx::highlighterMenuItemName(h);
    QCOMPARE(names, expected);
    // MenuItem96 holds exactly two actions.
    QCOMPARE(form->MenuItem96->actions().size(), 2);

    TCodeEditor* text = newTab(QStringLiteral("notes.txt"), QStringLiteral("func void x() {};"));
    // On a ".txt" tab the highlighter item sets Daedalus colouring only; completion stays off and
    // the popup stays detached.
    form->findChild<QAction*>("MenuItem80")->trigger();
    QCOMPARE(Edits[0].Highlight, vx::HighGothic);
    QCOMPARE(Edits[0].AutoCompletor, vx::AutoNone);
    text->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    QCOMPARE(styleAt(text, "func"), int(vx::DaedalusStyle::Keyword));
    QVERIFY(form->SynCompletion1->Editor() == nullptr);

    // The completion item then turns completion on and attaches the popup to this tab.
    form->findChild<QAction*>("MenuItem98")->trigger();
    QCOMPARE(Edits[0].AutoCompletor, vx::AutoGothic);
    QCOMPARE(form->SynCompletion1->Editor(), text);

    // A new tab becomes active: the popup detaches and the menus show the new tab's None settings.
    TCodeEditor* other = newTab(QStringLiteral("b.txt"));
    QVERIFY(form->SynCompletion1->Editor() == nullptr);
    QVERIFY(form->findChild<QAction*>("MenuItem97")->isChecked());
    QVERIFY(form->findChild<QAction*>("MenuItem79")->isChecked());
    // Switching back to the first tab makes the popup and the menus follow that tab again.
    form->PageControl1->setCurrentIndex(0);
    QCOMPARE(form->SynCompletion1->Editor(), text);
    QVERIFY(form->findChild<QAction*>("MenuItem80")->isChecked());
    QVERIFY(!form->findChild<QAction*>("MenuItem79")->isChecked());
    Q_UNUSED(other);
}

void HighlightingTest::completionKeysMoveByWholeCharacters()
{
    // "AI\xC3\xA4" is "AI" followed by one two-byte character; index 6 is right after "AI" in "x =
    // AI…".
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QString::fromUtf8("x = AI\xC3\xA4;\nNpc_"));
    TCompletionPopup* popup = form->SynCompletion1;
    QVERIFY(popup->Words().contains(QStringLiteral("AI_Output")));
    e->setFocus();
    e->setCursorPosition(0, 6);  // after "AI"
    QTest::keyClick(e, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(popup->IsActive());
    QCOMPARE(popup->CurrentString(), QStringLiteral("AI"));
    // Cursor Right steps over the whole two-byte character, so the filter gains that character
    // entire.
    QTest::keyClick(e, Qt::Key_Right);
    QVERIFY(popup->IsActive());
    QCOMPARE(popup->CurrentString(), QString::fromUtf8("AI\xC3\xA4"));
    QTest::keyClick(e, Qt::Key_Left);
    QCOMPARE(popup->CurrentString(), QStringLiteral("AI"));
    // Two more steps left remove "I" and "A", leaving an empty filter with the popup still open.
    QTest::keyClick(e, Qt::Key_Left);
    QTest::keyClick(e, Qt::Key_Left);
    QCOMPARE(popup->CurrentString(), QString());
    QTest::keyClick(e, Qt::Key_Left);  // nothing typed: nothing happens
    QVERIFY(popup->IsActive());
    QTest::keyClick(e, Qt::Key_Escape);

    // The list holds only the entries that begin with the word before the caret, letter case
    // ignored: "ai_" lists AI_ entries, not AIV_ ones above them.
    e->setText(QStringLiteral("x = ai_\nNpc_"));
    e->setCursorPosition(0, 7);
    QTest::keyClick(e, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(popup->IsActive());
    QCOMPARE(popup->CurrentString(), QStringLiteral("ai_"));
    // Matching gives the entries that the popup lists for the current filter.
    const QStringList shown = popup->Matching(popup->CurrentString());
    QVERIFY(shown.contains(QStringLiteral("AI_Output")));
    QVERIFY(std::all_of(shown.cbegin(), shown.cend(),
                        [](const QString& w) { return w.startsWith(QLatin1String("AI_"), Qt::CaseInsensitive); }));
    // The first entry is selected (index 0), and its text begins with "AI_" whatever its letter
    // case.
    QCOMPARE(int(e->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENT)), 0);
    // The zeroed 64-byte buffer receives the text of the selected entry.
    char first[64] = {};
    e->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, static_cast<unsigned long>(0), static_cast<char*>(first));
    QVERIFY2(QByteArray(first).toUpper().startsWith("AI_"), first);
    // Typing on filters again.
    QTest::keyClicks(e, QStringLiteral("out"));
    QVERIFY(popup->IsActive());
    e->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, static_cast<unsigned long>(0), static_cast<char*>(first));
    QVERIFY2(QByteArray(first).toUpper().startsWith("AI_OUT"), first);
    QTest::keyClick(e, Qt::Key_Escape);

    // Cursor right on the last line extends the filter as well; at the line end nothing happens.
    e->setCursorPosition(1, 3);
    QTest::keyClick(e, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(popup->CurrentString(), QStringLiteral("Npc"));
    QTest::keyClick(e, Qt::Key_Right);
    QCOMPARE(popup->CurrentString(), QStringLiteral("Npc_"));
    QTest::keyClick(e, Qt::Key_Right);
    QCOMPARE(popup->CurrentString(), QStringLiteral("Npc_"));
    QTest::keyClick(e, Qt::Key_Escape);
}

void HighlightingTest::gutterBookmarksFollowEdits()
{
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("1\n2\n3\n4\n5\n6\n"));
    // Each editor carries its own TGutterBookmarks object.
    TGutterBookmarks* marks = TGutterBookmarks::Of(e);
    QVERIFY(marks);
    marks->SynEdit1GutterClick(2);
    marks->SynEdit1GutterClick(5);
    QCOMPARE(Edits[0].LastBookmarkLine, 5);
    QVERIFY(e->markersAtLine(4) & (1 << TGutterBookmarks::MarkerBookmarkLine));
    QVERIFY(e->markersAtLine(1) & (1 << TGutterBookmarks::MarkerBookmark));
    QVERIFY(!(e->markersAtLine(1) & (1 << TGutterBookmarks::MarkerBookmarkLine)));

    e->setCursorPosition(0, 1);
    e->insert(QStringLiteral("\nnew\nlines"));  // two lines after line 1
    QCOMPARE(Edits[0].LastBookmarkLine, 7);
    QVERIFY(e->markersAtLine(6) & (1 << TGutterBookmarks::MarkerBookmarkLine));
    QVERIFY(e->markersAtLine(3) & (1 << TGutterBookmarks::MarkerBookmark));

    marks->SynEdit1GutterClick(4);  // another mark: the coloured line stays
    QCOMPARE(Edits[0].LastBookmarkLine, 7);
    marks->SynEdit1GutterClick(7);
    QCOMPARE(Edits[0].LastBookmarkLine, -1);
    QVERIFY(!(e->markersAtLine(6) & (1 << TGutterBookmarks::MarkerBookmarkLine)));

    // A click anywhere in the gutter, line numbers included, toggles the mark of that line.
    const int y = int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0,
                                       e->positionFromLineIndex(1, 0))) + 2;
    for (int margin : {int(TCodeEditor::MarginMarks), int(TCodeEditor::MarginNumbers)}) {
        int x = 0;
        for (int m = 0; m < margin; ++m)
            x += e->marginWidth(m);
        QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(x + 3, y));
        QCOMPARE(Edits[0].LastBookmarkLine, margin == TCodeEditor::MarginMarks ? 2 : -1);
    }
}

// The line-number margin has room for the largest line number of its tab, whatever the line
// count, the font size and the zoom, and however the lines came: set, typed, undone or
// loaded from a file. A pane that shows no line numbers keeps none.
void HighlightingTest::lineNumbersHaveRoomForTheLargest()
{
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("x"));
    QStringList cut;
    // Measures the line count, as text in the line-number style, plus 3 pixels of padding on each
    // side. It records any margin narrower than that and returns the margin width.
    const auto look = [&](const QString& what) {
        const QByteArray largest = QByteArray::number(e->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
        // The component draws a number its padding's 3 pixels left of the margin's right edge.
        const int needs = int(e->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_LINENUMBER,
                                               largest.constData())) +
                          2 * 3;
        const int room = e->marginWidth(TCodeEditor::MarginNumbers);
        if (room < needs)
            cut << QStringLiteral("%1: line %2 needs %3 pixels, the margin has %4")
                       .arg(what, QString::fromLatin1(largest))
                       .arg(needs)
                       .arg(room);
        return room;
    };
    const int oneLine = look(QStringLiteral("one line"));
    // 99998 "x\r\n" lines plus a last "x" make 99999 lines; Return on the last line makes 100000,
    // a sixth digit, and undo goes back to five.
    e->setText(QStringLiteral("x\r\n").repeated(99998) + u'x');
    look(QStringLiteral("set"));
    e->setCursorPosition(99998, 1);
    QTest::keyClick(e, Qt::Key_Return);
    const int typed = look(QStringLiteral("typed"));
    e->undo();
    look(QStringLiteral("undone"));
    // Each font size is checked after it is set, large and small, before the zoom check.
    for (const int size : {30, 4, 10}) {
        TEditorHighlighter::Of(e)->SetFontSize(size);
        look(QStringLiteral("font size %1").arg(size));
    }
    e->zoomIn(8);
    look(QStringLiteral("zoomed in"));
    e->zoomTo(0);
    // Huge - 1 newline bytes make Huge lines, confirmed by lines(), through the load path instead
    // of setText.
    constexpr int Huge = 13600000;
    e->LoadBegin(Huge);
    QVERIFY(e->LoadAppend(-1, QByteArray(Huge - 1, '\n')));
    QVERIFY(e->LoadEnd(TCodeEditor::EolUnix));
    QCOMPARE(e->lines(), Huge);
    look(QStringLiteral("loaded"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    // A short script keeps a narrow margin.
    QVERIFY(oneLine < typed);

    TCodeEditor pane;
    // As an output pane, after ApplySettings, the number margin is 0 pixels wide even with 100000
    // lines.
    pane.UseAsOutputPane();
    pane.setText(QStringLiteral("x\n").repeated(100000));
    pane.ApplySettings();
    QCOMPARE(pane.marginWidth(TCodeEditor::MarginNumbers), 0);
}

void HighlightingTest::fontSizeKeysStayInBounds()
{
    TCodeEditor* a = newTab(QStringLiteral("a.d"), QStringLiteral("x"));
    TCodeEditor* b = newTab(QStringLiteral("b.txt"), QStringLiteral("y"));
    // The tabs are set to 2 and 110. A step of -1 leaves 2 unchanged and lowers 110 to 109, and
    // the keypad plus then gives 3 and 110: sizes stay within 2 to 110.
    TEditorHighlighter::Of(a)->SetFontSize(2);
    TEditorHighlighter::Of(b)->SetFontSize(110);
    TFontSizeKeys::StepAllTabs(-1);
    QCOMPARE(TEditorHighlighter::Of(a)->FontSize(), 2);
    QCOMPARE(TEditorHighlighter::Of(b)->FontSize(), 109);
    // Ctrl with keypad plus on one tab steps every tab, not only the tab that got the key.
    QTest::keyClick(b, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(TEditorHighlighter::Of(a)->FontSize(), 3);
    QCOMPARE(TEditorHighlighter::Of(b)->FontSize(), 110);
    // Scintilla's own style sizes follow the new sizes in both the Daedalus and the default style.
    QCOMPARE(int(a->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, int(vx::DaedalusStyle::Keyword))), 3);
    QCOMPARE(int(b->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT)), 110);
    // Ctrl with the main-keyboard plus has no keypad modifier, so nothing changes.
    QTest::keyClick(b, Qt::Key_Plus, Qt::ControlModifier);  // not the keypad: nothing
    QCOMPARE(TEditorHighlighter::Of(a)->FontSize(), 3);
    // The keys change the font size only; the editor's own zoom stays where it was.
    QTest::keyClick(a, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(a, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(int(a->SendScintilla(QsciScintillaBase::SCI_GETZOOM)), 0);
    QCOMPARE(TEditorHighlighter::Of(a)->FontSize(), 3);
    QTest::keyClick(a, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(int(a->SendScintilla(QsciScintillaBase::SCI_GETZOOM)), 0);
    QCOMPARE(TEditorHighlighter::Of(a)->FontSize(), 4);

    // An editor outside the tabs (the result list) sizes only itself.
    QsciScintilla results;
    results.SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, QsciScintillaBase::STYLE_DEFAULT, 3);
    // The second argument makes these keys act on this editor only, as the checks below show.
    new TFontSizeKeys(&results, true);
    // Two steps down from 3 stop at 2, the same lower bound; the tabs keep size 4 and the zoom
    // stays 0.
    QTest::keyClick(&results, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(&results, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(int(results.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT)), 2);
    QCOMPARE(TEditorHighlighter::Of(a)->FontSize(), 4);
    QCOMPARE(int(results.SendScintilla(QsciScintillaBase::SCI_GETZOOM)), 0);
}

void HighlightingTest::ctrlClickGoesToTheDeclaration()
{
    // The declaring file is on disk; the help list says where it is.
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    {
        QFile f(folder + QStringLiteral("B_Foo.d"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("// calls b_foo\nfunc void B_Foo(var int x)\n{\n};\n");
    }
    // The help list is global. This slot calls Init before adding its entry and again before
    // returning; IdsRebuild runs after the entries are added and before any lookup.
    HelpList.Init();
    HelpList.ItemNew(QStringLiteral("func"), QStringLiteral("void"), QStringLiteral("B_Foo"),
                     QStringLiteral("(var int x)"), QStringLiteral("B_Foo.d"), folder);
    HelpList.IdsRebuild();

    // "Bär" has a two-byte character before the call to B_Foo, so pointOf's byte positions are
    // checked past non-ASCII text.
    TCodeEditor* user = newTab(QStringLiteral("User.d"), QStringLiteral("func void Bär()\n{\n\tB_Foo(1);\n};\n"));
    auto* links = user->findChild<TSymbolLinks*>();
    QVERIFY(links);
    // No word has been pointed at yet, so the link index is -1.
    QCOMPARE(links->MouseLinkIndex(), -1);
    QVERIFY(!links->SynEdit1MouseLink(pointOf(user, QStringLiteral("Bär"))));  // a word, not in the list
    QVERIFY(links->SynEdit1MouseLink(pointOf(user, QStringLiteral("B_Foo"))));
    QCOMPARE(links->MouseLinkIndex(), 0);
    // 300 pixels right of "{" is past the end of the line: there is no word, the call returns
    // false, and index 0 is kept for the click.
    QVERIFY(!links->SynEdit1MouseLink(pointOf(user, QStringLiteral("{")) + QPoint(300, 0)));  // no word: the last one stays
    QCOMPARE(links->MouseLinkIndex(), 0);

    // The click opens the declaring file from the list's folder in a new, active tab. It selects
    // the first whole-word match, letter case ignored, which is the "b_foo" in the comment.
    QVERIFY(links->SynEdit1ClickLink());
    TCodeEditor* decl = form->ActiveEditor();
    QVERIFY(decl != user);
    QCOMPARE(Edits[form->ActiveTabIndex()].FileName, QStringLiteral("B_Foo.d"));
    // The first whole-word occurrence, letter case ignored, even before the declaration.
    QCOMPARE(decl->selectedText(), QStringLiteral("b_foo"));

    // With the file open in a tab, that tab is activated (and reloaded) again.
    form->PageControl1->setCurrentIndex(0);
    QVERIFY(links->SynEdit1ClickLink());
    QCOMPARE(form->ActiveEditor(), decl);
    QCOMPARE(Edits.size(), 2);
    HelpList.Init();
}

void HighlightingTest::hoverHintTextAndHeight()
{
    // The tab holds both a function and a constant for the hint to describe.
    newTab(QStringLiteral("B_Foo.d"), QStringLiteral("func void B_Foo(var int x)\n{\n};\nconst int MAX = 5;\n"));
    HelpList.Init();
    HelpList.ItemNew(QStringLiteral("func"), QStringLiteral("void"), QStringLiteral("B_Foo"),
                     QStringLiteral("(var int x)"), QStringLiteral("B_Foo.d"), QStringLiteral("/mod/"));
    HelpList.ItemNew(QStringLiteral("const"), QStringLiteral("int"), QStringLiteral("MAX"), QStringLiteral("= 5;"),
                     QStringLiteral("B_Foo.d"), QStringLiteral("/mod/"));
    HelpList.IdsRebuild();
    THoverHints* hints = form->Hints;
    // Lang returns "L" plus the index it is given, so the hint text shows which language strings
    // it used. L600 heads a function, L599 a constant, L605 the file and L604 a description.
    hints->Lang = [](int n) { return QStringLiteral("L%1").arg(n); };
    QString description;
    // Description returns whatever the captured string holds at the time of each call; it is empty
    // for the first hint.
    hints->Description = [&description](const QString&) { return description; };

    // "b_foo" finds B_Foo, so the lookup ignores letter case. The hint puts a space before the
    // parameters and joins folder and file name for the location.
    QVERIFY(hints->ShowHintFor(QStringLiteral("b_foo"), QPoint(10, 10)));
    QCOMPARE(hints->HintTextShown(),
             QStringLiteral("L600:\nfunc void B_Foo (var int x)\n\nL605:\n/mod/B_Foo.d"));
    // A short hint is 600 by 150 pixels; a 300-character description makes it 300 high. Showing a
    // hint starts TimerHintHide.
    QCOMPARE(hints->HintWindow()->height(), 150);
    QCOMPARE(hints->HintWindow()->width(), 600);
    QVERIFY(form->TimerHintHide->isActive());

    description = QString(300, QLatin1Char('d'));
    QVERIFY(hints->ShowHintFor(QStringLiteral("MAX"), QPoint(10, 10)));
    QVERIFY(hints->HintTextShown().startsWith(QStringLiteral("L599:\nconst int MAX = 5;\n\nL604:\nddd")));
    QCOMPARE(hints->HintWindow()->height(), 300);

    description = QStringLiteral("only described");
    // An unknown word with a description shows only the description. With an empty description, as
    // later, ShowHintFor returns false.
    QVERIFY(hints->ShowHintFor(QStringLiteral("Unknown"), QPoint(10, 10)));
    QCOMPARE(hints->HintTextShown(), QStringLiteral("L604:\nonly described"));
    QCOMPARE(hints->HintWindow()->height(), 150);

    // The hint opens under the pointer: the editor losing the pointer to it does not hide it,
    // leaving the editor elsewhere does.
    TCodeEditor* e = form->ActiveEditor();
    // The hint is shown at the pointer, inside the viewport, and lets input pass through it.
    QCursor::setPos(e->viewport()->mapToGlobal(QPoint(20, 10)));
    QVERIFY(hints->ShowHintFor(QStringLiteral("b_foo"), QCursor::pos()));
    QVERIFY(hints->HintWindow()->windowFlags() & Qt::WindowTransparentForInput);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(e->viewport(), &leave);
    QVERIFY(hints->HintWindow()->isVisible());
    // The pointer is moved 50 pixels past the hint's bottom-right corner, so the same Leave event
    // now hides the hint.
    QCursor::setPos(hints->HintWindow()->geometry().bottomRight() + QPoint(50, 50));
    QCoreApplication::sendEvent(e->viewport(), &leave);
    QVERIFY(!hints->HintWindow()->isVisible());

    description.clear();
    // A mouse move hides the hint and starts TimerHint again.
    hints->SynEdit1MouseMove();
    QVERIFY(!hints->HintWindow()->isVisible());
    QVERIFY(form->TimerHint->isActive());
    QVERIFY(!hints->ShowHintFor(QStringLiteral("Unknown"), QPoint(10, 10)));
    // Running the hide handler stops TimerHintHide.
    hints->TimerHintHideTimer();
    QVERIFY(!form->TimerHintHide->isActive());
    HelpList.Init();
}

void HighlightingTest::dialogContextWindowAndLabel()
{
    form5 = std::make_unique<TForm5>();
    Form5 = form5.get();
    // The dialogue context is read from the npc assignment and the AI_Output text of this tab.
    TCodeEditor* e = newTab(QStringLiteral("DIA_Foo.d"),
                            QStringLiteral("instance X (C_INFO)\n{\n\tnpc = NPC_5_Foo ;\n};\n"
                                           "AI_Output(self,other,\"DIA_Foo_Hi_13_01\");\n"));
    // Scanning reads the text only: caret and selection stay.
    e->setSelection(1, 0, 2, 3);
    // ScanForDialog is static; it fills the tab's stored context, which is compared below field by
    // field.
    TForm1::ScanForDialog(Edits[0].Dialog, e);
    int l1, i1, l2, i2;
    e->getSelection(&l1, &i1, &l2, &i2);
    QCOMPARE(QList<int>({l1, i1, l2, i2}), QList<int>({1, 0, 2, 3}));
    QCOMPARE(Edits[0].Dialog, (TDialog{QStringLiteral("NPC_5_Foo"), QStringLiteral("Foo"), 13, 15}));

    // Label8 shows the caption built from the tab's context and the labels of the dialogue window;
    // the NPC comes first, followed by "  |  ".
    form->WriteDialogCaption();
    QCOMPARE(form->Label8->text(), vx::DialogCaption(Edits[0].Dialog, form5->EditLabels()));
    QVERIFY(form->Label8->text().contains(QStringLiteral("NPC_5_Foo  |  ")));

    // Change, beside the summary, opens the window modally.
    auto* dialogs = ScriptedDialogs::install();
    QDialog* shown = nullptr;
    dialogs->modalHandler = [&shown](QDialog* d) {
        shown = d;
        return 0;
    };
    auto* change = form->findChild<QPushButton*>(QStringLiteral("BitBtn4"));
    QVERIFY(change);
    // BitBtn4 is the Change button, and it runs the dialogue window modally.
    change->click();
    QCOMPARE(shown, form5.get());

    // Shown without a modal loop so that its fields can be read and typed into; they hold the
    // tab's context.
    form5->show();
    QCOMPARE(form5->LabeledEdit1->text(), QStringLiteral("NPC_5_Foo"));
    QCOMPARE(form5->LabeledEdit3->text(), QStringLiteral("13"));
    form5->LabeledEdit3->clear();
    // Only digits are accepted: "4a-2" typed key by key leaves "42".
    QTest::keyClicks(form5->LabeledEdit3, QStringLiteral("4a-2"));
    QCOMPARE(form5->LabeledEdit3->text(), QStringLiteral("42"));
    form5->Button12Click();  // Default: the tab's stored context
    QCOMPARE(form5->LabeledEdit3->text(), QStringLiteral("13"));
    form5->Button13Click();
    form5->LabeledEdit4->setText(QStringLiteral("x9"));  // pasted: treated as empty
    // Button10Click stores the window's values in the tab and hides the window. A non-numeric
    // paste into LabeledEdit4 counts as empty, and the field then shows 15, as stored.
    form5->Button10Click();
    QCOMPARE(Edits[0].Dialog, (TDialog{QStringLiteral("NPC_901_Atmus"), QStringLiteral("Atmus"), 12, 15}));
    QCOMPARE(form5->LabeledEdit4->text(), QStringLiteral("15"));
    QVERIFY(!form5->isVisible());
    QVERIFY(form->Label8->text().contains(QStringLiteral("NPC_901_Atmus")));
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(HighlightingTest)
#include "tst_highlighting.moc"
