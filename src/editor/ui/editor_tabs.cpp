/*
 * Keeps the list Edits in step with the pages of a QTabWidget, so that Edits[i] always describes
 * the page at index i: its editor, file name and path, Changed flag and a unique Id. NewFile
 * builds a page around an editor and appends both. CloseFile asks about modified tabs, removes the
 * entry and deletes the page. Tab moves on the bar are mirrored into Edits by adjacent swaps.
 * Status labels, tab captions and the tab counter are refreshed from the entries, and the optional
 * Hooks callbacks, each checked before use, let other parts react to tab events. Closing several
 * tabs plans them by Id, because indexes shift after every close and while a question is open.
 */
#include "editor/ui/editor_tabs.h"

#include "app/language_file.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A small file glyph: folded page, coloured band, short tag.
QPixmap filePixmap(const QColor& accent, const QString& tag, bool modified, int size = 16)
{
    // The pixmap is drawn at twice its logical size, so a 16 px glyph has 32x32 device pixels and
    // stays sharp on high-density screens; all coordinates below are logical and scale with size.
    const qreal dpr = 2.0;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The page outline with its top-right corner cut off; for size 16 it runs (2.88,0.96) to
    // (9.92,0.96), diagonally to (13.44,4.48), down to (13.44,15.04) and back along the bottom.
    QPainterPath page;
    page.moveTo(s * 0.18, s * 0.06);
    page.lineTo(s * 0.62, s * 0.06);
    page.lineTo(s * 0.84, s * 0.28);
    page.lineTo(s * 0.84, s * 0.94);
    page.lineTo(s * 0.18, s * 0.94);
    page.closeSubpath();
    p.setPen(QPen(QColor(150, 150, 150), 1.0));
    p.setBrush(QColor(58, 58, 62));
    p.drawPath(page);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // The coloured band fills the lower 38% of the page across its full width.
    p.drawRect(QRectF(s * 0.18, s * 0.56, s * 0.66, s * 0.38));
    if (!tag.isEmpty()) {
        QFont f;
        // Tags longer than two characters get a smaller font: at size 16, "D" is int(6.08) = 6 px
        // and "SRC" is int(4.8) = 4 px.
        f.setPixelSize(int(s * (tag.size() > 2 ? 0.30 : 0.38)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(s * 0.18, s * 0.54, s * 0.66, s * 0.42), Qt::AlignCenter, tag);
    }
    // The modified mark is a dot over the folded corner with a diameter of 38% of size.
    if (modified) {
        p.setBrush(QColor(230, 170, 40));
        p.setPen(QPen(QColor(30, 30, 30), 1.0));
        p.drawEllipse(QRectF(s * 0.58, s * 0.02, s * 0.38, s * 0.38));
    }
    return pm;
}

// The questions of Close All to the Left and to the Right, with the number of tabs.
constexpr int LineCloseLeftOfThis = 1316;
constexpr int LineCloseRightOfThis = 1317;

QString extensionOf(const QString& fileName)
{
    // Returns the text from the last dot, dot included: "a.b.D" gives ".D", "x." gives "." and a
    // name with no dot gives an empty string.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

}  // namespace

// The QObject parent is the main form, so this object is deleted with it.
TEditorTabs::TEditorTabs(TForm1* form, QTabWidget* pages) : QObject(form), form_(form), pages_(pages)
{
    setObjectName(QStringLiteral("EditorTabs"));
    pages_->setMovable(true);
    pages_->setUsesScrollButtons(true);
    pages_->setElideMode(Qt::ElideNone);
    // The filter receives the tab bar's mouse releases. Context menus are suppressed on the bar so
    // that a right click reaches only eventFilter, which opens tabPopup_.
    pages_->tabBar()->installEventFilter(this);
    pages_->tabBar()->setContextMenuPolicy(Qt::PreventContextMenu);
    // Activating a page, whether by click, keyboard or setCurrentIndex, refreshes the status line
    // and captions.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // Dragging a tab reorders only the bar's pages, so onTabMoved must reorder Edits to match.
    connect(pages_->tabBar(), &QTabBar::tabMoved, this, &TEditorTabs::onTabMoved);

    // Parented to pages_, so it is freed with the tab widget; ShowTabsList clears and refills it
    // on each use.
    popupMenu3_ = new QMenu(pages_);
    popupMenu3_->setObjectName(QStringLiteral("PopupMenu3"));
}

QString TEditorTabs::lang(int n) const
{
    return form_->GetLangString(n);
}

void TEditorTabs::SetEditorPopup(QMenu* menu)
{
    // Stored so that tabs created later by NewFile get the same menu; existing tabs are updated
    // right away.
    editorPopup_ = menu;
    for (TEdit& e : Edits) {
        if (e.Edit)
            e.Edit->SetPopupMenu(menu);
    }
}

int TEditorTabs::ActiveIndex() const
{
    return pages_->currentIndex();
}

TCodeEditor* TEditorTabs::ActiveEditor() const
{
    const int i = ActiveIndex();
    // Relies on Edits and the pages sharing indexes; with no tabs currentIndex is -1 and the
    // result is null.
    return (i >= 0 && i < Edits.size()) ? Edits[i].Edit : nullptr;
}

int TEditorTabs::IndexOfEditor(const TCodeEditor* editor) const
{
    for (int i = 0; i < Edits.size(); ++i) {
        if (Edits[i].Edit == editor)
            return i;
    }
    // -1 when no tab holds the editor.
    return -1;
}

void TEditorTabs::Activate(int Index)
{
    // Out-of-range indexes are ignored, so Activate(IndexOfTabId(id)) for a vanished id does
    // nothing.
    if (Index >= 0 && Index < pages_->count())
        pages_->setCurrentIndex(Index);
}

// ---------------------------------------------------------------------------------------
// New tabs

void TEditorTabs::NewFile(const QString& FileName, TCodeEditor* prepared)
{
    TEdit entry;
    // nextId_ only ever increases, so an Id names one tab for the life of this object. Plans, list
    // actions and questions identify tabs by Id and so survive moves and closes.
    entry.Id = nextId_++;
    entry.LastBookmarkLine = -1;

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_%1").arg(entry.Id));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    TCodeEditor* editor = prepared ? prepared : new TCodeEditor(page);
    // Whether prepared or new, the editor becomes a child of the page, so deleting the page in
    // CloseFile deletes the editor too.
    editor->setParent(page);
    editor->setObjectName(QStringLiteral("SynEdit_%1").arg(entry.Id));
    editor->SetPopupMenu(editorPopup_);
    layout->addWidget(editor);
    entry.Edit = editor;
    entry.SpellChecker = editor->SpellChecker();

    connect(editor, &TCodeEditor::contentChanged, this, [this, editor] { SynEdit1Change(editor); });
    // Undo or redo back to the text the file holds: the tab is no longer modified. Away from it
    // again (redo, or undo of a step taken before a save), it is: also by a step that changed
    // no text but how the tab writes it.
    connect(editor, &QsciScintilla::modificationChanged, this, [this, editor](bool modified) {
        // The index is looked up on every signal because the tab may have moved since it was
        // created.
        const int i = IndexOfEditor(editor);
        if (i < 0)
            return;
        if (modified) {
            // A change while already marked, or while the editor is loading, alters nothing.
            if (Edits[i].Changed || editor->IsLoading())
                return;
            Edits[i].Changed = true;
            SetLabelsModified(i);
            return;
        }
        // The mark is removed only when the tab was marked, its disk state is known and the editor
        // reports the saved text. A tab that was never saved therefore stays modified even after
        // undoing everything.
        if (!Edits[i].Changed || !Edits[i].Disk.known || !editor->AtSavedText())
            return;
        Edits[i].Changed = false;
        SetLabelsModified(i);
    });
    connect(editor, &TCodeEditor::statusChanged, this, [this, editor] { SynEdit1StatusChange(editor); });

    // The entry is appended before the page is added, so the two lists stay at equal size with
    // equal indexes.
    Edits.append(entry);
    const int index = Edits.size() - 1;
    {
        // Adding the first tab makes it current and would emit currentChanged before the hooks
        // below have run; the blocker stops that, and the step at the end runs PageControl1Change
        // once.
        const QSignalBlocker block(pages_);
        pages_->addTab(page, TabImage(GetImageIndexByExt(extensionOf(FileName))),
                       QStringLiteral("*") + FileName);
    }
    if (Hooks.EditorCreated)
        Hooks.EditorCreated(index);
    if (Hooks.CheckerSetTo)
        Hooks.CheckerSetTo(index, Settings.SpellCheck.SetSuperGlow);
    // If addTab already made this tab current (the first tab), no signal will follow, so the
    // handler is called directly; otherwise setCurrentIndex emits currentChanged, which calls it.
    if (pages_->currentIndex() == index)
        PageControl1Change();
    else
        pages_->setCurrentIndex(index);
    editor->setFocus();
    OnEditsChange();
}

void TEditorTabs::FinishNamedTab()
{
    // Works on the active tab, so it must follow NewFile, which leaves the new tab active.
    const int i = ActiveIndex();
    SetLabelsModified(i);
    if (Hooks.HighlighterOnStart)
        Hooks.HighlighterOnStart();
    if (Hooks.SetInitialDialog)
        Hooks.SetInitialDialog(i);
    if (Hooks.WriteDialogCaption)
        Hooks.WriteDialogCaption();
    if (Hooks.NewTreeNodeA)
        Hooks.NewTreeNodeA(i, false);
}

void TEditorTabs::NewFileAuto(const QString& FilePath, const QString& FileName)
{
    NewFile(FileName);
    // NewFile made the new tab active, so the active index is its entry.
    TEdit& e = Edits[ActiveIndex()];
    e.FileName = FileName;
    e.FilePath = FilePath;
    // The new tab has no saved file, so it counts as modified and its caption keeps the "*".
    e.Changed = true;
    FinishNamedTab();
}

// ---------------------------------------------------------------------------------------
// Closing

bool TEditorTabs::CloseFile(int Index, QWidget* Asker)
{
    // Returns true when the index is invalid or the question was declined, and false once the tab
    // is gone, whether closed here or closed while the question was open.
    if (Index < 0 || Index >= Edits.size())
        return true;
    if (Edits[Index].Changed) {
        // The question is a dialog during which tabs may be moved or closed, so the Id is kept and
        // the index looked up again afterwards.
        const quint64 id = Edits[Index].Id;
        if (!form_->AreYouSure(SureCloseModified, Asker, DialogService::Destroys,
                               Edits[Index].FilePath + Edits[Index].FileName))
            return true;
        // The answer is about the tab the question named.
        Index = IndexOfTabId(id);
        if (Index < 0)
            return false;
    }

    // A copy, so the data stays valid whatever the hooks and the removal below do to Edits.
    const TEdit closing = Edits[Index];
    if (Hooks.ReopenAdd)
        Hooks.ReopenAdd(closing.FilePath + closing.FileName);
    if (Hooks.DeleteTreeNode)
        Hooks.DeleteTreeNode(closing.FileName);
    // Cuts every connection from the editor to this object before it is destroyed with its page,
    // so none of the lambdas runs for an entry that no longer exists.
    if (closing.Edit)
        closing.Edit->disconnect(this);
    Edits.removeAt(Index);
    {
        // removeTab changes the current page; with signals blocked, PageControl1Change runs only
        // once below, after both lists agree again.
        const QSignalBlocker block(pages_);
        QWidget* page = pages_->widget(Index);
        pages_->removeTab(Index);
        delete page;
    }
    form_->TabsSave();
    // With the last tab gone, the counter shows 0 and the status labels are cleared before
    // ensureTabExists opens the New File window.
    if (Edits.isEmpty()) {
        // Nothing may show the closed tab while the New File window is up (or after it was
        // left without a tab): the counter says 0 and the status line is empty.
        OnEditsChange();
        clearStatus();
        if (Hooks.WriteDialogCaption)
            Hooks.WriteDialogCaption();
    }
    ensureTabExists();
    PageControl1Change();
    OnEditsChange();
    return false;
}

void TEditorTabs::clearStatus()
{
    // Any label may be unset; null ones are skipped.
    for (QLabel* l : {Status.Label1, Status.Label2, Status.Label6, Status.Label7, Status.Label18, Status.Label19,
                      Status.Label84})
        if (l)
            l->clear();
}

void TEditorTabs::ensureTabExists()
{
    // The program always keeps a tab: the New File window comes back until one exists. A
    // window that ends without creating one (returns false) stops the loop.
    if (reopeningNewFile_)
        return;
    reopeningNewFile_ = true;
    while (Edits.isEmpty()) {
        if (!form_->NewFileFull(true, true, true))
            break;
    }
    reopeningNewFile_ = false;
}

void TEditorTabs::closePlanned(const QList<quint64>& ids)
{
    // Each Id is looked up again because every close shifts the indexes and a question may let
    // other tabs close; Ids no longer found are skipped.
    for (quint64 id : ids) {
        const int i = IndexOfTabId(id);
        if (i < 0)
            continue;
        // Made active first so the tab that a question asks about is the one on screen.
        Activate(i);
        CloseFile(i);
    }
}

void TEditorTabs::CloseActive()
{
    if (!Edits.isEmpty())
        CloseFile(ActiveIndex());
}

void TEditorTabs::CloseAll()
{
    // Planned from the last tab to the first. Closing the last tab can open the New File window
    // through ensureTabExists; a tab created there has a new Id that is not in the plan, so it
    // stays open.
    QList<quint64> plan;
    for (int i = Edits.size() - 1; i >= 0; --i)
        plan.append(Edits[i].Id);
    for (quint64 id : plan) {
        const int i = IndexOfTabId(id);
        if (i >= 0)
            CloseFile(i);
    }
}

void TEditorTabs::CloseAllButThis()
{
    closeAroundActive(true, true);
}

void TEditorTabs::CloseAllToTheLeft()
{
    closeAroundActive(true, false);
}

void TEditorTabs::CloseAllToTheRight()
{
    closeAroundActive(false, true);
}

// The tabs on the chosen sides of the active one, right side first from the far end, are
// planned by identity and closed; the active tab stays active.
void TEditorTabs::closeAroundActive(bool left, bool right)
{
    // Closing itself keeps: every modified tab among them is asked about on its own. The
    // question names the tab that stays and, for one side, the side and how many tabs go.
    if (Edits.isEmpty())
        return;
    const int active = ActiveIndex();
    // With 5 tabs and tab 1 active: left gives 1, right gives 3 and both give 4.
    const int count = (left ? active : 0) + (right ? int(Edits.size()) - 1 - active : 0);
    if (count == 0)
        return;  // nothing on that side
    const TEdit& staying = Edits[active];
    const QString about = staying.FilePath + staying.FileName;
    bool sure = false;
    if (left && right) {
        sure = form_->AreYouSure(SureCloseButOne, nullptr, DialogService::Keeps, about);
    } else {
        const QString forms =
            left ? form_->GetLangStringOr(LineCloseLeftOfThis, "Close the tab to the left of this one?|"
                                                               "Close the %1 tabs to the left of this one?")
                 : form_->GetLangStringOr(LineCloseRightOfThis, "Close the tab to the right of this one?|"
                                                                "Close the %1 tabs to the right of this one?");
        // vx::pluralForm chooses between the "|"-separated forms for count, under the plural rule
        // read from the language file; then %1 is replaced by the number.
        const QString question = vx::pluralForm(forms, count, lang(vx::LinePluralRule))
                                     .replace(QLatin1String("%1"), QString::number(count));
        sure = DialogService::instance().askYesNo(form_, about + QStringLiteral("\n\n") + question,
                                                  DialogService::Keeps);
    }
    if (!sure)
        return;
    QList<quint64> plan;
    // Example: 5 tabs with tab 1 active, both sides: the plan holds the Ids of tabs 4, 3 and 2,
    // then tab 0.
    if (right) {
        for (int i = Edits.size() - 1; i > active; --i)
            plan.append(Edits[i].Id);
    }
    if (left) {
        for (int i = 0; i < active; ++i)
            plan.append(Edits[i].Id);
    }
    // Closing tabs on the left lowers the kept tab's index (from 1 to 0 in the example above), so
    // it is found again by Id.
    const quint64 keep = Edits[active].Id;
    closePlanned(plan);
    Activate(IndexOfTabId(keep));
}

// ---------------------------------------------------------------------------------------
// Order

void TEditorTabs::ChangePages(int I, int J)
{
    // Swaps only the entries in Edits, not the pages; it mirrors a move the tab bar has already
    // made.
    if (I < 0 || J < 0 || I >= Edits.size() || J >= Edits.size() || I == J)
        return;
    Edits.swapItemsAt(I, J);
}

void TEditorTabs::ChangeRangeOfPages(int MoveIt, int Where)
{
    // Adjacent swaps carry the entry step by step: moving 1 to 3 swaps (1,2) and then (2,3), so
    // entry 1 ends at 3 and entries 2 and 3 slide to 1 and 2, as QTabBar moves them.
    if (MoveIt < Where) {
        for (int i = MoveIt; i < Where; ++i)
            ChangePages(i, i + 1);
    } else if (MoveIt > Where) {
        for (int i = MoveIt; i > Where; --i)
            ChangePages(i, i - 1);
    }
}

void TEditorTabs::onTabMoved(int from, int to)
{
    ChangeRangeOfPages(from, to);
    // The icon is set again at the tab's new position.
    SetImageIndexOfEdit(to);
    PageControl1Change();
}

// ---------------------------------------------------------------------------------------
// Captions, images, labels

void TEditorTabs::SetLabelsModified(int Index)
{
    if (Index < 0 || Index >= Edits.size())
        return;
    const TEdit& e = Edits[Index];
    // The status labels describe only the active tab; the caption and tooltip are set for any tab.
    if (Index == ActiveIndex()) {
        if (Status.Label6)
            Status.Label6->setText(e.Changed ? lang(4) : QString());
        if (Status.Label7)
            Status.Label7->setText(e.FilePath + e.FileName);
    }
    pages_->setTabText(Index, e.Changed ? QStringLiteral("*") + e.FileName : e.FileName);
    pages_->setTabToolTip(Index, e.FilePath + e.FileName);
}

void TEditorTabs::OnEditsChange()
{
    SetTabsCaption();
}

void TEditorTabs::SetTabsCaption()
{
    // Shows the counter as the language text followed by the count, for example " (3)" with three
    // tabs open.
    if (Status.Button150)
        Status.Button150->setText(lang(343) + QStringLiteral(" (") + QString::number(Edits.size()) +
                                  QStringLiteral(")"));
}

int TEditorTabs::GetImageIndexByExt(const QString& Ext)
{
    // Upper-cased first, so ".d" and ".D" give the same key. Each key is one that TabImage turns
    // into a glyph; -1 means no icon.
    const QString e = Ext.toUpper();
    if (e == QLatin1String(".D"))
        return 96;
    if (e == QLatin1String(".SRC"))
        return 92;
    if (e == QLatin1String(".INI"))
        return 90;
    if (e == QLatin1String(".MDS"))
        return 94;
    if (e == QLatin1String(".ASC"))
        return 95;
    if (e == QLatin1String(".VM"))
        return 91;
    if (e == QLatin1String(".PML"))
        return 93;
    if (e == QLatin1String(".ZEN"))
        return 100;
    return -1;
}

QIcon TEditorTabs::TabImage(int Index)
{
    // Each call paints a new glyph; an unknown key gives a null icon.
    switch (Index) {
    case 96: return QIcon(filePixmap(QColor(46, 125, 200), QStringLiteral("D"), false));
    case 92: return QIcon(filePixmap(QColor(60, 150, 90), QStringLiteral("SRC"), false));
    case 90: return QIcon(filePixmap(QColor(140, 110, 60), QStringLiteral("INI"), false));
    case 94: return QIcon(filePixmap(QColor(160, 80, 160), QStringLiteral("MDS"), false));
    case 95: return QIcon(filePixmap(QColor(170, 90, 60), QStringLiteral("ASC"), false));
    case 91: return QIcon(filePixmap(QColor(80, 140, 150), QStringLiteral("VM"), false));
    case 93: return QIcon(filePixmap(QColor(120, 120, 50), QStringLiteral("PML"), false));
    case 100: return QIcon(filePixmap(QColor(170, 60, 60), QStringLiteral("ZEN"), false));
    default: return QIcon();
    }
}

QIcon TEditorTabs::ListImage(int Index)
{
    // Keys 0 and 1 are grey and 3 and 4 blue; the odd key of each pair adds the modified dot.
    // ShowTabsList chooses the base 0 or 3 and adds 1 for a changed tab.
    switch (Index) {
    case 0: return QIcon(filePixmap(QColor(110, 110, 110), QString(), false));
    case 1: return QIcon(filePixmap(QColor(110, 110, 110), QString(), true));
    case 3: return QIcon(filePixmap(QColor(46, 125, 200), QString(), false));
    case 4: return QIcon(filePixmap(QColor(46, 125, 200), QString(), true));
    default: return QIcon();
    }
}

void TEditorTabs::SetImageIndexOfEdit(int Index)
{
    if (Index < 0 || Index >= Edits.size())
        return;
    pages_->setTabIcon(Index, TabImage(GetImageIndexByExt(extensionOf(Edits[Index].FileName))));
}

void TEditorTabs::refreshStatus(TCodeEditor* e)
{
    if (!e)
        return;
    int line = 0;
    int index = 0;
    // The editor counts lines and columns from 0, and the labels show them from 1.
    e->getCursorPosition(&line, &index);
    if (Status.Label1)
        Status.Label1->setText(QString::number(line + 1));
    if (Status.Label2)
        Status.Label2->setText(QString::number(index + 1));
    if (Status.Label18)
        Status.Label18->setText(QStringLiteral("L: ") + QString::number(e->lines()));
    if (Status.Label19)
        Status.Label19->setText(QStringLiteral("S: ") + QString::number(e->length()));
    if (Status.Label84) {
        int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
        e->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        if (lineFrom < 0 || !e->hasSelectedText())
            Status.Label84->clear();
        else
            Status.Label84->setText(QStringLiteral("Sel-%1-%2-%3")
                                        .arg(lineFrom + 1)
                                        .arg(lineTo + 1)
                                        .arg(e->selectedText().toUtf8().size()));
    }
}

void TEditorTabs::PageControl1Change()
{
    const int i = ActiveIndex();
    // Returns when there is no tab, such as while the New File window is open after the last
    // close.
    if (i < 0 || i >= Edits.size())
        return;
    refreshStatus(Edits[i].Edit);
    SetLabelsModified(i);
    if (Hooks.Highlighter)
        Hooks.Highlighter();
    if (Hooks.WriteDialogCaption)
        Hooks.WriteDialogCaption();
}

void TEditorTabs::SynEdit1Change(TCodeEditor* Sender)
{
    // The tab whose editor changed is marked, whether or not it is the active one.
    const int i = IndexOfEditor(Sender);
    if (i < 0)
        return;
    // The caption is rewritten only on the first change; later keystrokes keep the "*" already
    // shown.
    const bool wasChanged = Edits[i].Changed;
    Edits[i].Changed = true;
    if (!wasChanged)
        SetLabelsModified(i);
    // The modified label and the spell check concern only the active tab.
    if (i != ActiveIndex())
        return;
    if (Status.Label6)
        Status.Label6->setText(lang(4));
    if (Settings.SpellCheck.Activated && Hooks.CheckFile)
        Hooks.CheckFile(true);
}

void TEditorTabs::SynEdit1StatusChange(TCodeEditor* Sender)
{
    // Caret moves in tabs that are not shown do not touch the status line.
    if (Sender != ActiveEditor())
        return;
    refreshStatus(Sender);
}

// ---------------------------------------------------------------------------------------
// Generated code

void TEditorTabs::InsertText(const QString& What)
{
    // Inserts What as whole lines above the caret's line in a single undo step, then keeps the
    // caret or selection on the text it stood on.
    TCodeEditor* e = ActiveEditor();
    if (!e)
        return;
    int line = 0;
    int index = 0;
    e->getCursorPosition(&line, &index);
    int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
    if (e->hasSelectedText())
        e->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);

    QString text = What;
    // Line ends are first reduced to "\n" so each is counted once, then turned into the editor's
    // own line ending. "a\nb" gives breaks 2 and the text "a", EOL, "b", EOL.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int breaks = int(text.count(QLatin1Char('\n'))) + 1;
    text.replace(QLatin1String("\n"), e->LineEnding());
    text += e->LineEnding();

    e->beginUndoAction();
    // Inserted at column 0 of the caret's line, so that line and every later one move down by
    // breaks.
    e->insertAt(text, line, 0);
    e->endUndoAction();

    // The caret stays with the text it stood on.
    if (lineFrom >= 0) {
        e->setSelection(lineFrom + (lineFrom >= line ? breaks : 0), indexFrom,
                        lineTo + (lineTo >= line ? breaks : 0), indexTo);
    } else {
        e->setCursorPosition(line + breaks, index);
    }
}

