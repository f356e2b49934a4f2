#pragma once
// What the generators and tools (NPC, item and creature generators, dialogue-text tools,
// game-file tools) use of the application shell. They reach the shell only through this
// interface; the main window implements it, tests use a fake (tests/support/fake_services.h).
//
// Modal questions and file pickers of the tools go through the DialogService
// (app/ui/dialog_service.h) like everywhere else.

#include "app/settings.h"
#include "app/ui/dialog_service.h"
#include "app/version.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

class QTreeWidget;
class QImage;
class QWidget;

namespace vx {

class Clock;
class ProgramRunner;
class RandomSource;

// Questions of areYouSure; any other value is itself a language line.
constexpr int ShellSureEmpty = 0;

class ShellService {
public:
    virtual ~ShellService() = default;

    // --- settings ---
    virtual TSettings& settings() = 0;
    // The save rule of every handler that changes a setting: writes the settings file unless
    // the settings are being applied or saving is switched off. True when it wrote.
    virtual bool saveSettingsByRule() = 0;
    // True while the settings are being applied to the windows (handlers then do not save).
    virtual bool applyingSettings() const = 0;

    // --- texts ---
    // Line `Index` (from 0) of the loaded language file; empty when the file has no such line.
    virtual QString lang(int Index) const = 0;
    // The line, or the given English text when the loaded file lacks it.
    virtual QString langOr(int Index, const char* English) const = 0;
    // Modal Yes/No box: 0..4 show the shell's fixed questions, anything else is a language line.
    // The box belongs to `Asker`, the window that asks (the main window when it is nullptr).
    // `Yes` tells what a Yes does (DialogService::askYesNo): one that destroys takes a click.
    // `Args` fill the %1, %2 ... of a language line that names what will happen.
    virtual bool areYouSure(int OfType, QWidget* Asker = nullptr,
                            DialogService::AnswerEffect Yes = DialogService::Destroys,
                            const QStringList& Args = {}) = 0;

    // --- program ---
    // The program folder, ending with '/'.
    virtual QString programFolder() const = 0;
    virtual TVersion version() const = 0;
    virtual QString versionName() const = 0;
    virtual int bitness() const = 0;
    // The maker's web address (https, ends with '/').
    virtual QString website() const = 0;
    // The main window, as the parent of the tools' own boxes.
    virtual QWidget* mainWindow() const = 0;
    // Shows a generator page's preview picture enlarged over the editor area until clicked.
    virtual void showEnlargedPicture(const QImage& Picture) = 0;

    // --- game folders ---
    // The folder of the game worked on (Settings.PathGothic, '/' separators, no trailing '/').
    virtual QString gameFolder() const = 0;
    // True when the game worked on is Gothic II.
    virtual bool isGothic2() const = 0;
    // Shows the Advanced Settings window (the folders of both games and which one is worked
    // on) modally; returns its result (QDialog::Accepted after Ok).
    virtual int showAdvancedSettings() = 0;

    // --- optional packs: 0 the script library, 1..4 the plugins ---
    // The installed version; 0.0.0 when the pack is missing or its version file is damaged.
    virtual TVersion GetPluginInstalledVersion(int Plugin) const = 0;
    // True when the installed version is at least Vers.SubVers.SubSubVers.
    virtual bool IsPluginOfVersionAvailable(int Plugin, int Vers, int SubVers, int SubSubVers) const = 0;
    // The pack's install folder, ending with '/' (the library's or a plugin's); empty for any
    // other number.
    virtual QString GetPluginPath(int Plugin) const = 0;
    // Unpacks an archive into a folder (made when missing), in this process: only plain
    // files and folders land, and only inside the folder; nothing unpacked is ever run.
    // False when the archive could not be read or any entry was left out; `Reason` then
    // says why, in the interface language.
    virtual bool Un7zip(const QString& InPathFile, const QString& OutDest, QString* Reason = nullptr) = 0;
    // The modal Feature Not Available window for a missing or too old library or plugin;
    // returns when the user has closed it.
    virtual void ShowMissingLibrary(int Version, int SubVersion, int SubSubVersion) = 0;
    virtual void ShowMissingPlugin(int SubType, int Version, int SubVersion, int SubSubVersion) = 0;

    // --- background music around a game the program started ---
    // Before the game starts: the music and ambient players whose switch is on stop, and no
    // new file starts until MusicAfterGame.
    virtual void MusicBeforeGame() = 0;
    // After the game has ended: the players whose switch is on play again.
    virtual void MusicAfterGame() = 0;
    // True between the two.
    virtual bool GameRunning() const = 0;
    // --- shared tree popup and images ---
    // Gives a tool's tree the main window's tree popup (Collapse, Expand, Reload Location ...):
    // its entries act on that tree while it has the focus, and the two Reload entries call
    // Refill. The tree keeps its own context-menu signal; the shell connects to it.
    virtual void shareTreePopup(QTreeWidget* Tree, std::function<void()> Refill) = 0;
    // Picture Index of the main window's tree image list (folder 5, other file 9, ".BMP" 16,
    // ".JPG" 17, ".PNG" 18, ".TEX" 19, ".TGA" 20); an empty icon for others.
    virtual QIcon treeImage(int Index) const = 0;

    // --- shared services ---
    virtual RandomSource& random() = 0;
    virtual Clock& clock() = 0;
    virtual ProgramRunner& programs() = 0;
};

// The service in use: the main window's, or a test's fake.
ShellService& shellService();
bool hasShellService();
// Installs a service (not owned); nullptr removes it.
void installShellService(ShellService* service);

// For windows that also live without a service (in tests): the language line, or the English
// text while no service is installed; the program folder, or empty.
QString langOr(int Index, const char* English);
// The same for a line that stands beside a count, in the form for `Count` (see countedLine in
// app/language_file.h); the English text gives its forms as "file|files".
QString countedLangOr(int Index, qint64 Count, const char* English);
QString programFolder();

// Entries of a file dialog's filter in the interface language: "<line> (<patterns>)", and the
// entry that shows every file.
enum : int {
    LineAllFiles = 1196,
    LineTextFiles = 1197,
};
QString fileFilter(int Index, const char* English, const QString& Patterns);
QString allFilesFilter();

}  // namespace vx
