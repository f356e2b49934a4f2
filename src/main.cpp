// The executable: it answers the version query ("1 FILE") on its own, with Qt Core alone,
// and for every other start loads the program library (the windows and everything they
// need: sound, network, spelling, archives) and runs it.

#include "app/command_line.h"
#include "platform/program_library.h"

#include <QDir>

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = vx::answerVersionQuery(vx::programParameters(argc, argv), QDir::currentPath()))
        return *answered;
    return vx::runLibraryEntry(QStringLiteral("vyxtrelda_program"), "vxRunProgram", argc, argv);
}
