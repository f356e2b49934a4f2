#pragma once
// The editor tabs of the main window: the tab strip PageControl1 and the list Edits kept in
// step with it (one TEdit per page, same order), new and closed tabs, reordering, the status
// labels of the active tab and the insertion point of generated code.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;
class TCodeEditor;
class TForm1;

// The status controls that follow the active tab; any of them may be missing.
struct TTabStatusControls {
    QLabel* Label1 = nullptr;    // caret line
    QLabel* Label2 = nullptr;    // caret column
    QLabel* Label6 = nullptr;    // modified mark
    QLabel* Label7 = nullptr;    // full file name
    QLabel* Label18 = nullptr;   // number of lines
    QLabel* Label19 = nullptr;   // size in bytes
    QLabel* Label84 = nullptr;   // selection
    QAbstractButton* Button150 = nullptr;  // list of tabs with the tab count
};

class TEditorTabs : public QObject {
    Q_OBJECT
public:
    // Work of other parts of the program that tab operations trigger. Each is optional; the
    // owning part installs it.
    struct THooks {
        std::function<void(int)> EditorCreated;              // a new tab's editor exists (events, highlighter)
        std::function<void()> HighlighterOnStart;            // highlighter of the active tab from its name
        std::function<void()> Highlighter;                   // menus and completion of the active tab
        std::function<void(int)> SetInitialDialog;           // initial dialogue context of tab Index
        std::function<void()> WriteDialogCaption;            // dialogue context label of the active tab
        std::function<void(int, bool)> NewTreeNodeA;         // symbol-tree node of tab Index
        std::function<void(const QString&)> DeleteTreeNode;  // removes the first tree node with this text
        std::function<void(const QString&)> ReopenAdd;       // adds a closed file to the reopen list
        std::function<void(int, bool)> CheckerSetTo;         // look of the spell markup of tab Index
        std::function<void(bool)> CheckFile;                 // spell check while typing
    };

    TEditorTabs(TForm1* form, QTabWidget* pages);

    THooks Hooks;
    TTabStatusControls Status;
    void SetTabPopup(QMenu* menu) { tabPopup_ = menu; }      // PopupMenu2
    void SetEditorPopup(QMenu* menu);                        // PopupMenu1, given to every editor

    // New tab with an empty editor, made active.
    // `prepared`: an editor that already holds the tab's text (a file loaded into it); the
    // tab takes it over.
    void NewFile(const QString& FileName, TCodeEditor* prepared = nullptr);
    // New modified tab for generated text.
    void NewFileAuto(const QString& FilePath, const QString& FileName);
    // The calls that follow giving the active tab its name (shared with the New File window).
    void FinishNamedTab();
    // Closes tab Index after asking when it is modified; true when it was NOT closed.
    // A modified tab is asked about in a box of `Asker`, the window that closes it (the main
    // window for none).
    bool CloseFile(int Index, QWidget* Asker = nullptr);
    // Inserts one line above the caret line of the active tab.
    void InsertText(const QString& What);
    void ChangePages(int I, int J);
    void ChangeRangeOfPages(int MoveIt, int Where);
    void SetLabelsModified(int Index);
    void OnEditsChange();
    void SetTabsCaption();
    static int GetImageIndexByExt(const QString& Ext);
    void SetImageIndexOfEdit(int Index);
    void PageControl1Change();
    void SynEdit1Change(TCodeEditor* Sender);
    void SynEdit1StatusChange(TCodeEditor* Sender);

    int ActiveIndex() const;
    TCodeEditor* ActiveEditor() const;
    int IndexOfEditor(const TCodeEditor* editor) const;
    void Activate(int Index);

    // Close commands.
    void CloseActive();          // Close
    void CloseAll();             // Close All
    void CloseAllButThis();      // Close All But This (asks first)
    void CloseAllToTheLeft();    // asks first
    void CloseAllToTheRight();   // asks first

    // Navigation: |< << < > >> >|
    void GoFirst();
    void GoBack5();
    void GoPrevious();
    void GoNext();
    void GoForward5();
    void GoLast();

    // The list of tabs, popped up below `anchor`.
    void ShowTabsList(QWidget* anchor);
    QMenu* TabsListMenu() const { return popupMenu3_; }   // PopupMenu3
    void TabsListClick(quint64 Id);

    // Pictures of the tab images and of the list of tabs.
    static QIcon TabImage(int Index);
    static QIcon ListImage(int Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTabMoved(int from, int to);
    void closeAroundActive(bool left, bool right);
    void closePlanned(const QList<quint64>& ids);
    void refreshStatus(TCodeEditor* e);
    void clearStatus();  // empties the status labels (no tab is left)
    void ensureTabExists();
    QString lang(int n) const;

    TForm1* form_;
    QTabWidget* pages_;
    QMenu* tabPopup_ = nullptr;
    QMenu* editorPopup_ = nullptr;
    QMenu* popupMenu3_ = nullptr;
    quint64 nextId_ = 1;
    bool reopeningNewFile_ = false;
};
