/*
 * Runs the OU update and the audio dubbing check, and lists their problems. Each run reads its
 * options from the check boxes and calls vx::runOuUpdate or vx::runDubbingCheck. Hooks on those
 * calls drive the status label Label5 and ProgressBar1. The problems go into problems_, whose
 * lines are shown in SynEdit2 and whose parallel items let a double click open the script at that
 * line. The special-files list lives in Memo2 and is mirrored to spf_lst.dat: it is loaded at
 * construction and when the editor is shown, and written on every edit, with loadingSpecialFiles_
 * stopping writes while a load fills the editor. Most actions that need the shell service return
 * at once when there is none.
 */
#include "texttools/ui/ou_updater_window.h"
#include "texttools/ui/text_tool_parts.h"

#include "app/app_paths.h"
#include "app/language_file.h"
#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/link_label.h"
#include "editor/editor_service.h"
#include "editor/highlighters.h"
#include "editor/tab_lists.h"
#include "editor/ui/code_editor.h"
#include "platform/clock.h"
#include "platform/program_runner.h"
#include "platform/text_codec.h"
#include "texttools/ou_update.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Language lines of the window's own messages.
enum : int {
    LineSetPathFirst = 429,
    LineCannotReadScript = 1162,
    LineCannotWrite = 1163,
    LineRedefixFailed = 1166,
    LineRedefixMissing = 1210,
};

// Memo2 starts with this path. It stays only when loadSpecialFiles cannot read the saved list; it
// is not written at construction, because Memo2Change is connected after this text is set.
const QString DefaultSpecialFile = QStringLiteral("Content\\Story\\Items_Functions.d");

}  // namespace

