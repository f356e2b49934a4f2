/*
 * Builds a plain-text listing of the spoken lines in dialogue scripts, with optional dialogue
 * headers, sound file names and marks for lines that are already dubbed, and ends it with totals
 * and a hint. The caller calls Begin, then AddScript for each script text, then Finish; all three
 * append to lines_, and the counters that run across the whole listing are reset only by Begin.
 * The free functions supply the separator line, the voice filter, the check of the game folder and
 * the sorted list of dialogue scripts.
 */
#include "texttools/speakers_export.h"

#include "analysis/dialog_context.h"
#include "generators/npc/dialogue_code.h"
#include "platform/path_resolver.h"
#include "texttools/ou_scanner.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vx {

namespace {

enum : int {
    LineSpeechNotLookedUp = 1103,
    LineSpeechUnread = 1106,
};

}  // namespace

QString speakersStars()
{
    // A semicolon followed by 55 equals signs, 56 characters in all.
    return u';' + QString(55, u'=');
}

std::optional<int> speakersVoiceFilter(const QString& Voices)
{
    bool ok = false;
    // " 7 " gives 7; an empty, non-numeric or negative text gives nothing, which means no voice
    // filter.
    const int v = Voices.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

bool speakersNeedDubbing(const SpeakersOptions& Options)
{
    return Options.OnlyNonDubbed || Options.DenoteDubbed;
}

SpeechLookup speechLookupOf(const QString& GameFolder)
{
    if (GameFolder.trimmed().isEmpty())
        return SpeechLookup::NoGameFolder;
    // Looked at as it is set, as the lookup of the speech files will look at it.
    const QString game = toProgramPath(GameFolder);
    return QFileInfo(game).isDir() ? SpeechLookup::Ready : SpeechLookup::MissingGameFolder;
}

QStringList speakersDialogueScripts(const QString& GameFolder)
{
    const QString game = toProgramPath(GameFolder);
    if (game.isEmpty())
        return {};
    const QString folder =
        resolveCaseInsensitive(game, QStringLiteral("_work/Data/Scripts/Content/Story/Dialoge"));
    QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList names;
    // Hidden and system files are listed too, but names starting with a dot are skipped below;
    // only names ending in .d, in any case, count.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : entries) {
        const QString name = f.fileName();
        if (name.startsWith(u'.') || !name.endsWith(QLatin1String(".d"), Qt::CaseInsensitive))
            continue;
        names.append(name);
    }
    // Sorted case-insensitively so the order does not depend on the file system: "a.d" comes
    // before "B.d".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& n : std::as_const(names))
        paths.append(dir.filePath(n));
    return paths;
}

SpeakersExport::SpeakersExport(SpeakersOptions Options, LangFn Lang, const TAudioFiles& DubbedNames)
    : options_(std::move(Options)), lang_(std::move(Lang))
{
    // The set is filled only when some option needs dubbing; both its keys and the looked-up names
    // go through ouNameKey, so they compare in the same form.
    if (speakersNeedDubbing(options_)) {
        dubbed_.reserve(DubbedNames.size());
        for (const QString& n : DubbedNames)
            dubbed_.insert(ouNameKey(n));
    }
}

void SpeakersExport::Begin(const QString& GeneratedMarker)
{
    lines_.clear();
    NumberOfFiles = NumberOfHeroTalks = NumberOfNPCTalks = NumberOfDubbed = 0;
    blank();
    lines_.append(speakersStars());
    lines_.append(GeneratedMarker);
    lines_.append(speakersStars());
    blank();
}

