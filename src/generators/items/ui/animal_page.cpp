/*
 * Builds the animal page: a scrolling form whose controls describe one creature, what to write
 * (prototype or instance) and which values to include. ReadForm copies every control into a
 * TCreatureForm, and WriteForm puts back the part that generation fills; the buttons run a read,
 * compute, write cycle through applyNow or createAnimals with the shell's random source. Choosing
 * a kind refills the subtypes, resets both names, reloads the picture and reapplies the table
 * values. Actions return quietly when the shell or editor service is missing. A hidden plain text
 * edit, made on demand over the main window, serves the two developer buttons.
 */
#include "generators/items/ui/animal_page.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "editor/editor_service.h"
#include "generators/items/creature_pictures.h"
#include "generators/items/creature_table_tools.h"
#include "generators/items/ui/generator_page_parts.h"
#include "generators/npc/ui/page_parts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vx;

namespace {

// Language line numbers, each passed to langOr together with the English text given at its call.
constexpr int LineNotANumber = 1206;
constexpr int LineNotInScript = 1208;
// The size the picture is scaled into; its height also fixes the height of Image8.
const QSize PictureBox(220, 150);

// Both ends are included: numbers(1, 26) gives the 26 entries "1" to "26".
QStringList numbers(int From, int To)
{
    QStringList l;
    for (int i = From; i <= To; ++i)
        l << QString::number(i);
    return l;
}

// One entry per scale index, so the combo index equals the scale index that ReadForm and WriteForm
// exchange.
QStringList scaleTexts()
{
    QStringList l;
    for (int i = 0; i < ScaleCount; ++i)
        l << scaleText(i);
    return l;
}

// Moves the tick and the edit into one row container; the edit takes the spare width (stretch 1)
// and the tick sits at the bottom of the row.
QWidget* tickedEdit(QWidget* Parent, QCheckBox* Tick, TLabeledEdit* Edit)
{
    auto* w = new QWidget(Parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    Tick->setParent(w);
    Edit->setParent(w);
    h->addWidget(Tick, 0, Qt::AlignBottom);
    h->addWidget(Edit, 1);
    return w;
}

}  // namespace

TAnimalPage::TAnimalPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet8"));
    QVBoxLayout* v = ScrollingContent(this, QStringLiteral("Panel19"), 4, 6, QStringLiteral("ScrollBox1"));
    // ScrollingContent returns the layout inside the scroll area; its parent widget is the content
    // every control below is parented to.
    QWidget* content = v->parentWidget();

    // What to write.
    ComboBox21 = pageCombo(content, QStringLiteral("ComboBox21"), {QStringLiteral("prototype"), QStringLiteral("instance")});
    BitBtn50 = new QPushButton(QStringLiteral("Create Animal"), content);
    BitBtn50->setObjectName(QStringLiteral("BitBtn50"));
    v->addLayout(row({ComboBox21, BitBtn50}, -2));
    // The count choice, read as CountIndex; the Auto button picks its last entry.
    ComboBox28 = pageCombo(content, QStringLiteral("ComboBox28"), numbers(1, 26));
    ButtonCreatures = new QPushButton(QStringLiteral("Auto"), content);
    ButtonCreatures->setObjectName(QStringLiteral("ButtonCreatures"));
    v->addLayout(row({ComboBox28, ButtonCreatures}, -2));

