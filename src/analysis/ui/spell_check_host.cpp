#include "analysis/ui/spell_check_host.h"

TForm32::TForm32(QWidget* parent) : TToolWindow(QStringLiteral("Form32"), QStringLiteral("Spell Checker"), parent)
{
}
