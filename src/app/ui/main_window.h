#pragma once
// The main window: the frame around the editor tabs, and the named operations that the
// rest of the program calls (opening files, inserting generated code, texts, questions).

#include "analysis/dialog_context.h"
#include "analysis/syntax_check.h"
#include "app/language_file.h"
#include "app/string_helpers.h"
#include "app/ui/dialog_service.h"
#include "app/version.h"
#include "texttools/quintrel_bridge.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTranslator;
class QsciScintilla;
class TElidedLabel;
class TResultPanel;
class TSymbolTree;
class TCodeEditor;
class TCompletionPopup;
class THighlighterMenus;
class THoverHints;
class THelpPanel;
class TEditorTabs;
class TFileCommands;
class TGameMenus;
class TMainFrame;
class TTimer;
class TShellServiceOfMainWindow;
class TSpellChecking;
class TFolderView;
class TSplitWindow;
class TEditorServiceOfMainWindow;

namespace vx {
class MusicController;
class SingleInstance;
class TextFetcher;
}

// Questions of AreYouSure; any other value is itself a language line.
constexpr int SureEmpty = 0;
constexpr int SureLeave = 1;
constexpr int SureReload = 2;
constexpr int SureCloseModified = 3;
constexpr int SureCloseButOne = 4;
// The main window's switches that the User Panel mirrors.
enum class TPanelSwitch { ShowOnStart, UserOnly, StartMusic, Music, Ambient };
// Messages of TellMe.
constexpr int TellFileDoesNotExist = 0;

