#include "analysis/ui/advanced_syntax_check_window.h"

TForm28::TForm28(QWidget* parent) : TToolWindow(QStringLiteral("Form28"), QStringLiteral("Advanced Syntax Check"), parent)
{
}
