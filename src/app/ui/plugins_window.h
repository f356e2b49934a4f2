#pragma once
// Plugins window.

#include "app/ui/tool_window.h"

class TForm34 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);
};
