#pragma once
// The frame of the main window around the editor tabs: menu bar and popups, the two
// toolbars, the side panels, the right toolbar, the status lines and the notice panels.
// Every control carries its name as objectName, so texts and stored settings find it.

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QActionGroup;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;
class QsciScintilla;
class TDialogPage;
class TElidedLabel;
class TEnlargedPreview;
class TForm1;
class TNpcPage;
class TSlidingPanel;

class TMainFrame : public QObject {
    Q_OBJECT
public:
    // The pieces that can be shown and hidden.
    enum class Piece { MainToolbar, DialogToolbar, RightToolbar, DialogPanel, TreeViewPanel, FolderViewPanel,
                       LowerLine1, LowerLine2 };
    // The side panels that can lie left or right of the editor.
    enum class Side { Dialog, TreeView, FolderView };

    explicit TMainFrame(TForm1* form);

    // --- handlers of the frame (TForm1's named handlers call these) ---
    void TogglePiece(Piece piece);            // View menu item or its toolbar button
    void ClosePiece(Piece piece);             // the small close button of a panel
    void ToggleSide(Side side);               // View > ... On Right
    void SetTreeViewWidth(QAction* item);     // View > TreeView Panel Width > ...
    void SetFolderViewWidth(QAction* item);   // View > FolderView Panel Width > ...
    void ToggleAlwaysOnTop();
    // The Dialog page's windows, shown modally while a tab is open.
    void ShowUpperNote();       // Upper Note (TForm3)
    void ShowSectionNote();     // Section Note (TForm4)
    void ShowDialogSettings();  // Dialog Settings (TForm5)
    void ToggleStartMaximized();
    void ToggleTextsGoingRight();
    void ToggleMovingTextsStopped();
    // The save rule: the settings file is written unless settings are being applied or
    // saving is switched off.
    void SaveRule();
    int SettingsWrites = 0;  // how often SaveRule wrote the file (for diagnostics and tests)

    // Width of a preset index 0..3.
    static int PresetWidth(int index);

    // --- lookup by name ---
    QAction* Action(const QString& name) const { return actions_.value(name); }
    QWidget* Control(const QString& name) const;

    // --- menus ---
    QMenuBar* MainMenu1 = nullptr;
    QMenu* PopupMenu1 = nullptr;   // editor popup
    QMenu* PopupMenu2 = nullptr;   // tab popup
    QMenu* PopupMenu4 = nullptr;   // code templates of the status-bar New button
    QMenu* PopupMenu5 = nullptr;   // mod INIs of the game, to launch one
    QAction* MenuItem46 = nullptr;   // Always On Top
    QAction* MenuItem52 = nullptr;   // Main Toolbar
    QAction* MenuItem65 = nullptr;   // Dialog Toolbar
    QAction* MenuItem298 = nullptr;  // Right Toolbar
    QAction* MenuItem49 = nullptr;   // Dialog Panel
    QAction* MenuItem131 = nullptr;  // TreeView Panel
    QAction* MenuItem186 = nullptr;  // FolderView Panel
    QAction* MenuItem51 = nullptr;   // Lower Line
    QAction* MenuItem53 = nullptr;   // Lower Line 2
    QAction* MenuItem76 = nullptr;   // Dialog Panel On Right
    QAction* MenuItem192 = nullptr;  // TreeView On Right
    QAction* MenuItem193 = nullptr;  // FolderView On Right
    QAction* MenuItem133 = nullptr;  // TreeView width 285
    QAction* MenuItem134 = nullptr;  // 200
    QAction* MenuItem135 = nullptr;  // 240
    QAction* MenuItem136 = nullptr;  // 320
    QAction* MenuItem188 = nullptr;  // FolderView width 200
    QAction* MenuItem189 = nullptr;  // 240
    QAction* MenuItem190 = nullptr;  // 285
    QAction* MenuItem191 = nullptr;  // 320
    QAction* MenuItem150 = nullptr;  // Start Maximalized
    QAction* MenuItem361 = nullptr;  // Texts Moving To The Right
    QAction* MenuItem368 = nullptr;  // Moving Texts Stopped

    // --- toolbars and panels ---
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    TSlidingPanel* Panel5 = nullptr;    // language flags
    TSlidingPanel* Panel15 = nullptr;   // catalogue
    TSlidingPanel* Panel53 = nullptr;   // bookmarks
    QWidget* Panel16 = nullptr;         // update notice in the dialogue toolbar
    QWidget* Panel20 = nullptr;         // tab navigation
    QLineEdit* LabeledEdit11 = nullptr; // quick search box
    QPushButton* BitBtn25 = nullptr;    // quick search
    QWidget* Panel3 = nullptr;          // dialogue-generator panel
    QWidget* Panel11 = nullptr;         // letter-conversion tool status
    QPushButton* Button13 = nullptr;    // letter conversion of the active tab, C->P
    QPushButton* Button14 = nullptr;    // ... P->C
    TDialogPage* DialogPage = nullptr;  // Dialog page of the generator notebook (TabSheet5)
    TNpcPage* NpcPage = nullptr;        // NPC page of the generator notebook (TabSheet6)
    TEnlargedPreview* Panel54 = nullptr;  // enlarged preview picture over the editor area
    QWidget* Panel9 = nullptr;          // symbol tree
    QTreeWidget* TreeView1 = nullptr;
    QWidget* Panel31 = nullptr;         // folder view
    QWidget* Panel39 = nullptr;         // folder view's create bar
    QWidget* Panel42 = nullptr;         // right toolbar
    QWidget* Panel50 = nullptr;         // update badges
    QWidget* Panel2 = nullptr;          // first status line
    QWidget* Panel4 = nullptr;          // second status line
    QWidget* Panel6 = nullptr;          // "No file opened at the moment." while the New File window is up
    QWidget* Panel8 = nullptr;          // new-version notice
    QWidget* Panel36 = nullptr;         // result panel
    QsciScintilla* SynEdit1 = nullptr;  // result list
    QSplitter* EditorSplitter = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    TElidedLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label84 = nullptr;
    QPushButton* Button150 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* Button306 = nullptr;
    QPushButton* Button309 = nullptr;

private:
    struct PieceRow {
        QAction* item;
        QWidget* control;
        bool* setting;
    };

    QAction* item(QMenu* menu, const QString& name, const QString& text, const QString& icon = {},
                  const QKeySequence& keys = {}, bool checkable = false);
    void bindToggle(QAction* a, void (TForm1::*handler)());
    QMenu* submenu(QMenu* menu, const QString& name, const QString& text);
    QToolButton* toolButton(QToolBar* bar, const QString& name, const QString& hint, const QIcon& icon,
                            const std::function<void()>& handler = {}, bool checkable = false);
    QToolButton* sideButton(QBoxLayout* layout, const QString& name, const QString& hint, const QIcon& icon,
                            const std::function<void()>& handler = {});
    QToolButton* closeButton(const QString& name, QWidget* parent);
    QWidget* panelHeader(QWidget* panel, const QString& title, QToolButton* close, QAction* follows = nullptr);

    void buildMenus();
    void buildPopups();
    void buildToolbars();
    void buildPanels();
    void buildStatusLines();
    void placeSidePanels();
    PieceRow row(Piece piece);

    TForm1* form_;
    QHash<QString, QAction*> actions_;
    QActionGroup* treeWidths_ = nullptr;
    QActionGroup* folderWidths_ = nullptr;
    QHBoxLayout* leftSide_ = nullptr;
    QHBoxLayout* rightSide_ = nullptr;
};
