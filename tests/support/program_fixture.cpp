/*
 * The constructor sets the program's globals to a fresh 4.9.0 in the temporary folder and writes
 * the language file and change log. It then creates the windows, applies the language, and
 * replaces the music players and the desktop opener. The destructor undoes the overrides and
 * destroys the windows.
 */
#include "support/program_fixture.h"

#include "app/ui/application.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/edit_tab.h"
#include "platform/media_player.h"
#include "platform/random_source.h"
#include "platform/shell.h"
#include "support/program_files.h"
#include "support/scripted_dialogs.h"

ProgramFixture::ProgramFixture()
{
    dialogs = ScriptedDialogs::install();
    // The program folder ends in a slash; writeNumberedLanguageFile gets the path without one and
    // adds "/data/..." itself.
    ApplicationFolder = dir.path() + QLatin1Char('/');
    Version = vx::TVersion{4, 9, 0};
    VersionName = QStringLiteral("Brimhollowed");
    BitApplication = 64;
    Settings = vx::TSettings{};
    // LastVersion equals Version and every update field is cleared, so no newer version is known.
    LastVersion = Version;
    NewVersionAvailable.clear();
    NewVersion = {};
    RCVersion = {};
    VersionLib = {};
    VersionLibNewer = {};
    DownloadUpdateURLBig.clear();
    DownloadUpdateURLRC.clear();
    DownloadUpdateURLLib.clear();
    UpdateState = 0;
    Edits.clear();
    // Both files are written before the windows are created and the language is set; their results
    // are not checked.
    writeNumberedLanguageFile(dir.path());
    writeTestFile(dir.filePath(QStringLiteral("saves/changelog.ini")), "[4.9.0]\r\n");
    CreateAllWindows();
    Form1->SetLanguage();
    Player = std::make_unique<vx::SilentMediaPlayer>();
    PlayerA = std::make_unique<vx::SilentMediaPlayer>();
    // Every address is appended to opened. desktopOpens is read at each call, so a test can change
    // it later. The lambda captures this, so the override is removed first in the destructor.
    vx::setDefaultHandlerOverride([this](const QString& u) {
        opened.append(u);
        return desktopOpens;
    });
}

ProgramFixture::~ProgramFixture()
{
    vx::setDefaultHandlerOverride({});
    // Resets any random source a test installed; the constructor installs none.
    vx::installProgramRandom(nullptr);
    DestroyAllWindows();
    Player.reset();
    PlayerA.reset();
    Edits.clear();
    DialogService::install(nullptr);
}
