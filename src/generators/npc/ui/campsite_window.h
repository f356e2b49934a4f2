#pragma once
// Campsite window: one camp for the camp routine planner of the Create NPCs window: a name,
// seven lists of waypoints (sleep, guard, stand, campfire, bench, smalltalk, pee) and whether
// chatting happens in pairs or triples. It counts the lines, shows how many NPCs the posts
// need and the beds can house, and saves and loads camp files in saves/camps/.

#include "app/ui/tool_window.h"
#include "generators/npc/camp_file.h"

#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TLabeledEdit;

class TForm16 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent = nullptr);

    // The camp as the window holds it now, and taking one over.
    vx::CampDescription Camp() const;
    void SetCamp(const vx::CampDescription& Camp);
    // At least one list has a line.
    bool IsCampSet() const;

    // --- handlers ---
    void Button1Click();  // Save Camp
    void Button2Click();  // Load Camp
    void Button3Click();  // Close
    void Button4Click();  // Clear
    void MemoChange(int Group);  // a list changed: its counter, and the figures it feeds
    void CanSleepWrite();
    void CheckBox6Change();
    void Label28Click();
    void FormShow();

    // The folder of the camp files.
    QString CampFolder() const;

    // --- controls ---
    TLabeledEdit* LabeledEdit1 = nullptr;          // camp name
    std::array<QPlainTextEdit*, vx::CampGroups> Memos{};   // Memo1 ... Memo7
    std::array<QLabel*, vx::CampGroups> Counters{};        // Label7 ... Label12, Label15
    QLabel* Label26 = nullptr;  // needed NPCs
    QLabel* Label27 = nullptr;  // can sleep
    QRadioButton* RadioButton1 = nullptr;  // in pairs
    QRadioButton* RadioButton2 = nullptr;  // in triples
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QLabel* Label28 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int lines(int Group) const;
};
