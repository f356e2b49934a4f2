#pragma once
// The program's text search (editor/text_search.h) on an editor: candidates come from the
// editor's own target search, the whole-word rule and where a search looks are the search
// core's. Positions are the document's bytes.

#include "app/ui/qsci_include.h"
#include "editor/text_search.h"

// An editor's document as a search target.
class TScintillaSearchTarget : public vx::SearchTarget {
public:
    explicit TScintillaSearchTarget(QsciScintilla* editor) : editor_(editor) {}

    qsizetype length() const override;
    vx::TextMatch occurrence(const QString& pattern, bool matchCase, qsizetype from, qsizetype to,
                             bool backwards) const override;
    QChar charBefore(qsizetype pos) const override;
    QChar charAt(qsizetype pos) const override;
    qsizetype nextPosition(qsizetype pos) const override;
    qsizetype previousPosition(qsizetype pos) const override;
    qsizetype replace(const vx::TextMatch& match, const QString& with) override;

private:
    QsciScintilla* editor_;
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

}  // namespace EditorSearch
