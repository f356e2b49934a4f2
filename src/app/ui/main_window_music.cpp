// The main window's background music: the small panel at the foot of the symbol tree, the
// one-second timer and the mirror boxes of the user panel.

#include "app/app_paths.h"
#include "app/music_controller.h"
#include "app/ui/controls.h"
#include "app/ui/flow_bar.h"
#include "app/ui/globals.h"
#include "app/ui/label_events.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "app/ui/user_panel_window.h"
#include "platform/media_player.h"
#include "platform/random_source.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Creates the music controller. The players and the random source are passed as lambdas, so the
// controller reads Player and PlayerA when each call runs, not once at construction. Every handler
// below dereferences music_, so this must run first.
void TForm1::BuildMusicPanelHandlers()
{
    music_ = std::make_unique<vx::MusicController>(
        Settings.Music, ApplicationFolder + vx::FolderSnd, [] { return Player.get(); }, [] { return PlayerA.get(); },
        []() -> vx::RandomSource& { return vx::programRandom(); });
    // Any change the controller reports redraws both number labels.
    music_->Changed = [this] { WriteMusicLabels(); };
    // Only connected here; the timer starts in StartMusicTimer.
    connect(MusicTimer, &QTimer::timeout, this, &TForm1::MusicTimerTimer);

    // The panel: Play, Pause, Stop and the two numbers; the switches One, Start, Music and
    // Ambient, each with its caption.
    auto* panel = new QWidget(frame_->Panel9);
    panel->setObjectName(QStringLiteral("PanelMusic"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    // The rules are scoped by object name, so they style only this panel and its two number
    // labels.
    panel->setStyleSheet(QStringLiteral(
        "QWidget#PanelMusic { background: #1f2023; border-top: 1px solid #34363b; }"
        "QWidget#PanelMusic QPushButton { padding: 1px 6px; min-width: 0; }"
        "QWidget#PanelMusic QLabel { color: #b8bcc4; }"
        "QLabel#Label60, QLabel#Label65 { color: #e0b050; font-weight: bold; }"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    // The buttons and the two numbers wrap onto a second row where the panel is too narrow
    // for the captions of a language.
    auto* row = new QWidget(panel);
    auto* buttons = new TFlowLayout(row);
    buttons->setSpacing(3);
    // Makes one push button and routes its click to a TForm1 handler. NoFocus keeps keyboard focus
    // where it was when the button is clicked.
    const auto button = [&](const char* name, const char* text, void (TForm1::*handler)()) {
        auto* b = new QPushButton(QLatin1String(text), row);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    button("BitBtn10", "Play", &TForm1::BitBtn10Click);
    button("BitBtn11", "Pause", &TForm1::BitBtn11Click);
    button("BitBtn12", "Stop", &TForm1::BitBtn12Click);
    // The two numbers stay together.
    auto* numbers = new QWidget(row);
    auto* pair = new QHBoxLayout(numbers);
    pair->setContentsMargins(2, 0, 0, 0);
    pair->setSpacing(3);
    // Label60 shows the music number and starts at "0"; clicking it plays random music, the same
    // as Play. Both tooltips show the sound folder.
    auto* label60 = new QLabel(QStringLiteral("0"), numbers);
    label60->setObjectName(QStringLiteral("Label60"));
    label60->setToolTip(ApplicationFolder + vx::FolderSnd);
    TLabelEvents::Attach(label60, [this] { BitBtn10Click(); });
    // Label65 shows the ambient number and starts at "1"; clicking it plays random ambient.
    auto* label65 = new QLabel(QStringLiteral("1"), numbers);
    label65->setObjectName(QStringLiteral("Label65"));
    label65->setToolTip(ApplicationFolder + vx::FolderSnd);
    TLabelEvents::Attach(label65, [this] { Label65Click(); });
    pair->addWidget(label60);
    pair->addWidget(label65);
    buttons->addWidget(numbers);
    grid->addWidget(row, 0, 0, 1, 4);

    // One row per switch: checkbox name, caption label name, caption text and change handler.
    const struct {
        const char* box;
        const char* label;
        const char* text;
        void (TForm1::*handler)();
    } switches[] = {{"CheckBox28", "Label61", "One", &TForm1::CheckBox28Change},
                    {"CheckBox29", "Label62", "Start", &TForm1::CheckBox29Change},
                    {"CheckBox30", "Label63", "Music", &TForm1::CheckBox30Change},
                    {"CheckBox31", "Label64", "Ambient", &TForm1::CheckBox31Change}};
    // Two switches a row, so that longer captions of other languages fit the panel.
    int index = 0;
    for (const auto& s : switches) {
        auto* box = new QCheckBox(panel);
        box->setObjectName(QLatin1String(s.box));
        box->setFocusPolicy(Qt::NoFocus);
        auto* caption = new QLabel(QLatin1String(s.text), panel);
        caption->setObjectName(QLatin1String(s.label));
        // Clicking a caption toggles its box; that emits toggled and so runs the same handler as a
        // click on the box.
        TLabelEvents::Attach(caption, [box] { box->toggle(); });
        connect(box, &QCheckBox::toggled, this, s.handler);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(box);
        cell->addWidget(caption, 1);
        // Row 0 holds the button row across four columns. Index 0 goes to (1,0), 1 to (1,1), 2 to
        // (2,0) and 3 to (2,1).
        grid->addLayout(cell, 1 + index / 2, index % 2);
        ++index;
    }
    // The panel is added only when Panel9 has a vertical layout; otherwise it stays a child of
    // Panel9 outside any layout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(frame_->Panel9->layout()))
        layout->addWidget(panel);
}

void TForm1::StartMusicTimer()
{
    MusicTimer->start();
}

// Each timer tick is handed to the controller.
void TForm1::MusicTimerTimer()
{
    music_->Tick();
}

void TForm1::PlayRandomMusic()
{
    music_->PlayRandomMusic();
}

void TForm1::PlayRandomMusicAmbient()
{
    music_->PlayRandomMusicAmbient();
}

// A negative number leaves its label unchanged. The ambient number gets a leading dot, so 3 shows
// as ".3". Both labels are looked up by object name among the form's children.
void TForm1::WriteMusicLabels()
{
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label60")); l && music_->MusicNumber() >= 0)
        l->setText(QString::number(music_->MusicNumber()));
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label65")); l && music_->AmbientNumber() >= 0)
        l->setText(QStringLiteral(".") + QString::number(music_->AmbientNumber()));
}

void TForm1::BitBtn10Click() { music_->PlayRandomMusic(); }
void TForm1::BitBtn11Click() { music_->PauseOrResume(); }
void TForm1::BitBtn12Click() { music_->Stop(); }
void TForm1::Label65Click() { music_->PlayRandomMusicAmbient(); }

// Writes the loop-one setting from the box, then saves according to the save rule.
void TForm1::CheckBox28Change()
{
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBox28")))
        Settings.Music.LoopOne = box->isChecked();
    SettingsSaveByRule();
}

// During NoSavePeriod the change is ignored entirely: the setting, the user panel and the save all
// stay untouched.
void TForm1::CheckBox29Change()
{
    if (NoSavePeriod)
        return;
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBox29")))
        Settings.Music.StartMusicEnabled = box->isChecked();
    // Mirrors the switch on the user panel (Form30).
    if (Form30)
        Form30->ShowSwitch(TPanelSwitch::StartMusic, Settings.Music.StartMusicEnabled);
    SettingsSaveByRule();
}

void TForm1::CheckBox30Change()
{
    if (NoSavePeriod)
        return;
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBox30")))
        Settings.Music.NormalMusicEnabled = box->isChecked();
    if (Form30)
        Form30->ShowSwitch(TPanelSwitch::Music, Settings.Music.NormalMusicEnabled);
    // The controller is told only after the new setting is stored.
    music_->MusicSwitched();
    SettingsSaveByRule();
}

void TForm1::CheckBox31Change()
{
    if (NoSavePeriod)
        return;
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBox31")))
        Settings.Music.PlayAmbient = box->isChecked();
    if (Form30)
        Form30->ShowSwitch(TPanelSwitch::Ambient, Settings.Music.PlayAmbient);
    // Same order as for Music: store, mirror, notify the controller, then save.
    music_->AmbientSwitched();
    SettingsSaveByRule();
}

// Sets a box from outside, for example from the user panel. setChecked emits toggled only on a
// real change, so the CheckBox handler that mirrors back to Form30 runs at most once. UserOnly and
// ShowOnStart have no box here and are ignored.
void TForm1::SetMusicSwitch(TPanelSwitch Which, bool On)
{
    const char* name = Which == TPanelSwitch::StartMusic ? "CheckBox29"
                       : Which == TPanelSwitch::Music    ? "CheckBox30"
                       : Which == TPanelSwitch::Ambient  ? "CheckBox31"
                                                         : nullptr;
    if (!name)
        return;
    if (auto* box = findChild<QCheckBox*>(QLatin1String(name)))
        box->setChecked(On);
}
