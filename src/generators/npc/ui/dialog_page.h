#pragma once
// The Dialog page of the main window's generator notebook: spoken lines of hero and NPC with
// their output names, the skeletons of a dialogue (exit dialogue, start, end, choices),
// statements and conditions from two lists, diary entries, presets, the help links and the
// openers of the note windows and the Dialog Settings. Everything is written above the caret
// of the active tab; with no tab open the writing operations do nothing.

#include "generators/npc/dialogue_code.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TLabeledEdit;
class TLinkLabel;

class TDialogPage : public QWidget {
    Q_OBJECT
public:
    explicit TDialogPage(QWidget* parent = nullptr);

    // --- handlers (the Dialog menu and the dialogue toolbar call the same ones) ---
    void Button17Click();   // Hero Talks
    void Button18Click();   // NPC Talks
    void Button6Click();    // End Dialog
    void Button7Click();    // Dialog Start
    void Button8Click();    // Dialog End
    void Button120Click();  // Dialog Option End
    void Button102Click();  // Add the chosen statement
    void Button103Click();  // Add the chosen condition
    void Button9Click();    // Diary Start
    void Button45Click();   // Diary Note
    void Button19Click();   // Diary End Good
    void Button20Click();   // Diary End Bad
    void Button180Click();  // Clear the diary text
    void Button100Click();  // importance preset Quest
    void Button101Click();  // importance preset Normal
    void Button105Click();  // two choices
    void Button106Click();  // three choices
    void Button107Click();  // four choices
    void Button108Click();  // five choices
    void Button130Click();  // Go: the help page of the chosen kind of dialogue
    void Button10Click();   // Upper Note window
    void Button11Click();   // Section Note window
    void Button12Click();   // Dialog Settings window
    // Label toggles: a click on the label beside a box inverts the box.
    void Label12Click();
    void Label13Click();
    void Label14Click();
    void Label15Click();

    // The fields as typed, and back.
    vx::DialoguePage Fields() const;
    void SetFields(const vx::DialoguePage& Page);

    // --- controls ---
    QPushButton* Button10 = nullptr;     // Upper Note
    QPushButton* Button11 = nullptr;     // Note
    QPushButton* Button12 = nullptr;     // Dialog Settings
    QPushButton* Button6 = nullptr;      // End Dialog
    TLabeledEdit* LabeledEdit1 = nullptr;  // denotion
    TLabeledEdit* LabeledEdit3 = nullptr;  // importance
    QPushButton* Button100 = nullptr;    // Quest
    QPushButton* Button101 = nullptr;    // Normal
    QCheckBox* CheckBox1 = nullptr;      // Permanent
    TLinkLabel* Label12 = nullptr;
    QCheckBox* CheckBox2 = nullptr;      // Important
    TLinkLabel* Label13 = nullptr;
    QCheckBox* CheckBox3 = nullptr;      // Trade
    TLinkLabel* Label14 = nullptr;
    QLabel* Label11 = nullptr;           // Conditions
    QComboBox* ComboBox2 = nullptr;      // conditions
    QPushButton* Button103 = nullptr;
    QPushButton* Button7 = nullptr;      // Dialog Start
    TLabeledEdit* LabeledEdit2 = nullptr;  // line counter
    QPushButton* Button17 = nullptr;     // Hero Talks
    QPushButton* Button18 = nullptr;     // NPC Talks
    QComboBox* ComboBox1 = nullptr;      // statements
    QPushButton* Button102 = nullptr;
    QPushButton* Button8 = nullptr;      // Dialog End
    TLabeledEdit* LabeledEdit4 = nullptr;  // number of choices
    QPushButton* Button105 = nullptr;
    QPushButton* Button106 = nullptr;
    QPushButton* Button107 = nullptr;
    QPushButton* Button108 = nullptr;
    QCheckBox* CheckBox4 = nullptr;      // All pos.
    TLinkLabel* Label15 = nullptr;
    QPushButton* Button120 = nullptr;    // Dialog Option End
    TLabeledEdit* LabeledEdit5 = nullptr;  // diary topic
    TLabeledEdit* LabeledEdit6 = nullptr;  // diary text
    QPushButton* Button180 = nullptr;    // Clear
    QPushButton* Button9 = nullptr;      // Diary Start
    QPushButton* Button45 = nullptr;     // Diary Note
    QPushButton* Button19 = nullptr;     // Diary End Good
    QPushButton* Button20 = nullptr;     // Diary End Bad
    QLabel* Label20 = nullptr;           // Help:
    QComboBox* ComboBox4 = nullptr;      // kinds of dialogue
    QPushButton* Button130 = nullptr;    // Go

Q_SIGNALS:
    void upperNoteRequested();
    void sectionNoteRequested();
    void dialogSettingsRequested();

private:
    // The active tab's index, or -1 when no tab is open (or no editor is there).
    static int activeTab();
    // The dialogue context of the active tab; nothing when no tab is open.
    static std::optional<vx::TDialog> activeDialog();
    // Writes the lines of an operation, or shows why it was refused; takes over the page.
    void apply(const vx::DialogueCode& Code);
    static void insert(const QStringList& Lines);
    static vx::DialogueWords words();
};
