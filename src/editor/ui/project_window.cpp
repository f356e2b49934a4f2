#include "editor/ui/project_window.h"

TForm9::TForm9(QWidget* parent) : TToolWindow(QStringLiteral("Form9"), QStringLiteral("Project Operations"), parent)
{
}
