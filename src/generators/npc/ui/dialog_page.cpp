/*
 * Builds the scrolling Dialog page and turns its clicks into dialogue script code for the editor's
 * active tab. Each writing button reads a snapshot of the page through Fields() and the tab's
 * dialogue context, and hands them to a vx generator. apply() then checks the result against names
 * the tab already defines. On success it inserts the lines and writes the returned page values
 * back into the fields; on a refusal it shows the matching message instead. The note and settings
 * buttons only emit signals, the preset buttons fill in fields, and the captions next to the check
 * boxes toggle their boxes.
 */
#include "generators/npc/ui/dialog_page.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/flow_bar.h"
#include "app/ui/link_label.h"
#include "editor/editor_service.h"
#include "generators/npc/generated_code.h"
#include "generators/npc/ui/page_parts.h"
#include "platform/shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

// The question of a Dialog Start whose names the tab holds already.
constexpr int LineDenotionTaken = 1112;

// A push button that gives up width in a narrow panel: a caption that does not fit is cut
// short with an ellipsis and shown whole as the button's tip.
class TFitButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Caps the minimum width at 36 px whatever the caption needs, so a narrow panel can squeeze
    // the button; a caption needing 120 px still reports a 36 px minimum, and paintEvent then
    // shortens the text to fit.
    QSize minimumSizeHint() const override
    {
        QSize s = QPushButton::minimumSizeHint();
        s.setWidth(qMin(s.width(), 36));
        return s;
    }

protected:
    // Draws a copy of the style option, so text() itself is never changed and the full caption
    // comes back once the button is wide again.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Room for text is the contents rectangle minus the style's button margin: with contents
        // 80 px wide and a 6 px margin, a caption 100 px wide is elided to fit 74 px.
        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const int textRoom = contents.width() - style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
        if (fontMetrics().horizontalAdvance(text()) > textRoom)
            option.text = fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, textRoom));
        // The tip holds the whole caption only while it is cut short; an empty tip clears one left
        // over from a narrower width.
        const QString tip = option.text == text() ? QString() : text();
        // Set only on a change, since setting a tip on every paint would do needless work inside a
        // paint event.
        if (toolTip() != tip)
            setToolTip(tip);
        p.drawControl(QStyle::CE_PushButton, option);
    }
};

// Creates each page button under its object name; autoDefault is off so the button does not become
// a dialog's default button and take Enter presses.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new TFitButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A narrow button of a preset.
QPushButton* presetButton(QWidget* parent, const char* name, const QString& text)
{
    // NoFocus keeps the keyboard focus in the field being edited when a preset is clicked, and the
    // fixed size policy keeps these small buttons from stretching in their rows.
    QPushButton* b = button(parent, name, text);
    b->setProperty("smallButton", true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

// The Ignored horizontal policy lets the list shrink below its longest item in a narrow panel,
// while at least six characters stay visible; the first item is selected at the start.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(0);
    c->setMaxVisibleItems(20);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return c;
}

// A check box with its label.
QHBoxLayout* pair(QCheckBox* b, QLabel* l)
{
    // Three pixels between box and caption keep them visibly paired.
    auto* h = new QHBoxLayout;
    h->setSpacing(3);
    h->addWidget(b);
    h->addWidget(l);
    return h;
}

// Two widgets sharing a row equally.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    // A stretch factor of 1 on every widget splits the row's width equally among them.
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    for (QWidget* w : widgets)
        h->addWidget(w, 1);
    return h;
}

// A horizontal line that separates the page's sections.
QFrame* rule(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet(QStringLiteral("color: #3a3d42;"));
    return f;
}

}  // namespace

