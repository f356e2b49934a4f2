/*
 * Builds the Search and Replace window and carries out its searches. Find and replace in the
 * active tab go straight to EditorSearch, with options read from the check boxes at the moment of
 * the call. Search In Opened Files runs the tabs' texts through vx::searchOpenedTabs in one
 * blocking call. Search and Replace In Files create a vx::FolderSearchRun instead, and a
 * zero-delay single-shot timer advances it in 25 ms slices. Every multi-file run goes through
 * StartFilesSearch, the run, then EndFilesSearch, and these share IsReplace, FoundObjects and
 * SearchedFiles. A folder run ends through filesRunEnded, or stops early when the result list's
 * generation changes.
 */
#include "editor/ui/search_replace_window.h"

#include "editor/ui/file_commands.h"

#include "analysis/ui/result_panel.h"
#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/tab_lists.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_search.h"
#include "platform/path_resolver.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

void TFolderComboBox::showPopup()
{
    // The list is rebuilt before the popup opens, so folders that a run added to the history since
    // the last drop-down appear in it.
    if (DropDown)
        DropDown();
    QComboBox::showPopup();
}

void TFolderComboBox::wheelEvent(QWheelEvent* event)
{
    // (A box without the focus does not see the wheel: it scrolls the window.)
    if (!listedForWheel_ && DropDown) {
        // Only the first wheel turn after the box gets the focus builds the list; later turns step
        // through that list as it stands.
        listedForWheel_ = true;
        DropDown();
    }
    QComboBox::wheelEvent(event);
}

void TFolderComboBox::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus lets the next wheel turn rebuild the list.
    listedForWheel_ = false;
    QComboBox::focusOutEvent(event);
}

namespace {

// A line of the interface's language file (also for the lines of the result list, which
// outlive a run of the window).
QString interfaceLine(int n)
{
    // Without the main window the line is empty.
    return Form1 ? Form1->GetLangString(n) : QString();
}

// Language lines of the question about a Replace In Files run when the program is to end.
constexpr int LineRunStillWriting = 1092;
constexpr int LineKeepRunning = 1093;
constexpr int LineStopAfterFile = 1094;
constexpr int LineRunStoppedChanged = 1095;
constexpr int LineRunStoppedNothing = 1096;

}  // namespace

QColor TForm10::HighlightColour()
{
    return QColor(184, 134, 11);
}

