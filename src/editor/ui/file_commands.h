#pragma once
// The file side of the editor tabs: opening (decoded or byte for byte), reloading, saving
// (ANSI code page, byte for byte, Save As, Save All), the Encoding menu, the tab list and
// the reopen list, and the New File window's use. The main window owns one instance and
// forwards its named operations to it.

#include "editor/file_text.h"
#include "editor/open_question.h"
#include "editor/step_queue.h"
#include "editor/tab_file_load.h"
#include "editor/tab_file_save.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TCodeEditor;
class TForm1;

// The questions of saving, for every editor that writes a file.
QString ReplaceExistingQuestion(const QString& path);
// The text does not fit the code page it is to be written in. `readIn` is the encoding the
// text was read in (empty when it was read from no file): the question says it, so that
// letters that show wrongly because the file was read in a code page it was not written in are
// seen for what they are before "UTF-8 + BOM" stores them as they are shown.
QString LossySaveQuestion(const QString& path, const QByteArray& codePage, const QList<char32_t>& chars,
                          const QByteArray& readIn);
// Asks `question` with the answers "UTF-8 + BOM" and Cancel; true for "UTF-8 + BOM".
bool AskUtf8BomInstead(QWidget* parent, const QString& question);

class TFileCommands : public QObject {
    Q_OBJECT
public:
    explicit TFileCommands(TForm1* form);
    ~TFileCommands() override;

    // Finds the menu items and tool buttons of these commands by name (creating the ones the
    // frame does not have) and connects them.
    void AttachMenus();
    // Captions of those menu items from the loaded language.
    void SetTexts();

    // --- opening, reloading, saving ---
    bool OpenFile(const QString& FileName, bool IsAnsi);  // true when the file is in the active tab
    // The files of one command (chosen together, dropped together), in order, as one step:
    // what is handed over meanwhile opens after the last of them.
    void OpenFiles(const QStringList& FileNames, bool IsAnsi);
    void IfOpenFile(const QString& FileName);
    void ReloadFile();
    // The one save of a tab (Save, Save ANSI, Save All, Save As, Rename): asks before it
    // writes over a file that changed on disk since the tab read or wrote it, or that the
    // tab never read; false when nothing was written.
    bool SaveMyFile(int Index, bool IsAnsi);
    void Button1Click();      // Open
    void MenuItem406Click();  // Open ANSI
    void Button2Click();      // Save
    void MenuItem407Click();  // Save ANSI
    void Button4Click();      // Save As
    void MenuItem408Click();  // Save As ANSI
    void ToolButton6Click();  // Save All
    void MenuItem58Click();   // Reload
    // Gives the tab's file a new name in its folder: the text is written under the new name
    // first, and only then is the old file removed (when it is another file and the tab had
    // written it). An empty name keeps the tab's own (a save). A name that is not a plain file
    // name is refused; an existing file of the new name is asked about. True when done. The
    // boxes belong to `Asker`, the window that asks for the rename (the main window for none).
    bool RenameTab(int Index, const QString& NewName, QWidget* Asker = nullptr);

    // --- encodings ---
    void ApplyEncodingE(int Index, int Encoding, int EncDirection);
    // Converts text that has no tab (the dialogue-text tools): with SaveTemp the text itself is
    // converted in memory and `PathName` is left absent; without it the file `PathName` is read.
    bool ApplyEncoding(QString& Text, const QString& PathName, int Encoding, int EncDirection, bool SaveTemp);
    // Check items: each handler turns its own check mark.
    void MenuItem238Click();  // Apply Encoding to Actual File Only
    void MenuItem293Click();  // Save File If Changed
    bool ActualFileOnly() const;

