#pragma once
// Advanced Syntax Check window.

#include "app/ui/tool_window.h"

class TForm28 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm28(QWidget* parent = nullptr);
};
