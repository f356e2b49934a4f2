#pragma once
// The main window's ways into the game folder: Go To Folder, the lists of the game's text
// files, the launch popup of the "Gothic" button and its options popup, the outside programs
// (the game's VDFS tool, the NPC viewer, the letter-conversion tool, the music player) and
// the catalogs of the script library. The entries are found by name below the main window;
// this object gives them their work.

#include "gamefiles/game_folders.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TGameLauncher;
class TGameStartOptions;

class TGameMenus : public QObject {
    Q_OBJECT
public:
    // `gameChanged` runs after the current game was switched in the options popup.
    TGameMenus(QWidget* mainWindow, std::function<void()> gameChanged);

    TGameStartOptions* Options = nullptr;
    TGameLauncher* Launcher = nullptr;

    void SpeedButton10Click();  // "Gothic": the mod INIs of the game, to launch one
    void SpeedButton11Click();  // the game-start options
    void SpeedButton28Click();  // the game's VDFS tool
    void SpeedButton9Click();   // the NPC viewer
    void MenuItem366Click();    // the letter-conversion tool
    // A catalog of the script library (BitBtn21..24), or the missing-library window.
    void OpenCatalog(const vx::LibraryCatalog& Catalog);

    // Rebuilds the menu of a file list (the launch popup for LaunchInis).
    void FindFilesOfExt(vx::GameFileList Kind);
    // Opens a sub-folder of the game with the desktop's handler ("" for the game folder).
    void OpenGameFolder(const QString& Relative);
    // Starts an outside program without waiting; a missing program does nothing.
    void StartProgram(vx::OutsideProgram Which);
    // Entries whose program is missing are disabled.
    void RefreshPrograms();
    // Start-up: a launch journal left by an earlier run is taken up.
    void RecoverOnStart();

    QMenu* Menu(const QString& name) const;
    QAction* Item(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mainWindow_;
};
