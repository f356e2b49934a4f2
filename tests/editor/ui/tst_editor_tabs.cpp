#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/new_file_window.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

// Tabs of the main window: the Edits list in step with the tab strip, closing, reordering,
// the status labels and the insertion of generated code.
class EditorTabsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void insertTextKeepsTheCaretWithItsText();
    void insertTextEmptyAndMultiLine();
    void insertTextUsesTheDocumentsLineEnding();
    void editInBackgroundTabMarksThatTab();
    void loadingTextMarksNothing();
    void changeMarksMoveWithTheirLinesAsTheComponentsMarkersDo();
    void changedLinesShowInTheStrip();
    void closingMiddleTabKeepsRecordsWithTheirEditors();
    void draggingATabKeepsRecordsWithTheirEditors();
    void closeCommands_data();
    void closeCommands();
    void sideQuestionsNameTheTabTheSideAndTheCount_data();
    void sideQuestionsNameTheTabTheSideAndTheCount();
    void closingTheLastTabBringsANewOne_data();
    void closingTheLastTabBringsANewOne();
    void middleClickClosesTheTabUnderTheMouse();
    void tabPopupActsOnTheTabUnderTheMouse();
    void navigation_data();
    void navigation();
    void listOfTabs();
    void statusLabelsShowLineThenColumn();
    void imageIndexByExtension_data();
    void imageIndexByExtension();

private:
    void makeTabs(int n);
    QStringList names() const;
    bool recordsMatchPages() const;

    std::unique_ptr<TForm1> form;
    ScriptedDialogs* dialogs = nullptr;
};

void EditorTabsTest::init()
{
    // The tabs' spell markup carries a word of its own per tab to show that it moved with its
    // record; no automatic check may put its findings in its place meanwhile.
    Settings.SpellCheck.Activated = false;
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
}

void EditorTabsTest::cleanup()
{
    // The main window goes first; the global Edits list outlives it and is emptied separately.
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
    Settings.SpellCheck.Activated = true;
}

void EditorTabsTest::makeTabs(int n)
{
    for (int i = 0; i < n; ++i) {
        // For tab i, the text is loaded silently, so the tab starts unmodified.
        // SetLabelsModified(i) brings the tab's caption in line with its record.
        form->NewFile(QStringLiteral("t%1.d").arg(i));
        TEdit& e = Edits.last();
        e.FileName = QStringLiteral("t%1.d").arg(i);
        e.FilePath = QStringLiteral("/mod/");
        e.LastBookmarkLine = 100 + i;
        e.Edit->setTextSilently(QStringLiteral("text of %1\r\n").arg(i));
        e.SpellChecker->SetWords({QStringLiteral("word%1").arg(i)});
        form->SetLabelsModified(i);
    }
}

QStringList EditorTabsTest::names() const
{
    QStringList r;
    for (const TEdit& e : Edits)
        r.append(e.FileName.chopped(2));
    return r;
}

// Every record belongs to the page at its index: its editor lies on that page, the tab
// caption is its name, and its markup and bookmark line are its own.
bool EditorTabsTest::recordsMatchPages() const
{
    if (Edits.size() != form->PageControl1->count())
        return false;
    for (int i = 0; i < Edits.size(); ++i) {
        const TEdit& e = Edits[i];
        // Takes the digits between the leading 't' and the dot: for "t12.d", indexOf gives 3, so
        // mid(1, 2) returns "12".
        const QString n = e.FileName.mid(1, e.FileName.indexOf(QLatin1Char('.')) - 1);
        if (e.Edit->parentWidget() != form->PageControl1->widget(i))
            return false;
        // The '*' of a modified tab is removed before the caption is compared with the name.
        if (form->PageControl1->tabText(i).remove(QLatin1Char('*')) != e.FileName)
            return false;
        if (e.SpellChecker->Editor() != e.Edit || e.SpellChecker->Words() != QStringList{QStringLiteral("word") + n})
            return false;
        if (e.LastBookmarkLine != 100 + n.toInt())
            return false;
        if (!e.Edit->text().startsWith(QStringLiteral("text of ") + n))
            return false;
    }
    return true;
}

