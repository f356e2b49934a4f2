/*
 * Builds a second editor panel with a header (file name, folder, Open, Save As and a close button)
 * and docks it to the right of the editor tabs. It does this by wrapping the upper pane of the
 * frame's editor splitter in a new horizontal splitter, and the panel starts hidden. Text reaches
 * the panel in three ways: a copy of the active tab (MenuItem426Click), a file dialog
 * (BitBtn27Click) or OpenFile. The last two go through readFile, and all three end in tookText,
 * which resets the caret, the bookmarks, the labels, encoding_ and modified_. Each of the three
 * replacements first asks MayDropText, which asks the user only while modified_ is set by the
 * editor's contentChanged signal. BitBtn38Click writes the text in encoding_, and the object also
 * wires the bookmark bar's Del and numbered buttons to the active tab's bookmarks.
 */
#include "editor/ui/split_window.h"

#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/frame_icons.h"
#include "app/ui/globals.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "analysis/syntax_check.h"
#include "editor/file_text.h"
#include "editor/folder_tree.h"
#include "editor/tab_file_load.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_features.h"
#include "editor/ui/editor_highlighter.h"
#include "editor/ui/file_commands.h"
#include "platform/file_io.h"
#include "platform/system_code_page.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Index passed to lang for the discard question; the English wording is given alongside it.
constexpr int LineDropSplitText = 1025;
// Width in pixels the panel takes the first time it is shown, capped at half the splitter's width
// (see MenuItem428Click).
constexpr int DesignWidth = 448;

// Rules select by object name, so renaming the header or a label in build drops its style here.
const char* kSplitStyle = R"(
QWidget#Panel55Header { background: #25272b; border-bottom: 1px solid #1a1b1e; }
QLabel#Label86 { color: #e6e8eb; font-weight: bold; }
QLabel#Label87 { color: #8a8f98; }
QWidget#Panel55Header QPushButton { padding: 1px 6px; }
)";

}  // namespace

// build must run before attachToFrame, which places the already created Panel55 into Splitter1 and
// looks up the frame's actions.
TSplitWindow::TSplitWindow(TForm1* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("SplitWindow"));
    build();
    attachToFrame();
}

QString TSplitWindow::lang(int line, const char* english) const
{
    return form_->GetLangStringOr(line, english);
}

void TSplitWindow::build()
{
    // Panel55 has no parent yet; attachToFrame adds it to Splitter1, which gives it one.
    Panel55 = new QWidget;
    Panel55->setObjectName(QStringLiteral("Panel55"));
    Panel55->setStyleSheet(QString::fromLatin1(kSplitStyle));
    auto* column = new QVBoxLayout(Panel55);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(Panel55);
    header->setObjectName(QStringLiteral("Panel55Header"));
    // A plain QWidget paints a style sheet background only with this attribute, so without it the
    // #Panel55Header rule would not show.
    header->setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(6, 2, 2, 2);
    row->setSpacing(4);
    Label86 = new QLabel(header);
    Label86->setObjectName(QStringLiteral("Label86"));
    Label87 = new QLabel(header);
    Label87->setObjectName(QStringLiteral("Label87"));
    Label87->setMinimumWidth(10);
    // The Ignored horizontal policy lets a long folder path shrink below its text width instead of
    // widening the panel; the stretch of 1 below gives the label the space that is left.
    Label87->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    BitBtn27 = new QPushButton(QStringLiteral("Open"), header);
    BitBtn27->setObjectName(QStringLiteral("BitBtn27"));
    BitBtn27->setIcon(FrameIcon(QStringLiteral("open")));
    BitBtn38 = new QPushButton(QStringLiteral("Save As ..."), header);
    BitBtn38->setObjectName(QStringLiteral("BitBtn38"));
    BitBtn38->setIcon(FrameIcon(QStringLiteral("saveas")));
    SpeedButton37 = new QToolButton(header);
    SpeedButton37->setObjectName(QStringLiteral("SpeedButton37"));
    SpeedButton37->setText(QStringLiteral("X"));
    SpeedButton37->setIcon(FrameIcon(QStringLiteral("x")));
    SpeedButton37->setProperty("closeButton", true);
    SpeedButton37->setAutoRaise(true);
    row->addWidget(Label86);
    row->addWidget(Label87, 1);
    row->addWidget(BitBtn27);
    row->addWidget(BitBtn38);
    row->addWidget(SpeedButton37);
    column->addWidget(header);

    SynEdit3 = new TCodeEditor(Panel55);
    SynEdit3->setObjectName(QStringLiteral("SynEdit3"));
    // The split editor starts with Daedalus highlighting. The bookmarks object is not kept in a
    // field; tookText and the bookmark bar find it again through TGutterBookmarks::Of.
    TEditorHighlighter::Of(SynEdit3)->SetHighlight(vx::HighGothic);
    new TGutterBookmarks(SynEdit3);
    column->addWidget(SynEdit3, 1);

    connect(BitBtn27, &QPushButton::clicked, this, &TSplitWindow::BitBtn27Click);
    connect(BitBtn38, &QPushButton::clicked, this, &TSplitWindow::BitBtn38Click);
    connect(SpeedButton37, &QToolButton::clicked, this, &TSplitWindow::SpeedButton37Click);
    // Every content change marks the text unsaved. Loads do not count, because tookText clears
    // modified_ after the new text is in.
    connect(SynEdit3, &TCodeEditor::contentChanged, this, [this] { modified_ = true; });
}

