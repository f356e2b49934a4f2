/*
 * Section Note window built on TNoteWindow. The constructor adds the Make box and its toggling
 * label to the second row and wires Create, Default, the box and the label. SectionNoteLines turns
 * the two fields and the box into the comment block, and Create inserts that block into the active
 * tab, when there is one, before it closes the window.
 */
#include "generators/npc/ui/section_note_window.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/link_label.h"
#include "editor/editor_service.h"
#include "generators/npc/comment_notes.h"
#include "generators/npc/ui/page_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TForm4::TForm4(QWidget* parent)
    : TNoteWindow(QStringLiteral("Form4"), vx::langOr(51, "Note"), vx::langOr(51, "Note"),
                  vx::langOr(79, "Note to the section note"), QColor(0x5a, 0x9a, 0xd8), parent)
{
    CheckBox1 = PageCheckBox(this, QStringLiteral("CheckBox1"), true);
    Label1 = ToggleLabel(this, QStringLiteral("Label1"), vx::langOr(75, "Make"));
    auto* make = new QHBoxLayout;
    make->setSpacing(4);
    make->addWidget(CheckBox1);
    make->addWidget(Label1);
    SecondRow->addLayout(make);
    SecondRow->setAlignment(make, Qt::AlignBottom);

    connect(Button10, &QPushButton::clicked, this, &TForm4::Button10Click);
    connect(Button12, &QPushButton::clicked, this, &TForm4::Button12Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm4::CheckBox1Change);
    connect(Label1, &TLinkLabel::clicked, this, &TForm4::Label1Click);
}

QStringList TForm4::SectionNoteLines() const
{
    return vx::SectionNote(LabeledEdit1->Edit->text(), LabeledEdit2->Edit->text(), CheckBox1->isChecked(),
                           vx::langOr(76, "New section"), vx::langOr(77, "No note"));
}

void TForm4::Button10Click()
{
    // With no editor service or no open tab nothing is written, but the window still closes.
    if (vx::hasEditorService() && vx::editorService().activeTab() >= 0)
        vx::editorService().insertLines(SectionNoteLines());
    close();
}

void TForm4::Button12Click()
{
    LabeledEdit1->Edit->setText(vx::langOr(93, "Section"));
    LabeledEdit2->Edit->setText(vx::langOr(94, "Description of this section"));
    CheckBox1->setChecked(true);
    // setChecked emits toggled only when the state changes, so the handler is called directly to
    // make sure the note field is enabled in every case.
    CheckBox1Change();
}

void TForm4::CheckBox1Change()
{
    // Only the field's enabled state follows the box; its text is kept and SectionNoteLines still
    // reads it.
    LabeledEdit2->setEnabled(CheckBox1->isChecked());
}

void TForm4::Label1Click()
{
    CheckBox1->toggle();
}
