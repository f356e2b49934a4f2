#include "generators/npc/ui/section_note_window.h"

#include "app/ui/controls.h"
#include "app/ui/link_label.h"
#include "editor/editor_service.h"
#include "generators/npc/comment_notes.h"
#include "generators/npc/ui/note_background.h"
#include "generators/npc/ui/note_window_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using notewindow::lang;

TForm4::TForm4(QWidget* parent) : TToolWindow(QStringLiteral("Form4"), QStringLiteral("Note"), parent)
{
    setWindowTitle(lang(51, "Note"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(22, 16, 18, 14);
    v->setSpacing(10);
    LabeledEdit1 = new TLabeledEdit(QStringLiteral("LabeledEdit1"), this);
    LabeledEdit1->EditLabel->setText(lang(51, "Note"));
    v->addWidget(LabeledEdit1);

    LabeledEdit2 = new TLabeledEdit(QStringLiteral("LabeledEdit2"), this);
    LabeledEdit2->EditLabel->setText(lang(79, "Note to the section note"));
    auto* second = new QHBoxLayout;
    second->setSpacing(10);
    second->addWidget(LabeledEdit2, 1);
    auto* make = new QHBoxLayout;
    make->setSpacing(4);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    Label1 = new TLinkLabel(lang(75, "Make"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    make->addWidget(CheckBox1);
    make->addWidget(Label1);
    second->addLayout(make);
    second->setAlignment(make, Qt::AlignBottom);
    v->addLayout(second);
    v->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    Button10 = notewindow::button(this, buttons, "Button10", lang(67, "Create"));
    Button11 = notewindow::button(this, buttons, "Button11", lang(68, "Cancel"));
    buttons->addStretch();
    Button12 = notewindow::button(this, buttons, "Button12", lang(69, "Default"));
    Button13 = notewindow::button(this, buttons, "Button13", lang(70, "Clear"));
    v->addLayout(buttons);
    Button10->setDefault(true);
    notewindow::makeFixed(this, 460, 200);
    background_ = NoteBackground(size(), QColor(0x5a, 0x9a, 0xd8), QStringLiteral("///"));

    connect(Button10, &QPushButton::clicked, this, &TForm4::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TForm4::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TForm4::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &TForm4::Button13Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm4::CheckBox1Change);
    connect(Label1, &TLinkLabel::clicked, this, &TForm4::Label1Click);
}

QStringList TForm4::SectionNoteLines() const
{
    return vx::SectionNote(LabeledEdit1->Edit->text(), LabeledEdit2->Edit->text(), CheckBox1->isChecked(),
                           lang(76, "New section"), lang(77, "No note"));
}

void TForm4::Button10Click()
{
    if (vx::hasEditorService() && vx::editorService().activeTab() >= 0)
        vx::editorService().insertLines(SectionNoteLines());
    close();
}

void TForm4::Button11Click()
{
    close();
}

void TForm4::Button12Click()
{
    LabeledEdit1->Edit->setText(lang(93, "Section"));
    LabeledEdit2->Edit->setText(lang(94, "Description of this section"));
    CheckBox1->setChecked(true);
    CheckBox1Change();
}

void TForm4::Button13Click()
{
    LabeledEdit1->Edit->clear();
    LabeledEdit2->Edit->clear();
}

void TForm4::CheckBox1Change()
{
    LabeledEdit2->setEnabled(CheckBox1->isChecked());
}

void TForm4::Label1Click()
{
    CheckBox1->toggle();
}

void TForm4::FormShow()
{
    notewindow::centre(this);
    LabeledEdit1->Edit->setFocus();
}

void TForm4::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
    TToolWindow::paintEvent(event);
}

void TForm4::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    FormShow();
}
