/*
 * Dialog Settings window, which edits four values of the active tab's dialog: NPC, NPC name, NPC
 * voice and hero voice. Each time it is shown it centres itself on the primary screen and fills
 * the fields from the tab's Dialog through DialogToEdits. Set runs the fields through
 * ApplyDialogEdits, shows the adjusted values, stores the result in the active tab, has the main
 * window rewrite its dialog caption and closes. The two voice fields pass through an event filter
 * that drops unwanted keys. Texts come from language lines, with English texts used when there is
 * no main window.
 */
#include "analysis/ui/dialog_settings_window.h"

#include "app/ui/controls.h"

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/edit_tab.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

QString lang(int n, const char* fallback)
{
    // Without a main window the fallback is used as UTF-8; with one, both the line number and the
    // fallback go to GetLangStringOr.
    return Form1 ? Form1->GetLangStringOr(n, fallback) : QString::fromUtf8(fallback);
}

int activeTab()
{
    // -1 means no active tab, and every caller tests i < 0 before indexing Edits.
    return Form1 ? Form1->ActiveTabIndex() : -1;
}

}  // namespace

TForm5::TForm5(QWidget* parent) : TToolWindow(QStringLiteral("Form5"), QStringLiteral("Dialog Settings"), parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    auto* grid = new QGridLayout(this);
    // Each field is a labelled edit (found by name by the language table); the members
    // point at its label and its line edit.
    auto addEdit = [&](int row, QLabel*& label, QLineEdit*& edit, const QString& name) {
        auto* box = new TLabeledEdit(name, this);
        label = box->EditLabel;
        edit = box->Edit;
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addEdit(0, LabeledEdit1Label, LabeledEdit1, QStringLiteral("LabeledEdit1"));
    addEdit(1, LabeledEdit2Label, LabeledEdit2, QStringLiteral("LabeledEdit2"));
    addEdit(2, LabeledEdit3Label, LabeledEdit3, QStringLiteral("LabeledEdit3"));
    addEdit(3, LabeledEdit4Label, LabeledEdit4, QStringLiteral("LabeledEdit4"));
    LabeledEdit3->installEventFilter(this);
    LabeledEdit4->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    auto addButton = [&](QPushButton*& b, const QString& name) {
        b = new QPushButton(this);
        b->setObjectName(name);
        // autoDefault is off, so no button turns into the default button when it takes the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    addButton(Button10, QStringLiteral("Button10"));
    addButton(Button11, QStringLiteral("Button11"));
    addButton(Button12, QStringLiteral("Button12"));
    addButton(Button13, QStringLiteral("Button13"));
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(Button10, &QPushButton::clicked, this, &TForm5::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TForm5::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TForm5::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &TForm5::Button13Click);

    // Texts until the language table sets them.
    setWindowTitle(lang(56, "Dialog Settings"));
    LabeledEdit1Label->setText(lang(82, "NPC"));
    LabeledEdit2Label->setText(lang(83, "NPC name"));
    LabeledEdit3Label->setText(lang(84, "NPC voice"));
    LabeledEdit4Label->setText(lang(85, "Hero voice"));
    Button10->setText(lang(86, "Set"));
    Button11->setText(lang(68, "Cancel"));
    Button12->setText(lang(69, "Default"));
    Button13->setText(lang(70, "Clear"));
    // The window keeps the size its texts need, in whichever language they come.
    LabeledEdit1->setMinimumWidth(260);
    // A fixed-size constraint holds the window at its layout's size hint, and the 260 px minimum
    // width of the first edit sets the width of the whole edit column.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

std::array<QString, 4> TForm5::EditLabels() const
{
    // The same language lines and fallbacks the constructor uses, read at the time of the call.
    return {lang(82, "NPC"), lang(83, "NPC name"), lang(84, "NPC voice"), lang(85, "Hero voice")};
}

void TForm5::WriteDialogCaption()
{
    if (Form1)
        Form1->WriteDialogCaption();
}

vx::DialogEdits TForm5::edits() const
{
    // The order NPC, NPC name, NPC voice, hero voice matches setEdits.
    return {LabeledEdit1->text(), LabeledEdit2->text(), LabeledEdit3->text(), LabeledEdit4->text()};
}

void TForm5::setEdits(const vx::DialogEdits& e)
{
    LabeledEdit1->setText(e.NPC);
    LabeledEdit2->setText(e.NPCName);
    LabeledEdit3->setText(e.NPCVoice);
    LabeledEdit4->setText(e.HeroVoice);
}

void TForm5::SetInitialValuesToEdits()
{
    const int i = activeTab();
    // With no valid active tab the fields keep whatever they held.
    if (i < 0 || i >= Edits.size())
        return;
    setEdits(vx::DialogToEdits(Edits[i].Dialog));
}

void TForm5::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    FormShow();
}

void TForm5::FormShow()
{
    // Without a primary screen the window stays where it was; rect().center() is the window's own
    // centre, so the window's middle lands on the middle of the screen's free area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    SetInitialValuesToEdits();
}

bool TForm5::eventFilter(QObject* watched, QEvent* event)
{
    // The voice edits take digits, backspace and tab only.
    if ((watched == LabeledEdit3 || watched == LabeledEdit4) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        const bool control = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab
                             || key->key() == Qt::Key_Backtab;
        // Only the first character of the key's text is tested; keys with empty text, such as
        // arrows or Delete, pass; returning true swallows the key.
        if (!control && !t.isEmpty() && !vx::IsVoiceKeyAccepted(t.at(0)))
            return true;
    }
    return TToolWindow::eventFilter(watched, event);
}

void TForm5::Button10Click()
{
    vx::DialogEdits e = edits();
    // ApplyDialogEdits takes e by reference and may adjust it, which is why e is written back to
    // the fields.
    const TDialog d = vx::ApplyDialogEdits(e);
    setEdits(e);
    const int i = activeTab();
    // The result is stored only in a valid active tab, but the caption is rewritten and the window
    // closed either way.
    if (i >= 0 && i < Edits.size())
        Edits[i].Dialog = d;
    WriteDialogCaption();
    close();
}

void TForm5::Button11Click()
{
    close();
}

void TForm5::Button12Click()
{
    // Throws away what was typed and reloads the active tab's values.
    SetInitialValuesToEdits();
}

void TForm5::Button13Click()
{
    setEdits(vx::ClearedDialogEdits());
}
