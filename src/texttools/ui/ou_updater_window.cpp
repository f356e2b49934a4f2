#include "texttools/ui/ou_updater_window.h"

TForm18::TForm18(QWidget* parent) : TToolWindow(QStringLiteral("Form18"), QStringLiteral("OU Updater"), parent)
{
}
