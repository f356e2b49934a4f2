#pragma once
// What the program's parameters ask for.
//
//   (none)            normal start
//   FILE [FILE ...]   open each FILE at start, in order, as a running program opens the files
//                     of a second start; a start that says which were not opened and why
//   1 FILE [...]      version query: write major, minor and bitness to FILE and end
//   N FILE [...]      any other whole number: normal start, the parameters ignored

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vx {

struct CommandLineAction {
    enum class Kind { NormalStart, OpenFile, VersionQuery };
    Kind kind = Kind::NormalStart;
    QString file;  // the first file to open, or the version query's target
    QStringList files;  // every parameter named to be opened, in order (made absolute)
    QString notOpened;  // the first of them that names no existing file
};

// Why a parameter naming a file to open cannot be opened.
enum class FileParameterProblem {
    None,      // an existing file
    Missing,   // nothing there
    Folder,    // a folder
    NotAFile,  // something else (a device, a socket, a link to nothing readable)
};
FileParameterProblem fileParameterProblem(const QString& path);

// `parameters` exclude the program's own name. `exists` tells whether a path names an
// existing file. Relative paths are resolved against `workingFolder`.
CommandLineAction interpretCommandLine(const QStringList& parameters, const QString& workingFolder,
                                       const std::function<bool(const QString&)>& exists);

// Makes a parameter absolute against the caller's working folder ('/' separators).
QString absoluteParameter(const QString& parameter, const QString& workingFolder);

// The three lines of the version query, each ended by CR LF.
QByteArray versionQueryText(int major, int minor, int bitness);

// The parameters of the command line (without the program's own name).
QStringList programParameters(int argc, char** argv);

// Answers the version query when `parameters` ask for it: the three lines of this program's
// version go to the file named, written atomically. Returns the exit code then (1 when the
// file cannot be written, with the reason on the error output); nothing for any other start.
std::optional<int> answerVersionQuery(const QStringList& parameters, const QString& workingFolder);

}  // namespace vx
