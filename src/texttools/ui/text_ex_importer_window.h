#pragma once
// Text Ex-Importer window: moves the player-visible texts of every open Daedalus tab out to
// one plain list and back in at the same places (texttools/text_transfer.h). The list can be
// edited, re-encoded, letter-converted, copied, saved and loaded; the project buttons gather
// exactly a project's scripts as tabs before an export and save them after an import. Each
// tab's import is one undo step of that tab.

#include "app/ui/tool_window.h"
#include "texttools/ui/letter_conversion.h"
#include "texttools/text_transfer.h"


class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TCodeEditor;

class TForm14 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);

    void Button3Click();   // Export
    void Button4Click();   // Import
    void Button7Click();   // Save Texts
    void Button8Click();   // Load Texts
    void BitBtn13Click();  // Apply the code page
    void Button13Click();  // letter conversion C->P
    void Button14Click();  // letter conversion P->C
    void Button9Click();   // Copy All
    void Button10Click();  // Paste All
    void Button1Click();   // Open Project
    void Button6Click();   // Open Project Files
    void Button2Click();   // Close all but project
    void Button5Click();   // Save All
    void CheckBox2Change();
    void CheckBox6Change();
    void Label3Click();    // Close

    // What an export or import works on, from the two switches.
    vx::TransferKind Kind() const;
    // The tabs in scope: those whose file has the extension .d in any letter case, in tab order.
    static QList<int> ScriptTabs();

    // The letter conversion of the list (Direction true: "C->P"), set by the main window.
    void SetLetterConversion(TLetterConversion Convert);
    // The two conversion buttons follow the tool's availability.
    void SetLetterConversionEnabled(bool Enabled);

    TCodeEditor* Memo1 = nullptr;  // the text list
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button13 = nullptr;
    QPushButton* Button14 = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // basic transfer: comment places
    QCheckBox* CheckBox2 = nullptr;  // full transport
    QCheckBox* CheckBox6 = nullptr;  // Top
    QComboBox* ComboBox1 = nullptr;  // code page
    QRadioButton* RadioButton1 = nullptr;  // ---> UTF8
    QRadioButton* RadioButton2 = nullptr;  // UTF8 --->
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;  // Close
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;

private:
    void setList(const QString& text);

    TLetterConversion convert_;
};
