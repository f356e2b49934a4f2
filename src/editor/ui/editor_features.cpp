/*
 * Editor helpers and small add-ons, each of which is a child of its editor. The free functions
 * find, select and scroll to words, converting between the editor's UTF-8 byte positions and
 * QString character offsets. TFontSizeKeys steps the font size on Ctrl with keypad plus or minus,
 * TSymbolLinks underlines a Ctrl-hovered symbol and jumps to it, and TGutterBookmarks keeps
 * bookmark markers and the tab record in line with its list. THoverHints shows a hint window after
 * the pointer rests. The add-ons work through event filters and editor signals, and Of finds
 * TGutterBookmarks by its object name, so that name must stay as it is.
 */
#include "editor/ui/editor_features.h"

#include "analysis/daedalus_text.h"
#include "editor/definition_lookup.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_highlighter.h"

#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const QColor kBookmarkLine(188, 34, 34);
const QColor kBookmarkMark(220, 60, 60);
const QColor kLink(90, 160, 255);

bool ctrlOnly(Qt::KeyboardModifiers m)
{
    // Ctrl must be held without Shift or Alt; other modifiers are not looked at.
    return (m & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

int tabIndexOf(const TCodeEditor* editor)
{
    // -1 when the editor belongs to no tab in Edits.
    for (int i = 0; i < Edits.size(); ++i)
        if (Edits[i].Edit == editor)
            return i;
    return -1;
}

}  // namespace

// Reads only pos's line, decodes it, turns pos into a character offset by decoding the bytes
// before it, then turns the word bounds back into document byte offsets. Example: on the line "ä
// x", where ä is two bytes, pos at byte 3 decodes a prefix of 2 characters, and the word "x" gets
// Start 3 and End 4 relative to the line start.
TEditorWord WordAtPosition(QsciScintilla* editor, long pos)
{
    TEditorWord w;
    if (!editor || pos < 0)
        return w;
    const long line = editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long lineStart = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineEnd = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    if (pos < lineStart || pos > lineEnd)
        return w;
    // The pointer into the editor's buffer does not stay valid across edits, so the bytes are
    // copied at once.
    const auto* raw = reinterpret_cast<const char*>(
        editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, lineStart, lineEnd - lineStart));
    if (!raw)
        return w;
    const QByteArray bytes(raw, lineEnd - lineStart);
    const QString text = QString::fromUtf8(bytes);
    const qsizetype at = QString::fromUtf8(bytes.left(pos - lineStart)).size();
    const vx::WordBounds b = vx::wordAt(text, at);
    if (b.isEmpty())
        return w;
    w.Text = text.mid(b.start, b.end - b.start);
    w.Start = lineStart + long(text.left(b.start).toUtf8().size());
    w.End = w.Start + long(w.Text.toUtf8().size());
    return w;
}

TEditorWord WordAtViewportPoint(QsciScintilla* editor, const QPoint& p)
{
    if (!editor)
        return {};
    // The CLOSE variant returns -1 for a point away from any text, so empty space gives no word.
    const long pos = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, p.x(), p.y());
    if (pos < 0)
        return {};
    return WordAtPosition(editor, pos);
}

QString SelectWordAtCaret(QsciScintilla* editor)
{
    if (!editor)
        return {};
    const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const TEditorWord w = WordAtPosition(editor, caret);
    if (w.isEmpty())
        return {};
    // Selects the word's byte range, with the caret at its end.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, w.Start, w.End);
    return w.Text;
}

bool SelectFirstWholeWord(QsciScintilla* editor, const QString& word)
{
    if (!editor)
        return false;
    const QString text = editor->text();
    // The match is a character offset into the whole text and is converted to byte offsets below.
    const int at = vx::FindWholeWordIgnoringCase(text, word);
    if (at < 0)
        return false;
    const long start = long(text.left(at).toUtf8().size());
    const long end = start + long(text.mid(at, word.size()).toUtf8().size());
    // The view's position before selecting, so ShowLineReadably judges from where the user was.
    const int before = editor->firstVisibleLine();
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
    ShowLineReadably(editor, int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end)), before);
    return true;
}

// Ensures the line is visible and unfolded, then leaves the view alone if the line's visual row is
// in the top two thirds of the screen; otherwise scrolls so the line sits a third of the way down.
void ShowLineReadably(QsciScintilla* editor, int line, int firstBefore)
{
    if (!editor || line < 0)
        return;
    // Selecting the target may have scrolled the view already: judge from where it was.
    if (firstBefore >= 0)
        editor->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, firstBefore);
    editor->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLE, line);
    const long shown = editor->SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line);
    const long first = editor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long rows = qMax(1L, long(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
    if (shown < first || shown >= first + (rows * 2 + 2) / 3)
        editor->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, qMax(0L, shown - rows / 3));
    // Sideways only: the caret's line is in view now.
    editor->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
}

