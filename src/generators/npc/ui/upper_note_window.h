#pragma once
// Upper Note window: the comment block at the head of a script file (author, a note such as
// a web link, and the program that generated the code). Create writes it above the caret of
// the active tab and closes the window. The Create NPCs window writes the same block into its
// files and leaves its author and note in the fields here.

#include "generators/npc/ui/note_window_parts.h"

#include <QStringList>

class TForm3 : public TNoteWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // The block from the current fields (empty ones take their fallback texts).
    QStringList UpperNoteLines() const;
    // Puts an author and a note into the two fields.
    void SetFields(const QString& Author, const QString& Note);

    void Button10Click();  // Create
    void Button12Click();  // Default: the maker's handle and web address
};
