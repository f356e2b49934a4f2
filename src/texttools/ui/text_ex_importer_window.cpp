/*
 * Builds the Text Ex-Importer window, whose Export and Import move texts between the open .d tabs
 * and the list in Memo1. Export takes the text of each tab from ScriptTabs, passes it to
 * vx::exportTexts with the kind from the two switches, and writes the resulting list. Import runs
 * vx::importTexts on the same tabs with the current list lines. Only when the import succeeds does
 * it write back the differing span of each changed tab. Other buttons edit, re-encode, convert,
 * save and load the list, or forward project commands to the editor service.
 */
#include "texttools/ui/text_ex_importer_window.h"
#include "texttools/ui/text_tool_parts.h"
#include "texttools/list_encoding.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "app/text_files.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/label_events.h"
#include "editor/editor_service.h"
#include "editor/encodings.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "platform/text_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Language-file line numbers for the three import refusal messages.
enum : int {
    LineRefusedList = 1191,
    LineRefusedPlaces = 1192,
    LineRefusedUnplaced = 1110,
};

}  // namespace

TForm14::TForm14(QWidget* parent) : TToolWindow(QStringLiteral("Form14"), QStringLiteral("Text Ex-Importer"), parent)
{

    Button1 = NamedButton("Button1", "Open Project");
    Button6 = NamedButton("Button6", "Open Project Files");
    Button2 = NamedButton("Button2", "Close all but project");
    Button5 = NamedButton("Button5", "Save All");
    Button3 = NamedButton("Button3", "Export Texts");
    Button4 = NamedButton("Button4", "Import Texts");
    // The two transfer buttons are made taller than the rest.
    for (QPushButton* b : {Button3, Button4})
        b->setMinimumHeight(32);
    Button9 = NamedButton("Button9", "Copy All");
    Button10 = NamedButton("Button10", "Paste All");
    Button13 = NamedButton("Button13", "C->P");
    Button14 = NamedButton("Button14", "P->C");
    // These stay disabled until SetLetterConversionEnabled(true) is called.
    Button13->setEnabled(false);
    Button14->setEnabled(false);
    Button7 = NamedButton("Button7", "Save Texts");
    Button8 = NamedButton("Button8", "Load Texts");
    BitBtn13 = NamedButton("BitBtn13", "Apply");

    CheckBox1 = Named(new QCheckBox(this), "CheckBox1");
    Label4 = NamedLabel("Label4", "Use basic type of transfer");
    CheckBox2 = Named(new QCheckBox(this), "CheckBox2");
    Label5 = NamedLabel("Label5", "Full Transport");
    CheckBox1->setChecked(true);
    // Both switches start ticked, so Full transport is the default kind. CheckBox2Change at the
    // end of the constructor then disables the basic switch.
    CheckBox2->setChecked(true);
    BindLabelToggle(Label4, CheckBox1);
    BindLabelToggle(Label5, CheckBox2);

    Memo1 = Named(new TCodeEditor(this), "Memo1");
    Memo1->setMinimumSize(520, 300);
    if (vx::hasEditorService())
        vx::editorService().styleCodeViewAs(Memo1, vx::HighNone);

    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems(vx::encodingListItems());
    // The combo index doubles as the encoding id that BitBtn13Click hands to
    // vx::convertListEncoding. vx::EncCp1251 is the starting choice.
    ComboBox1->setCurrentIndex(vx::EncCp1251);
    RadioButton1 = Named(new QRadioButton(this), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(this), "RadioButton2");
    RadioButton1->setChecked(true);
    auto* label10 = NamedLabel("Label10", "---> UTF8");
    auto* label11 = NamedLabel("Label11", "UTF8 --->");
    BindLabelToggle(label10, RadioButton1);
    BindLabelToggle(label11, RadioButton2);

    CheckBox6 = Named(new QCheckBox(this), "CheckBox6");
    auto* label12 = NamedLabel("Label12", "Top");
    BindLabelToggle(label12, CheckBox6);

    Label1 = NamedLabel("Label1", "The Im/Export works on every opened file.");
    Label2 = NamedLabel("Label2", "Files must not be modified between Export and Import.");
    Label2->setStyleSheet(QStringLiteral("color: #e0b050;"));
    Label3 = NamedLabel("Label3", "Close");
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setStyleSheet(QStringLiteral("color: #8fb8f0; text-decoration: underline;"));
    // Label3 acts as a Close link. Only the click handler is attached; the two other slots are
    // null.
    TLabelEvents::Attach(Label3, [this] { Label3Click(); }, nullptr, nullptr);

    // --- layout ---
    auto* project = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button6, Button2, Button5})
        project->addWidget(b);
    project->addStretch(1);

    auto* transfer = new QHBoxLayout;
    transfer->addWidget(Button3);
    transfer->addWidget(Button4);
    transfer->addSpacing(12);
    auto* switches = new QGridLayout;
    switches->addWidget(CheckBox2, 0, 0);
    switches->addWidget(Label5, 0, 1);
    switches->addWidget(CheckBox1, 1, 0);
    switches->addWidget(Label4, 1, 1);
    transfer->addLayout(switches);
    transfer->addStretch(1);

    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {Button9, Button10, Button7, Button8})
        listButtons->addWidget(b);
    listButtons->addSpacing(12);
    listButtons->addWidget(Button13);
    listButtons->addWidget(Button14);
    listButtons->addStretch(1);

    auto* encoding = new QHBoxLayout;
    encoding->addWidget(ComboBox1, 1);
    encoding->addWidget(RadioButton1);
    encoding->addWidget(label10);
    encoding->addWidget(RadioButton2);
    encoding->addWidget(label11);
    encoding->addWidget(BitBtn13);

    auto* bottom = new QHBoxLayout;
    auto* notes = new QVBoxLayout;
    notes->addWidget(Label1);
    notes->addWidget(Label2);
    bottom->addLayout(notes, 1);
    bottom->addWidget(CheckBox6);
    bottom->addWidget(label12);
    bottom->addSpacing(12);
    bottom->addWidget(Label3);

    auto* all = new QVBoxLayout(this);
    all->addLayout(project);
    all->addLayout(transfer);
    all->addWidget(Memo1, 1);
    all->addLayout(listButtons);
    all->addLayout(encoding);
    all->addLayout(bottom);
    resize(760, 600);

    connect(Button1, &QPushButton::clicked, this, &TForm14::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm14::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm14::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm14::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm14::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm14::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm14::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm14::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TForm14::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TForm14::Button10Click);
    connect(Button13, &QPushButton::clicked, this, &TForm14::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TForm14::Button14Click);
    connect(BitBtn13, &QPushButton::clicked, this, &TForm14::BitBtn13Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm14::CheckBox2Change);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm14::CheckBox6Change);
    // The switches were set before the connection was made, so no toggled signal fired. This call
    // brings the basic switch's enabled state in line with the defaults.
    CheckBox2Change();
}

