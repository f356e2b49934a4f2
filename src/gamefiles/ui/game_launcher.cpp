#include "gamefiles/ui/game_launcher.h"

#include "app/shell_service.h"
#include "app/text_files.h"
#include "app/ui/dialog_service.h"
#include "gamefiles/game_folders.h"
#include "platform/process_probe.h"
#include "platform/program_runner.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

TGameLauncher* current = nullptr;

QString joined(const QString& folder, const QString& relative) { return folder + u'/' + relative; }

}  // namespace

TGameLauncher::TGameLauncher(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("GameLauncher"));
    current = this;
    // Known from the start: the launcher may outlive the shell service at the program's end.
    if (vx::hasShellService())
        journalPath_ = vx::shellService().programFolder() + QStringLiteral("data/launch_journal.json");
    TimerZSpy = new QTimer(this);
    TimerZSpy->setObjectName(QStringLiteral("TimerZSpy"));
    TimerZSpy->setSingleShot(true);
    TimerZSpy->setInterval(1500);
    connect(TimerZSpy, &QTimer::timeout, this, &TGameLauncher::startGame);
    TimerG = new QTimer(this);
    TimerG->setObjectName(QStringLiteral("TimerG"));
    TimerG->setInterval(1000);
    connect(TimerG, &QTimer::timeout, this, &TGameLauncher::TimerGTimer);
}

TGameLauncher::~TGameLauncher()
{
    if (current == this)
        current = nullptr;
    if (state_ == State::WaitingForZSpy) {
        // The game never started: nothing of the launch may stay behind.
        vx::restoreGameFolder(journal_, JournalPath());
    } else if (process_ && process_->state() != QProcess::NotRunning) {
        // The game goes on without us: its process object is let go without ending it (the
        // object's destructor would), and the journal stays for the next start.
        process_->disconnect(this);
        (void)process_.release();
    }
}

TGameLauncher* TGameLauncher::Current() { return current; }

QWidget* TGameLauncher::boxParent() const
{
    if (asker_ && asker_->isVisible())
        return asker_;
    return vx::hasShellService() ? vx::shellService().mainWindow() : nullptr;
}

void TGameLauncher::showError(const QString& text) const
{
    DialogService::instance().showError(boxParent(), text);
}

void TGameLauncher::inform(const QString& text) const
{
    DialogService::instance().inform(boxParent(), text);
}

QString TGameLauncher::JournalPath() const { return journalPath_; }

bool TGameLauncher::JournalPending() const { return !journalPath_.isEmpty() && QFileInfo::exists(journalPath_); }

void TGameLauncher::musicBeforeGame()
{
    if (musicPaused_)
        return;
    musicPaused_ = true;
    vx::shellService().MusicBeforeGame();
}

void TGameLauncher::musicAfterGame()
{
    if (!musicPaused_)
        return;
    musicPaused_ = false;
    vx::shellService().MusicAfterGame();
}

bool TGameLauncher::readJournal(vx::LaunchJournal* journal)
{
    const QString path = JournalPath();
    const vx::ReadResult r = vx::readWholeFile(path);
    QString why = r.error;
    if (r.ok && vx::journalFromBytes(r.bytes, journal, &why))
        return true;
    // A journal that cannot be read is set aside, so that it does not block every launch.
    const QString aside = path + QStringLiteral(".unreadable");
    QFile::remove(aside);
    QFile::rename(path, aside);
    showError(vx::langOr(1270, "The launch journal could not be read and was set aside:") + u'\n' + aside + u'\n' + why);
    return false;
}

bool TGameLauncher::restoreJournal(bool tellDone)
{
    const QStringList problems = vx::restoreGameFolder(journal_, JournalPath());
    if (!problems.isEmpty()) {
        showError(vx::langOr(1266, "These files of the game folder could not be put back; the next start of the program "
                             "tries again:") +
                  u'\n' + problems.join(u'\n'));
        return false;
    }
    if (tellDone)
        inform(vx::langOr(1265, "The game folder was put back in order after a game start that did not end normally."));
    return true;
}

