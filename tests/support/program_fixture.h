#pragma once
// The whole program in a temporary program folder, for tests of its windows: the globals
// of a fresh 64-bit 4.9.0, every window, the language lines "L<n>", a change log, scripted
// dialogs and silent music players; the addresses handed to the browser are recorded
// instead of opened. Destroying the fixture takes it all down again.

#include <QStringList>
#include <QTemporaryDir>

class ScriptedDialogs;

class ProgramFixture {
public:
    ProgramFixture();
    ~ProgramFixture();

    QString path(const QString& relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
    ScriptedDialogs* dialogs = nullptr;
    QStringList opened;  // addresses and folders given to the desktop, in order
    bool desktopOpens = true;  // false: the desktop has no program that takes them
};
