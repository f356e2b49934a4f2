#pragma once
// Dialog Settings window: the dialogue context of the active tab.

#include "app/ui/tool_window.h"

class TForm5 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
};
