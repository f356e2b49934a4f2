#include "analysis/ui/spell_checking.h"

#include "analysis/spell_background.h"
#include "analysis/spell_line_states.h"
#include "analysis/speller.h"
#include "analysis/ui/spell_check_host.h"
#include "app/pseudo_czech.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"
#include "platform/folder_walk.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

using B = QsciScintillaBase;

// timer_ is single-shot and is started only when idle, so the edits that come within this many
// milliseconds of the first one share one check or repaint.
constexpr int kCoalesceMs = 150;
constexpr int kViewMs = 30;  // the view moved: the lines it shows now are checked this soon
constexpr int kLineSuggestions = 890;
constexpr int kLineCancel = 68;
constexpr int kLineSpellChecker = 871;
constexpr int kLineSpellEntireFile = 873;
// Each of the three indicators gets the same ranges; CheckerSet decides which of them are drawn
// and how.
constexpr int kIndicators[] = {TCodeEditor::IndicatorSpell, TCodeEditor::IndicatorSpellText,
                               TCodeEditor::IndicatorSpellFrame};
// Bytes read in one turn of the event loop to learn whether the lines shown start inside a
// block comment (a few milliseconds' reading).
constexpr qint64 kStateBudget = qint64(8) << 20;
// At most this much text is checked beyond the lines shown, on either side.
constexpr qint64 kMarginBytes = qint64(256) << 10;
// A check of a whole file copies its text in pieces of about this size, and works for about
// kSliceMs in every turn of the event loop.
constexpr qint64 kPieceBytes = qint64(4) << 20;
constexpr int kSliceMs = 8;
// The progress dialog's range: 90% of it follows the copying of the text and 10% the testing of
// the words (see stepFileCheck).
constexpr int kProgressSteps = 1000;

