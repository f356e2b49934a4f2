#pragma once
// Upper Note window: the comment block at the head of a script file (author, a note such as
// a web link, and the program that generated the code). Create writes it above the caret of
// the active tab and closes the window; the Create NPCs window writes the same block through
// Button10Click while the window is hidden.

#include "generators/npc/ui/note_window_parts.h"

#include <QStringList>

class TForm3 : public TNoteWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // The block from the current fields (empty ones take their fallback texts).
    QStringList UpperNoteLines() const;

    void Button10Click();  // Create
    void Button12Click();  // Default: the maker's handle and web address
};
