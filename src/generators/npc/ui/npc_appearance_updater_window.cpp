/*
 * A window that reads the looks call of the active tab into pickers like those of the NPC page,
 * and writes them back. It uses TNpcPage's static helpers for the head and face lists and the
 * preview pictures. Reading goes findCall → ReadNpcLooks → putWord into each picker → that
 * picker's Change handler, in a fixed order, then stores baseline_. Writing compares the pickers
 * with baseline_ (or with the call's own values), checks the result with writable, and applies one
 * text edit through the editor service. Each time the window is shown, the parts whose keep box is
 * unticked get new random looks.
 */
#include "generators/npc/ui/npc_appearance_updater_window.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "editor/editor_service.h"
#include "generators/npc/dialogue_code.h"
#include "generators/npc/generated_code.h"
#include "generators/npc/npc_looks.h"
#include "generators/npc/npc_script.h"
#include "generators/npc/ui/npc_page.h"
#include "generators/npc/ui/page_parts.h"
#include "generators/npc/ui/preview_pictures.h"
#include "platform/random_source.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Language lines for findCall's two messages; vx::langOr is given each one together with its
// English text.
enum : int {
    LineNoCall = 1228,
    LineWrongArguments = 1229,
};

// Unlike the page's combo boxes these are editable, and NoInsert means a typed word never becomes
// an item.
QComboBox* picker(QWidget* parent, const char* name, const QStringList& items = {})
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // A word of the script that is no item is shown as it is.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setMaxVisibleItems(20);
    c->setMinimumContentsLength(16);
    return c;
}

// Puts a word into a picker: its item when it has one, else the word without a selection.
void putWord(QComboBox* Box, const QString& Word)
{
    // Signals are blocked, so no Change handler runs here; each caller calls the handler it needs,
    // in the order it needs.
    const QSignalBlocker quiet(Box);
    const int i = Box->findText(Word, Qt::MatchExactly);
    // A word with no item gives index -1, which clears the selection; for example "-1" as armour
    // is then shown as edit text only.
    Box->setCurrentIndex(i);
    if (i < 0)
        Box->setEditText(Word);
}

}  // namespace