TDialogPage::TDialogPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DialogPage"));
    // ScrollingContent returns the layout of the inner content widget, so every control below is
    // parented to that widget rather than to the page itself.
    QVBoxLayout* v = ScrollingContent(this, QStringLiteral("DialogPageContent"), 5);
    QWidget* content = v->parentWidget();

    // Notes, exit dialogue and the dialogue context.
    Button10 = button(content, "Button10", QStringLiteral("Upper Note"));
    Button11 = button(content, "Button11", QStringLiteral("Note"));
    Button6 = button(content, "Button6", QStringLiteral("End Dialog"));
    Button12 = button(content, "Button12", QStringLiteral("Dialog Settings"));
    v->addLayout(row({Button10, Button11}));
    v->addLayout(row({Button6, Button12}));
    v->addWidget(rule(content));

    // A new dialogue.
    LabeledEdit1 = PageField(content, "LabeledEdit1", QStringLiteral("Dialog Denotion:"), QStringLiteral("New"), false);
    v->addWidget(LabeledEdit1);
    LabeledEdit3 = PageField(content, "LabeledEdit3", QStringLiteral("Dialog Importance:"), QStringLiteral("100"), true);
    Button100 = presetButton(content, "Button100", QStringLiteral("Quest"));
    Button101 = presetButton(content, "Button101", QStringLiteral("Normal"));
    auto* importance = new QHBoxLayout;
    importance->setSpacing(4);
    importance->addWidget(LabeledEdit3, 1);
    importance->addWidget(Button100, 0, Qt::AlignBottom);
    importance->addWidget(Button101, 0, Qt::AlignBottom);
    v->addLayout(importance);
    CheckBox1 = PageCheckBox(content, QStringLiteral("CheckBox1"), false);
    Label12 = ToggleLabel(content, QStringLiteral("Label12"), QStringLiteral("Permanent"));
    CheckBox2 = PageCheckBox(content, QStringLiteral("CheckBox2"), false);
    Label13 = ToggleLabel(content, QStringLiteral("Label13"), QStringLiteral("Important"));
    CheckBox3 = PageCheckBox(content, QStringLiteral("CheckBox3"), false);
    Label14 = ToggleLabel(content, QStringLiteral("Label14"), QStringLiteral("Trade"));
    // The three boxes wrap onto a second row where their captions are long.
    auto* boxes = new QWidget(content);
    auto* boxesFlow = new TFlowLayout(boxes);
    for (const auto& [box, label] : {std::pair{CheckBox1, Label12}, std::pair{CheckBox2, Label13},
                                     std::pair{CheckBox3, Label14}}) {
        // Each box and its caption share one cell with an 8 px right margin, so the flow layout
        // wraps them as a unit and never separates a box from its label.
        auto* cell = new QWidget(boxes);
        QHBoxLayout* h = pair(box, label);
        h->setContentsMargins(0, 0, 8, 0);
        cell->setLayout(h);
        boxesFlow->addWidget(cell);
    }
    v->addWidget(boxes);
    Label11 = new QLabel(QStringLiteral("Conditions:"), content);
    Label11->setObjectName(QStringLiteral("Label11"));
    v->addWidget(Label11);
    ComboBox2 = list(content, "ComboBox2", vx::ConditionListTexts());
    Button103 = button(content, "Button103", QStringLiteral("Add"));
    Button103->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* conditions = new QHBoxLayout;
    conditions->setSpacing(4);
    conditions->addWidget(ComboBox2, 1);
    conditions->addWidget(Button103);
    v->addLayout(conditions);
    Button7 = button(content, "Button7", QStringLiteral("Dialog Start"));
    v->addWidget(Button7);
    v->addWidget(rule(content));

    // Spoken lines and statements.
    LabeledEdit2 = PageField(content, "LabeledEdit2", QStringLiteral("Increment:"), QStringLiteral("1"), true);
    // The increment field is kept narrow because it holds a short number.
    LabeledEdit2->Edit->setMaximumWidth(64);
    Button17 = button(content, "Button17", QStringLiteral("Hero Talks"));
    Button18 = button(content, "Button18", QStringLiteral("NPC Talks"));
    v->addWidget(LabeledEdit2);
    v->addLayout(row({Button17, Button18}));
    ComboBox1 = list(content, "ComboBox1", vx::StatementListTexts());
    Button102 = button(content, "Button102", QStringLiteral("Add"));
    Button102->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* statements = new QHBoxLayout;
    statements->setSpacing(4);
    statements->addWidget(ComboBox1, 1);
    statements->addWidget(Button102);
    v->addLayout(statements);
    Button8 = button(content, "Button8", QStringLiteral("Dialog End"));
    v->addWidget(Button8);
    v->addWidget(rule(content));

    // Choices.
    LabeledEdit4 = PageField(content, "LabeledEdit4", QString(), QStringLiteral("3"), true);
    // The choice count has no caption of its own; its preset buttons 2 to 5 stand beside it.
    LabeledEdit4->EditLabel->hide();
    LabeledEdit4->Edit->setMaximumWidth(40);
    Button105 = presetButton(content, "Button105", QStringLiteral("2"));
    Button106 = presetButton(content, "Button106", QStringLiteral("3"));
    Button107 = presetButton(content, "Button107", QStringLiteral("4"));
    Button108 = presetButton(content, "Button108", QStringLiteral("5"));
    CheckBox4 = PageCheckBox(content, QStringLiteral("CheckBox4"), false);
    Label15 = ToggleLabel(content, QStringLiteral("Label15"), QStringLiteral("All pos."));
    auto* choices = new QHBoxLayout;
    choices->setSpacing(3);
    choices->addWidget(LabeledEdit4);
    for (QPushButton* b : {Button105, Button106, Button107, Button108})
        choices->addWidget(b);
    choices->addStretch();
    choices->addLayout(pair(CheckBox4, Label15));
    v->addLayout(choices);
    Button120 = button(content, "Button120", QStringLiteral("Dialog Option End"));
    v->addWidget(Button120);
    v->addWidget(rule(content));

    // Diary.
    LabeledEdit5 = PageField(content, "LabeledEdit5", QStringLiteral("Diary Name:"), QStringLiteral("MyQuest"), false);
    v->addWidget(LabeledEdit5);
    LabeledEdit6 = PageField(content, "LabeledEdit6", QStringLiteral("Diary Says:"), QString(), false);
    Button180 = presetButton(content, "Button180", QStringLiteral("Clear"));
    auto* says = new QHBoxLayout;
    says->setSpacing(4);
    says->addWidget(LabeledEdit6, 1);
    says->addWidget(Button180, 0, Qt::AlignBottom);
    v->addLayout(says);
    Button9 = button(content, "Button9", QStringLiteral("Diary Start"));
    Button45 = button(content, "Button45", QStringLiteral("Diary Note"));
    Button19 = button(content, "Button19", QStringLiteral("Diary End Good"));
    Button20 = button(content, "Button20", QStringLiteral("Diary End Bad"));
    v->addLayout(row({Button9, Button45}));
    v->addWidget(Button19);
    v->addWidget(Button20);
    v->addWidget(rule(content));

    // Help.
    Label20 = new QLabel(QStringLiteral("Help:"), content);
    Label20->setObjectName(QStringLiteral("Label20"));
    ComboBox4 = list(content, "ComboBox4",
                     {QStringLiteral("Monolog"), QStringLiteral("End Dialog"), QStringLiteral("Standard Dialog"),
                      QStringLiteral("Option Dialog"), QStringLiteral("Salesman Dialog"),
                      QStringLiteral("Dialog Continuation"), QStringLiteral("Quest Dialog"),
                      QStringLiteral("Dialog Functions"), QStringLiteral("Teacher of Strength, Dexterity, Mana"),
                      QStringLiteral("Teacher of Swords 1H, 2H, Bows, Crossbows"), QStringLiteral("Teacher of Life"),
                      QStringLiteral("Teacher of Picklock, Sneak, Thief"), QStringLiteral("Diary")});
    Button130 = presetButton(content, "Button130", QStringLiteral("Go"));
    auto* help = new QHBoxLayout;
    help->setSpacing(4);
    help->addWidget(Label20);
    help->addWidget(ComboBox4, 1);
    help->addWidget(Button130);
    v->addLayout(help);
    v->addStretch();

    // The button-to-handler table is connected in one loop; a button missing from this table never
    // reacts to clicks.
    const std::pair<QPushButton*, void (TDialogPage::*)()> handlers[] = {
        {Button17, &TDialogPage::Button17Click},   {Button18, &TDialogPage::Button18Click},
        {Button6, &TDialogPage::Button6Click},     {Button7, &TDialogPage::Button7Click},
        {Button8, &TDialogPage::Button8Click},     {Button120, &TDialogPage::Button120Click},
        {Button102, &TDialogPage::Button102Click}, {Button103, &TDialogPage::Button103Click},
        {Button9, &TDialogPage::Button9Click},     {Button45, &TDialogPage::Button45Click},
        {Button19, &TDialogPage::Button19Click},   {Button20, &TDialogPage::Button20Click},
        {Button180, &TDialogPage::Button180Click}, {Button100, &TDialogPage::Button100Click},
        {Button101, &TDialogPage::Button101Click}, {Button105, &TDialogPage::Button105Click},
        {Button106, &TDialogPage::Button106Click}, {Button107, &TDialogPage::Button107Click},
        {Button108, &TDialogPage::Button108Click}, {Button130, &TDialogPage::Button130Click},
        {Button10, &TDialogPage::Button10Click},   {Button11, &TDialogPage::Button11Click},
        {Button12, &TDialogPage::Button12Click}};
    for (const auto& [b, handler] : handlers)
        connect(b, &QPushButton::clicked, this, handler);
    // The captions are link labels, so clicking the text toggles the check box beside it.
    connect(Label12, &TLinkLabel::clicked, this, &TDialogPage::Label12Click);
    connect(Label13, &TLinkLabel::clicked, this, &TDialogPage::Label13Click);
    connect(Label14, &TLinkLabel::clicked, this, &TDialogPage::Label14Click);
    connect(Label15, &TLinkLabel::clicked, this, &TDialogPage::Label15Click);
}

