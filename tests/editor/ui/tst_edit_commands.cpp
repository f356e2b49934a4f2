/*
 * GUI tests for the edit commands of TForm1. init builds a fresh window with one tab and installs
 * ScriptedDialogs before the form is constructed; cleanup destroys the form, clears the Form1 and
 * Edits globals and removes the dialog service. Each test moves focus with focus(), then fires a
 * command either by triggering the QAction found by object name or by calling the form's
 * MenuItem…Click slot directly. It then checks which widget changed: the tab's editor, the quick
 * search box or the Form27 editor.
 */
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "gamefiles/ui/zen_repairer_window.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// Edit commands act on the focused candidate: the active tab's editor or an edit box.
class EditCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void editorCutPasteUndoRedo();
    void copyInQuickSearchBoxCopiesTheBox();
    void undoInQuickSearchBoxLeavesTheEditor();
    void deleteFileContentFromTheMenuNeedsNoFocus();
    void popupDeleteFileContentNeedsTheFocus();
    void caseChanges_data();
    void caseChanges();
    void zenRepairerEditorWhenItHasTheFocus();

private:
    void focus(QWidget* w);
    // Looks up the action by object name among the form's children.
    QAction* action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }

    std::unique_ptr<TForm1> form;
    TCodeEditor* editor = nullptr;
    QLineEdit* quickSearch = nullptr;
};

void EditCommandsTest::init()
{
    ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    // Form1 is pointed at the test's window here and reset to nullptr in cleanup.
    Form1 = form.get();
    // The quick search box of the frame's second toolbar.
    quickSearch = form->findChild<QLineEdit*>(QStringLiteral("LabeledEdit11"));
    QVERIFY(quickSearch);
    form->NewFile(QStringLiteral("a.d"));
    // Edits.last() is the entry of the tab NewFile just opened, so Edits[0] refers to it as well.
    editor = Edits.last().Edit;
    editor->setTextSilently(QStringLiteral("alpha beta\r\ngamma\r\n"));
    form->resize(1200, 800);
    form->show();
    form->activateWindow();
    // Focus changes only take effect once the window is active, so the test waits here.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void EditCommandsTest::cleanup()
{
    // The form is destroyed before Edits is cleared.
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
}

void EditCommandsTest::focus(QWidget* w)
{
    w->setFocus();
    // Focus arrives through events, so QTRY polls; a focused child of w counts as w.
    QTRY_COMPARE(QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget()), true);
}

void EditCommandsTest::editorCutPasteUndoRedo()
{
    focus(editor);
    editor->setSelection(0, 0, 0, 6);  // "alpha "
    action("MenuItem34")->trigger();  // Edit > Cut
    QCOMPARE(editor->text(0), QStringLiteral("beta\r\n"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("alpha "));
    QVERIFY(Edits[0].Changed);
    editor->setCursorPosition(1, 0);
    action("MenuItem3")->trigger();  // popup Paste
    QCOMPARE(editor->text(1), QStringLiteral("alpha gamma\r\n"));
    action("MenuItem31")->trigger();  // Undo
    QCOMPARE(editor->text(1), QStringLiteral("gamma\r\n"));
    action("MenuItem32")->trigger();  // Redo
    QCOMPARE(editor->text(1), QStringLiteral("alpha gamma\r\n"));
    action("MenuItem37")->trigger();  // Select All
    QCOMPARE(editor->selectedText(), editor->text());
}

void EditCommandsTest::copyInQuickSearchBoxCopiesTheBox()
{
    QApplication::clipboard()->clear();
    editor->setSelection(0, 0, 0, 5);
    quickSearch->setText(QStringLiteral("needle in box"));
    focus(quickSearch);
    quickSearch->setSelection(0, 6);
    // Copy takes the box's selection "needle", not the editor's selection "alpha".
    form->MenuItem2Click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("needle"));
    // Cut removes "needle" from the box; the editor's line stays as it was.
    form->MenuItem1Click();
    QCOMPARE(quickSearch->text(), QStringLiteral(" in box"));
    QCOMPARE(editor->text(0), QStringLiteral("alpha beta\r\n"));
}

