/*
 * Builds the Create NPCs window and turns its fields into NPC and dialog scripts. Generate gathers
 * every field, list and switch into a vx::NpcBatchInput, adds the camp from the Campsite window
 * when there is one, and calls vx::GenerateNpcBatch. That batch asks placeNpc what to do when an
 * NPC's file names are already taken, and each generated file is then written into an editor tab
 * through tabForGeneratedFile. The fields the batch returns go back into the controls, and its
 * output and report fill Memo2 and Memo3, while the names, IDs and voices lists keep their
 * counters and a warning line current on each edit.
 */
#include "generators/npc/ui/create_npcs_window.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/link_label.h"
#include "editor/editor_service.h"
#include "editor/tab_lists.h"
#include "generators/npc/camp_file.h"
#include "generators/npc/comment_notes.h"
#include "generators/npc/npc_batch.h"
#include "generators/npc/npc_looks.h"
#include "generators/npc/npc_script.h"
#include "generators/npc/ui/campsite_window.h"
#include "generators/npc/ui/digit_filter.h"
#include "generators/npc/ui/npc_page.h"
#include "generators/npc/ui/page_parts.h"
#include "generators/npc/ui/preview_pictures.h"
#include "generators/npc/ui/upper_note_window.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

// The name pool lives in the windows' library: its resource is registered on first use.
static void initNamePoolResource()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in this file-scope
    // function.
    Q_INIT_RESOURCE(name_pool);
}

