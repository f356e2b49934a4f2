#pragma once
// New File window.

#include "app/ui/tool_window.h"

class TForm6 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
};