void EditorTabsTest::insertTextKeepsTheCaretWithItsText()
{
    makeTabs(1);
    TCodeEditor* e = Edits[0].Edit;
    QStringList lines;
    for (int i = 1; i <= 15; ++i)
        lines << QStringLiteral("line %1 text").arg(i);
    e->setTextSilently(lines.join(QStringLiteral("\r\n")));
    // Cursor positions are zero-based here.
    e->setCursorPosition(9, 6);  // line 10, column 7

    form->InsertText(QStringLiteral("A"));
    form->InsertText(QStringLiteral("B"));

    QCOMPARE(e->text(9), QStringLiteral("A\r\n"));
    QCOMPARE(e->text(10), QStringLiteral("B\r\n"));
    QCOMPARE(e->text(11), QStringLiteral("line 10 text\r\n"));
    int line = -1, index = -1;
    e->getCursorPosition(&line, &index);
    QCOMPARE(line, 11);
    QCOMPARE(index, 6);
    QVERIFY(Edits[0].Changed);

    // One undo step per call.
    e->undo();
    QCOMPARE(e->text(9), QStringLiteral("A\r\n"));
    QCOMPARE(e->text(10), QStringLiteral("line 10 text\r\n"));
    e->undo();
    QCOMPARE(e->text(9), QStringLiteral("line 10 text\r\n"));
}

void EditorTabsTest::insertTextEmptyAndMultiLine()
{
    makeTabs(1);
    TCodeEditor* e = Edits[0].Edit;
    e->setTextSilently(QStringLiteral("first\r\nsecond\r\n"));
    e->setCursorPosition(1, 2);
    // An empty text still inserts an empty line above "second".
    form->InsertText(QString());
    QCOMPARE(e->text(), QStringLiteral("first\r\n\r\nsecond\r\n"));

    form->InsertText(QStringLiteral("x\ny\rz"));
    QCOMPARE(e->text(), QStringLiteral("first\r\n\r\nx\r\ny\r\nz\r\nsecond\r\n"));
    int line = -1, index = -1;
    e->getCursorPosition(&line, &index);
    QCOMPARE(line, 5);
    QCOMPARE(index, 2);
    e->undo();
    QCOMPARE(e->text(), QStringLiteral("first\r\n\r\nsecond\r\n"));
}

void EditorTabsTest::insertTextUsesTheDocumentsLineEnding()
{
    makeTabs(1);
    TCodeEditor* e = Edits[0].Edit;
    // A new document ends its lines with CR LF.
    e->setTextSilently(QString());
    form->InsertText(QStringLiteral("a"));
    QCOMPARE(e->text(), QStringLiteral("a\r\n"));
    // A loaded document keeps its own line ending.
    e->setTextSilently(QStringLiteral("one\ntwo\n"));
    e->setCursorPosition(1, 0);
    // In an LF document the CR LF of the inserted text is written as LF.
    form->InsertText(QStringLiteral("p\r\nq"));
    QCOMPARE(e->text(), QStringLiteral("one\np\nq\ntwo\n"));
    QVERIFY(!e->text().contains(QLatin1Char('\r')));
}

void EditorTabsTest::editInBackgroundTabMarksThatTab()
{
    makeTabs(3);
    form->PageControl1->setCurrentIndex(2);
    QVERIFY(!Edits[0].Changed && !Edits[2].Changed);
    // e.g. a conversion over all tabs writes into a tab that is not the active one
    Edits[0].Edit->insertAt(QStringLiteral("changed "), 0, 0);
    QVERIFY(Edits[0].Changed);
    QVERIFY(!Edits[2].Changed);
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("*t0.d"));
    QCOMPARE(form->PageControl1->tabText(2), QStringLiteral("t2.d"));
    // ... so closing it asks first.
    dialogs->answers = {false};
    QVERIFY(form->CloseFile(0));
    QCOMPARE(dialogs->asked,
             QStringList{QStringLiteral("question: /mod/t0.d\n\n") + form->GetLangString(12)});
    QCOMPARE(Edits.size(), 3);
}

