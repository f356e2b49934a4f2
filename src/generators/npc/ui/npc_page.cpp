/*
 * The NPC generator page: number fields, gender and basic-routines switches, and three look
 * sections (armour, body with face, head), each with a preview picture. Create NPC gathers the
 * fields, the active tab's dialogue data and the chosen looks into one NpcRequest, and inserts the
 * generated lines into the editor. Changing a picker refreshes its preview, and changing the
 * gender refreshes the armour preview and refills the head and face lists. The static helpers
 * (FillHead, FillFace, BodySkinKind, FaceFolder and the preview loaders) take the controls as
 * arguments, so the appearance updater window uses them as well. Clicks on a picture and on More
 * NPC are passed on as signals.
 */
#include "generators/npc/ui/npc_page.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/link_label.h"
#include "editor/editor_service.h"
#include "generators/npc/dialogue_code.h"
#include "generators/npc/generated_code.h"
#include "generators/npc/npc_looks.h"
#include "generators/npc/npc_script.h"
#include "generators/npc/ui/page_parts.h"
#include "generators/npc/ui/preview_pictures.h"
#include "platform/shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Texts that the program shows before or without a language line.
constexpr int LineNotANumber = 1080;

// Not editable, unlike the updater's pickers: a selection is always an item or none. The width
// follows the minimum contents length of 8 characters.
QComboBox* combo(QWidget* parent, const QString& name, const QStringList& items = {})
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setMaxVisibleItems(20);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

QLabel* sectionLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #c8ccd4;"));
    return l;
}

}  // namespace