void TSplitWindow::attachToFrame()
{
    // Beside the tabs, inside the upper pane of the editor area's splitter.
    auto* editorSplitter = form_->findChild<QSplitter*>(QStringLiteral("EditorSplitter"));
    // Splitter1 takes the place of the upper pane in editorSplitter and holds that pane as its
    // first child, so the tabs sit on the left and Panel55 on the right.
    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    // Without an EditorSplitter, or with an empty one, the splitter is parked hidden on the form,
    // so the panel and its editor still exist but are never seen.
    if (editorSplitter && editorSplitter->count() > 0) {
        QWidget* upper = editorSplitter->widget(0);
        // Moving the pane into another parent can change its visibility, so its hidden state is
        // read first and set again afterwards.
        const bool upperHidden = upper->isHidden();
        editorSplitter->replaceWidget(0, Splitter1);
        Splitter1->addWidget(upper);
        upper->setVisible(!upperHidden);
        // Gives the wrapped upper pane a stretch factor of 4 in editorSplitter, so it takes the
        // larger share of added height relative to panes with a lower factor.
        editorSplitter->setStretchFactor(0, 4);
    } else {
        Splitter1->setParent(form_);
        Splitter1->hide();
    }
    Splitter1->addWidget(Panel55);
    // When the window is resized, the tabs (index 0) take all the extra width and the panel keeps
    // its own.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // Stays hidden until MenuItem428Click; IsShown reads exactly this flag.
    Panel55->hide();

    if (TMainFrame* frame = form_->Frame()) {
        MenuItem428 = frame->Action(QStringLiteral("MenuItem428"));
        if (MenuItem428) {
            MenuItem428->setCheckable(true);
            MenuItem428->setChecked(false);
            MenuItem428->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
            // MenuItem428Click flips the check mark itself, together with the panel.
            BindCheckHandler(MenuItem428, this, [this] { MenuItem428Click(); });
        }
        if (QAction* copy = frame->Action(QStringLiteral("MenuItem426")))
            connect(copy, &QAction::triggered, this, &TSplitWindow::MenuItem426Click);
    }
    // The bookmark bar's buttons.
    if (auto* del = form_->findChild<QPushButton*>(QStringLiteral("BitBtn28")))
        connect(del, &QPushButton::clicked, this, &TSplitWindow::BitBtn28Click);
    // The numbered buttons are BitBtn29 to BitBtn37 (n=1 gives BitBtn29). Each passes its caption
    // as a number, so the button labelled 3 asks for the third bookmark. A caption that is not a
    // number gives 0.
    for (int n = 1; n <= 9; ++n) {
        if (auto* b = form_->findChild<QPushButton*>(QStringLiteral("BitBtn%1").arg(28 + n)))
            connect(b, &QPushButton::clicked, this, [this, b] { BitBtn29Click(b->text().toInt()); });
    }
}

// ---------------------------------------------------------------------------------------
// Split window