TForm18::TForm18(QWidget* parent) : TToolWindow(QStringLiteral("Form18"), QStringLiteral("OU Updater"), parent)
{

    Label3 = Named(new QLabel(QStringLiteral("Path to Gothic:"), this), "Label3");
    Label4 = Named(new QLabel(this), "Label4");
    Label4->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Button15 = Named(new QPushButton(QStringLiteral("Change"), this), "Button15");

    Button13 = Named(new QPushButton(QStringLiteral("Update OU"), this), "Button13");
    Button13->setMinimumHeight(34);
    CheckBox1 = NamedBox("CheckBox1", true);
    CheckBox2 = NamedBox("CheckBox2", true);
    CheckBox3 = NamedBox("CheckBox3", true);
    Button14 = Named(new QPushButton(QStringLiteral("Check Audio Dubbing"), this), "Button14");
    Button14->setMinimumHeight(34);
    CheckBox4 = NamedBox("CheckBox4", false);
    CheckBox5 = NamedBox("CheckBox5", true);
    CheckBox7 = NamedBox("CheckBox7", true);
    CheckBox6 = NamedBox("CheckBox6", false);
    Button1 = Named(new QPushButton(QStringLiteral("More"), this), "Button1");
    CheckBox9 = NamedBox("CheckBox9", false);
    CheckBox8 = NamedBox("CheckBox8", false);
    Button12 = Named(new QPushButton(QStringLiteral("Redefix"), this), "Button12");
    Button11 = Named(new QPushButton(QStringLiteral("Cancel"), this), "Button11");

    Memo2 = Named(new QPlainTextEdit(this), "Memo2");
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setPlainText(DefaultSpecialFile);
    Memo2->setMaximumHeight(90);
    Memo2->hide();

    SynEdit2 = Named(new TCodeEditor(this), "SynEdit2");
    // The problem list is the output pane; it is only styled like a code view when an editor
    // service exists.
    SynEdit2->UseAsOutputPane(true);
    SynEdit2->setMinimumSize(520, 300);
    SynEdit1 = Named(new TCodeEditor(this), "SynEdit1");
    SynEdit1->hide();
    if (vx::hasEditorService())
        vx::editorService().styleCodeView(SynEdit2);

    Label7 = Named(new QLabel(QStringLiteral("Double click on a problem opens the file at the problem line."), this),
                   "Label7");
    Label8 = Named(new QLabel(QStringLiteral("Update the OU files again after clearing the problems."), this), "Label8");
    Label7->setWordWrap(true);
    Label8->setWordWrap(true);
    Label5 = Named(new QLabel(this), "Label5");
    Label5->setTextFormat(Qt::PlainText);
    Label5->setMinimumWidth(200);
    // An Ignored horizontal policy lets long per-file paths in the status line be cut instead of
    // widening the window; 200 pixels stays as the floor.
    Label5->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    // A 0..1 range shows an empty bar before any run; the hooks later raise the maximum but never
    // below 1, since a 0..0 range would turn the bar into a busy indicator.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    MemoList = Named(new QPlainTextEdit(this), "MemoList");
    MemoList2 = Named(new QPlainTextEdit(this), "MemoList2");
    // Both lists are read-only and hidden; the two link labels toggle them, and showEvent hides
    // them again.
    for (QPlainTextEdit* m : {MemoList, MemoList2}) {
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setReadOnly(true);
        m->setMaximumHeight(120);
        m->hide();
    }
    auto* secretFiles = Named(new TLinkLabel(QStringLiteral("Secret File List"), this), "Label12");
    auto* secretVolumes = Named(new TLinkLabel(QStringLiteral(";)"), this), "Label14");
    connect(secretFiles, &TLinkLabel::clicked, this, &TForm18::Label12Click);
    connect(secretVolumes, &TLinkLabel::clicked, this, &TForm18::Label14Click);
    Label12 = secretFiles;
    Label14 = secretVolumes;

    // --- layout: options on the left, the problem list on the right ---
    auto* side = new QVBoxLayout;
    // One option row: the check box, then its label taking the spare width.
    auto row = [&](QCheckBox* b, QLabel* l) {
        auto* h = new QHBoxLayout;
        h->addWidget(b);
        h->addWidget(l, 1);
        return h;
    };
    auto* files = new QGroupBox(this);
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(Button13);
    filesLayout->addLayout(row(CheckBox1, toggleLabel("Label1", "Ou.bin", CheckBox1)));
    filesLayout->addLayout(row(CheckBox2, toggleLabel("Label2", "Ou.csl", CheckBox2)));
    filesLayout->addLayout(row(CheckBox3, toggleLabel("Label6", "Exclude Test Scripts", CheckBox3)));
    side->addWidget(files);

    auto* dub = new QGroupBox(this);
    auto* dubLayout = new QVBoxLayout(dub);
    dubLayout->addWidget(Button14);
    dubLayout->addLayout(row(CheckBox4, toggleLabel("Label9", "Only Dialoge folder scan", CheckBox4)));
    dubLayout->addLayout(row(CheckBox5, toggleLabel("Label10", "Scan also original VDF files", CheckBox5)));
    dubLayout->addLayout(row(CheckBox7, toggleLabel("Label13", "Scan also MOD files", CheckBox7)));
    auto* special = row(CheckBox6, toggleLabel("Label11", "Special files", CheckBox6));
    special->addWidget(Button1);
    dubLayout->addLayout(special);
    dubLayout->addWidget(Memo2);
    side->addWidget(dub);

    side->addLayout(row(CheckBox9, toggleLabel("Label16", "Old", CheckBox9)));
    side->addWidget(Button12);
    auto* secret = new QHBoxLayout;
    secret->addWidget(Label12);
    secret->addStretch(1);
    secret->addWidget(Label14);
    side->addLayout(secret);
    side->addStretch(1);
    side->addLayout(row(CheckBox8, toggleLabel("Label15", "Top", CheckBox8)));
    side->addWidget(Button11);

    auto* path = new QHBoxLayout;
    path->addWidget(Label3);
    path->addWidget(Label4, 1);
    path->addWidget(Button15);

    auto* right = new QVBoxLayout;
    right->addWidget(SynEdit2, 1);
    right->addWidget(Label7);
    right->addWidget(Label8);
    right->addWidget(MemoList);
    right->addWidget(MemoList2);
    right->addWidget(Label5);
    right->addWidget(ProgressBar1);

    // The path row spans both columns, and column 1 stretches so the problem list takes any extra
    // width.
    auto* grid = new QGridLayout(this);
    grid->addLayout(path, 0, 0, 1, 2);
    grid->addLayout(side, 1, 0);
    grid->addLayout(right, 1, 1);
    grid->setColumnStretch(1, 1);
    resize(900, 560);

    // The window opens with the focus in its problem list.
    SynEdit2->setFocus();

    connect(Button13, &QPushButton::clicked, this, &TForm18::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TForm18::Button14Click);
    connect(Button1, &QPushButton::clicked, this, &TForm18::Button1Click);
    connect(Button11, &QPushButton::clicked, this, &TForm18::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TForm18::Button12Click);
    connect(Button15, &QPushButton::clicked, this, &TForm18::Button15Click);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm18::CheckBox6Change);
    connect(CheckBox8, &QCheckBox::toggled, this, &TForm18::CheckBox8Change);
    connect(Memo2, &QPlainTextEdit::textChanged, this, &TForm18::Memo2Change);
    // QScintilla reports the position, the 0-based line and the modifiers; only the line is passed
    // on, and it is also the index into problems_.items().
    connect(SynEdit2, &QsciScintilla::SCN_DOUBLECLICK, this,
            [this](int, int line, int) { SynEdit2DblClick(line); });

    // The saved list is the one the dubbing check uses, from the start.
    loadSpecialFiles();
}