TNpcPage::TNpcPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NpcPage"));
    // The layout's parent widget is the scrolled content widget, which every control below is
    // created in.
    QVBoxLayout* v = ScrollingContent(this, QStringLiteral("NpcPageContent"), 6);
    QWidget* content = v->parentWidget();

    // What to generate.
    auto* top = new QHBoxLayout;
    Button23 = new QPushButton(QStringLiteral("Create NPC"), content);
    Button23->setObjectName(QStringLiteral("Button23"));
    top->addWidget(Button23, 1);
    ComboBox3 = combo(content, QStringLiteral("ComboBox3"),
                      {QStringLiteral("Full"), QStringLiteral("Appearance"), QStringLiteral("Daily Routines")});
    ComboBox3->setCurrentIndex(0);
    top->addWidget(ComboBox3, 1);
    v->addLayout(top);

    // Numbers and waypoint.
    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(6);
    numbers->setVerticalSpacing(4);
    LabeledEdit7 = PageField(content, QStringLiteral("LabeledEdit7"), QStringLiteral("ID:"), QStringLiteral("901"), true);
    LabeledEdit8 = PageField(content, QStringLiteral("LabeledEdit8"), QStringLiteral("Stren.:"), QStringLiteral("1"), true);
    LabeledEdit9 = PageField(content, QStringLiteral("LabeledEdit9"), QStringLiteral("Daily Routines:"),
                               QStringLiteral("8"), true);
    LabeledEdit10 = PageField(content, QStringLiteral("LabeledEdit10"), QStringLiteral("WP:"), QStringLiteral("001"), false);
    numbers->addWidget(LabeledEdit7, 0, 0);
    numbers->addWidget(LabeledEdit8, 0, 1);
    numbers->addWidget(LabeledEdit9, 1, 0);
    numbers->addWidget(LabeledEdit10, 1, 1);
    v->addLayout(numbers);

    CheckBox5 = PageCheckBox(content, QStringLiteral("CheckBox5"), true);
    Label16 = ToggleLabel(content, QStringLiteral("Label16"), QStringLiteral("Male"));
    CheckBox6 = PageCheckBox(content, QStringLiteral("CheckBox6"), true);
    Label17 = ToggleLabel(content, QStringLiteral("Label17"), QStringLiteral("Basic rout."));
    auto* switches = new QHBoxLayout;
    switches->addWidget(CheckPair(content, CheckBox5, Label16));
    switches->addWidget(CheckPair(content, CheckBox6, Label17));
    v->addLayout(switches);

    // A look: its title and random box, then the picture beside its pickers.
    const auto look = [&](QLabel* title, QCheckBox* random, QLabel* randomLabel, TPictureBox* picture,
                          std::initializer_list<QComboBox*> pickers) {
        LookSection(v, title, CheckPair(content, random, randomLabel), picture, pickers);
    };

    Label68 = sectionLabel(content, QStringLiteral("Label68"), QStringLiteral("Armor:"));
    CheckBox33 = PageCheckBox(content, QStringLiteral("CheckBox33"), true);
    Label167 = ToggleLabel(content, QStringLiteral("Label167"), QStringLiteral("Random"));
    ComboBox6 = combo(content, QStringLiteral("ComboBox6"), vx::Armors(true));
    ComboBox6->setCurrentIndex(vx::DefaultMaleArmor);
    ComboBox17 = combo(content, QStringLiteral("ComboBox17"), vx::Armors(false));
    ComboBox17->setCurrentIndex(vx::DefaultFemaleArmor);
    // Male is ticked at the start, so the female armour picker starts disabled, as CheckBox5Change
    // would leave it.
    ComboBox17->setEnabled(false);
    Image5 = new TPictureBox(QStringLiteral("Image5"), content);
    look(Label68, CheckBox33, Label167, Image5, {ComboBox6, ComboBox17});

    Label69 = sectionLabel(content, QStringLiteral("Label69"), QStringLiteral("Face"));
    CheckBox34 = PageCheckBox(content, QStringLiteral("CheckBox34"), true);
    Label168 = ToggleLabel(content, QStringLiteral("Label168"), QStringLiteral("Random"));
    ComboBox18 = combo(content, QStringLiteral("ComboBox18"), vx::BodyPickerItems());
    ComboBox18->setCurrentIndex(vx::DefaultBodyPicker);
    ComboBox19 = combo(content, QStringLiteral("ComboBox19"));
    Image6 = new TPictureBox(QStringLiteral("Image6"), content);
    look(Label69, CheckBox34, Label168, Image6, {ComboBox18, ComboBox19});

    Label70 = sectionLabel(content, QStringLiteral("Label70"), QStringLiteral("Head"));
    CheckBox35 = PageCheckBox(content, QStringLiteral("CheckBox35"), true);
    Label169 = ToggleLabel(content, QStringLiteral("Label169"), QStringLiteral("Random"));
    ComboBox20 = combo(content, QStringLiteral("ComboBox20"));
    Image7 = new TPictureBox(QStringLiteral("Image7"), content);
    look(Label70, CheckBox35, Label169, Image7, {ComboBox20});

    Button145 = new QPushButton(QStringLiteral("More NPC"), content);
    Button145->setObjectName(QStringLiteral("Button145"));
    v->addWidget(Button145);

    // Help.
    auto* help = new QHBoxLayout;
    help->setSpacing(4);
    Label21 = new QLabel(QStringLiteral("Help:"), content);
    Label21->setObjectName(QStringLiteral("Label21"));
    // One help topic: the wheel, as any other key, has nothing to turn the box to.
    ComboBox5 = combo(content, QStringLiteral("ComboBox5"), {QStringLiteral("NPC Creation")});
    ComboBox5->setCurrentIndex(0);
    ComboBox5->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Button131 = new QPushButton(QStringLiteral("Go"), content);
    Button131->setObjectName(QStringLiteral("Button131"));
    Button131->setProperty("smallButton", true);
    help->addWidget(Label21);
    help->addWidget(ComboBox5, 1);
    help->addWidget(Button131);
    v->addLayout(help);
    v->addStretch();

    connect(Button23, &QPushButton::clicked, this, &TNpcPage::Button23Click);
    // The page does not handle More NPC itself; the click only emits moreNpcRequested.
    connect(Button145, &QPushButton::clicked, this, &TNpcPage::moreNpcRequested);
    connect(Button131, &QPushButton::clicked, this, &TNpcPage::Button131Click);
    connect(CheckBox5, &QCheckBox::toggled, this, &TNpcPage::CheckBox5Change);
    connect(ComboBox6, &QComboBox::currentIndexChanged, this, &TNpcPage::ComboBox6Change);
    connect(ComboBox17, &QComboBox::currentIndexChanged, this, &TNpcPage::ComboBox17Change);
    connect(ComboBox18, &QComboBox::currentIndexChanged, this, &TNpcPage::ComboBox18Change);
    connect(ComboBox19, &QComboBox::currentIndexChanged, this, &TNpcPage::ComboBox19Change);
    connect(ComboBox20, &QComboBox::currentIndexChanged, this, &TNpcPage::ComboBox20Change);
    connect(Label16, &TLinkLabel::clicked, this, &TNpcPage::Label16Click);
    connect(Label17, &TLinkLabel::clicked, this, &TNpcPage::Label17Click);
    connect(Label167, &TLinkLabel::clicked, this, &TNpcPage::Label167Click);
    connect(Label168, &TLinkLabel::clicked, this, &TNpcPage::Label168Click);
    connect(Label169, &TLinkLabel::clicked, this, &TNpcPage::Label169Click);
    // Each picture emits the picture it currently shows.
    for (TPictureBox* p : {Image5, Image6, Image7})
        connect(p, &TPictureBox::clicked, this, [this, p] { Q_EMIT pictureClicked(p->Picture()); });
}

bool TNpcPage::IsMale() const { return CheckBox5->isChecked(); }