bool TSplitWindow::IsShown() const
{
    // isHidden reports only the panel's own hide flag, so this is true even when Splitter1 was
    // parked hidden on the form.
    return !Panel55->isHidden();
}

void TSplitWindow::MenuItem428Click()
{
    // The panel and the action's check mark are flipped together; changing either one elsewhere
    // would put them out of step.
    const bool show = Panel55->isHidden();
    Panel55->setVisible(show);
    if (MenuItem428)
        MenuItem428->setChecked(!MenuItem428->isChecked());
    // With a splitter 1000 px wide: min(448, 500) = 448, so the sizes become {552, 448}; with 600
    // px each side gets 300. sized_ is set before the width check, so a width of 0 (not laid out
    // yet) sets nothing and is never retried.
    if (show && !sized_) {
        // The first showing gives the split window its design width.
        sized_ = true;
        const int total = Splitter1->width();
        const int width = qMin(DesignWidth, total / 2);
        if (width > 0)
            Splitter1->setSizes({total - width, width});
    }
}

void TSplitWindow::SpeedButton37Click()
{
    MenuItem428Click();
}

bool TSplitWindow::MayDropText()
{
    if (!modified_)
        return true;
    QString text = lang(LineDropSplitText, "The split window has unsaved changes. Discard them?");
    // Once a file name is known, the question starts with the folder text followed by the file
    // name.
    if (Label86Tag > 0)
        text = Label87->text() + Label86->text() + QStringLiteral("\n\n") + text;
    // A yes answer lets the text be dropped; a no keeps it.
    return DialogService::instance().askYesNo(form_, text, DialogService::Destroys);
}

void TSplitWindow::setText(const QString& text, const QString& path, const vx::DetectedEncoding& encoding)
{
    // setTextSilently and then tookText, so a copied text does not start out as an edit.
    SynEdit3->setTextSilently(text);
    tookText(path, encoding);
}

void TSplitWindow::tookText(const QString& path, const vx::DetectedEncoding& encoding)
{
    // modified_ is cleared last, so change signals from loading or from the steps above never
    // leave fresh text marked unsaved. Label86Tag=1 turns on the path prefix in MayDropText and
    // the start path in the file dialogs.
    SynEdit3->setCursorPosition(0, 0);
    if (TGutterBookmarks* marks = TGutterBookmarks::Of(SynEdit3))
        marks->ClearAll();
    Label86->setText(vx::fileNameOf(path));
    Label87->setText(vx::folderOf(path));
    Label87->setToolTip(vx::folderOf(path));
    Label86Tag = 1;
    encoding_ = encoding;
    modified_ = false;
}

void TSplitWindow::MenuItem426Click()
{
    // A missing or out-of-range tab, or a tab without an editor, returns before anything is asked.
    const int i = form_->ActiveTabIndex();
    if (i < 0 || i >= Edits.size() || !Edits[i].Edit)
        return;
    if (!MayDropText())
        return;
    // The tab's text is written as the tab writes it: its byte view's code page, else the
    // code page it was read in.
    vx::DetectedEncoding encoding;
    encoding.kind = vx::TextEncodingKind::CodePage;
    // For example, an empty WriteCodePage falls back to the tab's CodePage. The path given is
    // FilePath followed by FileName, so Save As offers the tab's own file.
    encoding.codePage = Edits[i].WriteCodePage.isEmpty() ? Edits[i].CodePage : Edits[i].WriteCodePage;
    setText(Edits[i].Edit->text(), Edits[i].FilePath + Edits[i].FileName, encoding);
    // MenuItem428Click toggles, so it is called only while the panel is hidden.
    if (!IsShown())
        MenuItem428Click();
}

