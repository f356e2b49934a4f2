#pragma once
// Basic Script Creator window.

#include "app/ui/tool_window.h"

class TForm24 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);
};
