// The entry point of the program library: the executable (main.cpp) calls it for every start
// but the version query.

#include "app/ui/application.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int vxRunProgram(int argc, char** argv)
{
    return RunProgram(argc, argv);
}
