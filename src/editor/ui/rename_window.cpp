#include "editor/ui/rename_window.h"

TForm7::TForm7(QWidget* parent) : TToolWindow(QStringLiteral("Form7"), QStringLiteral("Rename File"), parent)
{
}