    // --- tab list and reopen list ---
    void TabsSave();
    void TabsLoad();
    void ReopenSaveAll();
    void ReopenLoadAll();
    void ReopenAdd(const QString& Which);
    void ReopenLoadFile(const QString& Which);
    void ReopenLoadItem(int Item);  // item 0..9 of File > Reopen
    void MenuItem113Click();        // Settings > Reopen Active
    void MenuItem114Click();        // Settings > Clear All Reopens
    void MenuItem219Click();        // Reopen Last Closed File
    QStringList ReopenEntries() const { return reopen_; }

    // --- every editor that takes a file ---
    // Whether the file `load` has opened (read up to its first block) may open as text: a
    // binary, very large or long-lined file only after a question that says what it costs (as
    // the load reads it: decoded, or byte for byte through its view). The file is read ahead
    // for its longest line on a thread of its own first (false when that was stopped, or
    // failed: load.error() says why). A file opened as text in the last run after the question
    // is not asked about again while it holds the same bytes. The box belongs to `parent` (the
    // window of the running command when none). `asked`: the file is one that is asked about.
    // `before`: what the question found in the file when the editor read it last (a reload):
    // the file is asked about only for what it did not show then.
    bool MayOpenAsText(const QString& path, vx::TabFileLoad& load, QWidget* parent = nullptr, bool* asked = nullptr,
                       const vx::OpenAdvice* before = nullptr);
    // The question itself.
    QString OpenQuestion(const QString& path, const vx::OpenAdvice& advice) const;
    // Reads the rest of `load` into `editor`, whose text it replaces at the end (until then the
    // editor shows what it showed). A file that is large, or whose opening takes a while (as
    // the question before opening figures it), is read on a thread of its own, with its
    // progress shown from the start and Cancel; files handed over meanwhile wait and open after
    // it, in order. False when the load was stopped (`error` empty) or failed (`error` says
    // why); the editor keeps its text.
    bool LoadIntoEditor(TCodeEditor& editor, vx::TabFileLoad& load, const QString& path, QString& error);

    // --- every editor that writes a file ---
    // Writes `save` (its text held by the caller until it returns) to `path` a piece at a
    // time. A large text is written on a thread of its own while the window shows how far it
    // is and takes Cancel. A failure is said in a box of `parent` (the window of the running
    // command when none).
    vx::TabFileSave::Outcome WriteText(vx::TabFileSave& save, const QString& path, bool stopWhenLossy,
                                       QWidget* parent = nullptr);

    // --- one step at a time ---
    // The steps that read or write a file a tab holds (a load, a save, Replace In Files, a
    // tool's write) run one at a time (editor/step_queue.h): while one goes on, files handed
    // over, reloads, Replace In Files and the tools' writes wait, and the tabs follow no other
    // write of the program; what waited runs once it is over, in the order it came.
    class Step : public vx::StepQueue::Step {
    public:
        explicit Step(TFileCommands* files) : vx::StepQueue::Step(files->steps_) {}
    };
    bool StepRunning() const { return steps_.running(); }
    // A step goes on, or work waits for its turn: work given now would wait.
    bool StepsBusy() const { return steps_.busy(); }
    // Runs `work` as a step: at once when no step goes on or waits, else after those that came
    // before it, in order; nothing when `context` is gone by then.
    void AfterStep(QObject* context, std::function<void()> work);

    // --- New File window ---
    bool NewFileFull(bool ShowExit, bool ForceCreate, bool AllClosed);

    // Tabs whose text is a byte view (opened byte for byte or converted away from UTF-8),
    // with the code page of the view.
    bool HoldsBytes(int Index) const;

