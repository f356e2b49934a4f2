#include "analysis/ui/advanced_syntax_check_window.h"
#include "analysis/ui/result_panel.h"
#include "analysis/ui/symbol_tree.h"
#include "analysis/syntax_check.h"
#include "app/colour_text.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/colour_scheme.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_features.h"
#include "editor/ui/editor_tabs.h"
#include "platform/shell.h"
#include "support/scripted_dialogs.h"
#include "support/settle.h"
#include "support/shown_path.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// The result list, its jump, the symbol tree, the Advanced Syntax Check window and the
// selection helpers, on the real main window.
class ChecksUiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void checkWritesParallelLinesAndJumps();
    void jumpToAFileThatDoesNotOpenTouchesNoOtherTab();
    void shownResultsLeaveTheEditorMostOfTheHeight();
    void appendedBatchesShowOnTheSchemeBackground();
    void treeNodesBelongToTabs();
    void treeJumpSelectsTheDeclaration();
    void jumpsShowTheTargetAThirdFromTheTop_data();
    void jumpsShowTheTargetAThirdFromTheTop();
    void treeShowsLongNamesWhole();
    void noteOfAnUnscannedFileFitsThePanel();
    void treeContextMenu();
    void advancedWindowRunsOverTabsAndFolders();
    void selectionHelpersOnAnEditor();
    void openSelectedInExplorer();

private:
    int addTab(const QString& folder, const QString& name, const QString& text);
    QString selectedText(int tab) const;

    std::unique_ptr<TForm1> form;
    ScriptedDialogs* dialogs = nullptr;
};

void ChecksUiTest::init()
{
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    QStringList lines;
    for (int i = 0; i <= 950; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    form->Language().setLines(lines);
}

void ChecksUiTest::cleanup()
{
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
}

void ChecksUiTest::shownResultsLeaveTheEditorMostOfTheHeight()
{
    form->resize(1200, 800);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), QStringLiteral("func void A ()\n{\n\tx = (1));\n};\n"));
    form->Button21Click();
    QCoreApplication::processEvents();

    TResultPanel* panel = form->ResultPanel();
    QVERIFY(panel->IsShown());
    const int results = panel->Panel36->height();
    const int editor = form->PageControl1->height();
    QVERIFY2(results > 60, qPrintable(QString::number(results)));
    QVERIFY2(editor > 2 * results, qPrintable(QStringLiteral("%1 / %2").arg(editor).arg(results)));

    // Closed and shown again, the list keeps the height it had.
    form->Button306Click();
    QCoreApplication::processEvents();
    form->Button21Click();
    QCoreApplication::processEvents();
    QCOMPARE(panel->Panel36->height(), results);
}

