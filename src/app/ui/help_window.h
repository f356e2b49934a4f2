#pragma once
// Help window: where the program is discussed, where new versions are announced and where
// errors are reported, with the maker's web site and forum.

#include "app/ui/tool_window.h"

class QLabel;

class TForm13 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);

    void FormShow();
    void Label5Click();  // Close

    QLabel* Label4 = nullptr;   // bitness and version
    QLabel* Label18 = nullptr;  // code name

protected:
    void showEvent(QShowEvent* event) override;
};
