#pragma once
// Shown when a feature needs a library or plugin that is not installed.

#include "app/ui/tool_window.h"

class TForm35 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm35(QWidget* parent = nullptr);
};
