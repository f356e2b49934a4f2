#pragma once
// Section Note window: the comment block that titles a section of a script, with a second
// note line when Make is ticked. Create writes it above the caret of the active tab and
// closes the window.

#include "generators/npc/ui/note_window_parts.h"

#include <QStringList>

class QCheckBox;
class TLinkLabel;

class TForm4 : public TNoteWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // The block from the current fields (empty ones take their fallback texts).
    QStringList SectionNoteLines() const;

    void Button10Click();    // Create
    void Button12Click();    // Default
    void CheckBox1Change();  // Make: the note field follows the box
    void Label1Click();      // the label beside Make toggles it

    QCheckBox* CheckBox1 = nullptr;  // Make
    TLinkLabel* Label1 = nullptr;
};
