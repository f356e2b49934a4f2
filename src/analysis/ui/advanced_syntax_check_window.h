#pragma once
// Advanced Syntax Check window: checks the active tab, all tabs, the game's script folders
// or a chosen folder in one run, into the main window's result list.

#include "app/ui/tool_window.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm28 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm28(QWidget* parent = nullptr);

    void BitBtn1Click();  // Close
    void BitBtn2Click();  // one run
    void BitBtn3Click();  // choose the folder
    void CheckBox1Change();
    void CheckBox9Change();
    // Texts from the language lines.
    void SetTexts();
    // The report line while a run checks `path`: the file's name, and its folder below it,
    // shortened in the middle where the line has no room for all of it.
    void ShowCheckedFile(const QString& path);

    QCheckBox* CheckBox1 = nullptr;   // Top
    QCheckBox* CheckBox2 = nullptr;   // All Opened Files
    QCheckBox* CheckBox3 = nullptr;   // All The Scripts Folder
    QCheckBox* CheckBox4 = nullptr;   // Dialog Folder
    QCheckBox* CheckBox5 = nullptr;   // Items Folder
    QCheckBox* CheckBox6 = nullptr;   // Story Folder
    QCheckBox* CheckBox7 = nullptr;   // Specify Folder
    QCheckBox* CheckBox8 = nullptr;   // Actual File
    QCheckBox* CheckBox9 = nullptr;   // all of the seven scopes
    QCheckBox* CheckBox10 = nullptr;  // Old Algorithm
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;  // report line
    QLabel* Label9 = nullptr;
    QLabel* LabeledEdit1Label = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

    // Full paths checked in the last run, in order; totals of the last run.
    QStringList CheckedFiles;
    int Errors = 0;
    int Warnings = 0;
};