void EditorTabsTest::loadingTextMarksNothing()
{
    makeTabs(1);
    TCodeEditor* e = Edits[0].Edit;
    e->setTextSilently(QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    QVERIFY(!Edits[0].Changed);
    QVERIFY(e->ChangedLines().isEmpty());
    // A silent load leaves nothing to undo.
    QVERIFY(!e->isUndoAvailable());

    e->insertAt(QStringLiteral("x\r\ny"), 1, 0);  // changes line 1, adds line 2
    QCOMPARE(e->ChangedLines(), (QList<int>{1, 2}));
    QVERIFY(Edits[0].Changed);
    // A whole inserted line marks only itself, not the line it pushed down.
    e->ClearChangeMarks();
    e->insertAt(QStringLiteral("z\r\n"), 0, 0);
    QCOMPARE(e->ChangedLines(), (QList<int>{0}));
    e->setTextSilently(QStringLiteral("fresh"));
    QVERIFY(e->ChangedLines().isEmpty());
}

// The marks of changed lines move with their lines through every kind of edit (line breaks
// of all three kinds put in and taken away, lines joined and split, undo and redo) exactly as
// the editor component's own line markers do, given to the same lines as they change.
void EditorTabsTest::changeMarksMoveWithTheirLinesAsTheComponentsMarkersDo()
{
    using B = QsciScintillaBase;
    constexpr int Mark = 20;
    TCodeEditor editor;
    QsciScintilla markers;
    markers.setUtf8(true);
    connect(&markers, &B::SCN_MODIFIED, &markers,
            [&](int position, int type, const char*, int length, int added, int, int, int, int, int) {
                if (!(type & (B::SC_MOD_INSERTTEXT | B::SC_MOD_DELETETEXT)))
                    return;
                const int first = int(markers.SendScintilla(B::SCI_LINEFROMPOSITION, position));
                int last = first;
                if ((type & B::SC_MOD_INSERTTEXT) && added > 0) {
                    last = first + added;
                    if (position + length == markers.SendScintilla(B::SCI_POSITIONFROMLINE, last))
                        --last;
                }
                for (int line = first; line <= last; ++line)
                    markers.SendScintilla(B::SCI_MARKERADD, line, Mark);
            });
    const auto markedLines = [&] {
        QList<int> lines;
        for (int line = -1; (line = int(markers.SendScintilla(B::SCI_MARKERNEXT, line + 1, 1 << Mark))) >= 0;)
            lines.append(line);
        return lines;
    };
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("line %1%2").arg(i).arg(i % 7 == 3 ? u"\n" : i % 11 == 5 ? u"\r" : u"\r\n");
    editor.setTextSilently(text);
    markers.setText(text);
    // Clearing the reference's undo history and marks matches the state setTextSilently leaves in
    // the editor under test.
    markers.SendScintilla(B::SCI_EMPTYUNDOBUFFER);
    markers.SendScintilla(B::SCI_MARKERDELETEALL, Mark);
    QVERIFY(editor.ChangedLines().isEmpty());
    const QStringList pieces = {u"x"_qs, u"\r\n"_qs, u"\n"_qs, u"\r"_qs, u"a\r\nb"_qs, u"p\nq\r"_qs, u"\r\n\r\n"_qs,
                                u"k\r\n"_qs};
    // The fixed seed repeats the same 600 steps on every run, so a reported step can be
    // reproduced.
    QRandomGenerator random(79);
    for (int step = 0; step < 600; ++step) {
        const long length = markers.SendScintilla(B::SCI_GETLENGTH);
        const int kind = int(random.bounded(10));
        QString did;
        // Half the steps insert, three in ten delete, one in ten undoes and one redoes. Texts
        // shorter than 8 always get an insert, which also keeps bounded(length) from being called
        // with zero.
        if (kind < 5 || length < 8) {
            const long at = long(random.bounded(int(length) + 1));
            const QByteArray piece = pieces.at(int(random.bounded(int(pieces.size())))).toUtf8();
            // The same raw Scintilla call goes to both editors, so their texts stay equal, which
            // the next comparison checks.
            for (QsciScintillaBase* e : {static_cast<QsciScintillaBase*>(&editor), static_cast<QsciScintillaBase*>(&markers)})
                e->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(at), piece.constData());
            // The piece is shown in hex because it can hold line breaks.
            did = QStringLiteral("insert %1 at %2").arg(QString::fromLatin1(piece.toHex()), QString::number(at));
        } else if (kind < 8) {
            const long at = long(random.bounded(int(length)));
            // Kind 7 deletes up to 40 characters and kinds 5 and 6 up to 4. The count is cut at
            // the end of the text.
            const long count = std::min<long>(length - at, long(random.bounded(kind == 7 ? 40 : 4)) + 1);
            for (QsciScintillaBase* e : {static_cast<QsciScintillaBase*>(&editor), static_cast<QsciScintillaBase*>(&markers)})
                e->SendScintilla(B::SCI_DELETERANGE, static_cast<unsigned long>(at), count);
            did = QStringLiteral("delete %1 at %2").arg(count).arg(at);
        } else {
            const bool redo = kind == 9;
            for (QsciScintillaBase* e : {static_cast<QsciScintillaBase*>(&editor), static_cast<QsciScintillaBase*>(&markers)})
                e->SendScintilla(redo ? B::SCI_REDO : B::SCI_UNDO);
            did = redo ? QStringLiteral("redo") : QStringLiteral("undo");
        }
        QCOMPARE(editor.text(), markers.text());
        const QList<int> expected = markedLines();
        if (editor.ChangedLines() != expected)
            QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3 instead of %4")
                                 .arg(step)
                                 .arg(did)
                                 .arg(QDebug::toString(editor.ChangedLines()), QDebug::toString(expected))));
        if (step % 150 == 149) {  // a save: the marks go
            editor.ClearChangeMarks();
            markers.SendScintilla(B::SCI_MARKERDELETEALL, Mark);
        }
    }
}

