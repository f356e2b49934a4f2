/*
 * Builds the Gothic Starter's list of mod INIs from each game's System folder and works out what
 * the starter shows of one INI. buildStarterList calls starterModInis for each game, and
 * starterModInis filters System's files through isStarterModIni. nextStarterLine moves a selection
 * over that list, and starterNothingToPlay explains an empty selection from the same listing and
 * items. The remaining functions each parse one INI value (Webpage, Icon, a description link) or
 * name the pictures beside an INI.
 */
#include "gamefiles/gothic_starter.h"

#include "gamefiles/game_folders.h"
#include "platform/folder_walk.h"
#include "platform/path_resolver.h"

#include <QFileInfo>

#include <algorithm>

namespace vx {

bool isStarterModIni(const QString& fileName)
{
    // The size test refuses a name that is only ".ini"; "a.ini" (5 characters) passes.
    if (fileName.size() <= 4 || !fileName.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        return false;
    return fileName.compare(QLatin1String("GOTHIC.INI"), Qt::CaseInsensitive) != 0 &&
           fileName.compare(QLatin1String("DEFAULTMOD.INI"), Qt::CaseInsensitive) != 0;
}

QStringList starterModInis(const QString& gameFolder)
{
    // A blank folder setting yields an empty list without touching the disk.
    if (gameFolder.trimmed().isEmpty())
        return {};
    FolderWalkOptions options;
    // Only System itself is listed, so mod INIs in its subfolders are not shown.
    options.SubFolders = false;
    return listFolderFiles(gameSubFolder(gameFolder, QStringLiteral("System")), options, isStarterModIni);
}

QList<StarterItem> buildStarterList(const StarterListing& listing,
                                    const std::function<QString(const QString& path)>& title)
{
    QList<StarterItem> items;
    const auto section = [&](const char* heading, bool shown, const QString& folder, int gothic) {
        items.append(StarterItem{});
        items.append({QString::fromLatin1(heading), {}, 0});
        if (!shown)
            return;
        for (const QString& path : starterModInis(folder)) {
            // Without file names and without a title function the line is empty but still
            // selectable, since selectability rests on `gothic` alone.
            const QString line = listing.fileNames ? QFileInfo(path).completeBaseName() : (title ? title(path) : QString());
            items.append({line, path, gothic});
        }
    };
    section("<=> Gothic 2 <=>", listing.gothic2, listing.gothic2Folder, 2);
    section("<=> Gothic 1 <=>", listing.gothic1, listing.gothic1Folder, 1);
    items.append(StarterItem{});
    return items;
}

int nextStarterLine(const QList<StarterItem>& items, int from, int step)
{
    const int n = int(items.size());
    if (n == 0 || (step != 1 && step != -1))
        return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        // Adding n before the second modulo keeps the index non-negative when stepping back: n =
        // 6, i = 0, step -1 gives ((-1 % 6) + 6) % 6 = 5. The n passes visit every other line once
        // and `from` itself last, so a list whose only mod line is `from` returns `from`.
        i = ((i + step) % n + n) % n;
        if (items.at(i).gothic > 0)
            return i;
    }
    return -1;
}

QString starterNothingToPlay(const StarterListing& listing, const QList<StarterItem>& items, int selected,
                             const std::function<QString(int line)>& lang,
                             const std::function<QString(int gothic)>& gothicName)
{
    // A selected mod line means there is something to play, so nothing is said.
    if (selected >= 0 && selected < items.size() && items.at(selected).gothic > 0)
        return {};
    QString text = lang(LineStarterNoModChosen);
    const bool anyMod = std::any_of(items.cbegin(), items.cend(), [](const StarterItem& i) { return i.gothic > 0; });
    const std::pair<bool, QString> searched[] = {{listing.gothic2, listing.gothic2Folder},
                                                 {listing.gothic1, listing.gothic1Folder}};
    // The searched folders are named only when the list holds no mod at all and at least one game
    // was asked for; otherwise the short message stands alone.
    if (anyMod || (!listing.gothic2 && !listing.gothic1))
        return text;
    text += QStringLiteral("\n\n") + lang(LineStarterNoModFound);
    for (int i = 0; i < 2; ++i) {
        const auto& [listed, folder] = searched[i];
        if (!listed)
            continue;
        const QString system =
            folder.trimmed().isEmpty() ? QString() : gameSubFolder(folder, QStringLiteral("System"));
        // Index 0 is Gothic II and index 1 is Gothic I, hence 2 - i. A blank folder shows no path
        // and is marked missing, as is a System path that is not a folder.
        QStringList line{gothicName(2 - i) + u':'};
        if (!system.isEmpty())
            line.append(system);
        if (system.isEmpty() || !QFileInfo(system).isDir())
            line.append(u'(' + lang(LineStarterFolderMissing) + u')');
        text += u'\n' + line.join(u' ');
    }
    return text;
}

QStringList splitWebLinks(const QString& value)
{
    // Always returns three entries, empty for links not given. The states are: 0 first link, 1
    // blanks after it, 2 second link, 3 blanks after it, 4 third link; a blank ending the third
    // link stops the scan. Commas are dropped wherever they stand, so "a.org, b.org  c.org d.org"
    // gives a.org, b.org and c.org, and d.org is ignored.
    QStringList links{QString(), QString(), QString()};
    int state = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u',')
            continue;
        if (c == u' ') {
            if (state == 0 || state == 2)
                ++state;
            else if (state == 4)
                break;
            continue;
        }
        switch (state) {
        case 0: links[0].append(c); break;
        case 1: state = 2; links[1].append(c); break;
        case 2: links[1].append(c); break;
        case 3: state = 4; links[2].append(c); break;
        default: links[2].append(c); break;
        }
    }
    return links;
}