TForm10::TForm10(QWidget* parent) : TToolWindow(QStringLiteral("Form10"), QStringLiteral("Replace"), parent)
{
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);  // Enter in the search text searches; it presses no button
        return b;
    };
    auto label = [&](QLabel*& l, const char* name, const char* caption) {
        l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // A check box whose caption is a label beside it; a click on the label turns the box.
    auto option = [&](QCheckBox*& b, const char* boxName, QLabel*& l, const char* labelName, const char* caption) {
        b = new QCheckBox(this);
        b->setObjectName(QString::fromLatin1(boxName));
        label(l, labelName, caption);
        l->setCursor(Qt::PointingHandCursor);
        // The label stores a pointer to its box in the "toggles" property, and eventFilter reads
        // it back to turn the box when the label is clicked.
        l->setProperty("toggles", QVariant::fromValue(static_cast<QObject*>(b)));
        l->installEventFilter(this);
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(b);
        row->addWidget(l, 1);
        return row;
    };

    auto* outer = new QVBoxLayout(this);

    // Texts.
    auto* texts = new QGridLayout;
    LabeledEdit1 = new TLabeledEdit(QStringLiteral("LabeledEdit1"), this);
    LabeledEdit1->EditLabel->setText(QStringLiteral("Find:"));
    LabeledEdit1->Edit->setMinimumWidth(320);
    LabeledEdit2 = new TLabeledEdit(QStringLiteral("LabeledEdit2"), this);
    LabeledEdit2->EditLabel->setText(QStringLiteral("Replace:"));
    texts->addWidget(LabeledEdit1, 0, 0);
    texts->addWidget(button(Button9, "Button9", "Get Selected Text"), 0, 1, Qt::AlignBottom);
    // A clickable arrow between the two texts; eventFilter catches its click, and the click swaps
    // the texts.
    label(Label13, "Label13", "<------>");
    Label13->setCursor(Qt::PointingHandCursor);
    Label13->installEventFilter(this);
    texts->addWidget(Label13, 1, 0, Qt::AlignHCenter);
    texts->addWidget(LabeledEdit2, 2, 0);
    texts->addWidget(button(Button10, "Button10", "Get Selected Text"), 2, 1, Qt::AlignBottom);
    texts->setColumnStretch(0, 1);
    outer->addLayout(texts);

    // Options and the active-tab buttons.
    auto* middle = new QHBoxLayout;
    auto* options = new QVBoxLayout;
    options->setSpacing(2);
    options->addLayout(option(CheckBox1, "CheckBox1", Label1, "Label1", "Match Case"));
    options->addLayout(option(CheckBox2, "CheckBox2", Label2, "Label2", "Whole Word"));
    options->addLayout(option(CheckBox3, "CheckBox3", Label3, "Label3", "Backwards"));
    options->addLayout(option(CheckBox4, "CheckBox4", Label4, "Label4", "Entire Scope"));
    options->addLayout(option(CheckBox5, "CheckBox5", Label5, "Label5", "Selected Only"));
    options->addLayout(option(CheckBox6, "CheckBox6", Label6, "Label6", "Prompt"));
    options->addStretch();
    // Prompt is shown but stays disabled along with its label, and eventFilter's enabled check
    // stops a click on the label from ticking it.
    CheckBox6->setEnabled(false);
    Label6->setEnabled(false);
    middle->addLayout(options, 1);
    auto* tabButtons = new QGridLayout;
    tabButtons->addWidget(button(Button1, "Button1", "Find"), 0, 0);
    tabButtons->addWidget(button(Button7, "Button7", "Search In Opened Files"), 0, 1);
    tabButtons->addWidget(button(Button2, "Button2", "Replace"), 1, 0);
    tabButtons->addWidget(button(Button6, "Button6", "Replace In Opened Files"), 1, 1);
    tabButtons->addWidget(button(Button5, "Button5", "Replace All"), 2, 0);
    tabButtons->setRowStretch(3, 1);
    middle->addLayout(tabButtons);
    outer->addLayout(middle);

    // The folder.
    auto* folder = new QGridLayout;
    folder->addWidget(label(Label7, "Label7", "Search In Files Of Folder:"), 0, 0, 1, 2);
    ComboBox1 = new TFolderComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Typed folders are never added as items; the list comes only from ComboBox1DropDown.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(30);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(30);
    // The box calls back into the window for its list, because the history file and the settings
    // paths are read here.
    ComboBox1->DropDown = [this] { ComboBox1DropDown(); };
    folder->addWidget(ComboBox1, 1, 0);
    folder->addWidget(button(Button8, "Button8", "Browse"), 1, 1);
    auto* folderOptions = new QHBoxLayout;
    folderOptions->addLayout(option(CheckBox8, "CheckBox8", Label8, "Label8", "Only .D Files"));
    folderOptions->addLayout(option(CheckBox9, "CheckBox9", Label9, "Label9", "Subfolders"));
    folderOptions->addStretch();
    folder->addLayout(folderOptions, 2, 0);
    auto* folderButtons = new QHBoxLayout;
    folderButtons->addWidget(button(Button3, "Button3", "Search In Files"));
    folderButtons->addWidget(button(Button11, "Button11", "Replace In Files"));
    folderButtons->addStretch();
    folder->addLayout(folderButtons, 3, 0, 1, 2);
    folder->setColumnStretch(0, 1);
    outer->addLayout(folder);
    CheckBox8->setChecked(true);
    CheckBox9->setChecked(true);

    // Progress.
    label(Label10, "Label10", "File:");
    label(Label12, "Label12", "Folder:");
    for (QLabel* l : {Label10, Label12}) {
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(200);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a long path does not widen the window
    }
    // The summary of a run is a sentence: it wraps where the window is narrower than it.
    Label10->setWordWrap(true);
    outer->addWidget(Label10);
    outer->addWidget(Label12);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0..1 with value 0 shows an empty bar; each run sets its own range.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(10);
    outer->addWidget(ProgressBar1);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(option(CheckBox7, "CheckBox7", Label11, "Label11", "Top"));
    bottom->addStretch();
    bottom->addWidget(button(Button4, "Button4", "Cancel"));
    outer->addLayout(bottom);

    // Enter in the search text runs the same search as the Find button.
    connect(LabeledEdit1->Edit, &QLineEdit::returnPressed, this, &TForm10::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm10::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm10::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm10::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm10::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm10::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm10::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm10::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm10::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TForm10::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TForm10::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TForm10::Button11Click);
    connect(CheckBox7, &QCheckBox::toggled, this, &TForm10::CheckBox7Change);
    // Drives folder runs: each timeout runs one slice, and that slice restarts the timer with zero
    // delay while the run has more to do.
    filesRunTimer_ = new QTimer(this);
    filesRunTimer_->setSingleShot(true);
    connect(filesRunTimer_, &QTimer::timeout, this, &TForm10::filesRunSlice);
    // A long path can be read in full in the box's hint.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& t) { ComboBox1->setToolTip(t); });
}

