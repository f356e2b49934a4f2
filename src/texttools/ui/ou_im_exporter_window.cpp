#include "texttools/ui/ou_im_exporter_window.h"

TForm20::TForm20(QWidget* parent) : TToolWindow(QStringLiteral("Form20"), QStringLiteral("OU Im/Exporter"), parent)
{
}
