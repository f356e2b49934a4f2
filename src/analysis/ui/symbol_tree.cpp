/*
 * Builds and keeps the symbol tree of the open tabs, and the context menu it shares with the
 * converter's tree. build() finds or makes the panel and the tree, connects double-click, the menu
 * and a viewport event filter, and then SetTexts() fills in the captions. NewTreeNodeA() scans a
 * tab's text into a top-level node found by the tab's Id in RoleTabId, with a total node, one node
 * per kind and declaration leaves that carry RoleLine. A tab left unscanned gets a wrapped note
 * instead. Captions keep their language line and count in item data, so SetTexts() can write them
 * again after a language switch.
 */
#include "analysis/ui/symbol_tree.h"

#include "app/ui/controls.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_features.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The note of a file node whose file was too large to be scanned on opening.
constexpr int LineNotScanned = 1216;
constexpr int LineDeclarations = 736;  // "declarations", in the form for its count

// The lines of `text` broken between words so that each is at most `width` pixels wide; a
// word wider than that stands on a line of its own.
QString wrappedText(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString line;
    // Greedy fill: a word joins the current line unless the joined text would pass `width`, and a
    // line is never left empty. For example, with 20 px words, a 5 px space and width 50, "aa bb
    // cc" gives "aa bb" (45 px) and then "cc", because 70 px would not fit.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines.join(u'\n');
}

}  // namespace

// The form is the QObject parent, so this object lives and goes with it; everything else is set up
// in build().
TSymbolTree::TSymbolTree(TForm1* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("SymbolTree"));
    build(form);
}

QString TSymbolTree::lang(int n) const
{
    return form_->GetLangString(n);
}

QIcon TSymbolTree::NodeImage(int index)
{
    static const struct {
        int index;
        QColor colour;
        char letter;
    } looks[] = {{0, QColor(0x70, 0x90, 0xb0), 'D'}, {10, QColor(0xc0, 0x80, 0x30), 'C'},
                 {11, QColor(0x40, 0x90, 0xd0), 'V'}, {12, QColor(0x50, 0xa0, 0x50), 'F'},
                 {13, QColor(0x90, 0x60, 0xc0), 'P'}, {14, QColor(0xc0, 0x50, 0x60), 'I'},
                 {15, QColor(0xa0, 0xa0, 0x40), 'K'}};
    // Only the indexes in `looks` get a picture: a 16x16 rounded square in the entry's colour with
    // its letter in white, drawn anew on each call. Any other index gives a null icon.
    for (const auto& look : looks) {
        if (look.index != index)
            continue;
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(look.colour);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar::fromLatin1(look.letter)));
        return QIcon(pm);
    }
    return QIcon();
}

void TSymbolTree::build(TForm1* form)
{
    // Widgets that already carry these object names are reused. Otherwise the panel goes into a
    // left dock that has no title bar and cannot be moved or closed.
    Panel9 = form->findChild<QWidget*>(QStringLiteral("Panel9"));
    TreeView1 = form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    if (!Panel9) {
        auto* dock = new QDockWidget(form);
        dock->setObjectName(QStringLiteral("Panel9Dock"));
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dock->setTitleBarWidget(new QWidget(dock));
        Panel9 = new QWidget(dock);
        Panel9->setObjectName(QStringLiteral("Panel9"));
        dock->setWidget(Panel9);
        form->addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    if (!TreeView1) {
        // A layout is made only when Panel9 has none, because addWidget below needs one; a panel
        // that came with its own layout keeps it.
        if (!Panel9->layout()) {
            auto* col = new QVBoxLayout(Panel9);
            col->setContentsMargins(0, 0, 0, 0);
        }
        TreeView1 = new QTreeWidget(Panel9);
        TreeView1->setObjectName(QStringLiteral("TreeView1"));
        Panel9->layout()->addWidget(TreeView1);
    }
    menuTree_ = TreeView1;
    // Clearing both pointers lets SetTexts(), fitNotes() and the editor-destroyed handlers see
    // that the tree is gone.
    connect(TreeView1, &QObject::destroyed, this, [this] {
        TreeView1 = nullptr;
        menuTree_ = nullptr;
    });
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    // The viewport's resize and show events reach eventFilter(), which wraps the notes again.
    TreeView1->viewport()->installEventFilter(this);
    ShowWholeNames(TreeView1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click jumps to the declaration (TreeView1DblClick) instead of toggling the node.
    TreeView1->setExpandsOnDoubleClick(false);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupFor(TreeView1, TreeView1->viewport()->mapToGlobal(pos));
    });

    PopupMenu8 = new QMenu(form);
    PopupMenu8->setObjectName(QStringLiteral("PopupMenu8"));
    // Each action starts with its English caption and its handler; SetTexts() then puts the
    // language text in its place.
    auto add = [&](QAction*& a, const char* name, const char* caption, void (TSymbolTree::*handler)()) {
        a = PopupMenu8->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
    };
    add(MenuItem348, "MenuItem348", "Collapse Location", &TSymbolTree::MenuItem348Click);
    add(MenuItem347, "MenuItem347", "Expand Location", &TSymbolTree::MenuItem347Click);
    add(MenuItem350, "MenuItem350", "Reload Location", &TSymbolTree::MenuItem350Click);
    MenuItem346 = PopupMenu8->addSeparator();
    MenuItem346->setObjectName(QStringLiteral("MenuItem346"));
    add(MenuItem344, "MenuItem344", "Collapse All The Tree", &TSymbolTree::MenuItem344Click);
    add(MenuItem345, "MenuItem345", "Expand All The Tree", &TSymbolTree::MenuItem345Click);
    add(MenuItem349, "MenuItem349", "Reload All The Tree", &TSymbolTree::MenuItem349Click);
    SetTexts();
}

