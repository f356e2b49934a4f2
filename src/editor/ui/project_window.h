#pragma once
// Project Operations window.

#include "app/ui/tool_window.h"

class TForm9 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
};