    // Kind, subtype, picture.
    ComboBox22 = pageCombo(content, QStringLiteral("ComboBox22"), beastNames());
    ComboBox22->setMaxVisibleItems(20);
    // Set before the signals are connected at the end of the constructor, so this does not run
    // ComboBox22Change: the subtype list stays at "Standard" and no picture loads until the kind
    // changes.
    ComboBox22->setCurrentIndex(beastSCAVENGER);
    // The subtypes of the kind chosen: most kinds have the one, and then the wheel, as any
    // other key, has nothing to turn the box to.
    ComboBox27 = pageCombo(content, QStringLiteral("ComboBox27"), {QStringLiteral("Standard")});
    auto* kindGrid = new QGridLayout;
    kindGrid->setHorizontalSpacing(6);
    kindGrid->setVerticalSpacing(3);
    auto* label72 = new QLabel(QStringLiteral("Based on:"), content);
    label72->setObjectName(QStringLiteral("Label72"));
    auto* label79 = new QLabel(QStringLiteral("Subtype:"), content);
    label79->setObjectName(QStringLiteral("Label79"));
    kindGrid->addWidget(label72, 0, 0);
    kindGrid->addWidget(ComboBox22, 0, 1);
    kindGrid->addWidget(label79, 1, 0);
    kindGrid->addWidget(ComboBox27, 1, 1);
    kindGrid->setColumnStretch(1, 1);
    v->addLayout(kindGrid);
    Image8 = new QLabel(content);
    Image8->setObjectName(QStringLiteral("Image8"));
    Image8->setAlignment(Qt::AlignCenter);
    Image8->setFixedHeight(PictureBox.height());
    Image8->setCursor(Qt::PointingHandCursor);
    // The page filters Image8's events so that a left click can show the picture enlarged.
    Image8->installEventFilter(this);
    v->addWidget(Image8);

    // Names, level, strength step.
    LabeledEdit42 = pageEdit(content, QStringLiteral("LabeledEdit42"), QStringLiteral("Proto"), QStringLiteral("Beast01"));
    CheckBox36 = pageCheck(content, QStringLiteral("CheckBox36"));
    CheckBox36->setChecked(true);
    LabeledEdit54 = pageEdit(content, QStringLiteral("LabeledEdit54"), QStringLiteral("Name"), QStringLiteral("Beast01"));
    auto* names = new QGridLayout;
    names->setHorizontalSpacing(6);
    names->addWidget(LabeledEdit42, 0, 0);
    names->addWidget(tickedEdit(content, CheckBox36, LabeledEdit54), 0, 1);
    v->addLayout(names);

    CheckBox52 = pageCheck(content, QStringLiteral("CheckBox52"));
    CheckBox52->setChecked(true);
    ComboBox25 = pageCombo(content, QStringLiteral("ComboBox25"), numbers(0, 20));
    // Both level boxes are editable so a value outside the list can be typed, which is why
    // ReadForm takes their text rather than their index. Index 3 shows "3" here because the list
    // starts at 0; index 2 below also shows "3" because that list starts at 1.
    ComboBox25->setEditable(true);
    ComboBox25->setCurrentIndex(3);
    ComboBox26 = pageCombo(content, QStringLiteral("ComboBox26"), numbers(1, 25));
    ComboBox26->setEditable(true);
    ComboBox26->setCurrentIndex(2);
    CheckBox53 = pageCheck(content, QStringLiteral("CheckBox53"), QStringLiteral("Difficulty"));
    auto* level = new QHBoxLayout;
    level->setSpacing(4);
    level->addWidget(CheckBox52, 0, Qt::AlignBottom);
    level->addWidget(captioned(content, QStringLiteral("Label77"), QStringLiteral("Level"), ComboBox25), 1);
    level->addWidget(captioned(content, QStringLiteral("Label78"), QStringLiteral("Strength"), ComboBox26), 1);
    v->addLayout(level);
    v->addWidget(CheckBox53);

