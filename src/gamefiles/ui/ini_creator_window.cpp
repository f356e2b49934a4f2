/*
 * Constructs the INI Creator tool window, passing its object name and window title to the
 * tool-window base.
 */
#include "gamefiles/ui/ini_creator_window.h"

TForm23::TForm23(QWidget* parent) : TToolWindow(QStringLiteral("Form23"), QStringLiteral("INI Creator"), parent)
{
}
