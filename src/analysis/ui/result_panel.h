#pragma once
// The result list at the bottom of the editor area (Panel36): the read-only pane SynEdit1
// showing the lines of a vx::ResultList, whose SyntaxItems say which file and line a double
// click on a line opens, and the buttons Re-Check, Advanced and Close beside it (Panel37).
//
// It takes the frame's Panel36 / SynEdit1 / Button306 / Button308 / Button309 when the main
// window has them, and makes them itself otherwise.

#include "analysis/syntax_check.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>

class QDockWidget;
class QTimer;
class QPushButton;
class QWidget;
class QsciScintilla;
class TForm1;

class TResultPanel : public QObject {
    Q_OBJECT
public:
    explicit TResultPanel(TForm1* form);

    vx::ResultList& Results() { return results_; }
    const vx::TSyntaxItems& SyntaxItems() const { return results_.items(); }

    // Shows the lines added to Results() since the last call (or all of them after a clear)
    // and, with `repaintNow`, paints the pane at once (work that blocks the event loop). A
    // list of very many lines (a search with a million hits) goes into the pane a slice at a
    // time: the first one now, the others as the event loop turns, each with its marks.
    void Sync(bool repaintNow = false);
    // Whether the pane shows every line of Results(), each occurrence of the highlighted text
    // marked.
    bool AllShown() const;
    // Shows a line that is not part of the list (the progress line of a check) and paints it.
    void ShowTransientLine(const QString& text);
    // Marks every occurrence of `text` (letter case ignored) on the background `colour`, until
    // the list is cleared; an empty text marks nothing.
    void HighlightAll(const QString& text, const QColor& colour);
    // Byte ranges (start, length) of the marks, for tests.
    QList<QPair<int, int>> HighlightRanges() const;

    bool IsShown() const;
    void SetShown(bool shown);
    // Shows the panel when it is hidden, as every check does.
    void EnsureShown();

    // The file and line of result line `line` (0-based); Line -1 when it is no link.
    vx::TSyntaxItem ItemOfLine(int line) const;

    // Writes the summary lines of the list again in the interface's language (the main
    // window's language switch reaches the panel through this).
    void SetTexts();

    QWidget* Panel36 = nullptr;
    QWidget* Panel37 = nullptr;
    QsciScintilla* SynEdit1 = nullptr;
    QPushButton* Button306 = nullptr;  // Close
    QPushButton* Button308 = nullptr;  // Re-Check
    QPushButton* Button309 = nullptr;  // Advanced

Q_SIGNALS:
    // A double click on result line `line` (0-based).
    void lineDoubleClicked(int line);
    // The Advanced button, when the panel made it (the frame binds its own).
    void advancedRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(TForm1* form);
    void setPaneText(const QString& text);
    // One slice of the lines not shown yet, and of the marks not made yet.
    void showSlice();
    void markSlice();
    // Puts `text` in place of the bytes [from, to) of the pane, quietly where the pane is one
    // of ours (see TCodeEditor::ReplaceBytesQuietly); the bytes it took.
    qsizetype replaceBytes(qsizetype from, qsizetype to, const QString& text);
    // One slice of the lines whose words are written again after a language switch, in place.
    void rewriteSlice();
    // Marks the highlighted text in the bytes [from, to) of the pane (whole lines).
    void markBytes(qsizetype from, qsizetype to);
    void continueLater();
    // The end of a slice of the list's lines from `from` (at most `limit`), and the start of
    // one that ends at `to` (at least `limit`).
    qsizetype sliceEnd(qsizetype from, qsizetype limit) const;
    qsizetype sliceStart(qsizetype to, qsizetype limit) const;

    vx::ResultList results_;
    QDockWidget* ownDock_ = nullptr;  // set when the panel was made here
    bool sizedOnce_ = false;          // the first showing gave the list its height
    qsizetype shownLines_ = 0;  // lines of the pane
    qsizetype headLines_ = 0;   // of them, the first lines of the list
    qsizetype tailFrom_ = 0;    // the line of the list the rest begin with
    quint64 shownGeneration_ = ~quint64(0);
    QString highlight_;
    quint64 highlightGeneration_ = 0;
    qsizetype markedTo_ = 0;  // bytes of the pane looked at for the highlighted text
    // After a language switch: the next line of the pane to write again, and how many are left
    // (from the first line shown to the end, then from the top).
    qsizetype rewriteNext_ = 0;
    qsizetype rewriteLeft_ = 0;
    QTimer* slices_ = nullptr;
};
