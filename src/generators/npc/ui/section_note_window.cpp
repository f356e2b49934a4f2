#include "generators/npc/ui/section_note_window.h"

TForm4::TForm4(QWidget* parent) : TToolWindow(QStringLiteral("Form4"), QStringLiteral("Note"), parent)
{
}
