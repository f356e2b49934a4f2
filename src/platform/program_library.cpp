/*
 * Loads the program library from the executable's own folder, which is found without an
 * application object, and calls an entry function in it with the process's arguments.
 */
#include "platform/program_library.h"

#include <QFileInfo>
#include <QLibrary>

#include <cstdio>
#include <iterator>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vx {

namespace {

// The folder of the running executable, without the application object (it does not exist yet).
QString executableFolder()
{
#ifdef Q_OS_WIN
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    return n > 0 ? QFileInfo(QString::fromWCharArray(path, int(n))).absolutePath() : QString();
#else
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
#endif
}

}  // namespace

int runLibraryEntry(const QString& baseName, const char* entry, int argc, char** argv)
{
    // QLibrary adds the platform's prefix and suffix to the base name, and resolve loads the
    // library; a null result covers both a missing library and a missing function.
    QLibrary library(executableFolder() + u'/' + baseName);
    using Entry = int (*)(int, char**);
    const auto run = reinterpret_cast<Entry>(library.resolve(entry));
    if (!run) {
        std::fprintf(stderr, "vyxtrelda: cannot load the program: %s\n", qPrintable(library.errorString()));
        return 1;
    }
    return run(argc, argv);
}

}  // namespace vx
