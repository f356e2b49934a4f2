/*
 * Collects a game's speech names and its scripts' dialogue units, then lists the units whose name
 * has no speech name. runDubbingCheck() runs the steps in order and reports each stage through the
 * hooks: list the scripts, gather speech names, scan the scripts, keep the first unit of each
 * name, then compare. A volume that fails to open goes into Damaged and the gathering goes on,
 * while a failed scan ends the check early.
 */
#include "texttools/dubbing_check.h"

#include "platform/folder_walk.h"
#include "platform/path_resolver.h"

#include <QFileInfo>

namespace vx {

namespace {

QString gameSubFolder(const QString& gameFolder, const QString& relative)
{
    // The result always ends in '/', whatever resolveCaseInsensitive returns.
    QString p = resolveCaseInsensitive(toProgramPath(gameFolder), relative);
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

bool isVolumeName(const QString& name)
{
    return name.endsWith(u".vdf", Qt::CaseInsensitive) || name.endsWith(u".mod", Qt::CaseInsensitive);
}

}  // namespace

QString soundNameOf(const QString& fileName)
{
    // std::max picks whichever separator kind comes last, or -1 when there is none. A dot counts
    // only after it, so "DIA_A.wav" gives "DIA_A", "x.d/NAME" stays whole, and ".wav" gives an
    // empty name.
    const qsizetype sep = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > sep ? fileName.left(dot) : fileName;
}

void addSpeechFolder(const QString& folder, TAudioFiles& audio)
{
    const QStringList files = listFolderFiles(folder, FolderWalkOptions{}, [](const QString& name) {
        return name.endsWith(u".wav", Qt::CaseInsensitive);
    });
    for (const QString& path : files)
        audio.append(soundNameOf(QFileInfo(path).fileName()));
}

QStringList listSpeechVolumes(const QString& gameFolder, bool scanVdf, bool scanMod)
{
    QStringList volumes;
    if (scanVdf) {
        FolderWalkOptions top;
        // Data/ is read without subfolders. Data/ModVDF/ below uses the default walk options, and
        // its volumes follow those of Data/.
        top.SubFolders = false;
        volumes += listFolderFiles(gameSubFolder(gameFolder, QStringLiteral("Data")), top, isVolumeName);
    }
    if (scanMod)
        volumes += listFolderFiles(gameSubFolder(gameFolder, QStringLiteral("Data/ModVDF")), FolderWalkOptions{},
                                   isVolumeName);
    return volumes;
}

bool addVolumeSounds(const QString& volumePath, TAudioFiles& audio, VolumeProblem* problem)
{
    VdfsVolume volume;
    if (!volume.open(volumePath)) {
        if (problem)
            *problem = VolumeProblem{volumePath, volume.error(), volume.errorDetail()};
        return false;
    }
    for (int i = 0; i < volume.count(); ++i) {
        // The name up to its first zero byte: "NAME.WAV" (padded with spaces or not) is NAME.
        const QString name = QString::fromLatin1(volume.entry(i).Name);
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0)
            continue;
        const QStringView ext = QStringView(name).mid(dot);
        // Padding stays in the extension: "HELLO.WAV   " passes and yields "HELLO", while
        // "HELLO.WA" is skipped.
        if (ext.size() > 3 && ext.startsWith(u".WAV", Qt::CaseInsensitive))
            audio.append(name.left(dot));
    }
    return true;
}

QList<int> undubbedUnits(const TOUData& units, const TAudioFiles& audio)
{
    // Speech names go in under ouNameKey, and each unit is checked by its NameUp with one hash
    // lookup, so the indexes come out in unit order.
    QSet<QString> spoken;
    spoken.reserve(audio.size());
    for (const QString& a : audio)
        spoken.insert(ouNameKey(a));
    QList<int> missing;
    for (qsizetype i = 0; i < units.Data.size(); ++i)
        if (!spoken.contains(units.Data.at(i).NameUp))
            missing.append(int(i));
    return missing;
}

SpeechNames collectSpeechNames(const QString& gameFolder, bool scanVdf, bool scanMod,
                               const std::function<void(DubbingStage, const QString&)>& stage)
{
    SpeechNames s;
    if (stage)
        stage(DubbingStage::ListSounds, QString());
    // Loose speech files come before volume entries in Audio. Every volume is tried even after one
    // fails.
    addSpeechFolder(gameSubFolder(gameFolder, QStringLiteral("_work/Data/Sound/Speech")), s.Audio);
    s.Volumes = listSpeechVolumes(gameFolder, scanVdf, scanMod);
    for (const QString& volume : std::as_const(s.Volumes)) {
        if (stage)
            stage(DubbingStage::ReadVolume, volume);
        VolumeProblem problem;
        if (!addVolumeSounds(volume, s.Audio, &problem))
            s.Damaged.append(problem);
    }
    return s;
}

DubbingResult runDubbingCheck(const QString& gameFolder, const DubbingOptions& options, const QByteArray& ansiCodePage,
                              const DubbingHooks& hooks)
{
    DubbingResult r;
    const auto stage = [&hooks](DubbingStage s, const QString& detail = QString()) {
        if (hooks.stage)
            hooks.stage(s, detail);
    };

    stage(DubbingStage::ListScripts);
    r.Scripts = CreateListOfObjects(gameFolder, options.OnlyDialogueFolder, options.ExcludeTestScripts,
                                    options.SpecialFiles ? &options.SpecialFileLines : nullptr);

    SpeechNames speech = collectSpeechNames(gameFolder, options.ScanVdf, options.ScanMod, hooks.stage);
    r.Audio = std::move(speech.Audio);
    r.Volumes = std::move(speech.Volumes);
    r.Damaged = std::move(speech.Damaged);

    stage(DubbingStage::ReadScripts);
    // The maximum is computed from the same script list and scanner choice that the scan then
    // uses.
    if (hooks.progressMaximum)
        hooks.progressMaximum(ouProgressSteps(r.Scripts, options.Old));
    TOUData scanned;
    const OuScanOutcome scan = options.Old
                                   ? FindOutputs(r.Scripts, scanned, ansiCodePage, hooks.scan)
                                   : FindOutputsA(r.Scripts, scanned, nullptr, LangFn(), ansiCodePage, hooks.scan);
    // A failed scan still leaves the scripts, speech names, volumes and damaged volumes in the
    // result, but Units and Undubbed stay empty.
    if (!scan.Ok) {
        r.Ok = false;
        r.FailedPath = scan.FailedPath;
        r.Error = scan.Error;
        return r;
    }

    stage(DubbingStage::KeepFirstNames);
    r.Units = firstOfEachName(scanned);

    stage(DubbingStage::Compare);
    r.Undubbed = undubbedUnits(r.Units, r.Audio);
    return r;
}

QString volumeProblemText(const VolumeProblem& problem, const LangFn& lang)
{
    int line = 1140;
    switch (problem.Error) {
    case VdfsError::TooShort: line = 1141; break;
    case VdfsError::TableOutside: line = 1142; break;
    case VdfsError::Compressed: line = 1143; break;
    case VdfsError::TooManyEntries: line = 1134; break;
    default: break;
    }
    QString text = lang(line) + u' ' + problem.Path;
    if (!problem.Detail.isEmpty())
        text += QStringLiteral(" (") + problem.Detail + u')';
    return text;
}

void writeDubbingProblems(const DubbingResult& result, ResultList& problems, TProblems& found, const LangFn& lang)
{
    for (const VolumeProblem& p : result.Damaged)
        problems.addVoid(volumeProblemText(p, lang));
    for (int i : result.Undubbed) {
        const TOUDataItem& u = result.Units.Data.at(i);
        problems.addLine(lang(395) + u": " + u.Name + u' ' + lang(393) + u' ' + u.FileName + u'.', u.Line, u.FileName);
        // The size is read after the line is added, so it counts that line too.
        found.append(TProblemItem{u.Name, u.FileName, u.FileName, qint32(problems.size())});
    }
}

}  // namespace vx