void EditCommandsTest::undoInQuickSearchBoxLeavesTheEditor()
{
    focus(editor);
    editor->insertAt(QStringLiteral("x"), 0, 0);
    focus(quickSearch);
    // Undo with the box focused leaves the editor's inserted "x" in place.
    form->MenuItem6Click();
    QCOMPARE(editor->text(0), QStringLiteral("xalpha beta\r\n"));
    form->MenuItem5Click();  // Select All is not offered for the box
    QVERIFY(!editor->hasSelectedText());
}

void EditCommandsTest::deleteFileContentFromTheMenuNeedsNoFocus()
{
    focus(quickSearch);
    // MenuItem363 empties the tab even though the box holds the focus; the result is a single
    // space on one line, and editor undo brings the text back.
    action("MenuItem363")->trigger();
    QCOMPARE(editor->text(), QStringLiteral(" "));
    QCOMPARE(editor->lines(), 1);
    QVERIFY(Edits[0].Changed);
    editor->undo();
    QCOMPARE(editor->text(), QStringLiteral("alpha beta\r\ngamma\r\n"));
}

void EditCommandsTest::popupDeleteFileContentNeedsTheFocus()
{
    focus(quickSearch);
    // With the box focused, MenuItem365 leaves the tab untouched; only with the editor focused
    // does it empty it.
    action("MenuItem365")->trigger();
    QCOMPARE(editor->text(), QStringLiteral("alpha beta\r\ngamma\r\n"));
    focus(editor);
    action("MenuItem365")->trigger();
    QCOMPARE(editor->text(), QStringLiteral(" "));
}

void EditCommandsTest::caseChanges_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("expected");
    // Selection runs from column 0 to the first space, so only the first word is affected.
    QTest::newRow("upper") << true << true << QString::fromUtf8("žLUťOUčKý kůň\r\n");
    QTest::newRow("lower") << false << true << QString::fromUtf8("žluťoučký kůň\r\n");
    // Without a selection the caret sits at column 2 and the line is expected unchanged.
    QTest::newRow("upper without selection") << true << false << QString::fromUtf8("žluťoučký kůň\r\n");
}

void EditCommandsTest::caseChanges()
{
    QFETCH(bool, upper);
    QFETCH(bool, select);
    QFETCH(QString, expected);
    editor->setTextSilently(QString::fromUtf8("žluťoučký kůň\r\n"));
    focus(editor);
    if (select)
        editor->setSelection(0, 0, 0, int(editor->text(0).indexOf(QLatin1Char(' '))));
    else
        editor->setCursorPosition(0, 2);
    if (!upper)
        form->MenuItem223Click();  // first upper, so lower has something to do
    action(upper ? "MenuItem223" : "MenuItem224")->trigger();
    QCOMPARE(editor->text(0), expected);
    // The selection is expected to survive the case change.
    if (select)
        QVERIFY(editor->hasSelectedText());
}

void EditCommandsTest::zenRepairerEditorWhenItHasTheFocus()
{
    // The ZEN Repairer's text editor is the fourth candidate: with the focus there the
    // commands act on it and leave the tab alone.
    Form27 = new TForm27();
    TCodeEditor* zen = Form27->SynEdit1;
    zen->setTextSilently(QStringLiteral("zen text\r\n"));
    Form27->show();
    Form27->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form27));
    focus(zen);
    zen->setSelection(0, 0, 0, 3);
    form->MenuItem223Click();  // popup Uppercase
    QCOMPARE(zen->text(0), QStringLiteral("ZEN text\r\n"));
    form->MenuItem6Click();  // Undo
    QCOMPARE(zen->text(0), QStringLiteral("zen text\r\n"));
    form->MenuItem365Click();  // popup Delete File Content
    QCOMPARE(zen->text(), QStringLiteral(" "));
    QCOMPARE(editor->text(), QStringLiteral("alpha beta\r\ngamma\r\n"));
    // Emptying the Form27 editor must not mark the tab as changed.
    QVERIFY(!Edits[0].Changed);
    form->MenuItem363Click();  // the Edit menu's variant empties the tab all the same
    QCOMPARE(editor->text(), QStringLiteral(" "));
    delete Form27;
    Form27 = nullptr;
}

QTEST_MAIN(EditCommandsTest)
#include "tst_edit_commands.moc"
