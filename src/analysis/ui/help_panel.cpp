/*
 * Builds and runs the strip under the editor tabs that shows help-list and description data for
 * the word at the caret. build makes the strip a stacked layout of two pages, information and
 * description, moves the tab control and the strip into one pane of the form's splitter, and wires
 * the buttons. F1 and F2 each fill one page; F1 records the found item in HelpList.LastFound,
 * which Definition and a click on the heading then open. Save, Erase and Rescan write their list
 * to its file in the data folder and report a failure in an error dialog.
 */
#include "analysis/ui/help_panel.h"

#include "analysis/advanced_check.h"
#include "analysis/help_rescan.h"
#include "app/app_paths.h"
#include "app/string_helpers.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_features.h"
#include "platform/path_resolver.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

// Defined here and declared extern in the header; load, save and rescan below edit or replace them
// in place.
vx::THelpList HelpList;
vx::TDescriptions Descriptions;

namespace {

// Language line of the message about a damaged list file.
constexpr int LineDamagedList = 981;

// Rules are keyed by object name; the disabled colour of Label52 marks a heading with no help-list
// item behind it.
const char* kStyle = R"(
QWidget#Panel23 { background: #232427; border-top: 1px solid #34363b; }
QWidget#Panel23 QLabel { color: #c8ccd4; }
QLabel#Label52 { font-weight: bold; font-style: italic; color: #e8c070; }
QLabel#Label52:disabled { color: #8a8f98; }
QWidget#Panel28 { background: #1e1f22; border: 1px solid #34363b; }
)";

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(90);
    return b;
}

}  // namespace

// Parented to the form so it is deleted with it; form_ is set before build, which needs it for the
// splitter and the tab control.
THelpPanel::THelpPanel(TForm1* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("HelpPanel"));
    build();
}

QString THelpPanel::lang(int n) const
{
    return form_->GetLangString(n);
}

// The three parts are joined as they are, with no separator added between them.
QString THelpPanel::HelpListPath()
{
    return ApplicationFolder + vx::FolderData + vx::FileNameHelpList;
}

QString THelpPanel::DescriptionsPath()
{
    return ApplicationFolder + vx::FolderData + vx::FileNameDescriptions;
}

QString THelpPanel::RescanStartFolder()
{
    const QString scripts = vx::gameScriptsFolder(Settings.PathGothic, QStringLiteral("_work/Data/Scripts"));
    return vx::existingFolderOrHome(scripts);
}