bool TForm10::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release counts, and it is consumed so that the label does nothing else with it.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label13) {
            Label13Click();
            return true;
        }
        // Any other watched object that carries a "toggles" box is an option label. The click is
        // swallowed even when the box is disabled.
        if (auto* b = qobject_cast<QCheckBox*>(watched->property("toggles").value<QObject*>())) {
            if (b->isEnabled())
                b->toggle();
            return true;
        }
    }
    return TToolWindow::eventFilter(watched, event);
}

QString TForm10::lang(int n) const
{
    return interfaceLine(n);
}

QString TForm10::searchText() const
{
    return LabeledEdit1->Edit->text();
}

QString TForm10::replaceText() const
{
    return LabeledEdit2->Edit->text();
}

QsciScintilla* TForm10::activeEditor() const
{
    return Form1 ? Form1->ActiveEditor() : nullptr;
}

QString TForm10::HistoryFile() const
{
    return ApplicationFolder + QStringLiteral("data/") + vx::FileNameSearchFolders;
}

QStringList TForm10::folderHistory() const
{
    // The file is read in the system ANSI code page; when there is no file content, the history is
    // empty.
    const std::optional<QString> file = vx::readListFile(HistoryFile(), vx::systemAnsiCodePage());
    return file ? vx::parseSearchFolderHistory(*file) : QStringList();
}

vx::TextSearchOptions TForm10::MakeOptions() const
{
    vx::TextSearchOptions o;
    o.MatchCase = CheckBox1->isChecked();
    o.WholeWord = CheckBox2->isChecked();
    o.Backwards = CheckBox3->isChecked();
    o.EntireScope = CheckBox4->isChecked();
    o.SelectedOnly = CheckBox5->isChecked();
    o.Prompt = CheckBox6->isChecked();
    return o;
}

// --- the active tab ---

void TForm10::Button1Click()
{
    EditorSearch::Find(activeEditor(), vx::TextSearch(searchText(), MakeOptions()), true);
}

bool TForm10::FindAgain(bool reverse)
{
    vx::TextSearchOptions o = MakeOptions();
    // Find Previous flips whatever direction the Backwards box gives, so with Backwards ticked it
    // searches forwards.
    if (reverse)
        o.Backwards = !o.Backwards;
    return EditorSearch::Find(activeEditor(), vx::TextSearch(searchText(), o), true);
}

bool TForm10::QuickSearch(const QString& text)
{
    return EditorSearch::Find(activeEditor(), vx::TextSearch(text, MakeOptions()), true);
}

void TForm10::Button2Click()
{
    EditorSearch::ReplaceNext(activeEditor(), vx::TextSearch(searchText(), MakeOptions()), replaceText());
}

void TForm10::Button5Click()
{
    EditorSearch::ReplaceAll(activeEditor(), vx::TextSearch(searchText(), MakeOptions()), replaceText());
}

void TForm10::Button6Click()
{
    const vx::TextSearch search(searchText(), MakeOptions());
    // An empty search is not run over the tabs, so no tab is changed.
    if (search.isEmpty())
        return;
    // Each tab's editor gets its own ReplaceAll with the same search and replacement.
    for (const TEdit& e : std::as_const(Edits))
        EditorSearch::ReplaceAll(e.Edit, search, replaceText());
}

