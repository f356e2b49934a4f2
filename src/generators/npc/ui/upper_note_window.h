#pragma once
// Upper Note window: the comment block at the head of a script file (author, a note such as
// a web link, and the program that generated the code). Create writes it above the caret of
// the active tab and closes the window; the Create NPCs window writes the same block through
// Button10Click while the window is hidden.

#include "app/ui/tool_window.h"

#include <QPixmap>
#include <QStringList>

class QPushButton;
class TLabeledEdit;

class TForm3 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // The block from the current edits (empty ones take their fallback texts).
    QStringList UpperNoteLines() const;

    void Button10Click();  // Create
    void Button11Click();  // Cancel
    void Button12Click();  // Default: the maker's handle and web address
    void Button13Click();  // Clear
    void FormShow();

    TLabeledEdit* LabeledEdit1 = nullptr;  // author
    TLabeledEdit* LabeledEdit2 = nullptr;  // note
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
