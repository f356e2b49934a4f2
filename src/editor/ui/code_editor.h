#pragma once
// The script editor of one tab: QScintilla configured for the dark editor look, with a
// margin that marks the lines changed since the file was loaded, the program's own name
// highlighted wherever it occurs, and the word under the caret highlighted throughout.

#include "analysis/spell_lexer.h"
#include "app/ui/qsci_include.h"

#include <QByteArrayView>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>
#include <memory>

class QMenu;
class QTimer;
class TCodeEditor;
class SciLoader;

// The font family the editors use for a stored font name: the name when the system has that
// font, else the system's monospace font.
QString EditorFontFamily(const QString& requested);

// The bytes [from, to) of an editor's UTF-8 text, read without moving the gap the editor
// component keeps in its buffer where it was last changed (moving it shifts all the text
// between, which far down a large text takes longer than the edit itself): in place when the
// range lies on one side of the gap, else copied into `copy`. Valid until the text or `copy`
// changes.
QByteArrayView EditorTextBytes(const QsciScintillaBase* editor, qint64 from, qint64 to, QByteArray& copy);
// The same bytes as an array of their own (null when the editor gives none), read the same way.
QByteArray EditorTextCopy(const QsciScintillaBase* editor, qint64 from, qint64 to);

// The spell-error markup of one editor: the words to underline and how strongly. The
// spell checker fills it; it lives as long as its editor.
class TSpellMarkup : public QObject {
    Q_OBJECT
public:
    explicit TSpellMarkup(TCodeEditor* editor);
    TCodeEditor* Editor() const { return editor_; }
    int Indicator() const;          // the editor's indicator that draws the markup
    // The misspelled words of the last check, and the same as the marks look for them.
    const QStringList& Words() const { return words_; }
    const vx::SpellTerms& Terms() const { return terms_; }
    void SetWords(const QStringList& words);
    // `terms` are those of `words`, made already (a large check makes them as it goes).
    void SetWords(QStringList words, vx::SpellTerms terms);
    bool SuperGlow = false;         // strong look instead of a plain squiggle

private:
    TCodeEditor* editor_;
    QStringList words_;
    vx::SpellTerms terms_;
};

class TCodeEditor : public QsciScintilla {
    Q_OBJECT
public:
    // Margins, markers and indicators of every tab editor.
    enum : int {
        MarginMarks = 0,
        MarginNumbers = 1,
        MarginChanges = 2,
        MarkerChanged = 20,          // the changed-lines mark
        IndicatorOwnName = 8,        // the program's name: background box
        IndicatorOwnNameText = 9,    // the program's name: text colour
        IndicatorWordFill = 10,      // word under the caret: filled box
        IndicatorWordFrame = 11,     // word under the caret: frame
        IndicatorSpell = 12,         // spell-check markup: squiggle, or the box of the strong look
        IndicatorSpellText = 13,     // spell-check markup: text colour of the strong look
        IndicatorSpellFrame = 14,    // spell-check markup: frame of the strong look
    };

    explicit TCodeEditor(QWidget* parent = nullptr);
    ~TCodeEditor() override;

    // Colours, font and size from the settings (also called when the editor settings change).
    void ApplySettings();
    // The line-number margin measured again for its font, after the font of the numbers was
    // changed outside ApplySettings. The margin follows the line count and the zoom itself.
    void FitLineNumbers();

    // A read-only pane that the program writes into (result lists, problem lists): no gutter
    // (line numbers only when `lineNumbers`), no changed-lines marks for what is written, and a
    // caret line in a shade of the pane's own background.
    void UseAsOutputPane(bool lineNumbers = false);
    // Background and text colour of the pane (the editors' colour scheme); the caret line of an
    // output pane follows them.
    void SetPaneColours(const QColor& background, const QColor& text);

