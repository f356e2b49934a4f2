#include "texttools/ui/speakers_export_window.h"

TForm22::TForm22(QWidget* parent) : TToolWindow(QStringLiteral("Form22"), QStringLiteral("Export Texts For Speakers"), parent)
{
}