    // Attributes and protections, each with the tick of an instance.
    v->addWidget(separatorLine(content));
    const char* const attributeNames[4][3] = {{"CheckBox37", "LabeledEdit47", "Strength"},
                                              {"CheckBox38", "LabeledEdit48", "Dexterity"},
                                              {"CheckBox39", "LabeledEdit49", "Life"},
                                              {"CheckBox40", "LabeledEdit50", "Mana"}};
    auto* values = new QGridLayout;
    values->setHorizontalSpacing(6);
    values->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        AttributeTicks[i] = pageCheck(content, QLatin1String(attributeNames[i][0]));
        Attributes[i] = pageEdit(content, QLatin1String(attributeNames[i][1]), QLatin1String(attributeNames[i][2]),
                                 QStringLiteral("0"), true);
        AttributeTicks[i]->setChecked(true);
        // Four attributes fill two rows, two per row, at (i / 2, i % 2): Strength (0,0), Dexterity
        // (0,1), Life (1,0), Mana (1,1).
        values->addWidget(tickedEdit(content, AttributeTicks[i], Attributes[i]), i / 2, i % 2);
    }
    const char* const protectionNames[5][3] = {{"CheckBox41", "LabeledEdit43", "Edge"},
                                               {"CheckBox42", "LabeledEdit44", "Point"},
                                               {"CheckBox43", "LabeledEdit45", "Magic"},
                                               {"CheckBox44", "LabeledEdit46", "Fire"},
                                               {"CheckBox45", "LabeledEdit51", "Fly"}};
    for (int i = 0; i < 5; ++i) {
        ProtectionTicks[i] = pageCheck(content, QLatin1String(protectionNames[i][0]));
        Protections[i] = pageEdit(content, QLatin1String(protectionNames[i][1]), QLatin1String(protectionNames[i][2]),
                                  QStringLiteral("0"), true);
        ProtectionTicks[i]->setChecked(true);
        // Protections continue from row 2: Edge (2,0), Point (2,1), Magic (3,0), Fire (3,1), Fly
        // (4,0). ReadForm and WriteForm rely on this array order.
        values->addWidget(tickedEdit(content, ProtectionTicks[i], Protections[i]), 2 + i / 2, i % 2);
    }
    v->addLayout(values);

    // Behaviour.
    v->addWidget(separatorLine(content));
    CheckBox48 = pageCheck(content, QStringLiteral("CheckBox48"));
    CheckBox46 = pageCheck(content, QStringLiteral("CheckBox46"));
    CheckBox46->setChecked(true);
    v->addLayout(row({CheckBox48, CheckBox46,
                      toggleLabel(content, QStringLiteral("Label73"), QStringLiteral("Threaten Before Attack"), CheckBox46)},
                     -1));
    CheckBox49 = pageCheck(content, QStringLiteral("CheckBox49"));
    CheckBox47 = pageCheck(content, QStringLiteral("CheckBox47"));
    v->addLayout(row({CheckBox49, CheckBox47,
                      toggleLabel(content, QStringLiteral("Label74"), QStringLiteral("Follow In Water"), CheckBox47)},
                     -1));
    CheckBox50 = pageCheck(content, QStringLiteral("CheckBox50"));
    ComboBox23 = pageCombo(content, QStringLiteral("ComboBox23"),
                           {QStringLiteral("Short"), QStringLiteral("Medium"), QStringLiteral("Long")});
    auto* label75 = new QLabel(QStringLiteral("Follow Time"), content);
    label75->setObjectName(QStringLiteral("Label75"));
    CheckBox51 = pageCheck(content, QStringLiteral("CheckBox51"));
    ComboBox24 = pageCombo(content, QStringLiteral("ComboBox24"), scaleTexts());
    ComboBox24->setCurrentIndex(ScaleIndexOfOne);
    ComboBox24->setMaxVisibleItems(20);
    auto* label76 = new QLabel(QStringLiteral("Scale"), content);
    label76->setObjectName(QStringLiteral("Label76"));
    auto* behaviour = new QGridLayout;
    behaviour->setHorizontalSpacing(4);
    behaviour->setVerticalSpacing(3);
    behaviour->addWidget(CheckBox50, 0, 0);
    behaviour->addWidget(label75, 0, 1);
    behaviour->addWidget(ComboBox23, 0, 2);
    behaviour->addWidget(CheckBox51, 1, 0);
    behaviour->addWidget(label76, 1, 1);
    behaviour->addWidget(ComboBox24, 1, 2);
    behaviour->setColumnStretch(2, 1);
    v->addLayout(behaviour);

    CheckBox57 = pageCheck(content, QStringLiteral("CheckBox57"));
    auto* label82 = new QLabel(QStringLiteral("Sleep Routine"), content);
    label82->setObjectName(QStringLiteral("Label82"));
    LabeledEdit52 = pageEdit(content, QStringLiteral("LabeledEdit52"), QStringLiteral("Start"), QStringLiteral("22"), true);
    LabeledEdit53 = pageEdit(content, QStringLiteral("LabeledEdit53"), QStringLiteral("End"), QStringLiteral("6"), true);
    v->addLayout(row({CheckBox57, label82}, -1));
    auto* sleep = new QHBoxLayout;
    sleep->setSpacing(6);
    sleep->addSpacing(20);
    sleep->addWidget(LabeledEdit52);
    sleep->addWidget(LabeledEdit53);
    v->addLayout(sleep);

    CheckBox58 = pageCheck(content, QStringLiteral("CheckBox58"));
    CheckBox56 = pageCheck(content, QStringLiteral("CheckBox56"));
    v->addLayout(row({CheckBox58, toggleLabel(content, QStringLiteral("Label83"), QStringLiteral("New visual"), CheckBox58),
                      CheckBox56, toggleLabel(content, QStringLiteral("Label81"), QStringLiteral("All"), CheckBox56)},
                     -1));

    // Values from the table.
    v->addWidget(separatorLine(content));
    CheckBox54 = pageCheck(content, QStringLiteral("CheckBox54"), QStringLiteral("Autogenerate"));
    CheckBox54->setChecked(true);
    CheckBox55 = pageCheck(content, QStringLiteral("CheckBox55"), QStringLiteral("Random Values"));
    CheckBox55->setChecked(true);
    BitBtn26 = new QPushButton(QStringLiteral("Now"), content);
    BitBtn26->setObjectName(QStringLiteral("BitBtn26"));
    v->addWidget(CheckBox54);
    v->addLayout(row({CheckBox55, BitBtn26}, 0));

    ButtonDev1 = new QPushButton(QStringLiteral("Generate Animals Constants"), content);
    ButtonDev1->setObjectName(QStringLiteral("ButtonDev1"));
    // The two developer buttons start hidden.
    ButtonDev1->setVisible(false);
    ButtonDev2 = new QPushButton(QStringLiteral("Read and make"), content);
    ButtonDev2->setObjectName(QStringLiteral("ButtonDev2"));
    ButtonDev2->setVisible(false);
    v->addWidget(ButtonDev1);
    v->addWidget(ButtonDev2);
    v->addStretch(1);

    // Connected last, so the defaults set above run no handlers.
    connect(ComboBox22, &QComboBox::currentIndexChanged, this, &TAnimalPage::ComboBox22Change);
    connect(ComboBox27, &QComboBox::currentIndexChanged, this, &TAnimalPage::ComboBox27Change);
    connect(BitBtn26, &QPushButton::clicked, this, &TAnimalPage::BitBtn26Click);
    connect(BitBtn50, &QPushButton::clicked, this, &TAnimalPage::BitBtn50Click);
    connect(ButtonCreatures, &QPushButton::clicked, this, &TAnimalPage::ButtonCreaturesClick);
    connect(CheckBox56, &QCheckBox::toggled, this, &TAnimalPage::CheckBox56Change);
    connect(ButtonDev1, &QPushButton::clicked, this, &TAnimalPage::ButtonDev1Click);
    connect(ButtonDev2, &QPushButton::clicked, this, &TAnimalPage::ButtonDev2Click);
}