namespace {

// Keys of interface-language lines for this window's messages.
constexpr int LineCannotCreateFolder = 1147;
constexpr int LineCannotWrite = 1240;
constexpr int LineReplace = 137;
constexpr int LineNameTaken = 1008;
constexpr int LineKeepBoth = 1009;
constexpr int LineSkip = 1010;
constexpr int LineNotGenerated = 1273;

// True when a tab or the disk has the file.
bool taken(vx::EditorService& Editor, const QString& Path)
{
    // A path counts as taken when a tab holds it or the disk has it, so an unsaved tab also blocks
    // the name.
    return Editor.tabOfFile(Path) >= 0 || QFileInfo::exists(Path);
}

// True when a file of an NPC of this number ("NPC_905_*.d", "DIA_NPC_905_*.d") lies in the
// folder or is open in a tab: its instance, ID and routine would be defined twice.
bool numberUsed(vx::EditorService& Editor, const QString& Folder, const QString& Prefix)
{
    // QDir name filters match without regard to case unless CaseSensitive is asked for, so
    // "NPC_905_*" also finds "npc_905_atmus.d"; a folder that does not exist lists nothing.
    const QStringList filter{Prefix + QStringLiteral("*")};
    if (!QDir(Folder).entryList(filter, QDir::Files | QDir::Hidden, QDir::NoSort).isEmpty())
        return true;
    // Tabs count too: one in the same folder whose file name starts with the prefix, case ignored,
    // blocks the number even if it was never saved.
    for (int t = 0; t < Editor.tabCount(); ++t) {
        const vx::EditorTabInfo info = Editor.tab(t);
        if (QDir::cleanPath(info.FilePath) == QDir::cleanPath(Folder) &&
            info.FileName.startsWith(Prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Every list is split the same way, so the counters match what Generate receives.
QStringList linesOf(const QPlainTextEdit* Memo) { return vx::ListLines(Memo->toPlainText()); }

QPlainTextEdit* memo(QWidget* parent, const QString& name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    // No wrap, so each entry of a list stays on one visual line.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

TLinkLabel* link(QWidget* parent, const char* name, const char* text)
{
    auto* l = new TLinkLabel(QLatin1String(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: #7fb2f0;"));
    return l;
}

QLabel* heading(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

QStringList namePool()
{
    // Registers the resource before reading it; a resource that does not open gives an empty pool.
    initNamePoolResource();
    QFile f(QStringLiteral(":/generators/npc/name_pool.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The pool is read as UTF-8 and split into one name per entry.
    return vx::ListLines(QString::fromUtf8(f.readAll()));
}

}  // namespace

TForm15::TForm15(QWidget* parent) : TToolWindow(QStringLiteral("Form15"), QStringLiteral("Create NPCs"), parent)
{
    auto* root = new QVBoxLayout(this);
    root->setSpacing(8);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(14);
    root->addLayout(columns, 1);

    // Names and the helpers that fill the lists.
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    Label1 = heading(this, "Label1", "List of NPC Names:");
    Memo1 = memo(this, QStringLiteral("Memo1"));
    // The names list starts with one name, and the ID and voice lists below with one entry each,
    // so the first Generate has a matching set.
    Memo1->setPlainText(QStringLiteral("Atmus"));
    Memo1->setMinimumWidth(170);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label21 = link(this, "Label21", "Generate IDs");
    Label22 = link(this, "Label22", "Generate Voices");
    Label23 = link(this, "Label23", "Generate Name");
    CheckBox9 = new QCheckBox(this);
    CheckBox10 = new QCheckBox(this);
    CheckBox9->setObjectName(QStringLiteral("CheckBox9"));
    CheckBox10->setObjectName(QStringLiteral("CheckBox10"));
    CheckBox9->setChecked(true);
    CheckBox10->setChecked(true);
    Label8 = link(this, "Label8", "Clear");
    Label12 = link(this, "Label12", "Default");
    Label17 = link(this, "Label17", "Save Fields");
    Label20 = link(this, "Label20", "Load Fields");
    names->addWidget(Label1);
    names->addWidget(Memo1, 1);
    names->addWidget(Label2);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label23);
    nameRow->addStretch();
    nameRow->addWidget(checkPair(CheckBox9, "Label26", "Basic"));
    nameRow->addWidget(checkPair(CheckBox10, "Label27", "Auto"));
    names->addLayout(nameRow);
    // Links in a row stand apart, so that each reads as its own command.
    constexpr int linkSpacing = 18;
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(linkSpacing);
    for (TLinkLabel* l : {Label21, Label22})
        listRow->addWidget(l);
    listRow->addStretch();
    names->addLayout(listRow);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(linkSpacing);
    for (TLinkLabel* l : {Label8, Label12, Label17, Label20})
        fileRow->addWidget(l);
    fileRow->addStretch();
    names->addLayout(fileRow);
    columns->addLayout(names, 3);

    // IDs and voices.
    const auto list = [this](QVBoxLayout* col, const char* title, const char* titleName, QPlainTextEdit*& m,
                             const QString& name, const QString& first, QLabel*& counter, const QString& counterName,
                             QCheckBox*& box, const QString& boxName, const char* labelName) {
        // Builds one list column: a heading, the list with its first entry and a TDigitFilter, a
        // counter label and an Enabled box, handing the new widgets back through the reference
        // parameters.
        col->addWidget(heading(this, titleName, title));
        m = memo(this, name);
        m->setPlainText(first);
        m->setMinimumWidth(90);
        TDigitFilter::Install(m);
        col->addWidget(m, 1);
        counter = new QLabel(this);
        counter->setObjectName(counterName);
        col->addWidget(counter);
        box = new QCheckBox(this);
        box->setObjectName(boxName);
        col->addWidget(checkPair(box, labelName, "Enabled"));
    };
    auto* ids = new QVBoxLayout;
    ids->setSpacing(4);
    list(ids, "IDs:", "Label13", Memo4, QStringLiteral("Memo4"), QStringLiteral("901"), Label24,
         QStringLiteral("Label24"), CheckBox7, QStringLiteral("CheckBox7"), "Label15");
    columns->addLayout(ids, 1);
    auto* voices = new QVBoxLayout;
    voices->setSpacing(4);
    list(voices, "Voices:", "Label14", Memo5, QStringLiteral("Memo5"), QStringLiteral("1"), Label25,
         QStringLiteral("Label25"), CheckBox8, QStringLiteral("CheckBox8"), "Label16");
    columns->addLayout(voices, 1);

    // The NPCs' values.
    auto* values = new QGridLayout;
    values->setHorizontalSpacing(8);
    values->setVerticalSpacing(4);
    // PageField's last argument is true for the four number fields and false for WP and the two
    // text fields further down.
    LabeledEdit1 = PageField(this, QStringLiteral("LabeledEdit1"), "Start ID:", QStringLiteral("901"), true);
    LabeledEdit5 = PageField(this, QStringLiteral("LabeledEdit5"), "Start Voice:", QStringLiteral("1"), true);
    LabeledEdit2 = PageField(this, QStringLiteral("LabeledEdit2"), "Strength:", QStringLiteral("1"), true);
    LabeledEdit3 = PageField(this, QStringLiteral("LabeledEdit3"), "Routines:", QStringLiteral("8"), true);
    LabeledEdit4 = PageField(this, QStringLiteral("LabeledEdit4"), "WP:", QStringLiteral("1"), false);
    values->addWidget(LabeledEdit1, 0, 0);
    values->addWidget(LabeledEdit5, 0, 1);
    values->addWidget(LabeledEdit2, 1, 0);
    values->addWidget(LabeledEdit3, 1, 1);
    values->addWidget(LabeledEdit4, 2, 0);
    CheckBox1 = new QCheckBox(this);
    CheckBox2 = new QCheckBox(this);
    CheckBox3 = new QCheckBox(this);
    CheckBox4 = new QCheckBox(this);
    CheckBox6 = new QCheckBox(this);
    CheckBox11 = new QCheckBox(this);
    CheckBox12 = new QCheckBox(this);
    const std::pair<QCheckBox*, const char*> boxes[] = {{CheckBox1, "CheckBox1"}, {CheckBox2, "CheckBox2"},
                                                        {CheckBox3, "CheckBox3"}, {CheckBox4, "CheckBox4"},
                                                        {CheckBox6, "CheckBox6"}, {CheckBox11, "CheckBox11"},
                                                        {CheckBox12, "CheckBox12"}};
    for (const auto& [b, n] : boxes)
        b->setObjectName(QLatin1String(n));
    // Every switch but Random and Intelligent starts ticked; Generic on with Intelligent off fits
    // the rule CheckBox3Change and CheckBox6Change keep, that the two are opposite.
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox11, CheckBox12})
        b->setChecked(true);
    values->addWidget(checkPair(CheckBox3, "Label5", "Generic"), 2, 1, Qt::AlignBottom);
    values->addWidget(checkPair(CheckBox1, "Label3", "Male"), 3, 0);
    values->addWidget(checkPair(CheckBox2, "Label4", "Basic Routines"), 3, 1);
    values->addWidget(checkPair(CheckBox4, "Label6", "Create Dialog Files"), 4, 0, 1, 2);

    auto* camp = new QVBoxLayout;
    camp->setSpacing(2);
    auto* intelligent = new QHBoxLayout;
    intelligent->addWidget(checkPair(CheckBox6, "Label18", "Intelligent"));
    Button4 = new QPushButton(QStringLiteral("Define camp"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAutoDefault(false);
    intelligent->addWidget(Button4);
    camp->addLayout(intelligent);
    camp->addWidget(checkPair(CheckBox12, "Label30", "Rotate Guards"));
    camp->addWidget(checkPair(CheckBox11, "Label29", "Guards Can Go Peeing"));
    values->addLayout(camp, 5, 0, 1, 2);

    auto* armor = new QHBoxLayout;
    Image2 = new TPictureBox(QStringLiteral("Image2"), this);
    Image2->setFixedSize(84, 84);
    armor->addWidget(Image2, 0, Qt::AlignTop);
    auto* armorBoxes = new QVBoxLayout;
    armorBoxes->setSpacing(3);
    armorBoxes->addWidget(heading(this, "Label11", "Armor:"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems(vx::Armors(true));
    ComboBox1->setCurrentIndex(vx::DefaultMaleArmor);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    ComboBox2->addItems(vx::Armors(false));
    ComboBox2->setCurrentIndex(vx::DefaultFemaleArmor);
    // The female armour box starts disabled because Male starts ticked, matching what
    // CheckBox1Change sets.
    ComboBox2->setEnabled(false);
    CheckBox5 = new QCheckBox(this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    armorBoxes->addWidget(ComboBox1);
    armorBoxes->addWidget(ComboBox2);
    armorBoxes->addWidget(checkPair(CheckBox5, "Label10", "Random"));
    armor->addLayout(armorBoxes, 1);
    values->addLayout(armor, 6, 0, 1, 2);

    auto* guild = new QHBoxLayout;
    guild->addWidget(heading(this, "Label31", "Guild:"));
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems(vx::Guilds());
    // ComboBox3's index is passed to the batch as the guild.
    ComboBox3->setCurrentIndex(vx::GuildNone);
    guild->addWidget(ComboBox3, 1);
    values->addLayout(guild, 7, 0, 1, 2);
    // The author and note fields start from the program's own handle and website; Generate also
    // passes them to Form3.
    LabeledEdit6 = PageField(this, QStringLiteral("LabeledEdit6"), "Created by:", vx::MakerHandle, false);
    LabeledEdit7 = PageField(this, QStringLiteral("LabeledEdit7"), "Note:", vx::Website, false);
    values->addWidget(LabeledEdit6, 8, 0, 1, 2);
    values->addWidget(LabeledEdit7, 9, 0, 1, 2);
    values->setRowStretch(10, 1);
    columns->addLayout(values, 3);

    // Output and report.
    auto* results = new QHBoxLayout;
    results->setSpacing(14);
    auto* output = new QVBoxLayout;
    output->setSpacing(4);
    auto* outputHead = new QHBoxLayout;
    outputHead->addWidget(heading(this, "Label7", "Output:"));
    outputHead->addStretch();
    Label19 = link(this, "Label19", "Select All + Copy To ClipBoard");
    outputHead->addWidget(Label19);
    output->addLayout(outputHead);
    Memo2 = memo(this, QStringLiteral("Memo2"));
    output->addWidget(Memo2, 1);
    results->addLayout(output, 1);
    auto* report = new QVBoxLayout;
    report->setSpacing(4);
    report->addWidget(heading(this, "Label9", "Report:"));
    Memo3 = memo(this, QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    report->addWidget(Memo3, 1);
    results->addLayout(report, 1);
    root->addLayout(results, 1);

    Label28 = new QLabel(this);
    Label28->setObjectName(QStringLiteral("Label28"));
    Label28->setStyleSheet(QStringLiteral("color: #e0a060;"));
    root->addWidget(Label28);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Generate"), this);
    Button2 = new QPushButton(QStringLiteral("Save All Files"), this);
    Button3 = new QPushButton(QStringLiteral("Close"), this);
    Button5 = new QPushButton(QStringLiteral("Make List"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button5->setObjectName(QStringLiteral("Button5"));
    for (QPushButton* b : {Button1, Button2, Button3, Button5})
        b->setAutoDefault(false);
    // Make List stays hidden; it turns tabs in the hidden name pool into line breaks.
    Button5->hide();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    CheckBox13 = new QCheckBox(this);
    CheckBox13->setObjectName(QStringLiteral("CheckBox13"));
    buttons->addWidget(checkPair(CheckBox13, "Label32", "Top"));
    buttons->addWidget(Button3);
    root->addLayout(buttons);

    // The hidden Memo6 holds the name pool that Generate Name draws from.
    Memo6 = memo(this, QStringLiteral("Memo6"));
    Memo6->setPlainText(vx::ListText(namePool()));
    Memo6->hide();

    // Generate, Save All Files and Close run Label9Click, Label7Click and Label2Click.
    connect(Button1, &QPushButton::clicked, this, &TForm15::Label9Click);
    connect(Button2, &QPushButton::clicked, this, &TForm15::Label7Click);
    connect(Button3, &QPushButton::clicked, this, &TForm15::Label2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm15::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm15::Button5Click);
    connect(Label8, &TLinkLabel::clicked, this, &TForm15::Label8Click);
    connect(Label12, &TLinkLabel::clicked, this, &TForm15::Label12Click);
    connect(Label17, &TLinkLabel::clicked, this, &TForm15::Label17Click);
    connect(Label19, &TLinkLabel::clicked, this, &TForm15::Label19Click);
    connect(Label20, &TLinkLabel::clicked, this, &TForm15::Label20Click);
    connect(Label21, &TLinkLabel::clicked, this, &TForm15::Label21Click);
    connect(Label22, &TLinkLabel::clicked, this, &TForm15::Label22Click);
    connect(Label23, &TLinkLabel::clicked, this, &TForm15::Label23Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm15::CheckBox1Change);
    connect(CheckBox3, &QCheckBox::toggled, this, &TForm15::CheckBox3Change);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm15::CheckBox6Change);
    // The Enabled boxes of the ID and voice lists change the warnings, so they rerun
    // Memo1KeyPress.
    connect(CheckBox7, &QCheckBox::toggled, this, &TForm15::Memo1KeyPress);
    connect(CheckBox8, &QCheckBox::toggled, this, &TForm15::Memo1KeyPress);
    connect(CheckBox13, &QCheckBox::toggled, this, &TForm15::CheckBox13Change);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TForm15::ComboBox1Change);
    connect(ComboBox2, &QComboBox::currentTextChanged, this, &TForm15::ComboBox1Change);
    // Edits to the output and the report also rerun Memo1Change, which recounts the names and the
    // warnings.
    for (QPlainTextEdit* m : {Memo1, Memo2, Memo3})
        connect(m, &QPlainTextEdit::textChanged, this, &TForm15::Memo1Change);
    connect(Memo4, &QPlainTextEdit::textChanged, this, &TForm15::Memo4Change);
    connect(Memo5, &QPlainTextEdit::textChanged, this, &TForm15::Memo5Change);

    // Fills the two counters, then FormShow fills the names counter, the warnings and the armour
    // picture before the first show.
    Memo4Change();
    Memo5Change();
    FormShow();
    resize(980, 720);
}

QWidget* TForm15::checkPair(QCheckBox* Box, const char* LabelName, const char* Text)
{
    auto* l = new QLabel(QLatin1String(Text), this);
    l->setObjectName(QLatin1String(LabelName));
    BindLabelToggle(l, Box);
    // The label is bound to toggle the box, and CheckPair lays both out as one widget.
    return CheckPair(this, Box, l);
}

// The window's own campsite_ when set, otherwise the global Form16; either may be null, and
// callers check.
TForm16* TForm15::campsite() const { return campsite_ ? campsite_ : Form16; }

QString TForm15::ListFile(const QString& Name) const
{
    // A file in the program's data folder; an empty name gives the folder itself, which
    // Label17Click creates.
    return vx::programFolder() + vx::FolderData + Name;
}

// ---------------------------------------------------------------------------------------
// Generate

void TForm15::Label9Click()
{
    // Generate needs both services: the shell for the stamp, random numbers and language, and the
    // editor for the tabs.
    if (!vx::hasShellService() || !vx::hasEditorService())
        return;
    vx::ShellService& shell = vx::shellService();
    vx::EditorService& editor = vx::editorService();
    // Output and report are cleared first, so an early return leaves no stale text.
    Memo2->clear();
    Memo3->clear();

    const bool male = CheckBox1->isChecked();
    vx::NpcBatchInput in;
    in.Names = linesOf(Memo1);
    in.Male = male;
    in.StartID = LabeledEdit1->Edit->text();
    in.Strength = LabeledEdit2->Edit->text();
    in.Routines = LabeledEdit3->Edit->text();
    in.WP = LabeledEdit4->Edit->text();
    in.StartVoice = LabeledEdit5->Edit->text();
    in.BasicRoutines = CheckBox2->isChecked();
    in.Generic = CheckBox3->isChecked();
    in.DialogFiles = CheckBox4->isChecked();
    in.RandomArmor = CheckBox5->isChecked();
    // Only the armour of the chosen sex is sent: ComboBox1 for male, ComboBox2 otherwise.
    in.Armor = (male ? ComboBox1 : ComboBox2)->currentText();
    in.Guild = ComboBox3->currentIndex();
    in.Author = LabeledEdit6->Edit->text();
    in.Note = LabeledEdit7->Edit->text();
    in.Intelligent = CheckBox6->isChecked();
    in.IDs = linesOf(Memo4);
    in.IDsFromList = CheckBox7->isChecked();
    in.Voices = linesOf(Memo5);
    in.VoicesFromList = CheckBox8->isChecked();
    in.Planner.RotateGuards = CheckBox12->isChecked();
    in.Planner.GuardsCanGoPeeing = CheckBox11->isChecked();
    // Without a Campsite window the input keeps its default camp.
    if (TForm16* c = campsite())
        in.Camp = c->Camp();
    in.ProgramFolder = shell.programFolder();

    // Language lines are looked up with vx::BatchEnglish(n) as the English text, and placeNpc is
    // asked about each NPC whose files may be taken.
    const vx::NpcBatchResult r = vx::GenerateNpcBatch(
        in, vx::StampOf(shell), shell.random(), [&shell](int n) { return shell.langOr(n, vx::BatchEnglish(n)); },
        [this](const vx::NpcPlacementQuery& q) { return placeNpc(q); });

    // The fields and switches as the batch left them.
    const vx::NpcBatchInput& f = r.Fields;
    // The batch returns the fields as it left them, and the controls take those values, so a later
    // Generate starts from them.
    CheckBox7->setChecked(f.IDsFromList);
    CheckBox8->setChecked(f.VoicesFromList);
    LabeledEdit1->Edit->setText(f.StartID);
    LabeledEdit5->Edit->setText(f.StartVoice);
    LabeledEdit2->Edit->setText(f.Strength);
    LabeledEdit3->Edit->setText(f.Routines);
    LabeledEdit4->Edit->setText(f.WP);
    CheckBox6->setChecked(f.Intelligent);
    CheckBox3->setChecked(f.Generic);
    // Form3 receives the author and note as typed in the fields.
    if (Form3)
        Form3->SetFields(in.Author, in.Note);

    QStringList report = r.Report;
    // A refused batch, or one without files, touches no tab, but its report is still shown.
    if (!r.Refused && !r.Files.isEmpty()) {
        // The tabs are saved by the user later: their folders must exist then.
        const QStringList folders{QString(in.ProgramFolder + vx::FolderSaves + QStringLiteral("npcs/")),
                                  QString(in.ProgramFolder + vx::FolderSaves + QStringLiteral("dialogs/"))};
        for (const QString& folder : folders) {
            // A folder that cannot be made ends Generate before any tab changes, and the report
            // holds only that message.
            if (!QDir().mkpath(folder)) {
                Memo3->setPlainText(vx::langOr(LineCannotCreateFolder, "Cannot create the folder:") + QLatin1Char(' ') +
                                    folder + QLatin1Char(' ') + vx::langOr(vx::LineBatchNothingMade, "Nothing was created."));
                return;
            }
        }
        for (const vx::NpcBatchFile& file : r.Files) {
            // Each file gets its tab, either a new one or the cleared tab of a replaced file, is
            // marked as dialog or not, and then receives its lines.
            const int tab = tabForGeneratedFile(file.Folder, file.Name);
            editor.setTabDialog(tab, file.Dialog);
            editor.insertLines(file.Lines);
        }
    }
    // Files left out are named in the report.
    for (const QString& path : r.Skipped)
        report.append(vx::langOr(LineNotGenerated, "Not generated; the file of this name stays as it was:") +
                      QLatin1Char(' ') + path);
    Memo2->setPlainText(r.Output.join(QLatin1Char('\n')));
    Memo3->setPlainText(report.join(QLatin1Char('\n')));
}

vx::NpcPlacement TForm15::placeNpc(const vx::NpcPlacementQuery& Query)
{
    vx::EditorService& editor = vx::editorService();
    QStringList takenPaths;
    // Each of the NPC's planned files is checked; with none taken, the NPC keeps its number and is
    // made.
    for (const QString& path : Query.Files)
        if (taken(editor, path))
            takenPaths.append(path);
    if (takenPaths.isEmpty())
        return {false, Query.ID};

    // The answer is the index of the chosen button: 0 is Replace and 1 is Keep both; every other
    // answer leaves the NPC out.
    const int answer = DialogService::instance().askChoice(
        this,
        takenPaths.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
            vx::langOr(LineNameTaken, "A file of this name is already open in a tab or exists on disk."),
        {{vx::langOr(LineReplace, "Replace"), DialogService::Destroys},
         {vx::langOr(LineKeepBoth, "Keep both (new number)"), DialogService::Keeps},
         {vx::langOr(LineSkip, "Skip"), DialogService::Keeps}},
        2);
    if (answer == 1) {
        // The next number that no NPC of the batch has and no file of an NPC in the two
        // folders, so that its files, instance, ID and routine are all new.
        const QString npcs = QFileInfo(Query.Files.first()).path() + QLatin1Char('/');
        const QString dialogs = Query.Files.size() > 1 ? QFileInfo(Query.Files.at(1)).path() + QLatin1Char('/') : QString();
        // The counter is 64-bit, so ++n past the largest 32-bit value cannot overflow. Starting
        // from 905, with 906 reserved by the batch and an NPC_907_ file present, the result is
        // 908.
        for (qint64 n = Query.ID + 1; n <= std::numeric_limits<qint32>::max(); ++n) {
            const QString prefix = QStringLiteral("NPC_") + QString::number(n) + QLatin1Char('_');
            if (Query.Reserved.contains(n) || numberUsed(editor, npcs, prefix) ||
                (!dialogs.isEmpty() && numberUsed(editor, dialogs, QStringLiteral("DIA_") + prefix)))
                continue;
            return {false, n};
        }
        // With every number up to the 32-bit limit taken, the NPC is left out.
        return {true, Query.ID};
    }
    if (answer != 0)
        return {true, Query.ID};
    // Replace: the generated text goes into the tab of each taken file (opened first when
    // only the disk has it), in place of its text, as edits the user can undo and saves like
    // any. A file that cannot be opened leaves the NPC out.
    for (const QString& path : takenPaths)
        if (editor.tabOfFile(path) < 0 && (!editor.openFile(path) || editor.tabOfFile(path) < 0))
            return {true, Query.ID};  // the editor said why
    // Every taken file is now in a tab, which tabForGeneratedFile will clear and reuse.
    return {false, Query.ID};
}

int TForm15::tabForGeneratedFile(const QString& Folder, const QString& Name)
{
    vx::EditorService& editor = vx::editorService();
    // The path is Folder and Name joined directly, matching how placeNpc's files were checked.
    const int tab = editor.tabOfFile(Folder + Name);
    if (tab < 0)
        return editor.newFileAuto(Folder, Name);
    // A file the user chose to replace (placeNpc opened it).
    editor.replaceTabText(tab, QString());
    editor.showTabLine(tab, 0);
    return tab;
}

void TForm15::Label7Click()
{
    if (vx::hasEditorService())
        vx::editorService().saveAll();
}

void TForm15::Label2Click() { close(); }

void TForm15::Button4Click()
{
    // Opens the Campsite window modally; its camp is read at the next Generate.
    if (TForm16* c = campsite())
        c->ShowModal();
}

// ---------------------------------------------------------------------------------------
// Lists

void TForm15::Label8Click()
{
    // Clears names, IDs and voices, while output and report stay.
    Memo1->clear();
    Memo4->clear();
    Memo5->clear();
}

void TForm15::Label12Click()
{
    Label8Click();
    Memo1->setPlainText(QStringLiteral("Atmus"));
    // IDs and voices restart with one entry each, taken from the Start ID and Start Voice fields.
    Memo4->setPlainText(LabeledEdit1->Edit->text());
    Memo5->setPlainText(LabeledEdit5->Edit->text());
}

void TForm15::Label19Click()
{
    // Selecting first shows what was copied, and the whole text goes to the clipboard.
    Memo2->selectAll();
    QApplication::clipboard()->setText(Memo2->toPlainText());
    Memo2->setFocus();
}

void TForm15::Label17Click()
{
    // Goes on only when the shell's areYouSure agrees.
    if (!vx::hasShellService() || !vx::shellService().areYouSure(vx::ShellSureEmpty, this, DialogService::Destroys))
        return;
    const std::pair<QString, QPlainTextEdit*> files[] = {
        {vx::FileNameGenNPC, Memo1}, {vx::FileNameGenOut, Memo2}, {vx::FileNameGenIDs, Memo4}, {vx::FileNameGenVoi, Memo5}};
    // The data folder is created first, then the four lists are written in turn; the first failure
    // stops the rest and leaves the earlier files written.
    QDir().mkpath(ListFile(QString()));
    for (const auto& [name, m] : files) {
        const QString error = vx::writeListFile(ListFile(name), vx::encodeListFile(linesOf(m)));
        if (!error.isEmpty()) {
            DialogService::instance().showError(this, vx::langOr(LineCannotWrite, "The file could not be written:") +
                                                          QLatin1Char(' ') + ListFile(name) + QStringLiteral(" (") +
                                                          error + QLatin1Char(')'));
            return;
        }
    }
}

void TForm15::Label20Click()
{
    if (!vx::hasShellService() || !vx::shellService().areYouSure(vx::ShellSureEmpty, this, DialogService::Destroys))
        return;
    // The system ANSI code page is passed to readListFile with each path; a list whose file gives
    // no text keeps its contents.
    const QByteArray ansi = vx::systemAnsiCodePage();
    const std::pair<QString, QPlainTextEdit*> files[] = {
        {vx::FileNameGenNPC, Memo1}, {vx::FileNameGenOut, Memo2}, {vx::FileNameGenIDs, Memo4}, {vx::FileNameGenVoi, Memo5}};
    for (const auto& [name, m] : files)
        if (const std::optional<QString> text = vx::readListFile(ListFile(name), ansi))
            m->setPlainText(vx::ListText(vx::listFileLines(*text)));
}

void TForm15::Label21Click()
{
    // An empty Start ID becomes 901, and one ID is made per name in the list.
    if (LabeledEdit1->Edit->text().isEmpty())
        LabeledEdit1->Edit->setText(QStringLiteral("901"));
    Memo4->setPlainText(vx::GenerateIDs(LabeledEdit1->Edit->text(), int(linesOf(Memo1).size())).join(QLatin1Char('\n')));
}

void TForm15::Label22Click()
{
    // An empty Start Voice becomes 1 for male NPCs and 16 otherwise, and one voice is made per
    // name.
    if (LabeledEdit5->Edit->text().isEmpty())
        LabeledEdit5->Edit->setText(CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("16"));
    Memo5->setPlainText(vx::GenerateVoices(LabeledEdit5->Edit->text(), CheckBox1->isChecked(), int(linesOf(Memo1).size()))
                            .join(QLatin1Char('\n')));
}

void TForm15::Label23Click()
{
    if (!vx::hasShellService())
        return;
    // The name is drawn from the hidden pool with the shell's random source and the Auto and Basic
    // switches, then appended to the names list.
    const QString name = vx::GenerateName(vx::shellService().random(), CheckBox10->isChecked(), CheckBox9->isChecked(),
                                          linesOf(Memo6));
    QStringList names = linesOf(Memo1);
    names.append(name);
    Memo1->setPlainText(names.join(QLatin1Char('\n')));
}

void TForm15::Button5Click()
{
    // Every tab becomes a line break, so a tab-separated pool becomes one name per line.
    Memo6->setPlainText(Memo6->toPlainText().replace(QLatin1Char('\t'), QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------------------
// Switches, boxes and counters

void TForm15::CheckBox1Change()
{
    const bool male = CheckBox1->isChecked();
    // Switching sex resets the start voice to 1 or 16, enables only that sex's armour box and
    // updates the picture.
    LabeledEdit5->Edit->setText(male ? QStringLiteral("1") : QStringLiteral("16"));
    ComboBox1->setEnabled(male);
    ComboBox2->setEnabled(!male);
    SetArmorImage();
}

// Generic and Intelligent stay opposite. toggled fires only on a real change, so the handlers stop
// after one round: ticking Intelligent unticks Generic, whose handler then sets Intelligent to the
// ticked state it already has.
void TForm15::CheckBox3Change() { CheckBox6->setChecked(!CheckBox3->isChecked()); }

void TForm15::CheckBox6Change() { CheckBox3->setChecked(!CheckBox6->isChecked()); }

void TForm15::CheckBox13Change()
{
    if (vx::hasShellService())
        TopBoxChanged(vx::shellService().settings().StayOnTop.CreateNPCs, CheckBox13->isChecked());
}

void TForm15::ComboBox1Change() { SetArmorImage(); }

void TForm15::Memo1Change()
{
    // Written again in the new language when the language changes.
    ShowInfo(Label2, [this]() -> QString {
        // Counts the entries vx::ListLines finds in the names list.
        return vx::langOr(241, "Names") + QStringLiteral(": ") + QString::number(linesOf(Memo1).size());
    });
    Memo1KeyPress();
}

void TForm15::Memo1KeyPress()
{
    ShowInfo(Label28, [this]() -> QString {
        // vx::ListWarnings gets the three list counts and both Enabled switches, and looks up its
        // lines with an empty English text.
        return vx::ListWarnings(int(linesOf(Memo1).size()), CheckBox7->isChecked(), int(linesOf(Memo4).size()),
                                CheckBox8->isChecked(), int(linesOf(Memo5).size()),
                                [](int n) { return vx::langOr(n, ""); });
    });
}

void TForm15::Memo4Change()
{
    // The counter shows the ID count, and the warnings are recomputed after it.
    Label24->setText(QString::number(linesOf(Memo4).size()));
    Memo1KeyPress();
}

void TForm15::Memo5Change()
{
    Label25->setText(QString::number(linesOf(Memo5).size()));
    Memo1KeyPress();
}

void TForm15::SetArmorImage()
{
    const bool male = CheckBox1->isChecked();
    QComboBox* box = male ? ComboBox1 : ComboBox2;
    // A typed armour is no item of the list: its picture is the fallback.
    const int index = box->findText(box->currentText(), Qt::MatchExactly);
    // The index goes, with the sex, to the picture code TNpcPage shares.
    TNpcPage::SetArmorImage(male, index, Image2);
}

void TForm15::FormShow()
{
    // Recomputes the name count, the warnings and the armour picture.
    Memo1Change();
    SetArmorImage();
}

void TForm15::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    // Runs after the base handler on every show.
    FormShow();
}