// Writers that add their findings in batches (folder searches, the Advanced Syntax Check):
// every line of the list, the first batch and the later ones, shows on the colour scheme's
// background, also after the scheme changed under a full list, and carries no mark of the
// editors.
void ChecksUiTest::appendedBatchesShowOnTheSchemeBackground()
{
    const vx::TSettings saved = Settings;
    form->resize(1200, 800);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    TResultPanel* panel = form->ResultPanel();
    form->ResultClear();
    int lines = 0;
    for (int preset : {1, 8, 3}) {
        const vx::ColourScheme scheme = *vx::presetScheme(preset);
        Settings.ColorBackground = scheme.background;
        Settings.ColorText = scheme.text;
        form->SetSynsColors();

        for (int i = 0; i < 3; ++i, ++lines)
            form->ResultAddLine(QStringLiteral("(Line %1) x").arg(lines + 1), i + 1, QStringLiteral("/m/A.d"));
        form->ResultListShow(true);
        panel->EnsureShown();
        QsciScintilla* list = panel->SynEdit1;
        QCOMPARE(list->lines(), lines);
        list->setCursorPosition(0, 0);
        const int rowHeight = int(list->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        const QColor background = vx::toQColor(scheme.background);
        for (int line = 0; line < lines; ++line)
            QCOMPARE(list->SendScintilla(QsciScintillaBase::SCI_MARKERGET, line), 0L);
        // The list from its top, then scrolled to its end: every line is seen once at least.
        QSet<int> checked;
        for (int first : {0, lines - 1}) {
            list->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, first);
            QCoreApplication::processEvents();
            const QImage shot = list->viewport()->grab().toImage();
            const int top = int(list->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
            for (int line = top; line < lines && (line - top + 1) * rowHeight <= shot.height(); ++line) {
                checked.insert(line);
                if (line == 0)
                    continue;  // the caret line has its own shade
                // Right of the text, where only the line's background is painted.
                const QColor seen = shot.pixelColor(shot.width() - 8, (line - top) * rowHeight + rowHeight / 2);
                QVERIFY2(seen.rgb() == background.rgb(),
                         qPrintable(QStringLiteral("preset %1, line %2: %3 instead of %4")
                                        .arg(preset)
                                        .arg(line)
                                        .arg(seen.name(), background.name())));
            }
        }
        QVERIFY(checked.contains(0) && checked.contains(lines - 1));
    }
    Settings = saved;
}

int ChecksUiTest::addTab(const QString& folder, const QString& name, const QString& text)
{
    form->NewFile(name);
    TEdit& e = Edits.last();
    e.FileName = name;
    e.FilePath = folder;
    e.Edit->setTextSilently(text);
    const int index = int(Edits.size()) - 1;
    form->NewTreeNodeA(index, false);
    return index;
}

QString ChecksUiTest::selectedText(int tab) const
{
    return Edits[tab].Edit->selectedText();
}

void ChecksUiTest::checkWritesParallelLinesAndJumps()
{
    const int a = addTab(QStringLiteral("/mod/A/"), QStringLiteral("B_One.d"), QStringLiteral("func void f() {};\n"));
    const int b = addTab(QStringLiteral("/mod/B/"), QStringLiteral("B_Two.d"),
                         QStringLiteral("func void g()\n{\n\tx = y);\n};\n"));
    Q_UNUSED(a);
    form->ResultPanel()->SetShown(false);
    form->Button21Click();  // checks the active tab, B_Two.d

    TResultPanel* panel = form->ResultPanel();
    QVERIFY(panel->IsShown());
    QCOMPARE(panel->SynEdit1->lines(), int(form->SyntaxItems().size()));
    QVERIFY(panel->SynEdit1->lexer());  // shown with the script highlighter
    QCOMPARE(panel->SynEdit1->text(0).trimmed(), QStringLiteral("L207: \"B_Two.d\"."));
    QCOMPARE(panel->SynEdit1->text(2).trimmed(), QStringLiteral("L718: L723 (L720 3)"));
    QCOMPARE(form->SyntaxItems().at(2), (vx::TSyntaxItem{QStringLiteral("/mod/B/B_Two.d"), 3}));

    // From another tab, a double click on the finding activates B_Two.d and selects line 3.
    form->Tabs()->Activate(0);
    panel->SynEdit1->setCursorPosition(2, 3);
    form->SynEdit1DblClick();
    QCOMPARE(form->ActiveTabIndex(), b);
    QCOMPARE(selectedText(b), QStringLiteral("\tx = y);"));

    // A header line is no link: nothing moves.
    form->Tabs()->Activate(0);
    panel->SynEdit1->setCursorPosition(0, 0);
    form->SynEdit1DblClick();
    QCOMPARE(form->ActiveTabIndex(), 0);

    // Show / Hide.
    form->Button22Click();
    QVERIFY(!panel->IsShown());
    form->Button22Click();
    QVERIFY(panel->IsShown());
}

void ChecksUiTest::jumpToAFileThatDoesNotOpenTouchesNoOtherTab()
{
    addTab(QStringLiteral("/mod/A/"), QStringLiteral("Other.d"), QStringLiteral("line one\nline two\n"));
    form->ResultClear();
    form->ResultAddLine(QStringLiteral("somewhere"), 2, QStringLiteral("/nowhere/Missing.d"));
    form->ResultListShow(false);
    form->ResultPanel()->SynEdit1->setCursorPosition(0, 0);
    form->SynEdit1DblClick();
    QCOMPARE(selectedText(0), QString());
}

void ChecksUiTest::treeNodesBelongToTabs()
{
    QTreeWidget* tree = form->SymbolTree()->TreeView1;
    const int a = addTab(QStringLiteral("/mod/A/"), QStringLiteral("Same.d"), QStringLiteral("var int a;\nvar int b;\n"));
    const int b = addTab(QStringLiteral("/mod/B/"), QStringLiteral("Same.d"), QStringLiteral("func void f()\n{\n};\n"));
    addTab(QStringLiteral("/mod/C/"), QStringLiteral("Empty.d"), QString());

    QCOMPARE(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* na = tree->topLevelItem(0);
    QTreeWidgetItem* nb = tree->topLevelItem(1);
    QCOMPARE(na->text(0), QStringLiteral("Same.d"));
    QCOMPARE(nb->text(0), QStringLiteral("Same.d"));
    // Each tab keeps its own declarations: total, then one kind node per kind present.
    QCOMPARE(na->childCount(), 2);
    QCOMPARE(na->child(0)->text(0), QStringLiteral("(2 L736)"));
    QCOMPARE(na->child(1)->text(0), QStringLiteral("L731 (2)"));
    QCOMPARE(na->child(1)->child(1)->text(0), QStringLiteral("var int b"));
    QCOMPARE(nb->childCount(), 2);
    QCOMPARE(nb->child(1)->text(0), QStringLiteral("L732 (1)"));
    // A file without declarations has only its total.
    QCOMPARE(tree->topLevelItem(2)->childCount(), 1);
    QCOMPARE(tree->topLevelItem(2)->child(0)->text(0), QStringLiteral("(0 L736)"));

    // A language switch writes the totals and kinds again in the new language, counts kept.
    QStringList switched;
    for (int i = 0; i <= 950; ++i)
        switched.append(QStringLiteral("M%1").arg(i));
    form->Language().setLines(switched);
    form->SymbolTree()->SetTexts();
    QCOMPARE(na->child(0)->text(0), QStringLiteral("(2 M736)"));
    QCOMPARE(na->child(1)->text(0), QStringLiteral("M731 (2)"));
    QCOMPARE(nb->child(1)->text(0), QStringLiteral("M732 (1)"));
    QCOMPARE(na->child(1)->child(1)->text(0), QStringLiteral("var int b"));

    // Reloading the second tab refills its own node, not the first one with the same name.
    Edits[b].Edit->setTextSilently(QStringLiteral("const int X = 1;\n"));
    form->NewTreeNodeA(b, true);
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(1)->child(1)->child(0)->text(0), QStringLiteral("const int X"));
    QCOMPARE(tree->topLevelItem(0)->child(1)->childCount(), 2);

    // Save As under another name renames the node.
    Edits[b].FileName = QStringLiteral("Renamed.d");
    form->TreeNodesRename();
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Renamed.d"));

    // Closing the first tab removes its node only.
    QVERIFY(!form->CloseFile(a));
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Renamed.d"));
}

void ChecksUiTest::treeJumpSelectsTheDeclaration()
{
    QTreeWidget* tree = form->SymbolTree()->TreeView1;
    addTab(QStringLiteral("/mod/"), QStringLiteral("First.d"), QStringLiteral("x;\n"));
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("Decl.d"),
                         QStringLiteral("// mentions var int Gold early\nvar int\tAlign;\nvar int Gold;\n"));
    form->Tabs()->Activate(0);
    QTreeWidgetItem* vars = tree->topLevelItem(1)->child(1);
    QCOMPARE(vars->text(0), QStringLiteral("L731 (2)"));

    // The declaration on its own line, not the mention in the comment above it.
    tree->setCurrentItem(vars->child(1));
    form->TreeView1DblClick();
    QCOMPARE(form->ActiveTabIndex(), t);
    int line = 0, index = 0;
    Edits[t].Edit->getCursorPosition(&line, &index);
    QCOMPARE(line, 2);
    QCOMPARE(selectedText(t), QStringLiteral("var int Gold"));

    // Written with a tab, it is not found as the tree shows it: the caret goes to its line.
    tree->setCurrentItem(vars->child(0));
    form->TreeView1DblClick();
    Edits[t].Edit->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);

    // A file node activates its tab; a kind node does nothing.
    tree->setCurrentItem(tree->topLevelItem(0));
    form->TreeView1DblClick();
    QCOMPARE(form->ActiveTabIndex(), 0);
    tree->setCurrentItem(vars);
    form->TreeView1DblClick();
    QCOMPARE(form->ActiveTabIndex(), 0);
}

