#pragma once
// Create NPCs window: a whole batch of NPCs at once. For every line of the name list a new
// unsaved tab saves/npcs/NPC_<ID>_<Name>.d with a header note and the NPC's script, and
// optionally a tab saves/dialogs/DIA_NPC_<ID>_<Name>.d with the exit dialogue; one
// Wld_InsertNpc line per NPC for the world's start-up script. IDs and voices are numbered or
// taken from lists; names can be drawn; with Intelligent the routines come from the camp
// planner working on the Campsite window's camp.

#include "app/ui/tool_window.h"
#include "generators/npc/npc_batch.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TForm16;
class TLabeledEdit;
class TLinkLabel;
class TPictureBox;

class TForm15 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);

    // The Campsite window the camp comes from (the program's unless a test sets another).
    void SetCampsite(TForm16* Campsite) { campsite_ = Campsite; }

    // --- handlers ---
    void Label9Click();    // Generate
    void Label7Click();    // Save All Files
    void Label2Click();    // Close
    void Button4Click();   // Define camp
    void Label8Click();    // Clear the lists
    void Label12Click();   // Default lists
    void Label19Click();   // copy the output
    void Label17Click();   // Save Fields
    void Label20Click();   // Load Fields
    void Label21Click();   // Generate IDs
    void Label22Click();   // Generate Voices
    void Label23Click();   // Generate Name
    void Button5Click();   // Make List (name pool)
    void CheckBox1Change();
    void CheckBox3Change();  // Generic: Intelligent becomes the opposite
    void CheckBox6Change();  // Intelligent: Generic becomes the opposite
    void CheckBox13Change();
    void ComboBox1Change();
    void Memo1Change();
    void Memo1KeyPress();  // the warnings
    void Memo4Change();
    void Memo5Change();
    void SetArmorImage();
    void FormShow();

    // The list files below data/.
    QString ListFile(const QString& Name) const;

    // --- controls ---
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;  // names
    QLabel* Label2 = nullptr;         // name counter
    QCheckBox* CheckBox1 = nullptr;   // male
    TLabeledEdit* LabeledEdit1 = nullptr;  // start ID
    TLabeledEdit* LabeledEdit2 = nullptr;  // strength
    TLabeledEdit* LabeledEdit3 = nullptr;  // routines
    TLabeledEdit* LabeledEdit4 = nullptr;  // WP
    TLabeledEdit* LabeledEdit5 = nullptr;  // start voice
    TLabeledEdit* LabeledEdit6 = nullptr;  // created by
    TLabeledEdit* LabeledEdit7 = nullptr;  // note
    QCheckBox* CheckBox2 = nullptr;   // basic routines
    QCheckBox* CheckBox3 = nullptr;   // generic
    QCheckBox* CheckBox4 = nullptr;   // dialogue files
    QCheckBox* CheckBox5 = nullptr;   // random armour
    QCheckBox* CheckBox6 = nullptr;   // intelligent
    QCheckBox* CheckBox7 = nullptr;   // IDs from the list
    QCheckBox* CheckBox8 = nullptr;   // voices from the list
    QCheckBox* CheckBox9 = nullptr;   // basic syllables
    QCheckBox* CheckBox10 = nullptr;  // names from the pool
    QCheckBox* CheckBox11 = nullptr;  // guards can go peeing
    QCheckBox* CheckBox12 = nullptr;  // rotate guards
    QCheckBox* CheckBox13 = nullptr;  // top
    QComboBox* ComboBox1 = nullptr;   // male armour
    QComboBox* ComboBox2 = nullptr;   // female armour
    QComboBox* ComboBox3 = nullptr;   // guild
    TPictureBox* Image2 = nullptr;
    QPushButton* Button1 = nullptr;   // Generate
    QPushButton* Button2 = nullptr;   // Save All Files
    QPushButton* Button3 = nullptr;   // Close
    QPushButton* Button4 = nullptr;   // Define camp
    QPushButton* Button5 = nullptr;   // Make List (hidden)
    QPlainTextEdit* Memo2 = nullptr;  // output
    QPlainTextEdit* Memo3 = nullptr;  // report
    QPlainTextEdit* Memo4 = nullptr;  // IDs
    QPlainTextEdit* Memo5 = nullptr;  // voices
    QPlainTextEdit* Memo6 = nullptr;  // name pool (hidden)
    QLabel* Label24 = nullptr;        // ID count
    QLabel* Label25 = nullptr;        // voice count
    QLabel* Label28 = nullptr;        // warnings
    TLinkLabel* Label8 = nullptr;
    TLinkLabel* Label12 = nullptr;
    TLinkLabel* Label17 = nullptr;
    TLinkLabel* Label19 = nullptr;
    TLinkLabel* Label20 = nullptr;
    TLinkLabel* Label21 = nullptr;
    TLinkLabel* Label22 = nullptr;
    TLinkLabel* Label23 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm16* campsite() const;
    // Where an NPC goes: an NPC whose file names a tab or the disk has already is asked about
    // (replace them, keep both under a new number, or skip it), so that no file is replaced
    // unseen, no two tabs hold one file and no instance is defined twice.
    vx::NpcPlacement placeNpc(const vx::NpcPlacementQuery& Query);
    // The tab a generated file is written into: a new one, or the tab of a file to replace.
    int tabForGeneratedFile(const QString& Folder, const QString& Name);
    QWidget* checkPair(QCheckBox* Box, const char* LabelName, const char* Text);

    TForm16* campsite_ = nullptr;
};
