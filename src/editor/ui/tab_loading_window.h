#pragma once
// Notice shown while the tabs of the last run are reopened.

#include "app/ui/tool_window.h"

class TForm17 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);
};
