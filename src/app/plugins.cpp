/*
 * Maps pack numbers to names, install folders, version files, online version texts and package
 * names, and turns unpack and recovery results into user messages. The library (0) has fixed paths
 * under FolderLibrary; plugins 1-4 share a stem from pluginStem that builds their folder, version
 * file and package name. Unknown numbers give empty strings or a zero version.
 * installedPluginVersion reads a version file through readWholeFile and the three-line
 * version-text reader. undoStoppedUnpacks points the batch records at the program folder before
 * any put-back, and describeStoppedUnpacks groups its result into language-line sections, each
 * list capped by appendShown.
 */
#include "app/plugins.h"

#include "app/app_paths.h"
#include "app/online_versions.h"
#include "platform/file_io.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace vx {

namespace {

// The four plugins' common stem.
const char* pluginStem(int Plugin)
{
    // Returns nullptr for 0 as well as for unknown numbers, so callers test for PluginLibrary
    // before asking for a stem.
    switch (Plugin) {
    case 1: return "ascsg1armors";
    case 2: return "ascsg1beasts";
    case 3: return "ascsg2armors";
    case 4: return "ascsg2beasts";
    default: return nullptr;
    }
}

// How many entries of a long list a message names; a last line says how many more there are.
constexpr int kShown = 20;

// mid(0, kShown) takes at most twenty items: 23 items give twenty names and "... (+3)".
void appendShown(QStringList& lines, const QStringList& items)
{
    lines << items.mid(0, kShown);
    if (items.size() > kShown)
        lines.append(QStringLiteral("... (+%1)").arg(items.size() - kShown));
}

}  // namespace

QString pluginName(int Plugin)
{
    switch (Plugin) {
    case 0: return QStringLiteral("Vyxtrelda Library");
    case 1: return QStringLiteral("G1 Armors ASCs");
    case 2: return QStringLiteral("G1 Beasts ASCs");
    case 3: return QStringLiteral("G2 Armors ASCs");
    case 4: return QStringLiteral("G2 Beasts ASCs");
    default: return {};
    }
}

QString pluginFolder(int Plugin)
{
    if (Plugin == PluginLibrary)
        return FolderLibrary;
    if (const char* stem = pluginStem(Plugin))
        return FolderPlugins + QLatin1String(stem) + QLatin1Char('/');
    return {};
}

QString pluginVersionFile(int Plugin)
{
    if (Plugin == PluginLibrary)
        return FolderLibrary + QStringLiteral("lib_dat.dat");
    if (const char* stem = pluginStem(Plugin))
        return FolderPlugins + QLatin1String(stem) + QStringLiteral(".dat");
    return {};
}

QString pluginVersionText(int Plugin)
{
    switch (Plugin) {
    case 0: return VersionTextLibrary;
    case 1: return QStringLiteral("Vyx_plgG1A.txt");
    case 2: return QStringLiteral("Vyx_plgG1B.txt");
    case 3: return QStringLiteral("Vyx_plgG2A.txt");
    case 4: return QStringLiteral("Vyx_plgG2B.txt");
    default: return {};
    }
}

// The library name uses two numbers; a plugin name runs all three together, so 1.0.0 gives
// "ascsg1armors100.7z".
QString pluginPackageName(int Plugin, const TVersion& v)
{
    if (Plugin == PluginLibrary)
        return QStringLiteral("VyxtreldaLib_%1_%2.7z").arg(v.Version).arg(v.SubVersion);
    if (const char* stem = pluginStem(Plugin))
        return QLatin1String(stem) +
               QStringLiteral("%1%2%3.7z").arg(v.Version).arg(v.SubVersion).arg(v.SubSubVersion);
    return {};
}

QString installedVersionLabel(const TVersion& v)
{
    // Tests only the major number, so any version below 1.x.x shows as not installed.
    return v.Version < 1 ? QStringLiteral("-.-.-.") : VersionToStr(v);
}

QString missingFeatureLine(const QString& required, int Plugin, const TVersion& v)
{
    return required + QStringLiteral(": ") + pluginName(Plugin) + QStringLiteral(" v") + VersionToStr(v) +
           QStringLiteral("+.");
}

