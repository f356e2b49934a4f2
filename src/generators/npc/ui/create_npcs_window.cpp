#include "generators/npc/ui/create_npcs_window.h"

TForm15::TForm15(QWidget* parent) : TToolWindow(QStringLiteral("Form15"), QStringLiteral("Create NPCs"), parent)
{
}
