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

bool TForm29::OpenPictureFromOffset(const QString& ArchivePath, qint64 Offset, qint64 Size, const QString& EntryName)
{
    // Pictures inside archives arrive with the converter itself.
    Q_UNUSED(ArchivePath);
    Q_UNUSED(Offset);
    Q_UNUSED(Size);
    Q_UNUSED(EntryName);
    return false;
}
