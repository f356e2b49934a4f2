#pragma once
// NPC Appearance Updater window: reads the looks call (B_SetNpcVisual) of the script in the
// active tab into the pickers of the NPC page (gender, head, face, body texture, armour, each
// with its preview), lets the user change them by hand or draw new ones, and writes them back
// into that call, or puts a complete call on the clipboard.

#include "app/ui/tool_window.h"
#include "generators/npc/npc_visual_call.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TPictureBox;

class TForm26 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);

    // The looks the pickers hold.
    vx::NpcLooks Looks() const;

    // --- handlers ---
    void BitBtn1Click();  // close
    void BitBtn2Click();  // read the active tab
    void BitBtn3Click();  // write to the active tab or the clipboard
    void BitBtn4Click();  // random looks for the parts not kept
    void CheckBox1Change();
    void CheckBox5Change();
    void ComboBox6Change();
    void ComboBox17Change();
    void ComboBox18Change();
    void ComboBox19Change();
    void ComboBox20Change();
    void FormShow();

    // --- controls ---
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // top
    QCheckBox* CheckBox2 = nullptr;  // clipboard only
    QCheckBox* CheckBox3 = nullptr;  // one line
    QCheckBox* CheckBox4 = nullptr;  // keep the armour
    QCheckBox* CheckBox5 = nullptr;  // male
    QCheckBox* CheckBox6 = nullptr;  // keep the face
    QCheckBox* CheckBox7 = nullptr;  // keep the head
    QCheckBox* CheckBox8 = nullptr;  // keep the body texture
    QComboBox* ComboBox6 = nullptr;   // male armours
    QComboBox* ComboBox17 = nullptr;  // female armours
    QComboBox* ComboBox18 = nullptr;  // body texture
    QComboBox* ComboBox19 = nullptr;  // face
    QComboBox* ComboBox20 = nullptr;  // head
    TPictureBox* Image5 = nullptr;
    TPictureBox* Image6 = nullptr;
    TPictureBox* Image7 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;  // the clipboard text (hidden)

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool male() const;
    QComboBox* armorBox() const;
    // The active tab's call, or nothing (the user is told why).
    bool findCall(int& Tab, QString& Text, vx::NpcVisualCall& Call);
    void randomCombo(QComboBox* Box);
    // True when the looks can be written; else the user is told which text cannot. With
    // Before, only the looks that differ from it are written and looked at.
    bool writable(const vx::NpcLooks& Looks, const vx::NpcLooks* Before);

    // The call as last read or written and the looks the pickers showed for it: writing
    // compares with these, so only what the user changed is written.
    struct Baseline {
        int Tab = -1;
        vx::NpcLooks InText;
        vx::NpcLooks Shown;
    };
    std::optional<Baseline> baseline_;
};
