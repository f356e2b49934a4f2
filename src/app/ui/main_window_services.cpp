/*
 * Both services work by forwarding each call to the main window held in form_, to its frame, or to
 * program-wide state such as Settings, Edits and the tool windows Form9, Form10, Form19 and
 * Form35. The shell side answers questions about settings, language, versions, plugins and music.
 * The editor side reads and edits the tabs in Edits by zero-based index. Every method here that
 * takes a tab index checks it against Edits first and returns false, an empty value or nothing
 * when it is out of range. Calls that reach a tool window through a global pointer are skipped, or
 * return a default, while that window is null.
 */
#include "app/ui/main_window_services.h"

#include "app/app_paths.h"
#include "app/ui/advanced_settings_window.h"
#include "app/ui/globals.h"
#include "app/ui/advanced_settings_window.h"
#include "analysis/ui/symbol_tree.h"
#include "app/app_paths.h"
#include "app/music_controller.h"
#include "app/ui/dialog_service.h"
#include "app/ui/feature_not_available_window.h"
#include "app/ui/frame_icons.h"
#include "app/ui/globals.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "app/ui/plugins_window.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_features.h"
#include "editor/ui/editor_highlighter.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/file_commands.h"
#include "editor/ui/project_window.h"
#include "editor/ui/search_replace_window.h"
#include "generators/npc/ui/preview_pictures.h"
#include "platform/clock.h"
#include "platform/program_runner.h"
#include "platform/random_source.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

// --- shell ---

vx::TSettings& TShellServiceOfMainWindow::settings() { return Settings; }
bool TShellServiceOfMainWindow::saveSettingsByRule() { return form_.SettingsSaveByRule(); }
// Returns the global NoSavePeriod flag unchanged.
bool TShellServiceOfMainWindow::applyingSettings() const { return NoSavePeriod; }
QString TShellServiceOfMainWindow::lang(int Index) const { return form_.GetLangString(Index); }
QString TShellServiceOfMainWindow::langOr(int Index, const char* English) const
{
    return form_.GetLangStringOr(Index, English);
}
// With no Args the main window's own AreYouSure asks the question. Otherwise each argument fills
// the lowest-numbered remaining %n placeholder, so "%1 in %2" with {"a", "b"} becomes "a in b".
// The question is then parented to Asker, or to the main window when Asker is null.
bool TShellServiceOfMainWindow::areYouSure(int OfType, QWidget* Asker, DialogService::AnswerEffect Yes,
                                           const QStringList& Args)
{
    if (Args.isEmpty())
        return form_.AreYouSure(OfType, Asker, Yes);
    QString text = form_.GetLangString(OfType);
    for (const QString& a : Args)
        text = text.arg(a);
    return DialogService::instance().askYesNo(Asker ? Asker : &form_, text, Yes);
}
QString TShellServiceOfMainWindow::programFolder() const { return ApplicationFolder; }
vx::TVersion TShellServiceOfMainWindow::version() const { return Version; }
QString TShellServiceOfMainWindow::versionName() const { return VersionName; }
int TShellServiceOfMainWindow::bitness() const { return BitApplication; }
QString TShellServiceOfMainWindow::website() const { return vx::Website; }
QWidget* TShellServiceOfMainWindow::mainWindow() const { return &form_; }

