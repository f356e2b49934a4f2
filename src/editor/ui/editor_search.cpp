#include "editor/ui/editor_search.h"

#include "platform/text_codec.h"

#include <algorithm>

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

// Bytes and UTF-16 units of the character at byte `i` (an invalid byte: one byte, one unit).
inline void stepAt(const char* s, qsizetype n, qsizetype i, int& bytes, int& units)
{
    if (static_cast<unsigned char>(s[i]) < 0x80) {
        bytes = 1;
        units = 1;
        return;
    }
    char32_t cp = 0;
    const int len = vx::utf8SequenceAt(s, n, i, &cp);
    bytes = len ? len : 1;
    units = len && cp >= 0x10000 ? 2 : 1;
}

}  // namespace

TDocumentText::TDocumentText(QsciScintilla* editor)
{
    const qsizetype length = send(editor, QsciScintillaBase::SCI_GETLENGTH);
    bytes_.resize(length);
    if (length > 0) {
        const auto* p =
            static_cast<const char*>(editor->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        if (p)
            std::copy(p, p + length, bytes_.data());
        else
            bytes_ = editor->text().toUtf8();
    }
    utf8_ = send(editor, QsciScintillaBase::SCI_GETCODEPAGE) == QsciScintillaBase::SC_CP_UTF8;
    if (!utf8_) {
        text_ = QString::fromLatin1(bytes_);
        return;
    }
    const char* s = bytes_.constData();
    const qsizetype n = bytes_.size();
    text_.reserve(n);
    for (qsizetype i = 0; i < n;) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            qsizetype j = i + 1;
            while (j < n && static_cast<unsigned char>(s[j]) < 0x80)
                ++j;
            text_.append(QLatin1StringView(s + i, j - i));
            i = j;
            continue;
        }
        char32_t cp = 0;
        const int len = vx::utf8SequenceAt(s, n, i, &cp);
        if (!len) {
            text_.append(QChar(QChar::ReplacementCharacter));
            ++i;
            continue;
        }
        text_.append(QChar::fromUcs4(cp));
        i += len;
    }
}

void TDocumentText::walkTo(bool byBytes, qsizetype target) const
{
    if ((byBytes ? atByte_ : atText_) > target) {
        atByte_ = 0;
        atText_ = 0;
    }
    const char* s = bytes_.constData();
    const qsizetype n = bytes_.size();
    int bytes = 0;
    int units = 0;
    while (atByte_ < n) {
        stepAt(s, n, atByte_, bytes, units);
        if ((byBytes ? atByte_ + bytes : atText_ + units) > target)
            break;
        atByte_ += bytes;
        atText_ += units;
    }
}

qsizetype TDocumentText::toText(qsizetype bytePos) const
{
    bytePos = std::clamp<qsizetype>(bytePos, 0, bytes_.size());
    if (!utf8_)
        return bytePos;
    walkTo(true, bytePos);
    return atText_;
}

qsizetype TDocumentText::toBytes(qsizetype textPos) const
{
    textPos = std::clamp<qsizetype>(textPos, 0, text_.size());
    if (!utf8_)
        return textPos;
    walkTo(false, textPos);
    return atByte_;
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

// The selection in text positions.
Selection textSelection(const TDocumentText& doc, const Selection& bytes)
{
    return {doc.toText(bytes.start), doc.toText(bytes.end)};
}

vx::TextMatch toBytes(const TDocumentText& doc, const vx::TextMatch& m)
{
    if (!m.found())
        return m;
    return {doc.toBytes(m.start), doc.toBytes(m.end)};
}

// Selects [start, end) with the caret at its start or end, and shows it.
void select(QsciScintilla* e, qsizetype start, qsizetype end, bool caretAtStart)
{
    const qsizetype anchor = caretAtStart ? end : start;
    const qsizetype caret = caretAtStart ? start : end;
    send(e, QsciScintillaBase::SCI_SETSEL, anchor, caret);
    send(e, QsciScintillaBase::SCI_SCROLLRANGE, anchor, caret);
}

// Replaces the byte range `m` of the document; returns where the new text ends.
qsizetype replaceBytes(QsciScintilla* e, const vx::TextMatch& m, const QString& with)
{
    send(e, QsciScintillaBase::SCI_SETTARGETRANGE, m.start, m.end);
    return m.start + sendText(e, QsciScintillaBase::SCI_REPLACETARGET, with.toUtf8());
}

}  // namespace

namespace EditorSearch {

bool Find(QsciScintilla* editor, const vx::TextSearch& search, bool wrap)
{
    if (!editor || search.isEmpty())
        return false;
    const TDocumentText doc(editor);
    const vx::PlainTextTarget target(doc.text());
    const Selection sel = textSelection(doc, selectionOf(editor));
    const bool back = search.options().Backwards;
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
    const TDocumentText doc(editor);
    const vx::PlainTextTarget target(doc.text());
    const Selection sel = textSelection(doc, selectionOf(editor));
    const bool back = search.options().Backwards;
    const vx::TextMatch m = toBytes(doc, search.find(target, back ? sel.end : sel.start, sel.start, sel.end));
    if (!m.found())
        return false;
    editor->beginUndoAction();
    const qsizetype end = replaceBytes(editor, m, with);
    editor->endUndoAction();
    const qsizetype caret = back ? m.start : end;
    select(editor, caret, caret, false);
    return true;
}

QList<vx::TextMatch> FindAll(QsciScintilla* editor, const vx::TextSearch& search)
{
    QList<vx::TextMatch> out;
    if (!editor || search.isEmpty())
        return out;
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
    const QList<vx::TextMatch> matches = FindAll(editor, search);
    if (matches.isEmpty())
        return 0;
    editor->beginUndoAction();
    // From the last to the first: what lies before a replacement never moves.
    for (auto it = matches.crbegin(); it != matches.crend(); ++it)
        replaceBytes(editor, *it, with);
    editor->endUndoAction();
    return int(matches.size());
}

}  // namespace EditorSearch