QString openableWebLink(const QString& link)
{
    const QString t = link.trimmed();
    if (t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return t.size() > 8 ? t : QString();
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive) && t.size() > 4)
        return QStringLiteral("http://") + t;
    return {};
}

QString iconFileOfValue(const QString& value)
{
    const qsizetype comma = value.lastIndexOf(u',');
    // Only the last comma splits, so "Icons\mod.ico,-3" gives "Icons\mod.ico"; a value without a
    // comma is kept whole, trimmed.
    QString file = comma >= 0 ? value.left(comma) : value;
    return file.trimmed();
}

QString descriptionLinkTarget(const QString& value, const QString& iniFolder, const QString& gameFolder)
{
    static const QString Marker = QStringLiteral("!<SYMLINK>");
    if (!value.startsWith(Marker, Qt::CaseInsensitive))
        return {};
    const QString name = toProgramPath(value.mid(Marker.size()));
    if (name.trimmed().isEmpty())
        return {};
    // canonicalFilePath resolves links and returns empty for what does not exist. So a missing
    // target or game folder gives empty, and the test below compares real locations.
    const QString target = QFileInfo(resolveCaseInsensitive(iniFolder, name)).canonicalFilePath();
    QString game = QFileInfo(gameFolder).canonicalFilePath();
    if (target.isEmpty() || game.isEmpty() || !QFileInfo(target).isFile())
        return {};
    // The trailing '/' stops a sibling folder such as /games/G2x from passing as inside /games/G2.
    if (!game.endsWith(u'/'))
        game += u'/';
    return target.startsWith(game) ? target : QString();
}

QStringList starterPictureFiles(const QString& iniPath)
{
    const QFileInfo fi(iniPath);
    const QString folder = fi.absolutePath();
    // completeBaseName drops only the last extension: "My.Mod.ini" gives the stem "My.Mod" and
    // pictures such as "My.Mod1.jpg"; five entries are returned in this order.
    const QString stem = fi.completeBaseName();
    QStringList files;
    for (const char* ending : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "B.jpg"})
        files.append(resolveCaseInsensitive(folder, stem + QLatin1String(ending)));
    return files;
}

}  // namespace vx
