#pragma once
// Go To window: puts the caret of the active tab at the start of a line.

#include "app/ui/tool_window.h"

class QLabel;
class QPushButton;
class TLabeledEdit;

class TForm8 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    void FormShow();       // the caret line and the line count of the active tab
    void Button10Click();  // Go
    void Button11Click();  // closes the window

    TLabeledEdit* LabeledEdit1 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QLabel* Label1 = nullptr;  // highest line
    QLabel* Label2 = nullptr;  // lowest line

protected:
    void showEvent(QShowEvent* event) override;
};