void ChecksUiTest::jumpsShowTheTargetAThirdFromTheTop_data()
{
    QTest::addColumn<int>("firstBefore");
    QTest::addColumn<int>("target");  // -1: the last line in view
    QTest::addColumn<QString>("place");  // "third", "stays" or "readable"
    QTest::newRow("below the view") << 0 << 250 << "third";
    QTest::newRow("on the last line in view") << 230 << -1 << "third";
    QTest::newRow("above the view") << 280 << 100 << "readable";
    QTest::newRow("in the upper part of the view") << 240 << 245 << "stays";
    QTest::newRow("near the start of the text") << 100 << 2 << "third";
}

// A jump to a declaration (the symbol tree's double-click; F3 and Ctrl-click select the word
// the same way) leaves the line where it can be read with what follows it: in the upper two
// thirds of the view, a third from the top where it had to be scrolled to.
void ChecksUiTest::jumpsShowTheTargetAThirdFromTheTop()
{
    QFETCH(int, firstBefore);
    QFETCH(int, target);
    QFETCH(QString, place);
    form->resize(1280, 800);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const int probe = addTab(QStringLiteral("/mod/"), QStringLiteral("Probe.d"), QString(400, u'\n'));
    // Laid out: the editor shows its rows.
    QTRY_VERIFY(Edits[probe].Edit->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) >= 15);
    const int rows = int(Edits[probe].Edit->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    QVERIFY2(rows >= 15, qPrintable(QString::number(rows)));
    if (target < 0)
        target = firstBefore + rows - 1;
    QString text;
    for (int i = 0; i < 320; ++i)
        text += i == target ? QStringLiteral("var int Gold;\n") : QStringLiteral("// line %1\n").arg(i);
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("Long.d"), text);
    TCodeEditor* e = Edits[t].Edit;
    QTRY_COMPARE(int(e->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)), rows);
    e->setFirstVisibleLine(firstBefore);

    const auto check = [&](const char* how) {
        int line = 0, index = 0;
        e->getCursorPosition(&line, &index);
        QCOMPARE(line, target);
        const int first = e->firstVisibleLine();
        QVERIFY2(first <= target && target < first + (rows * 2 + 2) / 3,
                 qPrintable(QStringLiteral("%1: line %2 with %3 the first of %4 in view").arg(how).arg(target).arg(first).arg(rows)));
        if (place == QLatin1String("third"))
            QCOMPARE(first, std::max(0, target - rows / 3));
        else if (place == QLatin1String("stays"))
            QCOMPARE(first, firstBefore);
    };
    QTreeWidget* tree = form->SymbolTree()->TreeView1;
    tree->setCurrentItem(tree->topLevelItem(1)->child(1)->child(0));
    form->TreeView1DblClick();
    check("tree");

    // The same through the editor helper that F3 and Ctrl-click take.
    e->setCursorPosition(0, 0);
    e->setFirstVisibleLine(firstBefore);
    QVERIFY(SelectFirstWholeWord(e, QStringLiteral("Gold")));
    check("definition");
}