// ---------------------------------------------------------------------------------------
// Font size keys

TFontSizeKeys::TFontSizeKeys(TCodeEditor* editor) : QObject(editor)
{
    setObjectName(QStringLiteral("FontSizeKeys"));
    editor->installEventFilter(this);
}

// With ownEditorOnly the keys step only this editor; otherwise they step every tab.
TFontSizeKeys::TFontSizeKeys(QsciScintilla* editor, bool ownEditorOnly) : QObject(editor)
{
    setObjectName(QStringLiteral("FontSizeKeys"));
    if (ownEditorOnly)
        own_ = editor;
    editor->installEventFilter(this);
}

void TFontSizeKeys::StepEditor(QsciScintilla* editor, int step)
{
    // Steps from the default style's size and sets that size on every style from 0 to STYLE_MAX
    // directly on the editor.
    const int size = int(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT));
    const int next = vx::SteppedFontSize(size, step);
    if (next == size)
        return;
    for (int s = 0; s <= QsciScintillaBase::STYLE_MAX; ++s)
        editor->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, s, next);
}

void TFontSizeKeys::StepAllTabs(int step)
{
    // Each tab steps from its own current size through its highlighter, so tabs of different sizes
    // stay different.
    for (const TEdit& e : Edits) {
        if (!e.Edit)
            continue;
        TEditorHighlighter* h = TEditorHighlighter::Of(e.Edit);
        const int size = h->FontSize();
        const int next = vx::SteppedFontSize(size, step);
        if (next != size)
            h->SetFontSize(next);
    }
}

bool TFontSizeKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // The editor would zoom on these keys as well; the font size alone is stepped (on release).
        auto* key = static_cast<QKeyEvent*>(event);
        // The press is consumed so the editor does not zoom; the release below does the step, once
        // per release.
        if ((key->modifiers() & Qt::KeypadModifier) && (key->modifiers() & Qt::ControlModifier)
            && (key->key() == Qt::Key_Minus || key->key() == Qt::Key_Plus))
            return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::KeypadModifier) && (key->modifiers() & Qt::ControlModifier)) {
            // Other keys with Ctrl on the keypad give step 0 and do nothing.
            const int step = key->key() == Qt::Key_Minus ? -1 : key->key() == Qt::Key_Plus ? 1 : 0;
            if (step != 0 && own_)
                StepEditor(own_, step);
            else if (step != 0)
                StepAllTabs(step);
        }
    }
    // Releases are passed on, not consumed.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Links

TSymbolLinks::TSymbolLinks(TCodeEditor* editor, TSymbolLookup lookup, TSymbolGoTo goTo)
    : QObject(editor), editor_(editor), lookup_(std::move(lookup)), goTo_(std::move(goTo))
{
    setObjectName(QStringLiteral("SymbolLinks"));
    // The link is drawn as a plain underline in kLink on the indicator IndicatorLink.
    editor_->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, IndicatorLink, QsciScintillaBase::INDIC_PLAIN);
    editor_->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, IndicatorLink, kLink);
    // Mouse tracking makes moves without a pressed button arrive at the filter.
    editor_->viewport()->setMouseTracking(true);
    editor_->viewport()->installEventFilter(this);
    editor_->installEventFilter(this);
    connect(editor_, &TCodeEditor::linkClicked, this, [this](int line, int index) {
        // Turns the clicked line and index into a viewport point one pixel inside the character,
        // looks it up again there and jumps when a symbol is found; the underline is cleared in
        // either case.
        const int pos = editor_->positionFromLineIndex(line, index);
        const QPoint p(int(editor_->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)),
                       int(editor_->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos)));
        if (SynEdit1MouseLink(p + QPoint(1, 1)))
            SynEdit1ClickLink();
        clearLink();
    });
}

bool TSymbolLinks::SynEdit1MouseLink(const QPoint& viewportPoint)
{
    if (!editor_->viewport()->rect().contains(viewportPoint))
        return false;
    const TEditorWord word = WordAtViewportPoint(editor_, viewportPoint);
    if (word.isEmpty() || !lookup_)
        return false;
    // The help index found is kept in linkIndex_ for SynEdit1ClickLink; a negative index means no
    // link.
    linkIndex_ = lookup_(word.Text).HelpIndex;
    return linkIndex_ >= 0;
}

