#pragma once
// The textures folder of a game (_work/Data/Textures/) as a tree: folders first, then the
// files, each with the picture index of the shared tree image list.

#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

// Image indices of the shared tree image list.
enum TreeImage : int {
    TreeImageFolder = 5,
    TreeImageFile = 9,
    TreeImageBmp = 16,
    TreeImageJpg = 17,
    TreeImagePng = 18,
    TreeImageTex = 19,
    TreeImageTga = 20,
};

struct TextureNode {
    QString Name;
    int Image = TreeImageFile;
    QList<TextureNode> Children;
    bool isFolder() const { return Image == TreeImageFolder; }
};

// Image index of a file by its upper-cased extension.
int TextureImageOf(const QString& FileName);

// The textures folder of GameFolder ("/" separators), its letter case as on disk.
QString TexturesFolder(const QString& GameFolder);

// The tree below the textures folder; empty when the folder does not exist. Names that
// start with "." are left out; a folder reached twice (through a link) is listed once.
QList<TextureNode> ListTextures(const QString& GameFolder);

// The file a node stands for: the textures folder joined with the names from the top level
// down.
QString TexturePath(const QString& GameFolder, const QStringList& NamesFromTop);

}  // namespace vx
