#include "generators/npc/ui/basic_script_creator_window.h"

TForm24::TForm24(QWidget* parent)
    : TToolWindow(QStringLiteral("Form24"), QStringLiteral("Basic Scripts Creator"), parent)
{
}

bool TForm24::eventFilter(QObject* watched, QEvent* event) { return TToolWindow::eventFilter(watched, event); }
