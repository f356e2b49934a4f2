#pragma once
// Help window: links to the discussion pages.

#include "app/ui/tool_window.h"

class TForm13 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);
};
