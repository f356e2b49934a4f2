#include "editor/ui/goto_window.h"

#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/go_to_line.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_features.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Go is the default button, so Enter in the edit presses it. Button11 has auto-default switched
// off so that it never takes Enter over while it has focus.
TForm8::TForm8(QWidget* parent) : TToolWindow(QStringLiteral("Form8"), QStringLiteral("Go To"), parent)
{
    auto* grid = new QGridLayout(this);
    LabeledEdit1 = new TLabeledEdit(QStringLiteral("LabeledEdit1"), this);
    LabeledEdit1->EditLabel->setText(QStringLiteral("Destination (line)"));
    grid->addWidget(LabeledEdit1, 0, 0, 1, 2);
    Label2 = new QLabel(QStringLiteral("Lowest line: 1"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("Highest line:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label2, 1, 0, 1, 2);
    grid->addWidget(Label1, 2, 0, 1, 2);
    Button10 = new QPushButton(QStringLiteral("Go"), this);
    Button10->setObjectName(QStringLiteral("Button10"));
    Button10->setDefault(true);
    Button11 = new QPushButton(QStringLiteral("I'm going nowhere"), this);
    Button11->setObjectName(QStringLiteral("Button11"));
    Button11->setAutoDefault(false);
    grid->addWidget(Button10, 3, 0);
    grid->addWidget(Button11, 3, 1);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    connect(Button10, &QPushButton::clicked, this, &TForm8::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TForm8::Button11Click);
}

void TForm8::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    // FormShow runs on every show, after the base class, so the edit is selected with fresh text
    // and typing a number replaces it.
    FormShow();
    LabeledEdit1->Edit->setFocus();
    LabeledEdit1->Edit->selectAll();
}

void TForm8::FormShow()
{
    TCodeEditor* e = Form1 ? Form1->ActiveEditor() : nullptr;
    int line = 0, index = 0;
    if (e)
        e->getCursorPosition(&line, &index);
    // getCursorPosition counts lines from 0, so a caret on the first row shows "1". With no editor
    // the value stays 0 and also shows "1".
    LabeledEdit1->Edit->setText(QString::number(line + 1));
    auto text = [](int n, const char* english) {
        return Form1 ? Form1->GetLangStringOr(n, english) : QString::fromLatin1(english);
    };
    // Both are written again in the new language when the language changes.
    ShowInfo(Label2, [text]() -> QString { return text(99, "Lowest line") + QStringLiteral(": 1"); });
    // The lambda captures the count by value at show time, so the label keeps that count until the
    // next FormShow, even after a language change.
    const int lines = e ? e->lines() : 0;
    ShowInfo(Label1, [text, lines]() -> QString {
        return text(95, "Highest line") + QStringLiteral(": ") + QString::number(lines);
    });
}

void TForm8::Button10Click()
{
    TCodeEditor* e = Form1 ? Form1->ActiveEditor() : nullptr;
    if (!e)
        return;
    if (LabeledEdit1->Edit->text().isEmpty())
        FormShow();
    const int n = vx::goToLine(LabeledEdit1->Edit->text(), e->lines());
    if (n < 1) {
        // The caret stays where it is.
        const QString text = Form1->GetLangStringOr(1080, "\"%1\" is not a valid whole number.");
        DialogService::instance().showError(this, text.arg(LabeledEdit1->Edit->text()));
        return;
    }
    // This is read before the caret moves, because moving the caret may scroll the view.
    const int before = e->firstVisibleLine();
    // Editor lines count from 0, so typing "10" puts the caret on row 9.
    e->setCursorPosition(n - 1, 0);
    ShowLineReadably(e, n - 1, before);
}

void TForm8::Button11Click()
{
    // The window is only hidden, so it keeps its state for the next show.
    hide();
}
