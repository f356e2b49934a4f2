#include "editor/ui/editor_settings_window.h"

TForm21::TForm21(QWidget* parent) : TToolWindow(QStringLiteral("Form21"), QStringLiteral("Editor Settings"), parent)
{
}
