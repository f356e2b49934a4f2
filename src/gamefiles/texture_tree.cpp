/*
 * Builds the textures folder of a game as a tree of nodes for display, and turns a path of node
 * names back into a file path. ListTextures resolves the folder through TexturesFolder and then
 * recurses through listFolder. TextureImageOf picks the tree picture of each file. The seen set is
 * shared by the whole recursion, so a folder whose canonical path has already been listed is not
 * read again.
 */
#include "gamefiles/texture_tree.h"

#include "platform/path_resolver.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace vx {

namespace {

void listFolder(const QString& folder, QList<TextureNode>& into, QSet<QString>& seen)
{
    // The canonical path is empty for an entry that no longer exists or cannot be resolved, and
    // such a folder is left unread.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder reached a second time still becomes a node in the caller's list, but its Children
    // stay empty.
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);
    // Hidden and system entries are asked for, so only the "." rule below leaves anything out. The
    // case-insensitive name order holds within both passes.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                   QDir::Name | QDir::IgnoreCase);
    // Folders first, then every other entry.
    for (const QFileInfo& e : entries) {
        if (!e.isDir() || e.fileName().startsWith(u'.'))
            continue;
        TextureNode node;
        node.Name = e.fileName();
        node.Image = TreeImageFolder;
        // Recurses depth first before the node is appended, so a node is added with its whole
        // subtree already filled in.
        listFolder(e.filePath(), node.Children, seen);
        into.append(node);
    }
    for (const QFileInfo& e : entries) {
        if (e.isDir() || e.fileName().startsWith(u'.'))
            continue;
        TextureNode node;
        node.Name = e.fileName();
        node.Image = TextureImageOf(node.Name);
        into.append(node);
    }
}

}  // namespace

int TextureImageOf(const QString& FileName)
{
    // Only the part after the last dot counts: "stone.tga" gives ".TGA", "a.b.png" gives ".PNG",
    // and a name without a dot gives TreeImageFile. ".TPIC" also gives TreeImageFile.
    const qsizetype dot = FileName.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : FileName.mid(dot).toUpper();
    if (ext == QLatin1String(".TEX"))
        return TreeImageTex;
    if (ext == QLatin1String(".TGA"))
        return TreeImageTga;
    if (ext == QLatin1String(".JPG"))
        return TreeImageJpg;
    if (ext == QLatin1String(".BMP"))
        return TreeImageBmp;
    if (ext == QLatin1String(".PNG"))
        return TreeImagePng;
    return TreeImageFile;
}

QString TexturesFolder(const QString& GameFolder)
{
    // The trailing slash lets TexturePath append the node names directly.
    return resolveCaseInsensitive(toProgramPath(GameFolder), QStringLiteral("_work/Data/Textures")) + u'/';
}

QList<TextureNode> ListTextures(const QString& GameFolder)
{
    QList<TextureNode> nodes;
    // An empty game folder is refused before any path is resolved.
    if (GameFolder.isEmpty())
        return nodes;
    const QString folder = TexturesFolder(GameFolder);
    if (!QFileInfo(folder).isDir())
        return nodes;
    QSet<QString> seen;
    listFolder(folder, nodes, seen);
    return nodes;
}

QString TexturePath(const QString& GameFolder, const QStringList& NamesFromTop)
{
    // For example, {"Worlds", "stone.tex"} gives <textures folder>Worlds/stone.tex. An empty list
    // gives the folder itself, with its slash.
    return TexturesFolder(GameFolder) + NamesFromTop.join(u'/');
}

}  // namespace vx