// A name longer than the panel is wide is not cut short: the tree's column is as wide as the
// name and the tree scrolls sideways to it.
void ChecksUiTest::treeShowsLongNamesWhole()
{
    form->resize(1280, 800);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QString name = QStringLiteral("DIA_Addon_Greg_NW_WhatAreYouDoingHereInTheMiddleOfTheNight_Info");
    addTab(QStringLiteral("/mod/"), QStringLiteral("Dia.d"), QStringLiteral("func void ") + name + QStringLiteral("()\n{\n};\n"));
    QTreeWidget* tree = form->SymbolTree()->TreeView1;
    QTreeWidgetItem* funcs = tree->topLevelItem(0)->child(1);
    tree->expandItem(funcs->parent());
    tree->expandItem(funcs);
    QTreeWidgetItem* item = funcs->child(0);
    QVERIFY(item->text(0).endsWith(name));
    // Laid out once the tree has placed the expanded items.
    QVERIFY(vxtest::settleLayouts());
    const QRect shown = tree->visualItemRect(item);
    const int needed = tree->fontMetrics().horizontalAdvance(item->text(0));
    QVERIFY2(tree->columnWidth(0) >= shown.left() + tree->horizontalScrollBar()->value() + needed,
             qPrintable(QStringLiteral("column %1, name %2").arg(tree->columnWidth(0)).arg(needed)));
    QVERIFY(tree->viewport()->width() < needed);
    QVERIFY(tree->horizontalScrollBar()->maximum() > 0);
}

