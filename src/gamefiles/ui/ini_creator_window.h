#pragma once
// INI Creator window: mod INI files for the game starter.

#include "app/ui/tool_window.h"

class TForm23 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);
};