// The changed lines show in the strip beside the line numbers, each the whole height of its
// line and the strip's whole width; the strip's other lines keep its own colour.
void EditorTabsTest::changedLinesShowInTheStrip()
{
    TCodeEditor editor;
    editor.resize(400, 300);
    editor.setTextSilently(QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n"));
    editor.insertAt(QStringLiteral("x"), 1, 0);
    editor.insertAt(QStringLiteral("y\r\nz"), 3, 1);  // lines 3 and 4
    QCOMPARE(editor.ChangedLines(), (QList<int>{1, 3, 4}));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QImage shot = editor.viewport()->grab().toImage();
    // The change strip starts after the marks and number margins.
    const int left = editor.marginWidth(TCodeEditor::MarginMarks) + editor.marginWidth(TCodeEditor::MarginNumbers);
    const int width = editor.marginWidth(TCodeEditor::MarginChanges);
    const int height = int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0L));
    QVERIFY(width > 0 && height > 0);
    // Pixel positions are scaled because the grab may have a device pixel ratio above 1.
    const qreal scale = shot.devicePixelRatio();
    const QColor gutter = shot.pixelColor(int(left * scale), int((6 * height + 1) * scale));
    QStringList wrong;
    for (int line = 0; line < 7; ++line) {
        const bool changed = QList<int>{1, 3, 4}.contains(line);
        // Both corners at the top and bottom rows of each line are sampled. They must differ from
        // the reference on changed lines and match it on the others.
        for (const int y : {line * height, line * height + height - 1}) {
            for (const int x : {left, left + width - 1}) {
                const QColor c = shot.pixelColor(int(x * scale), int(y * scale));
                if ((c == gutter) == changed)
                    wrong << QStringLiteral("line %1 at %2,%3: %4").arg(line).arg(x).arg(y).arg(c.name());
            }
        }
        // The numbers' margin and the text beside the strip are not painted over.
        const QColor beside = shot.pixelColor(int((left + width) * scale), int(line * height * scale));
        if (changed && beside == shot.pixelColor(int(left * scale), int(line * height * scale)))
            wrong << QStringLiteral("line %1: the mark runs past the strip").arg(line);
    }
    QCOMPARE(wrong, QStringList());
}

void EditorTabsTest::closingMiddleTabKeepsRecordsWithTheirEditors()
{
    makeTabs(5);
    form->PageControl1->setCurrentIndex(3);
    // Closing unmodified t1 asks nothing. The active tab keeps its Id although its index drops
    // from 3 to 2.
    const quint64 activeId = Edits[3].Id;
    QVERIFY(!form->CloseFile(1));
    QCOMPARE(names(), (QStringList{QStringLiteral("t0"), QStringLiteral("t2"), QStringLiteral("t3"),
                                   QStringLiteral("t4")}));
    QVERIFY(recordsMatchPages());
    QCOMPARE(Edits[form->ActiveTabIndex()].Id, activeId);
    QVERIFY(dialogs->asked.isEmpty());
}

void EditorTabsTest::draggingATabKeepsRecordsWithTheirEditors()
{
    makeTabs(5);
    form->PageControl1->setCurrentIndex(4);
    // Moving a tab on the bar reorders Edits too: t4 lands at index 1 and stays active.
    form->PageControl1->tabBar()->moveTab(4, 1);
    QCOMPARE(names(), (QStringList{QStringLiteral("t0"), QStringLiteral("t4"), QStringLiteral("t1"),
                                   QStringLiteral("t2"), QStringLiteral("t3")}));
    QVERIFY(recordsMatchPages());
    QCOMPARE(form->ActiveTabIndex(), 1);
    form->PageControl1->tabBar()->moveTab(0, 3);
    QVERIFY(recordsMatchPages());
    // Ids stay unique and findable.
    for (int i = 0; i < Edits.size(); ++i)
        QCOMPARE(form->TabIndexOfId(Edits[i].Id), i);
}