// An editor's text as the line states read it.
class EditorLines : public vx::SpellLineSource {
public:
    // Does not own the editor; each use in this file is a local inside a single call, so it never
    // outlives the editor.
    explicit EditorLines(QsciScintillaBase* e) : e_(e) {}
    int lineCount() const override { return int(e_->SendScintilla(B::SCI_GETLINECOUNT)); }
    qint64 lineStart(int line) const override
    {
        // A line past the end starts at the text's length, so lineStart(span.to + 1) bounds the
        // bytes of a span even when it ends on the last line.
        return line >= lineCount() ? qint64(e_->SendScintilla(B::SCI_GETLENGTH))
                                   : qint64(e_->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    }
    int lineAt(qint64 position) const override
    {
        return int(e_->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    }
    // copy_ is mutable so that this const reader can hand it to EditorTextBytes as its buffer.
    QByteArrayView bytes(qint64 from, qint64 to) const override { return EditorTextBytes(e_, from, to, copy_); }
    // The same as a copy of its own.
    QByteArray copy(qint64 from, qint64 to) const { return EditorTextCopy(e_, from, to); }

private:
    QsciScintillaBase* e_;
    mutable QByteArray copy_;
};

// Lines [from, to] (0-based, both included).
struct LineSpan {
    int from = 0;
    // from 0 with to -1 makes a default span empty, which paintedCovers and viewPart read as
    // "nothing yet".
    int to = -1;
    bool isEmpty() const { return to < from; }
};

// What the spell checking keeps with an editor: whether its lines start inside a block
// comment, the lines its marks were last worked out for, and whether it changed since its
// last automatic check.
class TSpellView : public QObject {
public:
    // Parented to the editor, so it is deleted with it and findChild finds it; it hears every
    // modification of that editor's text.
    explicit TSpellView(TCodeEditor* e) : QObject(e), editor_(e)
    {
        setObjectName(QStringLiteral("SpellView"));
        connect(e, &QsciScintillaBase::SCN_MODIFIED, this, &TSpellView::modified);
    }

    // Finds or creates the one view of an editor, and checks its document first, so state kept for
    // an earlier document never reaches a caller.
    static TSpellView* Of(TCodeEditor* e)
    {
        auto* v = e->findChild<TSpellView*>(QStringLiteral("SpellView"), Qt::FindDirectChildrenOnly);
        if (!v)
            v = new TSpellView(e);
        v->followDocument();
        return v;
    }

    // A text loaded in place of the editor's comes as another document: nothing kept of the
    // one before holds for it.
    void followDocument()
    {
        // Scintilla's document pointer tells whether the editor still holds the same document.
        void* document = reinterpret_cast<void*>(editor_->SendScintilla(B::SCI_GETDOCPOINTER));
        if (document == document_)
            return;
        document_ = document;
        states.reset();
        painted = LineSpan{};
        // Counting a new document as a change makes a running check's editsAtStart differ, so
        // endFileCheck does not take that check's result as current for the new text.
        edited = true;
        ++edits;
    }

    // An empty painted span covers nothing, so a view that has not been painted yet is always
    // repainted.
    bool paintedCovers(const LineSpan& span) const
    {
        return !painted.isEmpty() && painted.from <= span.from && span.to <= painted.to;
    }

    vx::SpellLineStates states;
    LineSpan painted;       // the lines shown when the marks were last worked out, with the margin
    bool edited = true;     // changed since its last automatic check
    quint64 edits = 0;      // changes so far (another text counts as one)
    bool lastAuto = true;   // its words come from an automatic check
    bool waiting = false;   // its check waits for the state of the lines above those shown

private:
    void modified(int position, int type, const char*, int, int linesAdded, int, int, int, int, int)
    {
        // Only inserted and deleted text moves lines; every other kind of modification is ignored.
        if (!(type & (B::SC_MOD_INSERTTEXT | B::SC_MOD_DELETETEXT)))
            return;
        // Done before the line states are touched, so an edit in a newly loaded document first
        // drops what was kept for the old one.
        followDocument();
        const int line = int(editor_->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
        states.changed(line, linesAdded);
        if (!painted.isEmpty()) {
            if (painted.from > line)
                painted.from = std::max(line, painted.from + linesAdded);
            if (painted.to > line)
                painted.to = std::max(line, painted.to + linesAdded);
        }
        edited = true;
        ++edits;
    }

    TCodeEditor* editor_;
    void* document_ = nullptr;
};

// The lines shown in an editor: from its top line through the two below the last one shown.
LineSpan shownLines(TCodeEditor* e)
{
    // At least one line, so lines - 1 is never negative in the clamps below.
    const int lines = std::max(1, int(e->SendScintilla(B::SCI_GETLINECOUNT)));
    const long first = e->SendScintilla(B::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = std::max(1L, e->SendScintilla(B::SCI_LINESONSCREEN));
    LineSpan s;
    // Display lines map to document lines, which differ where lines are folded or wrapped.
    s.from = std::clamp(int(e->SendScintilla(B::SCI_DOCLINEFROMVISIBLE, first)), 0, lines - 1);
    // Two lines below the last one on screen, clamped so that to is neither before from nor past
    // the last line.
    s.to = std::clamp(int(e->SendScintilla(B::SCI_DOCLINEFROMVISIBLE, first + onScreen - 1)) + 2, s.from, lines - 1);
    return s;
}

// The lines checked and painted for a view: those shown, a screen above and below them (as far
// as kMarginBytes reaches), and the lines around the caret where they lie apart from these.
QList<LineSpan> viewSpans(TCodeEditor* e)
{
    const EditorLines text(e);
    const int lines = std::max(1, text.lineCount());
    const LineSpan shown = shownLines(e);
    const int screen = shown.to - shown.from + 1;
    LineSpan wide{std::max(0, shown.from - screen), std::min(lines - 1, shown.to + screen)};
    const qint64 top = text.lineStart(shown.from);
    // When that screen above holds more than kMarginBytes, the span starts at the line after the
    // one that holds the byte kMarginBytes above the top, kept between wide.from and shown.from.
    if (top - text.lineStart(wide.from) > kMarginBytes)
        wide.from = std::clamp(text.lineAt(top - kMarginBytes) + 1, wide.from, shown.from);
    const qint64 bottom = text.lineStart(shown.to + 1);
    // The same limit below: the span ends at the line before the one holding the byte kMarginBytes
    // below the bottom, kept between shown.to and wide.to.
    if (text.lineStart(wide.to + 1) - bottom > kMarginBytes)
        wide.to = std::clamp(text.lineAt(bottom + kMarginBytes) - 1, shown.to, wide.to);
    QList<LineSpan> spans{wide};
    const int caret = int(e->SendScintilla(B::SCI_LINEFROMPOSITION, e->SendScintilla(B::SCI_GETCURRENTPOS)));
    // Two lines on either side of the caret's line, clipped to the text.
    const LineSpan around{std::max(0, caret - 2), std::min(lines - 1, caret + 2)};
    // The caret's lines stay a span of their own only when at least one line lies between them and
    // the wide span; touching or overlapping spans merge, so there are at most two spans and they
    // never overlap.
    if (around.to < wide.from - 1)
        spans.prepend(around);
    else if (around.from > wide.to + 1)
        spans.append(around);
    else
        spans[0] = LineSpan{std::min(wide.from, around.from), std::max(wide.to, around.to)};
    return spans;
}

// The span of `spans` that holds the view (the widest).
LineSpan viewPart(const QList<LineSpan>& spans)
{
    // Only a strictly wider span replaces the current best, so of equal widths the first one wins;
    // an empty list gives an empty span.
    LineSpan best;
    for (const LineSpan& s : spans) {
        if (best.isEmpty() || s.to - s.from > best.to - best.from)
            best = s;
    }
    return best;
}

// Keeps in `longest` the longest time one of these was alive.
class TurnTimer {
public:
    explicit TurnTimer(double& longest) : longest_(longest) { timer_.start(); }
    // Milliseconds from construction to destruction; only a longer time replaces the kept value.
    ~TurnTimer() { longest_ = std::max(longest_, double(timer_.nsecsElapsed()) / 1e6); }

private:
    double& longest_;
    QElapsedTimer timer_;
};

}  // namespace

// A check of a whole file or of a stretch of its lines, under way.
struct TSpellChecking::FileCheck {
    // Guarded, so an editor closed during the check is noticed in stepFileCheck and the check ends
    // there.
    QPointer<TCodeEditor> editor;
    std::unique_ptr<vx::SpellWordsInBackground> words;
    bool quiet = false;  // the automatic check: no progress shown, and an edit ends it
    quint64 editsAtStart = 0;  // the editor's changes when it began
    // 0-based, while the background collector is given 1-based line numbers.
    int next = 0;        // the next line to copy (0-based)
    int last = 0;        // the last line to copy
    // copyFrom and copyBytes only serve the progress; copyBytes is at least 1, so the progress
    // fraction never divides by zero.
    qint64 copyFrom = 0;  // bytes of the text that are copied, for the progress
    qint64 copyBytes = 0;
    // The stages in order: copied once every piece has been handed over, testing once toTest holds
    // the collector's words, and tested counts the words asked so far.
    bool copied = false;
    bool testing = false;
    QStringList toTest;
    qsizetype tested = 0;
    QStringList unknown;
    vx::SpellTerms unknownTerms;  // the same as the marks look for them, made as they come
    QPointer<QProgressDialog> progress;
    // Set while a step runs, so a timer tick that comes through the progress dialog's event loop
    // returns at once.
    bool stepping = false;
};

TSpellLook TSpellLook::Normal()
{
    TSpellLook l;
    // No back colour (an invalid QColor), so CheckerSet hides the box indicator and draws a red
    // squiggle only.
    l.Frame = QColor(255, 0, 0);
    l.FrameAround = false;
    l.Waved = true;
    return l;
}

TSpellLook TSpellLook::SuperGlow()
{
    TSpellLook l;
    // A back colour makes CheckerSet draw a filled box and set SuperGlow on the editor's spell
    // checker.
    l.Back = QColor(200, 10, 0);
    l.Fore = QColor(200, 200, 200);
    l.Frame = QColor(100, 100, 100);
    l.FrameAround = true;
    l.Waved = false;
    return l;
}

TSpellChecking::TSpellChecking(TForm1* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("SpellChecking"));
    timer_ = new QTimer(this);
    // Single-shot with the merging interval; callers start it only when it is not running, so the
    // first request decides when it fires.
    timer_->setSingleShot(true);
    timer_->setInterval(kCoalesceMs);
    connect(timer_, &QTimer::timeout, this, &TSpellChecking::onTimer);
    viewTimer_ = new QTimer(this);
    viewTimer_->setSingleShot(true);
    connect(viewTimer_, &QTimer::timeout, this, &TSpellChecking::onViewTimer);
    fileTimer_ = new QTimer(this);
    // Interval 0: stepFileCheck runs at every turn of the event loop while a file check is going.
    fileTimer_->setInterval(0);
    connect(fileTimer_, &QTimer::timeout, this, &TSpellChecking::stepFileCheck);

    PopupMenu9 = new QMenu(form);
    PopupMenu9->setObjectName(QStringLiteral("PopupMenu9"));
    bindMenus();

    // The tab set asks here only for a check soon; the hook's bool argument is not used.
    form->Tabs()->Hooks.CheckFile = [this](bool) { CheckFileSoon(); };
    form->Tabs()->Hooks.CheckerSetTo = [this](int Index, bool IsSuperGlow) { CheckerSetTo(Index, IsSuperGlow); };
    form->SpellLanguageHook = [this](int Which, bool AllowSave) { SpellLanguageChange(Which, AllowSave); };
}

TSpellChecking::~TSpellChecking() = default;

// Can be null; every caller checks for that.
TForm32* TSpellChecking::host() const
{
    return Form32;
}

QAction* TSpellChecking::action(const char* name) const
{
    // Looks actions up by object name anywhere below the main window; null when absent, which
    // every caller handles.
    return form_->findChild<QAction*>(QString::fromLatin1(name));
}

QString TSpellChecking::lang(int n, const char* english) const
{
    return form_->GetLangStringOr(n, english);
}

void TSpellChecking::bindMenus()
{
    const std::pair<const char*, void (TSpellChecking::*)()> toggles[] = {
        {"MenuItem373", &TSpellChecking::MenuItem373Click}, {"MenuItem375", &TSpellChecking::MenuItem375Click},
        {"MenuItem376", &TSpellChecking::MenuItem376Click}, {"MenuItem377", &TSpellChecking::MenuItem377Click},
        {"MenuItem378", &TSpellChecking::MenuItem378Click}, {"MenuItem379", &TSpellChecking::MenuItem379Click},
        {"MenuItem400", &TSpellChecking::MenuItem400Click}, {"MenuItem390", &TSpellChecking::MenuItem390Click},
        {"MenuItem401", &TSpellChecking::MenuItem401Click}};
    for (const auto& [name, handler] : toggles) {
        // Items the menus do not have are skipped.
        if (QAction* a = action(name))
            BindCheckHandler(a, this, [this, h = handler] { (this->*h)(); });
    }
    for (const vx::SpellLanguageItem& l : vx::spellLanguageItems()) {
        if (QAction* a = action(l.menuItem)) {
            a->setCheckable(true);
            // Choosing a language from the menu always allows saving.
            connect(a, &QAction::triggered, this, [this, index = l.index] { SpellLanguageChange(index, true); });
        }
    }

    // The three checks: editor popup items with F9, F10 and F11, the toolbar buttons, and the
    // same items at the end of the Spell Checker submenu.
    const std::pair<const char*, const char*> commands[] = {
        {"MenuItem396", "BitBtnSpell"}, {"MenuItem399", "BitBtnSpell1"}, {"MenuItem397", "BitBtnSpell2"}};
    // The first command checks the way an automatic check does, the second checks on demand by
    // file type, the third checks every part on demand.
    const std::function<void()> runs[] = {[this] { CheckFile(true); }, [this] { CheckFile(false); },
                                          [this] { CheckFileFull(false); }};
    auto* spellMenu = form_->findChild<QMenu*>(QStringLiteral("MenuItem372Menu"));
    if (spellMenu)
        spellMenu->addSeparator();
    for (int i = 0; i < 3; ++i) {
        if (QAction* a = action(commands[i].first)) {
            a->setShortcutContext(Qt::WindowShortcut);
            form_->addAction(a);  // the keys work while the popup is closed
            connect(a, &QAction::triggered, this, runs[i]);
            if (spellMenu)
                spellMenu->addAction(a);
        }
        // Every button with that name is connected, so more than one toolbar can carry it.
        for (QAbstractButton* b : form_->findChildren<QAbstractButton*>(QString::fromLatin1(commands[i].second)))
            connect(b, &QAbstractButton::clicked, this, runs[i]);
    }

    Label85 = form_->findChild<QLabel*>(QStringLiteral("Label85"));
    // Watched for a left-button release, which opens the language popup (see eventFilter).
    if (Label85)
        Label85->installEventFilter(this);
    MenuItem370 = form_->findChild<QMenu*>(QStringLiteral("MenuItem370Menu"));
    // The suggestions are built anew each time the editor popup opens, from where the mouse is at
    // that moment.
    if (QMenu* popup = form_->Frame() ? form_->Frame()->PopupMenu1 : nullptr)
        connect(popup, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(QCursor::pos()); });
}

bool TSpellChecking::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label85 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The release is consumed, so the label does not handle it as well.
        Label85Click();
        return true;
    }
    // Attached editors get this filter too; a resize or a show changes which lines are shown, so
    // it is handled like a scroll.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched->isWidgetType()) {
        if (auto* e = qobject_cast<TCodeEditor*>(watched))
            viewMoved(e);
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Start and end

