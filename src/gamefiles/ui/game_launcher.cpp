#include "gamefiles/ui/game_launcher.h"

#include "app/shell_service.h"
#include "app/text_files.h"
#include "app/ui/dialog_service.h"
#include "gamefiles/game_folders.h"
#include "platform/process_probe.h"
#include "platform/program_runner.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

namespace {

TGameLauncher* current = nullptr;

QString joined(const QString& folder, const QString& relative) { return folder + u'/' + relative; }

// Language lines of the launch.
enum : int {
    LineLinkLeadsOut = 1073,
    LineJournalNotWritten = 1074,
    LineOtherFolder = 1075,
    LineDumpKept = 1076,
    LineOriginalKept = 1077,
    LineTriesAgain = 1078,
};

// The game folders a journal may name: those of the settings.
QStringList settingsGameFolders()
{
    if (!vx::hasShellService())
        return {};
    const vx::TSettings& s = vx::shellService().settings();
    QStringList folders;
    for (const QString& f : {s.PathGothic, s.PathGothic1, s.PathGothic2}) {
        if (!f.isEmpty())
            folders.append(f);
    }
    return folders;
}

// A process of the journal's game that runs now: the one started, or, when its id was never
// recorded or it has ended, any that runs the game's program. Zero when none runs.
qint64 runningGameOf(vx::LaunchJournal& journal)
{
    if (!journal.gameStarted)
        return 0;
    if (journal.pid > 0 && vx::processIsRunning(journal.pid, journal.processMark))
        return journal.pid;
    if (journal.program.isEmpty())
        return 0;
    for (qint64 pid : vx::processesOfProgram(joined(journal.gameFolder, journal.program))) {
        const QString mark = vx::processStartMark(pid);
        if (mark.isEmpty())
            continue;
        journal.pid = pid;
        journal.processMark = mark;
        return pid;
    }
    return 0;
}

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
        (void)vx::restoreGameFolder(journal_, JournalPath());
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
    bool otherFolder = false;
    if (r.ok && vx::journalFromBytes(r.bytes, settingsGameFolders(), journal, &why, &otherFolder))
        return true;
    // A journal that cannot be used is set aside, so that it does not block every launch.
    const QString aside = path + QStringLiteral(".unreadable");
    QFile::remove(aside);
    QFile::rename(path, aside);
    if (otherFolder)
        showError(vx::langOr(LineOtherFolder, "The launch journal names a folder that is no game folder of the "
                                              "settings, so nothing was changed there; the journal was set aside:") +
                  u'\n' + aside + u'\n' +
                  QJsonDocument::fromJson(r.bytes).object().value(QStringLiteral("game")).toString());
    else
        showError(vx::langOr(1270, "The launch journal could not be read and was set aside:") + u'\n' + aside + u'\n' +
                  why);
    return false;
}

bool TGameLauncher::restoreJournal(bool tellDone)
{
    const vx::RestoreReport report = vx::restoreGameFolder(journal_, JournalPath());
    if (!report.ok()) {
        QStringList text;
        const QString& game = journal_.gameFolder;
        if (!report.dumpKeptAt.isEmpty()) {
            text << vx::langOr(LineDumpKept, "The dump of the game's run could not be stored as the mod's dump; it stays "
                                             "in the game folder as:")
                 << joined(game, report.dumpKeptAt) + QStringLiteral(" (") + report.dumpError + u')';
            if (!report.originalKeptAt.isEmpty())
                text << vx::langOr(LineOriginalKept, "The game's own dump is kept aside as:")
                     << joined(game, report.originalKeptAt);
        }
        if (!report.problems.isEmpty())
            text << vx::langOr(1266, "These files of the game folder could not be put back; the next start of the "
                                     "program tries again:")
                 << report.problems;
        else
            text << vx::langOr(LineTriesAgain, "The next start of the program tries again.");
        showError(text.join(u'\n'));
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
    const vx::TextFileRead ini = vx::loadTextFile(iniPath, vx::systemAnsiCodePage());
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

    journal_ = vx::journalOfPlan(plan_, game, request.iniName, Gothic2);
    if (const QString out = vx::pathLeadingOut(journal_); !out.isEmpty()) {
        showError(vx::langOr(LineLinkLeadsOut, "This mod cannot be started: a file of the game folder that the launch "
                                               "would change is a link that leads out of the game folder:") +
                  u'\n' + joined(game, out));
        return false;
    }
    musicBeforeGame();
    if (const QString why = vx::carryOutLaunch(journal_, JournalPath()); !why.isEmpty()) {
        const vx::RestoreReport report = vx::restoreGameFolder(journal_, JournalPath());
        showError(vx::langOr(1264, "The game folder could not be prepared, so the game was not started; everything was "
                             "put back:") +
                  u'\n' + why + (report.problems.isEmpty() ? QString() : u'\n' + report.problems.join(u'\n')));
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
    // The start is recorded before the game can run: whatever happens to this program from
    // here on, the next start knows that the game may be running.
    if (const QString why = vx::markGameStarting(journal_, JournalPath()); !why.isEmpty()) {
        journal_.gameStarted = false;
        restoreJournal(false);
        showError(vx::langOr(LineJournalNotWritten, "The game was not started, because the launch journal could not "
                                                    "be written; the game folder was put back:") +
                  u'\n' + why);
        musicAfterGame();
        return;
    }
    QString why;
    process_ = vx::shellService().programs().startWatched(
        {program, plan_.arguments, QFileInfo(program).absolutePath()}, &why);
    if (!process_) {
        journal_.gameStarted = false;
        restoreJournal(false);
        showError(vx::langOr(1263, "The game could not be started:") + u'\n' + why);
        musicAfterGame();
        return;
    }
    journal_.pid = process_->processId();
    journal_.processMark = vx::processStartMark(journal_.pid);
    // Not written: the next start finds the game by its program.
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
    if (runningGameOf(journal_) != 0)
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
    if (runningGameOf(journal_) != 0) {
        // The game started by an earlier run still runs: its end puts the folder back.
        vx::writeFileAtomically(JournalPath(), vx::journalToBytes(journal_));  // the process found, if it was not known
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
    if (runningGameOf(journal_) != 0 &&
        !DialogService::instance().askYesNo(
            vx::shellService().mainWindow(),
            vx::langOr(1268, "The game started earlier still seems to be running. Put the game folder back anyway?")))
        return;
    restoreJournal(true);
}
