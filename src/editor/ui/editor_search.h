#pragma once
// The program's text search (editor/text_search.h) on an editor: the search runs over the
// document's text, so that a tab answers exactly as the same text does in Search In Files;
// what it finds is turned back into the document's byte positions to select or replace.

#include "app/ui/qsci_include.h"
#include "editor/text_search.h"
#include "editor/utf8_search.h"

#include <QByteArray>

#include <optional>

// An editor's document as text: its bytes read as UTF-8 (see vx::Utf8Text), with positions
// turned between the document's bytes and the text's UTF-16 units. Taken at one moment; it
// does not follow later edits.
class TDocumentText {
public:
    explicit TDocumentText(QsciScintilla* editor);

    const QString& text() const { return utf8_ ? view_->text() : latin1_; }
    // The text position of a byte position, and back. Cheap for positions in rising order.
    qsizetype toText(qsizetype bytePos) const;
    qsizetype toBytes(qsizetype textPos) const;

private:
    QByteArray bytes_;
    bool utf8_ = true;
    std::optional<vx::Utf8Text> view_;  // over bytes_
    QString latin1_;
};

namespace EditorSearch {

// One search as the Search button makes it: forwards from the end of the selection (the
// caret when nothing is selected), backwards up to its start. With `wrap`, a search that
// finds nothing is made once more from the start of the text. A match is selected (the caret
// on its far side in the search direction) and scrolled into view; a miss changes nothing.
bool Find(QsciScintilla* editor, const vx::TextSearch& search, bool wrap);

// Replace: the match one search finds from the start of the selection (from its end when
// searching backwards), so that a selected match is itself replaced. The caret goes past
// the new text in the search direction. False when nothing was found.
bool ReplaceNext(QsciScintilla* editor, const vx::TextSearch& search, const QString& with);

// Replace All as one undo step; returns the number of replacements.
int ReplaceAll(QsciScintilla* editor, const vx::TextSearch& search, const QString& with);

// The matches Replace All would take, as byte ranges of the document.
QList<vx::TextMatch> FindAll(QsciScintilla* editor, const vx::TextSearch& search);

}  // namespace EditorSearch
