#include "app/ui/busy_instance_window.h"

#include "app/language_file.h"
#include "app/toolkit_words.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/startup_log.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QScopeGuard>
#include <QScreen>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TBusyInstanceWindow::TBusyInstanceWindow(const QStringList& lines, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
{
    // On top: the running program may hold a window that stays on top (the Contribute window at
    // its start), and a notice under it would leave this start waiting unseen. It shows without
    // taking the keyboard: the running program may be asking something (whether to end, say),
    // and the keys meant for its question (Escape, Alt+N) must not reach this window's Cancel.
    // A click on the window gives it the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    const auto line = [&lines](int n, const char* english) {
        return vx::lineOrEnglish(lines, n, QString::fromUtf8(english));
    };
    setObjectName(QStringLiteral("BusyInstanceWindow"));
    setWindowTitle(line(1248, "Vyxtrelda is busy"));

    Label1 = new QLabel(line(1249, "Vyxtrelda is already running but does not answer yet."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(
        line(1250, "The files will open in it as soon as it answers. Cancel ends this start without opening them."),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel* l : {Label1, Label2}) {
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
    }
    QFont strong = Label1->font();
    strong.setBold(true);
    Label1->setFont(strong);

    Button1 = new QPushButton(line(68, "Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter gives up nothing: only a click, Space on the button or Escape does.
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(18, 16, 18, 14);
    all->setSpacing(10);
    all->addWidget(Label1);
    all->addWidget(Label2);
    all->addSpacing(4);
    all->addLayout(buttons);
    setMinimumWidth(460);
    setMaximumWidth(520);
    adjustSize();
}

HandOverOutcome HandOverToRunningInstance(vx::SingleInstance& guard, const QStringList& parameters,
                                          const QStringList& languageLines)
{
    if (const QString user = guard.otherUser(); !user.isEmpty()) {
        const QString text =
            vx::lineOrEnglish(languageLines, 1326,
                              QStringLiteral("Vyxtrelda already runs in the program folder %1 for the user %2. Only one "
                                             "user at a time can use a program folder, so this start ends."));
        // Its button in the interface's language: no window of the program has set the words up yet.
        vx::ToolkitWords words([&languageLines](int line, const char* english) {
            return vx::lineOrEnglish(languageLines, line, QString::fromUtf8(english));
        });
        QCoreApplication::installTranslator(&words);
        const auto uninstall = qScopeGuard([&words] { QCoreApplication::removeTranslator(&words); });
        // On top, as the busy window: the other program's windows may stay on top of this desktop.
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                        text.arg(QDir::toNativeSeparators(guard.programFolder()), user), QMessageBox::Ok);
        box.setObjectName(QStringLiteral("FolderInUseBox"));
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        DialogService::instance().execModal(&box);
        return HandOverOutcome::FolderInUse;
    }
    if (parameters.isEmpty())
        return HandOverOutcome::HandedOver;
    HandOverOutcome outcome = HandOverOutcome::HandedOver;
    QEventLoop loop;
    vx::HandOver handOver(guard.identifier(), parameters);
    TBusyInstanceWindow window(languageLines);
    QTimer showWindow;
    showWindow.setSingleShot(true);
    QObject::connect(&showWindow, &QTimer::timeout, &window, [&window] {
        qCDebug(lcStartup) << "the running program does not take the files yet: the busy window shows";
        // Near the top of the screen, not in its middle: the running program may be asking
        // something there (whether to end, say), and its question stays in sight.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect room = screen->availableGeometry();
            window.adjustSize();
            window.move(room.center().x() - window.width() / 2, room.top() + room.height() / 16);
        }
        // Above the other windows, but the keyboard stays where it is.
        window.show();
        window.raise();
    });
    QObject::connect(&handOver, &vx::HandOver::delivered, &loop, [&] {
        outcome = HandOverOutcome::HandedOver;
        loop.quit();
    });
    // Nobody takes the connection: the instance may have ended, and then this start is the one.
    QObject::connect(&handOver, &vx::HandOver::attemptFailed, &loop, [&] {
        if (guard.listen()) {
            outcome = HandOverOutcome::BecameInstance;
            loop.quit();
        }
    });
    QObject::connect(&window, &QDialog::rejected, &loop, [&] {
        outcome = HandOverOutcome::Cancelled;
        loop.quit();
    });
    showWindow.start(BusyWindowDelayMs);
    handOver.start();
    loop.exec();
    window.hide();
    return outcome;
}

void TellWhenLaterStartsCannotReach(const vx::SingleInstance& guard)
{
    const vx::ChannelProblem problem = guard.channelProblem();
    if (problem.isNone() || !Form1)
        return;
    QObject::connect(
        Form1, &TForm1::startupSequenceFinished, Form1,
        [problem] {
            const QString folder = QDir::toNativeSeparators(problem.folder);
            QString reason = problem.detail;
            if (problem.kind == vx::ChannelProblem::Kind::NotOwnFolder)
                reason = Form1->GetLangString(1308).arg(folder);
            else if (problem.kind == vx::ChannelProblem::Kind::OpenFolder)
                reason = Form1->GetLangString(1309).arg(folder);
            DialogService::instance().showError(Form1, Form1->GetLangString(1307).arg(reason));
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}