// Creates an option label with its object name and UTF-8 caption and ties it to its box through
// BindLabelToggle.
QLabel* TForm18::toggleLabel(const char* name, const char* caption, QCheckBox* box)
{
    auto* l = new QLabel(QString::fromUtf8(caption), this);
    l->setObjectName(QString::fromLatin1(name));
    BindLabelToggle(l, box);
    return l;
}

qint64 TForm18::milliseconds() const
{
    // The shell clock when there is one, otherwise system time; both give epoch milliseconds, so
    // differences give elapsed times.
    return vx::hasShellService() ? vx::shellService().clock().now().toMSecsSinceEpoch()
                                 : QDateTime::currentMSecsSinceEpoch();
}

// force defaults to true, and only the per-file hook passes false. A throttled text is dropped,
// not queued: a file reached 25 ms after the last paint is never shown, and the next forced or
// later text replaces it.
void TForm18::setStatus(const QString& text, bool force)
{
    // Per-file texts are painted at most every 40 ms, so that painting never slows the scan.
    if (!force && statusPainted_.isValid() && statusPainted_.elapsed() < 40)
        return;
    Label5->setText(text);
    // repaint paints at once instead of waiting for the event loop; when the window is hidden only
    // the text is set.
    if (isVisible())
        Label5->repaint();
    // The timer restarts after forced paints too, so a per-file text right after a stage text
    // waits its 40 ms.
    statusPainted_.start();
}

void TForm18::stepProgress()
{
    // Clamped so that extra steps beyond the announced maximum leave the bar full instead of going
    // out of range.
    ProgressBar1->setValue(qMin(ProgressBar1->value() + 1, ProgressBar1->maximum()));
}

void TForm18::showError(const QString& text)
{
    DialogService::instance().showError(this, text);
}

void TForm18::showProblems()
{
    // Line k of the pane must stay line k of problems_, because SynEdit2DblClick indexes
    // problems_.items() with the clicked line.
    SynEdit2->setTextSilently(problems_.lines().join(QStringLiteral("\r\n")));
}

void TForm18::ShowGameFolder()
{
    // The folder set, or, as the folder view says it, that none is set yet.
    ShowInfo(Label4, []() -> QString {
        const QString folder = vx::hasShellService() ? vx::shellService().gameFolder() : QString();
        // A folder is shown only when it is set and exists as a directory; otherwise the language
        // line asking to set the path is shown.
        return !folder.isEmpty() && QFileInfo(folder).isDir() ? QDir::toNativeSeparators(folder)
                                                                : toolLang(LineSetPathFirst);
    });
}

