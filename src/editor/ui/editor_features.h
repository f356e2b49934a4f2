#pragma once
// Small features attached to one script editor, each doing one thing: the keypad font-size
// keys, Ctrl-hover links with Ctrl-click to a definition, gutter bookmarks with the last-set
// line coloured, and the mouse tracking of the hover hints.

#include "editor/editor_events.h"
#include "editor/hover_hint.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QTimer;
class QsciScintilla;
class TCodeEditor;

// What the help list knows of a word: its item and where it is declared.
struct TSymbolLocation {
    int HelpIndex = -1;  // index of the help-list item, -1 when the word is not in it
    vx::HintSymbol Symbol;
    bool found() const { return HelpIndex >= 0; }
};

// Looks a word up (in the help list); the lookup goes by name at every use.
using TSymbolLookup = std::function<TSymbolLocation(const QString& word)>;
// Opens the declaring file of a help-list item and selects the name there.
using TSymbolGoTo = std::function<void(int helpIndex)>;

// A word of an editor by the script language's word rule: its text and its byte positions.
struct TEditorWord {
    QString Text;
    long Start = -1;
    long End = -1;
    bool isEmpty() const { return Text.isEmpty(); }
};
// The word at a byte position: the run of word characters the position stands in or ends.
TEditorWord WordAtPosition(QsciScintilla* editor, long pos);
// The word of an editor at a point of its viewport (empty for none).
TEditorWord WordAtViewportPoint(QsciScintilla* editor, const QPoint& p);
// Selects the word at the caret, as the editor's select-word operation; returns its text.
QString SelectWordAtCaret(QsciScintilla* editor);
// Selects the first whole-word occurrence of `word` (letter case ignored) from the start of
// the text and shows it as ShowLineReadably does; false when there is none.
bool SelectFirstWholeWord(QsciScintilla* editor, const QString& word);
// Scrolls a line the program jumps to into a place where it can be read with what follows it:
// a line in the upper two thirds of the view stays where it is, any other comes to a third
// from the top (unfolded where it lay in a fold). The caret is brought into view across.
// `firstBefore` is the first line the view showed before the jump moved the caret (-1: as now).
void ShowLineReadably(QsciScintilla* editor, int line, int firstBefore = -1);

// Ctrl + keypad minus / plus on key release: every tab editor one point smaller / larger,
// within 2..110. Attached to another editor (the result list) it sizes that editor only.
class TFontSizeKeys : public QObject {
    Q_OBJECT
public:
    explicit TFontSizeKeys(TCodeEditor* editor);
    TFontSizeKeys(QsciScintilla* editor, bool ownEditorOnly);
    // Applies one step to every tab editor.
    static void StepAllTabs(int step);
    // Applies one step to one editor's own font.
    static void StepEditor(QsciScintilla* editor, int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QsciScintilla* own_ = nullptr;  // set when only this editor is sized
};

// While Ctrl is held, a declared word under the mouse is underlined as a link; Ctrl+click
// opens its declaring tab and selects the first whole-word occurrence of the name.
class TSymbolLinks : public QObject {
    Q_OBJECT
public:
    TSymbolLinks(TCodeEditor* editor, TSymbolLookup lookup, TSymbolGoTo goTo);
    static constexpr int IndicatorLink = 13;

    // The help-list index found by the last successful link test (-1 before any); a test that
    // finds no word leaves it.
    int MouseLinkIndex() const { return linkIndex_; }
    // Link test at a viewport point; true when the word there is in the help list.
    bool SynEdit1MouseLink(const QPoint& viewportPoint);
    // Goes to the declaration of the item of the last link test; false when there is none.
    bool SynEdit1ClickLink();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearLink();

    TCodeEditor* editor_;
    TSymbolLookup lookup_;
    TSymbolGoTo goTo_;
    int linkIndex_ = -1;
    int shownStart_ = -1;
    int shownLength_ = 0;
};

// A click in the mark margin toggles a bookmark on that line; the line of the bookmark set
// last is drawn with a red background. Bookmarks follow the lines when text is edited.
class TGutterBookmarks : public QObject {
    Q_OBJECT
public:
    explicit TGutterBookmarks(TCodeEditor* editor);
    static TGutterBookmarks* Of(TCodeEditor* editor);

    static constexpr int MarkerBookmark = 1;
    static constexpr int MarkerBookmarkLine = 2;

    // A click on the gutter at a line counted from 1.
    void SynEdit1GutterClick(int Line);
    // Removes every bookmark and the coloured line (the bookmark bar's Del).
    void ClearAll();
    const vx::BookmarkList& Bookmarks() const { return list_; }

private:
    void onModified(int position, int modificationType, const char* text, int length, int linesAdded, int line,
                    int foldNow, int foldPrev, int token, int annotationLinesAdded);
    void sync();

    TCodeEditor* editor_;
    vx::BookmarkList list_;
};

// The hover hint: the window and its two timers are shared; every editor reports mouse moves
// and leaving to it.
class THoverHints : public QObject {
    Q_OBJECT
public:
    // Texts of the hint's language lines, by line number.
    using TLangLookup = std::function<QString(int)>;
    // The description the user wrote for a word ("" for none).
    using TDescriptionLookup = std::function<QString(const QString&)>;
    // The editor the hint looks at when its timer fires (the active tab's).
    using TActiveEditor = std::function<TCodeEditor*()>;

    THoverHints(QTimer* timerHint, QTimer* timerHintHide, QObject* parent);
    TSymbolLookup Lookup;
    TDescriptionLookup Description;
    TLangLookup Lang;
    TActiveEditor ActiveEditor;

    // Mouse moves and leaving of an editor restart and hide the hint (tab editors and the
    // result list).
    void Attach(QsciScintilla* editor);

    void SynEdit1MouseMove();
    void SynEdit1MouseLeave();
    void TimerHintTimer();
    void TimerHintHideTimer();
    // Shows the hint of a word at a screen point as the timer would ("" hides nothing).
    bool ShowHintFor(const QString& word, const QPoint& screenPos);

    QFrame* HintWindow() const { return window_; }  // MyHintWindow, nullptr before the first hint
    QString HintTextShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer* timerHint_;
    QTimer* timerHintHide_;
    QFrame* window_ = nullptr;
    QLabel* label_ = nullptr;
};