void TSymbolTree::SetTexts()
{
    // An empty language text leaves the action's current text as it is.
    const QList<QPair<QAction*, int>> texts{{MenuItem348, 738}, {MenuItem347, 739}, {MenuItem350, 740},
                                            {MenuItem344, 607}, {MenuItem345, 608}, {MenuItem349, 737}};
    for (const auto& [action, line] : texts) {
        const QString t = lang(line);
        if (!t.isEmpty())
            action->setText(t);
    }
    if (!TreeView1)
        return;
    // Only the direct children of file nodes (totals, kinds and notes) carry RoleCaptionLine.
    // Declaration leaves keep their scanned text.
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* file = TreeView1->topLevelItem(i);
        for (int j = 0; j < file->childCount(); ++j) {
            QTreeWidgetItem* item = file->child(j);
            const QVariant line = item->data(0, RoleCaptionLine);
            if (line.isValid())
                setCaption(item, line.toInt(), item->data(0, RoleCount).toInt());
        }
    }
}

QString TSymbolTree::caption(int line, int count) const
{
    // The note falls back to fixed English when the language has no such line. The total uses
    // countedLine to pick the word form for `count`, e.g. "(3 <word>)". Every other caption is
    // "<language text> (<count>)".
    if (line == LineNotScanned)
        return form_->GetLangStringOr(LineNotScanned, "Not scanned on opening: the file is too large. "
                                                      "Reload Location scans it.");
    if (line == LineDeclarations)
        return u'(' + QString::number(count) + u' ' +
               vx::countedLine([this](int n) { return lang(n); }, LineDeclarations, count) + u')';
    return lang(line) + u" (" + QString::number(count) + u')';
}

void TSymbolTree::setCaption(QTreeWidgetItem* item, int line, int count)
{
    item->setData(0, RoleCaptionLine, line);
    item->setData(0, RoleCount, count);
    const QString text = caption(line, count);
    // The tooltip keeps the whole sentence, which fitNote() reads back each time it wraps the note
    // again.
    if (line == LineNotScanned) {
        // A sentence, wider than the panel: it is broken into lines that fit, and its hint
        // holds it on one.
        item->setToolTip(0, text);
        fitNote(item);
    } else {
        item->setText(0, text);
    }
}