// Values and their ticks go into the form separately; the level and strength step are taken as
// text because their boxes are editable.
TCreatureForm TAnimalPage::ReadForm() const
{
    TCreatureForm f;
    f.OutputType = ComboBox21->currentIndex();
    f.Kind = ComboBox22->currentIndex();
    f.Subtype = ComboBox27->currentIndex();
    f.Proto = LabeledEdit42->Edit->text();
    f.Name = LabeledEdit54->Edit->text();
    f.Level = ComboBox25->currentText();
    f.Step = ComboBox26->currentText();
    f.Strength = Attributes[0]->Edit->text();
    f.Dexterity = Attributes[1]->Edit->text();
    f.Life = Attributes[2]->Edit->text();
    f.Mana = Attributes[3]->Edit->text();
    f.Edge = Protections[0]->Edit->text();
    f.Point = Protections[1]->Edit->text();
    f.Magic = Protections[2]->Edit->text();
    f.Fire = Protections[3]->Edit->text();
    f.Fly = Protections[4]->Edit->text();
    f.Threaten = CheckBox46->isChecked();
    f.FollowInWater = CheckBox47->isChecked();
    f.FollowTime = ComboBox23->currentIndex();
    f.ScaleIndex = ComboBox24->currentIndex();
    f.SleepStart = LabeledEdit52->Edit->text();
    f.SleepEnd = LabeledEdit53->Edit->text();
    f.TickName = CheckBox36->isChecked();
    f.TickLevel = CheckBox52->isChecked();
    f.TickStrength = AttributeTicks[0]->isChecked();
    f.TickDexterity = AttributeTicks[1]->isChecked();
    f.TickLife = AttributeTicks[2]->isChecked();
    f.TickMana = AttributeTicks[3]->isChecked();
    f.TickEdge = ProtectionTicks[0]->isChecked();
    f.TickPoint = ProtectionTicks[1]->isChecked();
    f.TickMagic = ProtectionTicks[2]->isChecked();
    f.TickFire = ProtectionTicks[3]->isChecked();
    f.TickFly = ProtectionTicks[4]->isChecked();
    f.TickThreaten = CheckBox48->isChecked();
    f.TickFollowInWater = CheckBox49->isChecked();
    f.TickFollowTime = CheckBox50->isChecked();
    f.TickScale = CheckBox51->isChecked();
    f.TickSleep = CheckBox57->isChecked();
    f.NewVisual = CheckBox58->isChecked();
    f.Difficulty = CheckBox53->isChecked();
    f.Autogenerate = CheckBox54->isChecked();
    f.RandomValues = CheckBox55->isChecked();
    f.CountIndex = ComboBox28->currentIndex();
    return f;
}

