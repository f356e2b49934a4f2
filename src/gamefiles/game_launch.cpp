#include "gamefiles/game_launch.h"

#include "gamefiles/mod_ini.h"
#include "platform/file_io.h"
#include "platform/path_resolver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vx {

namespace {

const QString KeepSuffix = QStringLiteral(".vxkeep");
const QString JournalKind = QStringLiteral("vyxtrelda-launch-journal");

// The real name of `name` among `names`, ignoring case (an exact match wins); empty if none.
QString findName(const QStringList& names, const QString& name)
{
    QString found;
    for (const QString& n : names) {
        if (n == name)
            return n;
        if (found.isEmpty() && n.compare(name, Qt::CaseInsensitive) == 0)
            found = n;
    }
    return found;
}

// A name beside `name` that none of `names` holds, for a file kept aside.
QString keepName(const QString& name, const QStringList& names)
{
    QString candidate = name + KeepSuffix;
    for (int i = 2; !findName(names, candidate).isEmpty(); ++i)
        candidate = name + KeepSuffix + QString::number(i);
    return candidate;
}

QString join(const QString& folder, const QString& name) { return folder.isEmpty() ? name : folder + u'/' + name; }

QString relativeTo(const QString& gameFolder, const QString& full)
{
    QString base = gameFolder;
    if (!base.endsWith(u'/'))
        base += u'/';
    return full.startsWith(base) ? full.mid(base.size()) : full;
}

QStringList filesIn(const QString& folder)
{
    QStringList names;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& n : entries) {
        if (!n.startsWith(u'.'))
            names.append(n);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int ci = a.compare(b, Qt::CaseInsensitive);
        return ci != 0 ? ci < 0 : a < b;
    });
    return names;
}

QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

bool present(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

QString absoluteOf(const QString& gameFolder, const QString& relative) { return join(gameFolder, relative); }

QByteArray digestOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

std::function<void()>& pointHook()
{
    static std::function<void()> hook;
    return hook;
}

// A point where a launch or a restore may be interrupted.
void launchPoint()
{
    if (pointHook())
        pointHook()();
}

const QString LeadsOut = QStringLiteral("leads out of the game folder through a link; it was left as it is");

// Where a step reads or writes the file's content (a link there is followed) and where it
// only renames or deletes the entry.
bool contentInside(const QString& game, const QString& relative)
{
    return leadsInsideFolder(game, absoluteOf(game, relative));
}

bool entryInside(const QString& game, const QString& relative)
{
    return leadsInsideFolder(game, absoluteOf(game, relative), true);
}

// The paths of a step that lead out of the game folder (empty when none does).
QString stepLeadingOut(const QString& game, const LaunchStep& s)
{
    switch (s.kind) {
    case LaunchStep::MakeFolder:
    case LaunchStep::Created:
        return entryInside(game, s.to) ? QString() : s.to;
    case LaunchStep::Move:
    case LaunchStep::KeepAside:
        if (!entryInside(game, s.from))
            return s.from;
        return entryInside(game, s.to) ? QString() : s.to;
    case LaunchStep::KeepCopy:
        if (!contentInside(game, s.from))
            return s.from;
        return contentInside(game, s.to) ? QString() : s.to;
    case LaunchStep::Copy:
        // The source is only read (the mod INI may well be a link to the modder's own copy).
        if (!entryInside(game, s.from))
            return s.from;
        return contentInside(game, s.to) ? QString() : s.to;
    }
    return {};
}

bool isLink(const QString& path) { return QFileInfo(path).isSymLink(); }

// Replaces `to` by `from` in one rename (no room on the disk needed); false with the reason.
bool renameOver(const QString& from, const QString& to, QString* why)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    if (ec && why)
        *why = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

const char* kindName(LaunchStep::Kind kind)
{
    switch (kind) {
    case LaunchStep::MakeFolder: return "make-folder";
    case LaunchStep::Move: return "move";
    case LaunchStep::KeepAside: return "keep-aside";
    case LaunchStep::KeepCopy: return "keep-copy";
    case LaunchStep::Copy: return "copy";
    case LaunchStep::Created: return "created";
    }
    return "";
}

bool kindOf(const QString& name, LaunchStep::Kind* kind)
{
    for (LaunchStep::Kind k : {LaunchStep::MakeFolder, LaunchStep::Move, LaunchStep::KeepAside, LaunchStep::KeepCopy,
                               LaunchStep::Copy, LaunchStep::Created}) {
        if (name == QLatin1String(kindName(k))) {
            *kind = k;
            return true;
        }
    }
    return false;
}

bool writeJournal(const LaunchJournal& journal, const QString& path, QString* error)
{
    if (path.isEmpty())
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString why = writeFileAtomically(path, journalToBytes(journal));
    if (error)
        *error = why;
    return why.isEmpty();
}

}  // namespace

