/*
 * Sends an Edit command to whichever of a few candidate controls holds the keyboard focus. Run
 * checks the active tab's editor, then for Cut, Copy and Paste two named line edits of the main
 * window, then the ZEN Repairer's editor, testing each one separately with hasFocus. The other
 * commands reach only the two editors.
 */
#include "editor/ui/edit_commands.h"

#include "app/ui/controls.h"

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/text_case.h"
#include "editor/ui/code_editor.h"
#include "gamefiles/ui/zen_repairer_window.h"

#include <QApplication>
#include <QLineEdit>

namespace {

bool hasFocus(const QWidget* w)
{
    // True when w itself or one of its descendants has the focus; a null w or no focused widget
    // gives false.
    const QWidget* f = QApplication::focusWidget();
    return w && f && (f == w || w->isAncestorOf(f));
}

// Replaces the selection by its letter-case change and keeps it selected.
void changeCase(QsciScintilla* e, bool upper)
{
    // An empty selection or a read-only editor is left as it is.
    if (!e->hasSelectedText() || e->isReadOnly())
        return;
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    // The bounds are saved before the replacement moves the caret, so that the changed text can be
    // selected again afterwards.
    e->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    const QString text = e->selectedText();
    const QString changed = upper ? vx::AsciiUpperCase(text) : vx::AsciiLowerCase(text);
    // Text the change leaves equal records no undo step and does not modify the document.
    if (changed == text)
        return;
    // Grouped so that a single undo restores the old text.
    e->beginUndoAction();
    e->replaceSelectedText(changed);
    e->endUndoAction();
    e->setSelection(lineFrom, indexFrom, lineTo, indexTo);
}

void deleteContent(QsciScintilla* e)
{
    if (!e || e->isReadOnly())
        return;
    e->beginUndoAction();
    e->selectAll(true);
    // The content becomes a single space rather than empty text, all in one undo step.
    e->replaceSelectedText(QStringLiteral(" "));
    e->endUndoAction();
}

void runOnEditor(EditCommands::Command c, QsciScintilla* e)
{
    using C = EditCommands::Command;
    // Only called with a non-null editor, because hasFocus has already been true for it.
    switch (c) {
    case C::Undo: e->undo(); break;
    case C::Redo: e->redo(); break;
    case C::Cut: e->cut(); break;
    case C::Copy: e->copy(); break;
    case C::Paste: e->paste(); break;
    case C::SelectAll: e->selectAll(true); break;
    case C::DeleteContent: deleteContent(e); break;
    case C::UpperCase: changeCase(e, true); break;
    case C::LowerCase: changeCase(e, false); break;
    }
}

}  // namespace

namespace EditCommands {

void Run(Command command, TCodeEditor* active)
{
    if (hasFocus(active))
        runOnEditor(command, active);

    if (command == Command::Cut || command == Command::Copy || command == Command::Paste) {
        for (const char* name : {"LabeledEdit40", "LabeledEdit11"}) {
            // A labelled edit carries the name; its line edit takes the command.
            QObject* control = Form1 ? Form1->findChild<QObject*>(QLatin1String(name)) : nullptr;
            auto* labelled = qobject_cast<TLabeledEdit*>(control);
            QLineEdit* box = labelled ? labelled->Edit : qobject_cast<QLineEdit*>(control);
            if (!hasFocus(box))
                continue;
            if (command == Command::Cut)
                box->cut();
            else if (command == Command::Copy)
                box->copy();
            else
                box->paste();
        }
    }

    // Looked up by object name each time; without Form27 or that child the editor step does
    // nothing.
    auto* zen = Form27 ? Form27->findChild<QsciScintilla*>(QStringLiteral("SynEdit1")) : nullptr;
    if (hasFocus(zen))
        runOnEditor(command, zen);
}

void DeleteContentOf(TCodeEditor* active)
{
    // No focus test here, unlike Run.
    deleteContent(active);
}

}  // namespace EditCommands
