#pragma once
// Text Ex-Importer window.

#include "app/ui/tool_window.h"

class TForm14 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);
};
