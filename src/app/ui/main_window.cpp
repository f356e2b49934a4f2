#include "app/ui/main_window.h"

#include "analysis/daedalus_text.h"
#include "analysis/ui/advanced_syntax_check_window.h"
#include "analysis/ui/editor_text_adapter.h"
#include "analysis/ui/help_panel.h"
#include "analysis/ui/result_panel.h"
#include "analysis/ui/spell_checking.h"
#include "analysis/ui/symbol_tree.h"
#include "app/app_paths.h"
#include "app/command_line.h"
#include "app/language_table.h"
#include "app/settings_file.h"
#include "app/startup_steps.h"
#include "app/text_files.h"
#include "app/toolkit_words.h"
#include "app/window_placement.h"
#include "app/music_controller.h"
#include "app/ui/about_window.h"
#include "app/ui/contribute_window.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/language_applier.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window_services.h"
#include "app/ui/settings_applier.h"
#include "app/ui/settings_store.h"
#include "app/ui/startup_log.h"
#include "app/ui/tool_window.h"
#include "analysis/ui/dialog_settings_window.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_commands.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_features.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/file_commands.h"
#include "editor/ui/folder_view.h"
#include "editor/ui/project_window.h"
#include "editor/ui/search_replace_window.h"
#include "editor/ui/split_window.h"
#include "editor/ui/highlighter_menus.h"
#include "editor/ui/named_colour_box.h"
#include "gamefiles/ui/game_menus.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "generators/npc/ui/npc_page.h"
#include "generators/items/ui/animal_page.h"
#include "platform/file_io.h"
#include "platform/program_runner.h"
#include "platform/shell.h"
#include "platform/single_instance.h"
#include "platform/text_fetcher.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QTranslator>
#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

#include <exception>
#include <utility>

namespace {
// The language line of a save refused for a file the user has no permission to write.
constexpr int LineFileNotPermitted = 1325;
}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vyxtrelda"));
    setMinimumSize(900, 600);
    setAcceptDrops(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    tabs_ = new TEditorTabs(this, PageControl1);
    files_ = new TFileCommands(this);
    frame_ = new TMainFrame(this);
    ConnectFrameToTabs();

    Timer1 = new TTimer(QStringLiteral("Timer1"), vx::kFadeTickMs, this);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    MusicTimer = new TTimer(QStringLiteral("MusicTimer"), 1000, this);

    FormCreate();
    BuildOnlineEntries();
    BuildMusicPanelHandlers();
    files_->AttachMenus();
    InstallEditorFeatures();
    SetUpChecksAndTree();
    SetUpHelpPanel();
    spelling_ = new TSpellChecking(this);
    folderView_ = new TFolderView(this);
    splitWindow_ = new TSplitWindow(this);
    folderView_->OpenInSplitWindow = [this](const QString& path) { splitWindow_->OpenFile(path); };
    if (QAction* add = frame_->Action(QStringLiteral("MenuItem118")))
        connect(add, &QAction::triggered, this, &TForm1::MenuItem118Click);

    shellService_ = std::make_unique<TShellServiceOfMainWindow>(*this);
    editorService_ = std::make_unique<TEditorServiceOfMainWindow>(*this);
    vx::installShellService(shellService_.get());
    vx::installEditorService(editorService_.get());
    GameMenus = new TGameMenus(this, [this] { FillFolderView(Settings.PathGothic); });
    // The tool windows stay above this window.
    TToolWindow::SetOwnerWindow(this);
    // Why an outside program did not start or end well, in the interface language.
    vx::setRunnerTexts([this](vx::RunnerText which) {
        switch (which) {
        case vx::RunnerText::NotFound: return GetLangString(1286);
        case vx::RunnerText::NeedsWine: return GetLangString(1287);
        case vx::RunnerText::NotExecutable: return GetLangString(1288);
        case vx::RunnerText::TimedOut: return GetLangString(1289);
        case vx::RunnerText::Crashed: return GetLangString(1290);
        case vx::RunnerText::ExitCode: return GetLangString(1291);
        }
        return QString();
    });
    // Why a save did not write, in the interface language.
    vx::setWriteTexts([this](vx::WriteText which) {
        switch (which) {
        case vx::WriteText::ReadOnlyFile: return GetLangString(1157);
        case vx::WriteText::FolderTakesNoNewFiles: return GetLangString(1158);
        case vx::WriteText::FileNotPermitted: return GetLangString(LineFileNotPermitted);
        }
        return QString();
    });
}

TForm1::~TForm1()
{
    vx::setRunnerTexts({});
    vx::setWriteTexts({});
    if (vx::hasShellService() && &vx::shellService() == shellService_.get())
        vx::installShellService(nullptr);
    if (vx::hasEditorService() && &vx::editorService() == editorService_.get())
        vx::installEditorService(nullptr);
}

void TForm1::FormCreate()
{
    UpdateState = 0;
    DownloadUpdateURLLib.clear();
    TimerHint = new TTimer(QStringLiteral("TimerHint"), 1000, this);
    TimerHintHide = new TTimer(QStringLiteral("TimerHintHide"), 20000, this);
    // The screen's available area, less the window frame: the side panels take about 800
    // pixels, and the code needs the rest. Start Maximalized, when set, maximises it later.
    resize(1200, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(vx::centredWindowRect(area, area.size().expandedTo(minimumSize())));
    }
    // That room was taken with the common frame; once the window system has framed the
    // window, the frame it drew stays inside the screen. A window larger than the screen (its
    // least size is larger than a small screen) keeps its size, its title bar in sight.
    WhenFramed(this, [this] { KeepWindowInSight(this, true); });
}

void TForm1::AttachSingleInstance(vx::SingleInstance* guard)
{
    handOverGuard_ = guard;
    connect(guard, &vx::SingleInstance::parametersReceived, this, &TForm1::UniqueInstance1OtherInstance);
}

// ---------------------------------------------------------------------------------------
// Start-up

void TForm1::RunStep(const char* name, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        DialogService::instance().showError(this, QString::fromUtf8(e.what()));
    }
    qCDebug(lcStartup) << "step done:" << name;
}