    // --- files the program wrote ---
    // Brings the tabs of the files written since the last call up to date: a tab whose file
    // now holds other bytes than it read or wrote takes the new text when it has no unsaved
    // changes (one undo step, caret and view kept), and asks whether to keep its text or take
    // the file's when it has. Runs by itself after every write of the program (the atomic
    // save reports each file); callers may run it at once.
    void FollowWrittenFiles();
    // A command that writes files a piece at a time from the event loop (a folder run) holds
    // the following while it goes: its writes are noted, and the tabs follow them, with any
    // question, once the last hold is let go.
    void HoldFollowing(bool hold);

private:
    QString lang(int n) const;
    // Where the Open picker starts: where the last Open was made, at first the game's script
    // folder, else the user's home.
    QString openStartFolder() const;
    // Open and Open ANSI: the files chosen, the folder of the first noted for the next time.
    QStringList pickFilesToOpen(const QString& caption);
    int activeIndex() const;
    void setActive(int index);
    QString tabPath(int index) const;
    QString tabText(int index) const;
    void putText(int index, const QString& text);
    void markChanged(int index, bool changed);
    // The window the boxes of the running command belong to.
    QWidget* boxParent() const;
    // Runs `work` as a step on a thread of its own while this thread turns the event loop, the
    // notice (saving or opening the file, how far `done` has come of `size`, Cancel, which sets
    // `stop` of this step alone at once) shown from the start when `noticeAfterMs` is 0, else
    // once the work takes that long; until it shows, the windows paint but take no input. Files
    // handed over meanwhile wait. False when the work was stopped.
    using OffThreadWork = std::function<void(const std::atomic<bool>& stop, std::atomic<qint64>& done)>;
    bool runOffThread(const QString& path, qint64 size, int noticeAfterMs, bool saving,
                      const OffThreadWork& work);
    // Reads the rest of the file ahead of its load, for its longest line (see runOffThread);
    // false when stopped or failed.
    bool measureFile(const QString& path, vx::TabFileLoad& load);
    // OpenFile; a file that cannot be read gives its reason in `failure` instead of a box.
    // A file that is not text, or a very large one, opens only after a question. False with
    // no failure: the user did not open it (the question, or the load stopped), or it waits
    // for the step going on. openFileNow opens it within the step its caller holds.
    bool openFile(const QString& FileName, bool IsAnsi, QString* failure);
    bool openFileNow(const QString& FileName, bool IsAnsi, QString* failure);
    // ReloadFile of tab `index`, within the step its caller holds.
    void reloadFileNow(int index);
    // Reads the tab's file again, decoded or (`view`) byte for byte, after the question of an
    // open where the file needs it; false when nothing was read.
    bool reloadTab(int index, std::optional<vx::RawByteView> view);
    // A size in the interface language's form.
    QString sizeText(qint64 bytes) const;
    bool saveTab(int index, bool ansi, bool askAboutDisk);
    bool mayWriteOver(int index);
    vx::OpenedText readAsTabReads(int index) const;
    void takeFileText(int index, const vx::OpenedText& file);
    void followFile(quint64 id);
    void fileWritten(const QString& path);
    void saveAs(bool ansi);
    bool applyEncodingToTab(int index, int encoding, int direction, QStringList& skipped);
    void showReopenItems();
    void reportListWrite(const QString& path, const QString& error);
    void saveSettings();
    QMenu* findMenu(const QString& name) const;
    QMenu* makeMenu(QMenu* parent, const QString& name, const QString& text, QAction* before = nullptr);
    QAction* findOrMake(const QString& name, QMenu* menu, const QString& text, QAction* before = nullptr);
    void bindToggle(QAction* a, void (TFileCommands::*handler)());

    TForm1* form_;
    QWidget* asker_ = nullptr;  // the window of the running command, when not the main window
    QStringList written_;  // files written by the program, not followed yet
    bool followQueued_ = false;
    bool following_ = false;
    int holds_ = 0;
    QStringList reopen_;
    QString openFolder_;  // where the last Open was made
    QMenu* reopenMenu_ = nullptr;
    QList<QAction*> reopenItems_;
    QAction* actualFileOnly_ = nullptr;
    QAction* saveIfChanged_ = nullptr;
    QAction* reopenActive_ = nullptr;
    vx::StepQueue steps_;
    // Files opened as text after the question in the last run, with the stamps of their bytes.
    QHash<QString, vx::DiskStamp> answeredLastRun_;
};