bool TGameLauncher::MenuItemIni(const QString& GameFolder, bool Gothic2, const QString& IniName, QWidget* Asker)
{
    asker_ = Asker;
    if (state_ != State::Idle) {
        inform(vx::langOr(1260, "A game started from here is still running. Wait until it has ended."));
        return false;
    }
    if (JournalPending()) {
        // A journal of an earlier launch is put back first.
        RecoverOnStart();
        if (state_ != State::Idle) {
            inform(vx::langOr(1260, "A game started from here is still running. Wait until it has ended."));
            return false;
        }
        if (JournalPending())
            return false;
    }
    vx::ShellService& shell = vx::shellService();
    if (!shell.areYouSure(vx::ShellSureEmpty, boxParent()))
        return false;

    const QString game = vx::gameSubFolder(GameFolder, QString());
    const QString iniPath = joined(vx::gameSubFolder(game, QStringLiteral("System")), IniName);
    const vx::TextFileRead ini = vx::loadTextFile(iniPath, vx::legacyAnsiCodePage(shell.settings().Language));
    if (!ini.ok) {
        showError(iniPath + QStringLiteral("\n") + ini.error);
        return false;
    }
    vx::LaunchRequest request;
    request.iniName = QFileInfo(iniPath).fileName();
    request.iniText = ini.text;
    request.gothic2 = Gothic2;
    request.options = shell.settings().Gothic;
    plan_ = vx::planLaunch(request, vx::snapshotGameFolder(game));
    switch (plan_.refusal) {
    case vx::LaunchRefusal::None:
        break;
    case vx::LaunchRefusal::BaseIsModIni:
    case vx::LaunchRefusal::BaseIsGothicIni:
        showError(vx::langOr(1261, "This mod INI cannot be started: its Base names the INI itself or the game's GOTHIC.INI:") +
                  u'\n' + plan_.refusedName);
        return false;
    case vx::LaunchRefusal::BaseNotPlain:
    case vx::LaunchRefusal::IniNotPlain:
        showError(vx::langOr(1262, "This mod INI cannot be started: its Base must be a plain file name in the System "
                             "folder:") +
                  u'\n' + plan_.refusedName);
        return false;
    }

    // The programs are checked before anything moves.
    vx::ProgramRunner& runner = shell.programs();
    for (const QString& program : {plan_.program, plan_.zSpy}) {
        if (program.isEmpty())
            continue;
        if (const QString why = runner.whyNotRunnable(joined(game, program)); !why.isEmpty()) {
            showError(vx::langOr(1263, "The game could not be started:") + u'\n' + why);
            return false;
        }
    }

    musicBeforeGame();
    journal_ = vx::journalOfPlan(plan_, game, request.iniName, Gothic2);
    if (const QString why = vx::carryOutLaunch(journal_, JournalPath()); !why.isEmpty()) {
        const QStringList problems = vx::restoreGameFolder(journal_, JournalPath());
        showError(vx::langOr(1264, "The game folder could not be prepared, so the game was not started; everything was "
                             "put back:") +
                  u'\n' + why + (problems.isEmpty() ? QString() : u'\n' + problems.join(u'\n')));
        musicAfterGame();
        return false;
    }

    if (!plan_.zSpy.isEmpty()) {
        QString why;
        if (!runner.startDetached({joined(game, plan_.zSpy), {}, shell.programFolder()}, &why)) {
            restoreJournal(false);
            showError(vx::langOr(1263, "The game could not be started:") + u'\n' + why);
            musicAfterGame();
            return false;
        }
        // zSpy gets a moment to open before the game writes to it.
        state_ = State::WaitingForZSpy;
        TimerZSpy->start();
        return true;
    }
    startGame();
    return state_ == State::Running;
}

void TGameLauncher::startGame()
{
    state_ = State::Idle;
    const QString& game = journal_.gameFolder;
    const QString program = joined(game, plan_.program);
    QString why;
    process_ = vx::shellService().programs().startWatched(
        {program, plan_.arguments, QFileInfo(program).absolutePath()}, &why);
    if (!process_) {
        restoreJournal(false);
        showError(vx::langOr(1263, "The game could not be started:") + u'\n' + why);
        musicAfterGame();
        return;
    }
    journal_.gameStarted = true;
    journal_.pid = process_->processId();
    journal_.processMark = vx::processStartMark(journal_.pid);
    vx::writeFileAtomically(JournalPath(), vx::journalToBytes(journal_));
    connect(process_.get(), &QProcess::finished, this, &TGameLauncher::processFinished);
    state_ = State::Running;
    Q_EMIT GameStarted();
    // A game that ended at once has ended before the signal was connected.
    if (process_ && process_->state() == QProcess::NotRunning)
        processFinished();
}

void TGameLauncher::processFinished()
{
    if (state_ != State::Running)
        return;
    if (process_) {
        process_->disconnect(this);
        process_.release()->deleteLater();
    }
    gameEnded();
}

void TGameLauncher::gameEnded()
{
    restoreJournal(false);
    state_ = State::Idle;
    musicAfterGame();
    Q_EMIT GameEnded();
}

void TGameLauncher::TimerGTimer()
{
    if (vx::processIsRunning(journal_.pid, journal_.processMark))
        return;
    TimerG->stop();
    gameEnded();
}

void TGameLauncher::RecoverOnStart()
{
    if (state_ != State::Idle || !JournalPending())
        return;
    if (!readJournal(&journal_))
        return;
    if (journal_.gameStarted && vx::processIsRunning(journal_.pid, journal_.processMark)) {
        // The game started by an earlier run still runs: its end puts the folder back.
        state_ = State::Adopted;
        musicBeforeGame();
        TimerG->start();
        return;
    }
    restoreJournal(true);
}

void TGameLauncher::RestoreNow()
{
    if (state_ != State::Idle) {
        inform(vx::langOr(1260, "A game started from here is still running. Wait until it has ended."));
        return;
    }
    if (!JournalPending()) {
        inform(vx::langOr(1269, "The game folder has nothing to be put back."));
        return;
    }
    if (!readJournal(&journal_))
        return;
    if (journal_.gameStarted && vx::processIsRunning(journal_.pid, journal_.processMark) &&
        !DialogService::instance().askYesNo(
            vx::shellService().mainWindow(),
            vx::langOr(1268, "The game started earlier still seems to be running. Put the game folder back anyway?")))
        return;
    restoreJournal(true);
}