// The keys of the Language menu's item for Ctrl+Alt+F<FKey>; the first is the one shown.
QList<QKeySequence> LanguageShortcuts(int FKey);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- start-up and shutdown ---
    void FormShow();                 // the one start-up sequence, run at the main window's first showing
    void Timer1Timer();              // one step of the fade-in
    void StartFadeIn();
    // Files handed over by a second start, opened first to last. Files that come while a
    // question is open (an earlier hand-over's too) wait for its answer; what is not opened
    // (no such file, a folder) is said.
    void UniqueInstance1OtherInstance(const QStringList& Parameters);
    // One box that names each parameter of a start that was not opened, and why.
    void TellNotOpened(const QStringList& Parameters);
    void FormDropFiles(const QStringList& FileNames);
    void Button5Click();             // File > Exit
    // The question whether to leave the program (File > Exit, the New File window's Exit).
    bool AskToLeave(QWidget* Asker = nullptr);
    void FormDestroy();              // end of the event loop
    // The channel of later starts. While the program asks whether to end, it takes no file
    // of theirs: a start keeps trying, and opens its files itself once this one has ended, or
    // hands them over here once the user stays.
    void AttachSingleInstance(vx::SingleInstance* guard);
    bool StartupSequenceFinished() const { return startupFinished_; }

    // --- texts ---
    QString GetLangString(int Index) const;
    // The line, or the given English text when the loaded file has none (a line added after
    // the translations, or texts needed before the language is loaded).
    QString GetLangStringOr(int Index, const char* English) const;
    vx::LanguageFile& Language() { return language_; }

    // --- message boxes and helpers ---
    // The box belongs to `Asker` (this window when nullptr). `Yes` tells what a Yes does: one
    // that destroys (discards, closes unsaved, reloads over edits, overwrites) takes a click.
    // A question about a file (a tab's) names it first: `About`.
    bool AreYouSure(int OfType, QWidget* Asker = nullptr, DialogService::AnswerEffect Yes = DialogService::Destroys,
                    const QString& About = QString());
    void TellMe(int OfType);
    // Reads a whole text file (any encoding) as text; false after showing why it failed.
    bool LoadAFile(const QString& FilePath, QString& AText);
    // Writes text as UTF-8 without a byte-order mark, atomically, as a step of the work on the
    // files tabs hold: at once, or after the load or save going on. A failure is shown.
    void SaveAFile(const QString& FilePath, const QString& AText);
    void MeasureStart();
    QPoint MeasureEnd() const;  // X = whole minutes, Y = remaining whole seconds
    static QString GetStrOfIndex(const QString& Str, int Index) { return vx::GetStrOfIndex(Str, Index); }
    static QString GetStrDeleteLast(const QString& Str) { return vx::GetStrDeleteLast(Str); }
    static QString EraseNonPrintableFromString(const QString& Str) { return vx::EraseNonPrintableFromString(Str); }
    static QString EraseVoidsFromString(const QString& Str) { return vx::EraseVoidsFromString(Str); }
    static bool AreStringsSame(const QString& S1, const QString& S2) { return vx::AreStringsSame(S1, S2); }

    // --- settings (settings record, file and applier) ---
    void SettingsInit();             // defaults, LastVersion 0.0.0
    void SettingsLoad();             // defaults, the file, then SettingsSet
    void FitSidePanelsToTheScreen();  // the first start's panel widths on a narrow screen
    void SettingsSave();             // writes the whole file at once
    void SettingsSet();              // pushes the record into the user interface
    // The save rule of every handler that changes a setting: saves unless the settings are
    // being applied or saving is switched off. True when it saved.
    bool SettingsSaveByRule();
    void SettingsZSpy();
    void SetSynsColors();
    void SetTreesColors();
    void SetSynColor(QWidget* Syn);       // an editor or memo
    void SetTreeViewColor(QWidget* Tree);
    void MenuItem102Click();                 // Open Last Tabs On Start
    void MenuItem103Click(QObject* Sender);  // Settings Saved On Change
    // Connects the Settings menu's two toggles, when they exist.
    void ConnectSettingsControls();
    // The steps of SettingsSet that find no control, handler or window yet.
    QStringList SettingsPendingControls();

    // --- localisation (language files, table, language switch) ---
    void SetLanguage();
    void LanguageChange(int Which, bool AllowSave);
    void SpeedButton1Click();  // Czech
    void SpeedButton2Click();  // English
    void SpeedButton3Click();  // German
    void SpeedButton4Click();  // Slovak
    void SpeedButton5Click();  // French
    void SpeedButton6Click();  // Russian
    void SpeedButton7Click();  // Polish
    // Connects the flag buttons and the Language menu items (with their shortcuts), when
    // they exist.
    void ConnectLanguageControls();
    // The rows of the last SetLanguage whose window or control does not exist yet.
    QStringList LanguagePendingControls() const { return languagePending_; }
    // Follows the interface language with the spell checker (set by the spell checking).
    std::function<void(int Language, bool AllowSave)> SpellLanguageHook;

    // --- frame (menus, toolbars, panels, launchers) ---
    TMainFrame* Frame() const { return frame_; }
    void FormResize();
    // Visibility toggles (View menu and toolbar).
    void MenuItem52Click();   // Main Toolbar
    void MenuItem65Click();   // Dialog Toolbar
    void MenuItem298Click();  // Right Toolbar
    void MenuItem49Click();   // Dialog Panel
    void MenuItem131Click();  // TreeView Panel
    void MenuItem186Click();  // FolderView Panel
    void MenuItem51Click();   // Lower Line
    void MenuItem53Click();   // Lower Line 2
    // Close buttons.
    void SpeedButton20Click();  // folder view's create bar
    void SpeedButton21Click();  // right toolbar
    void SpeedButton22Click();  // dialogue panel
    void SpeedButton23Click();  // symbol tree
    void SpeedButton24Click();  // folder view
    void Button306Click();      // result panel
    void Label10Click();        // new-version notice
    // Side switches and width presets.
    void MenuItem76Click();
    void MenuItem192Click();
    void MenuItem193Click();
    void MenuItem133Click();
    void MenuItem134Click();
    void MenuItem135Click();
    void MenuItem136Click();
    void MenuItem188Click();
    void MenuItem189Click();
    void MenuItem190Click();
    void MenuItem191Click();
    // Plain switches and Always On Top.
    void MenuItem150Click();
    void MenuItem361Click();
    void MenuItem368Click();
    void MenuItem46Click();
    // The arrow of a sliding panel was clicked.
    void SpeedButton27Click();
    // Tool-window launchers.
    void MenuItem30Click();    // Rename (modal)
    void MenuItem43Click();    // Search and Replace
    void MenuItem39Click();    // Search > Find: the Search and Replace window, search text focused
    void MenuItem40Click();    // Search > Find in Files: the same, folder box focused
    void MenuItem41Click();    // Search > Find Next
    void MenuItem42Click();    // Search > Find Previous
    void BitBtn25Click();      // the quick search box (also Enter in it)
    void MenuItem45Click();    // Go To
    void MenuItem123Click();   // Project Operations
    void MenuItem358Click();   // User Panel
    void MenuItem367Click();   // Gothic Starter
    void Button145Click();     // Create NPCs
    void MenuItem341Click();   // NPC Appearance Updater
    void MenuItem120Click();   // Text Ex-Importer
    void SpeedButton33Click(); // Advanced Syntax Check
    void MenuItem149Click();   // Campsite
    void SpeedButton8Click();  // OU Updater
    void MenuItem232Click();   // OU Im/Exporter
    void MenuItem295Click();   // Export Texts For Speakers
    void MenuItem297Click();   // INI Creator
    void MenuItem323Click();   // Basic Script Creator (needs script library 1.1.0)
    void MenuItem340Click();   // ZEN Files Updater
    void MenuItem342Click();   // ZEN Repairer
    void MenuItem352Click();   // TEX Converter
    void MenuItem409Click();   // VDFS Reader
    void MenuItem158Click();   // Advanced Settings (modal)
    void MenuItem294Click();   // Editor Settings
    void MenuItem410Click();   // Plugins
    void ToolButton29Click();  // Help (modal)
    void ToolButton9Click();   // Contribute (modal)
    void MenuItem64Click();    // About (modal)

    // --- editor tabs and edit commands ---
    TEditorTabs* Tabs() const { return tabs_; }
    void NewFile(const QString& FileName, TCodeEditor* Prepared = nullptr);
    void NewFileAuto(const QString& FilePath, const QString& FileName);
    bool NewFileFull(bool ShowExit, bool ForcedToCreate, bool AllClosed);
    bool CloseFile(int Index, QWidget* Asker = nullptr);  // true when the tab was NOT closed
    void InsertText(const QString& What);
    void ChangePages(int I, int J);
    void ChangeRangeOfPages(int MoveIt, int Where);
    void SetLabelsModified(int Index);
    void OnEditsChange();
    void SetTabsCaption();
    static int GetImageIndexByExt(const QString& Ext);
    void SetImageIndexOfEdit(int Index);
    void PageControl1Change();
    void SynEdit1Change(TCodeEditor* Sender);
    void SynEdit1StatusChange(TCodeEditor* Sender);
    int ActiveTabIndex() const;          // PageControl1's index, -1 without tabs
    TCodeEditor* ActiveEditor() const;   // editor of the active tab, nullptr without tabs
    int TabIndexOfId(quint64 Id) const;  // -1 when that tab is closed
    void MenuItem24Click();   // Close
    void MenuItem25Click();   // Close All
    void MenuItem50Click();   // Close All But This
    void MenuItem220Click();  // Close All to the Left
    void MenuItem221Click();  // Close All to the Right
    void Button150Click();    // list of tabs
    void Button151Click();    // >|
    void Button152Click();    // |<
    void Button153Click();    // <<
    void Button154Click();    // >>
    void Button155Click();    // <
    void Button156Click();    // >
    void Button3Click();      // File > New: the New File window
    // Edit commands: on the focused editor or edit box.
    void MenuItem6Click();    // Undo
    void MenuItem7Click();    // Redo
    void MenuItem1Click();    // Cut
    void MenuItem2Click();    // Copy
    void MenuItem3Click();    // Paste
    void MenuItem5Click();    // Select All
    void MenuItem363Click();  // Delete File Content (Edit menu: the active tab, focused or not)
    void MenuItem365Click();  // Delete File Content (editor popup)
    void MenuItem223Click();  // Uppercase
    void MenuItem224Click();  // Lowercase
    void BitBtn2Click();      // status-bar New: code templates

    // --- files, encodings, tab list, reopen list ---
    TFileCommands* Files() const { return files_; }
    void OpenFile(const QString& FileNamePath, bool Ansi);
    void IfOpenFile(const QString& FileName);
    void ReloadFile();
    bool SaveMyFile(int Index, bool IsAnsi);  // false when nothing was written
    void Button1Click();      // Open
    void MenuItem406Click();  // Open ANSI
    void Button2Click();      // Save
    void MenuItem407Click();  // Save ANSI
    void Button4Click();      // Save As
    void MenuItem408Click();  // Save As ANSI
    void ToolButton6Click();  // Save All
    void MenuItem58Click();   // Reload
    void ApplyEncodingE(int Index, int Encoding, int EncDirection);
    // Converts the text of an editor without a tab (the dialogue-text tools pass their own
    // editor's text and a temporary path); false when nothing was converted.
    bool ApplyEncoding(QString& Text, const QString& PathName, int Encoding, int EncDirection, bool SaveTemp);
    void TabsLoad();
    void TabsSave();
    void ReopenLoadAll();
    void ReopenSaveAll();
    void ReopenAdd(const QString& Which);
    void ReopenLoadFile(const QString& Which);
    void MenuItem113Click();  // Settings > Reopen Active
    void MenuItem114Click();  // Settings > Clear All Reopens
    void MenuItem219Click();  // Reopen Last Closed File

    // --- highlighters, dialogue context, editor events ---
    void SetAllHighlighters();
    void InstallEditorFeatures();                  // menus, completion popup, hints, tab hooks
    void AttachEditorFeatures(TCodeEditor* Editor);  // once per editor
    void HighlighterOnStart();
    void Highlighter();
    void ChooseHighlighter(int Highlight, int AutoC);
    void ClearMenuHighlighter();
    void ClearMenuAutoCompletor();
    void SetHighlighterOfActiveTab(int Highlight);  // body of the highlighter menu items
    void MenuItem79Click();
    void MenuItem80Click();
    void MenuItem81Click();
    void MenuItem82Click();
    void MenuItem83Click();
    void MenuItem84Click();
    void MenuItem85Click();
    void MenuItem86Click();
    void MenuItem87Click();
    void MenuItem88Click();
    void MenuItem89Click();
    void MenuItem90Click();
    void MenuItem91Click();
    void MenuItem92Click();
    void MenuItem93Click();
    void MenuItem94Click();
    void MenuItem95Click();
    void MenuItem159Click();
    void MenuItem97Click();  // Auto Completor > None
    void MenuItem98Click();  // Auto Completor > Gothic Scripts
    QAction* HighlighterMenuItem(int Highlight) const;
    static void SetInitialDialog(TDialog& Dialog);
    static void ScanForDialog(TDialog& Dialog, TCodeEditor* Edit);  // reads the editor's text only
    void WriteDialogCaption();                                      // summary label Label8
    void TimerHintTimer();
    void TimerHintHideTimer();
    QMenu* MenuItem78 = nullptr;   // Settings > Syntax Highlighter
    QMenu* MenuItem96 = nullptr;   // Settings > Auto Completor
    QAction* MenuItem97 = nullptr;
    QAction* MenuItem98 = nullptr;
    TElidedLabel* Label8 = nullptr;  // dialogue context of the active tab
    TCompletionPopup* SynCompletion1 = nullptr;
    THoverHints* Hints = nullptr;
    THighlighterMenus* HighlighterMenus = nullptr;

    // --- syntax checks, result list, symbol tree ---
    void SetUpChecksAndTree();  // once, while the window is built
    TResultPanel* ResultPanel() const { return resultPanel_; }
    TSymbolTree* SymbolTree() const { return symbolTree_; }
    // The result list: lines and their links (SyntaxItems) are added together.
    vx::ResultList& Results();
    const vx::TSyntaxItems& SyntaxItems() const;
    void ResultAddLine(const QString& Text, qint32 Line, const QString& Source);
    void ResultAddVoid(const QString& Text);
    void ResultClear();
    void Syntax_AddFileName(const QString& Source);
    void ResultListShow(bool RepaintNow);  // shows what was added since the last call
    // AI_Output calls of the last full check or Advanced Syntax Check run.
    vx::TOuputItems& OutputItems() { return outputItems_; }
    QPoint SyntaxCheck(QsciScintilla* Syn, const QString& FileNamePath, bool Advanced);
    QPoint SyntaxCheckA(QsciScintilla* Syn, const QString& FileNamePath, bool Advanced);
    void Button21Click();  // Syntax Check of the active tab
    void Button22Click();  // Show / Hide the result list
    void SynEdit1DblClick();
    // Symbol tree.
    void NewTreeNodeA(int Index, bool Reload);
    void TreeNodesRename();  // file nodes follow their tabs' names (after Save As)
    void TreeView1DblClick();
    // Opens the folder view's selected folder in the file manager.
    void OpenSelectedInExplorer();
    std::function<QString()> SelectedFolderOfFolderView;  // set by the folder view
    // Selection helpers on any editor.
    void SynSelectToEndOfLine(QsciScintilla* Syn);
    bool SynSelectNextWord(QsciScintilla* SynEdit);
    void SynOverwriteFileWithoutCommentary(QsciScintilla* Syn, int TypeOfErasing);

