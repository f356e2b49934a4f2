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
};