void TSpellChecking::InitSpellChecker()
{
    TForm32* b = host();
    if (!b)
        return;
    b->DllInitialize();
    const bool loaded = b->Init();
    if (Label85)
        Label85->setToolTip(loaded ? b->Dictionary() : b->LastError());
}

void TSpellChecking::DeinitSpellChecker()
{
    // Both timers stop and everything queued is dropped before the dictionary goes, so no queued
    // check runs afterwards; a file check under way is discarded unapplied.
    timer_->stop();
    viewTimer_->stop();
    checkPending_ = false;
    paintPending_.clear();
    viewPending_.clear();
    endFileCheck(false);
    if (TForm32* b = host())
        b->Deinit();
}

// ---------------------------------------------------------------------------------------
// Switches

void TSpellChecking::toggle(const char* item, bool& field)
{
    // Flips the menu item and reads the setting back from it; without the item the setting itself
    // flips. In both cases the main window saves the settings by its rule.
    QAction* a = action(item);
    if (a)
        a->setChecked(!a->isChecked());
    field = a ? a->isChecked() : !field;
    form_->SettingsSaveByRule();
}

void TSpellChecking::MenuItem373Click() { toggle("MenuItem373", Settings.SpellCheck.Activated); }
void TSpellChecking::MenuItem375Click() { toggle("MenuItem375", Settings.SpellCheck.SetNonedFilesFullCheck); }
void TSpellChecking::MenuItem376Click() { toggle("MenuItem376", Settings.SpellCheck.SetBodyOfFilesCheck); }
void TSpellChecking::MenuItem377Click() { toggle("MenuItem377", Settings.SpellCheck.SetStringsCheck); }
void TSpellChecking::MenuItem378Click() { toggle("MenuItem378", Settings.SpellCheck.SetShortCommentsCheck); }
void TSpellChecking::MenuItem379Click() { toggle("MenuItem379", Settings.SpellCheck.SetLongCommentsCheck); }
void TSpellChecking::MenuItem400Click() { toggle("MenuItem400", Settings.SpellCheck.SetFullFileWhileAuto); }
void TSpellChecking::MenuItem390Click() { toggle("MenuItem390", Settings.SpellCheck.Set50LinesOnlyCheck); }

