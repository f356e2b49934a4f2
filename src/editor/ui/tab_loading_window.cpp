#include "editor/ui/tab_loading_window.h"

TForm17::TForm17(QWidget* parent) : TToolWindow(QStringLiteral("Form17"), QStringLiteral("Last Tabs Loading"), parent)
{
}
