#pragma once
// Upper Note window: a note block above a dialogue.

#include "app/ui/tool_window.h"

class TForm3 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};
