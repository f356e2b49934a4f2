#pragma once
// OU Updater window: collects dialogue lines and writes OU.BIN and OU.CSL.

#include "app/ui/tool_window.h"

class TForm18 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm18(QWidget* parent = nullptr);
};