// The note of a file too large to be scanned on opening is a sentence: it is broken into lines
// that fit the panel, at every width the panel takes, and read whole in its hint.
void ChecksUiTest::noteOfAnUnscannedFileFitsThePanel()
{
    form->resize(1280, 800);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->NewFile(QStringLiteral("Huge.d"));
    Edits.last().FilePath = QStringLiteral("/mod/");
    Edits.last().PassesLeftOut = true;
    form->NewTreeNodeA(int(Edits.size()) - 1, false);
    QTreeWidget* tree = form->SymbolTree()->TreeView1;
    QWidget* panel = form->findChild<QWidget*>(QStringLiteral("Panel9"));
    QVERIFY(panel);
    QTreeWidgetItem* file = tree->topLevelItem(0);
    QCOMPARE(file->childCount(), 1);
    tree->expandItem(file);
    QTreeWidgetItem* note = file->child(0);
    const QString whole = note->toolTip(0);
    QVERIFY2(whole.contains(QStringLiteral("too large")), qPrintable(whole));
    for (const int width : {panel->width(), 160, 320}) {
        panel->setFixedWidth(width);
        // Laid out at the new width: the note is wrapped for it.
        QVERIFY(vxtest::settleLayouts());
        const QStringList lines = note->text(0).split(u'\n');
        QCOMPARE(lines.join(u' '), whole);
        QVERIFY2(lines.size() > 1 || width == 320, qPrintable(QString::number(width)));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, tree->fontMetrics().horizontalAdvance(line));
        const QRect shown = tree->visualItemRect(note);
        QVERIFY2(shown.left() + widest <= tree->viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 of %3 pixels").arg(shown.left()).arg(widest).arg(tree->viewport()->width())));
        QCOMPARE(tree->horizontalScrollBar()->maximum(), 0);
    }
}

void ChecksUiTest::treeContextMenu()
{
    TSymbolTree* st = form->SymbolTree();
    QTreeWidget* tree = st->TreeView1;
    addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), QStringLiteral("var int a;\nfunc void f() {};\n"));
    addTab(QStringLiteral("/mod/"), QStringLiteral("B.d"), QStringLiteral("class C\n{\n};\n"));

    QCOMPARE(st->PopupMenu8->actions().size(), 7);
    st->MenuItem345Click();  // expand all
    QVERIFY(tree->topLevelItem(0)->child(1)->isExpanded());
    tree->setCurrentItem(tree->topLevelItem(0)->child(1)->child(0));
    st->MenuItem348Click();  // collapse the location: the file node and all below it
    QVERIFY(!tree->topLevelItem(0)->isExpanded());
    QVERIFY(!tree->topLevelItem(0)->child(1)->isExpanded());
    QVERIFY(tree->topLevelItem(1)->isExpanded());
    st->MenuItem347Click();
    QVERIFY(tree->topLevelItem(0)->child(2)->isExpanded());

    // Reload All follows the current tab order.
    form->ChangePages(0, 1);
    st->MenuItem349Click();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("B.d"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("A.d"));

    // Reload Location rebuilds the selected node's tab from its text.
    Edits[1].Edit->setTextSilently(QStringLiteral("instance I (C)\n"));
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    st->MenuItem350Click();
    QCOMPARE(tree->topLevelItem(1)->child(1)->text(0), QStringLiteral("L734 (1)"));
}

