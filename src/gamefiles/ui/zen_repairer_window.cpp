#include "gamefiles/ui/zen_repairer_window.h"

TForm27::TForm27(QWidget* parent) : TToolWindow(QStringLiteral("Form27"), QStringLiteral("ZEN Repairer"), parent)
{
}