void TSpellChecking::MenuItem401Click()
{
    toggle("MenuItem401", Settings.SpellCheck.SetSuperGlow);
    // While NoSavePeriod is set, only the setting changes and the open editors keep their look.
    if (!NoSavePeriod)
        CheckersAllSetTo(Settings.SpellCheck.SetSuperGlow);
}

// ---------------------------------------------------------------------------------------
// Checks

void TSpellChecking::CheckFile(bool Auto)
{
    // Files with a script extension use the per-part switches; other files may be checked in full
    // (see CheckActualFileNoneD).
    const int i = form_->ActiveTabIndex();
    if (i < 0 || i >= Edits.size())
        return;
    if (vx::hasScriptExtension(Edits[i].FileName))
        CheckActualFileD(Auto);
    else
        CheckActualFileNoneD(Auto);
}

void TSpellChecking::CheckFileFull(bool Auto)
{
    // Every part of the text, whatever the switches say; only the 50-line limit is taken from the
    // settings.
    CheckActualFile(Auto, true, true, true, true, Settings.SpellCheck.Set50LinesOnlyCheck);
}

void TSpellChecking::CheckActualFileD(bool Auto)
{
    const vx::TSpellCheck& s = Settings.SpellCheck;
    CheckActualFile(Auto, s.SetBodyOfFilesCheck, s.SetStringsCheck, s.SetLongCommentsCheck, s.SetShortCommentsCheck,
                    s.Set50LinesOnlyCheck);
}

void TSpellChecking::CheckActualFileNoneD(bool Auto)
{
    // Other files are checked whole only with that switch set; otherwise they follow the same
    // per-part switches as script files.
    if (Settings.SpellCheck.SetNonedFilesFullCheck)
        CheckActualFile(Auto, true, true, true, true, Settings.SpellCheck.Set50LinesOnlyCheck);
    else
        CheckActualFileD(Auto);
}

void TSpellChecking::CheckActualFile(bool Auto, bool CBody, bool CStrings, bool CLong, bool CShort, bool C50)
{
    const int i = form_->ActiveTabIndex();
    if (i < 0 || i >= Edits.size() || !Edits[i].Edit)
        return;
    TCodeEditor* e = Edits[i].Edit;
    // A check run now answers any check that was waiting on timer_.
    checkPending_ = false;
    vx::SpellParts parts;
    parts.code = CBody;
    parts.strings = CStrings;
    parts.blockComments = CLong;
    parts.lineComments = CShort;

    // An automatic check covers only the view unless the setting asks automatic checks to cover
    // the whole file.
    if (Auto && !Settings.SpellCheck.SetFullFileWhileAuto) {
        TSpellView* view = TSpellView::Of(e);
        // checkView is false when the block-comment state above the view is not known within the
        // budget; waiting then makes onViewTimer run the check again.
        view->waiting = !checkView(e, parts);
        if (view->waiting) {
            // Once more in the next turn of the event loop, which reads on above the lines.
            if (!viewPending_.contains(e))
                viewPending_.append(e);
            // Interval 0 here, not kViewMs, so the reading goes on in the very next turn.
            viewTimer_->start(0);
        }
        return;
    }
    // The whole text, or the caret's line and the 50 below it.
    int first = 0;
    int last = e->lines() - 1;
    if (!Auto && C50) {
        int line = 0;
        int index = 0;
        e->getCursorPosition(&line, &index);
        first = line;
        last = line + 50;
    }
    startFileCheck(e, parts, first, std::min(last, e->lines() - 1), Auto);
}

QStringList TSpellChecking::unknownWords(const QStringList& words) const
{
    QStringList terms;
    TForm32* b = host();
    // Without the host or its library the result is empty: no word is reported unknown.
    if (!b || !b->SpellLibsLoaded())
        return terms;
    for (const QString& w : words) {
        if (!b->IsKnownWord(w))
            terms.append(w);
    }
    return terms;
}