private:
    THelpPanel* helpPanel_ = nullptr;
    TResultPanel* resultPanel_ = nullptr;
    TSymbolTree* symbolTree_ = nullptr;
    vx::TOuputItems outputItems_;

public:

    // --- help list and descriptions ---
    void SetUpHelpPanel();  // once, while the window is built
    THelpPanel* HelpPanel() const { return helpPanel_; }
    void HelpListLoad();
    void DescriptionsLoad();
    void MenuItem154Click();  // F1 Object Information
    void MenuItem155Click();  // F2 Object Description
    void Button305Click();    // F3 Go For Definition
    void Button300Click();    // F4 Close Description, both Close buttons
    void Button304Click();    // Save the description
    void Button303Click();    // Erase the description
    void Memo1Change();
    void Button301Click();    // Rescan the help list

    // --- folder view, split window, projects, spell checking ---
    void InitSpellChecker();
    void DeinitSpellChecker();
    TSpellChecking* Spelling() const { return spelling_; }
    void FillFolderView(const QString& Path);
    TFolderView* FolderView() const { return folderView_; }
    TSplitWindow* SplitWindow() const { return splitWindow_; }
    void MenuItem118Click();  // tab popup: Add To Project

    // --- versions and online update checks ---
    void SetVersion(int Vers, int SubVers, int SubSubVers, const QString& Name);
    // Starts the online checks of the program and the script library; they never hold up
    // the window: the answers fill the update entries when they arrive. Nothing is sent
    // while Search For Updates is off.
    void CheckForNewVersions();
    // Offers a newer release: question, banners, menu-bar item, UP badge. URL is the base of
    // the program's packages.
    void CheckVersion(const vx::TVersion& NewVer, const QString& URL);
    // A newer release candidate: menu-bar item, RC badge, the About window's notice.
    void OfferReleaseCandidate();
    // A newer script library: its package link (the About window offers it).
    void NoteNewerLibrary(const vx::TVersion& Newer);
    void SetNewVersionLabel();
    void SetFormCaption();
    void ReadLibrarySettings();
    void Timer2Timer();        // colour cycle of the RC and UP badges
    void MenuItemUpdate();     // menu-bar item Update v...
    void MenuItemUpdateRC();   // menu-bar item Update ... RC
    void Label9Click();        // the new-version banners
    void Label67Click();       // RC
    void Label71Click();       // UP
    void Label4Click();        // the letter-conversion tool's download link
    void MenuItem233Click();   // Settings > Search For Updates
    // Reads a version text of the site in the background (3 or 6 lines); `Done` gets 0.0.0
    // when online checks are off (nothing is sent then) or the text could not be read.
    void FetchVersionText(const QString& Url, int Lines, std::function<void(const vx::TVersion& Release,
                                                                            const vx::TVersion& Candidate)> Done);
    // The maker's web address, and the wait of each request (tests point both elsewhere).
    QString Site() const { return site_; }
    void SetSite(const QString& Site, int TimeoutMs = 4000);
    TTimer* Timer2 = nullptr;
    QAction* UpdateMenuItem = nullptr;    // the menu-bar items, once added
    QAction* UpdateRCMenuItem = nullptr;

    // --- plugins and the missing-feature window ---
    vx::TVersion GetPluginInstalledVersion(int Plugin) const;
    bool IsPluginOfVersionAvailable(int Plugin, int Vers, int SubVers, int SubSubVers) const;
    // The online version of a pack, in the background (0.0.0 when unknown).
    void GetPluginActualVersion(int Plugin, std::function<void(vx::TVersion)> Done);
    // The package of a pack; with no version known, the download folder.
    QString GetPluginDownloadLink(int Plugin, const vx::TVersion& Ver) const;
    QString GetPluginAllDownloadLink() const;
    // Fills an archive menu with the ".7z" archives of a folder.
    void CreateMenuItemsAsCs(int PluginType, const QString& Folder, QMenu* AMenuItemRoot);
    // Leaves one empty, inert child in a menu that has none.
    void FinishMenuItem(QMenu* Item);
    // An archive item was chosen: asks for a folder and unpacks the archive there.
    void MenuItemAsCs(QAction* Item);
    void MenuItem415Click();  // ASCs > Gothic 1 > Armors
    void MenuItem416Click();  // ASCs > Gothic 1 > Beasts
    void MenuItem417Click();  // ASCs > Gothic 2 > Armors
    void MenuItem418Click();  // ASCs > Gothic 2 > Beasts
    QMenu* MenuItem412 = nullptr;  // ASCs

    // --- info windows, help links, user panel ---
    void ShowStartNotice();    // the About window for three seconds
    void MenuItem225Click();   // Feature List
    void MenuItem228Click();   // Discussion About Vyxtrelda
    void MenuItem229Click();   // Suggest New Feature
    void MenuItem230Click();   // Bug Tracker
    void MenuItem231Click();   // New Version Announcer
    void MenuItem360Click();   // FAQ
    void MenuItem325Click();   // Homepage, in the interface language
    void MenuItem354Click();   // the separate music player program
    void MenuItem355Click();   // I Am Only User
    void MenuItem356Click();   // Show User Panel On Start

    // --- background music ---
    vx::MusicController& Music() { return *music_; }
    void StartMusicTimer();
    void MusicTimerTimer();
    void PlayRandomMusic();
    void PlayRandomMusicAmbient();
    void BitBtn10Click();     // Play (also a click on Label60)
    void BitBtn11Click();     // Pause
    void BitBtn12Click();     // Stop
    void Label65Click();      // the next ambient file
    void CheckBox28Change();  // One
    void CheckBox29Change();  // Start
    void CheckBox30Change();  // Music
    void CheckBox31Change();  // Ambient
    // Sets the Start, Music or Ambient switch as a click would: its handler runs.
    void SetMusicSwitch(TPanelSwitch Which, bool On);
    // The panel's numbers follow the players.
    void WriteMusicLabels();

    // --- the letter-conversion tool Quintrel (main_window_quintrel.cpp) ---
    // True when the tool lies in the program folder.
    bool CheckQuintrel() const;
    // Asks the tool for its version and fills its status panel. A run that fails keeps the
    // version the tool reported before; returns the failure's text, empty when it answered.
    QString CheckQuintrelVersion();
    // Fills the status panel: with NotFound the tool is missing, otherwise it shows the
    // version the tool last reported (or that the tool is there but has not answered). The
    // newest version online is asked for once a session.
    void NoteQuintrel(bool NotFound);
    // Converts a whole text with the tool; Direction true is "C->P". Pane is a text tool
    // window's pane; without one the active tab is converted. A failed run leaves the text as
    // it was, shows why and returns false; the replacement is one undo step, and a tab is
    // marked modified.
    bool Quintrel(bool Direction, TCodeEditor* Pane = nullptr);
    void Button13Click();  // C->P of the active tab
    void Button14Click();  // P->C of the active tab
    void Button15Click();  // Check Quintrel
    void Label4MouseEnter();
    void Label4MouseLeave();
    // How long one run of the tool may take (tests shorten it).
    int QuintrelTimeoutMs = 60000;

    // --- services of the generators, text tools and game-file tools ---
    void ComboBox17Change(QObject* Sender);
    void FillHead(bool IsMale);
    void FillFace(bool IsMale);
    void ComboBox22Change(QObject* Sender);

    QTabWidget* PageControl1 = nullptr;
    TTimer* Timer1 = nullptr;       // fade-in
    TTimer* MusicTimer = nullptr;   // background music, every second
    TTimer* TimerHint = nullptr;    // hover hints
    TTimer* TimerHintHide = nullptr;
    // The game folder's menus, the game-start options and the game launch.
    TGameMenus* GameMenus = nullptr;

