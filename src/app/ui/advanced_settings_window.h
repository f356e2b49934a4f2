#pragma once
// Advanced Settings window: the game folders.

#include "app/ui/tool_window.h"

class TForm19 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm19(QWidget* parent = nullptr);
};