bool TSpellChecking::checkView(TCodeEditor* e, const vx::SpellParts& parts)
{
    TSpellView* view = TSpellView::Of(e);
    const QList<LineSpan> spans = viewSpans(e);
    const EditorLines text(e);
    // Whether each stretch starts inside a block comment opened above it.
    QList<bool> open;
    for (const LineSpan& span : spans) {
        // Each span gets a budget of its own, so with the caret's span a turn reads at most two
        // budgets.
        qint64 budget = kStateBudget;
        const std::optional<bool> state = view->states.blockCommentAt(text, span.from, budget);
        // Not known within the budget: nothing is marked or changed, and the caller retries.
        if (!state)
            return false;
        open.append(*state);
    }
    QStringList distinct;
    // seen is shared by the spans, so a word found in both is tested once.
    QSet<QString> seen;
    for (qsizetype k = 0; k < spans.size(); ++k) {
        const LineSpan& span = spans.at(k);
        const QString lines = QString::fromUtf8(text.bytes(text.lineStart(span.from), text.lineStart(span.to + 1)));
        // The span's first and last lines are given relative to the extracted text, with the
        // comment state at its start.
        vx::addDistinctSpellWords(lines, parts, 1, span.to - span.from + 1, seen, distinct, open.at(k));
    }
    // Counts every check that set an editor's words, here and in endFileCheck.
    ++ChecksDone;
    e->SpellChecker()->SetWords(unknownWords(distinct));
    view->lastAuto = true;
    // The view is now up to date, so onViewTimer checks again only after an edit or when the view
    // leaves the painted span.
    view->edited = false;
    PaintMarks(e);
    return true;
}

void TSpellChecking::startFileCheck(TCodeEditor* e, const vx::SpellParts& parts, int firstLine, int lastLine,
                                    bool quiet)
{
    // A check under way, on whatever editor, is dropped without applying its words.
    endFileCheck(false);
    if (lastLine < firstLine)
        return;
    TSpellView* view = TSpellView::Of(e);
    const EditorLines text(e);
    // From the nearest line above the first whose state is known: the lines between are read
    // with the others, for their comments, and their words are left out.
    const auto [start, open] = view->states.knownAtOrBefore(firstLine);
    // The check itself lives in fileCheck_; at most one runs at a time.
    fileCheck_ = std::make_unique<FileCheck>();
    FileCheck& c = *fileCheck_;
    c.editor = e;
    c.quiet = quiet;
    c.editsAtStart = view->edits;
    c.next = start;
    c.last = lastLine;
    c.copyFrom = text.lineStart(start);
    c.copyBytes = std::max<qint64>(1, text.lineStart(lastLine + 1) - c.copyFrom);
    // The collector is given 1-based line numbers and the block-comment state at the first line
    // copied.
    c.words = std::make_unique<vx::SpellWordsInBackground>(parts, firstLine + 1, lastLine + 1, open);
    if (!quiet) {
        auto* p = new QProgressDialog(form_);
        p->setObjectName(QStringLiteral("SpellProgress"));
        p->setWindowTitle(lang(kLineSpellChecker, "Spell Checker"));
        const int tab = form_->Tabs()->IndexOfEditor(e);
        p->setLabelText(lang(kLineSpellEntireFile, "Spell Entire File") +
                        (tab >= 0 ? QStringLiteral(": ") + Edits[tab].FileName : QString()));
        p->setCancelButtonText(lang(kLineCancel, "Cancel"));
        p->setRange(0, kProgressSteps);
        p->setWindowModality(Qt::WindowModal);
        // Neither closes nor resets at the maximum; endFileCheck deletes it.
        p->setAutoClose(false);
        p->setAutoReset(false);
        // Shows only when the check lasts longer than 400 ms; window-modal, so the window waits
        // for it while the event loop keeps turning.
        p->setMinimumDuration(400);
        p->setMinimumWidth(380);  // room for the title in every language
        p->setValue(0);
        connect(p, &QProgressDialog::canceled, this, &TSpellChecking::CancelFileCheck);
        c.progress = p;
    }
    // The work begins at the next turn of the event loop, not in this call.
    fileTimer_->start();
}

void TSpellChecking::stepFileCheck()
{
    // (Not again from within the event loop the progress turns.)
    if (!fileCheck_ || fileCheck_->stepping)
        return;
    // (Of a quiet check only: the menu's turns the event loop within, for its progress.)
    std::optional<TurnTimer> turn;
    if (fileCheck_->quiet)
        turn.emplace(LongestTurnMs);
    FileCheck& c = *fileCheck_;
    c.stepping = true;
    // The check can end, and be freed, during this step; the guard clears stepping only when the
    // same check is still the current one.
    const auto stepped = qScopeGuard([this, check = &c] {
        if (fileCheck_.get() == check)
            check->stepping = false;
    });
    // The editor was closed: the check ends without applying anything.
    if (!c.editor) {
        endFileCheck(false);
        return;
    }
    QElapsedTimer slice;
    slice.start();
    if (!c.copied) {
        const EditorLines text(c.editor);
        // The text may have become shorter since the check began, so last is clipped at every
        // step.
        c.last = std::min(c.last, text.lineCount() - 1);
        // Copying stops at the last line, when the collector wants nothing more for now, or after
        // kSliceMs.
        while (c.next <= c.last && c.words->wantsPiece() && slice.elapsed() < kSliceMs) {
            const qint64 from = text.lineStart(c.next);
            const int stop = std::clamp(text.lineAt(from + kPieceBytes) + 1, c.next + 1, c.last + 1);
            c.words->addPiece(c.next + 1, text.copy(from, text.lineStart(stop)));
            c.next = stop;
        }
        if (c.next > c.last) {
            // Told that the text has ended, the collector can finish.
            c.words->endOfText();
            c.copied = true;
        }
    }
    // The words are taken once, after the background work has finished.
    if (c.copied && !c.testing && c.words->finished()) {
        c.toTest = c.words->words();
        c.testing = true;
    }
    if (c.testing) {
        TForm32* b = host();
        const bool known = b && b->SpellLibsLoaded();
        while (c.tested < c.toTest.size()) {
            const QString& w = c.toTest.at(c.tested++);
            if (known && !b->IsKnownWord(w)) {
                c.unknown.append(w);
                c.unknownTerms.insert(w.toUtf8());
            }
            // The clock is read only after every 64 words.
            if ((c.tested & 63) == 0 && slice.elapsed() >= kSliceMs)
                break;
        }
    }
    // Every word asked: the result is applied. An empty word list gets here in the same step that
    // takes it.
    if (c.testing && c.tested >= c.toTest.size()) {
        endFileCheck(true);
        return;
    }
    if (c.progress) {
        // E.g. half the bytes done and no word tested yet gives 450 of 1000.
        const double split = double(c.words->bytesDone()) / double(c.copyBytes);
        const double test = c.toTest.isEmpty() ? 0.0 : double(c.tested) / double(c.toTest.size());
        // Last: a window-modal progress turns the event loop here, where Cancel may end the check.
        c.progress->setValue(int(kProgressSteps * (0.9 * std::min(1.0, split) + 0.1 * test)));
    }
}

