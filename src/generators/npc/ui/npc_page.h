#pragma once
// The NPC page of the main window's generator notebook: one NPC at a time, with its ID,
// strength, daily routines, waypoint, gender, armour and looks; Create NPC writes its script
// above the caret of the active tab. The instance name, shown name and voice come from the
// active tab's dialogue context. The pickers with their preview pictures are also used by
// other windows through FillHead, FillFace and the Change... helpers.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TLabeledEdit;
class TLinkLabel;
class TPictureBox;

class TNpcPage : public QWidget {
    Q_OBJECT
public:
    explicit TNpcPage(QWidget* parent = nullptr);

    // --- handlers ---
    void Button23Click();      // Create NPC (also the toolbar button and the Dialog menu item)
    void CheckBox5Change();    // male switched
    void ComboBox6Change();    // male armour chosen
    void ComboBox17Change();   // female armour chosen; the armour preview of the active box
    void ComboBox18Change();   // body picker: refills the faces
    void ComboBox19Change();   // face picker
    void ComboBox20Change();   // head picker
    // Label toggles: a click on the label beside a box inverts the box.
    void Label16Click();
    void Label17Click();
    void Label167Click();
    void Label168Click();
    void Label169Click();
    // Go: the help page of the generators.
    static void Button131Click();

    // --- pickers and previews (any window's controls) ---
    static void FillHead(bool IsMale, QComboBox* ComboBox, TPictureBox* Picture);
    static void FillFace(bool IsMale, QComboBox* ComboBoxBody, QComboBox* ComboBox, TPictureBox* Picture);
    // The skin kind a body picker stands for: its item, or the kind of a body texture it shows
    // as text (for the gender; -1 for a texture of no kind).
    static int BodySkinKind(bool IsMale, const QComboBox* ComboBoxBody);
    // The face folder of that kind: BodyTex_T, BodyTexBabe_F and BodyTexBabe_S use the faces of N.
    static int FaceFolder(int SkinKind);
    static void SetArmorImage(bool IsMale, int ItemIndex, TPictureBox* Picture);
    static void ChangeFace(bool IsMale, int IndexBody, int Index, TPictureBox* Picture);
    static void ChangeHead(bool IsMale, int Index, TPictureBox* Picture);

    bool IsMale() const;

    // --- controls ---
    QPushButton* Button23 = nullptr;
    QComboBox* ComboBox3 = nullptr;      // draw type
    TLabeledEdit* LabeledEdit7 = nullptr;   // ID
    TLabeledEdit* LabeledEdit8 = nullptr;   // strength factor
    TLabeledEdit* LabeledEdit9 = nullptr;   // daily routines
    TLabeledEdit* LabeledEdit10 = nullptr;  // waypoint
    QCheckBox* CheckBox5 = nullptr;      // male
    TLinkLabel* Label16 = nullptr;
    QCheckBox* CheckBox6 = nullptr;      // basic routines only
    TLinkLabel* Label17 = nullptr;
    QLabel* Label68 = nullptr;           // Armor:
    QCheckBox* CheckBox33 = nullptr;     // random armour
    TLinkLabel* Label167 = nullptr;
    QComboBox* ComboBox6 = nullptr;      // male armours
    QComboBox* ComboBox17 = nullptr;     // female armours
    TPictureBox* Image5 = nullptr;
    QLabel* Label69 = nullptr;           // Face
    QCheckBox* CheckBox34 = nullptr;     // random face and body
    TLinkLabel* Label168 = nullptr;
    QComboBox* ComboBox18 = nullptr;     // body texture
    QComboBox* ComboBox19 = nullptr;     // face
    TPictureBox* Image6 = nullptr;
    QLabel* Label70 = nullptr;           // Head
    QCheckBox* CheckBox35 = nullptr;     // random head
    TLinkLabel* Label169 = nullptr;
    QComboBox* ComboBox20 = nullptr;     // head
    TPictureBox* Image7 = nullptr;
    QPushButton* Button145 = nullptr;    // More NPC: the Create NPCs window
    QLabel* Label21 = nullptr;           // Help:
    QComboBox* ComboBox5 = nullptr;      // the help topic of the page
    QPushButton* Button131 = nullptr;    // Go: the help page

Q_SIGNALS:
    // A preview picture was clicked (the enlarged preview shows it).
    void pictureClicked(const QPixmap& Picture);
    // More NPC was pressed.
    void moreNpcRequested();
};