bool isLaunchFileName(const QString& name)
{
    return isPlainFileName(name) && name != QLatin1String(".") && !name.contains(u':');
}

std::function<void()> setLaunchPointHookForTesting(std::function<void()> hook)
{
    std::function<void()> previous = std::move(pointHook());
    pointHook() = std::move(hook);
    return previous;
}

GameFolderSnapshot snapshotGameFolder(const QString& gameFolder)
{
    GameFolderSnapshot s;
    QString game = toProgramPath(gameFolder);
    while (game.size() > 1 && game.endsWith(u'/'))
        game.chop(1);
    const auto resolved = [&](const QString& relative) {
        return relativeTo(game, resolveCaseInsensitive(game, relative));
    };
    s.data = resolved(QStringLiteral("Data"));
    s.modVdf = resolved(QStringLiteral("Data/ModVDF"));
    s.system = resolved(QStringLiteral("System"));
    s.dataExists = QFileInfo(absoluteOf(game, s.data)).isDir();
    s.modVdfExists = QFileInfo(absoluteOf(game, s.modVdf)).isDir();
    if (s.dataExists)
        s.dataFiles = filesIn(absoluteOf(game, s.data));
    if (s.modVdfExists)
        s.modVdfFiles = filesIn(absoluteOf(game, s.modVdf));
    s.systemFiles = filesIn(absoluteOf(game, s.system));
    s.rootFiles = filesIn(game);
    s.zSpyGothic2 = resolved(QStringLiteral("_work/tools/zSpy/zSpy.exe"));
    s.zSpyGothic1 = resolved(QStringLiteral("system/zSpy.exe"));
    return s;
}

QString gameProgramName(bool gothic2, bool spacer)
{
    if (gothic2)
        return spacer ? QStringLiteral("Spacer2.exe") : QStringLiteral("Gothic2.exe");
    return spacer ? QStringLiteral("Spacer.exe") : QStringLiteral("GothicMod.exe");
}

QStringList gameArguments(const QString& gameName, const TGothic& o)
{
    QStringList a{QStringLiteral("-game:") + gameName};
    if (o.Reparse)
        a << QStringLiteral("-zreparse");
    if (o.Window)
        a << QStringLiteral("-zwindow");
    if (o.NoMusic)
        a << QStringLiteral("-znomusic");
    if (o.NoSound)
        a << QStringLiteral("-znosound");
    if (o.ZSpy > 0)
        a << QStringLiteral("-zlog:%1,s").arg(o.ZSpy);
    if (o.ConvertTextures)
        a << QStringLiteral("-ztexconvert");
    if (o.ConvertData)
        a << QStringLiteral("-zautoconvertdata");
    if (o.ConvertAll)
        a << QStringLiteral("-zconvertall");
    if (o.VDFSPhysFirst)
        a << QStringLiteral("-vdfs:physicalfirst");
    if (o.FPSLimit)
        a << QStringLiteral("-zmaxframerate:%1").arg(GothicFPSLimit);
    return a;
}

