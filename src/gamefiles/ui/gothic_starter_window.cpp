#include "gamefiles/ui/gothic_starter_window.h"

TForm31::TForm31(QWidget* parent) : TToolWindow(QStringLiteral("Form31"), QStringLiteral("Gothic Starter"), parent)
{
}
