#include "gamefiles/ui/tex_converter_window.h"

TForm29::TForm29(QWidget* parent) : TToolWindow(QStringLiteral("Form29"), QStringLiteral("Textures Converter"), parent)
{
}

void TForm29::SetActualFile(const QString& FileNamePath, int FileType, int AWidth, int AHeight, int DataLength,
                            int TexFormat)
{
    // The converter's file labels arrive with the converter itself.
    Q_UNUSED(FileNamePath);
    Q_UNUSED(FileType);
    Q_UNUSED(AWidth);
    Q_UNUSED(AHeight);
    Q_UNUSED(DataLength);
    Q_UNUSED(TexFormat);
}
