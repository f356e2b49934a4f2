#pragma once
// The real main window for window tests: a temporary program folder (with data/), default
// settings with saving off, scripted dialogs and the language lines "L0".."L<last>", so that
// tests can see which line a text came from. Torn down again by tearDown().

#include "support/scripted_dialogs.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TForm1;

class MainWindowFixture {
public:
    void setUp(int lastLine = 1039);
    void tearDown();

    // A path below the temporary folder (not the program folder).
    QString at(const QString& relative) const { return dir->path() + QLatin1Char('/') + relative; }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TForm1> form;
    ScriptedDialogs* dialogs = nullptr;
};