// ---------------------------------------------------------------------------------------
// Fields

vx::DialoguePage TDialogPage::Fields() const
{
    // Returns the fields as raw text without parsing; checking the numbers is left to the
    // generators, which can refuse with NotANumber. Condition is the list index, not its text.
    vx::DialoguePage p;
    p.Denotion = LabeledEdit1->Edit->text();
    p.Counter = LabeledEdit2->Edit->text();
    p.Importance = LabeledEdit3->Edit->text();
    p.Choices = LabeledEdit4->Edit->text();
    p.DiaryTopic = LabeledEdit5->Edit->text();
    p.DiaryText = LabeledEdit6->Edit->text();
    p.Permanent = CheckBox1->isChecked();
    p.Important = CheckBox2->isChecked();
    p.Trade = CheckBox3->isChecked();
    p.AllPos = CheckBox4->isChecked();
    p.Condition = ComboBox2->currentIndex();
    return p;
}

void TDialogPage::SetFields(const vx::DialoguePage& Page)
{
    // Only what differs is set, so that a field being edited keeps its caret.
    const auto set = [](TLabeledEdit* e, const QString& text) {
        if (e->Edit->text() != text)
            e->Edit->setText(text);
    };
    set(LabeledEdit1, Page.Denotion);
    set(LabeledEdit2, Page.Counter);
    set(LabeledEdit3, Page.Importance);
    set(LabeledEdit4, Page.Choices);
    set(LabeledEdit5, Page.DiaryTopic);
    set(LabeledEdit6, Page.DiaryText);
    // Check boxes and the condition list are set without comparing first, because they have no
    // caret to lose.
    CheckBox1->setChecked(Page.Permanent);
    CheckBox2->setChecked(Page.Important);
    CheckBox3->setChecked(Page.Trade);
    CheckBox4->setChecked(Page.AllPos);
    ComboBox2->setCurrentIndex(Page.Condition);
}

