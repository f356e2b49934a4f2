#include "app/ui/contribute_window.h"

TForm12::TForm12(QWidget* parent) : TToolWindow(QStringLiteral("Form12"), QStringLiteral("Contribute"), parent)
{
}