void TForm10::Button9Click()
{
    if (QsciScintilla* e = activeEditor())
        LabeledEdit1->Edit->setText(e->selectedText());
}

void TForm10::Button10Click()
{
    if (QsciScintilla* e = activeEditor())
        LabeledEdit2->Edit->setText(e->selectedText());
}

void TForm10::Label13Click()
{
    // The search text is kept first so that the two fields can be swapped without losing it.
    const QString search = searchText();
    LabeledEdit1->Edit->setText(replaceText());
    LabeledEdit2->Edit->setText(search);
}

void TForm10::Button4Click()
{
    // While a folder run is going, Cancel only flags it, and the window stays open to show the
    // stopped run.
    if (filesRun_) {
        filesRun_->cancel();  // the next slice ends the run
        return;
    }
    hide();
}

void TForm10::ShowForFind()
{
    ShowNonModal();
    LabeledEdit1->Edit->setFocus();
    LabeledEdit1->Edit->selectAll();
}

void TForm10::ShowForFindInFiles()
{
    ShowNonModal();
    ComboBox1->setFocus();
    ComboBox1->lineEdit()->selectAll();
}

void TForm10::CheckBox7Change()
{
    TopBoxChanged(Settings.StayOnTop.SearchReplace, CheckBox7->isChecked());
}

// --- the folder box ---

void TForm10::ComboBox1DropDown()
{
    // The typed text is saved first, because clear() and addItems replace the edit text.
    const QString text = ComboBox1->currentText();
    // Merges the history with the two paths in Settings and hands searchFolderDropDown a check
    // that a path is an existing folder.
    const QStringList entries = vx::searchFolderDropDown(folderHistory(), Settings.PathGothic2, Settings.PathGothic1,
                                                         [](const QString& p) { return QFileInfo(p).isDir(); });
    // Signals are blocked so that the rebuild does not fire currentTextChanged, and with it the
    // tooltip update, for each passing text.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(entries);
    // The typed folder stays as it was; the list (and the wheel) goes on from its entry.
    ComboBox1->setCurrentIndex(int(entries.indexOf(text)));
    // indexOf gives -1 for a folder that is not in the list, which leaves no item selected;
    // setEditText restores the typed text in either case.
    ComboBox1->setEditText(text);
}

void TForm10::Button8Click()
{
    const QString current = ComboBox1->currentText().trimmed();
    // The dialog starts at the typed folder only when that folder exists.
    const QString start = QFileInfo(current).isDir() ? current : QString();
    const QString chosen = DialogService::instance().folderName(this, lang(857), start);
    if (!chosen.isEmpty())
        ComboBox1->setEditText(vx::toProgramPath(chosen));
}

// --- multi-file runs ---

vx::SearchResultSink TForm10::resultSink()
{
    // The sink captures the result list itself, not the window, so its lambdas reach the panel's
    // list directly.
    vx::ResultList* results = &Form1->ResultPanel()->Results();
    vx::SearchResultSink sink;
    // The fixed words follow a switch of the interface's language, as the window's do.
    sink.addMatches = [results](const QString& path, const vx::LineMatches& matches) {
        results->addMatches(path, matches, interfaceLine);
    };
    sink.addVoid = [results](vx::SearchLineMaker make) { results->addSummary(std::move(make)); };
    return sink;
}

void TForm10::showStep(const vx::FilesSearchStep& step)
{
    // For Index 3 of Count 40 this gives the file line, then " (3/40): ", then the file name.
    Label10->setText(lang(vx::LineSearchFile) + QStringLiteral(" (") + QString::number(step.Index) + u'/' +
                     QString::number(step.Count) + QStringLiteral("): ") + step.FileName);
    Label12->setText(lang(vx::LineSearchFolder) + QStringLiteral(": ") + step.Folder);
}

