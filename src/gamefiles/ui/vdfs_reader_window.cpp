#include "gamefiles/ui/vdfs_reader_window.h"

TForm33::TForm33(QWidget* parent) : TToolWindow(QStringLiteral("Form33"), QStringLiteral("VDFS Reader"), parent)
{
}
