/*
 * Converts between QScintilla's (line, character index) places and offsets in the CR LF joined
 * text of a vx::TextCursor, so cursor operations can run on an editor's content. cursorFromEditor
 * reads the text, caret and selection into a cursor; applyCursorToEditor writes them back, keeping
 * the document's own line ending and final line break. Both directions count a surrogate pair as
 * one character, as QScintilla does.
 */
#include "analysis/ui/editor_text_adapter.h"

#include "editor/ui/code_editor.h"  // QsciScintilla with the project's keyword settings

#include <QRegularExpression>

namespace vx {

namespace {

// QScintilla counts characters as code points; QString counts UTF-16 units.
int codePointsIn(QStringView s)
{
    // Every UTF-16 unit except a low surrogate is counted, so a pair counts once: "a" followed by
    // one emoji is 3 units and 2 characters.
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!s[i].isLowSurrogate())
            ++n;
    return n;
}

}  // namespace

// The cursor's lines are 1-based and the editor's 0-based; the index is the number of characters
// from the line's start up to pos.
void lineIndexOfPosition(const TextCursor& cursor, qsizetype pos, int* line, int* index)
{
    const int l = cursor.lineAt(pos);
    const qsizetype start = cursor.lineStart(l);
    *line = l - 1;
    *index = codePointsIn(QStringView(cursor.text()).mid(start, pos - start));
}

qsizetype positionOfLineIndex(const TextCursor& cursor, int line, int index)
{
    const qsizetype start = cursor.lineStart(line + 1);
    const qsizetype end = cursor.lineEnd(line + 1);
    qsizetype p = start;
    // Steps one character at a time, skipping the low half of a pair; an index past the line's end
    // stops at the end.
    for (int n = 0; n < index && p < end; ++n) {
        ++p;
        if (p < end && cursor.text()[p].isLowSurrogate())
            ++p;
    }
    return p;
}

TextCursor cursorFromEditor(const QsciScintilla* editor)
{
    TextCursor c(joinLinesCrLf(editor->text()));
    int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
    editor->getSelection(&l1, &i1, &l2, &i2);
    int cl = 0, ci = 0;
    editor->getCursorPosition(&cl, &ci);
    const qsizetype caret = positionOfLineIndex(c, cl, ci);
    // QScintilla reports -1 when nothing is selected; an empty selection is treated as a bare
    // caret too.
    if (l1 >= 0 && (l1 != l2 || i1 != i2)) {
        const qsizetype a = positionOfLineIndex(c, l1, i1);
        const qsizetype b = positionOfLineIndex(c, l2, i2);
        // The anchor is whichever end the caret is not at, so the direction of the selection is
        // kept.
        c.select(caret == a ? b : a, caret);
    } else {
        c.setCaret(caret);
    }
    return c;
}

void applyCursorToEditor(QsciScintilla* editor, const TextCursor& cursor, bool textChanged)
{
    if (textChanged) {
        // Keep the line ending the document uses (its first line break), else the editor's.
        const QString old = editor->text();
        // For old text "a\r\nb" eol is "\r\n", for "a\nb" it is "\n"; a text with no break falls
        // back to the editor's EOL mode.
        const qsizetype br = old.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        QString eol;
        if (br >= 0)
            eol = old.mid(br, 2) == QStringLiteral("\r\n") ? QStringLiteral("\r\n") : old.mid(br, 1);
        else if (editor->eolMode() == QsciScintilla::EolUnix)
            eol = QStringLiteral("\n");
        else if (editor->eolMode() == QsciScintilla::EolMac)
            eol = QStringLiteral("\r");
        else
            eol = QStringLiteral("\r\n");
        QString text = cursor.text();
        if (eol != QStringLiteral("\r\n"))
            text.replace(QStringLiteral("\r\n"), eol);
        // The joined text has no final line break: the document keeps the one it had.
        if ((old.endsWith(u'\n') || old.endsWith(u'\r')) && !text.endsWith(eol))
            text += eol;
        editor->setText(text);
    }
    int cl = 0, ci = 0;
    lineIndexOfPosition(cursor, cursor.caret(), &cl, &ci);
    if (cursor.hasSelection()) {
        // setSelection puts the caret at its second pair, so the anchor goes first and the caret
        // end is kept.
        const qsizetype anchor = cursor.caret() == cursor.selectionEnd() ? cursor.selectionStart() : cursor.selectionEnd();
        int al = 0, ai = 0;
        lineIndexOfPosition(cursor, anchor, &al, &ai);
        editor->setSelection(al, ai, cl, ci);
    } else {
        editor->setCursorPosition(cl, ci);
    }
}

}  // namespace vx