void TForm1::FormShow()
{
    RunStep("game launch journal", [this] { GameMenus->RecoverOnStart(); });
    RunStep("spell checker", [this] { InitSpellChecker(); });
    RunStep("generator pages", [this] {
        // The generator notebook opens on its first page (Dialog).
        if (auto* pages = findChild<QTabWidget*>(QStringLiteral("ExtendedNotebook2")))
            pages->setCurrentIndex(0);
    });
    // The online checks start once the window is up (last step); their answers come later.
    RunStep("caption", [this] { SetFormCaption(); });
    RunStep("letter-conversion tool", [this] { CheckQuintrelVersion(); });
    RunStep("script library", [this] { ReadLibrarySettings(); });
    RunStep("frame", [this] { FormResize(); });
    RunStep("last tabs", [this] {
        TabsLoad();
        ReopenLoadAll();
    });
    const QString changeLog = ApplicationFolder + vx::FolderSaves + vx::FileChangeLog;
    bool changeLogMissing = false;  // a missing change log is reported once
    RunStep("change log", [&] {
        if (!vx::IsEqual(Version, LastVersion)) {
            OpenFile(changeLog, false);
            changeLogMissing = !QFileInfo(changeLog).isFile();
        }
    });
    RunStep("contribute", [this] {
        if (Settings.ContributeOnStart && Form12)
            Form12->ShowModal();
    });
    RunStep("command-line file", [this] {
        // Every file named, in order, as the files of a second start open; those that could
        // not be opened are said together.
        QStringList notOpened;
        for (const QString& p : std::as_const(AssocFile.FileNames)) {
            if (QFileInfo(p).isFile())
                OpenFile(p, false);
            else
                notOpened.append(p);
        }
        TellNotOpened(notOpened);
    });
    RunStep("change log when empty", [&] {
        if (Edits.isEmpty() && !changeLogMissing)
            OpenFile(changeLog, false);
    });
    RunStep("new file", [this] {
        while (Edits.isEmpty()) {
            if (!NewFileFull(false, true, true))
                break;
        }
    });
    RunStep("highlighters", [this] { SetAllHighlighters(); });
    RunStep("help list", [this] { HelpListLoad(); });
    RunStep("descriptions", [this] { DescriptionsLoad(); });
    RunStep("folder view", [this] { FillFolderView(Settings.PathGothic); });
    RunStep("focus", [this] { PageControl1->setFocus(); });
    RunStep("start notice", [this] {
        if (!Settings.ContributeOnStart)
            ShowStartNotice();
    });
    RunStep("npc page", [this] {
        ComboBox17Change(nullptr);
        ReadFace = false;
        ReadHead = false;
        // Heads and faces of the gender of the page's "male" box (male until the page has one).
        const auto* male = findChild<QAbstractButton*>(QStringLiteral("CheckBox5"));
        const bool isMale = male ? male->isChecked() : true;
        FillHead(isMale);
        FillFace(isMale);
    });
    RunStep("creature page", [this] { ComboBox22Change(nullptr); });
    RunStep("music", [this] { StartMusicTimer(); });
    RunStep("update checks", [this] { CheckForNewVersions(); });

    startupFinished_ = true;
    qCInfo(lcStartup) << "start-up sequence finished";
    Q_EMIT startupSequenceFinished();
}

void TForm1::StartFadeIn()
{
    fadeOpacity_ = 0;
    Timer1->start();
}

void TForm1::Timer1Timer()
{
    const vx::FadeTick t = vx::fadeInTick(fadeOpacity_);
    fadeOpacity_ = t.opacity;
    SetWindowOpacitySafe(this, t.opacity / 255.0);
    if (t.done) {
        Timer1->stop();
        SetWindowOpacitySafe(this, 1.0);
    }
}

void TForm1::UniqueInstance1OtherInstance(const QStringList& Parameters)
{
    handedOver_ += Parameters;
    if (quitting_)
        return;  // taken just before the quit began: the quit decides when they open
    if (openingHandedOver_ || handOverWaits_)
        return;  // an earlier hand-over is asking about its file, or waits: these follow it
    if (DialogService::QuestionOpen()) {
        // A question is about the tab shown now: no file becomes the active tab under it.
        handOverWaits_ = true;
        DialogService::AfterQuestions(this, [this] {
            handOverWaits_ = false;
            UniqueInstance1OtherInstance({});
        });
        return;
    }
    openingHandedOver_ = true;
    while (!handedOver_.isEmpty()) {
        // Those handed over meanwhile come in the next round.
        QStringList files, notOpened;
        for (const QString& p : std::exchange(handedOver_, {}))
            (QFileInfo(p).isFile() ? files : notOpened).append(p);
        files_->OpenFiles(files, false);
        TellNotOpened(notOpened);
    }
    openingHandedOver_ = false;
}

void TForm1::TellNotOpened(const QStringList& Parameters)
{
    QStringList told;
    for (const QString& p : Parameters) {
        switch (vx::fileParameterProblem(p)) {
        case vx::FileParameterProblem::None: break;
        case vx::FileParameterProblem::Missing:
            told << p + u'\n' + GetLangStringOr(1254, "The file named on the command line was not opened: it does "
                                                      "not exist.");
            break;
        case vx::FileParameterProblem::Folder:
            told << p + u'\n' + GetLangStringOr(1255, "This was named on the command line but not opened: it is a "
                                                      "folder, and only files open in tabs.");
            break;
        case vx::FileParameterProblem::NotAFile:
            told << p + u'\n' + GetLangStringOr(1256, "This was named on the command line but not opened: it is not "
                                                      "a file.");
            break;
        }
    }
    if (!told.isEmpty())
        DialogService::instance().showError(this, told.join(QStringLiteral("\n\n")));
}

void TForm1::FormDropFiles(const QStringList& FileNames)
{
    QStringList files;
    for (const QString& name : FileNames) {
        if (QFileInfo(name).isFile())
            files.append(name);
    }
    files_->OpenFiles(files, false);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList names = DroppedLocalFiles(event->mimeData());
    event->acceptProposedAction();
    FormDropFiles(names);
}

// ---------------------------------------------------------------------------------------
// Shutdown

bool TForm1::FormClose()
{
    TabsSave();
    ReopenSaveAll();
    // A Replace In Files run that is changing files is asked about first.
    if (Form10 && !Form10->MayQuit(this))
        return false;
    const int modified = CountModifiedTabs();
    if (modified > 0) {
        const auto lang = [this](int n) { return GetLangString(n); };
        QString text = vx::countedLine(lang, 817, modified) + QLatin1Char(' ') + QString::number(modified) +
                       QLatin1Char(' ') + vx::countedLine(lang, 818, modified);
        // The files whose changes would be lost.
        QStringList files;
        for (const TEdit& e : std::as_const(Edits))
            if (e.Changed && !(e.FilePath.isEmpty() && e.FileName.isEmpty()))
                files.append(e.FilePath + e.FileName);
        if (!files.isEmpty())
            text += QStringLiteral("\n\n") + files.join(u'\n');
        if (!DialogService::instance().askYesNo(this, text, DialogService::Destroys))
            return false;
    }
    // An unsaved project list and unsaved edits of the split window are asked about too.
    return (!Form9 || Form9->MayLeave()) && splitWindow_->MayDropText();
}

void TForm1::refuseHandOvers(bool refuse)
{
    if (handOverGuard_)
        handOverGuard_->refuseHandOvers(refuse);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    // A start that comes while the program asks whether to end keeps its files: it opens them
    // itself once this one has ended, or hands them over here if the user stays.
    quitting_ = true;
    refuseHandOvers(true);
    bool leave = FormClose();
    // A start that was told its files were taken just before has them opened: the quit is
    // called off for them.
    if (handOverGuard_)
        QCoreApplication::sendPostedEvents(handOverGuard_, QEvent::MetaCall);
    quitting_ = false;
    if (!handedOver_.isEmpty())
        leave = false;
    if (!leave) {
        refuseHandOvers(false);
        event->ignore();
        if (!handedOver_.isEmpty())
            QMetaObject::invokeMethod(this, [this] { UniqueInstance1OtherInstance({}); }, Qt::QueuedConnection);
        return;
    }
    closing_ = true;
    event->accept();
    QCoreApplication::quit();
}

