#include "generators/npc/ui/basic_script_creator_window.h"

TForm24::TForm24(QWidget* parent) : TToolWindow(QStringLiteral("Form24"), QStringLiteral("Basic Scripts Creator"), parent)
{
}
