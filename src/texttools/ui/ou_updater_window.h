#pragma once
// OU Updater window: collects the mod's dialogue lines from its scripts, writes OU.BIN and
// OU.CSL into the game's Cutscene folder, checks which lines have no speech file, and lists
// the problems; a double click on a problem opens its script at the line.

#include "analysis/syntax_check.h"
#include "app/ui/tool_window.h"
#include "texttools/dubbing_check.h"

#include <QElapsedTimer>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TCodeEditor;

class TForm18 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm18(QWidget* parent = nullptr);

    void Button13Click();  // Update OU
    void Button14Click();  // Check Audio Dubbing
    void Button1Click();   // More: show or hide the special-files editor
    void Button11Click();  // Cancel
    void Button12Click();  // Redefix
    void Button15Click();  // Change: the Advanced Settings window
    void CheckBox6Change();
    void CheckBox8Change();
    void Memo2Change();
    void Label12Click();
    void Label14Click();
    // Opens the script of the problem on a line of the list (0-based).
    void SynEdit2DblClick(int Line);

    // The problem list: its lines and, parallel, where each line leads.
    const vx::ResultList& ProblemList() const { return problems_; }
    const vx::TSyntaxItems& ProblemItems() const { return problems_.items(); }
    // The last dubbing check (its speech names are also in vx::AudioFiles).
    const vx::DubbingResult& LastDubbingCheck() const { return dubbing_; }
    // The special files of the dubbing check, one path per line relative to _work/Data/Scripts/.
    QStringList SpecialFiles() const;
    // The file the special-files list is kept in.
    static QString SpecialFilesPath();

    QLabel* Label3 = nullptr;  // "Path to Gothic:"
    QLabel* Label4 = nullptr;  // the game folder
    QLabel* Label5 = nullptr;  // status line
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;  // "Secret File List"
    QLabel* Label14 = nullptr;  // ";)"
    QPushButton* Button1 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;
    QPushButton* Button14 = nullptr;
    QPushButton* Button15 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // Ou.bin
    QCheckBox* CheckBox2 = nullptr;  // Ou.csl
    QCheckBox* CheckBox3 = nullptr;  // Exclude Test Scripts
    QCheckBox* CheckBox4 = nullptr;  // Only Dialoge folder scan
    QCheckBox* CheckBox5 = nullptr;  // Scan also original VDF files
    QCheckBox* CheckBox6 = nullptr;  // Special files
    QCheckBox* CheckBox7 = nullptr;  // Scan also MOD files
    QCheckBox* CheckBox8 = nullptr;  // Top
    QCheckBox* CheckBox9 = nullptr;  // Old
    QProgressBar* ProgressBar1 = nullptr;
    TCodeEditor* SynEdit1 = nullptr;  // hidden working area
    TCodeEditor* SynEdit2 = nullptr;  // problem list
    QPlainTextEdit* Memo2 = nullptr;  // special files
    QPlainTextEdit* MemoList = nullptr;   // script files of the last run
    QPlainTextEdit* MemoList2 = nullptr;  // volumes of the last dubbing check

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The game folder set, or that none is.
    void ShowGameFolder();
    qint64 milliseconds() const;
    void setStatus(const QString& text, bool force = true);
    void showProblems();
    void stepProgress();
    void loadSpecialFiles();
    void showError(const QString& text);
    QLabel* toggleLabel(const char* name, const char* caption, QCheckBox* box);

    vx::ResultList problems_;
    vx::DubbingResult dubbing_;
    QElapsedTimer statusPainted_;
    bool loadingSpecialFiles_ = false;
    bool specialFilesUnwritable_ = false;  // said once until a write succeeds again
};
