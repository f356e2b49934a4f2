#pragma once
// ZEN Files Updater window.

#include "app/ui/tool_window.h"

class TForm25 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);
};