// Returns -1 when no editor service exists, so every handler that checks for a tab does nothing in
// that case.
int TDialogPage::activeTab()
{
    return vx::hasEditorService() ? vx::editorService().activeTab() : -1;
}

// The tab's dialogue context that the generators build on; it is empty when no tab is open, and
// the handlers that use it then do nothing.
std::optional<vx::TDialog> TDialogPage::activeDialog()
{
    const int tab = activeTab();
    if (tab < 0)
        return std::nullopt;
    return vx::editorService().tab(tab).Dialog;
}

// The words for choices and placeholders in generated code come from the language table, with
// these English texts as the fallback.
vx::DialogueWords TDialogPage::words()
{
    vx::DialogueWords w;
    w.Choice = vx::langOr(168, "Choice");
    w.FillIn = vx::langOr(169, "FILL_IN");
    return w;
}

// An empty result skips the editor call altogether.
void TDialogPage::insert(const QStringList& Lines)
{
    if (!Lines.isEmpty())
        vx::editorService().insertLines(Lines);
}

void TDialogPage::apply(const vx::DialogueCode& Code)
{
    vx::DialogueCode code = Code;
    // A name the code would define that the tab holds already would be defined twice: nothing
    // is written and the page stays as it is.
    if (code.Refused == vx::DialogueRefusal::None && activeTab() >= 0) {
        // The names are taken from the tab's current text, so code written or removed by hand is
        // counted as well.
        const QString taken = vx::TakenName(code, vx::NamesInScript(vx::editorService().tabText(activeTab())));
        if (!taken.isEmpty()) {
            code.Refused = vx::DialogueRefusal::NameTaken;
            code.BadText = taken;
        }
    }
    // Other refusals still write code.Page back, so the fields show the values the generator
    // returned together with the error.
    if (code.Refused != vx::DialogueRefusal::NameTaken)
        SetFields(code.Page);
    // Only a code without any refusal reaches the editor; every other path ends in an error
    // message.
    if (code.Refused == vx::DialogueRefusal::None) {
        insert(code.Lines);
        return;
    }
    // A keyword refused as a name has a line of its own.
    QString text = code.Refused == vx::DialogueRefusal::NotAName
                       ? vx::langOr(vx::NotAScriptNameLine(code.BadText), vx::NotAScriptNameEnglishOf(code.BadText))
                       : vx::langOr(vx::DialogueRefusalLine(code.Refused), vx::DialogueRefusalEnglish(code.Refused));
    // The error is owned by the main window when a shell service exists, and has no parent
    // otherwise.
    QWidget* owner = vx::hasShellService() ? vx::shellService().mainWindow() : nullptr;
    // These three refusals name the offending text: a %1 in the line is replaced by it, otherwise
    // it is appended after a space, so the text "Not a number:" with BadText abc becomes "Not a
    // number: abc".
    const bool named = code.Refused == vx::DialogueRefusal::NotANumber ||
                       code.Refused == vx::DialogueRefusal::NotAName || code.Refused == vx::DialogueRefusal::NameTaken;
    if (named)
        text = text.contains(QLatin1String("%1")) ? QString(text).replace(QLatin1String("%1"), code.BadText)
                                                  : text + QLatin1Char(' ') + code.BadText;
    // Only the message is shown; the tab's text is left as it was.
    DialogService::instance().showError(owner, text);
}

