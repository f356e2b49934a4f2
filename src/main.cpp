// The executable: it answers the version query ("1 FILE") on its own, with Qt Core alone, and
// so does a start that names files while the program runs and answers at once: it hands them
// over and ends. Every other start loads the program library (the windows and everything they
// need: sound, network, spelling, archives) and runs it.

#include "app/command_line.h"
#include "platform/program_library.h"
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// How long a start waits for the running program to take its files before it loads the
// windows, which show that the program is busy should the wait go on.
constexpr int QuickHandOverMs = 1000;

// Hands the files of this start to the running program of its folder without loading the
// windows; false when none runs or it does not answer at once (nothing was handed over then).
bool handedOverAtOnce(char* program, const QStringList& parameters, const QString& callerFolder)
{
    if (parameters.isEmpty())
        return false;  // nothing to hand over: the program library says whether one runs
    QStringList absolute;
    for (const QString& p : parameters)
        absolute.append(vx::absoluteParameter(p, callerFolder));
    // Its own application object, gone before the program's is made.
    int argc = 1;
    char* argv[] = {program, nullptr};
    const QCoreApplication app(argc, argv);
    return vx::SingleInstance::handOverAtOnce(vx::SingleInstance::identifierFor(QCoreApplication::applicationDirPath()),
                                              absolute, QuickHandOverMs);
}

}  // namespace

int main(int argc, char** argv)
{
    const QStringList parameters = vx::programParameters(argc, argv);
    const QString callerFolder = QDir::currentPath();
    if (const std::optional<int> answered = vx::answerVersionQuery(parameters, callerFolder))
        return *answered;
    if (handedOverAtOnce(argv[0], parameters, callerFolder))
        return 0;
    return vx::runLibraryEntry(QStringLiteral("vyxtrelda_program"), "vxRunProgram", argc, argv);
}
