#pragma once
// Advanced Settings window: the folders of Gothic I and Gothic II and which of them is the
// game worked on. Ok stores them (a folder that does not exist only after a question),
// rewrites the settings file of the outside tool Redefix (when it is installed) and refills
// the folder view; Cancel changes nothing.

#include "app/ui/tool_window.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TLabeledEdit;

class TForm19 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm19(QWidget* parent = nullptr);

    void FormShow();       // the fields from the settings
    void Button13Click();  // Browse for the Gothic I folder
    void Button14Click();  // Browse for the Gothic II folder
    void Button11Click();  // Cancel
    void Button12Click();  // Ok
    // Rewrites progs/Redefix/Settings.xml for the current game; empty on success (or when
    // Redefix is not installed), else the reason.
    QString ResetRedefix();

    QLabel* Label1 = nullptr;  // example folder
    QLabel* Label2 = nullptr;  // "Use"
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // Gothic I
    QRadioButton* RadioButton2 = nullptr;  // Gothic II
    TLabeledEdit* LabeledEdit1 = nullptr;  // Gothic I folder
    TLabeledEdit* LabeledEdit2 = nullptr;  // Gothic II folder
    QPushButton* Button11 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;
    QPushButton* Button14 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void browse(TLabeledEdit* edit, const QString& stored);
    // True when every folder typed or chosen now, and every default folder in a field, exists,
    // or the user keeps those that do not; otherwise the window stays open with the folders as
    // typed.
    bool MissingFoldersAccepted();
};