bool TForm1::AskToLeave(QWidget* Asker)
{
    // Files of a start that comes meanwhile wait for the answer in the start (see closeEvent).
    refuseHandOvers(true);
    const bool leave = AreYouSure(SureLeave, Asker, DialogService::Keeps);
    refuseHandOvers(false);
    return leave;
}

void TForm1::Button5Click()
{
    if (!AskToLeave())
        return;
    // Leaving runs the same path as closing the window: the lists are written and
    // modified tabs are asked about.
    close();
}

void TForm1::FormDestroy()
{
    MusicTimer->stop();
    Timer2->stop();
    fetcher_->abortAll();
    if (Player)
        Player->close();
    if (PlayerA)
        PlayerA->close();
    DeinitSpellChecker();
}

// ---------------------------------------------------------------------------------------
// Texts, boxes and helpers

QString TForm1::GetLangString(int Index) const
{
    return language_.line(Index);
}

QString TForm1::GetLangStringOr(int Index, const char* English) const
{
    const QString text = language_.line(Index);
    return text.isEmpty() ? QString::fromUtf8(English) : text;
}

bool TForm1::AreYouSure(int OfType, QWidget* Asker, DialogService::AnswerEffect Yes, const QString& About)
{
    int line = OfType;
    switch (OfType) {
    case SureEmpty: line = 9; break;
    case SureLeave: line = 10; break;
    case SureReload: line = 11; break;
    case SureCloseModified: line = 12; break;
    case SureCloseButOne: line = 13; break;
    default: break;
    }
    const QString text = About.isEmpty() ? GetLangString(line) : About + QStringLiteral("\n\n") + GetLangString(line);
    return DialogService::instance().askYesNo(Asker ? Asker : this, text, Yes);
}

void TForm1::TellMe(int OfType)
{
    if (OfType == TellFileDoesNotExist)
        DialogService::instance().inform(this, GetLangString(103));
}

bool TForm1::LoadAFile(const QString& FilePath, QString& AText)
{
    const vx::TextFileRead r = vx::loadTextFile(FilePath, vx::systemAnsiCodePage());
    if (!r.ok) {
        DialogService::instance().showError(this, FilePath + QStringLiteral("\n") + r.error);
        return false;
    }
    AText = r.text;
    return true;
}

void TForm1::SaveAFile(const QString& FilePath, const QString& AText)
{
    const auto write = [this, FilePath, AText] {
        const QString error = vx::saveTextFileUtf8(FilePath, AText);
        if (!error.isEmpty())
            DialogService::instance().showError(this, FilePath + QStringLiteral("\n") + error);
    };
    if (files_)
        files_->AfterStep(this, write);
    else
        write();
}

void TForm1::MeasureStart()
{
    stopwatch_.start();
}

QPoint TForm1::MeasureEnd() const
{
    const vx::MinutesSeconds e = stopwatch_.elapsed();
    return QPoint(e.minutes, e.seconds);
}

// ---------------------------------------------------------------------------------------
// Settings

void TForm1::SettingsInit()
{
    SettingsStore::init();
}

void TForm1::SettingsLoad()
{
    ConnectSettingsControls();
    ConnectLanguageControls();
    if (!SettingsStore::load())
        FitSidePanelsToTheScreen();
    SettingsSet();
}

// Without stored settings the symbol-tree and folder-view panels start narrower on a screen
// where their usual width would leave the code fewer than 100 columns, and the folder view
// starts closed where even then the code would keep fewer than 80.
void TForm1::FitSidePanelsToTheScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int client = vx::centredWindowRect(screen->availableGeometry(), screen->availableGeometry().size()).width();
    QFont font(EditorFontFamily(Settings.FontName), Settings.FontSize > 0 ? Settings.FontSize : 10);
    // The Dialog Panel, the tool bar on the right, the splitters and the code's gutter and scroll bar.
    constexpr int others = 259 + 26 + 12 + 64;
    const int character = QFontMetrics(font).horizontalAdvance(u'0');
    const int preset = vx::firstStartSidePanelPreset(client, others, character);
    Settings.Panels.TreeViewWidth = std::min(Settings.Panels.TreeViewWidth, preset);
    Settings.Panels.FolderViewWidth = std::min(Settings.Panels.FolderViewWidth, preset);
    Settings.Panels.FolderViewPanel = Settings.Panels.FolderViewPanel && vx::firstStartShowsFolderView(client, others, character);
}

void TForm1::SettingsSave()
{
    const QString error = SettingsStore::save();
    if (!error.isEmpty())
        DialogService::instance().showError(this, SettingsStore::settingsFilePath() + QStringLiteral("\n") + error);
}

void TForm1::SettingsSet()
{
    NoSavePeriod = true;
    const QStringList skipped = SettingsApplier::run(*this, LanguageApplier::topLevelWindows());
    NoSavePeriod = false;
    qCDebug(lcStartup) << "settings applied;" << skipped.size() << "steps wait for their controls";
}

bool TForm1::SettingsSaveByRule()
{
    if (!vx::settingsSaveAllowed(NoSavePeriod, Settings.SettingsSaved))
        return false;
    SettingsSave();
    return true;
}

QStringList TForm1::SettingsPendingControls()
{
    return SettingsApplier::pending(*this, LanguageApplier::topLevelWindows());
}

void TForm1::SettingsZSpy()
{
    SettingsApplier::checkZSpyLevel(this, Settings.Gothic.ZSpy);
}

void TForm1::SetSynColor(QWidget* Syn)
{
    SettingsApplier::applyColours(Syn, vx::toQColor(Settings.ColorBackground), vx::toQColor(Settings.ColorText));
}

void TForm1::SetTreeViewColor(QWidget* Tree)
{
    SettingsApplier::applyColours(Tree, vx::toQColor(Settings.ColorBackground), vx::toQColor(Settings.ColorText));
}

void TForm1::SetSynsColors()
{
    for (QWidget* editor : SettingsApplier::colouredEditors(this))
        SetSynColor(editor);
}

void TForm1::SetTreesColors()
{
    for (QWidget* tree : SettingsApplier::colouredTrees(this))
        SetTreeViewColor(tree);
}

// Flips a menu item's check mark and returns the new state; without the item, flips `value`.
static bool flipCheckMark(QObject* item, bool value)
{
    if (!item)
        return !value;
    SettingsApplier::setChecked(item, !SettingsApplier::isChecked(item));
    return SettingsApplier::isChecked(item);
}