// ---------------------------------------------------------------------------------------
// Navigation and the list of tabs

void TEditorTabs::GoFirst()
{
    Activate(0);
}

void TEditorTabs::GoBack5()
{
    // Clamped at the first tab: with tab 3 active, the result is tab 0.
    Activate(qMax(0, ActiveIndex() - 5));
}

void TEditorTabs::GoPrevious()
{
    Activate(qMax(0, ActiveIndex() - 1));
}

void TEditorTabs::GoNext()
{
    // Clamped at the last tab; with no tabs the target is -1, which Activate ignores.
    Activate(qMin(pages_->count() - 1, ActiveIndex() + 1));
}

void TEditorTabs::GoForward5()
{
    Activate(qMin(pages_->count() - 1, ActiveIndex() + 5));
}

void TEditorTabs::GoLast()
{
    Activate(pages_->count() - 1);
}

void TEditorTabs::ShowTabsList(QWidget* anchor)
{
    // The menu is rebuilt on each call, so it always lists the current tabs in their current
    // order.
    popupMenu3_->clear();
    const int active = ActiveIndex();
    for (int i = 0; i < Edits.size(); ++i) {
        const TEdit& e = Edits[i];
        QAction* item = popupMenu3_->addAction(e.FilePath + e.FileName);
        item->setData(e.Id);
        const QString ext = extensionOf(e.FileName);
        // Compares lower-case ".d" and ".src" exactly to choose the blue glyph; every other
        // extension gets grey.
        int image = (ext == QLatin1String(".d") || ext == QLatin1String(".src")) ? 3 : 0;
        if (e.Changed)
            image += 1;
        // The active tab is shown checked instead of with an icon.
        if (i == active) {
            item->setCheckable(true);
            item->setChecked(true);
        } else {
            item->setIcon(ListImage(image));
        }
        const quint64 id = e.Id;
        // The Id is captured rather than the index, so a click after tabs have moved still finds
        // the right tab, and a closed tab's Id gives -1, which Activate ignores.
        connect(item, &QAction::triggered, this, [this, id] { TabsListClick(id); });
    }
    // Opens below the anchor's bottom-left corner, or at the mouse pointer when no anchor is
    // given.
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    popupMenu3_->popup(at);
}

void TEditorTabs::TabsListClick(quint64 Id)
{
    Activate(IndexOfTabId(Id));
}

// ---------------------------------------------------------------------------------------
// Mouse on the tab strip: the middle button closes the tab under the mouse, the right
// button opens the tab popup for it; both make that tab the active one first.

bool TEditorTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pages_->tabBar()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            // The tab under the pointer at the moment of release; a click on the empty part of the
            // bar gives -1 and falls through to default handling.
            const int under = pages_->tabBar()->tabAt(me->position().toPoint());
            if (me->button() == Qt::MiddleButton && under >= 0) {
                Activate(under);
                CloseFile(under);
                // Returning true consumes the release so the tab bar does not handle it as well.
                return true;
            }
            if (me->button() == Qt::RightButton && under >= 0 && tabPopup_) {
                Activate(under);
                tabPopup_->popup(me->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
