/*
 * Binds the game-start menu items, found by name below the main window, to handlers that change
 * the settings record. Each of the ten option items inverts one flag, the five level items set the
 * zSpy level, and MenuItem198 switches the current game. Every handler then redraws all check
 * marks from the settings with SyncItems, emits Changed so that other views follow, and saves by
 * the save rule. The last instance constructed is reachable through Current until it is destroyed.
 */
#include "gamefiles/ui/game_start_options.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// The last instance constructed; only the destructor of that same instance clears it.
TGameStartOptions* current = nullptr;

struct OptionItem {
    const char* name;
    GameOption option;
};

// Pairs each item's object name with the option it inverts; Field maps the option to its setting.
const OptionItem OptionItems[] = {
    {"MenuItem194", GameOption::NoSound},         {"MenuItem195", GameOption::NoMusic},
    {"MenuItem199", GameOption::Window},          {"MenuItem196", GameOption::Reparse},
    {"MenuItem197", GameOption::Spacer},          {"MenuItem206", GameOption::ConvertTextures},
    {"MenuItem207", GameOption::ConvertData},     {"MenuItem208", GameOption::ConvertAll},
    {"MenuItem209", GameOption::VDFSPhysFirst},   {"MenuItem424", GameOption::FPSLimit},
};

// In the order of ZSpyLevels: the item at index i sets ZSpyLevels[i], so MenuItem203 sets level 5.
const char* const LevelItems[] = {"MenuItem201", "MenuItem202", "MenuItem203", "MenuItem204", "MenuItem205"};

}  // namespace

// With level 0 SyncItems leaves MenuItem200 unchecked; any other level checks it.
const int TGameStartOptions::ZSpyLevels[5] = {0, 4, 5, 8, 10};

TGameStartOptions::TGameStartOptions(QWidget* mainWindow, std::function<void()> gameChanged)
    : QObject(mainWindow), mainWindow_(mainWindow), gameChanged_(std::move(gameChanged))
{
    setObjectName(QStringLiteral("GameStartOptions"));
    // A later instance takes the place of an earlier one here.
    current = this;
    for (const OptionItem& o : OptionItems) {
        if (QAction* a = item(o.name))
            BindCheckHandler(a, this, [this, option = o.option] { Toggle(option); });
    }
    if (QAction* a = item("MenuItem198"))
        BindCheckHandler(a, this, [this] { MenuItem198Click(); });
    for (int i = 0; i < 5; ++i) {
        if (QAction* a = item(LevelItems[i]))
            BindCheckHandler(a, this, [this, level = ZSpyLevels[i]] { SetZSpy(level); });
    }
}

TGameStartOptions::~TGameStartOptions()
{
    // An instance already replaced by a later one leaves the pointer to that later one.
    if (current == this)
        current = nullptr;
}

TGameStartOptions* TGameStartOptions::Current() { return current; }

QAction* FindMenuItem(const QWidget* root, const QString& name)
{
    // A null root finds nothing.
    QObject* o = root ? root->findChild<QObject*>(name) : nullptr;
    // A submenu is matched through its menuAction, so it can be checked or enabled like an item.
    if (auto* menu = qobject_cast<QMenu*>(o))
        return menu->menuAction();
    return qobject_cast<QAction*>(o);
}

bool& TGameStartOptions::Field(GameOption option)
{
    // A reference into the live settings, so writing through it changes the setting itself.
    vx::TGothic& g = vx::shellService().settings().Gothic;
    switch (option) {
    case GameOption::NoSound: return g.NoSound;
    case GameOption::NoMusic: return g.NoMusic;
    case GameOption::Window: return g.Window;
    case GameOption::Reparse: return g.Reparse;
    case GameOption::Spacer: return g.Spacer;
    case GameOption::ConvertTextures: return g.ConvertTextures;
    case GameOption::ConvertData: return g.ConvertData;
    case GameOption::ConvertAll: return g.ConvertAll;
    case GameOption::VDFSPhysFirst: return g.VDFSPhysFirst;
    case GameOption::FPSLimit: return g.FPSLimit;
    }
    // Only reached with a value outside the enum; then the NoSound setting is returned.
    return g.NoSound;
}

void TGameStartOptions::SyncItems()
{
    const vx::TSettings& s = vx::shellService().settings();
    for (const OptionItem& o : OptionItems) {
        if (QAction* a = item(o.name)) {
            // Made checkable at every sync, so the check mark shows however the item was built.
            a->setCheckable(true);
            a->setChecked(Field(o.option));
        }
    }
    if (QAction* a = item("MenuItem198")) {
        a->setCheckable(true);
        a->setChecked(s.UseGothic2);
    }
    for (int i = 0; i < 5; ++i) {
        if (QAction* a = item(LevelItems[i])) {
            a->setCheckable(true);
            // A level item is checked only when the setting equals its level exactly; a value none
            // of the five holds leaves all of them unchecked.
            a->setChecked(s.Gothic.ZSpy == ZSpyLevels[i]);
        }
    }
    if (QAction* a = item("MenuItem200")) {
        a->setCheckable(true);
        a->setChecked(s.Gothic.ZSpy != 0);
    }
}

void TGameStartOptions::Toggle(GameOption option)
{
    bool& field = Field(option);
    // The setting changes first, so SyncItems and the listeners of Changed see the new value.
    field = !field;
    SyncItems();
    Q_EMIT Changed();
    vx::shellService().saveSettingsByRule();
}

void TGameStartOptions::SetZSpy(int level)
{
    // The level is stored as given, even one that no item shows.
    vx::shellService().settings().Gothic.ZSpy = level;
    SyncItems();
    Q_EMIT Changed();
    vx::shellService().saveSettingsByRule();
}

void TGameStartOptions::MenuItem198Click()
{
    vx::TSettings& s = vx::shellService().settings();
    s.UseGothic2 = !s.UseGothic2;
    // PathGothic follows the chosen game, taking the folder of Gothic 2 or of Gothic 1.
    s.PathGothic = s.UseGothic2 ? s.PathGothic2 : s.PathGothic1;
    SyncItems();
    // The game-changed callback runs before Changed, so the folder view has switched when the
    // Starter's boxes follow.
    if (gameChanged_)
        gameChanged_();
    Q_EMIT Changed();
    vx::shellService().saveSettingsByRule();
}
