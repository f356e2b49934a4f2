/*
 * Builds and runs the plugins window: five rows, each with a name, an installed version, an online
 * version and a Download button, plus an all-plugins row and Top, Rescan and Close. Each showing
 * or Rescan writes the installed versions at once, marks online ones as awaited with "...", and
 * asks Form1 for each online version. Answers come back through callbacks tagged with a generation
 * number, so answers for an earlier showing are dropped. The window is fixed to its layout's size
 * and refitted when texts change width. Static helpers unpack archives on a worker thread behind a
 * modal progress dialog and report stopped unpackings after start-up.
 */
#include "app/ui/plugins_window.h"

#include "app/online_versions.h"
#include "app/plugins.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/label_events.h"
#include "app/ui/main_window.h"
#include "platform/archive_unpack.h"
#include "app/shell_service.h"
#include "app/string_helpers.h"
#include "platform/shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Every label is white, to stand out on the black window background set in the constructor.
QLabel* newLabel(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    SetLabelColour(l, Qt::white);
    return l;
}

}  // namespace

TForm34::TForm34(QWidget* parent) : TToolWindow(QStringLiteral("Form34"), QStringLiteral("Vyxtrelda Plugins"), parent)
{
    // Drops the minimise and maximise buttons; the size itself is fixed later by FitWindow.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 14, 16, 12);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);

    Label4 = newLabel(this, QStringLiteral("Label4"), QStringLiteral("Plugins:"));
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label2 = newLabel(this, QStringLiteral("Label2"), QStringLiteral("Installed"));
    Label3 = newLabel(this, QStringLiteral("Label3"), QStringLiteral("Available"));
    Label2->setFont(bold);
    Label3->setFont(bold);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(Label3, 0, 2);

    // Index i of each array belongs to plugin i; the numbering skips Label11, which is the Top
    // label.
    const char* names[5] = {"Label1", "Label5", "Label6", "Label7", "Label8"};
    const char* installed[5] = {"Label9", "Label10", "Label12", "Label13", "Label14"};
    const char* online[5] = {"Label15", "Label16", "Label17", "Label18", "Label19"};
    for (int i = 0; i < 5; ++i) {
        NameLabels[i] = newLabel(this, QLatin1String(names[i]), vx::pluginName(i));
        InstalledLabels[i] = newLabel(this, QLatin1String(installed[i]));
        OnlineLabels[i] = newLabel(this, QLatin1String(online[i]));
        DownloadButtons[i] = new QPushButton(QStringLiteral("Download"), this);
        DownloadButtons[i]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // A hidden button keeps its room: the rows stay put while the answers come in.
        QSizePolicy keep = DownloadButtons[i]->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        DownloadButtons[i]->setSizePolicy(keep);
        // i is captured by value, so each button reports its own row to ButtonClick.
        connect(DownloadButtons[i], &QPushButton::clicked, this, [this, i] { ButtonClick(i); });
        grid->addWidget(NameLabels[i], i + 1, 0);
        grid->addWidget(InstalledLabels[i], i + 1, 1);
        grid->addWidget(OnlineLabels[i], i + 1, 2);
        grid->addWidget(DownloadButtons[i], i + 1, 3);
    }
    // Label1 is not a label of its own: it is the first row's name label.
    Label1 = NameLabels[0];
    Label20 = newLabel(this, QStringLiteral("Label20"), QStringLiteral("All Plugins Pack"));
    Button6 = new QPushButton(QStringLiteral("Download"), this);
    Button6->setObjectName(QStringLiteral("Button6"));
    grid->addWidget(Label20, 6, 0, 1, 3);
    grid->addWidget(Button6, 6, 3);

    auto* bottom = new QHBoxLayout;
    CheckBox7 = new QCheckBox(this);
    CheckBox7->setObjectName(QStringLiteral("CheckBox7"));
    Label11 = newLabel(this, QStringLiteral("Label11"), QStringLiteral("Top"));
    // Clicking the Top label toggles the check box, whose toggled signal then runs
    // CheckBox7Change.
    TLabelEvents::Attach(Label11, [this] { CheckBox7->toggle(); });
    bottom->addWidget(CheckBox7);
    bottom->addWidget(Label11);
    bottom->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("Rescan"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn1);
    grid->addLayout(bottom, 7, 0, 1, 4);
    // Only column 0 stretches, so the version columns and buttons keep their natural widths.
    grid->setColumnStretch(0, 1);

    connect(Button6, &QPushButton::clicked, this, &TForm34::Button6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm34::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm34::BitBtn2Click);
    connect(CheckBox7, &QCheckBox::toggled, this, &TForm34::CheckBox7Change);
    FitWindow();
}