    // Replaces the whole text as a file load does: no change marks, no change signal, no
    // undo history; the line ending follows the text's first line break (CR LF when it has none).
    void setTextSilently(const QString& text);
    // The same for a text handed over in pieces of UTF-8 (a file read block by block): the
    // pieces fill a document of their own, which takes the place of the editor's at the end;
    // until then the editor shows what it showed. `expected` is about how many bytes the text
    // will hold; a piece with `keep` 0 starts the text over. False when the memory ran out.
    void LoadBegin(qint64 expected);
    bool LoadAppend(qint64 keep, QByteArrayView utf8);
    bool LoadEnd(EolMode eol);
    // Test seam: told, on the thread that loads, whenever an editor makes room for a text that
    // it is about to be given (with the bytes it expects). An empty function removes it.
    static void setLoadRoomObserverForTesting(std::function<void(qint64 expected)> observer);
    // Drops what a load that will not end was given: the editor keeps what it shows.
    void LoadCancel();
    // Replaces the bytes [from, to) of an output pane's text with `bytes` (in the document's
    // encoding), without an undo step, change marks or the editor component's notices of the
    // change (to assistive tools, each of which counts the characters of all the text before
    // `from`, and to its signals; contentChanged is raised): for a pane that takes or rewrites
    // a large text in slices. Caret, anchor and view stay with their text.
    void ReplaceBytesQuietly(qint64 from, qint64 to, QByteArrayView bytes);
    // Replaces the whole text as an edit: one undo step, change marks and signals as typing gives.
    void ReplaceAllText(const QString& text);
    // Takes a new whole text as one undo step that replaces only the part that differs, so
    // that the caret stays with its text and the view does not scroll. Nothing when the text
    // is the same. Undo and redo of the step keep caret and view as well: the step was not
    // typed where the caret is.
    void ReplaceChangedPart(const QString& text);
    // ReplaceChangedPart together with a change of state kept outside the text (the code page
    // a tab writes in), in the same undo step: `undo` runs when the step is undone and `redo`
    // when it is done again, so that the state always goes with the text. The step is made
    // also when the text stays the same.
    void ReplaceChangedPartWithState(const QString& text, std::function<void()> undo, std::function<void()> redo);
    bool IsLoading() const { return loading_ > 0; }
    // The line ending text read from a file asks for: CR LF when it has any, else LF, else
    // CR, else CR LF.
    static EolMode EolModeOf(const QString& text);

    // setModified(false) marks the text as it stands as the saved one (the undo stack's save
    // point); undo and redo that come back to it raise modificationChanged(false), and
    // AtSavedText() is true there. A text set with setText has no saved state in the undo
    // stack: AtSavedText() stays false until the next setModified(false).
    void setModified(bool m) override;
    void setText(const QString& text) override;
    bool AtSavedText() const;
    // The whole text. Right after setTextSilently it is the very text that was given (not
    // decoded from the document again) until the text changes or the program goes back to
    // waiting for input: what runs when a file opens reads it several times over.
    QString text() const;
    using QsciScintilla::text;
    // The document's own UTF-8 bytes, without a copy; valid until the text changes.
    QByteArrayView Utf8Text() const;
    // The text as it stands, held for a save that writes it: while it is held the document is
    // read-only (no typing, no change through the editor component's messages; the program's
    // own steps that change a tab wait for the save) and lives on even where another document
    // takes its place in the editor, so that its UTF-8 stays where it is, as it is, until the
    // hold goes (a thread may read it meanwhile). Holds may nest. The component's convenience
    // calls (insert, append, setText) lift read-only for their own change: not while held.
    class TextHold {
    public:
        ~TextHold();
        TextHold(const TextHold&) = delete;
        TextHold& operator=(const TextHold&) = delete;
        QByteArrayView Utf8() const { return utf8_; }

    private:
        friend class TCodeEditor;
        TextHold() = default;
        QPointer<TCodeEditor> editor_;
        void* document_ = nullptr;
        bool wasReadOnly_ = false;
        QByteArrayView utf8_;
    };
    std::unique_ptr<TextHold> HoldText();
    // The component's own changes, refused while the text is held.
    void insert(const QString& text) override;
    void insertAt(const QString& text, int line, int index) override;
    void append(const QString& text) override;
    void clear() override;

    // Undo and redo; a step taken by ReplaceChangedPart keeps caret, selection and view.
    void undo() override;
    void redo() override;

    // The document's line ending as text ("\r\n", "\n" or "\r").
    QString LineEnding() const;

    // Lines that carry the changed-lines mark (0-based).
    QList<int> ChangedLines() const;
    void ClearChangeMarks();

