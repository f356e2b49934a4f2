#pragma once
// What the generators and tools use of the script editor: the open tabs with their text and
// dialogue context, the one way generated code enters a tab (above the caret, one undo step),
// new unsaved tabs, opening files, Save All. The main window implements it; tests use a fake
// (tests/support/fake_services.h).

#include "analysis/dialog_context.h"
#include "editor/text_search.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace vx {

struct EditorTabInfo {
    QString FileName;   // name with extension, no folder
    QString FilePath;   // folder, ending with '/'
    bool Changed = false;
    TDialog Dialog;
    quint64 Id = 0;     // stable for the tab's life
    // The code page the tab is written in.
    QByteArray CodePage;
    QString fullPath() const { return FilePath + FileName; }
};

class EditorService {
public:
    virtual ~EditorService() = default;

    // --- tabs ---
    virtual int tabCount() const = 0;
    virtual int activeTab() const = 0;  // -1 without tabs
    virtual EditorTabInfo tab(int Index) const = 0;
    virtual QString tabText(int Index) const = 0;
    // The first tab that holds the file Path (the same file under another spelling counts),
    // -1 for none.
    int tabOfFile(const QString& Path) const;
    // Replaces the whole text of a tab as one undo step; the tab becomes modified.
    virtual bool replaceTabText(int Index, const QString& Text) = 0;
    // Replaces Length characters from Start (indexes into tabText) as one undo step; the caret
    // ends after the new text and the tab becomes modified. False when the range is outside
    // the text.
    virtual bool replaceTabRange(int Index, int Start, int Length, const QString& Text) = 0;
    // Sets the dialogue context of a tab.
    virtual void setTabDialog(int Index, const TDialog& Dialog) = 0;

    // --- generated code ---
    // Inserts the lines at column 1 of the caret line of the active tab, above the caret, in
    // order, as one undo step, with the document's line ending. False (nothing done) when no
    // tab is open.
    virtual bool insertLines(const QStringList& Lines) = 0;
    // A new, empty, unsaved tab for the file Folder + Name (Folder ends with '/'), made active,
    // highlighter by extension, initial dialogue context. Returns its index. The tab has not
    // read that file: its first save asks before it replaces a file of that name.
    virtual int newFileAuto(const QString& Folder, const QString& Name) = 0;
    // From now on the tab is written in CodePage (e.g. "windows-1252"); its text stays as it
    // is. False when there is no such tab.
    virtual bool setTabCodePage(int Index, const QByteArray& CodePage) = 0;

    // --- files ---
    // Opens a file in a tab (or activates and reloads the tab holding it); Line >= 0 puts the
    // caret at the start of that line (0-based). False when it could not be opened.
    virtual bool openFile(const QString& Path, int Line = -1) = 0;
    // Activates tab Index as it is (no reload), puts the caret at the start of Line (0-based)
    // and selects that whole line. False when there is no such tab.
    virtual bool showTabLine(int Index, int Line) = 0;
    // Saves every open tab in turn.
    virtual void saveAll() = 0;
    // Runs Work as one step of the work on the files tabs hold (their loads and saves, Replace
    // In Files): at once when none goes on or waits, else after those that came before it, in
    // order; nothing when Context is gone by then. A tool writes a file a tab may hold within
    // such a step, never while a tab's load or save of it goes on.
    virtual void runFileStep(QObject* Context, std::function<void()> Work) = 0;

    // --- projects ---
    // Open Project: asks first, then lets the user choose a project file in saves/projects/.
    // True when a project was read (it is then the open project); false when the user said
    // No or cancelled, which leaves the open project as it was.
    virtual bool openProject() = 0;
    // Opens every member of the open project that exists as a file (a tab that holds one is
    // activated and reloaded).
    virtual void openProjectFiles() = 0;
    // Close All Non-Project: asks first, then offers every tab that is not a member for
    // closing, from the last tab down (a modified tab asks for itself).
    virtual void closeTabsNotInProject() = 0;
    // The members of the open project, one full path each, in list order; empty without one.
    virtual QStringList projectMembers() const = 0;

    // --- folder view ---
    // Rebuilds the folder view from a game folder (after the game worked on changed).
    virtual void fillFolderView(const QString& GameFolder) = 0;

    // --- search ---
    // The options ticked in the Search and Replace window at the moment of the call (also
    // while it is hidden), for a tool's own search box (editor/ui/editor_search.h).
    virtual TextSearchOptions searchOptions() const = 0;

    // --- shared looks ---
    // Gives an editor of a tool window (a QsciScintilla) the script highlighter and the
    // user's editor colours.
    virtual void styleCodeView(QWidget* Editor) = 0;
    // The same with another of the editor's highlighters (editor/highlighters.h: HighIni,
    // HighTex, ...).
    virtual void styleCodeViewAs(QWidget* Editor, int Highlight) = 0;
    // Gives an editor of a tool window (a TCodeEditor) the main window's editor popup menu,
    // whose edit commands act on that editor while it has the focus.
    virtual void shareEditorPopup(QWidget* Editor) = 0;
};

// The service in use: the main window's, or a test's fake.
EditorService& editorService();
bool hasEditorService();
// EditorService::runFileStep of the service in use; at once without one.
void runAsFileStep(QObject* Context, std::function<void()> Work);
// Installs a service (not owned); nullptr removes it.
void installEditorService(EditorService* service);

}  // namespace vx
