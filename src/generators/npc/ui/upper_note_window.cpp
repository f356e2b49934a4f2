#include "generators/npc/ui/upper_note_window.h"

TForm3::TForm3(QWidget* parent) : TToolWindow(QStringLiteral("Form3"), QStringLiteral("Upper Note"), parent)
{
}
