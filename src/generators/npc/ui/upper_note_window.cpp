/*
 * Upper Note window built on TNoteWindow with no extra controls: Create turns the author and note
 * fields, together with a program stamp, into the head block and inserts it into the active tab,
 * and Default refills both fields.
 */
#include "generators/npc/ui/upper_note_window.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "editor/editor_service.h"
#include "generators/npc/comment_notes.h"

#include <QLineEdit>
#include <QPushButton>

TForm3::TForm3(QWidget* parent)
    : TNoteWindow(QStringLiteral("Form3"), vx::langOr(50, "Upper Note"), vx::langOr(71, "Created by"),
                  vx::langOr(72, "Note (web link, etc.)"), QColor(0xd8, 0xb0, 0x5a), parent)
{
    connect(Button10, &QPushButton::clicked, this, &TForm3::Button10Click);
    connect(Button12, &QPushButton::clicked, this, &TForm3::Button12Click);
}

QStringList TForm3::UpperNoteLines() const
{
    // The stamp holds only the built-in web address when there is no shell service; when there is
    // one, StampOf replaces the whole stamp.
    vx::ProgramStamp stamp;
    stamp.Website = vx::Website;
    if (vx::hasShellService())
        stamp = vx::StampOf(vx::shellService());
    return vx::UpperNote(LabeledEdit1->Edit->text(), LabeledEdit2->Edit->text(), stamp,
                         vx::langOr(73, "Unknown author"), vx::langOr(74, "No note"));
}

void TForm3::SetFields(const QString& Author, const QString& Note)
{
    LabeledEdit1->Edit->setText(Author);
    LabeledEdit2->Edit->setText(Note);
}

void TForm3::Button10Click()
{
    if (vx::hasEditorService() && vx::editorService().activeTab() >= 0)
        vx::editorService().insertLines(UpperNoteLines());
    close();
}

void TForm3::Button12Click()
{
    SetFields(vx::MakerHandle, vx::hasShellService() ? vx::shellService().website() : vx::Website);
}