LaunchPlan planLaunch(const LaunchRequest& request, const GameFolderSnapshot& folder)
{
    LaunchPlan plan;
    const auto refuse = [&](LaunchRefusal why, const QString& name) {
        plan.refusal = why;
        plan.refusedName = name;
        return plan;
    };
    if (!isLaunchFileName(request.iniName))
        return refuse(LaunchRefusal::IniNotPlain, request.iniName);

    // The archives, and the Base only when the VDF value names something.
    const QString vdfValue = modIniValue(request.iniText, u"VDF");
    const QStringList listed = modIniArchiveNames(vdfValue);
    QString base;
    if (vdfValue.size() >= 5) {
        const ModIniKey key = findModIniKey(request.iniText, u"Base");
        if (key.found)
            base = modIniBaseName(key.value);
    }
    if (!base.isEmpty()) {
        if (!isLaunchFileName(base))
            return refuse(LaunchRefusal::BaseNotPlain, base);
        if (base.compare(request.iniName, Qt::CaseInsensitive) == 0)
            return refuse(LaunchRefusal::BaseIsModIni, base);
        if (base.compare(QLatin1String("GOTHIC.INI"), Qt::CaseInsensitive) == 0)
            return refuse(LaunchRefusal::BaseIsGothicIni, base);
    }
    plan.baseName = base;
    plan.gameName = base.isEmpty() ? request.iniName : base;

    QList<LaunchStep> activations;
    QSet<QString> seen;
    for (const QString& name : listed) {
        if (seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        if (!isLaunchFileName(name)) {
            plan.notFound.append(name);
            continue;
        }
        if (const QString inData = findName(folder.dataFiles, name); !inData.isEmpty() && folder.dataExists) {
            plan.activated.append(inData);  // already visible: it stays
        } else if (const QString parked = findName(folder.modVdfFiles, name); !parked.isEmpty() && folder.modVdfExists) {
            plan.activated.append(parked);
            activations.append({LaunchStep::Move, join(folder.modVdf, parked), join(folder.data, parked), {}});
        } else {
            plan.notFound.append(name);
        }
    }

    QList<LaunchStep> parkings;
    for (const QString& name : folder.dataFiles) {
        if (!name.endsWith(QLatin1String(".mod"), Qt::CaseInsensitive))
            continue;
        if (!findName(plan.activated, name).isEmpty())
            continue;
        if (!isLaunchFileName(name)) {
            plan.notParked.append(name);  // the journal could not name it
            continue;
        }
        if (!findName(folder.modVdfFiles, name).isEmpty()) {
            plan.notParked.append(name);
            continue;
        }
        plan.parked.append(name);
        parkings.append({LaunchStep::Move, join(folder.data, name), join(folder.modVdf, name), {}});
    }
    if (!parkings.isEmpty() && !folder.modVdfExists)
        plan.steps.append({LaunchStep::MakeFolder, {}, folder.modVdf, {}});
    if (!activations.isEmpty() && !folder.dataExists)
        plan.steps.append({LaunchStep::MakeFolder, {}, folder.data, {}});
    plan.steps += parkings;
    plan.steps += activations;

    if (!base.isEmpty()) {
        const QString existing = findName(folder.systemFiles, base);
        if (!existing.isEmpty())
            plan.steps.append({LaunchStep::KeepAside, join(folder.system, existing),
                               join(folder.system, keepName(existing, folder.systemFiles)), {}});
        plan.steps.append({LaunchStep::Copy, join(folder.system, request.iniName), join(folder.system, base), {}});
    }

    if (request.gothic2) {
        const QString gameDump = findName(folder.rootFiles, QStringLiteral("VDFS.DMP"));
        plan.gameDump = gameDump.isEmpty() ? QStringLiteral("VDFS.DMP") : gameDump;
        const QString dumpName = QStringLiteral("vdfs_") + withoutExtension(plan.gameName) + QStringLiteral(".dmp");
        const QString modDump = findName(folder.rootFiles, dumpName);
        plan.dump = modDump.isEmpty() ? dumpName : modDump;
        if (!gameDump.isEmpty())
            plan.steps.append({LaunchStep::KeepCopy, gameDump, keepName(gameDump, folder.rootFiles), {}});
        else
            plan.steps.append({LaunchStep::Created, {}, plan.gameDump, {}});
        if (!modDump.isEmpty())
            plan.steps.append({LaunchStep::Copy, modDump, plan.gameDump, {}});
    }

    const QString program = gameProgramName(request.gothic2, request.options.Spacer);
    const QString realProgram = findName(folder.systemFiles, program);
    plan.program = join(folder.system, realProgram.isEmpty() ? program : realProgram);
    if (request.options.ZSpy > 0)
        plan.zSpy = request.gothic2 ? folder.zSpyGothic2 : folder.zSpyGothic1;
    plan.arguments = gameArguments(plan.gameName, request.options);
    return plan;
}

// ---------------------------------------------------------------------------------------
// Journal

LaunchJournal journalOfPlan(const LaunchPlan& plan, const QString& gameFolder, const QString& iniName, bool gothic2)
{
    LaunchJournal j;
    j.gameFolder = toProgramPath(gameFolder);
    while (j.gameFolder.size() > 1 && j.gameFolder.endsWith(u'/'))
        j.gameFolder.chop(1);
    j.gothic2 = gothic2;
    j.iniName = iniName;
    j.dump = plan.dump;
    j.gameDump = plan.gameDump;
    j.program = plan.program;
    j.steps = plan.steps;
    return j;
}

bool isInsideRelativePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QStringList parts = path.split(u'/');
    return std::all_of(parts.begin(), parts.end(), [](const QString& p) { return isLaunchFileName(p); });
}