void TSpellChecking::endFileCheck(bool apply)
{
    if (!fileCheck_)
        return;
    fileTimer_->stop();
    // fileCheck_ is emptied first, so calls made during the rest return at once and
    // IsFileCheckRunning is already false.
    std::unique_ptr<FileCheck> c = std::move(fileCheck_);
    if (c->progress)
        c->progress->deleteLater();
    if (!apply || !c->editor)
        return;
    ++ChecksDone;
    c->editor->SpellChecker()->SetWords(std::move(c->unknown), std::move(c->unknownTerms));
    TSpellView* view = TSpellView::Of(c->editor);
    // Words from a check on demand are marked as not automatic, so onViewTimer does not replace
    // them until an edit comes.
    view->lastAuto = c->quiet;
    // The text it checked is the text now only when nothing changed it meanwhile; else what
    // changed is checked again (when the tab is shown).
    const bool changedMeanwhile = view->edits != c->editsAtStart;
    if (c->quiet && !changedMeanwhile)
        view->edited = false;
    PaintMarks(c->editor);
    // An edit during a quiet check of the active editor schedules a new check.
    if (c->quiet && changedMeanwhile && Settings.SpellCheck.Activated && c->editor == form_->ActiveEditor())
        CheckFileSoon();
}

bool TSpellChecking::IsFileCheckRunning() const
{
    return bool(fileCheck_);
}

void TSpellChecking::CancelFileCheck()
{
    endFileCheck(false);
}

QProgressDialog* TSpellChecking::FileCheckProgress() const
{
    return fileCheck_ ? fileCheck_->progress.data() : nullptr;
}

void TSpellChecking::CheckFileSoon()
{
    checkPending_ = true;
    if (!timer_->isActive())
        timer_->start();
}

bool TSpellChecking::IsCheckPending() const
{
    // Counts a queued check, queued repaints or view work, and a file check under way.
    return checkPending_ || !paintPending_.isEmpty() || !viewPending_.isEmpty() || fileCheck_;
}

void TSpellChecking::FlushPending()
{
    // Runs the queued check and repaints now instead of when timer_ fires; view work and file
    // checks are not hurried.
    timer_->stop();
    onTimer();
}

void TSpellChecking::onTimer()
{
    const TurnTimer turn(LongestTurnMs);
    TCodeEditor* checked = nullptr;
    if (checkPending_) {
        // The active editor is left out of the repaint below, since the check just started for it
        // brings its own marks.
        checked = form_->ActiveEditor();
        CheckFile(true);
        checkPending_ = false;
    }
    // Copied and emptied before painting, so requests made while painting wait for the next round.
    const QList<QPointer<TCodeEditor>> editors = paintPending_;
    paintPending_.clear();
    for (const QPointer<TCodeEditor>& e : editors) {
        // Editors closed since they were queued are null here and skipped.
        if (e && e != checked)
            PaintMarks(e);
    }
}

void TSpellChecking::attach(TCodeEditor* editor)
{
    // A dynamic property marks editors already attached, so the connections are made once per
    // editor.
    if (!editor || editor->property("spellMarksFollow").toBool())
        return;
    editor->setProperty("spellMarksFollow", true);
    TSpellView::Of(editor);
    // The marks follow the text: an edit moves them, and the words are marked again soon.
    connect(editor, &TCodeEditor::contentChanged, this, [this, e = QPointer<TCodeEditor>(editor)] {
        if (!e)
            return;
        // An automatic check of the whole text is of the text before the edit: the check the
        // edit brings takes its place.
        if (fileCheck_ && fileCheck_->quiet && fileCheck_->editor == e)
            endFileCheck(false);
        // An editor without unknown words has no marks to move.
        if (e->SpellChecker()->Words().isEmpty())
            return;
        if (!paintPending_.contains(e))
            paintPending_.append(e);
        if (!timer_->isActive())
            timer_->start();
    });
    // Lines that come into view are checked, or given their marks.
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this, e = QPointer<TCodeEditor>(editor)](int updated) {
        // Only vertical scrolling changes which lines are shown.
        if (e && (updated & B::SC_UPDATE_V_SCROLL))
            viewMoved(e);
    });
    // Resizes and shows of the editor reach eventFilter.
    editor->installEventFilter(this);
    viewMoved(editor);  // (shown before it was attached)
}

void TSpellChecking::viewMoved(TCodeEditor* editor)
{
    // Hidden editors are not queued; when one is shown, the filter's Show event queues it.
    if (!editor->isVisible())
        return;
    if (!viewPending_.contains(editor))
        viewPending_.append(editor);
    // The first move decides when the timer fires; later moves within kViewMs join that round.
    if (!viewTimer_->isActive())
        viewTimer_->start(kViewMs);
}