void EditorTabsTest::closeCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("active");
    // Example row "all but this, modified left of it kept": tab 3 is active and t1 is modified.
    // Yes to "but t3" and No to "close t1" leave t1 and t3.
    QTest::addColumn<int>("modified");  // index of a modified tab, -1 for none
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<QStringList>("remaining");
    // The questions in their order: "close tN" names the modified tab it closes, "but tN" the
    // tab that stays, "sides" closing the tabs on one side.
    QTest::addColumn<QStringList>("asked");

    const QStringList none;
    QTest::newRow("close active") << "close" << 2 << -1 << QVariantList{} << QStringList{"t0", "t1", "t3", "t4"} << none;
    QTest::newRow("close modified, answered No") << "close" << 2 << 2 << QVariantList{false}
                                                 << QStringList{"t0", "t1", "t2", "t3", "t4"}
                                                 << QStringList{"close t2"};
    QTest::newRow("all") << "all" << 2 << -1 << QVariantList{} << none << none;
    QTest::newRow("all, modified beside the active one kept")
        << "all" << 2 << 3 << QVariantList{false} << QStringList{"t3"} << QStringList{"close t3"};
    QTest::newRow("all but this from 0") << "butthis" << 0 << -1 << QVariantList{true} << QStringList{"t0"}
                                         << QStringList{"but t0"};
    QTest::newRow("all but this declined") << "butthis" << 0 << -1 << QVariantList{false}
                                           << QStringList{"t0", "t1", "t2", "t3", "t4"} << QStringList{"but t0"};
    QTest::newRow("all but this, modified left of it kept, asked once")
        << "butthis" << 3 << 1 << QVariantList{true, false} << QStringList{"t1", "t3"}
        << QStringList{"but t3", "close t1"};
    QTest::newRow("left") << "left" << 3 << -1 << QVariantList{true} << QStringList{"t3", "t4"} << QStringList{"sides"};
    QTest::newRow("left, modified kept, the tabs behind it closed")
        << "left" << 3 << 0 << QVariantList{true, false} << QStringList{"t0", "t3", "t4"}
        << QStringList{"sides", "close t0"};
    QTest::newRow("left of the first: nothing to ask") << "left" << 0 << -1 << QVariantList{}
                                                       << QStringList{"t0", "t1", "t2", "t3", "t4"} << none;
    QTest::newRow("right of the last: nothing to ask") << "right" << 4 << -1 << QVariantList{}
                                                       << QStringList{"t0", "t1", "t2", "t3", "t4"} << none;
    QTest::newRow("right") << "right" << 1 << -1 << QVariantList{true} << QStringList{"t0", "t1"}
                           << QStringList{"sides"};
    QTest::newRow("right, modified answered No") << "right" << 1 << 3 << QVariantList{true, false}
                                                 << QStringList{"t0", "t1", "t3"} << QStringList{"sides", "close t3"};
    QTest::newRow("right declined") << "right" << 1 << -1 << QVariantList{false}
                                    << QStringList{"t0", "t1", "t2", "t3", "t4"} << QStringList{"sides"};
}

