#pragma once
// The Item page of the generator notebook: the item form, its kind presets, option markers,
// enable groups and the effect limit; Add writes the item above the caret of the active tab.

#include "generators/items/item_generator.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLabeledEdit;
class TLinkLabel;

class TItemPage : public QWidget {
    Q_OBJECT
public:
    explicit TItemPage(QWidget* parent = nullptr);

    // The page's values as the generator reads them.
    vx::TItemForm ReadForm() const;

    // Add: defaults into empty edits, checks, then the item above the caret as one undo step.
    void Button140Click();
    void ComboBox7Change();   // kind chosen: reset, preset, marker colours
    void ComboBox8Change();   // item type chosen: material preset
    void ComboBox15Change();  // damage type chosen: munition preset
    void Label27Click();      // Clear
    void CheckBox19Change();
    void CheckBox21Change();
    void CheckBox22Change();
    void CheckBox32Change();
    // The condition presets None, Str, Dex, Life, Man and the equip bonus preset None.
    void Button200Click();
    void Button201Click();
    void Button202Click();
    void Button203Click();
    void Button204Click();
    void Button205Click();
    // More than four effect boxes ticked: shows Label28 and answers true; fewer than four hides
    // it; exactly four leaves it as it is.
    bool IsTooMuchEffectsChecked();

    // The marker colours.
    static const QColor MarkerGreen;
    static const QColor MarkerRed;

    QComboBox* ComboBox7 = nullptr;
    QPushButton* Button140 = nullptr;
    TLabeledEdit* LabeledEdit12 = nullptr;
    TLabeledEdit* LabeledEdit13 = nullptr;
    TLabeledEdit* LabeledEdit14 = nullptr;
    QComboBox* ComboBox8 = nullptr;
    QComboBox* ComboBox9 = nullptr;
    QComboBox* ComboBox14 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox12 = nullptr;
    QCheckBox* CheckBox13 = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    QCheckBox* CheckBox15 = nullptr;
    QCheckBox* CheckBox16 = nullptr;
    QCheckBox* CheckBox17 = nullptr;
    QCheckBox* CheckBox18 = nullptr;
    QCheckBox* CheckBox19 = nullptr;
    QCheckBox* CheckBox20 = nullptr;
    QCheckBox* CheckBox21 = nullptr;
    QCheckBox* CheckBox22 = nullptr;
    QCheckBox* CheckBox32 = nullptr;
    TLabeledEdit* LabeledEdit15 = nullptr;
    TLabeledEdit* LabeledEdit16 = nullptr;
    TLabeledEdit* LabeledEdit17 = nullptr;
    TLabeledEdit* LabeledEdit18 = nullptr;
    TLabeledEdit* LabeledEdit19 = nullptr;
    TLabeledEdit* LabeledEdit20 = nullptr;
    TLabeledEdit* LabeledEdit21 = nullptr;
    TLabeledEdit* LabeledEdit22 = nullptr;
    TLabeledEdit* LabeledEdit23 = nullptr;
    TLabeledEdit* LabeledEdit24 = nullptr;
    TLabeledEdit* LabeledEdit25 = nullptr;
    TLabeledEdit* LabeledEdit26 = nullptr;
    TLabeledEdit* LabeledEdit27 = nullptr;
    std::array<TLabeledEdit*, 4> Conditions{};   // LabeledEdit28 .. LabeledEdit31
    std::array<TLabeledEdit*, 8> Bonuses{};      // LabeledEdit32 .. LabeledEdit39
    QComboBox* ComboBox10 = nullptr;
    QComboBox* ComboBox13 = nullptr;
    QComboBox* ComboBox15 = nullptr;
    QComboBox* ComboBox16 = nullptr;
    QLabel* Label28 = nullptr;   // "Max. effects"
    QLabel* Label47 = nullptr;
    QLabel* Label48 = nullptr;
    QLabel* Label49 = nullptr;
    std::array<QPushButton*, 5> ConditionButtons{};  // Button200 .. Button204
    QPushButton* Button205 = nullptr;
    // Label37 .. Label46, Label51, Label66: life, mana, strength, dexterity, speed, slow time,
    // sound, use function, use counter, damage, equip bonus, document.
    std::array<QLabel*, vx::MarkerCount> Markers{};

private:
    void SetColors(const std::array<bool, vx::MarkerCount>& Green);
    bool Refused(const vx::ItemProblem& Problem);
    TLabeledEdit* FieldEdit(int Field) const;
    QList<QCheckBox*> EffectBoxes() const;
    // The identifier changed: a counter name still made from the old one follows it.
    void IdentifierChanged(const QString& Identifier);

    QString identifier_;  // the identifier the counter name was last compared with
};
