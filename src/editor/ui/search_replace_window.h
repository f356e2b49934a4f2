#pragma once
// Search and Replace window: in a tab, in all tabs or in folders.

#include "app/ui/tool_window.h"

class TForm10 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);
};