void EditorTabsTest::closeCommands()
{
    QFETCH(QString, command);
    QFETCH(int, active);
    QFETCH(int, modified);
    QFETCH(QVariantList, answers);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, asked);

    makeTabs(5);
    if (modified >= 0) {
        Edits[modified].Changed = true;
        form->SetLabelsModified(modified);
    }
    form->PageControl1->setCurrentIndex(active);
    const quint64 activeId = Edits[active].Id;
    dialogs->answers = answers;

    // MenuItem24 closes the active tab, 25 closes all, 50 closes all but this one, and 220 and 221
    // close the tabs to the left and to the right.
    if (command == QLatin1String("close"))
        form->MenuItem24Click();
    else if (command == QLatin1String("all"))
        form->MenuItem25Click();
    else if (command == QLatin1String("butthis"))
        form->MenuItem50Click();
    else if (command == QLatin1String("left"))
        form->MenuItem220Click();
    else if (command == QLatin1String("right"))
        form->MenuItem221Click();

    QCOMPARE(names(), remaining);
    // Each question names the tab it is about, whichever tab is shown; a side's question names
    // the tab that stays (its wording is checked on its own below).
    QStringList expected;
    QStringList seen = dialogs->asked;
    const QString activeTab = QStringLiteral("question: /mod/t%1.d\n\n").arg(active);
    for (int i = 0; i < asked.size(); ++i) {
        const QString& a = asked.at(i);
        // section(u' ', 1) takes the tab name from a short form, so "close t3" gives
        // "/mod/t3.d\n\n", which is completed with language string 12 (13 for "but").
        const QString tab = QStringLiteral("/mod/") + a.section(u' ', 1) + QStringLiteral(".d\n\n");
        if (a.startsWith(QLatin1String("close"))) {
            expected << QStringLiteral("question: ") + tab + form->GetLangString(12);
        } else if (a.startsWith(QLatin1String("but"))) {
            expected << QStringLiteral("question: ") + tab + form->GetLangString(13);
        } else {
            expected << QStringLiteral("sides");
            // A side question's wording is checked by the next test; here only its start with the
            // active tab's path is required before it is replaced by "sides".
            if (i < seen.size() && seen.at(i).startsWith(activeTab))
                seen[i] = QStringLiteral("sides");
        }
    }
    QCOMPARE(seen, expected);
    // When no tab remains there is nothing to match.
    QVERIFY(recordsMatchPages() || remaining.isEmpty());
    // After the side and all-but commands, the tab that was active stays active wherever it now
    // lies.
    if (command != QLatin1String("close") && command != QLatin1String("all") && IndexOfTabId(activeId) >= 0)
        QCOMPARE(form->ActiveTabIndex(), IndexOfTabId(activeId));
}

void EditorTabsTest::sideQuestionsNameTheTabTheSideAndTheCount_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("question");
    // The count is written out for several tabs, and "the tab" is used for a single one. For
    // example, right of tab 3 of five leaves exactly one.
    QTest::newRow("three to the left") << "left" << 3 << "/mod/t3.d\n\nClose the 3 tabs to the left of this one?";
    QTest::newRow("one to the left") << "left" << 1 << "/mod/t1.d\n\nClose the tab to the left of this one?";
    QTest::newRow("one to the right") << "right" << 3 << "/mod/t3.d\n\nClose the tab to the right of this one?";
    QTest::newRow("four to the right") << "right" << 0 << "/mod/t0.d\n\nClose the 4 tabs to the right of this one?";
}

void EditorTabsTest::sideQuestionsNameTheTabTheSideAndTheCount()
{
    QFETCH(QString, command);
    QFETCH(int, active);
    QFETCH(QString, question);
    makeTabs(5);
    form->PageControl1->setCurrentIndex(active);
    // Answering No closes nothing, which the size check confirms.
    dialogs->answers = {false};
    if (command == QLatin1String("left"))
        form->MenuItem220Click();
    else
        form->MenuItem221Click();
    QCOMPARE(dialogs->asked.size(), 1);
    QCOMPARE(dialogs->asked.first(), QStringLiteral("question: ") + question);
    QCOMPARE(Edits.size(), 5);
}

void EditorTabsTest::closingTheLastTabBringsANewOne_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("tabs");
    QTest::newRow("close the only tab") << "close" << 1;
    QTest::newRow("close all") << "all" << 3;
    QTest::newRow("middle click on the only tab") << "middle" << 1;
}