void TSpellChecking::onViewTimer()
{
    const TurnTimer turn(LongestTurnMs);
    // Taken and emptied at once, so an editor queued again while this round runs (a waiting view)
    // belongs to the next round.
    const QList<QPointer<TCodeEditor>> editors = std::exchange(viewPending_, {});
    for (const QPointer<TCodeEditor>& e : editors) {
        if (!e || !e->isVisible())
            continue;
        TSpellView* view = TSpellView::Of(e);
        const LineSpan shown = shownLines(e);
        const bool active = e == form_->ActiveEditor();
        // The automatic check follows the view, unless the words shown come from a check on
        // demand that no edit has outdated: those are only painted where the view is now.
        if (Settings.SpellCheck.Activated && active && (view->lastAuto || view->edited) &&
            (view->waiting || view->edited || !view->paintedCovers(shown))) {
            CheckFile(true);
        } else if (!view->paintedCovers(shown)) {
            // Without automatic checking nobody retries the check, so the wait is dropped.
            if (!Settings.SpellCheck.Activated)
                view->waiting = false;
            PaintMarks(e);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Looks and marks

void TSpellChecking::CheckerSet(int Index, const TSpellLook& Look)
{
    if (Index < 0 || Index >= Edits.size() || !Edits[Index].Edit)
        return;
    TCodeEditor* e = Edits[Index].Edit;
    // Setting a look is also where editors get attached.
    attach(e);
    using B = QsciScintillaBase;
    const int box = TCodeEditor::IndicatorSpell;
    const int text = TCodeEditor::IndicatorSpellText;
    const int frame = TCodeEditor::IndicatorSpellFrame;
    // A valid back colour draws an opaque box under the text; without one the box indicator is
    // hidden.
    if (Look.Back.isValid()) {
        e->SendScintilla(B::SCI_INDICSETSTYLE, box, B::INDIC_STRAIGHTBOX);
        e->SendScintilla(B::SCI_INDICSETFORE, box, Look.Back);
        e->SendScintilla(B::SCI_INDICSETALPHA, box, 255);
        e->SendScintilla(B::SCI_INDICSETOUTLINEALPHA, box, 255);
        e->SendScintilla(B::SCI_INDICSETUNDER, box, 1);
    } else {
        e->SendScintilla(B::SCI_INDICSETSTYLE, box, B::INDIC_HIDDEN);
    }
    // A valid fore colour recolours the text of the word; without one that indicator is hidden.
    if (Look.Fore.isValid()) {
        e->SendScintilla(B::SCI_INDICSETSTYLE, text, B::INDIC_TEXTFORE);
        e->SendScintilla(B::SCI_INDICSETFORE, text, Look.Fore);
    } else {
        e->SendScintilla(B::SCI_INDICSETSTYLE, text, B::INDIC_HIDDEN);
    }
    // FrameAround draws only the outline of a box (fill alpha 0); otherwise the frame indicator is
    // a squiggle or a plain underline.
    if (Look.FrameAround) {
        e->SendScintilla(B::SCI_INDICSETSTYLE, frame, B::INDIC_STRAIGHTBOX);
        e->SendScintilla(B::SCI_INDICSETALPHA, frame, long(0));
        e->SendScintilla(B::SCI_INDICSETOUTLINEALPHA, frame, 255);
        e->SendScintilla(B::SCI_INDICSETUNDER, frame, 1);
    } else {
        e->SendScintilla(B::SCI_INDICSETSTYLE, frame, Look.Waved ? B::INDIC_SQUIGGLEPIXMAP : B::INDIC_PLAIN);
        e->SendScintilla(B::SCI_INDICSETUNDER, frame, long(0));
    }
    e->SendScintilla(B::SCI_INDICSETFORE, frame, Look.Frame);
    // The checker's SuperGlow follows whether a back colour is set.
    e->SpellChecker()->SuperGlow = Look.Back.isValid();
    // Repainting applies the new styles to the existing marks at once.
    PaintMarks(e);
}

void TSpellChecking::CheckersAllSet(const TSpellLook& Look)
{
    for (int i = 0; i < Edits.size(); ++i)
        CheckerSet(i, Look);
}

void TSpellChecking::CheckerSetTo(int Index, bool IsSuperGlow)
{
    CheckerSet(Index, IsSuperGlow ? TSpellLook::SuperGlow() : TSpellLook::Normal());
}

void TSpellChecking::CheckersAllSetTo(bool IsSuperGlow)
{
    CheckersAllSet(IsSuperGlow ? TSpellLook::SuperGlow() : TSpellLook::Normal());
}

void TSpellChecking::PaintMarks(TCodeEditor* Editor)
{
    if (!Editor)
        return;
    // All three indicators are cleared over the whole text first, so marks outside the current
    // spans go.
    const long length = Editor->SendScintilla(B::SCI_GETLENGTH);
    for (int ind : kIndicators) {
        Editor->SendScintilla(B::SCI_SETINDICATORCURRENT, ind);
        Editor->SendScintilla(B::SCI_INDICATORCLEARRANGE, 0, length);
    }
    TSpellView* view = TSpellView::Of(Editor);
    const QList<LineSpan> spans = viewSpans(Editor);
    // painted is recorded even when there is nothing to mark, so onViewTimer does not repaint the
    // same view again.
    view->painted = viewPart(spans);
    const vx::SpellTerms& terms = Editor->SpellChecker()->Terms();
    if (terms.isEmpty() || length <= 0)
        return;
    const EditorLines text(Editor);
    for (const LineSpan& span : spans) {
        const qint64 from = text.lineStart(span.from);
        // The ranges are relative to the span's first byte, hence from + start.
        const QList<QPair<int, int>> ranges =
            vx::spellMarkRanges(text.bytes(from, text.lineStart(span.to + 1)), terms);
        for (int ind : kIndicators) {
            Editor->SendScintilla(B::SCI_SETINDICATORCURRENT, ind);
            for (const auto& [start, count] : ranges)
                Editor->SendScintilla(B::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from + start), count);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Language

void TSpellChecking::showLanguage(int which)
{
    // Only the item of `which` is checked; the label shows the caption of the resolved language,
    // so -1 shows that of the interface language.
    for (const vx::SpellLanguageItem& l : vx::spellLanguageItems()) {
        if (QAction* a = action(l.menuItem)) {
            a->setCheckable(true);
            a->setChecked(l.index == which);
        }
    }
    if (Label85)
        Label85->setText(vx::spellLanguageCaption(vx::resolveSpellLanguage(which, Settings.Language)));
}

void TSpellChecking::SpellLanguageChange(int Which, bool AllowSave)
{
    const int previous = Settings.SpellCheck.Language;
    Settings.SpellCheck.Language = Which;
    showLanguage(Which);
    // Without AllowSave the setting and the menu change, but no dictionary is loaded and nothing
    // is saved.
    if (!AllowSave)
        return;
    if (TForm32* b = host()) {
        if (!b->Init(Which)) {
            // The dictionary in use stays, and so does the language it belongs to.
            Settings.SpellCheck.Language = previous;
            showLanguage(previous);
            DialogService::instance().showError(form_, b->LastError());
            return;
        }
        if (Label85)
            Label85->setToolTip(b->Dictionary());
    }
    form_->SettingsSaveByRule();
    // With automatic checking on, the active editor is checked at once with the new dictionary.
    if (Settings.SpellCheck.Activated)
        CheckFile(true);
}

void TSpellChecking::FillPopupMenu9()
{
    // Built anew each time it opens, from the current texts and checks of the language items; each
    // copy triggers its source, so a choice goes through SpellLanguageChange with saving allowed.
    PopupMenu9->clear();
    for (const vx::SpellLanguageItem& l : vx::spellLanguageItems()) {
        QAction* source = action(l.menuItem);
        if (!source)
            continue;
        QAction* copy = PopupMenu9->addAction(source->text());
        copy->setCheckable(true);
        copy->setChecked(source->isChecked());
        connect(copy, &QAction::triggered, source, &QAction::trigger);
    }
}

void TSpellChecking::Label85Click()
{
    FillPopupMenu9();
    PopupMenu9->popup(QCursor::pos());
}

// ---------------------------------------------------------------------------------------
// Suggestions

void TSpellChecking::PopupMenu1Popup(const QPoint& globalPos)
{
    TCodeEditor* e = form_->ActiveEditor();
    // Only when the active editor has focus, so the suggestions are about the word under the mouse
    // in it.
    if (!e || !MenuItem370 || !(e->hasFocus() || e->viewport()->hasFocus()))
        return;
    using B = QsciScintillaBase;
    const long selStart = e->SendScintilla(B::SCI_GETANCHOR);
    const long selEnd = e->SendScintilla(B::SCI_GETCURRENTPOS);
    const bool hadSelection = selStart != selEnd;
    // Everything is reset first, so a popup without a word leaves a disabled item and
    // MenuItemSpell does nothing.
    MenuItem370->clear();
    QAction* item = MenuItem370->menuAction();
    item->setText(lang(kLineSuggestions, "Suggestions"));
    item->setEnabled(false);
    suggestEditor_.clear();
    CheckWordStart = 0;
    CheckWordEnd = 0;

    const QPoint p = e->viewport()->mapFromGlobal(globalPos);
    // Outside the viewport, or not close to a character, gives -1 and no suggestions.
    const long pos = e->viewport()->rect().contains(p)
                         ? e->SendScintilla(B::SCI_POSITIONFROMPOINTCLOSE, long(p.x()), long(p.y()))
                         : -1;
    if (pos < 0)
        return;
    // The caret moves to the clicked position; a selection made before is restored at the end.
    e->SendScintilla(B::SCI_SETEMPTYSELECTION, pos);
    const long line = e->SendScintilla(B::SCI_LINEFROMPOSITION, pos);
    const long lineStart = e->SendScintilla(B::SCI_POSITIONFROMLINE, line);
    const long lineEnd = e->SendScintilla(B::SCI_GETLINEENDPOSITION, line);
    const QByteArray bytes = e->text(int(lineStart), int(lineEnd)).toUtf8();
    // spellWordAt works on the line's UTF-8 bytes; its start and end are added to the line's start
    // position.
    const vx::SpellWordRange r = vx::spellWordAt(bytes, int(pos - lineStart));
    if (!r.isEmpty()) {
        CheckWordStart = r.joinedLeft;
        CheckWordEnd = r.joinedRight;
        suggestEditor_ = e;
        suggestStart_ = int(lineStart) + r.start;
        suggestEnd_ = int(lineStart) + r.end;
        suggestText_ = bytes.mid(r.start, r.end - r.start);
        QString word = QString::fromUtf8(suggestText_);
        if (Settings.SpellCheck.Language == vx::LangCzePseudo)
            word = vx::QuintrelConvertTo(word, false);
        item->setText(lang(kLineSuggestions, "Suggestions") + QStringLiteral(" (") + word + QLatin1Char(')'));
        item->setEnabled(true);
        QStringList suggestions;
        if (TForm32* b = host())
            b->Suggest(word, suggestions);
        // No suggestions: the item is disabled, while its title still names the word.
        if (suggestions.isEmpty())
            item->setEnabled(false);
        for (const QString& s : suggestions) {
            QAction* a = MenuItem370->addAction(s);
            connect(a, &QAction::triggered, this, [this, s] { MenuItemSpell(s); });
        }
    }
    if (hadSelection)
        e->SendScintilla(B::SCI_SETSEL, selStart, selEnd);
}

void TSpellChecking::MenuItemSpell(const QString& Suggestion)
{
    TCodeEditor* e = suggestEditor_;
    if (!e || suggestStart_ < 0)
        return;
    using B = QsciScintillaBase;
    // The word must still stand where it stood when the suggestions were made.
    if (suggestEnd_ > e->SendScintilla(B::SCI_GETLENGTH) ||
        e->text(suggestStart_, suggestEnd_).toUtf8() != suggestText_)
        return;
    // Pseudo-Czech suggestions go through the same conversion as the lookup, with the flag set to
    // true, before they are put in.
    const QString text = Settings.SpellCheck.Language == vx::LangCzePseudo ? vx::QuintrelConvertTo(Suggestion, true)
                                                                           : Suggestion;
    e->SendScintilla(B::SCI_SETSEL, long(suggestStart_), long(suggestEnd_));
    e->replaceSelectedText(text);
    // Cleared, so a second choice from the same popup does nothing.
    suggestEditor_.clear();
}