void TForm18::showEvent(QShowEvent* event)
{
    // Shown again on every showing, since the folder can change in the settings while the window
    // is hidden; the three optional editors start collapsed each time.
    ShowGameFolder();
    Memo2->hide();
    MemoList->hide();
    MemoList2->hide();
    TToolWindow::showEvent(event);
}

// ---------------------------------------------------------------------------------------
// Update OU

void TForm18::Button13Click()
{
    if (!vx::hasShellService())
        return;
    vx::ShellService& shell = vx::shellService();
    // The stamp is taken at the click, before the step runs, from the shell's clock, bitness and
    // version.
    const vx::OuFileStamp stamp =
        vx::makeOuStamp(shell.clock().now(), shell.bitness(), shell.version(), shell.versionName());
    vx::OuUpdateOptions options;
    options.WriteBin = CheckBox1->isChecked();
    options.WriteCsl = CheckBox2->isChecked();
    options.ExcludeTestScripts = CheckBox3->isChecked();
    options.Old = CheckBox9->isChecked();

    // The scripts are read and the files written once no tab loads or saves a file.
    vx::runAsFileStep(this, [this, options, stamp, game = shell.gameFolder()] {
        ProgressBar1->setValue(0);
        vx::OuUpdateHooks hooks;
        hooks.status = [this](const QString& s) { setStatus(s); };
        hooks.progressMaximum = [this](int max) { ProgressBar1->setMaximum(qMax(1, max)); };
        hooks.scan.beforeFile = [this](int i, int count, const QString& path) {
            // i is 0-based, so the first of three files shows "(1/3) " and its native path; force
            // is false, so these texts are throttled.
            setStatus(QStringLiteral("(%1/%2) ").arg(i + 1).arg(count) + QDir::toNativeSeparators(path), false);
        };
        hooks.scan.step = [this] { stepProgress(); };

        const vx::OuUpdateResult r =
            vx::runOuUpdate(game, options, toolCodePage(), stamp, vx::OUData, problems_,
                            vx::Problems, toolLang, [this] { return milliseconds(); }, hooks);
        // The script list is filled whatever the outcome; only a read or write failure also opens
        // an error dialog.
        MemoList->setPlainText(r.Scripts.join(u'\n'));
        showProblems();
        switch (r.What) {
        case vx::OuUpdateResult::Outcome::ReadFailed:
            showError(fileFailureText(LineCannotReadScript, r.FailedPath, r.Error));
            break;
        case vx::OuUpdateResult::Outcome::WriteFailed:
            showError(fileFailureText(LineCannotWrite, r.FailedPath, r.Error));
            break;
        default:
            break;
        }
    });
}

// ---------------------------------------------------------------------------------------
// Dubbing check