// ---------------------------------------------------------------------------------------
// Writing operations: each needs an open tab and reads the dialogue context of that tab.

void TDialogPage::Button17Click()
{
    // Hero and NPC lines, end dialogues, option ends and statements all need the tab's dialogue
    // context; without an open tab the click does nothing.
    if (const auto dialog = activeDialog())
        apply(vx::HeroTalks(Fields(), *dialog));
}

void TDialogPage::Button18Click()
{
    if (const auto dialog = activeDialog())
        apply(vx::NpcTalks(Fields(), *dialog));
}

void TDialogPage::Button6Click()
{
    if (const auto dialog = activeDialog())
        apply(vx::EndDialogCode(Fields(), *dialog));
}

// Dialog Start first resolves a clash itself: when the code would define a name the tab holds, it
// offers the next free denotion instead of only refusing.
void TDialogPage::Button7Click()
{
    const auto dialog = activeDialog();
    if (!dialog)
        return;
    vx::DialoguePage page = Fields();
    vx::DialogueCode code = vx::DialogStart(page, *dialog, words());
    if (code.Refused == vx::DialogueRefusal::None) {
        // A dialogue of this denotion is in the tab already: offer the next free number.
        const vx::ScriptNames names = vx::NamesInScript(vx::editorService().tabText(activeTab()));
        const QString taken = vx::TakenName(code, names);
        if (!taken.isEmpty()) {
            // The new denotion goes into the page copy, so the rerun below and the fields written
            // back by apply both carry it.
            page.Denotion = vx::FreeDenotion(page, *dialog, words(), names);
            QString question = vx::langOr(LineDenotionTaken, "The script already holds %1. Write the new dialogue "
                                                             "with the denotion %2?");
            // %1 becomes the taken name and %2 the offered denotion, and the tab's full path heads
            // the question so the user can see which file is meant.
            question.replace(QLatin1String("%1"), taken).replace(QLatin1String("%2"), page.Denotion);
            question.prepend(vx::editorService().tab(activeTab()).fullPath() + QStringLiteral("\n\n"));
            QWidget* owner = vx::hasShellService() ? vx::shellService().mainWindow() : nullptr;
            // Answering no leaves the tab and the page unchanged.
            if (!DialogService::instance().askYesNo(owner, question, DialogService::Keeps))
                return;
            // The code is generated again with the free denotion; apply still checks it against
            // the tab's names before writing anything.
            code = vx::DialogStart(page, *dialog, words());
        }
    }
    apply(code);
}

