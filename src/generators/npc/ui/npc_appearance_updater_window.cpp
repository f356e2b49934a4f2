#include "generators/npc/ui/npc_appearance_updater_window.h"

TForm26::TForm26(QWidget* parent) : TToolWindow(QStringLiteral("Form26"), QStringLiteral("NPC Appearance Updater"), parent)
{
}
