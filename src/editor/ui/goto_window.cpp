#include "editor/ui/goto_window.h"

TForm8::TForm8(QWidget* parent) : TToolWindow(QStringLiteral("Form8"), QStringLiteral("Go To"), parent)
{
}