// The online column's minimum width is the widest of the failure text, the pattern "00.00.00." and
// every current online label. It is applied to all five labels so the column doesn't jump as
// answers arrive. activate() comes first so the layout's size hint includes the new minimums. The
// window is then fixed to that hint, never narrower than 520 pixels.
void TForm34::FitWindow()
{
    const QFontMetrics metrics = OnlineLabels[0]->fontMetrics();
    int room = std::max(metrics.horizontalAdvance(vx::langOr(1071, "check failed")),
                        metrics.horizontalAdvance(QStringLiteral("00.00.00.")));
    for (const QLabel* l : OnlineLabels)
        room = std::max(room, l->sizeHint().width());
    for (QLabel* l : OnlineLabels)
        l->setMinimumWidth(room);
    layout()->activate();
    setFixedSize(layout()->sizeHint().expandedTo(QSize(520, 0)));
}

void TForm34::changeEvent(QEvent* event)
{
    TToolWindow::changeEvent(event);
    // Translated texts have other widths, so the window is refitted.
    if (event->type() == QEvent::LanguageChange)
        FitWindow();
}

QString TForm34::GetPluginName(int Plugin)
{
    return vx::pluginName(Plugin);
}

QString TForm34::GetPluginPath(int Plugin)
{
    const QString folder = vx::pluginFolder(Plugin);
    // An unknown plugin number gives an empty folder and so an empty path, not the program folder
    // itself.
    return folder.isEmpty() ? QString() : ApplicationFolder + folder;
}

