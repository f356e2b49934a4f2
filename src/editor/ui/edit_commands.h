#pragma once
// The Edit commands (Edit menu, editor popup, toolbar): each acts on the control that has
// the keyboard focus among the active tab's editor, the help panel's description box, the
// quick search box and the ZEN Repairer's editor.

class TCodeEditor;

namespace EditCommands {

enum class Command { Undo, Redo, Cut, Copy, Paste, SelectAll, DeleteContent, UpperCase, LowerCase };

// Runs the command on the focused candidate. `active` is the active tab's editor (may be
// nullptr without tabs).
void Run(Command command, TCodeEditor* active);

// Delete File Content of the Edit menu: empties the active editor whether or not it has the
// focus.
void DeleteContentOf(TCodeEditor* active);

}  // namespace EditCommands
