#include "editor/ui/editor_search.h"

namespace {

// One message to the editor with two position arguments.
long send(QsciScintilla* e, unsigned int message, qsizetype w = 0, qsizetype l = 0)
{
    return e->SendScintilla(message, static_cast<unsigned long>(w), static_cast<long>(l));
}

long sendText(QsciScintilla* e, unsigned int message, const QByteArray& text)
{
    return e->SendScintilla(message, static_cast<unsigned long>(text.size()), text.constData());
}

}  // namespace

qsizetype TScintillaSearchTarget::length() const
{
    return send(editor_, QsciScintillaBase::SCI_GETLENGTH);
}

vx::TextMatch TScintillaSearchTarget::occurrence(const QString& pattern, bool matchCase, qsizetype from,
                                                 qsizetype to, bool backwards) const
{
    if (pattern.isEmpty() || from >= to)
        return {};
    const QByteArray bytes = pattern.toUtf8();
    send(editor_, QsciScintillaBase::SCI_SETSEARCHFLAGS, matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0);
    // A target running from its end to its start searches backwards.
    if (backwards)
        send(editor_, QsciScintillaBase::SCI_SETTARGETRANGE, to, from);
    else
        send(editor_, QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
    const long at = sendText(editor_, QsciScintillaBase::SCI_SEARCHINTARGET, bytes);
    if (at < 0)
        return {};
    const long end = send(editor_, QsciScintillaBase::SCI_GETTARGETEND);
    if (at < from || end > to)
        return {};
    return {qsizetype(at), qsizetype(end)};
}

QChar TScintillaSearchTarget::charBefore(qsizetype pos) const
{
    if (pos <= 0)
        return QChar();
    const QString s = editor_->text(int(previousPosition(pos)), int(pos));
    return s.isEmpty() ? QChar() : s.back();
}

QChar TScintillaSearchTarget::charAt(qsizetype pos) const
{
    if (pos >= length())
        return QChar();
    const QString s = editor_->text(int(pos), int(nextPosition(pos)));
    return s.isEmpty() ? QChar() : s.front();
}

qsizetype TScintillaSearchTarget::nextPosition(qsizetype pos) const
{
    return send(editor_, QsciScintillaBase::SCI_POSITIONAFTER, pos);
}

qsizetype TScintillaSearchTarget::previousPosition(qsizetype pos) const
{
    return send(editor_, QsciScintillaBase::SCI_POSITIONBEFORE, pos);
}

qsizetype TScintillaSearchTarget::replace(const vx::TextMatch& match, const QString& with)
{
    send(editor_, QsciScintillaBase::SCI_SETTARGETRANGE, match.start, match.end);
    return match.start + sendText(editor_, QsciScintillaBase::SCI_REPLACETARGET, with.toUtf8());
}

namespace {

struct Selection {
    qsizetype start = 0;
    qsizetype end = 0;
};

Selection selectionOf(QsciScintilla* e)
{
    return {send(e, QsciScintillaBase::SCI_GETSELECTIONSTART), send(e, QsciScintillaBase::SCI_GETSELECTIONEND)};
}

// Selects [start, end) with the caret at its start or end, and shows it.
void select(QsciScintilla* e, qsizetype start, qsizetype end, bool caretAtStart)
{
    const qsizetype anchor = caretAtStart ? end : start;
    const qsizetype caret = caretAtStart ? start : end;
    send(e, QsciScintillaBase::SCI_SETSEL, anchor, caret);
    send(e, QsciScintillaBase::SCI_SCROLLRANGE, anchor, caret);
}

}  // namespace

namespace EditorSearch {

bool Find(QsciScintilla* editor, const vx::TextSearch& search, bool wrap)
{
    if (!editor || search.isEmpty())
        return false;
    const TScintillaSearchTarget target(editor);
    const Selection sel = selectionOf(editor);
    const bool back = search.options().Backwards;
    vx::TextMatch m = search.find(target, back ? sel.start : sel.end, sel.start, sel.end);
    if (!m.found() && wrap)
        m = search.find(target, 0, sel.start, sel.end);
    if (!m.found())
        return false;
    select(editor, m.start, m.end, back);
    return true;
}

bool ReplaceNext(QsciScintilla* editor, const vx::TextSearch& search, const QString& with)
{
    if (!editor || editor->isReadOnly() || search.isEmpty())
        return false;
    TScintillaSearchTarget target(editor);
    const Selection sel = selectionOf(editor);
    const bool back = search.options().Backwards;
    editor->beginUndoAction();
    const vx::TextMatch m = search.replaceNext(target, with, back ? sel.end : sel.start, sel.start, sel.end);
    editor->endUndoAction();
    if (!m.found())
        return false;
    const qsizetype caret = back ? m.start : m.end;
    select(editor, caret, caret, false);
    return true;
}

int ReplaceAll(QsciScintilla* editor, const vx::TextSearch& search, const QString& with)
{
    if (!editor || editor->isReadOnly() || search.isEmpty())
        return 0;
    TScintillaSearchTarget target(editor);
    const Selection sel = selectionOf(editor);
    editor->beginUndoAction();
    const int count = search.replaceAll(target, with, sel.start, sel.end);
    editor->endUndoAction();
    return count;
}

}  // namespace EditorSearch