void TShellServiceOfMainWindow::showEnlargedPicture(const QImage& Picture)
{
    // The enlarged preview over the editor area, shared with the NPC page.
    if (TMainFrame* frame = form_.Frame(); frame && frame->Panel54)
        frame->Panel54->Image8Click(QPixmap::fromImage(Picture));
}
// Example: "D:\\Game\\\\" becomes "D:/Game". The size check keeps a lone "/" rather than chopping
// it to an empty string.
QString TShellServiceOfMainWindow::gameFolder() const
{
    // Stored paths may come from Windows; inside the program paths use '/'.
    QString p = Settings.PathGothic;
    p.replace(u'\\', u'/');
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}
bool TShellServiceOfMainWindow::isGothic2() const { return Settings.UseGothic2; }
vx::TVersion TShellServiceOfMainWindow::GetPluginInstalledVersion(int Plugin) const
{
    return form_.GetPluginInstalledVersion(Plugin);
}
bool TShellServiceOfMainWindow::IsPluginOfVersionAvailable(int Plugin, int Vers, int SubVers, int SubSubVers) const
{
    return form_.IsPluginOfVersionAvailable(Plugin, Vers, SubVers, SubSubVers);
}
QString TShellServiceOfMainWindow::GetPluginPath(int Plugin) const { return TForm34::GetPluginPath(Plugin); }
bool TShellServiceOfMainWindow::Un7zip(const QString& InPathFile, const QString& OutDest, QString* Reason)
{
    return TForm34::Un7zip(InPathFile, OutDest, Reason);
}
// Shows nothing when Form35 is null.
void TShellServiceOfMainWindow::ShowMissingLibrary(int Version, int SubVersion, int SubSubVersion)
{
    if (Form35)
        Form35->ShowMissingLibrary(Version, SubVersion, SubSubVersion);
}
void TShellServiceOfMainWindow::ShowMissingPlugin(int SubType, int Version, int SubVersion, int SubSubVersion)
{
    if (Form35)
        Form35->ShowMissingPlugin(SubType, Version, SubVersion, SubSubVersion);
}
void TShellServiceOfMainWindow::MusicBeforeGame() { form_.Music().StopForGame(); }
void TShellServiceOfMainWindow::MusicAfterGame() { form_.Music().PlayAfterGame(); }
bool TShellServiceOfMainWindow::GameRunning() const { return form_.Music().GameRunning(); }
// Returns 0 without opening anything when Form19 is null.
int TShellServiceOfMainWindow::showAdvancedSettings() { return Form19 ? Form19->ShowModal() : 0; }
// Lends the symbol tree's context menu to another tree. The symbol tree remembers that tree in
// TreeView2 and the refill callback in FillConverterTree. A right click maps the viewport position
// to global coordinates for PopupFor. Only one borrowed tree is held at a time, so a later call
// replaces the earlier one.
void TShellServiceOfMainWindow::shareTreePopup(QTreeWidget* Tree, std::function<void()> Refill)
{
    TSymbolTree* symbols = form_.SymbolTree();
    if (!symbols || !Tree)
        return;
    symbols->TreeView2 = Tree;
    symbols->FillConverterTree = std::move(Refill);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Tree, &QWidget::customContextMenuRequested, symbols, [symbols, Tree](const QPoint& pos) {
        symbols->PopupFor(Tree, Tree->viewport()->mapToGlobal(pos));
    });
    // The members are cleared only if they still point at this tree, so destroying an earlier tree
    // cannot wipe a later one. Both connections use symbols as their context, so they end if the
    // symbol tree is destroyed first.
    QObject::connect(Tree, &QObject::destroyed, symbols, [symbols, Tree] {
        if (symbols->TreeView2 == Tree) {
            symbols->TreeView2 = nullptr;
            symbols->FillConverterTree = nullptr;
        }
    });
}

QIcon TShellServiceOfMainWindow::treeImage(int Index) const { return TreeImage(Index); }

vx::RandomSource& TShellServiceOfMainWindow::random() { return vx::programRandom(); }
vx::Clock& TShellServiceOfMainWindow::clock() { return vx::programClock(); }
vx::ProgramRunner& TShellServiceOfMainWindow::programs() { return vx::programRunner(); }

// --- editor ---

int TEditorServiceOfMainWindow::tabCount() const { return int(Edits.size()); }
int TEditorServiceOfMainWindow::activeTab() const { return form_.ActiveTabIndex(); }

// An out-of-range index returns a default-constructed EditorTabInfo.
vx::EditorTabInfo TEditorServiceOfMainWindow::tab(int Index) const
{
    vx::EditorTabInfo info;
    if (Index < 0 || Index >= Edits.size())
        return info;
    const TEdit& e = Edits[Index];
    info.FileName = e.FileName;
    info.FilePath = e.FilePath;
    info.Changed = e.Changed;
    info.Dialog = e.Dialog;
    info.Id = e.Id;
    // A code page set through setTabCodePage (WriteCodePage) takes precedence over the one the tab
    // was read with.
    info.CodePage = e.WriteCodePage.isEmpty() ? e.CodePage : e.WriteCodePage;
    return info;
}

