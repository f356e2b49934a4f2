#pragma once
// The main program: version query, single instance, creation of the windows in their
// fixed order, settings, and the event loop.

#include <QStringList>

namespace vx {
class SingleInstance;
struct CommandLineAction;
}
struct TAssocFile;

// Creates the 35 windows in the order Form2, Form1, Form3 ... Form35 and stores them in the
// globals. DestroyAllWindows frees them in reverse order.
void CreateAllWindows();
void DestroyAllWindows();

// Deletes the temporary copies that saves and unpackings of an earlier run never finished
// (it was killed or the machine stopped) in the program's own folders: data/ itself, and
// saves/ and plugins/ with their subfolders. Only the one running instance may call it,
// before any save of its own has started.
void RemoveStaleSaveCopies();

// What the start opens of the files its command line names.
TAssocFile AssocFileOf(const vx::CommandLineAction& action);

// Runs the whole program; returns the process exit code.
int RunProgram(int argc, char** argv);