Q_SIGNALS:
    void startupSequenceFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void ConnectFrameToTabs();  // status labels and popups of the frame serve the tabs
    // Runs one start-up step; a failing step is reported and the sequence goes on.
    void RunStep(const char* name, const std::function<void()>& step);
    bool FormClose();  // true when the program may end

    TEditorTabs* tabs_ = nullptr;
    TFileCommands* files_ = nullptr;
    TSpellChecking* spelling_ = nullptr;
    TFolderView* folderView_ = nullptr;
    TSplitWindow* splitWindow_ = nullptr;
    // What the generators and tools reach of the shell and the editor.
    std::unique_ptr<TShellServiceOfMainWindow> shellService_;
    std::unique_ptr<TEditorServiceOfMainWindow> editorService_;
    TMainFrame* frame_ = nullptr;
    vx::LanguageFile language_;
    vx::Stopwatch stopwatch_;
    void InstallToolkitTranslation();
    std::unique_ptr<QTranslator> toolkitTranslator_;
    std::unique_ptr<QTranslator> toolkitWords_;  // our own lines for the toolkit's words, asked first
    bool startupFinished_ = false;
    // online checks and music
    void BuildOnlineEntries();
    void BuildMusicPanelHandlers();
    void AddArchiveMenus();
    vx::TextFetcher* fetcher_ = nullptr;
    QString site_;
    int fetchTimeoutMs_ = 4000;
    std::unique_ptr<vx::MusicController> music_;
    int fadeOpacity_ = 0;
    bool closing_ = false;
    QStringList handedOver_;     // files of second starts still to be opened
    bool openingHandedOver_ = false;
    bool handOverWaits_ = false;  // for the answer to a question
    QPointer<vx::SingleInstance> handOverGuard_;
    bool quitting_ = false;  // asked whether to end: files handed over wait for the answer
    void refuseHandOvers(bool refuse);
    QObject* languageKeys_ = nullptr;  // the language keys in every window of the program
    // letter-conversion tool
    void ConnectQuintrel();
    bool quintrelConnected_ = false;
    bool quintrelLink_ = false;          // Label4 offers the download
    bool quintrelOnlineAsked_ = false;
    vx::TVersion quintrelOnline_;        // 0.0.0 until known
    std::optional<vx::QuintrelVersion> quintrelVersion_;  // the version the tool last reported
    // Why the tool, though there, has not reported a version yet (Failure None: it has, or
    // it is missing); put into words in the language of the moment.
    vx::QuintrelRun quintrelSilent_;

    // settings and localisation
    void MenuItem102Triggered();
    void MenuItem103Triggered();
    QStringList languagePending_;
};
