#pragma once
// Section Note window: a note block between sections of a script.

#include "app/ui/tool_window.h"

class TForm4 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};
