#pragma once
// Dialog Settings window: the dialogue context of the active tab.

#include "analysis/dialog_context.h"
#include "app/ui/tool_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForm5 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    // The summary of the active tab's context in the main window.
    void WriteDialogCaption();
    // The four edits := the active tab's context.
    void SetInitialValuesToEdits();

    void FormShow();
    void Button10Click();  // Set
    void Button11Click();  // Cancel
    void Button12Click();  // Default: the tab's stored context again
    void Button13Click();  // Clear

    // The edits' labels (texts of the language lines 82 to 85).
    std::array<QString, 4> EditLabels() const;

    QLineEdit* LabeledEdit1 = nullptr;  // NPC
    QLineEdit* LabeledEdit2 = nullptr;  // NPC name
    QLineEdit* LabeledEdit3 = nullptr;  // NPC voice
    QLineEdit* LabeledEdit4 = nullptr;  // hero voice
    QLabel* LabeledEdit1Label = nullptr;
    QLabel* LabeledEdit2Label = nullptr;
    QLabel* LabeledEdit3Label = nullptr;
    QLabel* LabeledEdit4Label = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vx::DialogEdits edits() const;
    void setEdits(const vx::DialogEdits& e);
};
