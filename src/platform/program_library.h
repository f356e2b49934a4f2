#pragma once
// The program as a library beside the executable: the executable starts small (Qt Core
// only) and loads the library, with the many libraries the windows need, only when it runs
// the program.

#include <QString>

namespace vx {

// Loads the library `baseName` ("vyxtrelda_program": libvyxtrelda_program.so,
// vyxtrelda_program.dll) from the executable's own folder and runs its function `entry`
// (int entry(int argc, char** argv)). Returns what that returns; 1 with the reason on the
// error output when the library or the function cannot be found.
int runLibraryEntry(const QString& baseName, const char* entry, int argc, char** argv);

}  // namespace vx