void ChecksUiTest::advancedWindowRunsOverTabsAndFolders()
{
    QTemporaryDir tmp;
    const QString dialoge = tmp.path() + QStringLiteral("/_Work/DATA/scripts/Content/Story/Dialoge/");
    QVERIFY(QDir().mkpath(dialoge));
    {
        QFile f(dialoge + QStringLiteral("DIA_Test.d"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("AI_Output (self, other, \"DIA_Test_15_00\");\n");
    }
    Settings.PathGothic = tmp.path();
    // The tab holds the same file under the same path, with unsaved text: it is checked once.
    const int t = addTab(dialoge, QStringLiteral("DIA_Test.d"), QStringLiteral("};\n"));
    Q_UNUSED(t);

    TForm28 w;
    Form28 = &w;
    QVERIFY(!w.CheckBox9->text().isEmpty());  // the box that sets all scopes says so
    // The report holds a file and its folder on two lines: both fit in the window, a folder
    // too long for its line shortened in the middle.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QStringList reported{dialoge + QStringLiteral("DIA_Test.d"),
                               dialoge + QStringLiteral("Unterordner/").repeated(30) + QStringLiteral("DIA_Test.d")};
    for (const QString& file : reported) {
        w.ShowCheckedFile(file);
        QCoreApplication::processEvents();
        const QStringList shown = w.Label8->text().split(u'\n');
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0), QStringLiteral("L682: L713 DIA_Test.d"));
        QVERIFY2(showsPath(shown.at(1), vx::folderOf(file)), qPrintable(shown.at(1)));
        QVERIFY2(w.Label8->fontMetrics().horizontalAdvance(shown.at(1)) <= w.Label8->contentsRect().width(),
                 qPrintable(shown.at(1)));
        QVERIFY(w.Label8->geometry().bottom() <= w.rect().bottom());
        QVERIFY(w.Label8->height() >= w.Label8->heightForWidth(w.Label8->width()));
    }
    w.CheckBox9->setChecked(true);
    for (QCheckBox* b : {w.CheckBox8, w.CheckBox2, w.CheckBox3, w.CheckBox4, w.CheckBox5, w.CheckBox6, w.CheckBox7})
        QVERIFY(b->isChecked());
    w.CheckBox9->setChecked(false);
    w.CheckBox2->setChecked(true);
    w.CheckBox4->setChecked(true);
    form->ResultAddVoid(QStringLiteral("old"));
    w.BitBtn2Click();
    Form28 = nullptr;

    QCOMPARE(w.CheckedFiles, QStringList{dialoge + QStringLiteral("DIA_Test.d")});
    QCOMPARE(w.Errors, 1);   // 724 from the tab's text; the file's missing comment is not seen
    QCOMPARE(w.Warnings, 0);
    const QStringList lines = [&] {
        QStringList l;
        for (int i = 0; i < form->ResultPanel()->SynEdit1->lines(); ++i)
            l << form->ResultPanel()->SynEdit1->text(i).trimmed();
        return l;
    }();
    QCOMPARE(lines.size(), int(form->SyntaxItems().size()));
    QVERIFY(!lines.contains(QStringLiteral("old")));
    QCOMPARE(lines.last(), QStringLiteral("L714 L717 0 L593 0 L594. L715: 1. L716: 0."));
    QCOMPARE(w.Label8->text(), QStringLiteral("L682: L714"));

    // Clicking a label toggles its box.
    const bool before = w.CheckBox10->isChecked();
    QTest::mouseClick(w.Label9, Qt::LeftButton);
    QCOMPARE(w.CheckBox10->isChecked(), !before);

    // The folder chooser fills the edit box and checks Specify Folder.
    dialogs->answers = {tmp.path()};
    w.BitBtn3Click();
    QCOMPARE(w.LabeledEdit1->text(), tmp.path());
    QVERIFY(w.CheckBox7->isChecked());

    // Script folders without a game folder: the run says why it cannot check them, and does
    // not report a clean check.
    w.CheckBox7->setChecked(false);
    for (const QString& game : QStringList{QString(), tmp.path() + QStringLiteral("/gone")}) {
        Settings.PathGothic = game;
        w.CheckedFiles.clear();
        dialogs->asked.clear();
        Form28 = &w;
        w.BitBtn2Click();
        Form28 = nullptr;
        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("error: L398")});
        QVERIFY(w.CheckedFiles.isEmpty());
    }
}

