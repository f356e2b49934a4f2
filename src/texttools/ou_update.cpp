/*
 * Runs Update OU from start to finish and reports. runOuUpdate empties the problem list, makes
 * sure the Cutscene folder chain exists, lists the scripts below Content/, and scans them with the
 * old or the character scanner into `data`. The units are then encoded once, and OU.CSL and OU.BIN
 * are written from that shared encoding. Encoding problems and name problems are added next, then
 * the summary lines. A read failure returns before anything is written; a failed OU.CSL write
 * means OU.BIN is not attempted.
 */
#include "texttools/ou_update.h"

#include "app/language_file.h"
#include "editor/file_text.h"
#include "platform/file_io.h"
#include "platform/path_resolver.h"

namespace vx {

namespace {

const QChar dq = u'"';

// The file in the Cutscene folder, taking an existing one of another letter case.
QString cutsceneFile(const QString& gameFolder, const QString& name)
{
    return resolveCaseInsensitive(ouCutsceneFolder(gameFolder), name);
}

}  // namespace

QString WriteOuCsl(const QString& path, const OuEncodedUnits& units, const OuFileStamp& stamp,
                   const QByteArray& codePage)
{
    return writeFileAtomically(path, buildOuCsl(units, stamp, codePage));
}

QString WriteOuBin(const QString& path, const OuEncodedUnits& units, const OuFileStamp& stamp,
                   const QByteArray& codePage)
{
    return writeFileAtomically(path, buildOuBin(units, stamp, codePage));
}

int writeEncodingProblems(const TOUData& data, const OuEncodedUnits& units, ResultList& problems, const LangFn& lang)
{
    int n = 0;
    for (const OuUnitIssue& issue : units.Issues) {
        // An issue whose unit index lies outside `data` writes no line and is not counted, so the
        // return value equals the lines added.
        if (issue.Unit < 0 || issue.Unit >= data.Data.size())
            continue;
        const TOUDataItem& u = data.Data.at(issue.Unit);
        // Unencodable issues list the offending characters; any other kind shows its byte count
        // instead.
        const QString head = issue.What == OuUnitIssue::Kind::Unencodable
                                 ? QString(lang(1160) + u": " + listCharacters(issue.Characters))
                                 : QString(lang(1161) + u" (" + QString::number(issue.Bytes) + u')');
        QString where = dq + u.Name + dq;
        if (!u.FileName.isEmpty())
            where += u' ' + lang(393) + u' ' + dq + fileNameOf(u.FileName) + dq + u" (" + lang(720) + u' ' +
                     QString::number(u.Line) + u')';
        // A unit without a file name gets a line linked to line -1.
        problems.addLine(head + u" - " + where, u.FileName.isEmpty() ? -1 : u.Line, u.FileName);
        ++n;
    }
    return n;
}

QString elapsedLine(int firstLine, qint64 elapsedMs, const LangFn& lang)
{
    // A negative elapsed time counts as zero. For example, 125400 ms gives s = 125, shown as 2 min
    // 5 sec.
    const qint64 s = std::max<qint64>(0, elapsedMs) / 1000;
    return lang(firstLine) + u' ' + QString::number(s / 60) + u' ' + lang(404) + u' ' + QString::number(s % 60) + u' ' +
           lang(405) + u'.';
}

QStringList ouUpdateSummary(int problems, qint64 elapsedMs, qsizetype units, const LangFn& lang)
{
    QStringList lines;
    lines << (problems == 0 ? lang(400)
                            : countedLine(lang, 401, problems) + u' ' + QString::number(problems) + u' ' +
                                  countedLine(lang, 402, problems) + u'.');
    lines << elapsedLine(403, elapsedMs, lang);
    lines << lang(406) + u": " + QString::number(units) + u'.';
    return lines;
}

OuUpdateResult runOuUpdate(const QString& gameFolder, const OuUpdateOptions& options, const QByteArray& codePage,
                           const OuFileStamp& stamp, TOUData& data, ResultList& problems, TProblems& found,
                           const LangFn& lang, const std::function<qint64()>& milliseconds,
                           const OuUpdateHooks& hooks)
{
    OuUpdateResult r;
    // Without a clock, both the start and the elapsed time stay 0.
    const qint64 started = milliseconds ? milliseconds() : 0;
    const auto status = [&hooks](const QString& text) {
        if (hooks.status)
            hooks.status(text);
    };
    // The list is cleared before the folder check, so a NoGameFolder run leaves only that one line
    // in it.
    problems.clear();

    if (!RecreateCutsceneFolder(gameFolder)) {
        problems.addVoid(lang(398));
        r.What = OuUpdateResult::Outcome::NoGameFolder;
        return r;
    }

    // Read the dialogue lines of the scripts.
    status(lang(391) + QStringLiteral(" ..."));
    // Cleared before the scan, so after ReadFailed `data` holds only the units of the files read
    // up to the failure.
    data.Data.clear();
    r.Scripts = CreateFileList(gameFolder, options.ExcludeTestScripts);
    const QStringList& files = r.Scripts;
    r.Files = int(files.size());
    if (hooks.progressMaximum)
        hooks.progressMaximum(ouProgressSteps(files, options.Old));
    const OuScanOutcome scan = options.Old ? FindOutputs(files, data, codePage, hooks.scan)
                                           : FindOutputsA(files, data, &problems, lang, codePage, hooks.scan);
    if (!scan.Ok) {
        r.What = OuUpdateResult::Outcome::ReadFailed;
        r.FailedPath = scan.FailedPath;
        r.Error = scan.Error;
        return r;
    }

    // Write the files; both go through one encoding of the units.
    const OuEncodedUnits encoded = encodeOuUnits(data, codePage);
    // Returns true for a file not asked for. On a write error it records WriteFailed with the
    // resolved path, so the caller can stop.
    const auto write = [&](bool wanted, const QString& name, auto writer) {
        if (!wanted)
            return true;
        const QString path = cutsceneFile(gameFolder, name);
        const QString error = writer(path, encoded, stamp, codePage);
        if (error.isEmpty())
            return true;
        r.What = OuUpdateResult::Outcome::WriteFailed;
        r.FailedPath = path;
        r.Error = error;
        return false;
    };
    // Because of the short-circuit, a failed OU.CSL skips OU.BIN as well as the problem count and
    // summary.
    if (!write(options.WriteCsl, QStringLiteral("OU.CSL"), WriteOuCsl) ||
        !write(options.WriteBin, QStringLiteral("OU.BIN"), WriteOuBin))
        return r;
    // Encoding issues are reported only when at least one file was written.
    int n = (options.WriteCsl || options.WriteBin) ? writeEncodingProblems(data, encoded, problems, lang) : 0;

    // The old scanner writes no problem lines, so namesakes are found afterwards. The character
    // scanner has already reported its conflicts during the scan, so only its count is added here.
    if (options.Old) {
        status(lang(399) + QStringLiteral(" ..."));
        n += SearchForDoubles(data, problems, found, lang);
    } else {
        n += scan.ProblemsNum;
    }
    r.Problems = n;

    const qint64 elapsed = milliseconds ? milliseconds() - started : 0;
    for (const QString& line : ouUpdateSummary(n, elapsed, data.Data.size(), lang))
        problems.addVoid(line);
    r.StatusLine = lang(407) + u' ' + QString::number(r.Files) + u' ' + countedLine(lang, 408, r.Files) + u' ' +
                   QString::number(data.Data.size()) + u' ' + countedLine(lang, 409, data.Data.size());
    status(r.StatusLine);
    return r;
}

}  // namespace vx
