/*
 * Builds the Advanced Syntax Check window and runs one check from it. The constructor lays out a
 * grid of scope boxes with their labels, a folder edit with a browse button, the old-algorithm and
 * stay-on-top boxes, the two buttons and a word-wrapped report label, and SetTexts later replaces
 * the English captions with language lines. BitBtn2Click turns the boxes into an
 * AdvancedCheckRequest and refuses game-folder scopes when there is no game folder. It then
 * empties the result panel and hands the request, the panel's result list and the main window's
 * output items to runAdvancedSyntaxCheck. Hooks record each checked file and repaint the report
 * and the panel at most about every 100 ms while the blocking run goes on.
 */
#include "analysis/ui/advanced_syntax_check_window.h"

#include "app/ui/controls.h"

#include "analysis/advanced_check.h"
#include "analysis/syntax_check.h"
#include "analysis/ui/result_panel.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "platform/path_resolver.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TForm28::TForm28(QWidget* parent) : TToolWindow(QStringLiteral("Form28"), QStringLiteral("Advanced Syntax Check"), parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Creates a box owned by the window under the given object name and returns it, so that the
    // call can go straight into addWidget.
    auto box = [&](QCheckBox*& b, const char* name) {
        b = new QCheckBox(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // A caption label bound to a box through BindLabelToggle when one is given; with a null box it
    // stays a plain label.
    auto label = [&](QLabel*& l, const char* name, const char* caption, QCheckBox* toggles) {
        l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        if (toggles)
            BindLabelToggle(l, toggles);
        return l;
    };

    // The box that sets or clears all the scopes at once.
    grid->addWidget(box(CheckBox9, "CheckBox9"), row++, 0, 1, 3);
    CheckBox9->setText(QStringLiteral("All"));
    // One scope row: the box in column 0 and its label across columns 1 and 2, then the next row.
    auto scope = [&](QCheckBox*& b, const char* boxName, QLabel*& l, const char* labelName, const char* caption) {
        grid->addWidget(box(b, boxName), row, 0);
        grid->addWidget(label(l, labelName, caption, b), row++, 1, 1, 2);
    };
    scope(CheckBox8, "CheckBox8", Label7, "Label7", "Actual File");
    scope(CheckBox2, "CheckBox2", Label2, "Label2", "All Opened Files");
    scope(CheckBox3, "CheckBox3", Label3, "Label3", "All The Scripts Folder");
    scope(CheckBox4, "CheckBox4", Label4, "Label4", "Dialog Folder");
    scope(CheckBox5, "CheckBox5", Label5, "Label5", "Items Folder");
    scope(CheckBox6, "CheckBox6", Label6, "Label6", "Story Folder");

    // Row is raised after the label line below, so row + 1 is the row of the edit and the "..."
    // button, and the Specify Folder box sits beside the edit rather than beside its caption.
    grid->addWidget(box(CheckBox7, "CheckBox7"), row + 1, 0);
    // A labelled edit (found by name by the language table); the members point at its parts.
    auto* folderBox = new TLabeledEdit(QStringLiteral("LabeledEdit1"), this);
    LabeledEdit1Label = folderBox->EditLabel;
    LabeledEdit1Label->setText(QStringLiteral("Specify Folder"));
    grid->addWidget(LabeledEdit1Label, row++, 1, 1, 2);
    LabeledEdit1 = folderBox->Edit;
    grid->addWidget(LabeledEdit1, row, 1);
    BitBtn3 = new QPushButton(QStringLiteral("..."), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    grid->addWidget(BitBtn3, row++, 2);

    scope(CheckBox10, "CheckBox10", Label9, "Label9", "Old Algorithm");
    scope(CheckBox1, "CheckBox1", Label1, "Label1", "Top");

    BitBtn2 = new QPushButton(QStringLiteral("Syntax Check"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    grid->addWidget(BitBtn2, row, 1);
    grid->addWidget(BitBtn1, row++, 2);
    Label8 = new QLabel(QStringLiteral("Report:"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setMinimumWidth(320);
    Label8->setWordWrap(true);
    // Room for the report's longest text (the file being checked and its folder, wrapped),
    // so that it is never cut off at the window's bottom edge.
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Four line spacings plus 4 px of slack: with a 16 px line spacing that is 68 px.
    Label8->setMinimumHeight(Label8->fontMetrics().lineSpacing() * 4 + 4);
    grid->addWidget(Label8, row, 0, 1, 3);
    // The report row takes all extra height, so the controls above keep their spacing when the
    // window grows.
    grid->setRowStretch(row++, 1);

    // Dialog Folder and Items Folder are the scopes ticked when the window opens.
    CheckBox4->setChecked(true);
    CheckBox5->setChecked(true);

    // The window opens with the focus on its first box, where the scopes of the check are
    // chosen.
    CheckBox9->setFocus();

    // CheckBox9 drives the seven scope boxes, but ticking them one by one does not change
    // CheckBox9.
    connect(CheckBox9, &QCheckBox::toggled, this, &TForm28::CheckBox9Change);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm28::CheckBox1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm28::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm28::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm28::BitBtn3Click);
}

// Without a main window there is no language table, and the English captions stay.
void TForm28::SetTexts()
{
    if (!Form1)
        return;
    setWindowTitle(Form1->GetLangString(703));
    // Pairs of widget and language line; QWidget has no setText, so each widget is cast to a label
    // or a button before its text is set.
    const QList<QPair<QWidget*, int>> texts{
        {Label7, 704}, {Label2, 705}, {Label3, 706}, {Label4, 707}, {Label5, 708}, {Label6, 709},
        {LabeledEdit1Label, 710}, {Label9, 712}, {Label1, 606}, {BitBtn2, 711}, {BitBtn1, 683}};
    for (const auto& [w, line] : texts) {
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(Form1->GetLangString(line));
        else if (auto* b = qobject_cast<QPushButton*>(w))
            b->setText(Form1->GetLangString(line));
    }
    // This also overwrites whatever report the label showed before.
    Label8->setText(Form1->GetLangString(682) + u':');
}

void TForm28::ShowCheckedFile(const QString& path)
{
    // The lead is "<682>: <713> " from the language lines, or empty without a main window.
    const QString lead = Form1 ? Form1->GetLangString(682) + u": " + Form1->GetLangString(713) + u' ' : QString();
    // A folder has no spaces to wrap at: one line of it, whole where it fits.
    const int room = Label8->contentsRect().width() - 2 * Label8->margin();
    // The width is clamped at 0 so that a label not yet laid out never passes a negative width to
    // elidedText.
    const QString folder = Label8->fontMetrics().elidedText(vx::folderOf(path), Qt::ElideMiddle, std::max(room, 0));
    Label8->setText(lead + vx::fileNameOf(path) + u'\n' + folder);
}

void TForm28::BitBtn1Click()
{
    hide();
}

void TForm28::CheckBox9Change()
{
    // The state of CheckBox9 goes to all seven scope boxes, Specify Folder included; Old Algorithm
    // and Top are left alone.
    const bool on = CheckBox9->isChecked();
    for (QCheckBox* b : {CheckBox8, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7})
        b->setChecked(on);
}

void TForm28::CheckBox1Change()
{
    // Passes this window's stay-on-top setting and the box's new state to TopBoxChanged.
    TopBoxChanged(Settings.StayOnTop.ASyntaxCheck, CheckBox1->isChecked());
}

void TForm28::BitBtn3Click()
{
    // The dialog starts in the game folder when it exists and in the home folder otherwise;
    // cancelling returns an empty name and leaves the edit as it was.
    const QString folder = DialogService::instance().folderName(this, Form1 ? Form1->GetLangString(710) : QString(),
                                                                 vx::existingFolderOrHome(Settings.PathGothic));
    if (folder.isEmpty())
        return;
    LabeledEdit1->setText(folder);
    // A chosen folder also ticks Specify Folder, so it is checked in the next run.
    CheckBox7->setChecked(true);
}

void TForm28::BitBtn2Click()
{
    if (!Form1)
        return;
    // Captures nothing and reads Form1 at each call; Form1 was checked above.
    auto lang = [](int n) { return Form1->GetLangString(n); };

    vx::AdvancedCheckRequest req;
    req.Scopes.ActualFile = CheckBox8->isChecked();
    req.Scopes.AllOpenedFiles = CheckBox2->isChecked();
    req.Scopes.AllScriptsFolder = CheckBox3->isChecked();
    req.Scopes.DialogFolder = CheckBox4->isChecked();
    req.Scopes.ItemsFolder = CheckBox5->isChecked();
    req.Scopes.StoryFolder = CheckBox6->isChecked();
    req.Scopes.SpecifyFolder = CheckBox7->isChecked();
    req.Scopes.SpecifiedFolder = LabeledEdit1->text().trimmed();
    req.OldAlgorithm = CheckBox10->isChecked();
    // One path per tab in tab order, folder plus file name; a tab's text is fetched later through
    // hooks.tabText by the same index.
    for (const TEdit& e : std::as_const(Edits))
        req.TabPaths.append(e.FilePath + e.FileName);
    req.ActiveTab = Form1->ActiveTabIndex();
    req.GamePath = Settings.PathGothic;
    req.AnsiCodePage = vx::systemAnsiCodePage();
    // The script folders lie in the game folder: without one they cannot be checked, and a run
    // over the rest would read as if they had been.
    const bool gameFolders = req.Scopes.AllScriptsFolder || req.Scopes.DialogFolder || req.Scopes.ItemsFolder ||
                             req.Scopes.StoryFolder;
    if (gameFolders && (req.GamePath.isEmpty() || !QFileInfo(req.GamePath).isDir())) {
        DialogService::instance().showError(this, lang(398));
        return;
    }

    TResultPanel* panel = Form1->ResultPanel();
    panel->EnsureShown();
    CheckedFiles.clear();

    // The run blocks the event loop: the report line and the result list are painted on
    // the way, a few times a second rather than for every file.
    QElapsedTimer sincePaint;
    sincePaint.start();
    bool first = true;
    vx::AdvancedCheckHooks hooks;
    hooks.tabText = [](int i) {
        // An index outside Edits, or a tab without an editor, gives an empty text.
        return (i >= 0 && i < Edits.size() && Edits[i].Edit) ? Edits[i].Edit->text() : QString();
    };
    hooks.beforeFile = [&](const vx::CheckJob& job) {
        CheckedFiles.append(job.FileNamePath);
        // Paints the report for the first file and whenever 100 ms or more have passed since the
        // last panel sync; repaint() paints at once because the blocked event loop would not.
        if (first || sincePaint.elapsed() >= 100) {
            ShowCheckedFile(job.FileNamePath);
            Label8->repaint();
        }
    };
    hooks.afterFile = [&](const vx::CheckJob&) {
        // sincePaint restarts only here: with files ending at 0, 30, 60, 90 and 120 ms, the first
        // is painted, the next three are skipped, and the one at 120 ms is painted again.
        if (first || sincePaint.elapsed() >= 100) {
            panel->Sync(true);
            sincePaint.restart();
            first = false;
        }
    };

    // In advanced mode the check keeps earlier lines, so the list is emptied here, and shown
    // empty, before the run starts.
    panel->Results().clear();
    panel->Sync(true);
    const vx::AdvancedCheckTotals totals =
        vx::runAdvancedSyntaxCheck(req, hooks, panel->Results(), Form1->OutputItems(), lang);
    Errors = totals.Errors;
    Warnings = totals.Warnings;
    ShowInfo(Label8, [lang]() -> QString { return lang(682) + u": " + lang(714); });
    // The throttled hook may have skipped the last files, so the panel is synced once more to show
    // every line.
    panel->Sync(true);
}
