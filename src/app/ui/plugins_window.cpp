#include "app/ui/plugins_window.h"

TForm34::TForm34(QWidget* parent) : TToolWindow(QStringLiteral("Form34"), QStringLiteral("Plugins"), parent)
{
}
