#pragma once
// VDFS Reader window: browses and extracts VDFS archives.

#include "app/ui/tool_window.h"

class TForm33 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);
};
