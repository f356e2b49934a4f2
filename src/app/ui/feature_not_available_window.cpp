#include "app/ui/feature_not_available_window.h"

TForm35::TForm35(QWidget* parent) : TToolWindow(QStringLiteral("Form35"), QStringLiteral("Feature Not Available!"), parent)
{
}
