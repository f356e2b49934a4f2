#include "gamefiles/ui/zen_updater_window.h"

TForm25::TForm25(QWidget* parent) : TToolWindow(QStringLiteral("Form25"), QStringLiteral("ZEN Files Updater"), parent)
{
}