// Writes back only what generation fills: kind, subtype, proto name, most ticks and the count are
// left untouched. The scale index is clamped into 0..ScaleCount - 1, so -1 selects 0.
void TAnimalPage::WriteForm(const TCreatureForm& f)
{
    ComboBox21->setCurrentIndex(f.OutputType);
    LabeledEdit54->Edit->setText(f.Name);
    ComboBox25->setCurrentText(f.Level);
    ComboBox26->setCurrentText(f.Step);
    const QString* const values[] = {&f.Strength, &f.Dexterity, &f.Life, &f.Mana};
    for (int i = 0; i < 4; ++i)
        Attributes[i]->Edit->setText(*values[i]);
    const QString* const protections[] = {&f.Edge, &f.Point, &f.Magic, &f.Fire, &f.Fly};
    for (int i = 0; i < 5; ++i)
        Protections[i]->Edit->setText(*protections[i]);
    CheckBox46->setChecked(f.Threaten);
    CheckBox47->setChecked(f.FollowInWater);
    ComboBox23->setCurrentIndex(f.FollowTime);
    ComboBox24->setCurrentIndex(qBound(0, f.ScaleIndex, ScaleCount - 1));
    CheckBox51->setChecked(f.TickScale);
    LabeledEdit52->Edit->setText(f.SleepStart);
    LabeledEdit53->Edit->setText(f.SleepEnd);
    CheckBox54->setChecked(f.Autogenerate);
}

void TAnimalPage::ComboBox22Change()
{
    const int kind = ComboBox22->currentIndex();
    {
        // Blocks ComboBox27's signals while it is refilled, so clearing and adding items do not
        // run ComboBox27Change on a half-filled list; it is called once explicitly below instead.
        const QSignalBlocker quiet(ComboBox27);
        ComboBox27->clear();
        ComboBox27->addItems(creatureSubtypes(kind));
        ComboBox27->setCurrentIndex(0);
    }
    // Both the proto and the name are reset to the beast name, replacing whatever was typed there.
    LabeledEdit42->Edit->setText(beastName(kind));
    LabeledEdit54->Edit->setText(beastName(kind));
    ComboBox27Change();
    // Reapplies the table values for the new kind; BitBtn26Click does nothing without the shell
    // service.
    BitBtn26Click();
}

