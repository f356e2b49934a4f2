#pragma once
// OU Im/Exporter window.

#include "app/ui/tool_window.h"

class TForm20 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);
};
