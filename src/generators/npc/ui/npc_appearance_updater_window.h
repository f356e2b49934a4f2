#pragma once
// NPC Appearance Updater window.

#include "app/ui/tool_window.h"

class TForm26 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);
};