void TForm18::Button14Click()
{
    if (!vx::hasShellService())
        return;
    // Taken before the Cutscene folder is recreated, so the elapsed line includes that step.
    const qint64 started = milliseconds();
    const QString game = vx::shellService().gameFolder();
    problems_.clear();
    if (!vx::RecreateCutsceneFolder(game)) {
        // Without the recreated folder the check does not run: the list holds only this language
        // line.
        problems_.addVoid(toolLang(398));
        showProblems();
        return;
    }
    ProgressBar1->setValue(0);

    vx::DubbingOptions options;
    options.OnlyDialogueFolder = CheckBox4->isChecked();
    options.ScanVdf = CheckBox5->isChecked();
    options.SpecialFiles = CheckBox6->isChecked();
    options.ScanMod = CheckBox7->isChecked();
    options.Old = CheckBox9->isChecked();
    options.ExcludeTestScripts = CheckBox3->isChecked();
    // Taken from Memo2 even when the editor is hidden, split at each '\n' only.
    options.SpecialFileLines = SpecialFiles();

    vx::DubbingHooks hooks;
    // Stage texts use the forced default of setStatus, so each stage change is always painted.
    hooks.stage = [this](vx::DubbingStage stage, const QString& detail) {
        switch (stage) {
        case vx::DubbingStage::ListScripts: setStatus(toolLang(410) + QStringLiteral(" ...")); break;
        case vx::DubbingStage::ListSounds: setStatus(toolLang(412) + QStringLiteral(" ...")); break;
        case vx::DubbingStage::ReadVolume:
            setStatus(toolLang(396) + QStringLiteral(" ... ") + toolLang(397) + u' ' + QFileInfo(detail).fileName());
            break;
        case vx::DubbingStage::ReadScripts: setStatus(toolLang(413) + QStringLiteral(" ...")); break;
        case vx::DubbingStage::KeepFirstNames: setStatus(toolLang(411) + QStringLiteral(" ...")); break;
        case vx::DubbingStage::Compare: setStatus(toolLang(414) + QStringLiteral(" ...")); break;
        }
    };
    hooks.progressMaximum = [this](int max) { ProgressBar1->setMaximum(qMax(1, max)); };
    hooks.scan.step = [this] { stepProgress(); };

    dubbing_ = vx::runDubbingCheck(game, options, toolCodePage(), hooks);
    // vx::AudioFiles and both lists are replaced before Ok is checked, so they reflect a failed
    // check too.
    vx::AudioFiles = dubbing_.Audio;
    MemoList->setPlainText(dubbing_.Scripts.join(u'\n'));
    MemoList2->setPlainText(dubbing_.Volumes.join(u'\n'));
    // On failure problems_ holds only what the check itself added, and vx::Problems keeps its
    // earlier contents.
    if (!dubbing_.Ok) {
        showProblems();
        showError(fileFailureText(LineCannotReadScript, dubbing_.FailedPath, dubbing_.Error));
        return;
    }
    // vx::Problems is emptied first so that the count on the next lines covers this check only.
    vx::Problems.clear();
    vx::writeDubbingProblems(dubbing_, problems_, vx::Problems, toolLang);
    problems_.addVoid(vx::elapsedLine(415, milliseconds() - started, toolLang));
    problems_.addVoid(toolLang(416) + u": " + QString::number(vx::Problems.size()) + u'.');
    showProblems();
    const qsizetype scripts = dubbing_.Scripts.size();
    const qsizetype found = vx::Problems.size();
    // countedLine picks the wording that fits each count, so the summary reads with 1 script as
    // well as with 12.
    setStatus(toolLang(407) + u' ' + QString::number(scripts) + u' ' + vx::countedLine(toolLang, 417, scripts) + u' ' +
              QString::number(found) + u' ' + vx::countedLine(toolLang, 418, found) + u')');
}

// ---------------------------------------------------------------------------------------
// Special files

QString TForm18::SpecialFilesPath()
{
    const QString folder = vx::programFolder();
    return folder + vx::FolderData + QStringLiteral("spf_lst.dat");
}

QStringList TForm18::SpecialFiles() const
{
    // An empty editor gives one empty string, and "a\nb" gives two lines; empty lines are kept.
    return Memo2->toPlainText().split(u'\n');
}

void TForm18::loadSpecialFiles()
{
    const std::optional<QString> text = vx::readListFile(SpecialFilesPath(), toolCodePage());
    // A list that cannot be read leaves Memo2 as it is.
    if (!text)
        return;
    QString lines = *text;
    // CRLF and lone CR both become LF, and one final newline is dropped. Memo2Change writes a
    // final CRLF, so a file "a\r\nb\r\n" loads as "a\nb" and is written back the same, without
    // gaining an empty line each round.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (lines.endsWith(u'\n'))
        lines.chop(1);
    // The flag stops Memo2Change from writing the text that setPlainText is loading.
    loadingSpecialFiles_ = true;
    Memo2->setPlainText(lines);
    loadingSpecialFiles_ = false;
}