void TForm14::setList(const QString& text)
{
    // An equal text is left alone, so ReplaceAllText runs only on a real change.
    if (Memo1->text() == text)
        return;
    Memo1->ReplaceAllText(text);
}

vx::TransferKind TForm14::Kind() const
{
    // Full transport wins regardless of the basic switch. With it off, basic ticked gives Comments
    // and unticked gives Keywords.
    if (CheckBox2->isChecked())
        return vx::TransferKind::Full;
    return CheckBox1->isChecked() ? vx::TransferKind::Comments : vx::TransferKind::Keywords;
}

QList<int> TForm14::ScriptTabs()
{
    QList<int> tabs;
    // No editor service yields no tabs, which makes Export and Import do nothing.
    if (!vx::hasEditorService())
        return tabs;
    const vx::EditorService& editor = vx::editorService();
    // The case-insensitive suffix test takes "Story.D" as well as "story.d", but not "story.dd".
    for (int i = 0; i < editor.tabCount(); ++i)
        if (editor.tab(i).FileName.endsWith(QLatin1String(".d"), Qt::CaseInsensitive))
            tabs.append(i);
    return tabs;
}

// ---------------------------------------------------------------------------------------
// Export and import

void TForm14::Button3Click()
{
    QStringList scripts;
    // ScriptTabs is empty without an editor service, so the unguarded editorService() call is
    // never reached in that case.
    for (int i : ScriptTabs())
        scripts.append(vx::editorService().tabText(i));
    // The list is joined with the editor's own line ending.
    setList(vx::transferListText(vx::exportTexts(scripts, Kind()), Memo1->LineEnding()));
}

