#pragma once
// Editor Settings window: editor colours and font.

#include "app/ui/tool_window.h"

class TForm21 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);
};
