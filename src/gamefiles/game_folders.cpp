/*
 * Supplies the fixed tables behind the game menus and turns them into paths. The Go To Folder
 * entries, the seven file-list specifications and the library catalogs are static tables built on
 * first use, and gameSubFolder resolves a relative sub-folder against the game folder ignoring
 * case. findFilesOfExt joins these: it takes a list's spec, resolves its folder, walks it with an
 * extension filter and captions each file by cutting the folder off its path. outsideProgram finds
 * each tool's executable and working folder from the game folder or the program folder.
 */
#include "gamefiles/game_folders.h"

#include "app/app_paths.h"
#include "platform/folder_walk.h"
#include "platform/path_resolver.h"

#include <QDir>

namespace vx {

QString deletePath(const QString& str, qsizetype howMuch)
{
    // A zero or negative count returns the string unchanged, and a count equal to or above its
    // length gives an empty string, so deletePath("abc", 3) is empty.
    if (howMuch <= 0)
        return str;
    return str.size() > howMuch ? str.mid(howMuch) : QString();
}

const std::vector<GameSubFolder>& goToFolderEntries()
{
    // Built once on the first call; the returned reference and the string literals it holds stay
    // valid for the program's life.
    static const std::vector<GameSubFolder> entries{
        {"MenuItem305", "Gothic", ""},
        {"MenuItem306", "Gothic -> System", "System"},
        {"MenuItem307", "Gothic -> Data", "Data"},
        {"MenuItem309", "Gothic -> Data -> ModVDF", "Data/ModVDF"},
        {"MenuItem308", "Gothic -> _work -> Tools", "_work/Tools"},
        {"MenuItem310", "Gothic -> _work -> Tools -> VDFS", "_work/Tools/VDFS"},
        {"MenuItem311", "Gothic -> _work -> Data -> Anims", "_work/Data/Anims"},
        {"MenuItem312", "Gothic -> _work -> Data -> Meshes", "_work/Data/Meshes"},
        {"MenuItem317", "Gothic -> _work -> Data -> Music", "_work/Data/Music"},
        {"MenuItem314", "Gothic -> _work -> Data -> Scripts", "_work/Data/Scripts"},
        {"MenuItem319", "Gothic -> _work -> Data -> Scripts -> Content -> Items", "_work/Data/Scripts/Content/Items"},
        {"MenuItem318", "Gothic -> _work -> Data -> Scripts -> Content -> Story", "_work/Data/Scripts/Content/Story"},
        {"MenuItem320", "Gothic -> _work -> Data -> Scripts -> Content -> Story -> Dialoge",
         "_work/Data/Scripts/Content/Story/Dialoge"},
        {"MenuItem321", "Gothic -> _work -> Data -> Scripts -> Content -> Story -> NPC",
         "_work/Data/Scripts/Content/Story/NPC"},
        {"MenuItem322", "Gothic -> _work -> Data -> Scripts -> Content -> Story -> NPC -> Monster",
         "_work/Data/Scripts/Content/Story/NPC/Monster"},
        {"MenuItem316", "Gothic -> _work -> Data -> Sound", "_work/Data/Sound"},
        {"MenuItem313", "Gothic -> _work -> Data -> Textures", "_work/Data/Textures"},
        {"MenuItem324", "Gothic -> _work -> Data -> Video", "_work/Data/Video"},
        {"MenuItem315", "Gothic -> _work -> Data -> Worlds", "_work/Data/Worlds"},
    };
    return entries;
}

QString gameSubFolder(const QString& gameFolder, const QString& relative)
{
    QString base = toProgramPath(gameFolder);
    // Trailing slashes are dropped but a lone "/" is kept, so "C:/Games/Gothic//" becomes
    // "C:/Games/Gothic" before it is used.
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    // An empty relative path, as in the first Go To Folder entry, returns the cleaned game folder
    // without a case-insensitive lookup.
    if (relative.isEmpty())
        return base;
    return resolveCaseInsensitive(base, relative);
}

const GameFileListSpec& gameFileListSpec(GameFileList kind)
{
    // Rows stand in enum order, so a kind's value is its index.
    static const GameFileListSpec specs[] = {
        {GameFileList::LaunchInis, "", "System", ".INI", false, 0},
        {GameFileList::Inis, "MenuItem327", "System", ".INI", false, 90},
        {GameFileList::Vms, "MenuItem329", "_work/Tools/VDFS", ".VM", false, 91},
        {GameFileList::Srcs, "MenuItem331", "_work/Data/Scripts", ".SRC", true, 92},
        {GameFileList::Pmls, "MenuItem333", "_work/Tools/data", ".PML", false, 93},
        {GameFileList::Mdss, "MenuItem335", "_work/Data/Anims", ".MDS", true, 94},
        {GameFileList::Ascs, "MenuItem337", "_work/Data/Anims", ".ASC", true, 95},
    };
    // Clamping keeps any kind inside the table: a value above 6 gives the Ascs row and a negative
    // one the LaunchInis row.
    return specs[qBound(0, int(kind), 6)];
}

std::vector<GameFileEntry> findFilesOfExt(const QString& gameFolder, GameFileList kind)
{
    const GameFileListSpec& spec = gameFileListSpec(kind);
    const QString ext = QString::fromLatin1(spec.ext);
    QString folder = gameSubFolder(gameFolder, QString::fromLatin1(spec.folder));
    // The trailing '/' makes folder.size() count the separator, so for a path that begins with the
    // folder only the part below it is left: folder "G/System/" (9 characters) turns
    // "G/System/MOD.INI" into "MOD.INI".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    FolderWalkOptions options;
    options.SubFolders = spec.subFolders;
    const QStringList files = listFolderFiles(folder, options, [&](const QString& name) {
        // A name not ending in the extension in any letter case is rejected, and so is a name that
        // is only the extension, such as ".ini".
        if (!name.endsWith(ext, Qt::CaseInsensitive) || name.size() == ext.size())
            return false;
        // Only the launch list leaves out GOTHIC.INI; the Inis list keeps it.
        return kind != GameFileList::LaunchInis || name.compare(QLatin1String("GOTHIC.INI"), Qt::CaseInsensitive) != 0;
    });
    std::vector<GameFileEntry> entries;
    entries.reserve(size_t(files.size()));
    for (const QString& path : files)
        entries.push_back({deletePath(path, folder.size()), path});
    return entries;
}

OutsideProgramCall outsideProgram(OutsideProgram which, const QString& gameFolder, const QString& programFolder)
{
    QString app = toProgramPath(programFolder);
    // With the separator added, the program names below can be appended directly.
    if (!app.endsWith(u'/'))
        app += u'/';
    switch (which) {
    case OutsideProgram::VdfsTool: {
        // The tool is looked up ignoring case inside the game's VDFS folder, which is also its
        // working folder.
        const QString folder = gameSubFolder(gameFolder, QStringLiteral("_work/Tools/VDFS")) + u'/';
        return {resolveCaseInsensitive(folder, QStringLiteral("GothicVDFS.exe")), folder};
    }
    case OutsideProgram::NpcViewer: {
        // The viewer's own folder is its working folder.
        const QString folder = app + FolderProgs + QStringLiteral("NPC_View/");
        return {folder + QStringLiteral("NPC-View.exe"), folder};
    }
    // The music player and Quintrel both run in the program folder itself.
    case OutsideProgram::MusicPlayer:
        return {app + QStringLiteral("VyxtreldaMusicPlayer.exe"), app};
    case OutsideProgram::Quintrel:
        return {app + quintrelToolName(), app};
    }
    // A value outside the enum gives an empty program and an empty working folder.
    return {};
}

QString quintrelToolName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Quintrel.exe");
#else
    return QStringLiteral("Quintrel");
#endif
}

const std::vector<LibraryCatalog>& libraryCatalogs()
{
    // Built once on the first call, like the Go To Folder table.
    static const std::vector<LibraryCatalog> catalogs{
        {"BitBtn22", "Texture Library/Texturkatalog.chm"},
        {"BitBtn23", "G2 Mob Catalog/G2MobCatalog.htm"},
        {"BitBtn24", "PFX Datenbank/PFX-Datenbank Version 1.26.html"},
        {"BitBtn21", "VOBcatalog/vobcatalog.htm"},
    };
    return catalogs;
}

}  // namespace vx
