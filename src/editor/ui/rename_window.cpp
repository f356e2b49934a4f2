/*
 * Builds a small stay-on-top window with a name field and four buttons, and renames the file of
 * the main window's active tab. Each time the window is shown, the field is refilled with that
 * tab's file name and selected. Rename hands the typed name to the file commands and closes the
 * window only when they report success. An empty field first falls back to the tab's current name.
 */
#include "editor/ui/rename_window.h"

#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/file_commands.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm7::TForm7(QWidget* parent) : TToolWindow(QStringLiteral("Form7"), QStringLiteral("Rename File"), parent)
{
    auto* grid = new QGridLayout(this);
    LabeledEdit1 = new TLabeledEdit(QStringLiteral("LabeledEdit1"), this);
    LabeledEdit1->EditLabel->setText(QStringLiteral("New Filename"));
    LabeledEdit1->Edit->setMinimumWidth(300);
    grid->addWidget(LabeledEdit1, 0, 0, 1, 4);
    auto button = [&](QPushButton*& b, const char* name, const char* caption, int column) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        grid->addWidget(b, 1, column);
    };
    button(Button10, "Button10", "Rename", 0);
    button(Button12, "Button12", "Default", 1);
    button(Button13, "Button13", "Clear", 2);
    button(Button11, "Button11", "Cancel", 3);
    // Rename is the button that Enter presses.
    Button10->setDefault(true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    connect(Button10, &QPushButton::clicked, this, &TForm7::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TForm7::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TForm7::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &TForm7::Button13Click);
}

void TForm7::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    // The field is refilled on every show, so a name that was typed and then cancelled does not
    // carry over.
    FormShow();
}

void TForm7::FormShow()
{
    Button12Click();
    LabeledEdit1->Edit->setFocus();
    LabeledEdit1->Edit->selectAll();
}

void TForm7::Button12Click()
{
    // With no main window or no active tab the index is -1, and the bounds check against Edits
    // leaves the field empty.
    const int i = Form1 ? Form1->ActiveTabIndex() : -1;
    LabeledEdit1->Edit->setText(i >= 0 && i < Edits.size() ? Edits[i].FileName : QString());
}

void TForm7::Button13Click()
{
    LabeledEdit1->Edit->clear();
}

void TForm7::Button11Click()
{
    reject();
}

void TForm7::Button10Click()
{
    // With no active tab there is nothing to rename, so the window closes as cancelled.
    const int i = Form1 ? Form1->ActiveTabIndex() : -1;
    if (i < 0) {
        reject();
        return;
    }
    // An empty field is refilled with the tab's current name, so the rename goes ahead with that
    // name instead of an empty one.
    if (LabeledEdit1->Edit->text().isEmpty())
        Button12Click();
    // A refused name, a No to replacing another file or a failed write leave the window open.
    if (Form1->Files()->RenameTab(i, LabeledEdit1->Edit->text(), this))
        accept();
}
