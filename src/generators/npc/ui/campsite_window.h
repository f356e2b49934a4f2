#pragma once
// Campsite window.

#include "app/ui/tool_window.h"

class TForm16 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent = nullptr);
};