bool TSymbolLinks::SynEdit1ClickLink()
{
    if (linkIndex_ < 0 || !goTo_)
        return false;
    goTo_(linkIndex_);
    return true;
}

void TSymbolLinks::clearLink()
{
    // shownStart_ of -1 means no underline is shown.
    if (shownStart_ >= 0) {
        editor_->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, IndicatorLink);
        editor_->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, shownStart_, shownLength_);
        shownStart_ = -1;
        editor_->viewport()->unsetCursor();
    }
}

bool TSymbolLinks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_->viewport() && event->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Each move removes the previous underline first, so at most one word is underlined.
        clearLink();
        if (ctrlOnly(me->modifiers())) {
            const QPoint p = me->position().toPoint();
            if (SynEdit1MouseLink(p)) {
                // Looked up again for the word's byte range, which the indicator needs.
                const TEditorWord w = WordAtViewportPoint(editor_, p);
                editor_->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, IndicatorLink);
                editor_->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, w.Start, w.End - w.Start);
                shownStart_ = int(w.Start);
                shownLength_ = int(w.End - w.Start);
                editor_->viewport()->setCursor(Qt::PointingHandCursor);
            }
        }
    } else if (watched == editor_ && event->type() == QEvent::KeyRelease
               && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
        clearLink();
    } else if (watched == editor_->viewport() && event->type() == QEvent::Leave) {
        clearLink();
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Gutter bookmarks

TGutterBookmarks::TGutterBookmarks(TCodeEditor* editor) : QObject(editor), editor_(editor)
{
    setObjectName(QStringLiteral("GutterBookmarks"));
    // Two markers: a circle in the gutter for each bookmark, and a line background for the last
    // bookmark set.
    editor_->markerDefine(QsciScintilla::Circle, MarkerBookmark);
    editor_->setMarkerBackgroundColor(kBookmarkMark, MarkerBookmark);
    editor_->setMarkerForegroundColor(kBookmarkMark, MarkerBookmark);
    editor_->markerDefine(QsciScintilla::Background, MarkerBookmarkLine);
    editor_->setMarkerBackgroundColor(kBookmarkLine, MarkerBookmarkLine);
    // The whole gutter answers a click: marks, line numbers and the changed-lines strip.
    for (int margin : {int(TCodeEditor::MarginMarks), int(TCodeEditor::MarginNumbers), int(TCodeEditor::MarginChanges)})
        editor_->setMarginSensitivity(margin, true);
    connect(editor_, &QsciScintilla::marginClicked, this,
            [this](int, int line, Qt::KeyboardModifiers) { SynEdit1GutterClick(line + 1); });
    connect(editor_, &QsciScintillaBase::SCN_MODIFIED, this, &TGutterBookmarks::onModified);
}

TGutterBookmarks* TGutterBookmarks::Of(TCodeEditor* editor)
{
    // Found by object name among direct children only.
    return editor ? editor->findChild<TGutterBookmarks*>(QStringLiteral("GutterBookmarks"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void TGutterBookmarks::SynEdit1GutterClick(int Line)
{
    // Line is 1-based; values below 1 are ignored.
    if (Line < 1)
        return;
    list_.toggle(Line);
    sync();
}

void TGutterBookmarks::ClearAll()
{
    list_.clear();
    sync();
}

void TGutterBookmarks::onModified(int position, int modificationType, const char*, int, int linesAdded, int,
                                  int, int, int, int)
{
    // Only insertions and deletions that change the line count can move bookmarks.
    if (linesAdded == 0 || !(modificationType & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
        return;
    if (list_.lines().isEmpty() && list_.lastLine() < 0)
        return;
    // The changed line is passed 1-based, with whether the change began at that line's start; the
    // list shifts its lines from there.
    const int line = int(editor_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    const bool atLineStart = position == int(editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    if (linesAdded > 0)
        list_.linesInserted(line + 1, linesAdded, atLineStart);
    else
        list_.linesRemoved(line + 1, -linesAdded, atLineStart);
    sync();
}

void TGutterBookmarks::sync()
{
    // Rebuilds all markers from the list instead of moving them one by one.
    editor_->markerDeleteAll(MarkerBookmark);
    editor_->markerDeleteAll(MarkerBookmarkLine);
    for (int l : list_.lines())
        editor_->markerAdd(l - 1, MarkerBookmark);
    // A last line of 0 or below means none and draws no line background.
    if (list_.lastLine() > 0)
        editor_->markerAdd(list_.lastLine() - 1, MarkerBookmarkLine);
    const int tab = tabIndexOf(editor_);
    // The tab record mirrors the list's last line.
    if (tab >= 0)
        Edits[tab].LastBookmarkLine = list_.lastLine();
}

// ---------------------------------------------------------------------------------------
// Hover hints

THoverHints::THoverHints(QTimer* timerHint, QTimer* timerHintHide, QObject* parent)
    : QObject(parent), timerHint_(timerHint), timerHintHide_(timerHintHide)
{
    setObjectName(QStringLiteral("HoverHints"));
    // Both timers belong to the caller; only their intervals and timeouts are set here.
    timerHint_->setInterval(vx::HintDelayMs);
    timerHintHide_->setInterval(vx::HintHideMs);
    connect(timerHint_, &QTimer::timeout, this, &THoverHints::TimerHintTimer);
    connect(timerHintHide_, &QTimer::timeout, this, &THoverHints::TimerHintHideTimer);
}

void THoverHints::Attach(QsciScintilla* editor)
{
    // Can be called for several editors; they all share one hint window.
    editor->viewport()->setMouseTracking(true);
    editor->viewport()->installEventFilter(this);
}

bool THoverHints::eventFilter(QObject* watched, QEvent* event)
{
    // A move over any watched object, the hint window included, restarts the delay.
    if (event->type() == QEvent::MouseMove) {
        SynEdit1MouseMove();
    } else if (event->type() == QEvent::Leave && watched != window_) {
        // The hint opens under the pointer: the editor losing the pointer to it is no leaving.
        if (!(window_ && window_->isVisible() && window_->geometry().contains(QCursor::pos())))
            SynEdit1MouseLeave();
    }
    return QObject::eventFilter(watched, event);
}

void THoverHints::SynEdit1MouseMove()
{
    // Restarting on every move means the hint shows only after the pointer rests for HintDelayMs.
    timerHint_->stop();
    timerHint_->start();
    if (window_)
        window_->hide();
}

void THoverHints::SynEdit1MouseLeave()
{
    timerHint_->stop();
    if (window_)
        window_->hide();
}

void THoverHints::TimerHintTimer()
{
    timerHint_->stop();
    timerHintHide_->stop();
    QToolTip::hideText();
    // Uses the active editor at the time the timer fires, and shows nothing unless the pointer is
    // inside its viewport.
    TCodeEditor* editor = ActiveEditor ? ActiveEditor() : nullptr;
    if (!editor)
        return;
    const QPoint screen = QCursor::pos();
    const QPoint p = editor->viewport()->mapFromGlobal(screen);
    if (!editor->viewport()->rect().contains(p))
        return;
    ShowHintFor(WordAtViewportPoint(editor, p).Text, screen);
}

bool THoverHints::ShowHintFor(const QString& word, const QPoint& screenPos)
{
    if (word.isEmpty())
        return false;
    // Lookup, Description and Lang are each optional; without Lang the hint gets no kind or
    // labels.
    const TSymbolLocation loc = Lookup ? Lookup(word) : TSymbolLocation{};
    const QString d = Description ? Description(word) : QString();
    vx::HintTexts texts;
    if (Lang) {
        if (loc.found()) {
            const int kind = vx::HintKindLine(loc.Symbol.First);
            if (kind >= 0)
                texts.Kind = Lang(kind);
        }
        texts.Description = Lang(604);
        texts.File = Lang(605);
    }
    const QString text = vx::HintText(loc.found() ? &loc.Symbol : nullptr, d, texts);
    // Nothing to say about the word: no window is shown and false is returned.
    if (text.isEmpty())
        return false;
    if (!window_) {
        // Pointer input passes through to the editor below, so the editor keeps seeing the
        // movements that hide the hint.
        window_ = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        window_->setObjectName(QStringLiteral("MyHintWindow"));
        window_->setMouseTracking(true);
        window_->installEventFilter(this);
        window_->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(6, 4, 6, 4);
        label_ = new QLabel(window_);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->setWordWrap(true);
        label_->setTextFormat(Qt::PlainText);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(label_);
        connect(this, &QObject::destroyed, window_, &QObject::deleteLater);
    }
    window_->hide();
    label_->setText(text);
    // Placed at the pointer with a fixed width and a height from HintHeight.
    window_->setGeometry(screenPos.x(), screenPos.y(), vx::HintWidth, vx::HintHeight(loc.found(), d));
    window_->show();
    // The hide timer closes the hint after HintHideMs unless a move hides it first.
    timerHintHide_->start();
    return true;
}

void THoverHints::TimerHintHideTimer()
{
    if (window_ && window_->isVisible())
        window_->hide();
    timerHintHide_->stop();
}

QString THoverHints::HintTextShown() const
{
    // Empty while no hint is visible.
    return label_ && window_ && window_->isVisible() ? label_->text() : QString();
}
