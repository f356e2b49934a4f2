#pragma once
// The main program: version query, single instance, creation of the windows in their
// fixed order, settings, and the event loop.

#include <QStringList>

namespace vx {
class SingleInstance;
}

// Creates the 35 windows in the order Form2, Form1, Form3 ... Form35 and stores them in the
// globals. DestroyAllWindows frees them in reverse order.
void CreateAllWindows();
void DestroyAllWindows();

// Runs the whole program; returns the process exit code.
int RunProgram(int argc, char** argv);
