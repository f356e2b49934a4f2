/*
 * Runs the program's text search against a QsciScintilla document and turns what it finds into
 * byte-position selections or replacements. For a UTF-8 document, Find and ReplaceNext search the
 * document's own bytes in place through vx::findInUtf8. Otherwise, and always for FindAll, a
 * TDocumentText snapshot is taken, the search runs over its QString, and matches are mapped back
 * to byte positions. The snapshot does not follow edits, so ReplaceAll collects every match first
 * and then replaces from the last match to the first, which keeps the earlier byte ranges valid.
 */
#include "editor/ui/editor_search.h"

#include "platform/text_codec.h"

#include <algorithm>

namespace {

// One message to the editor with two position arguments.
long send(QsciScintilla* e, unsigned int message, qsizetype w = 0, qsizetype l = 0)
{
    // The casts choose the SendScintilla overload that takes two integer arguments.
    return e->SendScintilla(message, static_cast<unsigned long>(w), static_cast<long>(l));
}

long sendText(QsciScintilla* e, unsigned int message, const QByteArray& text)
{
    // The byte length goes as wParam and the data pointer as lParam. For SCI_REPLACETARGET the
    // result is the replacement's length in bytes.
    return e->SendScintilla(message, static_cast<unsigned long>(text.size()), text.constData());
}


// The document's bytes: a UTF-8 editor's without a copy.
QByteArrayView documentBytes(QsciScintilla* e)
{
    // An empty document gives an empty view without asking for the buffer pointer.
    const qsizetype length = send(e, QsciScintillaBase::SCI_GETLENGTH);
    if (length <= 0)
        return {};
    // The pointer is Scintilla's own contiguous buffer, so the view is valid only until the next
    // edit. A null pointer also gives an empty view.
    const auto* p = static_cast<const char*>(e->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return p ? QByteArrayView(p, length) : QByteArrayView();
}

bool isUtf8Document(QsciScintilla* e)
{
    // Only code page SC_CP_UTF8 counts as UTF-8; any other code page takes the Latin-1 path in
    // TDocumentText.
    return send(e, QsciScintillaBase::SCI_GETCODEPAGE) == QsciScintillaBase::SC_CP_UTF8;
}

}  // namespace

TDocumentText::TDocumentText(QsciScintilla* editor)
{
    const qsizetype length = send(editor, QsciScintillaBase::SCI_GETLENGTH);
    const QByteArrayView doc = documentBytes(editor);
    // The buffer's bytes are copied when the view covers the whole length. Otherwise the text is
    // taken through the editor and encoded as UTF-8. An empty document gives 0 == 0 and empty
    // bytes.
    bytes_ = doc.size() == length ? doc.toByteArray() : editor->text().toUtf8();
    utf8_ = isUtf8Document(editor);
    // In a non-UTF-8 document each byte is one Latin-1 character, so text and byte positions are
    // the same number.
    if (utf8_)
        view_.emplace(bytes_);
    else
        latin1_ = QString::fromLatin1(bytes_);
}

qsizetype TDocumentText::toText(qsizetype bytePos) const
{
    // On the Latin-1 path a position is only clamped: with 10 bytes, 12 gives 10 and -3 gives 0.
    return utf8_ ? view_->toText(bytePos) : std::clamp<qsizetype>(bytePos, 0, bytes_.size());
}

qsizetype TDocumentText::toBytes(qsizetype textPos) const
{
    return utf8_ ? view_->toBytes(textPos) : std::clamp<qsizetype>(textPos, 0, bytes_.size());
}

namespace {

struct Selection {
    qsizetype start = 0;
    qsizetype end = 0;
};

Selection selectionOf(QsciScintilla* e)
{
    // When nothing is selected, both ends are the caret position, in bytes.
    return {send(e, QsciScintillaBase::SCI_GETSELECTIONSTART), send(e, QsciScintillaBase::SCI_GETSELECTIONEND)};
}

// The selection in text positions.
Selection textSelection(const TDocumentText& doc, const Selection& bytes)
{
    return {doc.toText(bytes.start), doc.toText(bytes.end)};
}

vx::TextMatch toBytes(const TDocumentText& doc, const vx::TextMatch& m)
{
    // A miss is returned as it is, so found() stays false after the conversion.
    if (!m.found())
        return m;
    return {doc.toBytes(m.start), doc.toBytes(m.end)};
}

// Selects [start, end) with the caret at its start or end, and shows it.
void select(QsciScintilla* e, qsizetype start, qsizetype end, bool caretAtStart)
{
    // With caretAtStart, a match at 10..15 gets anchor 15 and caret 10. A following backward
    // search then starts before the match instead of finding it again.
    const qsizetype anchor = caretAtStart ? end : start;
    const qsizetype caret = caretAtStart ? start : end;
    send(e, QsciScintillaBase::SCI_SETSEL, anchor, caret);
    // Scrolls so that the range from anchor to caret is in view.
    send(e, QsciScintillaBase::SCI_SCROLLRANGE, anchor, caret);
}

// Replaces the byte range `m` of the document; returns where the new text ends.
qsizetype replaceBytes(QsciScintilla* e, const vx::TextMatch& m, const QString& with)
{
    send(e, QsciScintillaBase::SCI_SETTARGETRANGE, m.start, m.end);
    // The target must be set before the replacement. Start plus the returned byte length is the
    // new end: replacing 5..8 with "hello" gives 10.
    return m.start + sendText(e, QsciScintillaBase::SCI_REPLACETARGET, with.toUtf8());
}

}  // namespace

namespace EditorSearch {

bool Find(QsciScintilla* editor, const vx::TextSearch& search, bool wrap)
{
    if (!editor || search.isEmpty())
        return false;
    const bool back = search.options().Backwards;
    if (isUtf8Document(editor)) {
        // Over the document's own bytes, a window at a time: a large text is not copied.
        const QByteArrayView bytes = documentBytes(editor);
        const Selection sel = selectionOf(editor);
        // Forwards starts at the selection's end and backwards at its start; the selection's
        // bounds are passed along as well.
        vx::TextMatch m = vx::findInUtf8(search, bytes, back ? sel.start : sel.end, sel.start, sel.end);
        if (!m.found() && wrap)
            m = vx::findInUtf8(search, bytes, 0, sel.start, sel.end);
        if (!m.found())
            return false;
        select(editor, m.start, m.end, back);
        return true;
    }
    // This path copies the whole text once and works in UTF-16 positions until the match is
    // converted.
    const TDocumentText doc(editor);
    const vx::PlainTextTarget target(doc.text());
    const Selection sel = textSelection(doc, selectionOf(editor));
    vx::TextMatch m = search.find(target, back ? sel.start : sel.end, sel.start, sel.end);
    if (!m.found() && wrap)
        m = search.find(target, 0, sel.start, sel.end);
    if (!m.found())
        return false;
    m = toBytes(doc, m);
    select(editor, m.start, m.end, back);
    return true;
}

bool ReplaceNext(QsciScintilla* editor, const vx::TextSearch& search, const QString& with)
{
    if (!editor || editor->isReadOnly() || search.isEmpty())
        return false;
    const bool back = search.options().Backwards;
    vx::TextMatch m;
    if (isUtf8Document(editor)) {
        const Selection sel = selectionOf(editor);
        // Here forwards starts at the selection's start and backwards at its end, so a selected
        // match is the one found and replaced.
        m = vx::findInUtf8(search, documentBytes(editor), back ? sel.end : sel.start, sel.start, sel.end);
    } else {
        const TDocumentText doc(editor);
        const vx::PlainTextTarget target(doc.text());
        const Selection sel = textSelection(doc, selectionOf(editor));
        m = toBytes(doc, search.find(target, back ? sel.end : sel.start, sel.start, sel.end));
    }
    if (!m.found())
        return false;
    // The undo bracket makes the replacement a single undo step.
    editor->beginUndoAction();
    const qsizetype end = replaceBytes(editor, m, with);
    editor->endUndoAction();
    // The caret lands after the new text going forwards and at the match's start going backwards,
    // with nothing left selected.
    const qsizetype caret = back ? m.start : end;
    select(editor, caret, caret, false);
    return true;
}

QList<vx::TextMatch> FindAll(QsciScintilla* editor, const vx::TextSearch& search)
{
    QList<vx::TextMatch> out;
    if (!editor || search.isEmpty())
        return out;
    // FindAll always uses the snapshot, also for UTF-8 documents, so the converted positions come
    // from one walk in rising order.
    const TDocumentText doc(editor);
    const vx::PlainTextTarget target(doc.text());
    const Selection sel = textSelection(doc, selectionOf(editor));
    out = search.findAll(target, sel.start, sel.end);
    for (vx::TextMatch& m : out)  // in rising order: one walk over the document
        m = toBytes(doc, m);
    return out;
}

int ReplaceAll(QsciScintilla* editor, const vx::TextSearch& search, const QString& with)
{
    if (!editor || editor->isReadOnly() || search.isEmpty())
        return 0;
    // These are byte ranges of the document as it is now, taken before any edit.
    const QList<vx::TextMatch> matches = FindAll(editor, search);
    if (matches.isEmpty())
        return 0;
    editor->beginUndoAction();
    // From the last to the first: what lies before a replacement never moves.
    for (auto it = matches.crbegin(); it != matches.crend(); ++it)
        replaceBytes(editor, *it, with);
    editor->endUndoAction();
    // The count is the number of matches found, not a check of each replacement's result.
    return int(matches.size());
}

}  // namespace EditorSearch