void EditorTabsTest::closingTheLastTabBringsANewOne()
{
    // The New File window comes back, with its Exit Program button, and its Cancel still
    // leaves a new modified tab: the program never stays without a tab.
    QFETCH(QString, command);
    QFETCH(int, tabs);
    // The New File window is a global that closing the last tab shows; it is deleted at the end of
    // the test.
    Form6 = new TForm6();
    makeTabs(tabs);
    form->resize(1000, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const quint64 firstId = Edits.first().Id;
    int shown = 0;
    bool exitEnabled = false;
    // While the window is up, nothing shows the closed tabs any more.
    const TTabStatusControls& status = form->Tabs()->Status;
    QVERIFY(status.Button150 && status.Label7);
    QString counterMeanwhile, pathMeanwhile;
    // This runs instead of the modal dialog. It records whether the dialog is Form6 with Button14
    // enabled and reads the counter and path while the dialog is up, then answers Rejected, as
    // Cancel would.
    dialogs->modalHandler = [&](QDialog* d) {
        ++shown;
        exitEnabled = d == Form6 && Form6->Button14->isEnabled();
        counterMeanwhile = status.Button150->text();
        pathMeanwhile = status.Label7->text();
        return int(QDialog::Rejected);
    };
    if (command == QLatin1String("close")) {
        form->MenuItem24Click();
    } else if (command == QLatin1String("all")) {
        form->MenuItem25Click();
    } else {
        QTabBar* bar = form->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(0).center());
    }
    QCOMPARE(shown, 1);
    QVERIFY(exitEnabled);
    // The counter shows (0) while the window is up and (1) once the new tab exists.
    QVERIFY2(counterMeanwhile.endsWith(QStringLiteral("(0)")), qPrintable(counterMeanwhile));
    QCOMPARE(pathMeanwhile, QString());
    QVERIFY(status.Button150->text().endsWith(QStringLiteral("(1)")));
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(form->PageControl1->count(), 1);
    QVERIFY(Edits[0].Id != firstId);
    // The new tab is named from language string 90 plus ".d", lies in ApplicationFolder and starts
    // modified.
    QCOMPARE(Edits[0].FileName, form->GetLangString(90) + QStringLiteral(".d"));
    QCOMPARE(Edits[0].FilePath, ApplicationFolder);
    QVERIFY(Edits[0].Changed);
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("*") + Edits[0].FileName);
    QCOMPARE(form->ActiveTabIndex(), 0);
    delete Form6;
    Form6 = nullptr;
}

void EditorTabsTest::middleClickClosesTheTabUnderTheMouse()
{
    makeTabs(4);
    form->resize(1000, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->PageControl1->setCurrentIndex(3);
    QTabBar* bar = form->PageControl1->tabBar();
    // The middle click hits tab 1, not the active tab 3.
    QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(1).center());
    QCOMPARE(names(), (QStringList{QStringLiteral("t0"), QStringLiteral("t2"), QStringLiteral("t3")}));
    QVERIFY(recordsMatchPages());
}

void EditorTabsTest::tabPopupActsOnTheTabUnderTheMouse()
{
    makeTabs(4);
    form->resize(1000, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->PageControl1->setCurrentIndex(3);
    QTabBar* bar = form->PageControl1->tabBar();
    // The right click makes tab 1 active and opens PopupMenu2; QTRY_VERIFY polls until the menu
    // shows.
    QTest::mouseClick(bar, Qt::RightButton, {}, bar->tabRect(1).center());
    QCOMPARE(form->ActiveTabIndex(), 1);
    auto* popup = form->findChild<QMenu*>(QStringLiteral("PopupMenu2"));
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    popup->close();
    // The popup's Close acts on tab 1, the tab under the mouse.
    form->findChild<QAction*>(QStringLiteral("MenuItem47"))->trigger();  // Close
    QCOMPARE(names(), (QStringList{QStringLiteral("t0"), QStringLiteral("t2"), QStringLiteral("t3")}));
}

void EditorTabsTest::navigation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // With four tabs, < and > stop at the first and last tab, while the other buttons jump
    // straight to an end.
    QTest::newRow(">> from 1 of 4") << "Button154" << 1 << 3;
    QTest::newRow("<< from 3") << "Button153" << 3 << 0;
    QTest::newRow("< from 0") << "Button155" << 0 << 0;
    QTest::newRow("< from 2") << "Button155" << 2 << 1;
    QTest::newRow("> from 3") << "Button156" << 3 << 3;
    QTest::newRow("> from 1") << "Button156" << 1 << 2;
    QTest::newRow("|< from 2") << "Button152" << 2 << 0;
    QTest::newRow(">| from 0") << "Button151" << 0 << 3;
}

void EditorTabsTest::navigation()
{
    QFETCH(QString, button);
    QFETCH(int, from);
    QFETCH(int, to);
    makeTabs(4);
    form->PageControl1->setCurrentIndex(from);
    auto* b = form->findChild<QPushButton*>(button);
    QVERIFY(b);
    b->click();
    QCOMPARE(form->ActiveTabIndex(), to);
}