bool isSameFolder(const QString& a, const QString& b)
{
    const auto plain = [](const QString& path) {
        QString p = QDir::cleanPath(toProgramPath(path));
        while (p.size() > 1 && p.endsWith(u'/'))
            p.chop(1);
        return p;
    };
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    const QString pa = plain(a);
    const QString pb = plain(b);
    if (pa.isEmpty() || pb.isEmpty())
        return false;
    if (pa.compare(pb, cs) == 0)
        return true;
    const QString ra = realPathOf(pa);
    return !ra.isEmpty() && ra.compare(realPathOf(pb), cs) == 0;
}

QByteArray journalToBytes(const LaunchJournal& j)
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), JournalKind);
    o.insert(QStringLiteral("version"), 1);
    o.insert(QStringLiteral("game"), j.gameFolder);
    o.insert(QStringLiteral("gothic2"), j.gothic2);
    o.insert(QStringLiteral("ini"), j.iniName);
    o.insert(QStringLiteral("dump"), j.dump);
    o.insert(QStringLiteral("gameDump"), j.gameDump);
    if (!j.program.isEmpty())
        o.insert(QStringLiteral("program"), j.program);
    o.insert(QStringLiteral("gameStarted"), j.gameStarted);
    o.insert(QStringLiteral("pid"), QString::number(j.pid));
    o.insert(QStringLiteral("processMark"), j.processMark);
    o.insert(QStringLiteral("dumpSaved"), j.dumpSaved);
    QJsonArray steps;
    for (const LaunchStep& s : j.steps) {
        QJsonObject step;
        step.insert(QStringLiteral("kind"), QLatin1String(kindName(s.kind)));
        if (!s.from.isEmpty())
            step.insert(QStringLiteral("from"), s.from);
        step.insert(QStringLiteral("to"), s.to);
        if (!s.digest.isEmpty())
            step.insert(QStringLiteral("digest"), QString::fromLatin1(s.digest.toHex()));
        steps.append(step);
    }
    o.insert(QStringLiteral("steps"), steps);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool journalFromBytes(const QByteArray& bytes, const QStringList& gameFolders, LaunchJournal* journal, QString* error,
                      bool* otherFolder)
{
    if (otherFolder)
        *otherFolder = false;
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("not a launch journal"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("kind")).toString() != JournalKind || o.value(QStringLiteral("version")).toInt() != 1)
        return fail(QStringLiteral("not a launch journal"));
    LaunchJournal j;
    j.gameFolder = o.value(QStringLiteral("game")).toString();
    if (j.gameFolder.isEmpty() || !QDir::isAbsolutePath(j.gameFolder))
        return fail(QStringLiteral("the journal names no game folder"));
    j.gothic2 = o.value(QStringLiteral("gothic2")).toBool();
    j.iniName = o.value(QStringLiteral("ini")).toString();
    j.dump = o.value(QStringLiteral("dump")).toString();
    j.gameDump = o.value(QStringLiteral("gameDump")).toString();
    j.program = o.value(QStringLiteral("program")).toString();
    j.gameStarted = o.value(QStringLiteral("gameStarted")).toBool();
    j.pid = o.value(QStringLiteral("pid")).toString().toLongLong();
    j.processMark = o.value(QStringLiteral("processMark")).toString();
    j.dumpSaved = o.value(QStringLiteral("dumpSaved")).toBool();
    for (const QString& p : {j.dump, j.gameDump, j.program}) {
        if (!p.isEmpty() && !isInsideRelativePath(p))
            return fail(QStringLiteral("the journal names a path outside the game folder: ") + p);
    }
    const QJsonArray steps = o.value(QStringLiteral("steps")).toArray();
    for (const QJsonValue& v : steps) {
        const QJsonObject so = v.toObject();
        LaunchStep s;
        if (!kindOf(so.value(QStringLiteral("kind")).toString(), &s.kind))
            return fail(QStringLiteral("the journal holds an unknown step"));
        s.from = so.value(QStringLiteral("from")).toString();
        s.to = so.value(QStringLiteral("to")).toString();
        s.digest = QByteArray::fromHex(so.value(QStringLiteral("digest")).toString().toLatin1());
        const bool needsFrom = s.kind != LaunchStep::MakeFolder && s.kind != LaunchStep::Created;
        if (!isInsideRelativePath(s.to) || (needsFrom && !isInsideRelativePath(s.from)) ||
            (!needsFrom && !s.from.isEmpty()))
            return fail(QStringLiteral("the journal names a path outside the game folder: ") + s.from + u' ' + s.to);
        j.steps.append(s);
    }
    // The folder is looked at last: a journal refused for its folder alone is sound otherwise.
    if (std::none_of(gameFolders.begin(), gameFolders.end(),
                     [&](const QString& f) { return isSameFolder(f, j.gameFolder); })) {
        if (otherFolder)
            *otherFolder = true;
        if (journal)
            *journal = j;
        return fail(QStringLiteral("the journal names a folder that is no game folder of the settings: ") +
                    j.gameFolder);
    }
    *journal = j;
    return true;
}

