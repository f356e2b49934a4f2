#pragma once
// Contribute window.

#include "app/ui/tool_window.h"

class TForm12 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);
};
