#include "app/ui/help_window.h"

TForm13::TForm13(QWidget* parent) : TToolWindow(QStringLiteral("Form13"), QStringLiteral("Help"), parent)
{
}