QString TEditorServiceOfMainWindow::tabText(int Index) const
{
    if (Index < 0 || Index >= Edits.size() || !Edits[Index].Edit)
        return {};
    return Edits[Index].Edit->text();
}

bool TEditorServiceOfMainWindow::replaceTabText(int Index, const QString& Text)
{
    if (Index < 0 || Index >= Edits.size() || !Edits[Index].Edit)
        return false;
    TCodeEditor* e = Edits[Index].Edit;
    int line = 0, index = 0;
    e->getCursorPosition(&line, &index);
    e->ReplaceAllText(Text);
    const int lastLine = qMax(0, e->lines() - 1);
    e->setCursorPosition(qMin(line, lastLine), 0);
    return true;
}

// Start and Length count UTF-16 units of the tab's text. A range that starts past the end, or runs
// past it, is refused before anything changes.
bool TEditorServiceOfMainWindow::replaceTabRange(int Index, int Start, int Length, const QString& Text)
{
    if (Index < 0 || Index >= Edits.size() || !Edits[Index].Edit)
        return false;
    TCodeEditor* e = Edits[Index].Edit;
    const QString text = e->text();
    if (Start < 0 || Length < 0 || Start > text.size() || Length > text.size() - Start)
        return false;
    // The editor counts in bytes of its UTF-8 document.
    const int from = int(QStringView(text).left(Start).toUtf8().size());
    // Example: in "äbc", Start 1 and Length 2 give from 2 and to 4, because "ä" takes two bytes in
    // UTF-8.
    const int to = from + int(QStringView(text).mid(Start, Length).toUtf8().size());
    // The undo action groups the selection and the replacement, so one undo restores the old
    // range.
    e->beginUndoAction();
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
    e->replaceSelectedText(Text);
    e->endUndoAction();
    return true;
}

void TEditorServiceOfMainWindow::setTabDialog(int Index, const vx::TDialog& Dialog)
{
    if (Index < 0 || Index >= Edits.size())
        return;
    Edits[Index].Dialog = Dialog;
    if (Index == form_.ActiveTabIndex())
        form_.WriteDialogCaption();
}

// Returns whether an active editor exists. With empty Lines nothing is inserted, but the result is
// still true when an editor is active. Otherwise the lines are joined with '\n' and inserted
// through the main window.
bool TEditorServiceOfMainWindow::insertLines(const QStringList& Lines)
{
    if (!form_.ActiveEditor() || Lines.isEmpty())
        return form_.ActiveEditor() != nullptr;
    form_.InsertText(Lines.join(u'\n'));
    return true;
}

// A non-empty folder gets a trailing '/', and an empty one is passed as is. The result is
// whichever tab is active after NewFileAuto returns.
int TEditorServiceOfMainWindow::newFileAuto(const QString& Folder, const QString& Name)
{
    QString folder = Folder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    form_.NewFileAuto(folder, Name);
    return form_.ActiveTabIndex();
}

bool TEditorServiceOfMainWindow::setTabCodePage(int Index, const QByteArray& CodePage)
{
    if (Index < 0 || Index >= Edits.size())
        return false;
    Edits[Index].WriteCodePage = CodePage;
    return true;
}

bool TEditorServiceOfMainWindow::openFile(const QString& Path, int Line)
{
    if (!QFileInfo(Path).isFile())
        return false;
    // The tab is looked up by absolute path first, then by Path exactly as given.
    form_.OpenFile(Path, false);
    const int i = IndexOfTabPath(QFileInfo(Path).absoluteFilePath());
    const int index = i >= 0 ? i : IndexOfTabPath(Path);
    if (index < 0)
        return false;
    // A negative Line opens the file without moving the caret. Otherwise the line is clamped to
    // the last one.
    if (Line >= 0 && Edits[index].Edit) {
        TCodeEditor* e = Edits[index].Edit;
        const int line = qMin(Line, qMax(0, e->lines() - 1));
        // The first visible line is read before the caret moves, so ShowLineReadably gets the view
        // as it was.
        const int before = e->firstVisibleLine();
        e->setCursorPosition(line, 0);
        ShowLineReadably(e, line, before);
        e->setFocus();
    }
    return true;
}