// ---------------------------------------------------------------------------------------
// Create NPC

void TNpcPage::Button23Click()
{
    // Nothing happens without both services or without an active tab.
    if (!vx::hasEditorService() || !vx::hasShellService())
        return;
    vx::EditorService& editor = vx::editorService();
    vx::ShellService& shell = vx::shellService();
    const int tab = editor.activeTab();
    if (tab < 0)
        return;

    // Empty fields get their defaults back.
    const std::pair<TLabeledEdit*, const char*> defaults[] = {
        {LabeledEdit7, "901"}, {LabeledEdit8, "1"}, {LabeledEdit9, "8"}, {LabeledEdit10, "001"}};
    // Emptied fields are filled back in visibly, so the values used are the values shown.
    for (const auto& [field, value] : defaults)
        if (field->Edit->text().isEmpty())
            field->Edit->setText(QLatin1String(value));

    // Every number is read before anything is written.
    qint32 numbers[3] = {};
    TLabeledEdit* const numberFields[3] = {LabeledEdit7, LabeledEdit8, LabeledEdit9};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const QString text = numberFields[i]->Edit->text();
        // The text is trimmed first, so " 12 " reads as 12. A failure such as "12a" shows the
        // untrimmed text, put in at %1, or added at the end when the language line has no %1.
        numbers[i] = text.trimmed().toInt(&ok);
        if (!ok) {
            const QString line = shell.langOr(LineNotANumber, "\"%1\" is not a valid whole number.");
            DialogService::instance().showError(shell.mainWindow(), line.contains(QLatin1String("%1"))
                                                                        ? line.arg(text)
                                                                        : line + QLatin1Char(' ') + text);
            return;
        }
    }
    // The routines count is clamped to RoutinesMin..RoutinesMax, and the field is updated to show
    // the clamped value.
    const qint32 routines = qBound(vx::RoutinesMin, numbers[2], vx::RoutinesMax);
    if (routines != numbers[2])
        LabeledEdit9->Edit->setText(QString::number(routines));

    const bool male = IsMale();
    vx::NpcRequest request;
    request.DrawType = ComboBox3->currentIndex();
    // The NPC, its name and its voice come from the active tab's dialogue data, not from this
    // page.
    const vx::TDialog dialog = editor.tab(tab).Dialog;
    request.NPC = dialog.NPC;
    request.NPCName = dialog.NPCName;
    request.Voice = dialog.NPCVoice;
    request.ID = numbers[0];
    request.Strength = numbers[1];
    request.Routines = routines;
    // With random armour ticked, "-1" is passed as the armour text; otherwise the text of the
    // current gender's picker is passed.
    request.Armor = CheckBox33->isChecked() ? QStringLiteral("-1") : (male ? ComboBox6 : ComboBox17)->currentText();
    request.Guild = vx::GuildNone;
    request.BasicRoutOnly = CheckBox6->isChecked();
    request.IsMale = male;
    request.WP = LabeledEdit10->Edit->text();
    request.Intelligent = -1;
    // Looks chosen by hand when their random boxes are unticked.
    request.Picked.UseFace = !CheckBox34->isChecked();
    request.Picked.Face = ComboBox19->currentText();
    // On this page the body picker is not editable, so its index serves directly as the skin kind.
    request.Picked.BodySkinKind = ComboBox18->currentIndex();
    request.Picked.UseHead = !CheckBox35->isChecked();
    request.Picked.Head = ComboBox20->currentText();

    // The shell's stamp and random source go in with the request.
    const vx::NpcScript script = vx::CreateNPC(request, vx::StampOf(shell), shell.random());
    // A refused script is reported through its own message, and nothing is inserted.
    if (script.Refused != vx::NpcRefusal::None) {
        const auto lines = [&shell](int Line, const char* English) { return shell.langOr(Line, English); };
        DialogService::instance().showError(shell.mainWindow(), vx::NpcRefusalMessage(script, lines));
        return;
    }
    // Lines are inserted only when there are some and MayWriteNamesDefinedAlready returns true.
    if (!script.Lines.isEmpty() && MayWriteNamesDefinedAlready(this, script.Lines))
        editor.insertLines(script.Lines);
}

// ---------------------------------------------------------------------------------------
// Gender, armour and looks

void TNpcPage::CheckBox5Change()
{
    // Armour preview, then heads, then faces, so every list and preview follows the new gender.
    const bool male = IsMale();
    ComboBox6->setEnabled(male);
    ComboBox17->setEnabled(!male);
    ComboBox17Change();
    FillHead(male, ComboBox20, Image7);
    ComboBox18Change();
}

void TNpcPage::ComboBox6Change() { ComboBox17Change(); }

