#include "analysis/ui/spell_checking.h"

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
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kCoalesceMs = 150;
constexpr int kLineSuggestions = 890;
constexpr int kIndicators[] = {TCodeEditor::IndicatorSpell, TCodeEditor::IndicatorSpellText,
                               TCodeEditor::IndicatorSpellFrame};

// The line's text without its line break.
QString lineText(TCodeEditor* e, int line)
{
    QString t = e->text(line);
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}

}  // namespace

TSpellLook TSpellLook::Normal()
{
    TSpellLook l;
    l.Frame = QColor(255, 0, 0);
    l.FrameAround = false;
    l.Waved = true;
    return l;
}

TSpellLook TSpellLook::SuperGlow()
{
    TSpellLook l;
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
    timer_->setSingleShot(true);
    timer_->setInterval(kCoalesceMs);
    connect(timer_, &QTimer::timeout, this, &TSpellChecking::onTimer);

    PopupMenu9 = new QMenu(form);
    PopupMenu9->setObjectName(QStringLiteral("PopupMenu9"));
    bindMenus();

    form->Tabs()->Hooks.CheckFile = [this](bool) { CheckFileSoon(); };
    form->Tabs()->Hooks.CheckerSetTo = [this](int Index, bool IsSuperGlow) { CheckerSetTo(Index, IsSuperGlow); };
    form->SpellLanguageHook = [this](int Which, bool AllowSave) { SpellLanguageChange(Which, AllowSave); };
}

TForm32* TSpellChecking::host() const
{
    return Form32;
}

QAction* TSpellChecking::action(const char* name) const
{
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
        if (QAction* a = action(name))
            BindCheckHandler(a, this, [this, h = handler] { (this->*h)(); });
    }
    for (const vx::SpellLanguageItem& l : vx::spellLanguageItems()) {
        if (QAction* a = action(l.menuItem)) {
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, index = l.index] { SpellLanguageChange(index, true); });
        }
    }

    // The three checks: editor popup items with F9, F10 and F11, the toolbar buttons, and the
    // same items at the end of the Spell Checker submenu.
    const std::pair<const char*, const char*> commands[] = {
        {"MenuItem396", "BitBtnSpell"}, {"MenuItem399", "BitBtnSpell1"}, {"MenuItem397", "BitBtnSpell2"}};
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
        for (QAbstractButton* b : form_->findChildren<QAbstractButton*>(QString::fromLatin1(commands[i].second)))
            connect(b, &QAbstractButton::clicked, this, runs[i]);
    }

    Label85 = form_->findChild<QLabel*>(QStringLiteral("Label85"));
    if (Label85)
        Label85->installEventFilter(this);
    MenuItem370 = form_->findChild<QMenu*>(QStringLiteral("MenuItem370Menu"));
    if (QMenu* popup = form_->Frame() ? form_->Frame()->PopupMenu1 : nullptr)
        connect(popup, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(QCursor::pos()); });
}

bool TSpellChecking::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label85 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label85Click();
        return true;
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
    timer_->stop();
    checkPending_ = false;
    paintPending_.clear();
    if (TForm32* b = host())
        b->Deinit();
}

// ---------------------------------------------------------------------------------------
// Switches

void TSpellChecking::toggle(const char* item, bool& field)
{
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
    if (!NoSavePeriod)
        CheckersAllSetTo(Settings.SpellCheck.SetSuperGlow);
}

// ---------------------------------------------------------------------------------------
// Checks

void TSpellChecking::CheckFile(bool Auto)
{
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
    TSpellMarkup* markup = e->SpellChecker();
    checkPending_ = false;
    ++ChecksDone;

    // The text and the lines of it whose words are tested.
    QString text;
    int first = 1;
    int last = e->lines();
    // A file too large for a pass over its whole text on its own: the lines shown.
    if (Auto && (!Settings.SpellCheck.SetFullFileWhileAuto || Edits[i].PassesLeftOut)) {
        // The visible lines and the two below them, each followed by a CR.
        const int top = int(e->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                             e->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)));
        const int count = int(e->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) + 2;
        const int end = qMin(e->lines(), top + count);
        for (int line = top; line < end; ++line)
            text += lineText(e, line) + QLatin1Char('\r');
        last = qMax(0, end - top);
    } else {
        text = e->text();
        if (!Auto && C50) {
            int line = 0;
            int index = 0;
            e->getCursorPosition(&line, &index);
            first = line + 1;
            last = first + 50;
        }
    }

    vx::SpellParts parts;
    parts.code = CBody;
    parts.strings = CStrings;
    parts.blockComments = CLong;
    parts.lineComments = CShort;
    const QList<vx::SpellWord> words = vx::spellWords(text, parts, first, last);

    QStringList terms;
    TForm32* b = host();
    if (b && b->SpellLibsLoaded()) {
        QSet<QString> tested;
        for (const vx::SpellWord& w : words) {
            if (tested.contains(w.text))
                continue;
            tested.insert(w.text);
            if (!b->IsKnownWord(w.text))
                terms.append(w.text);
        }
    }
    markup->Words = terms;
    PaintMarks(e);
}

void TSpellChecking::CheckFileSoon()
{
    checkPending_ = true;
    if (!timer_->isActive())
        timer_->start();
}

bool TSpellChecking::IsCheckPending() const
{
    return checkPending_ || !paintPending_.isEmpty();
}

void TSpellChecking::FlushPending()
{
    timer_->stop();
    onTimer();
}

