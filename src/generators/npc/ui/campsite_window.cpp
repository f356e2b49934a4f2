#include "generators/npc/ui/campsite_window.h"

TForm16::TForm16(QWidget* parent) : TToolWindow(QStringLiteral("Form16"), QStringLiteral("Campsite"), parent)
{
}