void TForm18::Button1Click()
{
    const bool show = Memo2->isHidden();
    // The list is reloaded just before the editor is shown, so edits made to the file meanwhile
    // appear.
    if (show)
        loadSpecialFiles();
    Memo2->setVisible(show);
}

void TForm18::CheckBox6Change()
{
    // Reloads only when the box is checked and the editor is visible; a hidden editor is reloaded
    // by Button1Click when shown.
    if (CheckBox6->isChecked() && !Memo2->isHidden())
        loadSpecialFiles();
}

void TForm18::Memo2Change()
{
    if (loadingSpecialFiles_)
        return;
    const QString path = SpecialFilesPath();
    // Creates the list's folder if needed. The whole list is then written, joined by CRLF with a
    // final CRLF.
    QDir().mkpath(QFileInfo(path).path());
    const QString why = vx::writeListFile(path, SpecialFiles().join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    // The list is written at every change: a failure is said once, not at every key.
    if (!why.isEmpty() && !specialFilesUnwritable_)
        showError(fileFailureText(LineCannotWrite, path, why));
    // Set on failure and cleared on success, so a failure after a good write is reported again.
    specialFilesUnwritable_ = !why.isEmpty();
}

// ---------------------------------------------------------------------------------------
// Other controls

void TForm18::Button11Click()
{
    // The window is hidden, not destroyed, so its options and lists stay for the next showing.
    hide();
}

void TForm18::Button12Click()
{
    if (!vx::hasShellService())
        return;
    vx::ShellService& shell = vx::shellService();
    const QString folder = shell.programFolder() + vx::FolderProgs + QStringLiteral("Redefix/");
    const QString program = folder + QStringLiteral("Redefix.exe");
    // When Redefix.exe is missing, a dialog names the native path; nothing is started.
    if (!QFileInfo(program).isFile()) {
        DialogService::instance().inform(
            this, toolLang(LineRedefixMissing) + u'\n' + QDir::toNativeSeparators(program));
        return;
    }
    QString error;
    // Started detached with its own folder as the working directory; a failure goes to the status
    // line, not a dialog.
    if (!shell.programs().startDetached(vx::ProgramCall{program, {}, folder}, &error))
        setStatus(toolLang(LineRedefixFailed) + QStringLiteral(": ") + error);
}

void TForm18::Button15Click()
{
    if (!vx::hasShellService())
        return;
    vx::shellService().showAdvancedSettings();
    // Refreshes the folder line after the settings window, since the game folder may have changed
    // there.
    ShowGameFolder();
}

void TForm18::CheckBox8Change()
{
    if (vx::hasShellService())
        TopBoxChanged(vx::shellService().settings().StayOnTop.OUUpdater, CheckBox8->isChecked());
}

void TForm18::Label12Click()
{
    MemoList->setVisible(MemoList->isHidden());
}

void TForm18::Label14Click()
{
    MemoList2->setVisible(MemoList2->isHidden());
}

void TForm18::SynEdit2DblClick(int Line)
{
    const vx::TSyntaxItems& items = problems_.items();
    if (Line < 0 || Line >= items.size() || items.at(Line).Line < 0 || !vx::hasEditorService())
        return;
    const vx::TSyntaxItem& item = items.at(Line);
    vx::EditorService& editor = vx::editorService();
    int tab = -1;
    // With several tabs of the same file, the loop keeps the last one.
    for (int i = 0; i < editor.tabCount(); ++i)
        if (editor.tab(i).fullPath() == item.FileNamePath)
            tab = i;  // the last tab of that file
    if (tab >= 0) {
        // The open tab as it is, edits included.
        editor.showTabLine(tab, item.Line - 1);
        return;
    }
    if (!editor.openFile(item.FileNamePath, item.Line - 1))
        return;
    // openFile only reports success, so the tab is searched again; if none has the path, nothing
    // more is done.
    for (int i = 0; i < editor.tabCount(); ++i)
        if (editor.tab(i).fullPath() == item.FileNamePath)
            tab = i;
    if (tab >= 0)
        editor.showTabLine(tab, item.Line - 1);
}
