#pragma once
// The folder view in the main window's side panel Panel31: the tree TreeView2 of the game
// folder (or of its script folder), its filters, Reload, the create strip for a new file or
// folder, Delete, the quick jumps to the usual script folders and files, and the tree's popup.
// When the folder does not exist, a notice with a button to the Advanced Settings window
// stands in its place.
//
// The tree's content comes from vx::FolderTree, which reads a folder when its node is first
// opened; the widget makes items for what the model has read.

#include "editor/folder_tree.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TForm1;

class TFolderView : public QObject {
    Q_OBJECT
public:
    explicit TFolderView(TForm1* form);

    // Rebuilds the tree from a game folder (Settings.PathGothic): its content under the
    // current filters, or the notice when the folder (or its script folder) does not exist.
    void FillFolderView(const QString& Path);

    // The folder of the selected node ending with '/': a selected folder itself, the folder
    // holding a selected file, the shown folder when nothing is selected.
    QString GetFileDirFromTree2() const;
    // Empty without a selection; else the selected node's full path, where with WithoutName a
    // selected file gives the folder holding it (ending with '/').
    QString GetFilePathName(bool WithoutName) const;
    // Selects the first node named exactly Text in depth-first order, after collapsing the
    // tree, and opens it one level; nothing when there is none.
    void FindTreeItem(const QString& Text);
    // The target of a quick-jump button (1..8 for BitBtn13..BitBtn20) for the current game.
    static QString QuickJumpTarget(int Button, bool Gothic2);

    // --- handlers ---
    void TreeView2DblClick();  // also the popup's Open
    void MenuItem216Click();   // Open All Files of Folder
    void MenuItem299Click();   // Collapse All
    void MenuItem300Click();   // Expand All
    void MenuItem302Click();   // Open in the file manager
    void MenuItem430Click();   // Open in Split Window
    void BitBtn3Click();       // Reload
    void BitBtn6Click();       // New file: the create strip in file mode
    void BitBtn7Click();       // New folder: the create strip in folder mode
    void BitBtn8Click();       // Create
    void BitBtn9Click();       // Delete
    void QuickJump(int Button);  // BitBtn13Click .. BitBtn20Click
    void FilterChange(QCheckBox* Box);  // CheckBox23Change .. CheckBox27Change

    // The selected node of the model (-1 for none) and the item of a node (made when needed).
    int SelectedNode() const;
    QTreeWidgetItem* ItemOfNode(int Node);
    vx::FolderTree& Model() { return model_; }
    bool ShowsNotice() const;  // the missing-folder notice stands instead of the tree
    int CreateMode() const { return createMode_; }  // 1 = file, 2 = folder (BitBtn8's Tag)

    // Opens a file in the split window (set by the split window).
    std::function<void(const QString& path)> OpenInSplitWindow;

    QWidget* Panel31 = nullptr;
    QWidget* Panel35 = nullptr;  // the missing-folder notice
    QWidget* Panel39 = nullptr;  // the create strip
    QLabel* Label59 = nullptr;
    QPushButton* Button1 = nullptr;
    QTreeWidget* TreeView2 = nullptr;
    QLineEdit* LabeledEdit41 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QPushButton* QuickJumps[8] = {};  // BitBtn13 .. BitBtn20
    QCheckBox* CheckBox23 = nullptr;  // D
    QCheckBox* CheckBox24 = nullptr;  // SRC
    QCheckBox* CheckBox25 = nullptr;  // INI
    QCheckBox* CheckBox26 = nullptr;  // Any
    QCheckBox* CheckBox27 = nullptr;  // Scripts Folder Only
    QMenu* PopupMenu7 = nullptr;

private:
    void build();
    void buildPopup();
    void populate(QTreeWidgetItem* item);  // nullptr: the top level
    QTreeWidgetItem* makeItem(int node);
    void openCreateStrip(int mode);
    void refreshAfterFailedDelete(int node);
    void report(const QString& text);
    QString lang(int line, const char* english) const;

    TForm1* form_;
    vx::FolderTree model_;
    QHash<int, QTreeWidgetItem*> items_;
    int createMode_ = 1;
};