bool SpeakersExport::AddScript(const QString& FileName, const QString& Text)
{
    TDialog dialog;
    SetInitialDialog(dialog);
    ScanForDialog(dialog, Text);
    // A script whose voice differs from the filter is dropped before anything is counted or
    // written, so the numbering covers only the listed scripts.
    if (const std::optional<int> voice = speakersVoiceFilter(options_.Voices); voice && *voice != dialog.NPCVoice)
        return false;

    ++NumberOfFiles;
    const QString stars = speakersStars();
    blank();
    lines_ << stars << stars;
    lines_.append(lang(585) + u' ' + QString::number(NumberOfFiles) + QStringLiteral(": ") + FileName);
    lines_.append(lang(586) + QStringLiteral(": ") + dialog.NPC);
    lines_.append(lang(587) + QStringLiteral(": ") + dialog.NPCName);
    lines_.append(lang(588) + QStringLiteral(": ") + QString::number(dialog.NPCVoice));
    lines_ << stars << stars;
    blank();

    const bool dubbing = speakersNeedDubbing(options_);
    QString currentDialog;
    const QString dq(u'"');
    for (const OuCall& call : scanOutputCalls(Text)) {
        // With both OnlyNonDubbed and DenoteDubbed set, dubbed calls are skipped here before they
        // can be counted, so NumberOfDubbed stays 0.
        const bool isDubbed = dubbing && dubbed_.contains(ouNameKey(call.Name));
        if (isDubbed && options_.OnlyNonDubbed)
            continue;
        if (options_.AddDialogNames) {
            const QString dialogue = SplitOutputName(call.Name).Denotion;
            // A header is written each time the dialogue name differs from the previous call's, so
            // a dialogue that returns after another one gets a second header; a first call with an
            // empty name gets none.
            if (dialogue != currentDialog) {
                currentDialog = dialogue;
                blank();
                blank();
                lines_.append(stars);
                lines_.append(lang(581) + QStringLiteral(" (") + lang(582) + QStringLiteral(" & ") + dialog.NPCName +
                              QStringLiteral("): ") + dialogue);
                lines_.append(stars);
            }
        }
        QString mark;
        if (options_.DenoteDubbed && isDubbed) {
            mark = QStringLiteral(" - ") + ouNameKey(lang(583));
            ++NumberOfDubbed;
        }
        if (options_.AddFileNames) {
            blank();
            lines_.append(lang(584) + QStringLiteral(": ") + call.Name + QStringLiteral(".wav"));
        }
        // Calls spoken by "other" are counted as the hero's and all others as the NPC's; both
        // counters run on across scripts and number the lines.
        if (call.Speaker == QLatin1String("other")) {
            ++NumberOfHeroTalks;
            lines_.append(QString::number(NumberOfHeroTalks) + QStringLiteral(". ") + lang(582) + QStringLiteral(": ") +
                          dq + call.Text + dq + mark);
        } else {
            ++NumberOfNPCTalks;
            lines_.append(QString::number(NumberOfNPCTalks) + QStringLiteral(". ") + dialog.NPCName +
                          QStringLiteral(": ") + dq + call.Text + dq + mark);
        }
    }
    blank();
    return true;
}

void SpeakersExport::Finish(const QString& DubbingPage)
{
    const QString stars = speakersStars();
    blank();
    blank();
    lines_ << stars << stars << stars;
    blank();
    lines_.append(lang(571) + u':');
    blank();
    lines_.append(lang(572) + QStringLiteral(": ") + QString::number(NumberOfFiles));
    lines_.append(lang(573) + QStringLiteral(": ") + QString::number(NumberOfNPCTalks));
    lines_.append(lang(574) + QStringLiteral(":  ") + QString::number(NumberOfHeroTalks));
    // When the speech files were not looked up, that note replaces the dubbed totals and the list
    // of unread files.
    if (speakersNeedDubbing(options_) && !SpeechNotLookedUp.isEmpty()) {
        lines_.append(lang(LineSpeechNotLookedUp) + u' ' + SpeechNotLookedUp);
    } else {
        if (options_.DenoteDubbed) {
            lines_.append(lang(575) + QStringLiteral(": ") + QString::number(NumberOfDubbed));
            // Not dubbed is all calls minus the dubbed ones: 10 hero lines and 30 NPC lines with
            // 25 dubbed give 15.
            lines_.append(lang(576) + QStringLiteral(": ") +
                          QString::number(NumberOfHeroTalks + NumberOfNPCTalks - NumberOfDubbed));
        }
        if (speakersNeedDubbing(options_) && !SpeechUnread.isEmpty()) {
            lines_.append(lang(LineSpeechUnread));
            lines_ << SpeechUnread;
        }
    }
    if (options_.AddHint) {
        blank();
        lines_.append(stars);
        blank();
        lines_.append(lang(577) + u':');
        blank();
        lines_.append(lang(578));
        lines_.append(lang(579) + QStringLiteral(": WAV"));
        lines_.append(lang(580) + QStringLiteral(": IMA ADPCM 44kHz, 4Bit, Mono."));
        blank();
        lines_.append(lang(595) + QStringLiteral(": ") + DubbingPage);
    }
    blank();
    lines_ << stars << stars << stars;
}

}  // namespace vx
