#include "app/ui/advanced_settings_window.h"

TForm19::TForm19(QWidget* parent) : TToolWindow(QStringLiteral("Form19"), QStringLiteral("Advanced Settings"), parent)
{
}