void TAnimalPage::ComboBox27Change()
{
    // Without the shell service the picture folder is taken relative to the working directory.
    const QString folder = (hasShellService() ? shellService().programFolder() : QString()) + CreaturePictureFolder;
    QString path = folder + creaturePictureName(ComboBox22->currentIndex(), ComboBox27->currentIndex());
    // A subtype with no picture of its own falls back to the shared fallback picture.
    if (!QFileInfo(path).isFile())
        path = folder + CreatureFallbackPicture;
    // If neither file exists, or the image fails to load, picture_ is null, the path is cleared
    // and ShowPicture blanks the label.
    picture_ = QFileInfo(path).isFile() ? QImage(path) : QImage();
    picturePath_ = picture_.isNull() ? QString() : path;
    ShowPicture();
}

void TAnimalPage::ShowPicture()
{
    if (picture_.isNull()) {
        Image8->clear();
        return;
    }
    // Scaled fresh from picture_ each time, so the enlarged view still gets the picture at full
    // size.
    Image8->setPixmap(QPixmap::fromImage(picture_).scaled(PictureBox, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TAnimalPage::eventFilter(QObject* watched, QEvent* event)
{
    // Any left-button release on the picture is consumed, even with no picture or shell; every
    // other event passes on.
    if (watched == Image8 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (!picture_.isNull() && hasShellService())
            shellService().showEnlargedPicture(picture_);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TAnimalPage::BitBtn26Click()
{
    if (!hasShellService())
        return;
    // applyNow computes the table values from the current form and the random source, and
    // WriteForm shows the result.
    WriteForm(applyNow(ReadForm(), shellService().random()));
}

void TAnimalPage::BitBtn50Click()
{
    // Needs an open editor tab to insert the lines into.
    if (!hasShellService() || !hasEditorService() || editorService().activeTab() < 0)
        return;
    const CreatureRun run = createAnimals(ReadForm(), shellService().random(), StampOf(shellService()));
    // The returned form is written back even when a problem is reported, so generated values show
    // before the refusal.
    WriteForm(run.Form);
    if (!run.Problem.isNull()) {
        // Problem.Field is an object name, looked up first as a labeled edit and then as a combo
        // box.
        TLabeledEdit* edit = findChild<TLabeledEdit*>(run.Problem.Field);
        QString reason = shellService().langOr(LineNotANumber, "Please enter a whole number here.");
        // For a list box the typed text is appended to the whole-number message; for an edit a
        // clash, a non-script name or a refused quote in the name edit replace that message, in
        // this order.
        if (!edit) {
            // A list box with its own text (level, strength step).
            if (auto* box = findChild<QComboBox*>(run.Problem.Field)) {
                reason += QStringLiteral("\n\n") + box->currentText();
                box->setFocus();
            }
        } else if (!run.Problem.Clash.isEmpty()) {
            reason = shellService().langOr(LineNameDefinedTwice, NameDefinedTwiceEnglish);
            reason.replace(QStringLiteral("%1"), run.Problem.Clash);
        } else if (run.Problem.NotAName) {
            reason = NotAScriptNameMessage(vx::langOr,
                                           run.Problem.Name.isEmpty() ? edit->Edit->text() : run.Problem.Name);
        } else if (run.Problem.Field == QLatin1String("LabeledEdit54")) {
            reason = shellService().langOr(LineQuoteRefused, QuoteRefusedEnglish);
        }
        refuseField(this, edit, reason);
        return;
    }
    // When some names exist already the user is asked first; declining inserts nothing.
    if (!MayWriteNamesDefinedAlready(this, run.Lines))
        return;
    editorService().insertLines(run.Lines);
}

void TAnimalPage::ButtonCreaturesClick()
{
    ComboBox21->setCurrentIndex(TypePrototype);
    ComboBox28->setCurrentIndex(ComboBox28->count() - 1);
    ComboBox26->setCurrentText(QStringLiteral("-5"));
    CheckBox53->setChecked(true);
    CheckBox52->setChecked(true);
    for (QCheckBox* b : AttributeTicks)
        b->setChecked(true);
    for (QCheckBox* b : ProtectionTicks)
        b->setChecked(true);
    CheckBox55->setChecked(true);
    CheckBox54->setChecked(true);
    for (QCheckBox* b : {CheckBox48, CheckBox49, CheckBox50, CheckBox57})
        b->setChecked(false);
    BitBtn50Click();
}

void TAnimalPage::CheckBox56Change()
{
    // "All" sets the name, level, attribute, protection, threaten, water and follow-time ticks;
    // the scale and sleep ticks are left as they are.
    const bool on = CheckBox56->isChecked();
    CheckBox36->setChecked(on);
    CheckBox52->setChecked(on);
    for (QCheckBox* b : AttributeTicks)
        b->setChecked(on);
    for (QCheckBox* b : ProtectionTicks)
        b->setChecked(on);
    for (QCheckBox* b : {CheckBox48, CheckBox49, CheckBox50})
        b->setChecked(on);
}

QPlainTextEdit* TAnimalPage::Memo2()
{
    // Made once, parented to the main window when the shell has one so it can lie over the editor
    // area, and kept hidden until ShowMemo2.
    if (!memo2_) {
        QWidget* host = hasShellService() && shellService().mainWindow() ? shellService().mainWindow() : window();
        memo2_ = new QPlainTextEdit(host);
        memo2_->setObjectName(QStringLiteral("Memo2"));
        memo2_->setVisible(false);
    }
    return memo2_;
}

void TAnimalPage::ShowMemo2()
{
    QPlainTextEdit* memo = Memo2();
    QWidget* host = memo->parentWidget();
    // Over the editor area when the main window has one.
    QRect area = host->rect().adjusted(width(), 0, 0, -20);
    if (auto* editors = host->findChild<QWidget*>(QStringLiteral("PageControl1")))
        area = QRect(editors->mapTo(host, QPoint(0, 0)), editors->size());
    memo->setGeometry(area);
    memo->clear();
    memo->show();
    memo->raise();
}

void TAnimalPage::ButtonDev1Click()
{
    QPlainTextEdit* memo = Memo2();
    // Works in two clicks: the first shows the memo filled from the clipboard for editing; the
    // second turns its lines into constant lines, copies them to the clipboard and hides it.
    if (memo->isHidden()) {
        ShowMemo2();
        memo->setPlainText(QGuiApplication::clipboard()->text());
        return;
    }
    const QStringList lines = beastConstantLines(memo->toPlainText().split(u'\n'));
    memo->setPlainText(lines.join(u'\n'));
    QGuiApplication::clipboard()->setText(memo->toPlainText());
    memo->hide();
}

void TAnimalPage::ButtonDev2Click()
{
    if (!hasEditorService() || editorService().activeTab() < 0)
        return;
    QPlainTextEdit* memo = Memo2();
    ShowMemo2();
    // Parses the active tab's text through the memo; a key that is missing or not a number is
    // reported and nothing is copied.
    memo->setPlainText(editorService().tabText(editorService().activeTab()));
    const CreatureRowResult row = creatureTableRow(memo->toPlainText());
    memo->hide();
    if (!row.MissingKey.isEmpty()) {
        DialogService::instance().inform(
            this, shellService().langOr(LineNotInScript, "Not found in the script, or not a number:") +
                      QStringLiteral(" ") + row.MissingKey);
        return;
    }
    memo->setPlainText(row.Row);
    // On success the table row goes to the clipboard.
    QGuiApplication::clipboard()->setText(row.Row);
}