void ChecksUiTest::selectionHelpersOnAnEditor()
{
    TCodeEditor ed;
    ed.setText(QStringLiteral("B_Say (self, other, \"$Hello\");\n;;\nnext // note\n/* a\nb */ end"));
    ed.setCursorPosition(0, 5);
    QStringList words;
    while (form->SynSelectNextWord(&ed))
        words << ed.selectedText();
    QCOMPARE(words, (QStringList{"self", "other", "Hello", "next", "note", "a", "b", "end"}));

    ed.setCursorPosition(2, 0);
    form->SynSelectToEndOfLine(&ed);
    QCOMPARE(ed.selectedText(), QStringLiteral("next // note"));

    // Columns are characters, also after letters that take more than one byte.
    TCodeEditor de;
    de.setText(QStringLiteral("Grüße (Größe, \U0001F600 Weg); // schön\nZeile"));
    de.setCursorPosition(0, 5);
    QVERIFY(form->SynSelectNextWord(&de));
    QCOMPARE(de.selectedText(), QStringLiteral("Größe"));
    QVERIFY(form->SynSelectNextWord(&de));
    QCOMPARE(de.selectedText(), QStringLiteral("Weg"));
    form->SynSelectToEndOfLine(&de);
    QCOMPARE(de.selectedText(), QStringLiteral("); // schön"));
    form->SynOverwriteFileWithoutCommentary(&de, 2);
    QCOMPARE(de.text(), QStringLiteral("Grüße (Größe, \U0001F600 Weg); //\nZeile"));

    // The text keeps its final line break and its line ends.
    TCodeEditor fe;
    fe.setText(QStringLiteral("x = 1; // note\r\n/* a\r\n b */ y = 2;\r\n"));
    form->SynOverwriteFileWithoutCommentary(&fe, 0);
    QCOMPARE(fe.text(), QStringLiteral("x = 1; //\r\n    \r\n      y = 2;\r\n"));

    form->SynOverwriteFileWithoutCommentary(&ed, 0);
    QCOMPARE(ed.lines(), 5);
    QCOMPARE(ed.text(2), QStringLiteral("next //\n"));
    QCOMPARE(ed.text(3), QStringLiteral("    \n"));
    QCOMPARE(ed.text(4), QStringLiteral("     end"));
}

void ChecksUiTest::openSelectedInExplorer()
{
    QStringList opened;
    vx::setDefaultHandlerOverride([&](const QString& p) {
        opened << p;
        return true;
    });
    form->OpenSelectedInExplorer();  // no folder view yet: nothing
    form->SelectedFolderOfFolderView = [] { return QString(); };
    form->OpenSelectedInExplorer();  // nothing selected: nothing
    form->SelectedFolderOfFolderView = [] { return QStringLiteral("/games/G2/_work/Data/"); };
    form->OpenSelectedInExplorer();
    vx::setDefaultHandlerOverride({});
    QCOMPARE(opened, QStringList{QStringLiteral("/games/G2/_work/Data/")});
}

QTEST_MAIN(ChecksUiTest)
#include "tst_checks_ui.moc"