void EditorTabsTest::listOfTabs()
{
    makeTabs(3);
    Edits[0].FileName = QStringLiteral("a.D");  // compared as written: no script image in the list
    Edits[2].Changed = true;
    form->PageControl1->setCurrentIndex(1);
    // Each item shows path and name. The active item is checked and has no icon; the others carry
    // icons.
    form->Tabs()->ShowTabsList(nullptr);
    QMenu* list = form->Tabs()->TabsListMenu();
    const QList<QAction*> items = list->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), QStringLiteral("/mod/a.D"));
    QVERIFY(items[1]->isChecked());
    QVERIFY(items[1]->icon().isNull());
    QVERIFY(!items[0]->icon().isNull() && !items[2]->icon().isNull());
    list->close();
    // Triggering an item makes its tab active.
    items[2]->trigger();
    QCOMPARE(form->ActiveTabIndex(), 2);
    // The list follows identity, also when the tabs moved meanwhile.
    form->Tabs()->ShowTabsList(nullptr);
    // This action comes from a list built before the move; triggering it still finds a.D, now at
    // index 2.
    QAction* first = list->actions().at(0);
    list->close();
    form->PageControl1->tabBar()->moveTab(0, 2);
    first->trigger();
    QCOMPARE(Edits[form->ActiveTabIndex()].FileName, QStringLiteral("a.D"));
}

void EditorTabsTest::statusLabelsShowLineThenColumn()
{
    QLabel line, column, modified, path, count, size, selection;
    QPushButton list;
    TTabStatusControls& s = form->Tabs()->Status;
    // The test's own labels are put into Status before any tab exists, so every update lands in
    // them.
    s.Label1 = &line;
    s.Label2 = &column;
    s.Label6 = &modified;
    s.Label7 = &path;
    s.Label18 = &count;
    s.Label19 = &size;
    s.Label84 = &selection;
    s.Button150 = &list;
    makeTabs(2);
    // The list button ends with the tab count.
    QVERIFY(list.text().endsWith(QStringLiteral("(2)")));
    TCodeEditor* e = Edits[1].Edit;
    e->setTextSilently(QStringLiteral("alpha\r\nbeta gamma\r\ndelta\r\n"));
    form->PageControl1->setCurrentIndex(0);
    // Switching away and back makes the status refresh for tab 1.
    form->PageControl1->setCurrentIndex(1);
    QCOMPARE(line.text(), QStringLiteral("1"));
    QCOMPARE(path.text(), QStringLiteral("/mod/t1.d"));
    e->setCursorPosition(1, 5);  // line 2, column 6
    QCOMPARE(line.text(), QStringLiteral("2"));
    QCOMPARE(column.text(), QStringLiteral("6"));
    // Three CR LF lines plus the empty last line make 4 lines. The size is 5+2 + 10+2 + 5+2 = 26
    // characters.
    QCOMPARE(count.text(), QStringLiteral("L: 4"));
    QCOMPARE(size.text(), QStringLiteral("S: 26"));
    e->setSelection(0, 1, 1, 4);
    QCOMPARE(selection.text(), QStringLiteral("Sel-1-2-10"));
    e->setSelection(0, 0, 0, 0);
    QVERIFY(selection.text().isEmpty());
    QVERIFY(modified.text().isEmpty());
    // The insertion sets the modified label to language string 4 and stars the caption.
    form->InsertText(QStringLiteral("new"));
    QCOMPARE(modified.text(), form->GetLangString(4));
    QCOMPARE(form->PageControl1->tabText(1), QStringLiteral("*t1.d"));
}

void EditorTabsTest::imageIndexByExtension_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("image");
    // The rows show that the extension is matched without regard to case, and that an unknown or
    // empty extension gives -1.
    QTest::newRow("d") << ".d" << 96;
    QTest::newRow("D") << ".D" << 96;
    QTest::newRow("src") << ".Src" << 92;
    QTest::newRow("ini") << ".ini" << 90;
    QTest::newRow("mds") << ".mds" << 94;
    QTest::newRow("asc") << ".ASC" << 95;
    QTest::newRow("vm") << ".vm" << 91;
    QTest::newRow("pml") << ".pml" << 93;
    QTest::newRow("zen") << ".zen" << 100;
    QTest::newRow("txt") << ".txt" << -1;
    QTest::newRow("none") << "" << -1;
}

void EditorTabsTest::imageIndexByExtension()
{
    QFETCH(QString, ext);
    QFETCH(int, image);
    QCOMPARE(TForm1::GetImageIndexByExt(ext), image);
}

QTEST_MAIN(EditorTabsTest)
#include "tst_editor_tabs.moc"