vx::FilesSearchHooks TForm10::progressHooks()
{
    // The run blocks the event loop: labels, bar and result list are painted on the way, a
    // few times a second rather than for every file.
    auto sincePaint = std::make_shared<QElapsedTimer>();
    // The timer is shared through a shared_ptr, so it outlives this function and lives as long as
    // the two hooks.
    sincePaint->start();
    vx::FilesSearchHooks hooks;
    hooks.beforeFile = [this, sincePaint](const vx::FilesSearchStep& step) {
        showStep(step);
        // The labels of the first file are always painted; after that, only once 60 ms have passed
        // since the timer last restarted.
        if (step.Index == 1 || sincePaint->elapsed() >= 60) {
            Label10->repaint();
            Label12->repaint();
        }
    };
    hooks.afterFile = [this, sincePaint] {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        // Only afterFile restarts the shared timer, so the labels, the bar and the synced result
        // panel are all painted on the same 60 ms rhythm.
        if (sincePaint->elapsed() >= 60) {
            ProgressBar1->repaint();
            Form1->ResultPanel()->Sync(true);
            sincePaint->restart();
        }
    };
    return hooks;
}

void TForm10::StartFilesSearch()
{
    // Pairs with MeasureEnd in EndFilesSearch, whose two numbers go into the summary line.
    Form1->MeasureStart();
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    Label10->setText(lang(vx::LineSearching) + QStringLiteral(" ..."));
    // Painted at once, because the run that follows may hold the event loop.
    Label10->repaint();
    FoundObjects = 0;
    SearchedFiles = 0;
    TResultPanel* panel = Form1->ResultPanel();
    // Each run starts with an empty result list.
    panel->Results().clear();
    panel->Sync(true);
    panel->EnsureShown();
}

void TForm10::EndFilesSearch(bool OpenedFiles)
{
    // The bar is shown full at the end of a run.
    ProgressBar1->setValue(ProgressBar1->maximum());
    const QPoint t = Form1->MeasureEnd();
    const int found = FoundObjects;
    const int searched = SearchedFiles;
    // Captures the timing and the counts by value, so the summary can still be made after the
    // fields change or this call returns.
    const auto summary = [t, found, searched]() -> QString {
        return vx::searchSummaryLine(t.x(), t.y(), found, searched, interfaceLine);
    };
    ShowInfo(Label10, summary);
    TResultPanel* panel = Form1->ResultPanel();
    panel->Results().addSummary(summary);
    // A run over the opened tabs shows no folder.
    const QString folder = OpenedFiles ? QString() : ComboBox1->currentText();
    ShowInfo(Label12, [this, folder]() -> QString { return lang(vx::LineSearchFolder) + QStringLiteral(": ") + folder; });
    panel->Sync(true);
    // After a replace, the replacement is highlighted, because that is what the changed lines now
    // hold.
    panel->HighlightAll(IsReplace ? replaceText() : searchText(), HighlightColour());
}

void TForm10::Button7Click()
{
    // Does nothing while a folder run is going or when there is no search text.
    if (!Form1 || filesRun_ || searchText().isEmpty())
        return;
    IsReplace = false;
    StartFilesSearch();
    QList<vx::OpenedTabText> tabs;
    for (const TEdit& e : std::as_const(Edits))
        tabs.append({e.FilePath, e.FileName, e.Edit ? e.Edit->text() : QString()});
    // The range is at least 1, so it never becomes 0..0, which shows a busy bar.
    ProgressBar1->setRange(0, std::max<int>(1, int(tabs.size())));

    vx::FilesSearchRequest request;
    request.Pattern = searchText();
    request.Options = MakeOptions();
    request.OnlyDFiles = CheckBox8->isChecked();
    // Runs over all tabs before returning; progressHooks paints along the way, because the event
    // loop is not served meanwhile.
    const vx::FilesSearchTotals totals =
        vx::searchOpenedTabs(tabs, request, progressHooks(), resultSink(), [this](int n) { return lang(n); });
    FoundObjects = totals.Found;
    SearchedFiles = totals.Searched;
    EndFilesSearch(true);
}

void TForm10::Button3Click()
{
    filesRun(false);
}

void TForm10::Button11Click()
{
    filesRun(true);
}

void TForm10::setRunButtonsEnabled(bool enabled)
{
    // Cancel (Button4) stays enabled so that a run in progress can be stopped.
    for (QPushButton* b : {Button3, Button7, Button11})
        b->setEnabled(enabled);
}

