#pragma once
// ZEN Files Updater window: lists the ZEN files of the game's worlds folder and the worlds
// with numbered saves (WORLD_001.ZEN, WORLD_002.ZEN ...), and copies each world's newest
// save over its plain file (gamefiles/zen_worlds.h).

#include "app/ui/tool_window.h"
#include "gamefiles/zen_worlds.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm25 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);

    // Scans FolderPath (the worlds folder) and fills both lists and both editors.
    void CreateListOfZens(const QString& FolderPath);
    // The worlds folder of the game worked on.
    static QString WorldsFolder();

    void BitBtn1Click();  // Close
    void BitBtn2Click();  // Rescan
    void BitBtn3Click();  // Update ZENs
    void CheckBox1Change();

    QStringList ZenArr;                // ZEN files found, relative to the scanned folder
    QList<vx::ZenWorld> ZenWorlds;     // worlds with their newest saves
    QString ScannedFolder;             // the folder of the last scan

    QPlainTextEdit* SynEdit1 = nullptr;  // all ZEN files
    QPlainTextEdit* SynEdit2 = nullptr;  // the copies to be made
    QPlainTextEdit* Memo1 = nullptr;     // how saves are named
    QCheckBox* CheckBox1 = nullptr;      // Top
    QCheckBox* CheckBox2 = nullptr;      // Scan Subfolders
    QLabel* Label1 = nullptr;            // Top
    QLabel* Label2 = nullptr;            // Scan Subfolders
    QLabel* Label3 = nullptr;            // report
    QLabel* Label4 = nullptr;            // All ZENs
    QLabel* Label5 = nullptr;            // Updating ZENs
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setReport(const QString& text);
};
