/*
 * Loads a ZEN world saved as ASCII text into a code editor, repairs its invisible items in place
 * and saves it back. Loading reads the whole file, turns away binary archives and asks before
 * taking a compiled world. It then maps the bytes to text through a code-page view kept in view_,
 * which SaveZen uses again so that the same bytes come back. The repair works on the editor's own
 * UTF-8 buffer and applies every change as one undo step. The status row shows column, line, line
 * count and a character count that is redone after a short pause in typing.
 */
#include "gamefiles/ui/zen_repairer_window.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "editor/editor_service.h"
#include "editor/file_text.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_search.h"
#include "gamefiles/zen_repair.h"
#include "gamefiles/zen_worlds.h"
#include "platform/file_io.h"
#include "platform/path_resolver.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Language lines of the window.
enum : int {
    // Language line numbers passed to langOr; the English text given beside each one is shown when
    // the language has no such line.
    LineLoad = 696,
    LineSave = 697,
    LineReport = 682,
    LineRepairing = 700,
    LineRepaired = 701,
    LineBinaryArchive = 1281,
    LineCompiled = 1282,
    LineUnencodable = 1283,
    LineStopped = 1284,
};

// All three spellings of the extension are listed so that the dialogs match these files on file
// systems that tell case apart.
const QString ZenFilter = QStringLiteral("ZEN (*.zen *.ZEN *.Zen)");

}  // namespace

