/*
 * Builds a fixed-size note window with two labeled edits above a button row, drawn over a
 * background pixmap rendered once for the window's size. The constructor wires only Cancel, which
 * closes the window, and Clear, which empties both edits; Create and Default are left unconnected
 * here. Each show recentres the window on the primary screen and focuses the first edit.
 */
#include "generators/npc/ui/note_window_parts.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "generators/npc/ui/note_background.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Auto-default is off so a focused button does not take over Enter; Button10 is made the explicit
// default below.
QPushButton* button(QWidget* parent, QBoxLayout* layout, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

// Fields stand out from the picture behind them (the program's style draws the check boxes).
const char* const kNoteStyle =
    "QLineEdit { background: rgba(18, 19, 22, 215); border: 1px solid #4a4d53; border-radius: 3px;"
    " padding: 2px 4px; }"
    "QLineEdit:focus { border-color: #3d7ed6; }"
    "QLineEdit:disabled { color: #6f737a; border-color: #34363b; }";

}  // namespace

TNoteWindow::TNoteWindow(const QString& Name, const QString& Title, const QString& Label1, const QString& Label2,
                         const QColor& Accent, QWidget* parent)
    : TToolWindow(Name, Title, parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(22, 16, 18, 14);
    v->setSpacing(10);
    LabeledEdit1 = new TLabeledEdit(QStringLiteral("LabeledEdit1"), this);
    LabeledEdit1->EditLabel->setText(Label1);
    v->addWidget(LabeledEdit1);
    LabeledEdit2 = new TLabeledEdit(QStringLiteral("LabeledEdit2"), this);
    LabeledEdit2->EditLabel->setText(Label2);
    // SecondRow is kept as a member; the second edit gets stretch factor 1, so it takes the spare
    // width in that row.
    SecondRow = new QHBoxLayout;
    SecondRow->setSpacing(10);
    SecondRow->addWidget(LabeledEdit2, 1);
    v->addLayout(SecondRow);
    v->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    Button10 = button(this, buttons, "Button10", vx::langOr(67, "Create"));
    Button11 = button(this, buttons, "Button11", vx::langOr(68, "Cancel"));
    buttons->addStretch();
    Button12 = button(this, buttons, "Button12", vx::langOr(69, "Default"));
    Button13 = button(this, buttons, "Button13", vx::langOr(70, "Clear"));
    v->addLayout(buttons);
    Button10->setDefault(true);

    setStyleSheet(QLatin1String(kNoteStyle));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetStayOnTop(true);
    // The pixmap is drawn for size() after setFixedSize, so it matches 460 by 200 exactly and is
    // never redrawn.
    setFixedSize(460, 200);
    background_ = NoteBackground(size(), Accent, QStringLiteral("///"));

    connect(Button11, &QPushButton::clicked, this, &TNoteWindow::Button11Click);
    connect(Button13, &QPushButton::clicked, this, &TNoteWindow::Button13Click);
}

void TNoteWindow::Button11Click()
{
    close();
}

void TNoteWindow::Button13Click()
{
    LabeledEdit1->Edit->clear();
    LabeledEdit2->Edit->clear();
}

void TNoteWindow::FormShow()
{
    // Subtracting rect().center(), (229, 99) for 460 by 200, puts the window's middle on the
    // screen's middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    LabeledEdit1->Edit->setFocus();
}

void TNoteWindow::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The background is painted before the base class paints, so whatever the base draws lies on
    // top.
    p.drawPixmap(0, 0, background_);
    TToolWindow::paintEvent(event);
}

void TNoteWindow::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    FormShow();
}