QString pathLeadingOut(const LaunchJournal& journal)
{
    const QString& game = journal.gameFolder;
    for (const LaunchStep& s : journal.steps) {
        if (const QString out = stepLeadingOut(game, s); !out.isEmpty())
            return out;
    }
    for (const QString& p : {journal.gameDump, journal.dump}) {
        if (!p.isEmpty() && !contentInside(game, p))
            return p;
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// Carrying out and putting back

QString carryOutLaunch(LaunchJournal& journal, const QString& journalPath)
{
    const QString& game = journal.gameFolder;
    // A journal that could not be read back would leave a crash unrepaired: it is tried first.
    LaunchJournal readBack;
    QString unreadable;
    if (!journalFromBytes(journalToBytes(journal), {game}, &readBack, &unreadable))
        return unreadable;
    if (const QString out = pathLeadingOut(journal); !out.isEmpty())
        return out + QStringLiteral(": ") + LeadsOut;

    // The bytes of every copy are read first, so that the journal knows what each copy holds.
    QList<QByteArray> copies(journal.steps.size());
    for (qsizetype i = 0; i < journal.steps.size(); ++i) {
        LaunchStep& s = journal.steps[i];
        if (s.kind != LaunchStep::Copy && s.kind != LaunchStep::KeepCopy)
            continue;
        const ReadResult r = readWholeFile(absoluteOf(game, s.from));
        if (!r.ok)
            return s.from + QStringLiteral(": ") + r.error;
        copies[i] = r.bytes;
        if (s.kind == LaunchStep::Copy)
            s.digest = digestOf(r.bytes);
    }
    QString error;
    if (!writeJournal(journal, journalPath, &error))
        return journalPath + QStringLiteral(": ") + error;

    for (qsizetype i = 0; i < journal.steps.size(); ++i) {
        launchPoint();
        const LaunchStep& s = journal.steps[i];
        const QString from = absoluteOf(game, s.from);
        const QString to = absoluteOf(game, s.to);
        if (const QString out = stepLeadingOut(game, s); !out.isEmpty())
            return out + QStringLiteral(": ") + LeadsOut;
        switch (s.kind) {
        case LaunchStep::MakeFolder:
            if (!QDir().mkpath(to))
                return s.to + QStringLiteral(": the folder could not be made");
            break;
        case LaunchStep::Move:
        case LaunchStep::KeepAside:
            if (present(to))
                return s.to + QStringLiteral(": exists already");
            if (!QFile::rename(from, to))
                return s.from + QStringLiteral(": could not be moved to ") + s.to;
            break;
        case LaunchStep::KeepCopy:
        case LaunchStep::Copy:
            if (const QString why = writeFileAtomically(to, copies[i]); !why.isEmpty())
                return s.to + QStringLiteral(": ") + why;
            break;
        case LaunchStep::Created:
            break;
        }
    }
    return {};
}

QString markGameStarting(LaunchJournal& journal, const QString& journalPath)
{
    journal.gameStarted = true;
    QString error;
    if (!writeJournal(journal, journalPath, &error))
        return journalPath + QStringLiteral(": ") + error;
    return {};
}

namespace {

// The step that keeps the game's VDFS.DMP aside while the game runs; nullptr when there was
// none before the launch.
const LaunchStep* keepOfGameDump(const LaunchJournal& j)
{
    for (const LaunchStep& s : j.steps) {
        if (s.kind == LaunchStep::KeepCopy && s.from == j.gameDump)
            return &s;
    }
    return nullptr;
}

// The step that gave the game the mod's own dump as VDFS.DMP; nullptr when the mod had none.
const LaunchStep* copyOfModDump(const LaunchJournal& j)
{
    for (const LaunchStep& s : j.steps) {
        if (s.kind == LaunchStep::Copy && s.to == j.gameDump)
            return &s;
    }
    return nullptr;
}

// True when the game's run left a dump of its own: VDFS.DMP no longer holds what the launch
// left there. Neither a start mark nor a process seen tells: the program may have ended
// between the mark and the game's start, and a game that ends at once (a start that failed)
// writes nothing; its VDFS.DMP is the original, which must not become the mod's. When the
// dump cannot be read, it counts as the run's, so that a dump of a run is never lost.
bool runLeftItsDump(const LaunchJournal& j, const LaunchStep* keep)
{
    const ReadResult now = readWholeFile(absoluteOf(j.gameFolder, j.gameDump));
    if (!now.ok)
        return true;
    if (const LaunchStep* copy = copyOfModDump(j))
        return digestOf(now.bytes) != copy->digest;
    if (keep) {
        const ReadResult original = readWholeFile(absoluteOf(j.gameFolder, keep->to));
        return !original.ok || original.bytes != now.bytes;
    }
    return true;  // the launch left no VDFS.DMP: the game wrote it
}

// True while VDFS.DMP still holds the dump of the game's run: the game had started and its run
// changed the dump, and the original has not been put back yet (or there was none).
bool runDumpInPlace(const LaunchJournal& j)
{
    if (!j.gameStarted || j.dumpSaved || j.dump.isEmpty() || j.gameDump.isEmpty())
        return false;
    if (!QFileInfo(absoluteOf(j.gameFolder, j.gameDump)).isFile())
        return false;
    const LaunchStep* keep = keepOfGameDump(j);
    if (keep && !present(absoluteOf(j.gameFolder, keep->to)))
        return false;
    return runLeftItsDump(j, keep);
}

// The step that kept a file of the user's aside to make room at `path`; nullptr when none did.
const LaunchStep* keepAsideFor(const LaunchJournal& j, const QString& path)
{
    for (const LaunchStep& s : j.steps) {
        if (s.kind == LaunchStep::KeepAside && s.from == path)
            return &s;
    }
    return nullptr;
}

// A free name beside `path` for a changed copy: <name>.edited, <name>.edited2, ...
QString editedName(const QString& game, const QString& path)
{
    const QString base = path + QStringLiteral(".edited");
    QString candidate = base;
    for (int i = 2; present(absoluteOf(game, candidate)); ++i)
        candidate = base + QString::number(i);
    return candidate;
}

// Stores the run's dump as the mod's; the reason when it could not be stored.
QString saveRunDump(const LaunchJournal& j)
{
    const QString& game = j.gameFolder;
    if (!contentInside(game, j.gameDump))
        return j.gameDump + QStringLiteral(": ") + LeadsOut;
    if (!contentInside(game, j.dump))
        return j.dump + QStringLiteral(": ") + LeadsOut;
    const QString from = absoluteOf(game, j.gameDump);
    const QString to = absoluteOf(game, j.dump);
    // Plain files change places in one rename, which needs no room on the disk; the original
    // VDFS.DMP then comes back from where it was kept. A link stays a link: its target is
    // written.
    QString why;
    if (!isLink(from) && !isLink(to) && !QFileInfo(to).isDir() && renameOver(from, to, &why))
        return {};
    const ReadResult r = readWholeFile(from);
    if (!r.ok)
        return r.error;
    return writeFileAtomically(to, r.bytes);
}

}  // namespace

RestoreReport restoreGameFolder(LaunchJournal& journal, const QString& journalPath)
{
    RestoreReport report;
    QStringList& problems = report.problems;
    const QString& game = journal.gameFolder;

    // The steps that the run's dump depends on stay as they are while it is not stored.
    bool keepGameDump = false;
    launchPoint();
    if (runDumpInPlace(journal)) {
        if (const QString why = saveRunDump(journal); !why.isEmpty()) {
            keepGameDump = true;
            report.dumpKeptAt = journal.gameDump;
            report.dumpError = why;
            if (const LaunchStep* keep = keepOfGameDump(journal))
                report.originalKeptAt = keep->to;
        } else {
            journal.dumpSaved = true;
            writeJournal(journal, journalPath, nullptr);  // a retry looks at the files anyway
        }
    }

    // Places where a changed copy could not be moved aside: the file kept there waits, so
    // that putting it back does not delete the change.
    QSet<QString> heldBack;
    for (qsizetype i = journal.steps.size() - 1; i >= 0; --i) {
        launchPoint();
        const LaunchStep& s = journal.steps[i];
        if (keepGameDump && (s.from == journal.gameDump || s.to == journal.gameDump))
            continue;
        const QString from = absoluteOf(game, s.from);
        const QString to = absoluteOf(game, s.to);
        if (const QString out = stepLeadingOut(game, s); !out.isEmpty()) {
            if (present(to) || (!s.from.isEmpty() && present(from)))
                problems.append(out + QStringLiteral(": ") + LeadsOut);
            continue;
        }
        switch (s.kind) {
        case LaunchStep::MakeFolder:
            QDir().rmdir(to);  // only when empty
            break;
        case LaunchStep::Move:
            if (present(to) && !present(from)) {
                if (!QFile::rename(to, from))
                    problems.append(s.to + QStringLiteral(": could not be moved back to ") + s.from);
                else
                    noteFileWritten(from);
            } else if (present(to)) {
                problems.append(s.to + QStringLiteral(": could not be moved back, ") + s.from +
                                QStringLiteral(" exists"));
            }
            break;
        case LaunchStep::KeepAside:
            if (present(to) && !heldBack.contains(s.from)) {
                if (present(from) && !QFile::remove(from))
                    problems.append(s.from + QStringLiteral(": could not be replaced by the kept file ") + s.to);
                else if (!QFile::rename(to, from))
                    problems.append(s.to + QStringLiteral(": could not be put back as ") + s.from);
                else
                    noteFileWritten(from);
            }
            break;
        case LaunchStep::KeepCopy:
            if (!present(to))
                break;
            if (isLink(from)) {
                // The link stays; its target (inside the game folder) gets the kept bytes back.
                const ReadResult r = readWholeFile(to);
                const QString why = r.ok ? writeFileAtomically(from, r.bytes) : r.error;
                if (!why.isEmpty())
                    problems.append(s.from + QStringLiteral(": could not be put back from ") + s.to +
                                    QStringLiteral(" (") + why + u')');
                else if (!QFile::remove(to))
                    problems.append(s.to + QStringLiteral(": could not be deleted"));
            } else if (present(from) && !QFile::remove(from)) {
                problems.append(s.from + QStringLiteral(": could not be replaced by the kept file ") + s.to);
            } else if (!QFile::rename(to, from)) {
                problems.append(s.to + QStringLiteral(": could not be put back as ") + s.from);
            } else {
                noteFileWritten(from);
            }
            break;
        case LaunchStep::Copy: {
            // A link there is never the launch's copy.
            if (!QFileInfo(to).isFile() || isLink(to))
                break;
            const ReadResult r = readWholeFile(to);
            if (!r.ok)
                break;
            if (digestOf(r.bytes) == s.digest) {
                if (!QFile::remove(to))
                    problems.append(s.to + QStringLiteral(": the copy could not be deleted"));
                break;
            }
            // Changed since the launch wrote it (the dump is the game's and was dealt with above).
            if (s.to == journal.gameDump)
                break;
            const LaunchStep* aside = keepAsideFor(journal, s.to);
            if (!aside) {
                report.changedCopiesKept.append(s.to);  // it stays where it is
                break;
            }
            // The user's own file comes back to this place: the changed copy moves beside it.
            // Once the own file is back, what is there is the user's own.
            if (!present(absoluteOf(game, aside->to)))
                break;
            const QString kept = editedName(game, s.to);
            if (!QFile::rename(to, absoluteOf(game, kept))) {
                problems.append(s.to + QStringLiteral(": was changed while the game ran and could not be moved to ") +
                                kept);
                heldBack.insert(s.to);
            } else {
                report.changedCopiesKept.append(kept);
            }
            break;
        }
        case LaunchStep::Created:
            if (present(to) && !QFile::remove(to))
                problems.append(s.to + QStringLiteral(": could not be deleted"));
            break;
        }
    }

    // Copies that an interrupted launch or restore left half written.
    QSet<QString> folders;
    for (const LaunchStep& s : std::as_const(journal.steps)) {
        if (s.kind == LaunchStep::Copy || s.kind == LaunchStep::KeepCopy)
            folders.insert(QFileInfo(absoluteOf(game, s.to)).path());
    }
    if (!journal.dump.isEmpty())
        folders.insert(QFileInfo(absoluteOf(game, journal.dump)).path());
    for (const QString& folder : std::as_const(folders)) {
        if (leadsInsideFolder(game, folder))
            removeStaleSaveTemporaries(folder);
    }

    if (!journalPath.isEmpty()) {
        if (report.ok())
            QFile::remove(journalPath);
        else
            writeJournal(journal, journalPath, nullptr);
    }
    return report;
}

}  // namespace vx
