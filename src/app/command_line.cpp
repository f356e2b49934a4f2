/*
 * Turns the program's arguments into a start action. programParameters collects the arguments
 * after the program name. interpretCommandLine makes each one absolute through absoluteParameter
 * and decides between a normal start, opening files, and a version query. answerVersionQuery runs
 * that interpretation with a regular-file test and, for a query, writes versionQueryText to the
 * named file and returns an exit code. fileParameterProblem separately classifies why a named path
 * cannot be opened.
 */
#include "app/command_line.h"

#include "app/version.h"
#include "platform/file_io.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace vx {

QString absoluteParameter(const QString& parameter, const QString& workingFolder)
{
    // Separators are converted first so the relative test and cleaning both see '/'. For example,
    // "sub/../x.dat" against "/work" gives "/work/x.dat". An empty parameter stays empty, so
    // interpretCommandLine can skip it.
    QString p = QDir::fromNativeSeparators(parameter);
    if (p.isEmpty())
        return p;
    if (QDir::isRelativePath(p))
        p = QDir(workingFolder).absoluteFilePath(p);
    return QDir::cleanPath(p);
}

CommandLineAction interpretCommandLine(const QStringList& parameters, const QString& workingFolder,
                                       const std::function<bool(const QString&)>& exists)
{
    CommandLineAction action;
    if (parameters.isEmpty())
        return action;
    bool isNumber = false;
    // A leading number counts only when at least one more parameter follows. "1 out.txt" becomes a
    // VersionQuery for the absolute "out.txt". "2 out.txt" returns a NormalStart with nothing
    // filled in. A lone "1" falls through and is treated as a file name.
    const qlonglong first = parameters.first().trimmed().toLongLong(&isNumber);
    if (parameters.size() > 1 && isNumber) {
        if (first == 1) {
            action.kind = CommandLineAction::Kind::VersionQuery;
            action.file = absoluteParameter(parameters.at(1), workingFolder);
        }
        return action;
    }
    // Every non-empty parameter lands in files in order. The first existing one becomes file, and
    // the first missing one becomes notOpened. When none exist, kind stays NormalStart, but files
    // and notOpened are still filled for the caller to report.
    for (const QString& parameter : parameters) {
        const QString file = absoluteParameter(parameter, workingFolder);
        if (file.isEmpty())
            continue;
        action.files.append(file);
        const bool there = exists(file);
        if (there && action.file.isEmpty())
            action.file = file;
        else if (!there && action.notOpened.isEmpty())
            action.notOpened = file;
    }
    if (!action.file.isEmpty())
        action.kind = CommandLineAction::Kind::OpenFile;
    return action;
}

FileParameterProblem fileParameterProblem(const QString& path)
{
    const QFileInfo info(path);
    // The checks run in this order, so a regular file wins before the folder and exists tests.
    if (info.isFile())
        return FileParameterProblem::None;
    if (info.isDir())
        return FileParameterProblem::Folder;
    if (info.exists())
        return FileParameterProblem::NotAFile;
    return FileParameterProblem::Missing;
}

QByteArray versionQueryText(int major, int minor, int bitness)
{
    // For example, major 2, minor 5, bitness 64 gives "2\r\n5\r\n64\r\n".
    return QByteArray::number(major) + "\r\n" + QByteArray::number(minor) + "\r\n" + QByteArray::number(bitness) +
           "\r\n";
}

QStringList programParameters(int argc, char** argv)
{
    QStringList parameters;
    // The loop starts at 1 to skip the program name, and each argument is decoded from the local
    // 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        parameters.append(QString::fromLocal8Bit(argv[i]));
    return parameters;
}

std::optional<int> answerVersionQuery(const QStringList& parameters, const QString& workingFolder)
{
    // Only the kind and target matter here, so the existence test just needs to be cheap. The
    // bitness written is always 64. A nullopt result tells the caller to go on with an ordinary
    // start.
    const CommandLineAction action =
        interpretCommandLine(parameters, workingFolder, [](const QString& p) { return QFileInfo(p).isFile(); });
    if (action.kind != CommandLineAction::Kind::VersionQuery)
        return std::nullopt;
    const QString error = writeFileAtomically(action.file, versionQueryText(ProgramVersion.Version, ProgramVersion.SubVersion, 64));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "vyxtrelda: cannot write the version to %s: %s\n", qPrintable(action.file),
                     qPrintable(error));
        return 1;
    }
    return 0;
}

}  // namespace vx
