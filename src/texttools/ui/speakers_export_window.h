#pragma once
// Export Texts For Speakers window: turns the dialogue lines of the active tab, of all open
// tabs or of every script in the game's dialogue folder into a plain text for voice actors
// (texttools/speakers_export.h), shows it, converts its letters and saves it.

#include "app/ui/tool_window.h"
#include "texttools/ui/letter_conversion.h"
#include "texttools/speakers_export.h"


class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TCodeEditor;

class TForm22 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr);

    void BitBtn2Click();   // Export
    void BitBtn3Click();   // Save Text
    void BitBtn1Click();   // Close
    void Button13Click();  // letter conversion C->P
    void Button14Click();  // letter conversion P->C
    void CheckBox6Change();

    // The options as ticked.
    vx::SpeakersOptions Options() const;

    // The letter conversion of the text (Direction true: "C->P"), set by the main window.
    // Until it is set the two buttons are disabled.
    void SetLetterConversion(TLetterConversion Convert);

    TCodeEditor* Memo1 = nullptr;  // the exported text
    QRadioButton* RadioButton1 = nullptr;  // Actual File Only
    QRadioButton* RadioButton2 = nullptr;  // All Open Files
    QRadioButton* RadioButton3 = nullptr;  // All Files in Dialog Folder
    QComboBox* ComboBox1 = nullptr;        // Which voices
    QCheckBox* CheckBox1 = nullptr;  // Add File Names
    QCheckBox* CheckBox2 = nullptr;  // Add Dialog Names
    QCheckBox* CheckBox3 = nullptr;  // Only Non-Dubbed dialogs
    QCheckBox* CheckBox4 = nullptr;  // Denote Dubbed
    QCheckBox* CheckBox5 = nullptr;  // Add Hint
    QCheckBox* CheckBox6 = nullptr;  // Top
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* Button13 = nullptr;
    QPushButton* Button14 = nullptr;
    QLabel* Label6 = nullptr;  // Report

private:
    void report(const QString& text);

    TLetterConversion convert_;
};
