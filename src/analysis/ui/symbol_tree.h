#pragma once
// The symbol tree TreeView1 in the side panel Panel9: one node per open tab (kept by the
// tab's identity, shown with its file name), below it the number of declarations and one
// node per kind of declaration with the declarations in text order. Also the context menu
// PopupMenu8 that it shares with the TEX Converter's texture tree.
//
// It takes the frame's Panel9 / TreeView1 when the main window has them, and makes them
// itself otherwise.

#include "analysis/symbol_scan.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QSet>

#include <functional>

class QAction;
class QDockWidget;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TForm1;

class TSymbolTree : public QObject {
    Q_OBJECT
public:
    enum : int {
        RoleTabId = Qt::UserRole + 1,
        RoleLine,
        RoleLevel,
        RoleCaptionLine,  // language line of a node's caption (total, kind, note)
        RoleCount,        // the count shown beside it
    };

    explicit TSymbolTree(TForm1* form);

    // Builds the declarations of tab Index. Reload false adds the tab's node at the end of
    // the top level (or reuses the node the tab already has); Reload true refills it.
    void NewTreeNodeA(int Index, bool Reload);
    // Deletes all children of Node and then the node itself.
    void DeleteNode(QTreeWidgetItem* Node);
    // Deletes the children of Node, the last one first.
    void DeleteAllChildren(QTreeWidgetItem* Node);
    // Removes the nodes of tabs that are closed.
    void RemoveNodesOfClosedTabs();
    // Gives every file node the current file name of its tab (after Save As).
    void UpdateFileNodeNames();

    QTreeWidgetItem* FileNodeOfTab(quint64 Id) const;

    void TreeView1DblClick();
    void MenuItem344Click();  // Collapse All The Tree
    void MenuItem345Click();  // Expand All The Tree
    void MenuItem347Click();  // Expand Location
    void MenuItem348Click();  // Collapse Location
    void MenuItem349Click();  // Reload All The Tree
    void MenuItem350Click();  // Reload Location

    // Texts of the menu items and the captions of the nodes (totals, kinds, notes) from the
    // language lines.
    void SetTexts();
    // Opens PopupMenu8 for `tree` (TreeView1 or the converter's tree) on the node at `globalPos`.
    void PopupFor(QTreeWidget* tree, const QPoint& globalPos);

    QWidget* Panel9 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QMenu* PopupMenu8 = nullptr;
    QAction* MenuItem344 = nullptr;
    QAction* MenuItem345 = nullptr;
    QAction* MenuItem346 = nullptr;  // separator
    QAction* MenuItem347 = nullptr;
    QAction* MenuItem348 = nullptr;
    QAction* MenuItem349 = nullptr;
    QAction* MenuItem350 = nullptr;

    // The TEX Converter's tree shares the menu: set by the converter when it exists.
    QTreeWidget* TreeView2 = nullptr;
    std::function<void()> FillConverterTree;  // refills TreeView2 from the game folder

    // Picture of image index 0 and 10 + K.
    static QIcon NodeImage(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(TForm1* form);
    QTreeWidget* focusedTree() const;
    void setPage(quint64 Id);
    static QTreeWidgetItem* locationOf(QTreeWidgetItem* node);
    static void setExpandedBelow(QTreeWidgetItem* node, bool expanded);
    void fillFileNode(QTreeWidgetItem* fileNode, int Index, const vx::SymbolScan& scan);
    void watchEditor(int Index);
    // NewTreeNodeA that scans also a file left unscanned on opening (the user asked for it).
    void scanned(int Index, bool Reload);
    QString lang(int n) const;
    // Gives `item` the caption of language line `line` with `count` (-1: none), and keeps both
    // so that a language switch writes it again.
    void setCaption(QTreeWidgetItem* item, int line, int count);
    QString caption(int line, int count) const;
    // Breaks the note of an unscanned file (its whole text is its hint) into lines that fit
    // the panel's width; fitNotes() does so for every note.
    void fitNote(QTreeWidgetItem* item);
    void fitNotes();
    bool reloadConverterTree(QTreeWidget* tree);  // true when `tree` is the converter's

    TForm1* form_;
    QTreeWidget* menuTree_ = nullptr;  // the tree the menu was last opened on
    QSet<quint64> watched_;            // tabs whose editor's end removes their node
    bool scanAnyway_ = false;          // while the user's reload scans a file left unscanned
};