TForm26::TForm26(QWidget* parent)
    : TToolWindow(QStringLiteral("Form26"), QStringLiteral("NPC Appearance Updater"), parent)
{
    // Builds a check box and its label, which toggles the box when clicked, and returns them as
    // one row widget.
    auto pair = [this](QCheckBox*& box, const char* boxName, const char* labelName, const char* text,
                              bool checked) {
        box = Named(new QCheckBox(this), boxName);
        box->setChecked(checked);
        auto* l = Named(new QLabel(QLatin1String(text), this), labelName);
        BindLabelToggle(l, box);
        return CheckPair(this, box, l);
    };

    auto* v = new QVBoxLayout(this);
    v->setSpacing(8);
    auto* actions = new QHBoxLayout;
    BitBtn2 = Named(new QPushButton(QStringLiteral("Read Actual File"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Write Actual File"), this), "BitBtn3");
    actions->addWidget(BitBtn2);
    actions->addWidget(BitBtn3);
    v->addLayout(actions);
    auto* clip = new QHBoxLayout;
    clip->addWidget(pair(CheckBox2, "CheckBox2", "Label2", "Copy To Clipboard Only", false));
    clip->addWidget(pair(CheckBox3, "CheckBox3", "Label3", "One Line", false));
    v->addLayout(clip);
    v->addWidget(pair(CheckBox5, "CheckBox5", "Label16", "Male", true));

    // Each look: its title and keep box, then the picture beside its pickers.
    const auto look = [&](const char* titleName, const char* title, QWidget* keep, TPictureBox* picture,
                          std::initializer_list<QComboBox*> pickers) {
        auto* t = Named(new QLabel(QLatin1String(title), this), titleName);
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
        LookSection(v, t, keep, picture, pickers);
    };
    ComboBox6 = picker(this, "ComboBox6", vx::Armors(true));
    ComboBox6->setCurrentIndex(vx::DefaultMaleArmor);
    ComboBox17 = picker(this, "ComboBox17", vx::Armors(false));
    ComboBox17->setCurrentIndex(vx::DefaultFemaleArmor);
    // CheckBox5 (male) starts ticked, so only the male armour picker is enabled, as in
    // CheckBox5Change.
    ComboBox17->setEnabled(false);
    Image5 = new TPictureBox(QStringLiteral("Image5"), this);
    look("Label68", "Armor:", pair(CheckBox4, "CheckBox4", "Label4", "Fix Type By Random", false), Image5,
         {ComboBox6, ComboBox17});
    ComboBox18 = picker(this, "ComboBox18", vx::BodyPickerItems());
    ComboBox18->setCurrentIndex(vx::DefaultBodyPicker);
    ComboBox19 = picker(this, "ComboBox19");
    Image6 = new TPictureBox(QStringLiteral("Image6"), this);
    // The face section has two keep boxes: CheckBox8 keeps the body texture and CheckBox6 keeps
    // the face.
    auto* keepBodyAndFace = new QWidget(this);
    auto* kb = new QHBoxLayout(keepBodyAndFace);
    kb->setContentsMargins(0, 0, 0, 0);
    kb->addWidget(pair(CheckBox8, "CheckBox8", "Label7", "Fix Color By Random", false));
    kb->addWidget(pair(CheckBox6, "CheckBox6", "Label5", "Fix Type By Random", false));
    look("Label69", "Face:", keepBodyAndFace, Image6, {ComboBox18, ComboBox19});
    ComboBox20 = picker(this, "ComboBox20");
    Image7 = new TPictureBox(QStringLiteral("Image7"), this);
    look("Label70", "Head:", pair(CheckBox7, "CheckBox7", "Label6", "Fix Type By Random", false), Image7, {ComboBox20});

    BitBtn4 = Named(new QPushButton(QStringLiteral("Random"), this), "BitBtn4");
    v->addWidget(BitBtn4);
    v->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pair(CheckBox1, "CheckBox1", "Label1", "Top", false));
    bottom->addStretch();
    BitBtn1 = Named(new QPushButton(QStringLiteral("Close"), this), "BitBtn1");
    bottom->addWidget(BitBtn1);
    v->addLayout(bottom);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        b->setAutoDefault(false);

    // Memo1 is never shown; BitBtn3Click uses it only to hold the text it copies to the clipboard.
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->hide();

    connect(BitBtn1, &QPushButton::clicked, this, &TForm26::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm26::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm26::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm26::BitBtn4Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm26::CheckBox1Change);
    connect(CheckBox5, &QCheckBox::toggled, this, &TForm26::CheckBox5Change);
    connect(ComboBox6, &QComboBox::currentIndexChanged, this, &TForm26::ComboBox6Change);
    connect(ComboBox17, &QComboBox::currentIndexChanged, this, &TForm26::ComboBox17Change);
    connect(ComboBox18, &QComboBox::currentIndexChanged, this, &TForm26::ComboBox18Change);
    connect(ComboBox19, &QComboBox::currentIndexChanged, this, &TForm26::ComboBox19Change);
    connect(ComboBox20, &QComboBox::currentIndexChanged, this, &TForm26::ComboBox20Change);

    // The first previews and lists: the armour preview, then heads, then faces of the default body
    // picker, all for the male gender CheckBox5 starts with.
    ComboBox17Change();
    TNpcPage::FillHead(male(), ComboBox20, Image7);
    TNpcPage::FillFace(male(), ComboBox18, ComboBox19, Image6);
    resize(440, 560);
}

bool TForm26::male() const { return CheckBox5->isChecked(); }

QComboBox* TForm26::armorBox() const { return male() ? ComboBox6 : ComboBox17; }

// The armour comes from whichever of the two armour pickers matches the gender.
vx::NpcLooks TForm26::Looks() const
{
    // The body picker names a skin kind: the texture is the one of the NPC's gender, as on the
    // NPC page.
    return {male(), ComboBox20->currentText(), ComboBox19->currentText(),
            vx::BodyTextureOfPicker(male(), ComboBox18->currentText()), armorBox()->currentText()};
}

bool TForm26::findCall(int& Tab, QString& Text, vx::NpcVisualCall& Call)
{
    // Without an editor service or an active tab, Tab is -1 and Text is empty, and the call is
    // looked for in that empty text.
    Tab = vx::hasEditorService() ? vx::editorService().activeTab() : -1;
    Text = Tab >= 0 ? vx::editorService().tabText(Tab) : QString();
    Call = vx::FindNpcVisualCall(Text);
    if (Call.ok())
        return true;
    // WrongArguments gets its own message; every other error gets the no-call message.
    DialogService::instance().inform(
        this, Call.Error == vx::NpcVisualCall::WrongArguments
                  ? vx::langOr(LineWrongArguments, "The first B_SetNpcVisual call of the active tab does not have six "
                                             "arguments; nothing was read or changed.")
                  : vx::langOr(LineNoCall, "The active tab holds no B_SetNpcVisual call; nothing was read or changed."));
    return false;
}

void TForm26::BitBtn1Click() { close(); }

void TForm26::BitBtn2Click()
{
    int tab = -1;
    QString text;
    vx::NpcVisualCall call;
    if (!findCall(tab, text, call))
        return;
    const vx::NpcLooks l = vx::ReadNpcLooks(text, call);
    // Gender goes first: setChecked emits toggled, which runs CheckBox5Change and refills the
    // lists that the words below are put into.
    if (CheckBox5->isChecked() != l.Male)
        CheckBox5->setChecked(l.Male);  // refills the heads and faces of the gender
    putWord(armorBox(), l.Armor);
    ComboBox17Change();
    // A body texture of either gender selects its skin kind.
    const int body = vx::BodyPickerIndex(l.BodyTex);
    // A texture with no picker item is shown as its raw text.
    putWord(ComboBox18, body >= 0 ? ComboBox18->itemText(body) : l.BodyTex);
    ComboBox18Change();
    // The face is put only after ComboBox18Change, because refilling the face list resets the face
    // picker to its first item.
    putWord(ComboBox19, l.Face);
    ComboBox19Change();
    putWord(ComboBox20, l.Head);
    ComboBox20Change();
    // Shown is read back from the pickers and can differ from l, for example when a body texture
    // is shown as a skin-kind item that stands for the gender's own texture.
    baseline_ = Baseline{tab, l, Looks()};
}

void TForm26::BitBtn3Click()
{
    const vx::NpcLooks l = Looks();
    // Clipboard only: with no Before, every part is checked, and the lines are joined with
    // newlines (one line when CheckBox3 is ticked).
    if (CheckBox2->isChecked()) {
        if (!writable(l, nullptr))
            return;
        Memo1->setPlainText(vx::NpcVisualCallLines(l, CheckBox3->isChecked()).join(QLatin1Char('\n')));
        Memo1->selectAll();
        QApplication::clipboard()->setText(Memo1->toPlainText());
        return;
    }
    int tab = -1;
    QString text;
    vx::NpcVisualCall call;
    if (!findCall(tab, text, call))
        return;
    // What the pickers showed for this very call counts as unchanged; for a call the window
    // has not read, the call's own values do.
    const vx::NpcLooks inText = vx::ReadNpcLooks(text, call);
    // The baseline counts only when the same tab's call still reads exactly as it did. A part left
    // alone then equals Shown, so it is not written and its text stays as it stood.
    const bool same = baseline_ && baseline_->Tab == tab && baseline_->InText == inText;
    const vx::NpcLooks& before = same ? baseline_->Shown : inText;
    if (!writable(l, &before))
        return;
    const vx::TextEdit edit = vx::RewriteNpcLooks(text, call, l, before);
    // The editor is changed only when the edit really changes text, and the tab is read again
    // afterwards so that the new baseline describes what now stands there.
    if (text.mid(edit.Start, edit.Length) != edit.Text) {
        vx::editorService().replaceTabRange(tab, int(edit.Start), int(edit.Length), edit.Text);
        text = vx::editorService().tabText(tab);
    }
    // Shown becomes l, the looks just written.
    baseline_ = Baseline{tab, vx::ReadNpcLooks(text, vx::FindNpcVisualCall(text)), l};
}

// Face, body texture and armour are checked through member pointers. The head is a quoted string,
// so it is checked only for whether it fits in a script string.
bool TForm26::writable(const vx::NpcLooks& Looks, const vx::NpcLooks* Before)
{
    // The pickers take typed words: what is written must stay a call the compiler reads (a
    // name, or a number such as -1 for no armour). A look that is not written (it is as it
    // was) keeps its text as it stands.
    for (const QString vx::NpcLooks::*part : {&vx::NpcLooks::Face, &vx::NpcLooks::BodyTex, &vx::NpcLooks::Armor}) {
        const QString& name = Looks.*part;
        if ((!Before || Before->*part != name) && !vx::IsScriptName(name) && !vx::CounterValue(name)) {
            DialogService::instance().inform(
                this, vx::NotAScriptNameMessage(vx::langOr, name));
            return false;
        }
    }
    if ((!Before || Before->Head != Looks.Head) && !vx::FitsInScriptString(Looks.Head)) {
        DialogService::instance().inform(this, vx::langOr(vx::LineQuoteRefused, vx::QuoteRefusedEnglish));
        return false;
    }
    return true;
}

void TForm26::randomCombo(QComboBox* Box)
{
    // An empty picker or a missing shell service leaves the picker as it is.
    if (Box->count() == 0 || !vx::hasShellService())
        return;
    const int n = Box->count();
    // The draw is clamped into 0..n-1; with 5 items, i is always between 0 and 4.
    const int i = qBound(0, vx::shellService().random().next(n), n - 1);
    const QSignalBlocker quiet(Box);
    Box->setCurrentIndex(i);
}

// Body comes before face: ComboBox18Change refills the face list, so the face is then drawn from
// the new body's faces.
void TForm26::BitBtn4Click()
{
    if (!CheckBox4->isChecked()) {
        randomCombo(armorBox());
        ComboBox17Change();
    }
    if (!CheckBox8->isChecked()) {
        randomCombo(ComboBox18);
        ComboBox18Change();  // the faces of the new body texture
    }
    if (!CheckBox6->isChecked()) {
        randomCombo(ComboBox19);
        ComboBox19Change();
    }
    if (!CheckBox7->isChecked()) {
        randomCombo(ComboBox20);
        ComboBox20Change();
    }
}

void TForm26::CheckBox1Change()
{
    // Passes the box's new state to TopBoxChanged together with this window's StayOnTop setting.
    if (vx::hasShellService())
        TopBoxChanged(vx::shellService().settings().StayOnTop.NPCAppearanceUpdater, CheckBox1->isChecked());
}

void TForm26::CheckBox5Change()
{
    // Only the armour picker of the current gender is enabled, and armorBox reads that same one.
    ComboBox6->setEnabled(male());
    ComboBox17->setEnabled(!male());
    ComboBox17Change();
    TNpcPage::FillHead(male(), ComboBox20, Image7);
    // A body texture the picker does not list follows the gender by its skin kind, as the
    // items do (BodyTex_T and BodyTexBabe_F; BodyTexBabe_S becomes BodyTex_N for a man).
    if (ComboBox18->currentIndex() < 0) {
        const QString body = vx::BodyTextureForGender(male(), ComboBox18->currentText());
        const int item = vx::BodyPickerIndex(body);
        // The item is chosen only when its texture for this gender is exactly the converted
        // texture; otherwise the converted text is shown.
        putWord(ComboBox18, item >= 0 && vx::BodyTexture(male(), item) == body ? ComboBox18->itemText(item) : body);
    }
    // Faces are refilled for the new gender and body.
    ComboBox18Change();
}

void TForm26::ComboBox6Change() { ComboBox17Change(); }

void TForm26::ComboBox17Change() { TNpcPage::SetArmorImage(male(), armorBox()->currentIndex(), Image5); }

void TForm26::ComboBox18Change() { TNpcPage::FillFace(male(), ComboBox18, ComboBox19, Image6); }

void TForm26::ComboBox19Change()
{
    // The face folder goes through BodySkinKind, so typed body text with index -1 still finds a
    // folder when its texture is known.
    TNpcPage::ChangeFace(male(), TNpcPage::FaceFolder(TNpcPage::BodySkinKind(male(), ComboBox18)),
                         ComboBox19->currentIndex(), Image6);
}

void TForm26::ComboBox20Change() { TNpcPage::ChangeHead(male(), ComboBox20->currentIndex(), Image7); }

void TForm26::FormShow()
{
    // Lists of kept parts are not refilled, so what they show survives hiding and showing the
    // window.
    ComboBox17Change();
    // Kept parts keep what they hold; the others start afresh and are drawn anew.
    if (!CheckBox7->isChecked())
        TNpcPage::FillHead(male(), ComboBox20, Image7);
    if (!CheckBox6->isChecked())
        TNpcPage::FillFace(male(), ComboBox18, ComboBox19, Image6);
    // Ends with a draw, so every part not kept gets new random looks each time the window is
    // shown.
    BitBtn4Click();
}

void TForm26::showEvent(QShowEvent* event)
{
    // The base class handles the event first, then the window is filled.
    TToolWindow::showEvent(event);
    FormShow();
}