TForm27::TForm27(QWidget* parent) : TToolWindow(QStringLiteral("Form27"), QStringLiteral("ZEN Repairer"), parent)
{
    BitBtn2 = Named(new QPushButton(QStringLiteral("Load ZEN"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Save ZEN"), this), "BitBtn3");
    BitBtn4 = Named(new QPushButton(QStringLiteral("Repair Invisible Items"), this), "BitBtn4");
    BitBtn25 = Named(new QPushButton(QStringLiteral("Find"), this), "BitBtn25");
    BitBtn1 = Named(new QPushButton(QStringLiteral("Close"), this), "BitBtn1");
    LabeledEdit11 = Named(new QLineEdit(this), "LabeledEdit11");
    LabeledEdit11->setMinimumWidth(160);

    Label7 = Named(new QLabel(this), "Label7");
    Label7->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SynEdit1 = Named(new TCodeEditor(this), "SynEdit1");
    SynEdit1->setMinimumSize(480, 320);
    if (vx::hasEditorService()) {
        vx::editorService().styleCodeView(SynEdit1);
        vx::editorService().shareEditorPopup(SynEdit1);
    }

    Label2 = Named(new QLabel(QStringLiteral("Report:"), this), "Label2");
    Label5 = Named(new QLabel(QStringLiteral("Hint: It works only on uncompiled ZENs."), this), "Label5");
    // Label3 shows the caret's column and Label4 its line; both start at 1 as SynEdit1StatusChange
    // counts them.
    Label3 = Named(new QLabel(QStringLiteral("1"), this), "Label3");
    Label4 = Named(new QLabel(QStringLiteral("1"), this), "Label4");
    Label18 = Named(new QLabel(QStringLiteral("L: 1"), this), "Label18");
    Label19 = Named(new QLabel(QStringLiteral("S: 0"), this), "Label19");
    // Room for seven digits keeps the status row from shifting as the numbers grow.
    for (QLabel* l : {Label3, Label4})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    CheckBox1 = Named(new QCheckBox(this), "CheckBox1");
    Label1 = Named(new QLabel(QStringLiteral("Top"), this), "Label1");
    BindLabelToggle(Label1, CheckBox1);

    auto* tools = new QHBoxLayout;
    tools->addWidget(BitBtn2);
    tools->addWidget(BitBtn3);
    tools->addSpacing(12);
    tools->addWidget(BitBtn4);
    tools->addStretch(1);
    tools->addWidget(LabeledEdit11);
    tools->addWidget(BitBtn25);

    auto* status = new QHBoxLayout;
    status->addWidget(Label3);
    status->addWidget(Label4);
    status->addWidget(Label18);
    status->addWidget(Label19);
    status->addSpacing(12);
    status->addWidget(Label2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label5, 1);
    bottom->addWidget(CheckBox1);
    bottom->addWidget(Label1);
    bottom->addSpacing(12);
    bottom->addWidget(BitBtn1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(tools);
    column->addWidget(Label7);
    column->addWidget(SynEdit1, 1);
    column->addLayout(status);
    column->addLayout(bottom);
    resize(820, 600);

    // Enter presses no button (in the search box it searches).
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // The character count walks the whole text, so it follows edits after a short pause.
    sizeTimer_ = new QTimer(this);
    sizeTimer_->setSingleShot(true);
    // Each edit restarts the single-shot timer, so updateSize runs once, 150 ms after the last of
    // a burst of edits.
    sizeTimer_->setInterval(150);
    connect(sizeTimer_, &QTimer::timeout, this, &TForm27::updateSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm27::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm27::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm27::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm27::BitBtn4Click);
    connect(BitBtn25, &QPushButton::clicked, this, &TForm27::BitBtn25Click);
    // Enter in the search box runs the same search as the Find button.
    connect(LabeledEdit11, &QLineEdit::returnPressed, this, &TForm27::BitBtn25Click);
    connect(SynEdit1, &TCodeEditor::statusChanged, this, &TForm27::SynEdit1StatusChange);
    // The caret position is updated at once on every edit; only the costly character count waits
    // for the timer.
    connect(SynEdit1, &QsciScintilla::textChanged, this, [this] {
        SynEdit1StatusChange();
        sizeTimer_->start();
    });
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm27::CheckBox1Change);
}

void TForm27::setReport(const QString& text)
{
    // The text is given as a lambda that reads the language line each time it is called and
    // appends the captured report text.
    ShowInfo(Label2, [text]() -> QString { return vx::langOr(LineReport, "Report") + QStringLiteral(": ") + text; });
}

// The code page of the loaded file, or the system ANSI code page while no file has been loaded.
vx::RawByteView TForm27::view() const
{
    if (view_)
        return *view_;
    return vx::RawByteView::forCodePage(vx::systemAnsiCodePage());
}

// --- load and save ---

bool TForm27::LoadZen(const QString& FileNamePath)
{
    const QString shown = QDir::toNativeSeparators(FileNamePath);
    const vx::ReadResult r = vx::readWholeFile(FileNamePath);
    if (!r.ok) {
        DialogService::instance().showError(this, shown + u'\n' + r.error);
        return false;
    }
    const vx::ZenArchiveMode mode = vx::zenArchiveMode(r.bytes);
    // Binary archives are refused before anything in the window changes.
    if (mode == vx::ZenArchiveMode::Binary || mode == vx::ZenArchiveMode::BinSafe) {
        DialogService::instance().showError(
            this, vx::langOr(LineBinaryArchive, "This is a binary ZEN archive (BINARY or BIN_SAFE). The ZEN Repairer edits "
                                          "only worlds saved as ASCII text.") +
                      u'\n' + shown);
        return false;
    }
    // Loading takes the place of the text shown: with repairs not yet saved, Yes costs them.
    if (vx::isCompiledZen(r.bytes) &&
        !DialogService::instance().askYesNo(
            this, vx::langOr(LineCompiled, "This world is compiled: it holds a MeshAndBsp chunk of binary data. Its bytes "
                                     "are kept as they are, but only uncompiled worlds are meant to be edited here. "
                                     "Load it anyway?") +
                      u'\n' + shown,
            SynEdit1->isModified() ? DialogService::Destroys : DialogService::Keeps))
        return false;

    // Every byte one character: the letters of the system's code page show as
    // they are meant, and the save gives back the same bytes.
    view_.reset();
    // view_ was just cleared, so view() returns the system code page; it becomes the file's view
    // only after the text has been set.
    const vx::RawByteView v = view();
    SynEdit1->setTextSilently(v.toText(r.bytes));
    view_ = v;
    FileName = FileNamePath;
    Label7->setText(shown);
    // The label goes back to a bare "Report:" so an earlier repair report does not seem to refer
    // to the new file.
    Label2->setText(vx::langOr(LineReport, "Report") + u':');
    SynEdit1StatusChange();
    // Called directly rather than through the timer, so the count for the new text shows at once.
    updateSize();
    return true;
}

bool TForm27::SaveZen(const QString& FileNamePath)
{
    const QString shown = QDir::toNativeSeparators(FileNamePath);
    // The text is encoded with the same view that loading used; lossless() is false when some
    // character has no byte in that code page.
    const vx::EncodedText bytes = view().toBytes(SynEdit1->text());
    if (!bytes.lossless()) {
        DialogService::instance().showError(
            this, vx::langOr(LineUnencodable, "The text holds characters that the file's code page cannot hold; nothing was "
                                        "saved:") +
                      u' ' + vx::listCharacters(bytes.unencodable) + u'\n' + shown);
        return false;
    }
    // An empty string means the write succeeded; otherwise it holds the message shown.
    const QString error = vx::writeFileAtomically(FileNamePath, bytes.bytes);
    if (!error.isEmpty()) {
        DialogService::instance().showError(this, shown + u'\n' + error);
        return false;
    }
    // This fixes the code page in view_, so a text saved before any load keeps the system code
    // page from then on.
    view_ = view();
    FileName = FileNamePath;
    Label7->setText(shown);
    SynEdit1->setModified(false);  // the text is saved
    return true;
}

void TForm27::BitBtn2Click()
{
    const QString game = vx::hasShellService() ? vx::shellService().gameFolder() : QString();
    const QString folder = vx::existingFolderOrHome(vx::zenWorldsFolder(game));
    const QString file = DialogService::instance().openFileName(this, vx::langOr(LineLoad, "Load ZEN"), folder, ZenFilter);
    if (!file.isEmpty())
        LoadZen(file);
}

void TForm27::BitBtn3Click()
{
    // The save dialog opens at the loaded file, or at the worlds folder when nothing has been
    // loaded.
    QString start = FileName;
    if (start.isEmpty()) {
        const QString game = vx::hasShellService() ? vx::shellService().gameFolder() : QString();
        start = vx::existingFolderOrHome(vx::zenWorldsFolder(game));
    }
    const QString file = DialogService::instance().saveFileName(this, vx::langOr(LineSave, "Save ZEN"), start, ZenFilter);
    if (!file.isEmpty())
        SaveZen(file);
}

// --- repair and search ---

int TForm27::RepairInvisibleItems()
{
    // The repair runs on the UI thread without going back to the event loop, so repaint() is
    // needed for this text to appear before the work starts.
    setReport(vx::langOr(LineRepairing, "Repairing invisible items") + QStringLiteral(" ..."));
    Label2->repaint();

    // The document itself, as UTF-8 bytes: the repairs are found without a copy of it, and
    // their positions are the document's own.
    const long length = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The pointer stays valid only until the document is changed, which is why the values are
    // copied before the first edit.
    const char* document =
        static_cast<const char*>(SynEdit1->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // A null pointer gives an empty view, and the search then finds nothing.
    const QByteArrayView text(document, document ? length : 0);
    const vx::ZenItemRepairs found = vx::findInvisibleItems(text, vx::ZenTextForm::Utf8);
    if (!found.Repairs.isEmpty()) {
        // The values are taken before the first edit moves the document.
        QList<QByteArray> values;
        values.reserve(found.Repairs.size());
        for (const vx::ZenItemRepair& r : found.Repairs)
            values.append(text.sliced(r.ValueStart, r.ValueLength).toByteArray());
        // Each edit moves the later ones by its change in length.
        SynEdit1->beginUndoAction();
        // Running shift in bytes. For example, a repair at Start 10, Length 4, replaced by a
        // 6-byte value, makes moved 2, so a later repair found at 30 is edited at 32. This holds
        // only when the repairs come in ascending order of Start and do not overlap.
        qsizetype moved = 0;
        qsizetype caret = 0;
        for (qsizetype i = 0; i < found.Repairs.size(); ++i) {
            const vx::ZenItemRepair& r = found.Repairs.at(i);
            const QByteArray& value = values.at(i);
            const qsizetype at = r.Start + moved;
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(at),
                                    static_cast<long>(at + r.Length));
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(value.size()),
                                    value.constData());
            moved += value.size() - r.Length;
            // The caret ends just after the last value written.
            caret = at + value.size();
        }
        // Closing the group makes one undo revert every repair of this run.
        SynEdit1->endUndoAction();
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    }

    const qsizetype repaired = found.Repairs.size();
    // countedLangOr chooses between the singular and plural forms by the count.
    QString report =
        QString::number(repaired) + u' ' + vx::countedLangOr(LineRepaired, repaired, "item repaired|items repaired") + u'.';
    // When the search stopped early, the repairs found before the stop are still applied, and the
    // report says so.
    if (!found.Complete)
        report += u' ' + vx::langOr(LineStopped, "The repair stopped at an item without its vobName or itemInstance line.");
    setReport(report);
    return int(found.Repairs.size());
}

void TForm27::BitBtn4Click()
{
    RepairInvisibleItems();
}

void TForm27::BitBtn25Click()
{
    const vx::TextSearchOptions options =
        vx::hasEditorService() ? vx::editorService().searchOptions() : vx::TextSearchOptions{};
    EditorSearch::Find(SynEdit1, vx::TextSearch(LabeledEdit11->text(), options), false);
}

// --- status ---

void TForm27::SynEdit1StatusChange()
{
    // Scintilla positions are bytes, so the column is counted in characters from the line's start.
    // For example, on the line "äb" with the caret after b, pos is 3 bytes past the start but the
    // count is 2, so Label3 shows 3.
    const long pos = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = SynEdit1->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long start = SynEdit1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long column = SynEdit1->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, start, pos);
    Label3->setText(QString::number(column + 1));
    Label4->setText(QString::number(line + 1));
    Label18->setText(QStringLiteral("L: ") + QString::number(SynEdit1->lines()));
}

void TForm27::updateSize()
{
    // Stopping the timer cancels a pending recount when this is called directly.
    sizeTimer_->stop();
    // Characters of the document: its UTF-8 bytes less the continuation bytes.
    const long length = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* bytes = static_cast<const unsigned char*>(
        SynEdit1->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    qsizetype characters = 0;
    for (long i = 0; bytes && i < length; ++i)
        characters += (bytes[i] & 0xC0) != 0x80;
    Label19->setText(QStringLiteral("S: ") + QString::number(characters));
}

// --- window ---

void TForm27::BitBtn1Click()
{
    // Hiding rather than closing keeps the text and file name for the next time the window is
    // shown.
    hide();
}

void TForm27::CheckBox1Change()
{
    // The stay-on-top setting is passed by reference together with the box's new state.
    TopBoxChanged(vx::shellService().settings().StayOnTop.ZenRepairer, CheckBox1->isChecked());
}
