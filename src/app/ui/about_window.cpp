#include "app/ui/about_window.h"

TForm11::TForm11(QWidget* parent) : TToolWindow(QStringLiteral("Form11"), QStringLiteral("About"), parent)
{
}