TVersion readInstalledVersion(const QByteArray& bytes)
{
    // Uses only the release part of the three-line reader; a file it rejects reads as 0.0.0.
    return parseVersionText(bytes, 3).release;
}

TVersion installedPluginVersion(const QString& programFolder, int Plugin)
{
    const QString file = pluginVersionFile(Plugin);
    if (file.isEmpty())
        return {};
    const QString path = programFolder + file;
    // A folder or a missing path at that name counts as not installed, before any read is tried.
    if (!QFileInfo(path).isFile())
        return {};
    const ReadResult r = readWholeFile(path);
    // A failed read and an unparsable file both give the default version.
    return r.ok ? readInstalledVersion(r.bytes) : TVersion{};
}

QStringList archivesInFolder(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    // An empty folder string is refused explicitly, because a QDir built from an empty path refers
    // to the current directory.
    if (folder.isEmpty() || !dir.exists())
        return names;
    // Hidden and System are included so no archive is missed; dot-names are then skipped in the
    // loop, and the list comes back sorted by name, ignoring case.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& e : entries) {
        const QString name = e.fileName();
        if (name.startsWith(u'.'))
            continue;
        if (name.endsWith(QLatin1String(".7z"), Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

QString describeUnpackFailure(const UnpackResult& result, const std::function<QString(int)>& lang)
{
    // Branch order sets priority: an unreadable archive hides any size problem, and a size problem
    // hides the refusals.
    if (result.ok())
        return {};
    QStringList lines;
    if (!result.readable) {
        lines.append(lang(1066) + QLatin1Char(' ') + result.error);
    } else if (result.tooLarge) {
        // What is needed rounded up, what is free rounded down, so that the two never read
        // alike; below 10 MB with a tenth.
        const auto megabytes = [](qint64 bytes, bool up) {
            // One MB is 1048576 bytes here.
            constexpr qint64 MB = 1 << 20;
            // 15,000,000 bytes is 14.3 MB, so it shows as 15 needed or 14 free; 5,300,000 bytes is
            // 5.05 MB, so it shows as 5.1 needed or 5.0 free.
            if (bytes >= 10 * MB)
                return QString::number(up ? (bytes + MB - 1) / MB : bytes / MB);
            const qint64 tenths = up ? (bytes * 10 + MB - 1) / MB : bytes * 10 / MB;
            return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
        };
        const QString needed = megabytes(result.neededOnDisk, true);
        const QString available = megabytes(result.available, false);
        const QString text = lang(1087);
        // A translation without "%2" gets both numbers appended in parentheses, so they are never
        // lost.
        if (!text.contains(QLatin1String("%2")))
            return text + QStringLiteral(" (%1 MB / %2 MB)").arg(needed, available);
        // This branch returns directly, so a size failure never carries the undo note below.
        return text.arg(needed, available);
    } else {
        // A cancel and a list of refusals can both appear in the same message.
        if (result.cancelled)
            lines.append(lang(1088));
        if (!result.refused.isEmpty())
            lines.append(lang(result.undone ? 1245 : 1060));
        for (int i = 0; i < result.refused.size() && i < kShown; ++i) {
            const UnpackRefusal& r = result.refused.at(i);
            // 1061 is the default for any reason not listed in the switch.
            int line = 1061;
            switch (r.reason) {
            case UnpackRefusal::Reason::Outside: line = 1061; break;
            case UnpackRefusal::Reason::Absolute: line = 1062; break;
            case UnpackRefusal::Reason::Link: line = 1063; break;
            case UnpackRefusal::Reason::Special: line = 1064; break;
            case UnpackRefusal::Reason::WriteFailed: line = 1065; break;
            case UnpackRefusal::Reason::NoSpace: line = 1089; break;
            case UnpackRefusal::Reason::NotRecorded: line = 1302; break;
            }
            QString text = r.entry + QStringLiteral(" - ") + lang(line);
            if (!r.detail.isEmpty())
                text += QStringLiteral(" (") + r.detail + QLatin1Char(')');
            lines.append(text);
        }
        // Repeats appendShown's tail, because refusals are formatted one by one and not passed in
        // as a list.
        if (result.refused.size() > kShown)
            lines.append(QStringLiteral("... (+%1)").arg(result.refused.size() - kShown));
    }
    // What became of the folder when the unpacking was given up (a cancel says it itself).
    if (result.undone && !result.cancelled) {
        // An empty notRestored list means every file was put back; otherwise the heading comes
        // first, then the files.
        if (result.notRestored.isEmpty()) {
            lines.append(lang(1243));
        } else {
            lines.append(lang(1244));
            appendShown(lines, result.notRestored);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString batchRecordFolderIn(const QString& programFolder)
{
    return programFolder + FolderData + QStringLiteral("unfinished");
}

QList<StoppedBatch> undoStoppedUnpacks(const QString& programFolder, bool onlyInstance)
{
    // The record folder is set in every instance; only the sole running instance puts batches
    // back, and the others get an empty list.
    setBatchRecordFolder(batchRecordFolderIn(programFolder));
    return onlyInstance ? putBackStoppedBatches() : QList<StoppedBatch>();
}

QString describeStoppedUnpacks(const QList<StoppedBatch>& stopped, const std::function<QString(int)>& lang)
{
    const auto named = [](const StoppedBatch& b) {
        // Gives "<archive>: <folder>", or the folder alone when the archive name is empty.
        return b.what.isEmpty() ? b.where : b.what + QStringLiteral(": ") + b.where;
    };
    const auto withReason = [](const QString& text, const QString& reason) {
        return reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + u')';
    };
    QStringList lines;
    // A record no start can read holds every unpacking back: said alone, with what to do.
    QStringList unreadable;
    QStringList waiting;
    for (const StoppedBatch& b : stopped) {
        if (!b.unreadableRecord.isEmpty())
            unreadable.append(withReason(b.unreadableRecord, b.reason));
        else
            waiting.append(named(b));
    }
    // When any record is unreadable, only this message is built and the other sections are left
    // out.
    if (!unreadable.isEmpty()) {
        lines << lang(1353) << unreadable << lang(1354);
        if (!waiting.isEmpty())
            lines << lang(1355) << waiting;
        return lines.join(QLatin1Char('\n'));
    }

    QStringList undone;
    QStringList partly;   // undone but for files written again since
    QStringList nothing;  // every file it had put in place written again since
    QStringList still;    // undone but for files whose earlier file is gone
    QStringList notUndone;
    QStringList changed;
    QStringList keptBeside;
    QStringList unconfirmed;
    QStringList unnamed;
    for (const StoppedBatch& b : stopped) {
        // Each batch falls into one case, tested in this order: not put back, files still from the
        // batch, changed since (partly when something was restored, else nothing), and fully
        // undone.
        if (!b.putBack) {
            notUndone.append(withReason(named(b), b.reason));
            appendShown(notUndone, b.notPutBack);
            appendShown(changed, b.changedSince);
        } else if (!b.stillBatchFiles.isEmpty()) {
            still.append(named(b));
            appendShown(still, b.stillBatchFiles);
            appendShown(changed, b.changedSince);
        } else if (!b.changedSince.isEmpty()) {
            // restored counts the files put back, so zero sends the batch to the "nothing" list.
            QStringList& list = b.restored > 0 ? partly : nothing;
            list.append(named(b));
            appendShown(list, b.changedSince);
        } else {
            undone.append(named(b));
        }
        QStringList kept;
        for (const StoppedBatch::Kept& k : b.keptBeside)
            kept.append(k.target + QStringLiteral(" - ") + k.kept.mid(k.kept.lastIndexOf(u'/') + 1));
        appendShown(keptBeside, kept);
        // Only batches that were put back can be unconfirmed.
        if (b.putBack && !b.unconfirmed.isEmpty())
            unconfirmed.append(withReason(named(b), b.unconfirmed));
        appendShown(unnamed, b.unnamedKept);
    }
    // The array fixes the sections' order in the message, whatever order the batches came in.
    const std::pair<int, const QStringList*> sections[] = {
        {1246, &undone}, {1356, &partly},      {1357, &nothing},     {1363, &still},  {1247, &notUndone},
        {1327, &changed}, {1361, &keptBeside}, {1360, &unconfirmed}, {1362, &unnamed},
    };
    // Empty sections are left out entirely, so an empty input gives an empty string.
    for (const auto& [line, list] : sections)
        if (!list->isEmpty())
            lines << lang(line) << *list;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace vx
