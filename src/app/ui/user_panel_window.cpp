#include "app/ui/user_panel_window.h"

TForm30::TForm30(QWidget* parent) : TToolWindow(QStringLiteral("Form30"), QStringLiteral("User Panel"), parent)
{
}