bool TForm34::Un7zip(const QString& InPathFile, const QString& OutDest, QString* Reason)
{
    // The unpacking runs on a thread of its own; the window's thread shows its progress and
    // keeps the program's windows painted. The progress window is modal from the start:
    // nothing else can start meanwhile.
    std::atomic<bool> cancel{false};
    // Lives on this stack frame; the worker that queues updates into it is waited for before the
    // frame ends.
    QProgressDialog progress(QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("UnpackProgress"));
    progress.setWindowTitle(QFileInfo(InPathFile).fileName());
    progress.setWindowModality(Qt::ApplicationModal);
    // Neither closes nor resets on reaching 1000, so it stays up until hidden below, even when the
    // last update arrives before the thread ends.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumWidth(420);
    progress.setRange(0, 1000);
    progress.setLabelText(vx::langOr(1085, "Checking the archive ..."));
    progress.setCancelButtonText(vx::langOr(68, "Cancel"));
    // Cancel only sets the flag, which the unpacker reads through options.cancel.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });

    vx::UnpackOptions options;
    options.cancel = &cancel;
    QProgressDialog* dialog = &progress;
    std::atomic<bool>* stop = &cancel;
    options.progress = [dialog, stop](const vx::UnpackProgress& p) {
        // Checking takes the first tenth of the bar, unpacking the rest.
        const double part = p.total > 0 ? double(qMin(p.done, p.total)) / double(p.total) : 0.0;
        const int value = p.checking ? int(100 * part) : 100 + int(900 * part);
        // The queued call runs later on the window's thread, so it takes copies of the report's
        // fields rather than the reference p.
        const QString entry = p.entry;
        const bool checking = p.checking;
        // Queued to the window's thread; dropped when the window is gone.
        QMetaObject::invokeMethod(
            dialog,
            [dialog, stop, value, entry, checking] {
                // A cancel noticed here also sets the stop flag, besides the canceled signal's
                // handler.
                if (dialog->wasCanceled()) {
                    *stop = true;
                    return;
                }
                dialog->setLabelText(checking ? vx::langOr(1085, "Checking the archive ...")
                                              : vx::langOr(1086, "Unpacking ...") + u'\n' + entry);
                dialog->setValue(value);
            },
            Qt::QueuedConnection);
    };

    vx::UnpackResult r;
    std::unique_ptr<QThread> worker(
        QThread::create([&r, InPathFile, OutDest, options] { r = vx::unpackArchive(InPathFile, OutDest, options); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    progress.show();
    // A local event loop runs until the worker's finished signal quits it, so the progress dialog
    // and other windows keep being served.
    loop.exec();
    // The loop also ends when the program is asked to quit: the unpacking stops then too.
    if (worker->isRunning())
        cancel = true;
    // The worker must have ended before r is read and before progress and cancel go out of scope.
    worker->wait();
    progress.hide();

    if (Reason)
        *Reason = vx::describeUnpackFailure(r, [](int n) { return Form1 ? Form1->GetLangString(n) : QString(); });
    return r.ok();
}

// Connected queued and single-shot, so the message is shown once, after startupSequenceFinished
// has been emitted. An information box is used only when every batch was put back with nothing
// unconfirmed and no files left; any other case gets an error box.
void TForm34::TellStoppedUnpacks(const QList<vx::StoppedBatch>& Stopped)
{
    // Nothing to tell, or no main window to tell it over.
    if (Stopped.isEmpty() || !Form1)
        return;
    QObject::connect(
        Form1, &TForm1::startupSequenceFinished, Form1,
        [Stopped] {
            const QString text = vx::describeStoppedUnpacks(Stopped, [](int n) { return Form1->GetLangString(n); });
            if (std::all_of(Stopped.cbegin(), Stopped.cend(), [](const vx::StoppedBatch& b) {
                    return b.putBack && b.unconfirmed.isEmpty() && b.stillBatchFiles.isEmpty();
                }))
                DialogService::instance().inform(Form1, text);
            else
                DialogService::instance().showError(Form1, text);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void TForm34::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    FormShow();
}

void TForm34::FormShow()
{
    // Each showing gets a new generation number. The callbacks carry the number they were issued
    // with, so answers for an earlier showing or Rescan are ignored.
    const int generation = ++generation_;
    for (int i = 0; i < 5; ++i) {
        NameLabels[i]->setText(vx::pluginName(i));
        const vx::TVersion v = Form1 ? Form1->GetPluginInstalledVersion(i) : vx::TVersion{};
        InstalledLabels[i]->setText(vx::installedVersionLabel(v));
        // An installed version number below 1 colours its text red.
        SetLabelColour(InstalledLabels[i], v.Version < 1 ? QColor(255, 0, 0) : QColor(Qt::white));
        // Reset before asking, so the row shows "..." and no Download button until its answer
        // arrives.
        Online[i] = vx::TVersion{};
        answered_[i] = false;
        ShowOnlineVersion(i);
    }
    // Refitted after the installed texts are written, before any answer arrives.
    FitWindow();
    if (!Form1)
        return;
    // Counts down by one for each answer of this showing; late answers of earlier showings don't
    // touch it.
    Waiting = 5;
    for (int i = 0; i < 5; ++i) {
        // The QPointer makes a callback that arrives after the window was destroyed do nothing.
        QPointer<TForm34> self(this);
        Form1->GetPluginActualVersion(i, [self, i, generation](vx::TVersion v) {
            // An answer for an earlier showing is too late.
            if (!self || self->generation_ != generation)
                return;
            self->Online[i] = v;
            self->answered_[i] = true;
            self->ShowOnlineVersion(i);
            --self->Waiting;
        });
    }
}

QString TForm34::OnlineText(int Plugin) const
{
    if (!answered_[Plugin])
        return QStringLiteral("...");
    // A version that could not be read (no answer, or online checks off) is said to be so.
    return Online[Plugin] == vx::TVersion{} ? vx::langOr(1071, "check failed") : vx::VersionToStr(Online[Plugin]);
}

void TForm34::ShowOnlineVersion(int Plugin)
{
    // The function, not its result, is passed, so the text can be rebuilt later, such as the
    // translated "check failed" after a language switch.
    ShowInfo(OnlineLabels[Plugin], [this, Plugin]() -> QString { return OnlineText(Plugin); });
    // Amber marks a failed check; a row still showing "..." stays white.
    const bool failed = answered_[Plugin] && Online[Plugin] == vx::TVersion{};
    SetLabelColour(OnlineLabels[Plugin], failed ? QColor(0xe0, 0xb0, 0x50) : QColor(Qt::white));
    UpdateDownloadButton(Plugin);
    // An answer that came in wider than the room kept for it widens the window.
    if (OnlineLabels[Plugin]->sizeHint().width() > OnlineLabels[Plugin]->minimumWidth())
        FitWindow();
}

// Compares the texts of both labels, so it must run after both are written, as ShowOnlineVersion
// does.
void TForm34::UpdateDownloadButton(int Plugin)
{
    // Shown when an online version was read and the two texts differ: not installed, or
    // another version. There is no package to offer when the check failed.
    DownloadButtons[Plugin]->setVisible(answered_[Plugin] && !(Online[Plugin] == vx::TVersion{}) &&
                                        !vx::AreStringsSame(InstalledLabels[Plugin]->text(),
                                                            OnlineLabels[Plugin]->text()));
}

void TForm34::ButtonClick(int Plugin)
{
    // Uses the online version read for this row; the button is visible only once that version is
    // known.
    if (Form1)
        OpenOrTell(this, Form1->GetPluginDownloadLink(Plugin, Online[Plugin]));
}

void TForm34::Button6Click()
{
    if (Form1)
        OpenOrTell(this, Form1->GetPluginAllDownloadLink());
}

void TForm34::BitBtn1Click()
{
    // Close only hides: the window and its state remain for the next showing.
    hide();
}

void TForm34::BitBtn2Click()
{
    // Rescan starts a new generation, so answers still pending from before are dropped.
    FormShow();
}

void TForm34::CheckBox7Change()
{
    TopBoxChanged(Settings.StayOnTop.Plugins, CheckBox7->isChecked());
}
