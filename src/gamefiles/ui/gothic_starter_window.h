#pragma once
// Gothic Starter window: starts the game with a mod and switches.

#include "app/ui/tool_window.h"

class TForm31 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm31(QWidget* parent = nullptr);
};
