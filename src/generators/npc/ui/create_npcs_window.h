#pragma once
// Create NPCs window with its camp routine planner.

#include "app/ui/tool_window.h"

class TForm15 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);
};