void THelpPanel::build()
{
    Panel23 = new QWidget(form_);
    Panel23->setObjectName(QStringLiteral("Panel23"));
    Panel23->setAttribute(Qt::WA_StyledBackground, true);
    Panel23->setStyleSheet(QString::fromLatin1(kStyle));
    Panel23->setFixedHeight(94);
    // One page shows at a time; MenuItem154Click and MenuItem155Click choose which.
    auto* pages = new QStackedLayout(Panel23);
    pages->setContentsMargins(0, 0, 0, 0);

    // Information panel: heading and text on the left, the buttons on the right.
    Panel25 = new QWidget(Panel23);
    Panel25->setObjectName(QStringLiteral("Panel25"));
    auto* info = new QHBoxLayout(Panel25);
    info->setContentsMargins(6, 3, 6, 3);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    Label52 = new QLabel(Panel25);
    Label52->setObjectName(QStringLiteral("Label52"));
    Label52->setCursor(Qt::PointingHandCursor);
    Label52->setTextFormat(Qt::PlainText);
    // Mouse releases on the heading reach eventFilter, which turns them into Definition.
    Label52->installEventFilter(this);
    left->addWidget(Label52);
    auto* textArea = new QWidget(Panel25);
    auto* stack = new QGridLayout(textArea);
    stack->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(textArea);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    stack->addWidget(Memo1, 0, 0);
    Panel28 = new QWidget(textArea);
    Panel28->setObjectName(QStringLiteral("Panel28"));
    Panel28->setAttribute(Qt::WA_StyledBackground, true);
    auto* progress = new QVBoxLayout(Panel28);
    progress->setContentsMargins(6, 4, 6, 4);
    Label53 = new QLabel(Panel28);
    Label53->setObjectName(QStringLiteral("Label53"));
    Label53->setWordWrap(true);
    Label53->setTextFormat(Qt::PlainText);
    progress->addWidget(Label53, 1);
    ProgressBar1 = new QProgressBar(Panel28);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(8);
    progress->addWidget(ProgressBar1);
    // Memo1 and Panel28 share cell (0, 0), so the progress panel covers the text while it is
    // visible.
    stack->addWidget(Panel28, 0, 0);
    Panel28->setVisible(false);
    left->addWidget(textArea, 1);
    info->addLayout(left, 1);
    auto* infoButtons = new QVBoxLayout;
    infoButtons->setSpacing(2);
    Button305 = button(Panel25, "Button305", "Definition");
    Button301 = button(Panel25, "Button301", "Rescan");
    Button300 = button(Panel25, "Button300", "Close");
    infoButtons->addWidget(Button305);
    infoButtons->addWidget(Button301);
    infoButtons->addWidget(Button300);
    info->addLayout(infoButtons);
    pages->addWidget(Panel25);

    // Description panel: the word as the label of the one-line edit, and the buttons.
    Panel26 = new QWidget(Panel23);
    Panel26->setObjectName(QStringLiteral("Panel26"));
    auto* descr = new QHBoxLayout(Panel26);
    descr->setContentsMargins(6, 3, 6, 3);
    auto* edit = new TLabeledEdit(QStringLiteral("LabeledEdit40"), Panel26);
    // Only the label and edit of the TLabeledEdit are used, laid out directly in editColumn.
    LabeledEdit40Label = edit->EditLabel;
    LabeledEdit40 = edit->Edit;
    auto* editColumn = new QVBoxLayout;
    editColumn->addStretch();
    editColumn->addWidget(LabeledEdit40Label);
    editColumn->addWidget(LabeledEdit40);
    editColumn->addStretch();
    descr->addLayout(editColumn, 1);
    auto* descrButtons = new QVBoxLayout;
    descrButtons->setSpacing(2);
    Button304 = button(Panel26, "Button304", "Save");
    Button303 = button(Panel26, "Button303", "Erase");
    Button302 = button(Panel26, "Button302", "Close");
    // Save starts disabled and only a user edit (Memo1Change) enables it.
    Button304->setEnabled(false);
    descrButtons->addWidget(Button304);
    descrButtons->addWidget(Button303);
    descrButtons->addWidget(Button302);
    descr->addLayout(descrButtons);
    pages->addWidget(Panel26);
    edit->hide();  // its parts are laid out above; the holder itself stays empty

    // At the bottom of the editor area, right under the tabs (above the result list): the
    // tabs and the strip share the splitter's upper pane.
    auto* splitter = form_->findChild<QSplitter*>(QStringLiteral("EditorSplitter"));
    // at is -1 when the splitter or tab control is missing or the tabs are not in the splitter;
    // the strip is then left a child of the form, outside any layout.
    const int at = splitter && form_->PageControl1 ? splitter->indexOf(form_->PageControl1) : -1;
    if (at >= 0) {
        auto* area = new QWidget;
        area->setObjectName(QStringLiteral("EditorArea"));
        // Read before the move: giving the tab control a new parent hides it, so its earlier
        // visibility is put back afterwards.
        const bool tabsHidden = form_->PageControl1->isHidden();
        // The area takes the tab control's index and geometry in the splitter; the tabs,
        // stretching, and the strip below them then fill it.
        splitter->replaceWidget(at, area);
        auto* column = new QVBoxLayout(area);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(form_->PageControl1, 1);
        column->addWidget(Panel23);
        form_->PageControl1->setVisible(!tabsHidden);
    }
    // The strip starts hidden; F1 and F2 show it.
    Panel23->setVisible(false);

    connect(Button305, &QPushButton::clicked, this, &THelpPanel::Button305Click);
    connect(Button301, &QPushButton::clicked, this, &THelpPanel::Button301Click);
    connect(Button300, &QPushButton::clicked, this, &THelpPanel::Button300Click);
    connect(Button302, &QPushButton::clicked, this, &THelpPanel::Button300Click);
    connect(Button304, &QPushButton::clicked, this, &THelpPanel::Button304Click);
    connect(Button303, &QPushButton::clicked, this, &THelpPanel::Button303Click);
    // textEdited fires only on user typing, not on the setText in MenuItem155Click, so loading a
    // description leaves Save disabled.
    connect(LabeledEdit40, &QLineEdit::textEdited, this, &THelpPanel::Memo1Change);
}

