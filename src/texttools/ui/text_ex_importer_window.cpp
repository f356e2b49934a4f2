#include "texttools/ui/text_ex_importer_window.h"

TForm14::TForm14(QWidget* parent) : TToolWindow(QStringLiteral("Form14"), QStringLiteral("Text Ex-Importer"), parent)
{
}
