#pragma once
// TEX Converter window: textures and pictures.

#include "app/ui/tool_window.h"

class TForm29 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);

    // The converter's current file (FileType 0 none, 1 picture, 2 TEX).
    void SetActualFile(const QString& FileNamePath, int FileType, int AWidth, int AHeight, int DataLength,
                       int TexFormat);

    // Shows the picture stored in `Size` bytes at `Offset` of `ArchivePath` (an archive
    // entry); `EntryName` tells the picture format by its extension. False when it cannot.
    bool OpenPictureFromOffset(const QString& ArchivePath, qint64 Offset, qint64 Size, const QString& EntryName);
};