void TForm1::MenuItem102Click()
{
    Settings.OpenLastTabsOnStart = flipCheckMark(LanguageApplier::findControl(this, QStringLiteral("MenuItem102")),
                                                 Settings.OpenLastTabsOnStart);
    SettingsSaveByRule();
}

void TForm1::MenuItem103Click(QObject* Sender)
{
    Settings.SettingsSaved =
        flipCheckMark(LanguageApplier::findControl(this, QStringLiteral("MenuItem103")), Settings.SettingsSaved);
    // Turning saving on from the menu writes the file at once; turning it off deletes it,
    // so that the next start begins from the defaults.
    if (Sender && Settings.SettingsSaved)
        SettingsSave();
    if (!Settings.SettingsSaved)
        SettingsStore::remove();
}

// A click has already flipped the check mark of a checkable item; the handlers flip it
// themselves, so a click and a direct call act alike.
void TForm1::MenuItem102Triggered()
{
    if (auto* item = qobject_cast<QAction*>(sender()))
        item->setChecked(!item->isChecked());
    MenuItem102Click();
}

void TForm1::MenuItem103Triggered()
{
    if (auto* item = qobject_cast<QAction*>(sender()))
        item->setChecked(!item->isChecked());
    MenuItem103Click(sender());
}

void TForm1::ConnectSettingsControls()
{
    if (auto* item = findChild<QAction*>(QStringLiteral("MenuItem102"))) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, &TForm1::MenuItem102Triggered, Qt::UniqueConnection);
    }
    if (auto* item = findChild<QAction*>(QStringLiteral("MenuItem103"))) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, &TForm1::MenuItem103Triggered, Qt::UniqueConnection);
    }
}

// ---------------------------------------------------------------------------------------
// Localisation

void TForm1::SetLanguage()
{
    const QString folder = ApplicationFolder + vx::FolderData;
    // A translator's file that is not UTF-8 is read in the code page Windows gives its language.
    const auto codePageOf = [](int language) {
        return vx::codePagesOfLocale(QString::fromLatin1(vx::languageIsoCode(language))).ansi;
    };
    if (!language_.load(folder + vx::languageFileName(Settings.Language), codePageOf(Settings.Language)))
        language_.load(folder + vx::languageFileName(0), codePageOf(0));  // a missing file falls back to English
    const LanguageApplier::ApplyResult r = LanguageApplier::apply(
        vx::builtInLanguageTable(), [this](int n) { return GetLangString(n); },
        [this](const QString& name) -> QWidget* {
            return name == objectName() ? this : LanguageApplier::topLevelWindows()(name);
        });
    languagePending_ = r.skipped;
    InstallToolkitTranslation();
    // Texts that the file commands put together themselves (reopen entries, encodings).
    if (files_)
        files_->SetTexts();
    // The symbol tree's totals, kinds and notes.
    if (symbolTree_)
        symbolTree_->SetTexts();
    // Texts the main window writes itself: the tab count, the modified mark and the
    // dialogue context of the active tab take the new language at once.
    if (tabs_) {
        SetTabsCaption();
        const int active = ActiveTabIndex();
        if (active >= 0 && active < Edits.size())
            SetLabelsModified(active);
    }
    WriteDialogCaption();
    TNamedColorBox::SetPickerText(GetLangStringOr(1272, "Custom ..."));
    // The banners have just got their plain captions back: the version pair once more.
    SetNewVersionLabel();
    // The letter-conversion tool's status, in the new language.
    if (quintrelConnected_)
        NoteQuintrel(false);
    // Every window hears of the switch at once: tool windows write their information labels
    // again, panels fit their new captions; then each open window is laid out for its new
    // texts (a hidden one is when it is shown).
    QEvent changed(QEvent::LanguageChange);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        QCoreApplication::sendEvent(window, &changed);
    for (QWidget* window : windows)
        if (window->isVisible())
            RefitLayouts(window);
}

// The toolkit's own texts in the interface language: the words of the questions and the file
// pickers from our language lines, whatever the system carries; the rest from the system's
// translation of the toolkit, where it has one.
void TForm1::InstallToolkitTranslation()
{
    for (std::unique_ptr<QTranslator>* t : {&toolkitWords_, &toolkitTranslator_}) {
        if (*t) {
            QCoreApplication::removeTranslator(t->get());
            t->reset();
        }
    }
    const int language = vx::normalizedLanguage(Settings.Language);
    if (language != 0) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_") + QLatin1String(vx::languageIsoCode(language)),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            toolkitTranslator_ = std::move(translator);
        }
    }
    // Installed last, so asked first.
    toolkitWords_ = std::make_unique<vx::ToolkitWords>(
        [this](int line, const char* english) { return GetLangStringOr(line, english); });
    QCoreApplication::installTranslator(toolkitWords_.get());
}

void TForm1::LanguageChange(int Which, bool AllowSave)
{
    Settings.Language = vx::normalizedLanguage(Which);
    for (int i = 0; i < vx::LanguageCount; ++i) {
        if (QObject* item = LanguageApplier::findControl(this, QString::fromLatin1(vx::languageInfo(i).menuItem)))
            SettingsApplier::setChecked(item, i == Settings.Language);
    }
    SetLanguage();
    if (!NoSavePeriod && Settings.SpellCheck.Language == -1 && SpellLanguageHook)
        SpellLanguageHook(-1, AllowSave);
    if (AllowSave && Settings.SettingsSaved)
        SettingsSave();
}

void TForm1::SpeedButton1Click() { LanguageChange(2, true); }
void TForm1::SpeedButton2Click() { LanguageChange(0, true); }
void TForm1::SpeedButton3Click() { LanguageChange(1, true); }
void TForm1::SpeedButton4Click() { LanguageChange(3, true); }
void TForm1::SpeedButton5Click() { LanguageChange(6, true); }
void TForm1::SpeedButton6Click() { LanguageChange(4, true); }
void TForm1::SpeedButton7Click() { LanguageChange(5, true); }

QList<QKeySequence> LanguageShortcuts(int FKey)
{
    const auto key = Qt::Key(Qt::Key_F1 + FKey - 1);
    QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::ALT | key)};
    // Where the system takes Ctrl+Alt+F<n>, Ctrl+Shift+Alt+F<n> does the same; it comes first,
    // so that the Language menu shows the keys that work here.
    if (vx::systemTakesCtrlAltFunctionKeys())
        keys.prepend(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | key));
    return keys;
}

namespace {

// The keys of the Language menu in every window of the program: the menu's own shortcuts act
// in the main window only. A key press that no shortcut took (another window has the focus)
// gives the item of its key, as the main window would. Boxes of questions and file pickers
// are left alone.
class LanguageKeys : public QObject {
public:
    explicit LanguageKeys(TForm1* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() < Qt::Key_F1 || key->key() > Qt::Key_F12 || !(mods & Qt::ControlModifier) ||
            !(mods & Qt::AltModifier))
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        QWidget* window = widget->window();
        if (window != form_ && !qobject_cast<TToolWindow*>(window))
            return false;
        const QKeySequence pressed(QKeyCombination(mods, Qt::Key(key->key())));
        for (int i = 0; i < vx::LanguageCount; ++i) {
            auto* item = form_->findChild<QAction*>(QString::fromLatin1(vx::languageInfo(i).menuItem));
            if (!item || !item->isVisible() || !item->isEnabled() || !item->shortcuts().contains(pressed))
                continue;
            item->trigger();
            return true;
        }
        return false;
    }

private:
    TForm1* form_;
};

}  // namespace