void TSymbolTree::fitNote(QTreeWidgetItem* item)
{
    const QString text = item->toolTip(0);
    // Laid out in the panel's width only while it is shown: hidden, the tree has no width
    // of its own yet.
    if (!TreeView1 || !TreeView1->isVisible()) {
        item->setText(0, text);
        return;
    }
    // A note is one level below its file node, plus one indentation when the root is decorated.
    // For example, with a 200 px viewport, 20 px indentation and a focus-frame margin of 1:
    // margins = 2*(1+1)+4 = 8, and width = 200 - 2*20 - 8 = 152.
    int depth = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++depth;
    if (TreeView1->rootIsDecorated())
        ++depth;
    const int margins = 2 * (TreeView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TreeView1) + 1) + 4;
    // std::max keeps the width at least 1 on a very narrow panel, so each word then stands on its
    // own line.
    const int width = std::max(1, TreeView1->viewport()->width() - depth * TreeView1->indentation() - margins);
    const QString wrapped = wrappedText(text, TreeView1->fontMetrics(), width);
    if (item->text(0) != wrapped)
        item->setText(0, wrapped);
}

void TSymbolTree::fitNotes()
{
    if (!TreeView1)
        return;
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* file = TreeView1->topLevelItem(i);
        for (int j = 0; j < file->childCount(); ++j)
            if (file->child(j)->data(0, RoleCaptionLine).toInt() == LineNotScanned)
                fitNote(file->child(j));
    }
}

bool TSymbolTree::eventFilter(QObject* watched, QEvent* event)
{
    // The panel took a new width, or is shown: the notes are broken again for it. The view
    // inside the tree follows every change of the tree's width and shows with it, and its
    // own width is the one that counts (a scroll bar takes from it).
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && TreeView1 &&
        watched == TreeView1->viewport())
        fitNotes();
    return QObject::eventFilter(watched, event);
}

void TSymbolTree::PopupFor(QTreeWidget* tree, const QPoint& globalPos)
{
    // The tree is remembered, so the handlers act on it even when focus moves. A right-click on a
    // node makes it current, so the Location items act on it; a right-click on empty space leaves
    // the current node as it was.
    menuTree_ = tree;
    if (QTreeWidgetItem* item = tree->itemAt(tree->viewport()->mapFromGlobal(globalPos)))
        tree->setCurrentItem(item);
    tree->setFocus();
    PopupMenu8->popup(globalPos);
}

// ---------------------------------------------------------------------------------------
// Nodes

QTreeWidgetItem* TSymbolTree::FileNodeOfTab(quint64 Id) const
{
    // A linear search of the top level by tab Id; null when no node belongs to that tab.
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = TreeView1->topLevelItem(i);
        if (n->data(0, RoleTabId).toULongLong() == Id)
            return n;
    }
    return nullptr;
}

void TSymbolTree::watchEditor(int Index)
{
    // watched_ lets a refilled tab connect only once. A tab without an editor is not recorded, so
    // a later call can still watch it.
    const quint64 id = Edits[Index].Id;
    if (watched_.contains(id))
        return;
    if (TCodeEditor* editor = Edits[Index].Edit) {
        watched_.insert(id);
        // The tab's page (and its editor) goes when the tab is closed: so does its node.
        connect(editor, &QObject::destroyed, this, [this, id] {
            watched_.remove(id);
            if (!TreeView1)
                return;  // the window is going down
            if (QTreeWidgetItem* n = FileNodeOfTab(id))
                DeleteNode(n);
        });
    }
}

void TSymbolTree::NewTreeNodeA(int Index, bool Reload)
{
    if (Index < 0 || Index >= Edits.size())
        return;
    const TEdit& tab = Edits[Index];
    // A file too large to be scanned on opening is scanned when the user asks for it.
    const bool leftOut = tab.PassesLeftOut && !scanAnyway_;
    const vx::SymbolScan scan = vx::scanSymbols(tab.Edit && !leftOut ? tab.Edit->text() : QString());

    QTreeWidgetItem* node = FileNodeOfTab(tab.Id);
    // A new node goes at the end of the top level. An existing node is emptied and refilled, so it
    // keeps its place.
    if (!node) {
        node = new QTreeWidgetItem(TreeView1);
        node->setData(0, RoleTabId, tab.Id);
        node->setData(0, RoleLevel, 0);
        node->setIcon(0, NodeImage(0));
        watchEditor(Index);
    } else {
        DeleteAllChildren(node);
    }
    Q_UNUSED(Reload);  // a tab's node is refilled whether it was made before or now
    node->setText(0, tab.FileName);
    if (leftOut) {
        auto* note = new QTreeWidgetItem(node);
        // -1 because the note shows no count.
        setCaption(note, LineNotScanned, -1);
        note->setData(0, RoleLevel, 1);
    } else {
        fillFileNode(node, Index, scan);
    }

    if (tab.Edit)
        tab.Edit->setCursorPosition(0, 0);
}