void TSpellChecking::onTimer()
{
    TCodeEditor* checked = nullptr;
    if (checkPending_) {
        checked = form_->ActiveEditor();
        CheckFile(true);
        checkPending_ = false;
    }
    const QList<QPointer<TCodeEditor>> editors = paintPending_;
    paintPending_.clear();
    for (const QPointer<TCodeEditor>& e : editors) {
        if (e && e != checked)
            PaintMarks(e);
    }
}

void TSpellChecking::attach(TCodeEditor* editor)
{
    if (!editor || editor->property("spellMarksFollow").toBool())
        return;
    editor->setProperty("spellMarksFollow", true);
    // The marks follow the text: an edit moves them, and the words are marked again soon.
    connect(editor, &TCodeEditor::contentChanged, this, [this, e = QPointer<TCodeEditor>(editor)] {
        if (!e || e->SpellChecker()->Words.isEmpty())
            return;
        if (!paintPending_.contains(e))
            paintPending_.append(e);
        if (!timer_->isActive())
            timer_->start();
    });
}

// ---------------------------------------------------------------------------------------
// Looks and marks

void TSpellChecking::CheckerSet(int Index, const TSpellLook& Look)
{
    if (Index < 0 || Index >= Edits.size() || !Edits[Index].Edit)
        return;
    TCodeEditor* e = Edits[Index].Edit;
    attach(e);
    using B = QsciScintillaBase;
    const int box = TCodeEditor::IndicatorSpell;
    const int text = TCodeEditor::IndicatorSpellText;
    const int frame = TCodeEditor::IndicatorSpellFrame;
    if (Look.Back.isValid()) {
        e->SendScintilla(B::SCI_INDICSETSTYLE, box, B::INDIC_STRAIGHTBOX);
        e->SendScintilla(B::SCI_INDICSETFORE, box, Look.Back);
        e->SendScintilla(B::SCI_INDICSETALPHA, box, 255);
        e->SendScintilla(B::SCI_INDICSETOUTLINEALPHA, box, 255);
        e->SendScintilla(B::SCI_INDICSETUNDER, box, 1);
    } else {
        e->SendScintilla(B::SCI_INDICSETSTYLE, box, B::INDIC_HIDDEN);
    }
    if (Look.Fore.isValid()) {
        e->SendScintilla(B::SCI_INDICSETSTYLE, text, B::INDIC_TEXTFORE);
        e->SendScintilla(B::SCI_INDICSETFORE, text, Look.Fore);
    } else {
        e->SendScintilla(B::SCI_INDICSETSTYLE, text, B::INDIC_HIDDEN);
    }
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
    e->SpellChecker()->SuperGlow = Look.Back.isValid();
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
    using B = QsciScintillaBase;
    const long length = Editor->SendScintilla(B::SCI_GETLENGTH);
    for (int ind : kIndicators) {
        Editor->SendScintilla(B::SCI_SETINDICATORCURRENT, ind);
        Editor->SendScintilla(B::SCI_INDICATORCLEARRANGE, 0, length);
    }
    const QStringList& words = Editor->SpellChecker()->Words;
    if (words.isEmpty() || length <= 0)
        return;
    QList<QByteArray> terms;
    terms.reserve(words.size());
    for (const QString& w : words)
        terms.append(w.toUtf8());
    const auto* doc = static_cast<const char*>(Editor->SendScintillaPtrResult(B::SCI_GETCHARACTERPOINTER));
    if (!doc)
        return;
    const QList<QPair<int, int>> ranges = vx::spellMarkRanges(QByteArrayView(doc, length), terms);
    for (int ind : kIndicators) {
        Editor->SendScintilla(B::SCI_SETINDICATORCURRENT, ind);
        for (const auto& [start, count] : ranges)
            Editor->SendScintilla(B::SCI_INDICATORFILLRANGE, start, count);
    }
}

// ---------------------------------------------------------------------------------------
// Language

void TSpellChecking::showLanguage(int which)
{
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
    if (Settings.SpellCheck.Activated)
        CheckFile(true);
}

void TSpellChecking::FillPopupMenu9()
{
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
    if (!e || !MenuItem370 || !(e->hasFocus() || e->viewport()->hasFocus()))
        return;
    using B = QsciScintillaBase;
    const long selStart = e->SendScintilla(B::SCI_GETANCHOR);
    const long selEnd = e->SendScintilla(B::SCI_GETCURRENTPOS);
    const bool hadSelection = selStart != selEnd;
    MenuItem370->clear();
    QAction* item = MenuItem370->menuAction();
    item->setText(lang(kLineSuggestions, "Suggestions"));
    item->setEnabled(false);
    suggestEditor_.clear();
    CheckWordStart = 0;
    CheckWordEnd = 0;

    const QPoint p = e->viewport()->mapFromGlobal(globalPos);
    const long pos = e->viewport()->rect().contains(p)
                         ? e->SendScintilla(B::SCI_POSITIONFROMPOINTCLOSE, long(p.x()), long(p.y()))
                         : -1;
    if (pos < 0)
        return;
    e->SendScintilla(B::SCI_SETEMPTYSELECTION, pos);
    const long line = e->SendScintilla(B::SCI_LINEFROMPOSITION, pos);
    const long lineStart = e->SendScintilla(B::SCI_POSITIONFROMLINE, line);
    const long lineEnd = e->SendScintilla(B::SCI_GETLINEENDPOSITION, line);
    const QByteArray bytes = e->text(int(lineStart), int(lineEnd)).toUtf8();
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
    const QString text = Settings.SpellCheck.Language == vx::LangCzePseudo ? vx::QuintrelConvertTo(Suggestion, true)
                                                                           : Suggestion;
    e->SendScintilla(B::SCI_SETSEL, long(suggestStart_), long(suggestEnd_));
    e->replaceSelectedText(text);
    suggestEditor_.clear();
}
