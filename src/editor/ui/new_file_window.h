#pragma once
// New File window: asks for the name of a new tab. Instead of creating a file it can open
// files, open a project, open the change log or leave the program; it then sets its mark
// (Button15's tag) so that the caller creates no tab.

#include "app/ui/tool_window.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TLabeledEdit;

class TForm6 : public TToolWindow {
    Q_OBJECT
public:
    // Modal results as the callers test them.
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TForm6(QWidget* parent = nullptr);

    int ShowWithClose(bool AllClosed);     // Exit Program enabled
    int ShowWithoutClose(bool AllClosed);  // Exit Program disabled

    // Texts from the loaded language.
    void SetTexts(const std::function<QString(int)>& lang);
    QString DefaultName() const;  // language line 90 + ".d"
    QString ChosenName() const;   // the name typed in the window

    // The mark: set when the window opened something instead of asking for a name.
    int Mark() const;
    void SetMark(int value);

    // What the window needs of the program; set by the main window.
    struct Hooks {
        std::function<void()> openFiles;            // the main window's Open command
        std::function<int()> tabCount;
        std::function<bool()> openProject;          // true when a project is now loaded (its files opened)
        std::function<void()> openChangeLog;
        std::function<bool()> confirmExit;
        std::function<void()> exitProgram;
        std::function<void(bool)> showNoFilePanel;  // the main window's "No file opened" panel
    };
    Hooks hooks;

    void Button10Click();  // Create File
    void Button11Click();  // Cancel
    void Button12Click();  // Default
    void Button13Click();  // Clear
    void Button14Click();  // Exit Program
    void Button15Click();  // Open File
    void Button16Click();  // Open Project
    void Label1Click();    // change log
    void FormClose();

    QLabel* Image1 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;
    QPushButton* Button14 = nullptr;
    QPushButton* Button15 = nullptr;
    QPushButton* Button16 = nullptr;
    QLabel* Label1 = nullptr;
    TLabeledEdit* LabeledEdit1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Show(bool AllClosed, bool exitEnabled);
    std::function<QString(int)> lang_;
};