void TForm1::ConnectLanguageControls()
{
    if (!languageKeys_) {
        languageKeys_ = new LanguageKeys(this);
        qApp->installEventFilter(languageKeys_);
    }
    using Handler = void (TForm1::*)();
    // Indexed by language: English, German, Czech, Slovak, Russian, Polish, French.
    static const Handler handlers[vx::LanguageCount] = {
        &TForm1::SpeedButton2Click, &TForm1::SpeedButton3Click, &TForm1::SpeedButton1Click, &TForm1::SpeedButton4Click,
        &TForm1::SpeedButton6Click, &TForm1::SpeedButton7Click, &TForm1::SpeedButton5Click};
    for (int i = 0; i < vx::LanguageCount; ++i) {
        const vx::LanguageInfo& info = vx::languageInfo(i);
        if (auto* flag = findChild<QAbstractButton*>(QString::fromLatin1(info.flagButton)))
            connect(flag, &QAbstractButton::clicked, this, handlers[i], Qt::UniqueConnection);
        if (auto* item = findChild<QAction*>(QString::fromLatin1(info.menuItem))) {
            item->setCheckable(true);
            item->setShortcuts(LanguageShortcuts(info.shortcutF));
            item->setShortcutContext(Qt::WindowShortcut);
            connect(item, &QAction::triggered, this, handlers[i], Qt::UniqueConnection);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Frame

void TForm1::FormResize()
{
    // The letter-conversion tool's status: two lines, a third for the download link when a
    // newer tool is known.
    frame_->Panel11->setFixedHeight(NewerQuintrel ? 66 : 45);
    // The tab count's caption, now in the loaded language.
    SetTabsCaption();
}

// ---------------------------------------------------------------------------------------
// Editor tabs and edit commands

bool TForm1::NewFileFull(bool ShowExit, bool ForcedToCreate, bool AllClosed)
{
    return files_->NewFileFull(ShowExit, ForcedToCreate, AllClosed);
}

void TForm1::NewFile(const QString& FileName, TCodeEditor* Prepared) { tabs_->NewFile(FileName, Prepared); }
void TForm1::NewFileAuto(const QString& FilePath, const QString& FileName) { tabs_->NewFileAuto(FilePath, FileName); }
bool TForm1::CloseFile(int Index, QWidget* Asker) { return tabs_->CloseFile(Index, Asker); }
void TForm1::InsertText(const QString& What) { tabs_->InsertText(What); }
void TForm1::ChangePages(int I, int J) { tabs_->ChangePages(I, J); }
void TForm1::ChangeRangeOfPages(int MoveIt, int Where) { tabs_->ChangeRangeOfPages(MoveIt, Where); }
void TForm1::SetLabelsModified(int Index) { tabs_->SetLabelsModified(Index); }
void TForm1::OnEditsChange() { tabs_->OnEditsChange(); }
void TForm1::SetTabsCaption() { tabs_->SetTabsCaption(); }
int TForm1::GetImageIndexByExt(const QString& Ext) { return TEditorTabs::GetImageIndexByExt(Ext); }
void TForm1::SetImageIndexOfEdit(int Index) { tabs_->SetImageIndexOfEdit(Index); }
void TForm1::PageControl1Change() { tabs_->PageControl1Change(); }
void TForm1::SynEdit1Change(TCodeEditor* Sender) { tabs_->SynEdit1Change(Sender); }
void TForm1::SynEdit1StatusChange(TCodeEditor* Sender) { tabs_->SynEdit1StatusChange(Sender); }
int TForm1::ActiveTabIndex() const { return Edits.isEmpty() ? -1 : tabs_->ActiveIndex(); }
TCodeEditor* TForm1::ActiveEditor() const { return tabs_->ActiveEditor(); }
int TForm1::TabIndexOfId(quint64 Id) const { return IndexOfTabId(Id); }
void TForm1::MenuItem24Click() { tabs_->CloseActive(); }
void TForm1::MenuItem25Click() { tabs_->CloseAll(); }
void TForm1::MenuItem50Click() { tabs_->CloseAllButThis(); }
void TForm1::MenuItem220Click() { tabs_->CloseAllToTheLeft(); }
void TForm1::MenuItem221Click() { tabs_->CloseAllToTheRight(); }
void TForm1::Button150Click() { tabs_->ShowTabsList(qobject_cast<QWidget*>(sender())); }
void TForm1::Button151Click() { tabs_->GoLast(); }
void TForm1::Button152Click() { tabs_->GoFirst(); }
void TForm1::Button153Click() { tabs_->GoBack5(); }
void TForm1::Button154Click() { tabs_->GoForward5(); }
void TForm1::Button155Click() { tabs_->GoPrevious(); }
void TForm1::Button156Click() { tabs_->GoNext(); }

void TForm1::MenuItem6Click() { EditCommands::Run(EditCommands::Command::Undo, ActiveEditor()); }
void TForm1::MenuItem7Click() { EditCommands::Run(EditCommands::Command::Redo, ActiveEditor()); }
void TForm1::MenuItem1Click() { EditCommands::Run(EditCommands::Command::Cut, ActiveEditor()); }
void TForm1::MenuItem2Click() { EditCommands::Run(EditCommands::Command::Copy, ActiveEditor()); }
void TForm1::MenuItem3Click() { EditCommands::Run(EditCommands::Command::Paste, ActiveEditor()); }
void TForm1::MenuItem5Click() { EditCommands::Run(EditCommands::Command::SelectAll, ActiveEditor()); }
void TForm1::MenuItem363Click() { EditCommands::DeleteContentOf(ActiveEditor()); }
void TForm1::MenuItem365Click() { EditCommands::Run(EditCommands::Command::DeleteContent, ActiveEditor()); }
void TForm1::MenuItem223Click() { EditCommands::Run(EditCommands::Command::UpperCase, ActiveEditor()); }
void TForm1::MenuItem224Click() { EditCommands::Run(EditCommands::Command::LowerCase, ActiveEditor()); }

// ---------------------------------------------------------------------------------------
// Files, encodings, tab list, reopen list

void TForm1::OpenFile(const QString& FileNamePath, bool Ansi) { files_->OpenFile(FileNamePath, Ansi); }
void TForm1::IfOpenFile(const QString& FileName) { files_->IfOpenFile(FileName); }
void TForm1::ReloadFile() { files_->ReloadFile(); }
bool TForm1::SaveMyFile(int Index, bool IsAnsi) { return files_->SaveMyFile(Index, IsAnsi); }
void TForm1::Button1Click() { files_->Button1Click(); }
void TForm1::MenuItem406Click() { files_->MenuItem406Click(); }
void TForm1::Button2Click() { files_->Button2Click(); }
void TForm1::MenuItem407Click() { files_->MenuItem407Click(); }
void TForm1::Button4Click() { files_->Button4Click(); }
void TForm1::MenuItem408Click() { files_->MenuItem408Click(); }
void TForm1::ToolButton6Click() { files_->ToolButton6Click(); }
void TForm1::MenuItem58Click() { files_->MenuItem58Click(); }
void TForm1::ApplyEncodingE(int Index, int Encoding, int EncDirection)
{
    files_->ApplyEncodingE(Index, Encoding, EncDirection);
}
bool TForm1::ApplyEncoding(QString& Text, const QString& PathName, int Encoding, int EncDirection, bool SaveTemp)
{
    return files_->ApplyEncoding(Text, PathName, Encoding, EncDirection, SaveTemp);
}
void TForm1::TabsLoad() { files_->TabsLoad(); }
void TForm1::TabsSave() { files_->TabsSave(); }
void TForm1::ReopenLoadAll() { files_->ReopenLoadAll(); }
void TForm1::ReopenSaveAll() { files_->ReopenSaveAll(); }
void TForm1::ReopenAdd(const QString& Which) { files_->ReopenAdd(Which); }
void TForm1::ReopenLoadFile(const QString& Which) { files_->ReopenLoadFile(Which); }
void TForm1::MenuItem113Click() { files_->MenuItem113Click(); }
void TForm1::MenuItem114Click() { files_->MenuItem114Click(); }
void TForm1::MenuItem219Click() { files_->MenuItem219Click(); }

// ---------------------------------------------------------------------------------------
// Highlighters, dialogue context, editor events

void TForm1::InstallEditorFeatures()
{
    HighlighterMenus = new THighlighterMenus(this, [this](int n) { return GetLangString(n); },
                                             [this] { return ActiveTabIndex(); });
    connect(HighlighterMenus, &THighlighterMenus::highlighterChosen, this, [this](int h) {
        static const std::array<void (TForm1::*)(), vx::HighCount> handlers = {
            &TForm1::MenuItem79Click, &TForm1::MenuItem80Click, &TForm1::MenuItem81Click, &TForm1::MenuItem82Click,
            &TForm1::MenuItem83Click, &TForm1::MenuItem84Click, &TForm1::MenuItem85Click, &TForm1::MenuItem86Click,
            &TForm1::MenuItem87Click, &TForm1::MenuItem88Click, &TForm1::MenuItem89Click, &TForm1::MenuItem90Click,
            &TForm1::MenuItem91Click, &TForm1::MenuItem92Click, &TForm1::MenuItem93Click, &TForm1::MenuItem94Click,
            &TForm1::MenuItem95Click, &TForm1::MenuItem159Click};
        if (h >= 0 && h < vx::HighCount)
            (this->*handlers[h])();
    });
    connect(HighlighterMenus, &THighlighterMenus::autoCompletorChosen, this,
            [this](int a) { a == vx::AutoGothic ? MenuItem98Click() : MenuItem97Click(); });
    MenuItem78 = HighlighterMenus->MenuItem78;
    MenuItem96 = HighlighterMenus->MenuItem96;
    MenuItem97 = HighlighterMenus->MenuItem97;
    MenuItem98 = HighlighterMenus->MenuItem98;
    SynCompletion1 = HighlighterMenus->SynCompletion1;

    // The dialogue context label of the status line.
    Label8 = findChild<TElidedLabel*>(QStringLiteral("Label8"));
    if (!Label8) {
        Label8 = new TElidedLabel(this);
        Label8->setObjectName(QStringLiteral("Label8"));
        statusBar()->addWidget(Label8, 1);
    }
    // Change, beside the summary: the Dialog Settings window of the active tab.
    if (auto* change = findChild<QPushButton*>(QStringLiteral("BitBtn4")))
        connect(change, &QPushButton::clicked, this, [] {
            if (Form5 && !Edits.isEmpty())
                Form5->ShowModal();
        });

    Hints = new THoverHints(TimerHint, TimerHintHide, this);
    Hints->Lang = [this](int n) { return GetLangString(n); };
    Hints->ActiveEditor = [this] { return ActiveEditor(); };

    tabs_->Hooks.EditorCreated = [this](int Index) {
        if (Index >= 0 && Index < Edits.size())
            AttachEditorFeatures(Edits[Index].Edit);
    };
    tabs_->Hooks.HighlighterOnStart = [this] { HighlighterOnStart(); };
    tabs_->Hooks.Highlighter = [this] { Highlighter(); };
    tabs_->Hooks.SetInitialDialog = [](int Index) {
        if (Index < 0 || Index >= Edits.size())
            return;
        SetInitialDialog(Edits[Index].Dialog);
        // A script's own dialogue context, read from its text (not from a file too large for that).
        if (Edits[Index].FileName.toUpper().endsWith(QLatin1String(".D")) && !Edits[Index].PassesLeftOut)
            ScanForDialog(Edits[Index].Dialog, Edits[Index].Edit);
    };
    tabs_->Hooks.WriteDialogCaption = [this] { WriteDialogCaption(); };
}

void TForm1::AttachEditorFeatures(TCodeEditor* Editor)
{
    if (!Editor || Editor->findChild<TFontSizeKeys*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new TFontSizeKeys(Editor);
    new TSymbolLinks(
        Editor, [this](const QString& word) { return Hints->Lookup ? Hints->Lookup(word) : TSymbolLocation{}; },
        [this](int index) { helpPanel_->GoToHelpItem(index); });
    new TGutterBookmarks(Editor);
    Hints->Attach(Editor);
}

QAction* TForm1::HighlighterMenuItem(int Highlight) const { return HighlighterMenus->HighlighterMenuItem(Highlight); }

void TForm1::HighlighterOnStart()
{
    const int i = ActiveTabIndex();
    if (i >= 0 && i < Edits.size())
        AttachEditorFeatures(Edits[i].Edit);
    HighlighterMenus->HighlighterOnStart();
}

void TForm1::Highlighter()
{
    const int i = ActiveTabIndex();
    if (i >= 0 && i < Edits.size())
        AttachEditorFeatures(Edits[i].Edit);
    HighlighterMenus->Highlighter();
}

void TForm1::ChooseHighlighter(int Highlight, int AutoC) { HighlighterMenus->ChooseHighlighter(Highlight, AutoC); }
void TForm1::ClearMenuHighlighter() { HighlighterMenus->ClearMenuHighlighter(); }
void TForm1::ClearMenuAutoCompletor() { HighlighterMenus->ClearMenuAutoCompletor(); }
void TForm1::SetHighlighterOfActiveTab(int Highlight) { HighlighterMenus->SetHighlighterOfActiveTab(Highlight); }
void TForm1::MenuItem79Click() { SetHighlighterOfActiveTab(vx::HighNone); }
void TForm1::MenuItem80Click() { SetHighlighterOfActiveTab(vx::HighGothic); }
void TForm1::MenuItem81Click() { SetHighlighterOfActiveTab(vx::HighPascal); }
void TForm1::MenuItem82Click() { SetHighlighterOfActiveTab(vx::HighFreePascal); }
void TForm1::MenuItem83Click() { SetHighlighterOfActiveTab(vx::HighCpp); }
void TForm1::MenuItem84Click() { SetHighlighterOfActiveTab(vx::HighJava); }
void TForm1::MenuItem85Click() { SetHighlighterOfActiveTab(vx::HighTex); }
void TForm1::MenuItem86Click() { SetHighlighterOfActiveTab(vx::HighVB); }
void TForm1::MenuItem87Click() { SetHighlighterOfActiveTab(vx::HighPerl); }
void TForm1::MenuItem88Click() { SetHighlighterOfActiveTab(vx::HighHTML); }
void TForm1::MenuItem89Click() { SetHighlighterOfActiveTab(vx::HighXML); }
void TForm1::MenuItem90Click() { SetHighlighterOfActiveTab(vx::HighLFM); }
void TForm1::MenuItem91Click() { SetHighlighterOfActiveTab(vx::HighSQL); }
void TForm1::MenuItem92Click() { SetHighlighterOfActiveTab(vx::HighUnixShell); }
void TForm1::MenuItem93Click() { SetHighlighterOfActiveTab(vx::HighCSS); }
void TForm1::MenuItem94Click() { SetHighlighterOfActiveTab(vx::HighPHP); }
void TForm1::MenuItem95Click() { SetHighlighterOfActiveTab(vx::HighPython); }
void TForm1::MenuItem159Click() { SetHighlighterOfActiveTab(vx::HighIni); }
void TForm1::MenuItem97Click() { HighlighterMenus->SetAutoCompletorOfActiveTab(vx::AutoNone); }
void TForm1::MenuItem98Click() { HighlighterMenus->SetAutoCompletorOfActiveTab(vx::AutoGothic); }
void TForm1::SetAllHighlighters() { HighlighterMenus->SetAllHighlighters(); }

void TForm1::SetInitialDialog(TDialog& Dialog)
{
    vx::SetInitialDialog(Dialog);
}

void TForm1::ScanForDialog(TDialog& Dialog, TCodeEditor* Edit)
{
    if (Edit)
        vx::ScanForDialog(Dialog, Edit->text());
}

void TForm1::WriteDialogCaption()
{
    const int i = ActiveTabIndex();
    if (!Label8)
        return;
    if (i < 0 || i >= Edits.size()) {
        Label8->clear();  // no tab: no context to show
        return;
    }
    const std::array<QString, 4> labels =
        Form5 ? Form5->EditLabels()
              : std::array<QString, 4>{GetLangString(82), GetLangString(83), GetLangString(84), GetLangString(85)};
    Label8->setText(vx::DialogCaption(Edits[i].Dialog, labels));
}

void TForm1::TimerHintTimer() { Hints->TimerHintTimer(); }
void TForm1::TimerHintHideTimer() { Hints->TimerHintHideTimer(); }

// ---------------------------------------------------------------------------------------
// Syntax checks, result list, symbol tree

void TForm1::SetUpChecksAndTree()
{
    resultPanel_ = new TResultPanel(this);
    symbolTree_ = new TSymbolTree(this);
    connect(resultPanel_, &TResultPanel::lineDoubleClicked, this, [this](int) { SynEdit1DblClick(); });
    if (resultPanel_->SynEdit1)
        new TFontSizeKeys(resultPanel_->SynEdit1, true);  // keypad size keys: the result list's own font

    // The commands by their controls' names, wherever the frame put them.
    auto bind = [this](const char* name, void (TForm1::*handler)()) {
        const QString n = QString::fromLatin1(name);
        for (QAction* a : findChildren<QAction*>(n))
            connect(a, &QAction::triggered, this, handler);
        for (QAbstractButton* b : findChildren<QAbstractButton*>(n))
            connect(b, &QAbstractButton::clicked, this, handler);
    };
    for (const char* name : {"Button21", "Button308", "MenuItem138", "ToolButton55", "SpeedButton14"})
        bind(name, &TForm1::Button21Click);
    for (const char* name : {"Button22", "MenuItem139", "ToolButton56"})
        bind(name, &TForm1::Button22Click);
    connect(resultPanel_, &TResultPanel::advancedRequested, this, [] {
        if (Form28)
            Form28->ShowNonModal();
    });

    tabs_->Hooks.NewTreeNodeA = [this](int Index, bool Reload) { NewTreeNodeA(Index, Reload); };
    // A tab's node goes with the tab's editor; this only sweeps up what is left.
    tabs_->Hooks.DeleteTreeNode = [this](const QString&) { symbolTree_->RemoveNodesOfClosedTabs(); };
}

vx::ResultList& TForm1::Results()
{
    return resultPanel_->Results();
}

const vx::TSyntaxItems& TForm1::SyntaxItems() const
{
    return resultPanel_->SyntaxItems();
}

void TForm1::ResultAddLine(const QString& Text, qint32 Line, const QString& Source)
{
    Results().addLine(Text, Line, Source);
}

void TForm1::ResultAddVoid(const QString& Text)
{
    Results().addVoid(Text);
}

void TForm1::ResultClear()
{
    Results().clear();
    resultPanel_->Sync();
}

void TForm1::Syntax_AddFileName(const QString& Source)
{
    Results().addFileName(Source, [this](int n) { return GetLangString(n); });
}

void TForm1::ResultListShow(bool RepaintNow)
{
    resultPanel_->Sync(RepaintNow);
}

QPoint TForm1::SyntaxCheck(QsciScintilla* Syn, const QString& FileNamePath, bool Advanced)
{
    resultPanel_->EnsureShown();
    if (!Advanced)
        resultPanel_->ShowTransientLine(vx::progressLine(FileNamePath, [this](int n) { return GetLangString(n); }));
    const QPoint r = vx::SyntaxCheck(Syn ? Syn->text() : QString(), FileNamePath, Advanced, Results(),
                                     [this](int n) { return GetLangString(n); });
    resultPanel_->Sync(true);
    return r;
}

QPoint TForm1::SyntaxCheckA(QsciScintilla* Syn, const QString& FileNamePath, bool Advanced)
{
    resultPanel_->EnsureShown();
    if (!Advanced)
        resultPanel_->ShowTransientLine(vx::progressLine(FileNamePath, [this](int n) { return GetLangString(n); }));
    const QPoint r = vx::SyntaxCheckA(Syn ? Syn->text() : QString(), FileNamePath, Advanced, Results(), outputItems_,
                                      [this](int n) { return GetLangString(n); });
    resultPanel_->Sync(true);
    return r;
}

void TForm1::Button21Click()
{
    const int i = ActiveTabIndex();
    if (i < 0 || i >= Edits.size())
        return;
    SyntaxCheckA(Edits[i].Edit, Edits[i].FilePath + Edits[i].FileName, false);
}

void TForm1::Button22Click()
{
    resultPanel_->SetShown(!resultPanel_->IsShown());
}

void TForm1::SynEdit1DblClick()
{
    int line = 0, index = 0;
    resultPanel_->SynEdit1->getCursorPosition(&line, &index);
    const vx::TSyntaxItem item = resultPanel_->ItemOfLine(line);
    if (item.Line < 0 || item.FileNamePath.isEmpty())
        return;
    IfOpenFile(item.FileNamePath);

    // Only the tab that holds the file is touched: when it could not be opened, nothing is.
    const int active = ActiveTabIndex();
    if (active < 0 || active != IndexOfTabPath(item.FileNamePath))
        return;
    TCodeEditor* ed = Edits[active].Edit;
    if (!ed)
        return;
    const int l = std::min(item.Line, std::max(ed->lines(), 1)) - 1;
    const long from = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l);
    const long to = ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, l);
    const int before = ed->firstVisibleLine();
    ed->SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
    ShowLineReadably(ed, l, before);
    ed->setFocus();
}

void TForm1::NewTreeNodeA(int Index, bool Reload)
{
    symbolTree_->NewTreeNodeA(Index, Reload);
}

void TForm1::TreeNodesRename()
{
    symbolTree_->UpdateFileNodeNames();
}

void TForm1::TreeView1DblClick()
{
    symbolTree_->TreeView1DblClick();
}

void TForm1::OpenSelectedInExplorer()
{
    const QString folder = SelectedFolderOfFolderView ? SelectedFolderOfFolderView() : QString();
    if (!folder.isEmpty())
        OpenOrTell(this, folder);
}

void TForm1::SynSelectToEndOfLine(QsciScintilla* Syn)
{
    vx::TextCursor c = vx::cursorFromEditor(Syn);
    c.selectToEndOfLine();
    vx::applyCursorToEditor(Syn, c, false);
}

bool TForm1::SynSelectNextWord(QsciScintilla* SynEdit)
{
    vx::TextCursor c = vx::cursorFromEditor(SynEdit);
    if (!c.selectNextWord())
        return false;
    vx::applyCursorToEditor(SynEdit, c, false);
    return true;
}

void TForm1::SynOverwriteFileWithoutCommentary(QsciScintilla* Syn, int TypeOfErasing)
{
    if (TypeOfErasing < 0 || TypeOfErasing > 2)
        return;
    vx::TextCursor c = vx::cursorFromEditor(Syn);
    vx::overwriteWithoutCommentary(c, TypeOfErasing);
    vx::applyCursorToEditor(Syn, c, true);
}

// ---------------------------------------------------------------------------------------
// Help list, folder view, spell checking

void TForm1::SetUpHelpPanel()
{
    helpPanel_ = new THelpPanel(this);
    // Search > Object Information, Object Description, Go For Definition, Close Description.
    const std::pair<const char*, void (TForm1::*)()> commands[] = {{"MenuItem154", &TForm1::MenuItem154Click},
                                                                  {"MenuItem155", &TForm1::MenuItem155Click},
                                                                  {"MenuItem156", &TForm1::Button305Click},
                                                                  {"MenuItem157", &TForm1::Button300Click}};
    for (const auto& [name, handler] : commands)
        for (QAction* a : findChildren<QAction*>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);

    // Hover hints and Ctrl-click links know what the help list and the descriptions know.
    Hints->Lookup = [](const QString& word) {
        TSymbolLocation loc;
        loc.HelpIndex = HelpList.IndexOf(word);
        if (loc.HelpIndex >= 0) {
            const vx::THelpItem& i = HelpList.Items[loc.HelpIndex];
            loc.Symbol = vx::HintSymbol{i.First, i.Second, i.Third, i.Fourth, i.FilePath, i.FileName};
        }
        return loc;
    };
    Hints->Description = [](const QString& word) { return Descriptions.Description(word); };

    // The result list: its mouse moves and leaving restart and hide the hint, and a click in
    // its gutter toggles the bookmark on the line of that number in the active tab.
    if (QsciScintilla* results = resultPanel_->SynEdit1) {
        Hints->Attach(results);
        for (int margin = 0; margin < 3; ++margin)
            results->setMarginSensitivity(margin, true);
        connect(results, &QsciScintilla::marginClicked, this, [this](int, int line, Qt::KeyboardModifiers) {
            if (TGutterBookmarks* marks = TGutterBookmarks::Of(ActiveEditor()))
                marks->SynEdit1GutterClick(line + 1);
        });
    }
}

void TForm1::HelpListLoad() { helpPanel_->HelpListLoad(); }
void TForm1::DescriptionsLoad() { helpPanel_->DescriptionsLoad(); }
void TForm1::MenuItem154Click() { helpPanel_->MenuItem154Click(); }
void TForm1::MenuItem155Click() { helpPanel_->MenuItem155Click(); }
void TForm1::Button305Click() { helpPanel_->Button305Click(); }
void TForm1::Button300Click() { helpPanel_->Button300Click(); }
void TForm1::Button304Click() { helpPanel_->Button304Click(); }
void TForm1::Button303Click() { helpPanel_->Button303Click(); }
void TForm1::Memo1Change() { helpPanel_->Memo1Change(); }
void TForm1::Button301Click() { helpPanel_->Button301Click(); }

// ---------------------------------------------------------------------------------------
// Folder view, spell checking

void TForm1::InitSpellChecker() { spelling_->InitSpellChecker(); }
void TForm1::DeinitSpellChecker() { spelling_->DeinitSpellChecker(); }
void TForm1::FillFolderView(const QString& Path) { folderView_->FillFolderView(Path); }

void TForm1::MenuItem118Click()
{
    const int i = ActiveTabIndex();
    if (Form9 && i >= 0 && i < Edits.size())
        Form9->AddToProject(Edits[i].FilePath + Edits[i].FileName);
}

// ---------------------------------------------------------------------------------------
// Services of the generators, text tools and game-file tools (filled in with those tools)

void TForm1::ComboBox17Change(QObject* Sender)
{
    Q_UNUSED(Sender);
    if (TNpcPage* page = frame_->NpcPage)
        page->ComboBox17Change();
}

void TForm1::FillHead(bool IsMale)
{
    if (TNpcPage* page = frame_->NpcPage)
        TNpcPage::FillHead(IsMale, page->ComboBox20, page->Image7);
}

void TForm1::FillFace(bool IsMale)
{
    if (TNpcPage* page = frame_->NpcPage)
        TNpcPage::FillFace(IsMale, page->ComboBox18, page->ComboBox19, page->Image6);
}
void TForm1::ComboBox22Change(QObject* Sender)
{
    Q_UNUSED(Sender);
    if (auto* animals = findChild<TAnimalPage*>(QStringLiteral("TabSheet8")))
        animals->ComboBox22Change();
}
