#pragma once
// Hidden window that holds the spell-check library binding.

#include "app/ui/tool_window.h"

class TForm32 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm32(QWidget* parent = nullptr);
};
