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

// The menu item `name` below `root`: an action of that name, or the action of a submenu of
// that name; nullptr when there is none.
QAction* FindMenuItem(const QWidget* root, const QString& name);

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

    // Shows the settings in the items (check marks of every option and zSpy level).
    void SyncItems();

    // The setting of an option.
    static bool& Field(GameOption option);

Q_SIGNALS:
    // An option or the game changed (the Starter's boxes follow).
    void Changed();

private:
    QAction* item(const char* name) const { return FindMenuItem(mainWindow_, QLatin1String(name)); }
    QWidget* mainWindow_;
    std::function<void()> gameChanged_;
};
