#include "generators/npc/ui/upper_note_window.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "editor/editor_service.h"
#include "generators/npc/comment_notes.h"
#include "generators/npc/ui/note_background.h"
#include "generators/npc/ui/note_window_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using notewindow::lang;

TForm3::TForm3(QWidget* parent) : TToolWindow(QStringLiteral("Form3"), QStringLiteral("Upper Note"), parent)
{
    setWindowTitle(lang(50, "Upper Note"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(22, 16, 18, 14);
    v->setSpacing(10);
    LabeledEdit1 = new TLabeledEdit(QStringLiteral("LabeledEdit1"), this);
    LabeledEdit1->EditLabel->setText(lang(71, "Created by"));
    LabeledEdit2 = new TLabeledEdit(QStringLiteral("LabeledEdit2"), this);
    LabeledEdit2->EditLabel->setText(lang(72, "Note (web link, etc.)"));
    v->addWidget(LabeledEdit1);
    v->addWidget(LabeledEdit2);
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
    background_ = NoteBackground(size(), QColor(0xd8, 0xb0, 0x5a), QStringLiteral("///"));

    connect(Button10, &QPushButton::clicked, this, &TForm3::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TForm3::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TForm3::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &TForm3::Button13Click);
}

QStringList TForm3::UpperNoteLines() const
{
    vx::ProgramStamp stamp;
    stamp.Website = vx::Website;
    if (vx::hasShellService())
        stamp = vx::StampOf(vx::shellService());
    return vx::UpperNote(LabeledEdit1->Edit->text(), LabeledEdit2->Edit->text(), stamp,
                         lang(73, "Unknown author"), lang(74, "No note"));
}

void TForm3::Button10Click()
{
    if (vx::hasEditorService() && vx::editorService().activeTab() >= 0)
        vx::editorService().insertLines(UpperNoteLines());
    close();
}

void TForm3::Button11Click()
{
    close();
}

void TForm3::Button12Click()
{
    LabeledEdit1->Edit->setText(vx::MakerHandle);
    LabeledEdit2->Edit->setText(vx::hasShellService() ? vx::shellService().website() : vx::Website);
}

void TForm3::Button13Click()
{
    LabeledEdit1->Edit->clear();
    LabeledEdit2->Edit->clear();
}

void TForm3::FormShow()
{
    notewindow::centre(this);
    LabeledEdit1->Edit->setFocus();
}

void TForm3::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
    TToolWindow::paintEvent(event);
}

void TForm3::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    FormShow();
}