bool TSplitWindow::readFile(const QString& path)
{
    // As a tab reads a file: a binary, very large or long-lined file only after the question
    // of every open, a large one in blocks with its progress and Cancel; until the end the
    // split window shows what it showed.
    TFileCommands* files = form_->Files();
    if (!files)
        return false;
    vx::TabFileLoad load(path, vx::systemAnsiCodePage());
    QString error = load.open();
    // If open() fails, error holds the message. If the open-as-text question is declined, the
    // load's own error decides: an empty one means the user said no (a quiet false), anything else
    // is reported below.
    if (error.isEmpty() && !files->MayOpenAsText(path, load, form_) && (error = load.error()).isEmpty())
        return false;
    // LoadIntoEditor fills SynEdit3 in place; false with no error means the user cancelled.
    if (error.isEmpty() && !files->LoadIntoEditor(*SynEdit3, load, path, error) && error.isEmpty())
        return false;  // stopped by the user
    if (!error.isEmpty()) {
        DialogService::instance().showError(form_, path + QStringLiteral("\n") + error);
        return false;
    }
    // Only a successful load reaches tookText, which takes the encoding the load detected.
    tookText(path, load.encoding());
    return true;
}

bool TSplitWindow::OpenFile(const QString& Path)
{
    // MayDropText comes first, so a no leaves everything as it was and reads nothing; the panel is
    // shown only after a successful read.
    if (!MayDropText() || !readFile(Path))
        return false;
    if (!IsShown())
        MenuItem428Click();
    return true;
}

void TSplitWindow::BitBtn27Click()
{
    // The dialog starts in the current file's folder once one is known. The discard question comes
    // only after a file is chosen, so cancelling the dialog asks nothing.
    const QString start = Label86Tag > 0 ? Label87->text() : QString();
    const QString chosen = DialogService::instance().openFileName(form_, lang(23, "Open"), start, QString());
    if (chosen.isEmpty() || !MayDropText())
        return;
    // Opening keeps the split window as it is (shown or hidden).
    readFile(chosen);
}

void TSplitWindow::BitBtn38Click()
{
    // Offers the current file's full path (folder text followed by name) once one is known.
    const QString own = Label86Tag > 0 ? Label87->text() + Label86->text() : QString();
    const QString chosen = DialogService::instance().saveFileName(form_, lang(26, "Save As"), own, QString());
    if (chosen.isEmpty())
        return;
    // Also the split window's own file: it may have changed since it was read, or be the
    // file of a tab. A tab that holds the file follows the write.
    if (vx::entryExists(chosen) && !DialogService::instance().askYesNo(form_, ReplaceExistingQuestion(chosen), DialogService::Destroys))
        return;
    TFileCommands* files = form_->Files();
    if (!files)
        return;
    // As a tab saves: a piece at a time from the text as it stands now, a large one with its
    // progress and Cancel; what would change the file meanwhile waits.
    const TFileCommands::Step step(files);
    const std::unique_ptr<TCodeEditor::TextHold> held = SynEdit3->HoldText();
    vx::TabFileSave save(held->Utf8(), encoding_);
    using Outcome = vx::TabFileSave::Outcome;
    // The third argument is true only on the first attempt; the retry after Lossy passes false.
    Outcome written = files->WriteText(save, chosen, true, form_);
    // Lossy means the text has characters that encoding_ cannot hold. Declining the UTF-8 with BOM
    // offer ends the save here.
    if (written == Outcome::Lossy) {
        if (!AskUtf8BomInstead(form_, LossySaveQuestion(chosen, encoding_.converterName(), save.unencodable(),
                                                        encoding_.converterName())))
            return;
        save.useUtf8WithBom();
        written = files->WriteText(save, chosen, false, form_);
    }
    // Only a completed write clears modified_; a cancel or a failure leaves the text marked
    // unsaved.
    if (written == Outcome::Written)
        modified_ = false;
}

// ---------------------------------------------------------------------------------------
// Bookmark bar

void TSplitWindow::BitBtn28Click()
{
    // Acts on the active tab's editor, not on the split window's. The viewport repaint makes the
    // gutter marks disappear at once.
    if (TGutterBookmarks* marks = TGutterBookmarks::Of(form_->ActiveEditor())) {
        marks->ClearAll();
        form_->ActiveEditor()->viewport()->update();
    }
}

void TSplitWindow::BitBtn29Click(int N)
{
    TCodeEditor* editor = form_->ActiveEditor();
    TGutterBookmarks* marks = TGutterBookmarks::Of(editor);
    if (!marks)
        return;
    const int line = marks->Bookmarks().nthLine(N);
    if (line < 1)
        return;
    editor->setCursorPosition(line - 1, 0);
    editor->ensureLineVisible(line - 1);
    editor->setFocus();
}
