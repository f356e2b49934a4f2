/*
 * Builds the main-window test environment in setUp and takes it down in tearDown, which clears the
 * same globals in about the reverse order.
 */
#include "support/main_window_fixture.h"

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/edit_tab.h"

#include <QDir>

void MainWindowFixture::setUp(int lastLine)
{
    dir = std::make_unique<QTemporaryDir>();
    ApplicationFolder = dir->path() + QStringLiteral("/program/");
    QDir().mkpath(ApplicationFolder + QStringLiteral("data"));
    Settings = vx::TSettings{};
    Settings.SettingsSaved = false;
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    QStringList lines;
    // lastLine is inclusive: the default 1039 gives 1040 lines, "L0" to "L1039".
    for (int i = 0; i <= lastLine; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    form->Language().setLines(lines);
}

void MainWindowFixture::tearDown()
{
    // The window is destroyed before Form1 and the dialog service are cleared.
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
    dialogs = nullptr;
    Settings = vx::TSettings{};
    ApplicationFolder.clear();
    // The temporary folder goes last, taking the program folder with it.
    dir.reset();
}
