#include "editor/ui/search_replace_window.h"

TForm10::TForm10(QWidget* parent) : TToolWindow(QStringLiteral("Form10"), QStringLiteral("Replace"), parent)
{
}
