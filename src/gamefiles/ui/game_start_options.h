#pragma once
// The game-start options: the switches passed on the game's command line and the choice of
// the current game. The settings record holds them (one source of truth); the items of the
// main window's game-start menu and the Gothic Starter's six boxes only show them. Every
// change goes through a handler here, which changes the setting, shows it in the menu,
// announces it (the Starter follows without calling back) and saves by the save rule.

#include <QObject>

#include <functional>

class QAction;
class QWidget;

enum class GameOption { NoSound, NoMusic, Window, Reparse, Spacer, ConvertTextures, ConvertData, ConvertAll,
                        VDFSPhysFirst, FPSLimit };

class TGameStartOptions : public QObject {
    Q_OBJECT
public:
    // Binds the items of the game-start menu found by name below `mainWindow`.
    // `gameChanged` runs after the current game was switched (the folder view follows it).
    TGameStartOptions(QWidget* mainWindow, std::function<void()> gameChanged);
    ~TGameStartOptions() override;

    // The one instance, or nullptr before the main window made it.
    static TGameStartOptions* Current();

    // The zSpy levels of the five level items, in menu order.
    static const int ZSpyLevels[5];

    void Toggle(GameOption option);  // one option inverted
    void SetZSpy(int level);         // one of the level items chosen
    void MenuItem198Click();         // Gothic 2 (the current game)
    void MenuItem194Click() { Toggle(GameOption::NoSound); }
    void MenuItem195Click() { Toggle(GameOption::NoMusic); }
    void MenuItem199Click() { Toggle(GameOption::Window); }
    void MenuItem196Click() { Toggle(GameOption::Reparse); }
    void MenuItem197Click() { Toggle(GameOption::Spacer); }
    void MenuItem201Click() { SetZSpy(0); }
    void MenuItem202Click() { SetZSpy(4); }
    void MenuItem203Click() { SetZSpy(5); }
    void MenuItem204Click() { SetZSpy(8); }
    void MenuItem205Click() { SetZSpy(10); }
    void MenuItem206Click() { Toggle(GameOption::ConvertTextures); }
    void MenuItem207Click() { Toggle(GameOption::ConvertData); }
    void MenuItem208Click() { Toggle(GameOption::ConvertAll); }
    void MenuItem209Click() { Toggle(GameOption::VDFSPhysFirst); }
    void MenuItem424Click() { Toggle(GameOption::FPSLimit); }

    // Shows the settings in the items (check marks of every option and zSpy level).
    void SyncItems();

    // The setting of an option.
    static bool& Field(GameOption option);

Q_SIGNALS:
    // An option or the game changed (the Starter's boxes follow).
    void Changed();

private:
    QAction* item(const char* name) const;
    QWidget* mainWindow_;
    std::function<void()> gameChanged_;
};
