#pragma once
// The main window with its file commands, for the tests of opening, saving, reloading,
// converting and the persisted lists: a temporary program folder, scripts read in
// windows-1252 as on a German system, scripted answers, the file notice and the New File
// window, and the language lines "L0".."L950". A test class derives from it and calls
// setUp() from its init() and tearDown() from its cleanup().

#include "support/scripted_dialogs.h"
#include "support/system_locale.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TForm1;

class FileCommandsFixture {
protected:
    void setUp();
    void tearDown();

    // A copy of tests/data/encodings/<name> in the temporary folder, named `as` when given.
    QString fixture(const QString& name, const QString& as = QString());
    QByteArray bytesOf(const QString& path) const;
    void writeFile(const QString& path, const QByteArray& bytes);
    QString textOf(int i) const;
    // The program ends and starts again on the same folder: a new main window, no tabs.
    void restartForm();

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SystemLocaleForTest> locale;
    std::unique_ptr<TForm1> form;
    ScriptedDialogs* dialogs = nullptr;
};

// Runs `act` once the notice of a large load or save shows (from the event loop that the load
// or save turns while it goes).
void whenNoticeShows(const std::function<void()>& act);

// A small VDFS volume: a header, a table of entries and the data of its files.
QByteArray volumeBytes();

