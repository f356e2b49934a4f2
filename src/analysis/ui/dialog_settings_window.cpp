#include "analysis/ui/dialog_settings_window.h"

TForm5::TForm5(QWidget* parent) : TToolWindow(QStringLiteral("Form5"), QStringLiteral("Dialog Settings"), parent)
{
}