void TForm10::filesRun(bool replace)
{
    if (!Form1 || filesRun_ || searchText().isEmpty())
        return;
    IsReplace = replace;
    // The typed text goes into the history, and its program path form is what gets searched. A
    // folder that does not exist starts nothing and leaves the previous results in place.
    const QString typed = ComboBox1->currentText().trimmed();
    const QString folder = vx::toProgramPath(typed);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    StartFilesSearch();

    // The folder goes on top of the history.
    const QString historyError = vx::writeListFile(
        HistoryFile(), vx::encodeSearchFolderHistory(vx::searchFolderHistoryAdded(folderHistory(), typed)));
    // When the history cannot be written the run does not start, although StartFilesSearch has
    // already cleared the result list.
    if (!historyError.isEmpty()) {
        DialogService::instance().showError(this, HistoryFile() + u'\n' + historyError);
        return;
    }

    vx::FilesSearchRequest request;
    request.Pattern = searchText();
    request.Replacement = replaceText();
    request.Replace = replace;
    request.Options = MakeOptions();
    request.OnlyDFiles = CheckBox8->isChecked();
    request.SubFolders = CheckBox9->isChecked();
    request.AnsiCodePage = vx::systemAnsiCodePage();

    // The run goes a slice at a time from the event loop: the labels, the bar and the result
    // list are painted between slices, and Cancel is heard.
    vx::FilesSearchHooks hooks;
    hooks.listing = [this](int listed) {
        Label10->setText(lang(vx::LineSearching) + QStringLiteral(" ... ") + QString::number(listed));
    };
    hooks.beforeFile = [this](const vx::FilesSearchStep& step) {
        // The count is known only when the first file begins, so the bar leaves its busy state at
        // that point.
        if (step.Index == 1)
            ProgressBar1->setRange(0, step.Count);
        showStep(step);
    };
    hooks.afterFile = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };
    hooks.reading = [this](qint64 done, qint64 size) {
        // An unknown or empty size shows no percentage.
        if (size <= 0)
            return;
        QString text = Label10->text();
        // The previous percentage is cut at the dash so that the label does not grow; for example,
        // "… — 40%" becomes "… — 55%".
        const qsizetype mark = text.lastIndexOf(QStringLiteral(" \u2014 "));
        if (mark >= 0)
            text.truncate(mark);
        // Computed in qint64: 300 of 1200 bytes gives 25%.
        Label10->setText(text + QStringLiteral(" \u2014 ") + QString::number(done * 100 / size) + u'%');
    };
    // The lines go into the list the run started with; once another tool has cleared it for
    // its own lines, the run adds nothing more and stops.
    filesRunList_ = Form1->ResultPanel()->Results().generation();
    const vx::SearchResultSink all = resultSink();
    vx::SearchResultSink sink;
    sink.addMatches = [this, all](const QString& path, const vx::LineMatches& matches) {
        if (Form1->ResultPanel()->Results().generation() == filesRunList_)
            all.addMatches(path, matches);
    };
    sink.addVoid = [this, all](vx::SearchLineMaker make) {
        if (Form1->ResultPanel()->Results().generation() == filesRunList_)
            all.addVoid(std::move(make));
    };
    ProgressBar1->setRange(0, 0);  // busy while the folder is walked
    // The run is created here but does no work until the timer fires.
    filesRun_ = std::make_unique<vx::FolderSearchRun>(folder, request, hooks, sink, [this](int n) { return lang(n); });
    // Following is held and the run buttons are disabled while the run exists; filesRunEnded and
    // the stop path in filesRunSlice undo both.
    holdTabFollowing(true);
    setRunButtonsEnabled(false);
    filesRunTimer_->start(0);
}

// Open tabs of the files a run writes follow them once the run has ended, not between two
// of its files.
void TForm10::holdTabFollowing(bool hold)
{
    // A repeated hold or release is ignored, so HoldFollowing is called once for each change of
    // state.
    if (hold == followHeld_ || !Form1 || !Form1->Files())
        return;
    followHeld_ = hold;
    Form1->Files()->HoldFollowing(hold);
}