void TForm14::Button4Click()
{
    // Tab indices are taken once, so scripts and tabs share the same position k throughout.
    const QList<int> tabs = ScriptTabs();
    QStringList scripts;
    for (int i : tabs)
        scripts.append(vx::editorService().tabText(i));
    const vx::TransferImport r = vx::importTexts(scripts, vx::transferListLines(Memo1->text()), Kind());
    // An unplaced list line is reported 1-based. An UnplacedLine of 4 appears as "5".
    if (!r.Ok && r.UnplacedLine >= 0) {
        DialogService::instance().showError(
            this, toolLang(LineRefusedUnplaced).replace(QStringLiteral("%1"), QString::number(r.UnplacedLine + 1)));
        return;
    }
    // Any other refusal reports the list line count against the number of places. In both refusal
    // cases, no tab is touched.
    if (!r.Ok) {
        DialogService::instance().showError(this, toolLang(LineRefusedList) + u' ' + QString::number(r.ListLines) +
                                                       QStringLiteral(". ") + toolLang(LineRefusedPlaces) + u' ' +
                                                       QString::number(r.Places) + u'.');
        return;
    }
    // The list shows what was written (no double quotes in texts that went into strings).
    const QStringList shown = vx::transferListLines(Memo1->text());
    // The list is rewritten only when the import returned different lines from those shown.
    if (shown != r.List)
        setList(vx::transferListText(r.List, Memo1->LineEnding()));
    for (qsizetype k = 0; k < tabs.size(); ++k) {
        // An unchanged tab is skipped, which adds no edit to it.
        if (r.Scripts.at(k) == scripts.at(k))
            continue;
        // Only the span found by vx::smallestReplacement is replaced, so the rest of the tab is
        // left as it was.
        const vx::TextReplacement c = vx::smallestReplacement(scripts.at(k), r.Scripts.at(k));
        vx::editorService().replaceTabRange(tabs.at(k), int(c.Start), int(c.Length), c.Text);
    }
}

// ---------------------------------------------------------------------------------------
// The list

void TForm14::Button7Click()
{
    saveTextListAs(this, Button7->text(), QStringLiteral("* (*)"), Memo1->text());
}

void TForm14::Button8Click()
{
    // A cancelled dialog yields an empty path and leaves the list as it was.
    const QString path =
        DialogService::instance().openFileName(this, Button8->text(), textListsFolder(), QStringLiteral("* (*)"));
    if (path.isEmpty())
        return;
    // Lists are read in the system ANSI code page. On failure, the path and reason are shown and
    // the list is kept.
    const vx::TextFileRead r = vx::loadTextFile(path, toolCodePage());
    if (!r.ok) {
        DialogService::instance().showError(this, QDir::toNativeSeparators(path) + QStringLiteral(": ") + r.error);
        return;
    }
    setList(r.text);
}

void TForm14::BitBtn13Click()
{
    // Away from UTF-8 the list shows what the game reads once the texts are imported into
    // scripts saved in the ANSI code page.
    const std::optional<QString> text = vx::convertListEncoding(Memo1->text(), ComboBox1->currentIndex(),
                                                                RadioButton1->isChecked());
    if (text)
        setList(*text);
}

void TForm14::SetLetterConversion(TLetterConversion Convert)
{
    // Unlike in the speakers window, storing the converter does not touch the buttons;
    // SetLetterConversionEnabled controls them separately.
    convert_ = std::move(Convert);
}

void TForm14::SetLetterConversionEnabled(bool Enabled)
{
    Button13->setEnabled(Enabled);
    Button14->setEnabled(Enabled);
}

void TForm14::Button13Click()
{
    // The flag true selects "C->P", matching the button caption; Button14Click passes false for
    // "P->C".
    if (convert_)
        convert_(Memo1, true);
}

void TForm14::Button14Click()
{
    if (convert_)
        convert_(Memo1, false);
}

void TForm14::Button9Click()
{
    // Copies the whole list; the selection is left covering everything.
    Memo1->selectAll();
    Memo1->copy();
}

void TForm14::Button10Click()
{
    // Wrapping select-all and paste in one undo action lets the full replacement be undone in a
    // single step.
    Memo1->beginUndoAction();
    Memo1->selectAll();
    Memo1->paste();
    Memo1->endUndoAction();
}

// ---------------------------------------------------------------------------------------
// Project and tabs

void TForm14::Button1Click()
{
    // Each project button forwards to the editor service and does nothing when none is registered.
    if (vx::hasEditorService())
        vx::editorService().openProject();
}

void TForm14::Button6Click()
{
    if (vx::hasEditorService())
        vx::editorService().openProjectFiles();
}

void TForm14::Button2Click()
{
    if (vx::hasEditorService())
        vx::editorService().closeTabsNotInProject();
}

void TForm14::Button5Click()
{
    if (vx::hasEditorService())
        vx::editorService().saveAll();
}

// ---------------------------------------------------------------------------------------
// Switches

void TForm14::CheckBox2Change()
{
    // The basic switch and its caption matter only when full transport is off, so they are
    // disabled while it is on.
    const bool full = CheckBox2->isChecked();
    CheckBox1->setEnabled(!full);
    Label4->setEnabled(!full);
}

void TForm14::CheckBox6Change()
{
    // The Top state is stored in the TextImExporter stay-on-top setting.
    if (vx::hasShellService())
        TopBoxChanged(vx::shellService().settings().StayOnTop.TextImExporter, CheckBox6->isChecked());
}

void TForm14::Label3Click()
{
    // Hiding keeps the list and switches for the next showing.
    hide();
}
