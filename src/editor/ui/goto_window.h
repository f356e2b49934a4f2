#pragma once
// Go To window: jumps to a line of the active tab.

#include "app/ui/tool_window.h"

class TForm8 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
};
