#pragma once
// Search and Replace window: in the active tab, in all tabs or in the files of a folder.
// Its option boxes are the program's one set of search options (MakeOptions), which the
// quick search box of the main window and the tools use too.

#include "app/ui/tool_window.h"
#include "editor/files_search.h"
#include "editor/text_search.h"

#include <QComboBox>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QsciScintilla;
class TLabeledEdit;

// The folder box: its list (the folders searched before and the games' script folders) is
// made when it drops down, and when the wheel first turns it after it took the focus, so that
// the wheel goes through the same folders as the list.
class TFolderComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> DropDown;
    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool listedForWheel_ = false;
};

class TForm10 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);

    // The ticked options, read at the moment of the call (also while the window is hidden).
    vx::TextSearchOptions MakeOptions() const;

    void Button1Click();   // Search in the active tab (wraps to the top once)
    void Button2Click();   // Replace the next match in the active tab
    void Button3Click();   // Search In Files (goes on while the window stays usable)
    void Button4Click();   // Cancel: stops a folder run that is going, else closes the window
    void Button5Click();   // Replace All in the active tab, one undo step
    void Button6Click();   // Replace In Opened Files
    void Button7Click();   // Search In Opened Files
    void Button8Click();   // Browse for the folder
    void Button9Click();   // search text := the active tab's selection
    void Button10Click();  // replacement := the active tab's selection
    void Button11Click();  // Replace In Files
    void CheckBox7Change();
    void ComboBox1DropDown();
    void Label13Click();   // swaps search text and replacement

    // Search > Find Next / Find Previous: the Search button's search, Find Previous in the
    // other direction. False when nothing was searched for or found.
    bool FindAgain(bool reverse);
    // The main window's quick search box: its text with these options, in the active tab.
    bool QuickSearch(const QString& text);
    // Shows the window with the focus in the search text (Find) or the folder box (Find in Files).
    void ShowForFind();
    void ShowForFindInFiles();

    QString HistoryFile() const;

    TLabeledEdit* LabeledEdit1 = nullptr;  // search text
    TLabeledEdit* LabeledEdit2 = nullptr;  // replacement
    QLabel* Label13 = nullptr;             // "<------>"
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // Match Case
    QCheckBox* CheckBox2 = nullptr;  // Whole Word
    QCheckBox* CheckBox3 = nullptr;  // Backwards
    QCheckBox* CheckBox4 = nullptr;  // Entire Scope
    QCheckBox* CheckBox5 = nullptr;  // Selected Only
    QCheckBox* CheckBox6 = nullptr;  // Prompt (never enabled)
    QCheckBox* CheckBox7 = nullptr;  // Top
    QCheckBox* CheckBox8 = nullptr;  // Only .D Files
    QCheckBox* CheckBox9 = nullptr;  // Subfolders
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;  // progress and summary
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;  // folder of the file being searched
    TFolderComboBox* ComboBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // The state of the last multi-file run.
    bool IsReplace = false;
    int FoundObjects = 0;
    int SearchedFiles = 0;

    // A Search In Files or Replace In Files run is going.
    bool FilesRunGoing() const { return filesRun_ != nullptr; }

    // The program is to end. A Replace In Files run that is going is asked about (its parent:
    // `asker`): kept running (the answer for Escape), or stopped after the file it is in, and
    // then the files it changed are listed. True when the program may end.
    bool MayQuit(QWidget* asker);

    // The result list's highlight colour after a multi-file run.
    static QColor HighlightColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString lang(int n) const;
    QStringList folderHistory() const;  // the entries of HistoryFile(), newest first
    QString searchText() const;
    QString replaceText() const;
    QsciScintilla* activeEditor() const;
    void StartFilesSearch();
    void EndFilesSearch(bool OpenedFiles);
    void filesRun(bool replace);
    void filesRunSlice();
    void filesRunEnded();
    void setRunButtonsEnabled(bool enabled);
    vx::SearchResultSink resultSink();
    vx::FilesSearchHooks progressHooks();
    void showStep(const vx::FilesSearchStep& step);

    std::unique_ptr<vx::FolderSearchRun> filesRun_;
    bool followHeld_ = false;
    void holdTabFollowing(bool hold);
    QTimer* filesRunTimer_ = nullptr;
    quint64 filesRunList_ = 0;  // the result list the run writes into (its generation)
};