void TSymbolTree::fillFileNode(QTreeWidgetItem* fileNode, int Index, const vx::SymbolScan& scan)
{
    Q_UNUSED(Index);
    // The total is always added, even for zero declarations; kinds with no declarations get no
    // node. Kind k uses picture 10 + k.
    auto* total = new QTreeWidgetItem(fileNode);
    setCaption(total, LineDeclarations, scan.total());
    total->setIcon(0, NodeImage(0));
    total->setData(0, RoleLevel, 1);
    for (int k = 0; k < vx::SymbolKindCount; ++k) {
        const QList<vx::SymbolDeclaration>& list = scan.Keys[k];
        if (list.isEmpty())
            continue;
        const QIcon icon = NodeImage(10 + k);
        auto* kind = new QTreeWidgetItem(fileNode);
        setCaption(kind, vx::SymbolKinds[k].langLine, int(list.size()));
        kind->setIcon(0, icon);
        kind->setData(0, RoleLevel, 1);
        // Leaves are built apart and added in one addChildren call, which matters for files with
        // many declarations.
        QList<QTreeWidgetItem*> children;
        children.reserve(list.size());
        for (const vx::SymbolDeclaration& d : list) {
            auto* item = new QTreeWidgetItem;
            item->setText(0, d.Text);
            item->setIcon(0, icon);
            item->setData(0, RoleLevel, 2);
            // TreeView1DblClick subtracts one from this value to get the editor line.
            item->setData(0, RoleLine, d.Line);
            children.append(item);
        }
        kind->addChildren(children);
    }
}

void TSymbolTree::DeleteNode(QTreeWidgetItem* Node)
{
    delete Node;  // with its children
}

void TSymbolTree::DeleteAllChildren(QTreeWidgetItem* Node)
{
    // Taken out together first: a child deleted while still in its parent's list looks itself
    // up there, which for the tens of thousands of symbols of a large file takes seconds.
    if (Node)
        qDeleteAll(Node->takeChildren());
}

void TSymbolTree::RemoveNodesOfClosedTabs()
{
    // Going backwards keeps the indexes of the nodes not yet visited valid when one is deleted.
    for (int i = TreeView1->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* n = TreeView1->topLevelItem(i);
        // A node whose tab Id gives no tab index (a negative value) is deleted with its children.
        if (IndexOfTabId(n->data(0, RoleTabId).toULongLong()) < 0)
            DeleteNode(n);
    }
}

void TSymbolTree::UpdateFileNodeNames()
{
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = TreeView1->topLevelItem(i);
        const int index = IndexOfTabId(n->data(0, RoleTabId).toULongLong());
        if (index >= 0)
            n->setText(0, Edits[index].FileName);
    }
}

// ---------------------------------------------------------------------------------------
// Jump

void TSymbolTree::setPage(quint64 Id)
{
    const int index = IndexOfTabId(Id);
    // Nothing happens when the tab is gone or the form has no tab bar.
    if (index >= 0 && form_->Tabs())
        form_->Tabs()->Activate(index);
}

void TSymbolTree::TreeView1DblClick()
{
    QTreeWidgetItem* s = TreeView1->currentItem();
    if (!s)
        return;
    // A file node only switches to its tab.
    if (!s->parent()) {
        setPage(s->data(0, RoleTabId).toULongLong());
        return;
    }
    QTreeWidgetItem* fileNode = s->parent()->parent();
    if (!fileNode)
        return;  // a total or kind node
    const quint64 id = fileNode->data(0, RoleTabId).toULongLong();
    setPage(id);
    const int index = IndexOfTabId(id);
    // The jump is made only when the switch really made that tab active and it has an editor.
    if (index < 0 || index != form_->ActiveTabIndex() || !Edits[index].Edit)
        return;
    TCodeEditor* ed = Edits[index].Edit;
    const QString text = s->text(0);
    const int line = s->data(0, RoleLine).toInt() - 1;
    // The declaration where the scan found it, else its first occurrence in the text;
    // one written with other spacing than the tree shows is found by its line.
    int found = -1;
    int column = 0;
    const int before = ed->firstVisibleLine();
    // The first search starts at the scanned line and the second from the top. When neither finds
    // the text, the cursor goes to the scanned line if that line exists; otherwise `found` stays
    // -1.
    if (ed->findFirst(text, false, false, false, false, true, std::max(line, 0), 0, true) ||
        ed->findFirst(text, false, false, false, false, true, 0, 0, true))
        ed->getCursorPosition(&found, &column);
    else if (line >= 0 && line < ed->lines())
        ed->setCursorPosition(found = line, 0);
    ShowLineReadably(ed, found, before);
}

