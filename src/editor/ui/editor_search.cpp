#include "editor/ui/editor_search.h"

#include <algorithm>

qsizetype TScintillaSearchTarget::length() const
{
    return editor_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

vx::TextMatch TScintillaSearchTarget::occurrence(const QString& pattern, bool matchCase, qsizetype from,
                                                 qsizetype to, bool backwards) const
{
    if (pattern.isEmpty() || from >= to)
        return {};
    const QByteArray bytes = pattern.toUtf8();
    editor_->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS,
                           matchCase ? static_cast<unsigned long>(QsciScintillaBase::SCFIND_MATCHCASE) : 0UL);
    // A target running from its end to its start searches backwards.
    if (backwards)
        editor_->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(to), static_cast<long>(from));
    else
        editor_->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), static_cast<long>(to));
    const long at = editor_->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, static_cast<unsigned long>(bytes.size()),
                                           bytes.constData());
    if (at < 0)
        return {};
    const long end = editor_->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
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
    return editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
}

qsizetype TScintillaSearchTarget::previousPosition(qsizetype pos) const
{
    return editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<unsigned long>(pos));
}

qsizetype TScintillaSearchTarget::replace(const vx::TextMatch& match, const QString& with)
{
    const QByteArray bytes = with.toUtf8();
    editor_->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(match.start), static_cast<long>(match.end));
    const long written = editor_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                                                static_cast<unsigned long>(bytes.size()), bytes.constData());
    return match.start + written;
}

namespace {

struct Selection {
    qsizetype start = 0;
    qsizetype end = 0;
};

Selection selectionOf(QsciScintilla* e)
{
    return {qsizetype(e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)),
            qsizetype(e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND))};
}

// Selects [start, end) with the caret at `caret`'s end of it, and shows it.
void select(QsciScintilla* e, qsizetype start, qsizetype end, bool caretAtStart)
{
    const qsizetype anchor = caretAtStart ? end : start;
    const qsizetype caret = caretAtStart ? start : end;
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
    e->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(anchor), static_cast<long>(caret));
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
