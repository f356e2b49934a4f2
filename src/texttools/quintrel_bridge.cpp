/*
 * Reads the tool's version file, compares it with the online version, builds the status panel's
 * texts and failure lines, and runs the external tool. queryVersion and convert each make a fresh
 * temporary folder, ask cannotRun whether a run can start, and pass their arguments to run, which
 * checks the outcome step by step and reads the version file. convert also writes the text before
 * the run and reads it back after it.
 */
#include "texttools/quintrel_bridge.h"

#include "app/online_versions.h"
#include "platform/file_io.h"
#include "platform/program_runner.h"
#include "platform/text_codec.h"
#include "texttools/quintrel_tool.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vx {

namespace {

enum : int {
    LineNotInstalled = 5,
    LineDownload = 6,
    LineNewer = 7,
    LineCaption = 8,
    LineSilent = 1107,
    LineTimedOut = 1181,
    LineCrashed = 1182,
    LineExitCode = 1183,
    LineNoVersionFile = 1184,
    LineBadVersionFile = 1185,
    LineCannotHandOver = 1186,
    LineNoText = 1187,
    LineCannotStart = 1188,
};

// Accepts only unsigned decimal digits after trimming; the limit of nine digits keeps v below
// 1,000,000,000, so it never overflows qint32. " 12 " gives 12; "", "-1", "1.0" and a ten-digit
// line give nothing.
std::optional<qint32> wholeNumber(QByteArrayView line)
{
    const QByteArrayView t = line.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    qint32 v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// versionText(1, 0) gives " v1.0"; the leading blank separates it from the text before it.
QString versionText(qint32 major, qint32 minor)
{
    return QStringLiteral(" v%1.%2").arg(major).arg(minor);
}

}  // namespace


QString quintrelToolPath(const QString& programFolder)
{
    return programFolder + quintrelToolName();
}

std::optional<QuintrelVersion> parseQuintrelVersionFile(const QByteArray& bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // Cuts at most three lines; CR LF counts as one break, and a lone CR or LF each count as one.
    // "1\r\n0\r\n64\r\n" gives "1", "0" and "64"; anything after the third line is ignored.
    for (qsizetype i = 0; i < n && lines.size() < 3; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(QByteArrayView(bytes).sliced(start, i - start));
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end still counts, so "1\n0\n64" also reads.
    if (lines.size() < 3 && start < n)
        lines.append(QByteArrayView(bytes).sliced(start));
    if (lines.size() < 3)
        return std::nullopt;
    const auto major = wholeNumber(lines.at(0));
    const auto minor = wholeNumber(lines.at(1));
    if (!major || !minor)
        return std::nullopt;
    return QuintrelVersion{*major, *minor, QString::fromUtf8(lines.at(2).trimmed())};
}

bool isOlderQuintrel(const QuintrelVersion& installed, const TVersion& online)
{
    if (online.Version <= 0)
        return false;
    // Major decides first: installed 1.9 against online 1.10 is older because 9 < 10, while
    // installed 2.0 against online 1.10 is not, because 2 > 1.
    if (installed.Major != online.Version)
        return installed.Major < online.Version;
    return installed.Minor < online.SubVersion;
}

QString quintrelPackageUrl(const QString& website, const TVersion& online, int bitness)
{
    return releasePackageZip(quintrelDownloadFolder(website) + QStringLiteral("Quintrel"), online, bitness);
}

QuintrelStatus quintrelStatus(const std::optional<QuintrelVersion>& installed, const TVersion& online,
                              const QString& website, int bitness, const LangFn& lang, const QString& silent)
{
    QuintrelStatus s;
    // There are four outcomes: a tool that is there but silent, a missing tool with or without a
    // known online version to offer, and an installed tool, possibly with a newer version offered.
    if (!installed && !silent.isEmpty()) {
        s.Label3 = lang(LineCaption) + u':';
        s.Label4 = lang(LineSilent);
        s.Label4Hint = silent;
        return s;
    }
    if (!installed) {
        if (online.Version > 0) {
            s.Label3 = lang(LineNotInstalled);
            s.Label4 = lang(LineDownload) + versionText(online.Version, online.SubVersion);
            s.Label4IsLink = true;
            s.Url = quintrelPackageUrl(website, online, bitness);
        } else {
            s.Label4 = lang(LineNotInstalled);
        }
        return s;
    }
    QString note;
    if (isOlderQuintrel(*installed, online)) {
        note = QStringLiteral(" (") + lang(LineNewer) + QStringLiteral("!!!)");
        s.Newer = true;
        s.Label5Enabled = true;
        s.Url = quintrelPackageUrl(website, online, bitness);
    }
    s.Label3 = lang(LineCaption) + note + u':';
    s.Label4 = QStringLiteral("Quintrel ") + installed->Bitness + QStringLiteral("bit") +
               versionText(installed->Major, installed->Minor);
    // Conversion is enabled only on this path, when a version is known.
    s.ConvertEnabled = true;
    return s;
}

QString quintrelFailureText(const QuintrelRun& run, const LangFn& lang)
{
    int line = 0;
    switch (run.Failure) {
    case QuintrelFailure::None: return {};
    case QuintrelFailure::Missing: line = LineNotInstalled; break;
    case QuintrelFailure::CannotStart: line = LineCannotStart; break;
    case QuintrelFailure::TimedOut: line = LineTimedOut; break;
    case QuintrelFailure::Crashed: line = LineCrashed; break;
    case QuintrelFailure::ExitCode: line = LineExitCode; break;
    case QuintrelFailure::NoVersionFile: line = LineNoVersionFile; break;
    case QuintrelFailure::BadVersionFile: line = LineBadVersionFile; break;
    case QuintrelFailure::CannotHandOver: line = LineCannotHandOver; break;
    case QuintrelFailure::NoText: line = LineNoText; break;
    }
    QString text = lang(line);
    if (!run.Detail.isEmpty())
        text += u' ' + run.Detail;
    return text;
}

QuintrelBridge::QuintrelBridge(ProgramRunner& runner, QString toolPath, QByteArray ansiCodePage, int timeoutMs)
    : runner_(runner), toolPath_(std::move(toolPath)), ansiCodePage_(std::move(ansiCodePage)), timeoutMs_(timeoutMs)
{
}

bool QuintrelBridge::installed() const
{
    return QFileInfo(toolPath_).isFile();
}

QuintrelRun QuintrelBridge::run(const QStringList& arguments, const QString& folder)
{
    QuintrelRun r;
    const QString versionFile = folder + u'/' + QLatin1String(quintrel::TempVersion);
    // Removed first, so that a version file found afterwards can only have been written by this
    // run.
    QFile::remove(versionFile);
    ProgramCall call;
    call.program = toolPath_;
    call.arguments = arguments;
    call.workingFolder = folder;
    const RunOutcome outcome = runner_.runAndWait(call, timeoutMs_);
    // The outcome is checked in a fixed order: not started, timed out, crashed, then non-zero exit
    // code. Only a normal end with code 0 goes on to the version file.
    if (!outcome.started) {
        r.Failure = QuintrelFailure::CannotStart;
        r.Detail = outcome.error;
        return r;
    }
    if (outcome.timedOut) {
        r.Failure = QuintrelFailure::TimedOut;
        return r;
    }
    if (outcome.crashed) {
        r.Failure = QuintrelFailure::Crashed;
        return r;
    }
    if (outcome.exitCode != 0) {
        r.Failure = QuintrelFailure::ExitCode;
        r.Detail = QString::number(outcome.exitCode);
        return r;
    }
    if (!QFileInfo(versionFile).isFile()) {
        r.Failure = QuintrelFailure::NoVersionFile;
        return r;
    }
    const ReadResult read = readWholeFile(versionFile);
    // A file that cannot be read and one that does not parse both count as BadVersionFile.
    r.Version = read.ok ? parseQuintrelVersionFile(read.bytes) : std::nullopt;
    if (!r.Version)
        r.Failure = QuintrelFailure::BadVersionFile;
    return r;
}

// The caller makes the temporary folder before asking and says which failure a folder that could
// not be made counts as: CannotStart for queryVersion, CannotHandOver for convert. A missing tool
// is checked first and wins.
std::optional<QuintrelRun> QuintrelBridge::cannotRun(const QTemporaryDir& folder, QuintrelFailure noFolder) const
{
    QuintrelRun r;
    if (!installed()) {
        r.Failure = QuintrelFailure::Missing;
        return r;
    }
    if (!folder.isValid()) {
        r.Failure = noFolder;
        r.Detail = folder.errorString();
        return r;
    }
    return std::nullopt;
}

QuintrelRun QuintrelBridge::queryVersion()
{
    QTemporaryDir folder;
    if (auto refused = cannotRun(folder, QuintrelFailure::CannotStart))
        return *refused;
    return run({QLatin1String(quintrel::ArgVersion), QLatin1String(quintrel::TempVersion)}, folder.path());
}

QuintrelRun QuintrelBridge::convert(const QString& text, bool toPseudo)
{
    QTemporaryDir folder;
    if (auto refused = cannotRun(folder, QuintrelFailure::CannotHandOver))
        return *refused;
    QuintrelRun r;
    const QString textFile = folder.path() + u'/' + QLatin1String(quintrel::TempText);
    // The text goes over as UTF-8 without a byte-order mark, a form the tool's convert command
    // accepts.
    const QString error = writeFileAtomically(textFile, text.toUtf8());
    if (!error.isEmpty()) {
        r.Failure = QuintrelFailure::CannotHandOver;
        r.Detail = error;
        return r;
    }
    // The tool writes the version file only after the conversion succeeded, so run's version-file
    // check also confirms the conversion.
    r = run({QLatin1String(quintrel::ArgConvert), QLatin1String(quintrel::TempText),
             QLatin1String(toPseudo ? quintrel::ArgToPseudo : quintrel::ArgFromPseudo),
             QLatin1String(quintrel::TempVersion)},
            folder.path());
    if (!r.ok())
        return r;
    const ReadResult back = readWholeFile(textFile);
    if (!back.ok) {
        r.Failure = QuintrelFailure::NoText;
        r.Detail = back.error;
        return r;
    }
    // Read back before the temporary folder is removed at the end of this method; the bytes are
    // decoded through decodeText with the code page given at construction.
    r.Text = decodeText(back.bytes, ansiCodePage_).text;
    return r;
}

}  // namespace vx
