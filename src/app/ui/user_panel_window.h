#pragma once
// User Panel window.

#include "app/ui/tool_window.h"

class TForm30 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);
};
