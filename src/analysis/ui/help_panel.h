#pragma once
// The information strip at the bottom of the editor area (Panel23): Object Information (F1)
// shows what the help list and the descriptions know of the word at the caret, Object
// Description (F2) edits the user's description of it, Go For Definition (F3) opens the
// declaring file, Close (F4) hides the strip, and Rescan rebuilds the help list from a
// scripts folder. The two lists are the program's globals HelpList and Descriptions.

#include "analysis/help_list.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TForm1;

extern vx::THelpList HelpList;
extern vx::TDescriptions Descriptions;

class THelpPanel : public QObject {
    Q_OBJECT
public:
    explicit THelpPanel(TForm1* form);

    // --- commands ---
    void MenuItem154Click();  // F1 Object Information
    void MenuItem155Click();  // F2 Object Description
    void Button305Click();    // F3 Go For Definition (also a click on the heading)
    void Button300Click();    // F4 and both Close buttons
    void Button304Click();    // Save the description
    void Button303Click();    // Erase the description
    void Memo1Change();       // the description's text changed
    void Button301Click();    // Rescan

    // Opens the declaring file of a help-list item and selects its name there.
    void GoToHelpItem(int Index);

    // Start-up: the two list files; a damaged file is reported once, what is whole is loaded.
    void HelpListLoad();
    void DescriptionsLoad();

    // The files in the program's data folder.
    static QString HelpListPath();
    static QString DescriptionsPath();
    // Where the rescan's folder dialog starts: the game's script folder when it exists, else
    // the user's home folder.
    static QString RescanStartFolder();

    QWidget* Panel23 = nullptr;         // the strip
    QWidget* Panel25 = nullptr;         // information panel
    QLabel* Label52 = nullptr;          // heading (clickable)
    QPlainTextEdit* Memo1 = nullptr;    // information text
    QPushButton* Button305 = nullptr;   // Definition
    QPushButton* Button301 = nullptr;   // Rescan
    QPushButton* Button300 = nullptr;   // Close
    QWidget* Panel28 = nullptr;         // progress of the rescan, over Memo1
    QLabel* Label53 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* Panel26 = nullptr;         // description panel
    QLabel* LabeledEdit40Label = nullptr;
    QLineEdit* LabeledEdit40 = nullptr;
    QPushButton* Button304 = nullptr;   // Save
    QPushButton* Button303 = nullptr;   // Erase
    QPushButton* Button302 = nullptr;   // Close

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QString lang(int n) const;
    void saveDescriptions();  // writes the descriptions file, reporting a failure
    void reportDamage(const QString& path, const vx::ListFileReport& report);

    TForm1* form_;
};
