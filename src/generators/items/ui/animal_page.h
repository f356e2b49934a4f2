#pragma once
// The Animal page of the generator notebook: a creature kind and subtype with its picture,
// its values (from the table at a strength step, or typed), the ticks of what an instance
// sets, and Create Animal, which writes one creature or a series above the caret.

#include "generators/items/creature_generator.h"

#include <QImage>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TLabeledEdit;

class TAnimalPage : public QWidget {
    Q_OBJECT
public:
    explicit TAnimalPage(QWidget* parent = nullptr);

    vx::TCreatureForm ReadForm() const;
    // Puts back what a run or the Now button changes (not the kind, subtype or prototype name).
    void WriteForm(const vx::TCreatureForm& Form);

    // Kind chosen (also once at start-up): subtypes, picture, both names, fresh values.
    void ComboBox22Change();
    // Subtype chosen: its picture, or the fallback picture, or none.
    void ComboBox27Change();
    // Now: the values of the kind at the page's strength step.
    void BitBtn26Click();
    // Create Animal: one creature or a series, above the caret as one undo step.
    void BitBtn50Click();
    // Auto: a prototype and 26 instances from strength step -5 with difficulty variables.
    void ButtonCreaturesClick();
    // All: the fourteen value ticks follow the box.
    void CheckBox56Change();
    // Hidden tools for the creature table: kind names to enum lines, a script to a table row.
    void ButtonDev1Click();
    void ButtonDev2Click();

    // The picture shown (null when there is none).
    const QImage& Picture() const { return picture_; }
    QString PicturePath() const { return picturePath_; }

    QComboBox* ComboBox21 = nullptr;   // prototype / instance
    QPushButton* BitBtn50 = nullptr;   // Create Animal
    QComboBox* ComboBox28 = nullptr;   // count of a series
    QPushButton* ButtonCreatures = nullptr;
    QComboBox* ComboBox22 = nullptr;   // kind
    QComboBox* ComboBox27 = nullptr;   // subtype
    QLabel* Image8 = nullptr;
    TLabeledEdit* LabeledEdit42 = nullptr;  // prototype name
    QCheckBox* CheckBox36 = nullptr;
    TLabeledEdit* LabeledEdit54 = nullptr;  // creature name
    QCheckBox* CheckBox52 = nullptr;
    QComboBox* ComboBox25 = nullptr;   // level
    QComboBox* ComboBox26 = nullptr;   // strength step
    QCheckBox* CheckBox53 = nullptr;   // difficulty variables
    // Strength, Dexterity, Life, Mana with CheckBox37 .. CheckBox40.
    std::array<QCheckBox*, 4> AttributeTicks{};
    std::array<TLabeledEdit*, 4> Attributes{};   // LabeledEdit47 .. LabeledEdit50
    // Edge, Point, Magic, Fire, Fly with CheckBox41 .. CheckBox45.
    std::array<QCheckBox*, 5> ProtectionTicks{};
    std::array<TLabeledEdit*, 5> Protections{};  // LabeledEdit43 .. 46, LabeledEdit51
    QCheckBox* CheckBox48 = nullptr;
    QCheckBox* CheckBox46 = nullptr;
    QCheckBox* CheckBox49 = nullptr;
    QCheckBox* CheckBox47 = nullptr;
    QCheckBox* CheckBox50 = nullptr;
    QComboBox* ComboBox23 = nullptr;   // follow time
    QCheckBox* CheckBox51 = nullptr;
    QComboBox* ComboBox24 = nullptr;   // scale
    QCheckBox* CheckBox57 = nullptr;
    TLabeledEdit* LabeledEdit52 = nullptr;  // sleep start
    TLabeledEdit* LabeledEdit53 = nullptr;  // sleep end
    QCheckBox* CheckBox58 = nullptr;   // new visual
    QCheckBox* CheckBox56 = nullptr;   // All
    QCheckBox* CheckBox54 = nullptr;   // autogenerate
    QCheckBox* CheckBox55 = nullptr;   // random values
    QPushButton* BitBtn26 = nullptr;   // Now
    QPushButton* ButtonDev1 = nullptr;
    QPushButton* ButtonDev2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* Memo2();
    void ShowMemo2();
    void ShowPicture();

    QImage picture_;
    QString picturePath_;
    QPlainTextEdit* memo2_ = nullptr;
};
