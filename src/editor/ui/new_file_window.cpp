/*
 * Builds the New File dialog as a fixed-size window with three rows: the open commands and the
 * change-log link, the name field with Default and Clear, and Exit, Create and Cancel. Show runs
 * it modally. Captions come from a language callback kept in lang_, which DefaultName and the
 * error message also use. Program-side actions go through the Hooks callbacks, and an empty hook
 * is skipped. Actions that open something instead of naming a file set the mark to 1 and reject,
 * so the caller gets mrCancel with a mark of 1.
 */
#include "editor/ui/new_file_window.h"

#include "app/ui/controls.h"

#include "app/ui/dialog_service.h"
#include "editor/new_file_name.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Language line of the message about a name that leads out of the program folder.
constexpr int LineNameNotPlain = 960;

// Auto-default is off, so Enter does not fire whichever button has focus and the default Button10
// answers it instead.
QPushButton* makeButton(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

void setLinkColour(QLabel* label, bool hot)
{
    label->setStyleSheet(hot ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: rgb(255, 255, 255);"));
}

}  // namespace

TForm6::TForm6(QWidget* parent) : TToolWindow(QStringLiteral("Form6"), QStringLiteral("New File"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    // The program's dark theme: light texts on a dark ground (a picture in Image1 covers it).
    setStyleSheet(QStringLiteral("TForm6 { background-color: rgb(43, 45, 49); }"
                                 "TForm6 QLabel { color: rgb(220, 223, 228); }"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // Lowered beneath every other child so that a picture in it acts as the window's background.
    Image1->lower();

    Button15 = makeButton(this, "Button15");
    Button16 = makeButton(this, "Button16");
    Button12 = makeButton(this, "Button12");
    Button13 = makeButton(this, "Button13");
    Button10 = makeButton(this, "Button10");
    Button11 = makeButton(this, "Button11");
    Button14 = makeButton(this, "Button14");
    Button10->setDefault(true);

    Label1 = new QLabel(QStringLiteral("Change log"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    // A label has no click signal; eventFilter turns hovering into the red or white link colour
    // and a left release into Label1Click.
    Label1->installEventFilter(this);
    setLinkColour(Label1, false);

    LabeledEdit1 = new TLabeledEdit(QStringLiteral("LabeledEdit1"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(Button15);
    top->addWidget(Button16);
    top->addStretch(1);
    top->addWidget(Label1);

    auto* name = new QGridLayout;
    name->addWidget(LabeledEdit1->EditLabel, 0, 0, 1, 3);
    name->addWidget(LabeledEdit1->Edit, 1, 0);
    name->addWidget(Button12, 1, 1);
    name->addWidget(Button13, 1, 2);
    name->setColumnStretch(0, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Button14);
    bottom->addStretch(1);
    bottom->addWidget(Button10);
    bottom->addWidget(Button11);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(name);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    setFixedSize(460, 190);

    connect(Button10, &QPushButton::clicked, this, &TForm6::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TForm6::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TForm6::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &TForm6::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TForm6::Button14Click);
    connect(Button15, &QPushButton::clicked, this, &TForm6::Button15Click);
    connect(Button16, &QPushButton::clicked, this, &TForm6::Button16Click);

    // Until the main window passes the loaded language, every caption is empty and lang_ is
    // already callable.
    SetTexts([](int) { return QString(); });
}

void TForm6::SetTexts(const std::function<QString(int)>& lang)
{
    lang_ = lang;
    setWindowTitle(lang(80));
    Button15->setText(lang(101));
    Button16->setText(lang(102));
    Button12->setText(lang(69));
    Button13->setText(lang(70));
    LabeledEdit1->EditLabel->setText(lang(81));
    Button10->setText(lang(100));
    Button11->setText(lang(68));
    Button14->setText(lang(78));
}

QString TForm6::ChosenName() const
{
    return LabeledEdit1->Edit->text();
}

QString TForm6::DefaultName() const
{
    return vx::defaultNewFileName(lang_(90));
}

int TForm6::Mark() const
{
    // The mark is a dynamic "Tag" property on Button15; while it is unset it reads as 0.
    return Button15->property("Tag").toInt();
}

void TForm6::SetMark(int value)
{
    Button15->setProperty("Tag", value);
}

int TForm6::ShowWithClose(bool AllClosed)
{
    return Show(AllClosed, true);
}

int TForm6::ShowWithoutClose(bool AllClosed)
{
    return Show(AllClosed, false);
}

int TForm6::Show(bool AllClosed, bool exitEnabled)
{
    // With all tabs closed, the main window's "No file opened" panel is shown behind the dialog;
    // FormClose hides it again once the modal loop ends.
    if (AllClosed && hooks.showNoFilePanel)
        hooks.showNoFilePanel(true);
    Button14->setEnabled(exitEnabled);
    // Reset so that closing through the title bar reads as Rejected rather than a result left from
    // an earlier run.
    setResult(QDialog::Rejected);
    // Centres the window on the available area of its screen.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    LabeledEdit1->Edit->setFocus();
    const int r = ShowModal();
    FormClose();
    // Any result but Accepted, including a close by the title bar button, comes back as mrCancel.
    return r == QDialog::Accepted ? mrOk : mrCancel;
}

void TForm6::Button10Click()
{
    // With nothing typed, Create fills in the default name before the check, so an empty field
    // creates the default file.
    if (LabeledEdit1->Edit->text().isEmpty())
        LabeledEdit1->Edit->setText(DefaultName());
    // The file goes into the program folder: a name that leads elsewhere is refused and the
    // window stays open for another one.
    if (!vx::isPlainNewFileName(LabeledEdit1->Edit->text())) {
        // An empty language line falls back to the built-in English text.
        const QString text = lang_ ? lang_(LineNameNotPlain) : QString();
        DialogService::instance().showError(
            this, text.isEmpty() ? QStringLiteral("A file name must not contain \"/\", \"\\\" or \"..\".") : text);
        LabeledEdit1->Edit->setFocus();
        return;
    }
    accept();
}

void TForm6::Button11Click()
{
    reject();
}

void TForm6::Button12Click()
{
    LabeledEdit1->Edit->setText(DefaultName());
}

void TForm6::Button13Click()
{
    LabeledEdit1->Edit->clear();
}

void TForm6::Button14Click()
{
    // Stops the exit also when this method is called directly while the window was opened by
    // ShowWithoutClose.
    if (!Button14->isEnabled())
        return;
    // A refused confirmation leaves the window open and unmarked.
    if (hooks.confirmExit && !hooks.confirmExit())
        return;
    // Nothing is to be created after this.
    SetMark(1);
    // The mark is set before rejecting so it is in place when ShowModal returns to the caller.
    reject();
    if (hooks.exitProgram)
        hooks.exitProgram();
}

void TForm6::Button15Click()
{
    if (hooks.openFiles)
        hooks.openFiles();
    // The Open command may be cancelled; the window closes only if at least one tab is open
    // afterwards, and otherwise it stays to ask for a name.
    if (hooks.tabCount && hooks.tabCount() > 0) {
        SetMark(1);
        reject();
    }
}

void TForm6::Button16Click()
{
    // Only a project that is now loaded closes the window; a cancelled or failed open leaves it
    // up.
    if (hooks.openProject && hooks.openProject()) {
        SetMark(1);
        reject();
    }
}

void TForm6::Label1Click()
{
    if (hooks.openChangeLog)
        hooks.openChangeLog();
    // The change log marks and closes the window even when no hook is set.
    SetMark(1);
    reject();
}

void TForm6::FormClose()
{
    if (hooks.showNoFilePanel)
        hooks.showNoFilePanel(false);
}

bool TForm6::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1) {
        switch (event->type()) {
        case QEvent::Enter: setLinkColour(Label1, true); break;
        case QEvent::Leave: setLinkColour(Label1, false); break;
        // Every mouse release on the label is consumed, but only the left button counts as a
        // click.
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Label1Click();
            return true;
        default: break;
        }
    }
    return TToolWindow::eventFilter(watched, event);
}