// Dialog End needs only an open tab; its fixed lines are inserted directly, with no refusal check
// and no write-back to the fields.
void TDialogPage::Button8Click()
{
    if (activeTab() < 0)
        return;
    insert(vx::DialogEnd());
}

void TDialogPage::Button120Click()
{
    if (const auto dialog = activeDialog())
        apply(vx::DialogOptionEnd(Fields(), *dialog, words()));
}

void TDialogPage::Button102Click()
{
    // The statement generator gets both the list index and the shown text of the chosen item.
    if (const auto dialog = activeDialog())
        apply(vx::Statement(ComboBox1->currentIndex(), ComboBox1->currentText(), Fields(), *dialog, words()));
}

// A condition is inserted directly by the list index, like Dialog End, so no error can come of it.
void TDialogPage::Button103Click()
{
    if (activeTab() < 0)
        return;
    insert(vx::Condition(ComboBox2->currentIndex(), words()));
}

// The diary operations need only an open tab and read no dialogue context, yet they pass through
// apply, so refusals and write-back still apply to them.
void TDialogPage::Button9Click()
{
    if (activeTab() < 0)
        return;
    apply(vx::DiaryStart(Fields()));
}

void TDialogPage::Button45Click()
{
    if (activeTab() < 0)
        return;
    apply(vx::DiaryNote(Fields()));
}

void TDialogPage::Button19Click()
{
    if (activeTab() < 0)
        return;
    apply(vx::DiaryEndGood(Fields()));
}

void TDialogPage::Button20Click()
{
    if (activeTab() < 0)
        return;
    apply(vx::DiaryEndBad(Fields()));
}

// ---------------------------------------------------------------------------------------
// Presets, help, windows and toggles

void TDialogPage::Button180Click() { LabeledEdit6->Edit->clear(); }
// The importance presets only fill in the field; nothing is written until a dialogue is started.
void TDialogPage::Button100Click() { LabeledEdit3->Edit->setText(vx::ImportanceQuest); }
void TDialogPage::Button101Click() { LabeledEdit3->Edit->setText(vx::ImportanceNormal); }
// The choice count presets set the field that the option generators read through Fields().
void TDialogPage::Button105Click() { LabeledEdit4->Edit->setText(QStringLiteral("2")); }
void TDialogPage::Button106Click() { LabeledEdit4->Edit->setText(QStringLiteral("3")); }
void TDialogPage::Button107Click() { LabeledEdit4->Edit->setText(QStringLiteral("4")); }
void TDialogPage::Button108Click() { LabeledEdit4->Edit->setText(QStringLiteral("5")); }

// The help address is built from the shell's website and the key of the chosen help topic; an
// empty address, or no shell service, leaves the click without effect.
void TDialogPage::Button130Click()
{
    if (!vx::hasShellService())
        return;
    const QString address = vx::HelpPageAddress(vx::shellService().website(), vx::DialogueHelpKey(ComboBox4->currentIndex()));
    if (!address.isEmpty())
        OpenOrTell(this, address);
}

// The note and settings buttons only signal another part of the program, and only while a tab is
// open.
void TDialogPage::Button10Click()
{
    if (activeTab() >= 0)
        Q_EMIT upperNoteRequested();
}

void TDialogPage::Button11Click()
{
    if (activeTab() >= 0)
        Q_EMIT sectionNoteRequested();
}

void TDialogPage::Button12Click()
{
    if (activeTab() >= 0)
        Q_EMIT dialogSettingsRequested();
}

// Each caption toggles its box, which has the same effect as clicking the box itself.
void TDialogPage::Label12Click() { CheckBox1->toggle(); }
void TDialogPage::Label13Click() { CheckBox2->toggle(); }
void TDialogPage::Label14Click() { CheckBox3->toggle(); }
void TDialogPage::Label15Click() { CheckBox4->toggle(); }
