#pragma once
// Rename window: renames the active tab's file.

#include "app/ui/tool_window.h"

class TForm7 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
};
