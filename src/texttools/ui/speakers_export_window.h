#pragma once
// Export Texts For Speakers window.

#include "app/ui/tool_window.h"

class TForm22 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr);
};