bool THelpPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only an enabled heading acts; returning true stops the release there.
    if (watched == Label52 && event->type() == QEvent::MouseButtonRelease && Label52->isEnabled()) {
        Button305Click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Object Information, Object Description, Go For Definition, Close

void THelpPanel::MenuItem154Click()
{
    // With no word at the caret the strip is left as it was.
    const QString w = SelectWordAtCaret(form_->ActiveEditor());
    if (w.isEmpty())
        return;
    Panel23->setVisible(true);
    static_cast<QStackedLayout*>(Panel23->layout())->setCurrentWidget(Panel25);
    // Hides any rescan progress or summary, which would otherwise stay over the text.
    Panel28->setVisible(false);

    Memo1->clear();
    const qint32 i = HelpList.IndexOf(w);
    const QString d = Descriptions.Description(w);
    // The description line comes first in both cases, empty when none is stored.
    QStringList lines{lang(358) + QStringLiteral(": ") + d};
    if (i < 0) {
        Label52->setText((d.isEmpty() ? lang(356) : lang(357)) + QStringLiteral(": ") + w);
        Button305->setEnabled(false);
        Label52->setEnabled(false);
        Memo1->setPlainText(lines.join(u'\n'));
        return;
    }
    const vx::THelpItem& item = HelpList.Items[i];
    Button305->setEnabled(true);
    Label52->setEnabled(true);
    Label52->setText(vx::HelpHeading(item));
    lines << lang(359) + QStringLiteral(": ") + item.FilePath + item.FileName;
    Memo1->setPlainText(lines.join(u'\n'));
    Memo1->moveCursor(QTextCursor::Start);
    // Button305Click opens this item; a lookup that misses leaves LastFound at its earlier value.
    HelpList.LastFound = i;
}

void THelpPanel::MenuItem155Click()
{
    const QString w = SelectWordAtCaret(form_->ActiveEditor());
    if (w.isEmpty())
        return;
    Panel23->setVisible(true);
    static_cast<QStackedLayout*>(Panel23->layout())->setCurrentWidget(Panel26);
    // The label text is the key that Save and Erase use.
    LabeledEdit40Label->setText(w);
    LabeledEdit40->setText(Descriptions.Description(w));
    Button304->setEnabled(false);
    // Erase is offered only when a description is stored for the word.
    Button303->setEnabled(!LabeledEdit40->text().isEmpty());
    // Typing goes into the description, not over the word selected in the script.
    LabeledEdit40->setFocus();
}

void THelpPanel::Memo1Change()
{
    // Any user edit enables both buttons, so an emptied text can still be saved or erased.
    Button304->setEnabled(true);
    Button303->setEnabled(true);
}

void THelpPanel::Button304Click()
{
    // The whole descriptions list is written after each Save; Save stays disabled until the next
    // edit.
    Descriptions.Store(LabeledEdit40Label->text(), LabeledEdit40->text());
    saveDescriptions();
    Button304->setEnabled(false);
}

void THelpPanel::saveDescriptions()
{
    // An empty string means the file was written; otherwise the path and message are shown.
    const QString error = vx::SaveDescriptionsFile(DescriptionsPath(), Descriptions);
    if (!error.isEmpty())
        DialogService::instance().showError(form_, DescriptionsPath() + QStringLiteral("\n") + error);
}

void THelpPanel::Button303Click()
{
    // The edit keeps its text after the erase and Save is left as it was.
    Descriptions.Erase(LabeledEdit40Label->text());
    saveDescriptions();
    Button303->setEnabled(false);
}

void THelpPanel::Button305Click()
{
    // LastFound is -1 after a load or rescan until F1 finds a word.
    if (HelpList.LastFound < 0)
        return;
    GoToHelpItem(HelpList.LastFound);
}

void THelpPanel::GoToHelpItem(int Index)
{
    if (Index < 0 || Index >= HelpList.Items.size())
        return;
    const vx::THelpItem item = HelpList.Items[Index];  // opening may change the lists
    // The stored folder is converted with toProgramPath and given a trailing slash before the file
    // name is appended.
    QString folder = vx::toProgramPath(item.FilePath);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString path = folder + item.FileName;
    form_->OpenFile(path, false);
    // Only the tab of that file is searched: when it could not be opened, nothing is.
    const int active = form_->ActiveTabIndex();
    if (active < 0 || active != IndexOfTabPath(path))
        return;
    // The item's Third field is searched as a whole word; the editor gets focus only when it is
    // found.
    if (SelectFirstWholeWord(Edits[active].Edit, item.Third))
        Edits[active].Edit->setFocus();
}

void THelpPanel::Button300Click()
{
    // Only hides the strip; the current page and its contents stay for the next show.
    Panel23->setVisible(false);
}

// ---------------------------------------------------------------------------------------
// Rescan

void THelpPanel::Button301Click()
{
    // A cancelled dialog gives an empty name and nothing changes.
    const QString folder = DialogService::instance().folderName(form_, lang(352), RescanStartFolder());
    if (folder.isEmpty())
        return;
    vx::Stopwatch watch;
    watch.start();
    Label52->setText(folder);
    Label53->setText(lang(360) + QStringLiteral(" ..."));
    Panel28->setVisible(true);
    // The rescan runs on the GUI thread without returning to the event loop, so each change is
    // painted at once with repaint.
    Panel28->repaint();
    ProgressBar1->setValue(0);

    // Returns only when the folder is scanned; the callback gets the file number n of total and
    // the current path.
    vx::HelpRescanResult result = vx::RescanHelpList(
        vx::toProgramPath(folder), vx::systemAnsiCodePage(),
        [this](int n, int total, const QString& path) {
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(n);
            Label53->setText(QStringLiteral("(%1/%2) ").arg(n).arg(total) + path);
            Panel28->repaint();
            Label53->repaint();
        });

    const vx::MinutesSeconds t = watch.elapsed();
    const QString summary = vx::HelpRescanSummary(result, t.minutes, t.seconds, [this](int n) {
        // The unreadable-files line has a built-in fallback text for a language file that lacks
        // it.
        return n == vx::LineUnreadableFiles ? form_->GetLangStringOr(n, "Files that could not be read") : lang(n);
    });
    // The new list replaces the old one whole, keys and all.
    HelpList = std::move(result.List);
    // Indices into the old list mean nothing in the new one.
    HelpList.LastFound = -1;
    const QString error = vx::SaveHelpListFile(HelpListPath(), HelpList);
    // The summary stays over Memo1 until the next F1 hides Panel28; the list file is written
    // whatever the scan found.
    Label53->setText(summary);
    if (!error.isEmpty())
        DialogService::instance().showError(form_, HelpListPath() + QStringLiteral("\n") + error);
}

// ---------------------------------------------------------------------------------------
// Start-up

void THelpPanel::reportDamage(const QString& path, const vx::ListFileReport& report)
{
    if (!report.damaged())
        return;
    QString text = form_->GetLangStringOr(
                       LineDamagedList, "This list file is damaged; its complete entries were loaded, the rest was left out")
                   + QStringLiteral(":\n") + path;
    // The read error, when there is one, follows the path on its own line.
    if (!report.ReadError.isEmpty())
        text += QStringLiteral("\n") + report.ReadError;
    DialogService::instance().showError(form_, text);
}

void THelpPanel::HelpListLoad()
{
    const vx::ListFileReport r = vx::LoadHelpListFile(HelpListPath(), HelpList);
    // LastFound is reset only when the file existed and was read without error.
    if (!r.Missing && r.ReadError.isEmpty())
        HelpList.LastFound = -1;
    reportDamage(HelpListPath(), r);
}

void THelpPanel::DescriptionsLoad()
{
    reportDamage(DescriptionsPath(), vx::LoadDescriptionsFile(DescriptionsPath(), Descriptions));
}
