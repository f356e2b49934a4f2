#pragma once
// Contribute window: what the user may do for the program, where to write about it, the
// maker's projects, the language flags and whether the window opens at start.

#include "app/ui/tool_window.h"

#include <array>

class QCheckBox;
class QLabel;
class QToolButton;

class TForm12 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);

    void FormShow();
    void CheckBox1Change();  // Show on start
    void Label30Click();     // its caption
    void Label29Click();     // Continue
    void SpeedButtonClick(int Index);  // flags 1..7

    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label3 = nullptr;   // bitness and version
    QLabel* Label11 = nullptr;  // code name
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    std::array<QToolButton*, 7> SpeedButtons{};  // SpeedButton1 .. SpeedButton7

protected:
    void showEvent(QShowEvent* event) override;
};
