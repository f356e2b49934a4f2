#include "editor/ui/new_file_window.h"

TForm6::TForm6(QWidget* parent) : TToolWindow(QStringLiteral("Form6"), QStringLiteral("New File"), parent)
{
}