// Switches to the tab's page and clamps Line into the range from 0 to the last line.
bool TEditorServiceOfMainWindow::showTabLine(int Index, int Line)
{
    if (Index < 0 || Index >= Edits.size() || !Edits[Index].Edit || !form_.PageControl1)
        return false;
    form_.PageControl1->setCurrentIndex(Index);
    TCodeEditor* e = Edits[Index].Edit;
    const int line = qBound(0, Line, qMax(0, e->lines() - 1));
    const long from = e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long to = e->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const int before = e->firstVisibleLine();
    // The anchor at the line's end and the caret at its start also leave the whole line selected.
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, to, from);  // the caret at the start of the line
    ShowLineReadably(e, line, before);
    e->setFocus();
    return true;
}

void TEditorServiceOfMainWindow::saveAll() { form_.ToolButton6Click(); }

// Without the file-commands object, Work runs at once, inside this call. Otherwise it is handed to
// AfterStep with Context.
void TEditorServiceOfMainWindow::runFileStep(QObject* Context, std::function<void()> Work)
{
    if (form_.Files())
        form_.Files()->AfterStep(Context, std::move(Work));
    else
        Work();
}

// Returns false when Form9 is null.
bool TEditorServiceOfMainWindow::openProject() { return Form9 && Form9->Button17Click(); }

void TEditorServiceOfMainWindow::openProjectFiles()
{
    if (Form9)
        Form9->Button22Click();
}

void TEditorServiceOfMainWindow::closeTabsNotInProject()
{
    if (Form9)
        Form9->Button24Click();
}

// An empty list when Form9 is null or no project is open.
QStringList TEditorServiceOfMainWindow::projectMembers() const
{
    return Form9 && Form9->MyProject.isOpen() ? Form9->MyProject.lines() : QStringList();
}

void TEditorServiceOfMainWindow::fillFolderView(const QString& GameFolder) { form_.FillFolderView(GameFolder); }

// Default search options when Form10 is null.
vx::TextSearchOptions TEditorServiceOfMainWindow::searchOptions() const
{
    return Form10 ? Form10->MakeOptions() : vx::TextSearchOptions{};
}

// A TCodeEditor is switched to the HighGothic highlighting only when it uses another one;
// otherwise the current highlighting is applied again. Any other widget gets its colours from
// SetSynColor.
void TEditorServiceOfMainWindow::styleCodeView(QWidget* Editor)
{
    if (auto* e = qobject_cast<TCodeEditor*>(Editor)) {
        TEditorHighlighter* h = TEditorHighlighter::Of(e);
        if (h->Highlight() != vx::HighGothic)
            h->SetHighlight(vx::HighGothic);
        else
            h->Reapply();
        return;
    }
    form_.SetSynColor(Editor);
}

// Same as styleCodeView, but with the highlighting given by the caller.
void TEditorServiceOfMainWindow::styleCodeViewAs(QWidget* Editor, int Highlight)
{
    if (auto* e = qobject_cast<TCodeEditor*>(Editor)) {
        TEditorHighlighter* h = TEditorHighlighter::Of(e);
        if (h->Highlight() != Highlight)
            h->SetHighlight(Highlight);
        else
            h->Reapply();
        return;
    }
    form_.SetSynColor(Editor);
}

// Does nothing unless Editor is a TCodeEditor and the frame exists.
void TEditorServiceOfMainWindow::shareEditorPopup(QWidget* Editor)
{
    auto* e = qobject_cast<TCodeEditor*>(Editor);
    if (TMainFrame* frame = form_.Frame(); e && frame)
        e->SetPopupMenu(frame->PopupMenu1);
}
