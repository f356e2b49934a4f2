#pragma once
// About window.

#include "app/ui/tool_window.h"

class TForm11 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);
};
