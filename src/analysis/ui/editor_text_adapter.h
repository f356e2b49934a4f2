#pragma once
// Runs the text-cursor operations of vx::TextCursor on a QScintilla editor: the editor's
// text, caret and selection are read into a cursor over the joined text (CR LF between
// lines) and written back, lines and columns kept.

#include "analysis/daedalus_text.h"

class QsciScintilla;

namespace vx {

TextCursor cursorFromEditor(const QsciScintilla* editor);
// Puts the cursor's selection and caret into the editor; with `textChanged` also its text,
// in the editor's own line ending.
void applyCursorToEditor(QsciScintilla* editor, const TextCursor& cursor, bool textChanged);

// Line (0-based) and QScintilla character index of a position of the joined text.
void lineIndexOfPosition(const TextCursor& cursor, qsizetype pos, int* line, int* index);
qsizetype positionOfLineIndex(const TextCursor& cursor, int line, int index);

}  // namespace vx