void TNpcPage::ComboBox17Change()
{
    const bool male = IsMale();
    SetArmorImage(male, (male ? ComboBox6 : ComboBox17)->currentIndex(), Image5);
}

void TNpcPage::ComboBox18Change() { FillFace(IsMale(), ComboBox18, ComboBox19, Image6); }

void TNpcPage::ComboBox19Change()
{
    // The body index is passed here directly as the face folder, whereas the updater window maps
    // it through FaceFolder.
    ChangeFace(IsMale(), ComboBox18->currentIndex(), ComboBox19->currentIndex(), Image6);
}

void TNpcPage::ComboBox20Change() { ChangeHead(IsMale(), ComboBox20->currentIndex(), Image7); }

// Toggling emits toggled, so a label click runs the same handlers as a click on its box.
void TNpcPage::Label16Click() { CheckBox5->toggle(); }
void TNpcPage::Label17Click() { CheckBox6->toggle(); }
void TNpcPage::Label167Click() { CheckBox33->toggle(); }
void TNpcPage::Label168Click() { CheckBox34->toggle(); }
void TNpcPage::Label169Click() { CheckBox35->toggle(); }

void TNpcPage::Button131Click()
{
    // Opens the generator's help page on the shell's website.
    if (vx::hasShellService())
        OpenOrTell(vx::shellService().mainWindow(), vx::HelpPageAddress(vx::shellService().website(), vx::GeneratorHelpKey));
}

void TNpcPage::FillHead(bool IsMale, QComboBox* ComboBox, TPictureBox* Picture)
{
    {
        // Signals are blocked during the refill, so ComboBox20Change does not run for each
        // intermediate change; the preview is loaded once afterwards.
        const QSignalBlocker quiet(ComboBox);
        ComboBox->clear();
        ComboBox->addItems(vx::HeadsForPicker(IsMale));
        ComboBox->setCurrentIndex(0);
    }
    // On an empty list setCurrentIndex(0) leaves the index at -1, and that -1 goes on to
    // ChangeHead.
    ChangeHead(IsMale, ComboBox->currentIndex(), Picture);
}

// A selected item's index is the skin kind. Typed text is mapped from its texture to a skin kind
// and then to the gender's kind; unknown text gives -1.
int TNpcPage::BodySkinKind(bool IsMale, const QComboBox* ComboBoxBody)
{
    if (ComboBoxBody->currentIndex() >= 0)
        return ComboBoxBody->currentIndex();
    const int kind = vx::SkinKindOfBodyTexture(ComboBoxBody->currentText());
    return kind < 0 ? -1 : vx::SkinKindForGender(IsMale, kind);
}

// Skin kinds above FaceP use FaceN's folder; FaceP and the kinds below it use their own.
int TNpcPage::FaceFolder(int SkinKind) { return SkinKind > vx::FaceP ? vx::FaceN : SkinKind; }

void TNpcPage::FillFace(bool IsMale, QComboBox* ComboBoxBody, QComboBox* ComboBox, TPictureBox* Picture)
{
    const int body = BodySkinKind(IsMale, ComboBoxBody);
    // For an unknown body (-1) the face list is empty and the face index becomes -1.
    const QStringList& faces = body < 0 ? QStringList() : vx::Faces(IsMale, body);
    const int folder = FaceFolder(body);
    {
        const QSignalBlocker quiet(ComboBox);
        // The text is saved before clear, because clear erases the edit text of an editable
        // picker.
        const QString kept = ComboBox->currentText();
        ComboBox->clear();
        ComboBox->addItems(faces);
        ComboBox->setCurrentIndex(ComboBox->count() > 0 ? 0 : -1);
        // Without a list for the body, a face shown as text stays as it stands.
        if (faces.isEmpty() && ComboBox->isEditable())
            ComboBox->setEditText(kept);
    }
    ChangeFace(IsMale, folder, ComboBox->currentIndex(), Picture);
}

// Every preview is resolved from the program folder, the preview kind, the gender, a folder index
// (0 for armour and head) and the item index.
void TNpcPage::SetArmorImage(bool IsMale, int ItemIndex, TPictureBox* Picture)
{
    Picture->LoadPicture(vx::ResolvePreview(vx::programFolder(), vx::Preview::Armor, IsMale, 0, ItemIndex));
}

void TNpcPage::ChangeFace(bool IsMale, int IndexBody, int Index, TPictureBox* Picture)
{
    Picture->LoadPicture(vx::ResolvePreview(vx::programFolder(), vx::Preview::Face, IsMale, IndexBody, Index));
}

void TNpcPage::ChangeHead(bool IsMale, int Index, TPictureBox* Picture)
{
    Picture->LoadPicture(vx::ResolvePreview(vx::programFolder(), vx::Preview::Head, IsMale, 0, Index));
}
