#pragma once
// ZEN Repairer window.

#include "app/ui/tool_window.h"

class TForm27 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent = nullptr);
};