    // Text of the word highlighted under the caret (empty for none). It is marked on the lines
    // shown, and on those that come into view.
    QString CaretWord() const { return caretWord_; }
    // Recomputes the caret-word highlight now instead of after its delay.
    void UpdateCaretWordNow();

    // Byte positions of the ranges drawn by an indicator, as (start, length) pairs.
    QList<QPair<int, int>> IndicatorRanges(int indicator) const;

    // The popup menu shown on a right click (the editor's own one when none is set).
    void SetPopupMenu(QMenu* menu) { popup_ = menu; }

    TSpellMarkup* SpellChecker() const { return spell_; }

Q_SIGNALS:
    // The text changed through editing (not through setTextSilently).
    void contentChanged();
    // Caret or selection moved.
    void statusChanged();
    // Ctrl + left click on a position.
    void linkClicked(int line, int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Files dragged from a file manager are left to the main window, which opens them; the
    // editor would otherwise insert their paths as text.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void onModified(int position, int modificationType, const char* text, int length, int linesAdded, int line,
                    int foldNow, int foldPrev, int token, int annotationLinesAdded);
    // The program's name is marked throughout on a new text, and after edits only around what
    // they changed.
    void updateOwnName();
    void noteOwnNameChange(qint64 position, qint64 length, bool inserted);
    void updateOwnNameChanged();
    void markOwnName(qint64 from, qint64 to, bool capped);
    void markCaretWord();
    // Past a size the text is offered to assistive tools without the caret's character count.
    void followTextSize();
    void clearIndicator(int indicator);
    // The line-number margin as wide as the largest line number needs: measured only when the
    // number of its digits changes.
    void fitLineNumbers();
    // The changed-lines marks: runs [first, end) of lines, in rising order, apart from each
    // other. They are kept here and painted over the changes margin rather than given to the
    // editor component as markers, whose first one makes it a table with an entry for every
    // line of the text (tens of megabytes for a large script).
    void markChanged(int first, int last);
    // `count` unmarked lines come in before line `at`; a negative count takes lines [at, at -
    // count) away with their marks.
    void moveChangeMarks(int at, int count);
    bool lineChanged(int line) const;
    // Repaints the strip of lines [first, last] (-1: from the top, to the bottom).
    void updateChangesMargin(int first, int last);
    void undoOrRedo(bool redo);
    void adoptLineEnding(const QString& text);
    void keepGivenText(const QString& text);
    // The document shown is held for a save (HoldText).
    bool textHeld();

    struct StateChange {
        std::function<void()> undo, redo;
    };
    QHash<int, StateChange> stateChanges_;  // by the token of their step in the undo history
    int lastStateToken_ = 0;
    int loading_ = 0;
    bool plainAccessible_ = false;
    bool savedPointKnown_ = false;  // the undo stack's save point is a saved text
    // While an undo or redo runs: caret and anchor as the text moves, whether it is a step of
    // ReplaceChangedPart.
    struct UndoWatch {
        long caret = 0, anchor = 0;
        bool ownStep = false;
    };
    UndoWatch* undoWatch_ = nullptr;
    std::vector<std::pair<int, int>> changedRuns_;
    bool outputPane_ = false;
    bool lineNumbers_ = true;
    int numberDigits_ = 0;  // the digits the line-number margin has room for; 0: measure again
    QMenu* popup_ = nullptr;
    QTimer* wordTimer_ = nullptr;
    QTimer* nameTimer_ = nullptr;
    // Stretches [from, to) changed since the name was last marked, as the text stands now.
    QList<QPair<qint64, qint64>> nameChanged_;
    int ownNameMarks_ = 0;
    QString caretWord_;
    TSpellMarkup* spell_ = nullptr;
    QString givenText_;  // see text(); null when the document's own text must be read
    // A text being loaded, and the document the editor component made for itself while
    // another one shows (see LoadEnd).
    void applyDocumentSettings();
    void dropLoader();
    SciLoader* loader_ = nullptr;
    qint64 loadExpected_ = 0;
    void* ownDocument_ = nullptr;
    QList<void*> heldDocuments_;  // one entry for each hold
};
