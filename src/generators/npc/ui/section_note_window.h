#pragma once
// Section Note window: the comment block that titles a section of a script, with a second
// note line when Make is ticked. Create writes it above the caret of the active tab and
// closes the window.

#include "app/ui/tool_window.h"

#include <QPixmap>
#include <QStringList>

class QCheckBox;
class QPushButton;
class TLabeledEdit;
class TLinkLabel;

class TForm4 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // The block from the current edits (empty ones take their fallback texts).
    QStringList SectionNoteLines() const;

    void Button10Click();  // Create
    void Button11Click();  // Cancel
    void Button12Click();  // Default
    void Button13Click();  // Clear
    void CheckBox1Change();  // Make: the note edit follows the box
    void Label1Click();      // the label beside Make toggles it
    void FormShow();

    TLabeledEdit* LabeledEdit1 = nullptr;  // section title
    TLabeledEdit* LabeledEdit2 = nullptr;  // note to the section
    QCheckBox* CheckBox1 = nullptr;        // Make
    TLinkLabel* Label1 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPixmap background_;
};
