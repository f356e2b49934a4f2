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
    if (!isPlainFileName(request.iniName))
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
        if (!isPlainFileName(base))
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
        if (!isPlainFileName(name)) {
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
        if (!name.endsWith(QLatin1String(".mod"), Qt::CaseInsensitive) || !isPlainFileName(name))
            continue;
        if (!findName(plan.activated, name).isEmpty())
            continue;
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
    j.steps = plan.steps;
    return j;
}

bool isInsideRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(u':'))
        return false;
    const QStringList parts = path.split(u'/');
    for (const QString& p : parts) {
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."))
            return false;
        for (QChar c : p) {
            if (c.unicode() < 32)
                return false;
        }
    }
    return true;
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

bool journalFromBytes(const QByteArray& bytes, LaunchJournal* journal, QString* error)
{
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
    j.gameStarted = o.value(QStringLiteral("gameStarted")).toBool();
    j.pid = o.value(QStringLiteral("pid")).toString().toLongLong();
    j.processMark = o.value(QStringLiteral("processMark")).toString();
    j.dumpSaved = o.value(QStringLiteral("dumpSaved")).toBool();
    for (const QString& p : {j.dump, j.gameDump}) {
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
        if (!isInsideRelativePath(s.to) || (needsFrom && !isInsideRelativePath(s.from)))
            return fail(QStringLiteral("the journal names a path outside the game folder: ") + s.from + u' ' + s.to);
        j.steps.append(s);
    }
    *journal = j;
    return true;
}

// ---------------------------------------------------------------------------------------
// Carrying out and putting back

QString carryOutLaunch(LaunchJournal& journal, const QString& journalPath)
{
    const QString& game = journal.gameFolder;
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
        const LaunchStep& s = journal.steps[i];
        const QString from = absoluteOf(game, s.from);
        const QString to = absoluteOf(game, s.to);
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

QStringList restoreGameFolder(LaunchJournal& journal, const QString& journalPath)
{
    QStringList problems;
    const QString& game = journal.gameFolder;
    if (journal.gameStarted && !journal.dumpSaved && !journal.dump.isEmpty()) {
        // The dump as the game left it becomes the mod's dump; tried once only, so that a
        // later retry never stores the restored VDFS.DMP as the mod's.
        const QString gameDump = absoluteOf(game, journal.gameDump);
        if (QFileInfo(gameDump).isFile()) {
            const ReadResult r = readWholeFile(gameDump);
            const QString why = r.ok ? writeFileAtomically(absoluteOf(game, journal.dump), r.bytes) : r.error;
            if (!why.isEmpty())
                problems.append(journal.dump + QStringLiteral(": ") + why);
        }
        journal.dumpSaved = true;
        writeJournal(journal, journalPath, nullptr);
    }

    for (qsizetype i = journal.steps.size() - 1; i >= 0; --i) {
        const LaunchStep& s = journal.steps[i];
        const QString from = absoluteOf(game, s.from);
        const QString to = absoluteOf(game, s.to);
        switch (s.kind) {
        case LaunchStep::MakeFolder:
            QDir().rmdir(to);  // only when empty
            break;
        case LaunchStep::Move:
            if (present(to) && !present(from)) {
                if (!QFile::rename(to, from))
                    problems.append(s.to + QStringLiteral(": could not be moved back to ") + s.from);
            } else if (present(to)) {
                problems.append(s.to + QStringLiteral(": could not be moved back, ") + s.from +
                                QStringLiteral(" exists"));
            }
            break;
        case LaunchStep::KeepAside:
        case LaunchStep::KeepCopy:
            if (present(to)) {
                if (present(from) && !QFile::remove(from))
                    problems.append(s.from + QStringLiteral(": could not be replaced by the kept file ") + s.to);
                else if (!QFile::rename(to, from))
                    problems.append(s.to + QStringLiteral(": could not be put back as ") + s.from);
            }
            break;
        case LaunchStep::Copy:
            if (QFileInfo(to).isFile()) {
                const ReadResult r = readWholeFile(to);
                if (r.ok && digestOf(r.bytes) == s.digest && !QFile::remove(to))
                    problems.append(s.to + QStringLiteral(": the copy could not be deleted"));
            }
            break;
        case LaunchStep::Created:
            if (present(to) && !QFile::remove(to))
                problems.append(s.to + QStringLiteral(": could not be deleted"));
            break;
        }
    }
    if (!journalPath.isEmpty()) {
        if (problems.isEmpty())
            QFile::remove(journalPath);
        else
            writeJournal(journal, journalPath, nullptr);
    }
    return problems;
}

}  // namespace vx
