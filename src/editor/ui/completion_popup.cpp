/*
 * Keeps a list of completion words and, on Ctrl+Space, takes the word before the caret as the
 * typed prefix and has the editor component show the entries that begin with it, ignoring letter
 * case. It serves one editor at a time: SetEditor moves the event filter and the update-signal
 * connection to that editor and configures the component's list there. While the list is open,
 * typing or deleting filters it again through the signal, and Left and Right move the caret one
 * character and filter again. wordStart_ is the byte position where the typed word begins, and
 * shownFilter_ is the text last filtered by.
 */
#include "editor/ui/completion_popup.h"

#include "analysis/daedalus_text.h"
#include "editor/daedalus_lexer.h"
#include "editor/editor_events.h"
#include "editor/ui/code_editor.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// Goes between the entries of the list handed to the component; it must match the separator set in
// SetEditor.
constexpr char kSeparator = '\n';

}  // namespace

TCompletionPopup::TCompletionPopup(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("SynCompletion1"));
}

void TCompletionPopup::SetEditor(TCodeEditor* editor)
{
    if (editor_ == editor)
        return;
    // An open list is cancelled before the old editor is left, since nothing would filter it any
    // more.
    if (editor_) {
        if (IsActive())
            editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        editor_->removeEventFilter(this);
    }
    if (editor_)
        disconnect(editor_, &QsciScintillaBase::SCN_UPDATEUI, this, nullptr);
    editor_ = editor;
    if (editor_) {
        editor_->installEventFilter(this);
        // Typing or deleting while the list is open filters it again.
        connect(editor_, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
            // A negative wordStart_ means no list was opened through Execute yet.
            if (!IsActive() || wordStart_ < 0)
                return;
            const int caret = int(editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
            // Filtering runs again only when the typed text differs from the last filter. Typing
            // "i" after "Pr" gives "Pri", which is not "Pr", so show(3) runs. A caret moved before
            // the word start is ignored.
            if (caret >= wordStart_ && editor_->text(wordStart_, caret) != shownFilter_)
                show(caret - wordStart_);
        });
        // Case is ignored so the component's own selection in the list agrees with Matching.
        editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1);
        editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, VisibleRows);
        editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, int(kSeparator));
        // The list comes filtered and in its own order (case-insensitive alphabetical).
        editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, QsciScintillaBase::SC_ORDER_CUSTOM);
        // The list stays open when nothing in it matches and when the caret reaches the word
        // start, and accepting an entry keeps the rest of the word after the caret.
        editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETAUTOHIDE, 0);
        editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETCANCELATSTART, 0);
        editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETDROPRESTOFWORD, 0);
        // About 262 pixels wide, given in characters of the editor's font.
        const int charWidth = qMax(1, QFontMetrics(editor_->font()).averageCharWidth());
        editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCSETMAXWIDTH, qMax(10, PopupWidth / charWidth));
    }
}

void TCompletionPopup::SetWords(const QStringList& words)
{
    // Empty entries are dropped; duplicates and the given order are kept.
    words_.clear();
    for (const QString& w : words)
        if (!w.isEmpty())
            words_.append(w);
}

QStringList TCompletionPopup::Matching(const QString& typed) const
{
    // An empty prefix offers the whole list, for example after Ctrl+Space following a space.
    if (typed.isEmpty())
        return words_;
    QStringList out;
    for (const QString& w : words_)
        if (w.startsWith(typed, Qt::CaseInsensitive))
            out.append(w);
    return out;
}

void TCompletionPopup::LoadWords(const QString& dataFolder)
{
    SetWords(vx::readWordListFile(dataFolder + QStringLiteral("daedalus_completion.txt")));
}

bool TCompletionPopup::IsActive() const
{
    return editor_ && editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE);
}

QString TCompletionPopup::CurrentString() const
{
    if (!IsActive())
        return {};
    const int caret = int(editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    // Empty when nothing is typed yet or the caret lies before the word start.
    if (wordStart_ < 0 || caret <= wordStart_)
        return {};
    return editor_->text(wordStart_, caret);
}

void TCompletionPopup::Execute()
{
    if (!editor_ || words_.isEmpty())
        return;
    // The word before the caret (by the script language's word rule) is what was typed so far.
    const int caret = int(editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const int line = int(editor_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    const int lineStart = int(editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    const QString before = editor_->text(lineStart, caret);
    // The component counts positions in bytes, so the word's length is taken in UTF-8. For "x =
    // Grü" the word is 3 characters but 4 bytes, so wordStart_ = caret - 4.
    const qsizetype start = vx::wordStartBefore(before, before.size());
    const int n = int(before.mid(start).toUtf8().size());
    wordStart_ = caret - n;
    show(n);
}

void TCompletionPopup::show(int typedLength)
{
    // The engine places its list on the screen under the caret and does not cope with a caret
    // that lies on no screen (a window partly outside the desktop): no list then.
    const int caret = int(editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const QPoint p(int(editor_->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, caret)),
                   int(editor_->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, caret)));
    if (!QGuiApplication::screenAt(editor_->viewport()->mapToGlobal(p)))
        return;
    // Only the entries that begin with what was typed, letter case ignored.
    shownFilter_ = editor_->text(wordStart_, wordStart_ + typedLength);
    const QStringList matching = Matching(shownFilter_);
    if (matching.isEmpty())
        return;  // nothing to offer: an open list stays as it was, none is opened
    const QByteArray list = matching.join(QLatin1Char(kSeparator)).toUtf8();
    // typedLength tells the component how many bytes before the caret a chosen entry replaces.
    editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, typedLength, list.constData());
}

void TCompletionPopup::SynCompletion1KeyNextChar()
{
    if (!IsActive())
        return;
    const int caret = int(editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const int line = int(editor_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    const int lineStart = int(editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    const int lineEnd = int(editor_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
    const auto* raw = reinterpret_cast<const char*>(
        editor_->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, lineStart, long(lineEnd - lineStart)));
    // A null pointer counts as an empty line, so no character length is found and nothing moves.
    const QByteArrayView lineBytes(raw ? raw : "", raw ? lineEnd - lineStart : 0);
    // The byte length of the character at the caret keeps the caret from landing inside a
    // multi-byte character. At the end of the line the length is not positive.
    const int len = vx::Utf8CharLengthAt(lineBytes, caret - lineStart);
    if (len <= 0)
        return;
    editor_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, caret + len);
    // The prefix grows by the character passed over, and the list is filtered by it.
    show(caret + len - wordStart_);
}

void TCompletionPopup::SynCompletion1KeyPrevChar()
{
    if (!IsActive())
        return;
    const int caret = int(editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    if (caret <= wordStart_)
        return;  // nothing typed: the popup stays as it is
    // This steps back a whole character, not one byte.
    const int prev = int(editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, caret));
    editor_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, prev);
    show(prev - wordStart_);
}

bool TCompletionPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Modifiers other than these four, such as the keypad flag on keypad arrows, are masked
        // out so that those keys count as plain.
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_Space && mods == Qt::ControlModifier) {
            Execute();
            // The key is consumed so the editor does not insert a space.
            return true;
        }
        // Arrows are taken only while the list is open and without modifiers; Shift+arrow still
        // selects.
        if (IsActive() && mods == Qt::NoModifier) {
            if (key->key() == Qt::Key_Right) {
                SynCompletion1KeyNextChar();
                return true;
            }
            if (key->key() == Qt::Key_Left) {
                SynCompletion1KeyPrevChar();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
