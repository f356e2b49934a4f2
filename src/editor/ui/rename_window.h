#pragma once
// Rename window: gives the active tab's file a new name in its folder.

#include "app/ui/tool_window.h"

class QPushButton;
class TLabeledEdit;

class TForm7 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    void FormShow();
    void Button10Click();  // Rename
    void Button11Click();  // Cancel
    void Button12Click();  // Default: the tab's current name
    void Button13Click();  // Clear

    TLabeledEdit* LabeledEdit1 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