void TForm10::filesRunSlice()
{
    if (!filesRun_ || !Form1)
        return;
    // A file of a tab is being saved or read: the run touches no file before that is over.
    if (TFileCommands* files = Form1->Files(); files && files->StepsBusy()) {
        // Instead of polling, the run resumes when the file commands finish their step, unless it
        // has gone by then.
        files->AfterStep(this, [this] {
            if (filesRun_)
                filesRunTimer_->start(0);
        });
        return;
    }
    // Long enough to get on, short enough that the window answers at once.
    const bool more = filesRun_->step(std::chrono::milliseconds(25));
    Form1->ResultPanel()->Sync();
    if (Form1->ResultPanel()->Results().generation() != filesRunList_) {
        // Another tool has taken the result list over: the run stops and writes no more.
        filesRun_.reset();
        holdTabFollowing(false);
        setRunButtonsEnabled(true);
        ProgressBar1->setRange(0, 1);
        Label10->setText(lang(vx::LineSearchStopped));
        return;
    }
    if (more)
        filesRunTimer_->start(0);
    else
        filesRunEnded();
}

bool TForm10::MayQuit(QWidget* asker)
{
    // Only a replace run changes files, so a search run or no run at all needs no question.
    if (!filesRun_ || !IsReplace)
        return true;
    // The run waits while the user decides, so that the answer holds for what was shown.
    filesRunTimer_->stop();
    const QString folder = ComboBox1->currentText().trimmed();
    const int answer = DialogService::instance().askChoice(
        asker,
        folder + QStringLiteral("\n\n") +
            vx::langOr(LineRunStillWriting, "Replace In Files is still changing the files of this folder. Keep it "
                                            "running, or stop it after the file it is changing now and quit?"),
        {{vx::langOr(LineKeepRunning, "Keep running"), DialogService::Keeps},
         {vx::langOr(LineStopAfterFile, "Stop after the current file"), DialogService::Destroys}},
        0);
    // Any answer other than the second choice (index 1, stop) keeps the run. The run is checked
    // again because it may have gone during the dialog.
    if (answer != 1 || !filesRun_) {
        if (filesRun_)
            filesRunTimer_->start(0);
        return false;
    }
    filesRun_->stopAfterCurrentFile();
    // The run is finished synchronously, because the program is about to end and no timer slice
    // will follow.
    while (filesRun_->step(std::chrono::milliseconds(25))) {
    }
    // The written files are taken before filesRunEnded resets the run.
    const QStringList written = filesRun_->totals().WrittenFiles;
    filesRunEnded();
    // The result list goes with the program: the files changed are said here.
    DialogService::instance().inform(
        asker, written.isEmpty()
                   ? vx::langOr(LineRunStoppedNothing, "Replace In Files was stopped before it changed any file.")
                   : vx::langOr(LineRunStoppedChanged, "Replace In Files was stopped. It had changed these files:") +
                         u'\n' + written.join(u'\n'));
    return true;
}

void TForm10::filesRunEnded()
{
    // The totals are copied before reset destroys the run.
    const vx::FilesSearchTotals totals = filesRun_->totals();
    filesRun_.reset();
    holdTabFollowing(false);
    setRunButtonsEnabled(true);
    FoundObjects = totals.Found;
    SearchedFiles = totals.Searched;
    // A range of 0..0 means the folder was still being listed; without this reset the bar would
    // stay busy.
    if (ProgressBar1->maximum() == 0)
        ProgressBar1->setRange(0, 1);  // ended while the folder was walked
    // An error is shown as an error dialog, and no summary is added.
    if (!totals.Error.isEmpty()) {
        Form1->ResultPanel()->Sync(true);
        DialogService::instance().showError(this, totals.Error);
        return;
    }
    // The bar position is saved because EndFilesSearch fills the bar; a stopped run puts it back
    // to show how far it got.
    const int reached = ProgressBar1->value();
    if (totals.Cancelled)
        Form1->ResultPanel()->Results().addSummary([] { return interfaceLine(vx::LineSearchStopped); });
    EndFilesSearch(false);
    if (totals.Cancelled) {
        // The summary stays in full; the line below it says that the run was stopped.
        ProgressBar1->setValue(reached);
        Label12->setText(lang(vx::LineSearchStopped));
    }
}