// ---------------------------------------------------------------------------------------
// Context menu

QTreeWidget* TSymbolTree::focusedTree() const
{
    // A tree that has focus wins. Otherwise the tree the menu was opened on is used, which is null
    // once that tree is destroyed.
    if (TreeView1->hasFocus())
        return TreeView1;
    if (TreeView2 && TreeView2->hasFocus())
        return TreeView2;
    return menuTree_;  // the tree the menu was opened on
}

// Maps each level to its file node: a file node maps to itself, a total, kind or note to its
// parent, and a declaration to its grandparent.
QTreeWidgetItem* TSymbolTree::locationOf(QTreeWidgetItem* node)
{
    if (!node->parent())
        return node;
    if (!node->parent()->parent())
        return node->parent();
    return node->parent()->parent();
}

void TSymbolTree::setExpandedBelow(QTreeWidgetItem* node, bool expanded)
{
    node->setExpanded(expanded);
    for (int i = 0; i < node->childCount(); ++i)
        setExpandedBelow(node->child(i), expanded);
}

void TSymbolTree::MenuItem348Click()
{
    QTreeWidget* tree = focusedTree();
    if (tree && tree->currentItem())
        setExpandedBelow(locationOf(tree->currentItem()), false);
}

void TSymbolTree::MenuItem347Click()
{
    QTreeWidget* tree = focusedTree();
    if (tree && tree->currentItem())
        setExpandedBelow(locationOf(tree->currentItem()), true);
}

// The TEX Converter's tree is reloaded from its folder, whatever was asked of it.
bool TSymbolTree::reloadConverterTree(QTreeWidget* tree)
{
    // Returns true for the converter's tree even when FillConverterTree is not set, so callers
    // never treat that tree as a symbol tree.
    if (tree != TreeView2)
        return false;
    if (FillConverterTree)
        FillConverterTree();
    return true;
}

void TSymbolTree::MenuItem350Click()
{
    QTreeWidget* tree = focusedTree();
    if (!tree || reloadConverterTree(tree))
        return;
    if (!tree->currentItem())
        return;
    QTreeWidgetItem* location = locationOf(tree->currentItem());
    const int index = IndexOfTabId(location->data(0, RoleTabId).toULongLong());
    // The children go first. A node whose tab has closed stays empty; any other is refilled
    // through scanned(), so a file left unscanned is scanned now.
    DeleteAllChildren(location);
    if (index >= 0)
        scanned(index, true);
}

void TSymbolTree::scanned(int Index, bool Reload)
{
    // The outer value is saved and restored, so the flag is true only for this one build, even in
    // nested calls.
    const bool outer = scanAnyway_;
    scanAnyway_ = true;
    NewTreeNodeA(Index, Reload);
    scanAnyway_ = outer;
}

void TSymbolTree::MenuItem344Click()
{
    if (QTreeWidget* tree = focusedTree())
        tree->collapseAll();
}

void TSymbolTree::MenuItem345Click()
{
    if (QTreeWidget* tree = focusedTree())
        tree->expandAll();
}

void TSymbolTree::MenuItem349Click()
{
    QTreeWidget* tree = focusedTree();
    if (!tree || reloadConverterTree(tree))
        return;
    // Every file node is removed, last first, and then each tab is rebuilt in Edits order. Going
    // through scanned() means large files are scanned as well.
    while (TreeView1->topLevelItemCount() > 0)
        DeleteNode(TreeView1->topLevelItem(TreeView1->topLevelItemCount() - 1));
    for (int i = 0; i < Edits.size(); ++i)
        scanned(i, false);
}
