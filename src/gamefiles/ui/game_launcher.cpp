/*
 * Starts a game with a mod INI and watches it, and every change the launch makes to the game
 * folder is recorded in a launch journal and put back afterwards. MenuItemIni checks and plans the
 * launch, prepares the folder, and then either starts zSpy and lets TimerZSpy call startGame, or
 * calls startGame at once. processFinished or, for a game adopted from an earlier run, TimerG ends
 * in gameEnded, which restores the folder. At startup, and before each launch, takeUpJournals
 * works through the journal and the journals that wait for folders the settings no longer name.
 * state_, journal_ and journalFile_ are shared by all these steps, and every entry point refuses
 * to act unless state_ is Idle.
 */
#include "gamefiles/ui/game_launcher.h"

#include "app/shell_service.h"
#include "app/text_files.h"
#include "app/ui/dialog_service.h"
#include "gamefiles/game_folders.h"
#include "platform/clock.h"
#include "platform/process_probe.h"
#include "platform/program_runner.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>

namespace {

// The most recently constructed launcher, returned by Current(). The destructor clears it only if
// it still points to that launcher.
TGameLauncher* current = nullptr;

QString joined(const QString& folder, const QString& relative) { return folder + u'/' + relative; }

// Language lines of the launch.
enum : int {
    LineAskStart = 1072,
    LineLinkLeadsOut = 1073,
    LineJournalNotWritten = 1074,
    LineOtherFolder = 1075,
    LineDumpKept = 1076,
    LineOriginalKept = 1077,
    LineTriesAgain = 1078,
    LineRestoreGameFolder = 1267,
    LineKeepForLater = 1275,
    LineChangedCopyKept = 1276,
    LineFolderNotFound = 1277,
    LineEndedAtOnce = 1238,
};

// A game that ends with an error within this many seconds of its start did not really run
// (Wine or the game failed to start); the user is told why.
constexpr qint64 QuickEndSeconds = 15;

// The number a kept journal's name carries after `stem` (1 when none), 0 when it is not one.
int keptNumber(const QString& name, const QString& stem, const QString& suffix)
{
    // Example with stem "launch_journal.waiting" and suffix ".json": "...waiting.json" gives 1 and
    // "...waiting2.json" gives 2. "...waiting1.json" and "...waiting02.json" give 0, because only
    // a number above 1, written without leading zeros, counts. The length check keeps a stem and a
    // suffix that overlap from matching.
    if (!name.startsWith(stem) || !name.endsWith(suffix) || name.size() < stem.size() + suffix.size())
        return 0;
    const QString digits = name.mid(stem.size(), name.size() - stem.size() - suffix.size());
    if (digits.isEmpty())
        return 1;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n > 1 && digits == QString::number(n) ? n : 0;
}

// The first name of `stem` N `suffix` (N left out for 1) that no file takes.
QString freeKeptName(const QString& folder, const QString& stem, const QString& suffix)
{
    // Counts up without a limit until a name is free. A dangling link makes exists() false, so
    // isSymLink keeps its name from being taken.
    for (int n = 1;; ++n) {
        const QString path = folder + u'/' + stem + (n > 1 ? QString::number(n) : QString()) + suffix;
        const QFileInfo fi(path);
        if (!fi.exists() && !fi.isSymLink())
            return path;
    }
}

// Journals of game folders the settings do not name wait beside the journal:
// launch_journal.json -> launch_journal.waiting.json, launch_journal.waiting2.json, ...
QString waitingStem(const QString& journalPath) { return QFileInfo(journalPath).completeBaseName() + QStringLiteral(".waiting"); }
QString waitingSuffix(const QString& journalPath) { return u'.' + QFileInfo(journalPath).suffix(); }

// The game folders a journal may name: those of the settings.
QStringList settingsGameFolders()
{
    // Without the shell service no folder is named, so journalFromBytes gets an empty list of
    // folders.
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
    // A journal whose game was never marked as started has no process to look for.
    if (!journal.gameStarted)
        return 0;
    // The recorded id counts only together with the start mark recorded for it.
    if (journal.pid > 0 && vx::processIsRunning(journal.pid, journal.processMark))
        return journal.pid;
    if (journal.program.isEmpty())
        return 0;
    // Takes the first process of the program whose start mark can be read, and writes its id and
    // mark into the journal. This is why the journal is passed by non-const reference: the caller
    // may write the updated journal back.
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
    // Fires once, 1500 ms after zSpy has been started, and starts the game.
    TimerZSpy = new QTimer(this);
    TimerZSpy->setObjectName(QStringLiteral("TimerZSpy"));
    TimerZSpy->setSingleShot(true);
    TimerZSpy->setInterval(1500);
    connect(TimerZSpy, &QTimer::timeout, this, &TGameLauncher::startGame);
    // Repeats every second, but it is started only for a game adopted from an earlier run, which
    // no QProcess object watches.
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
        (void)vx::restoreGameFolder(journal_, journalFile_);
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
    // The asking widget is used only while it is visible; otherwise boxes go to the main window,
    // or have no parent when there is no shell service.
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

QStringList TGameLauncher::WaitingJournals() const
{
    if (journalPath_.isEmpty())
        return {};
    const QString stem = waitingStem(journalPath_);
    const QString suffix = waitingSuffix(journalPath_);
    const QDir folder = QFileInfo(journalPath_).dir();
    QList<std::pair<int, QString>> found;
    // The wildcard pattern only narrows the list; keptNumber then rejects names whose middle part
    // is not a valid number.
    for (const QString& name : folder.entryList({stem + u'*' + suffix}, QDir::Files | QDir::Hidden)) {
        if (const int n = keptNumber(name, stem, suffix); n > 0)
            found.append({n, folder.filePath(name)});
    }
    // Pairs sort by number first, so "waiting10" comes after "waiting2", not between "waiting" and
    // "waiting2".
    std::sort(found.begin(), found.end());
    QStringList paths;
    for (const auto& f : std::as_const(found))
        paths.append(f.second);
    return paths;
}

void TGameLauncher::musicBeforeGame()
{
    // The flag makes repeated calls do nothing, so the many success and failure paths can each
    // call these functions without pausing or resuming the music twice.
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

bool TGameLauncher::readJournal(const QString& path, vx::LaunchJournal* journal, bool* otherFolder)
{
    const vx::ReadResult r = vx::readWholeFile(path);
    QString why = r.error;
    *otherFolder = false;
    // When journalFromBytes reports otherFolder, the journal is a readable one for a folder the
    // settings do not name. It is left where it is, and the caller decides what to do with it.
    if (r.ok && vx::journalFromBytes(r.bytes, settingsGameFolders(), journal, &why, otherFolder))
        return true;
    if (*otherFolder)
        return false;
    // A journal that cannot be used is set aside, so that it does not block every launch; an
    // earlier one set aside stays.
    const QFileInfo fi(JournalPath());
    // The set-aside name is built beside the main journal, even when path is a waiting journal:
    // "launch_journal.json.unreadable", then "...unreadable2", and so on.
    const QString aside = freeKeptName(fi.path(), fi.fileName() + QStringLiteral(".unreadable"), QString());
    // If the rename fails, the file stays in place and the message shows its current path.
    const QString shown = QFile::rename(path, aside) ? aside : path;
    showError(vx::langOr(1270, "The launch journal could not be read and was set aside:") + u'\n' + shown + u'\n' + why);
    return false;
}

bool TGameLauncher::journalWaitsFor(const QString& folder) const
{
    for (const QString& path : WaitingJournals()) {
        vx::LaunchJournal j;
        // Checks each waiting journal against this one folder alone; a file that cannot be read
        // gives empty bytes. No error text is wanted here.
        if (vx::journalFromBytes(vx::readWholeFile(path).bytes, {folder}, &j, nullptr))
            return true;
    }
    return false;
}

void TGameLauncher::takeUpJournals(TakeUp when)
{
    // The journal of the last launch first, then those that wait for their folder.
    QStringList files;
    if (JournalPending())
        files.append(JournalPath());
    files += WaitingJournals();
    for (const QString& path : std::as_const(files)) {
        // takeUp may adopt a game that is still running (state Adopted), and the journals after it
        // are then left for later.
        if (state_ != State::Idle)
            return;  // a game is watched now; the rest waits for its end
        vx::LaunchJournal journal;
        bool otherFolder = false;
        if (readJournal(path, &journal, &otherFolder)) {
            takeUp(path, journal, when);
            continue;
        }
        if (!otherFolder)
            continue;
        // A main journal for a folder the settings do not name is moved to a free waiting name, so
        // that it no longer counts as pending.
        if (path == JournalPath()) {
            // Kept for its folder, out of the way of the launches in the folders of the settings.
            const QFileInfo fi(path);
            const QString waiting = freeKeptName(fi.path(), waitingStem(path), waitingSuffix(path));
            offerOtherFolder(QFile::rename(path, waiting) ? waiting : path, journal);
        } else if (when == TakeUp::ByUser) {
            offerOtherFolder(path, journal);
        }
    }
}

void TGameLauncher::offerOtherFolder(const QString& path, const vx::LaunchJournal& journal)
{
    const QString text = vx::langOr(LineOtherFolder, "A game start that did not end normally left the game folder below "
                                                     "prepared for its mod, and the settings do not name that folder "
                                                     "now. Its launch journal is kept: the folder is put back as soon "
                                                     "as the settings name it again, or now if you choose so:") +
                         u'\n' + journal.gameFolder;
    const int choice = DialogService::instance().askChoice(
        boxParent(), text,
        {{vx::langOr(LineRestoreGameFolder, "Restore Game Folder"), DialogService::Destroys},
         {vx::langOr(LineKeepForLater, "Keep for Later"), DialogService::Keeps}},
        1);
    // Index 0 is the Restore button; any other answer keeps the journal as it is.
    if (choice != 0)
        return;
    if (!QFileInfo(journal.gameFolder).isDir()) {
        showError(vx::langOr(LineFolderNotFound, "The game folder was not found, so nothing was put back; its launch "
                                                 "journal is kept:") +
                  u'\n' + journal.gameFolder + u'\n' + path);
        return;
    }
    takeUp(path, journal, TakeUp::ByUser);
}

void TGameLauncher::takeUp(const QString& path, const vx::LaunchJournal& journal, TakeUp when)
{
    // restoreJournal and the timer work on these members, so they are set before anything else
    // happens.
    journal_ = journal;
    journalFile_ = path;
    if (runningGameOf(journal_) != 0) {
        // Only a restore the user asked for may go ahead past a game that still runs, and only
        // after a yes. At startup and before a launch the game is adopted instead; MenuItemIni
        // then sees a state that is not Idle and refuses the launch.
        if (when == TakeUp::ByUser) {
            if (!DialogService::instance().askYesNo(
                    boxParent(), vx::langOr(1268, "The game started earlier still seems to be running. Put the game "
                                                  "folder back anyway?"),
                    DialogService::Destroys))
                return;
        } else {
            // The game started by an earlier run still runs: its end puts the folder back.
            vx::writeFileAtomically(journalFile_, vx::journalToBytes(journal_));  // the process found, if it was not known
            state_ = State::Adopted;
            musicBeforeGame();
            // TimerGTimer polls the adopted game; when it ends, gameEnded puts the folder back.
            TimerG->start();
            return;
        }
    }
    restoreJournal(true);
}

bool TGameLauncher::restoreJournal(bool tellDone)
{
    // Copies of the Base INI that were changed while the game ran are reported in both the failure
    // message and the success message.
    const vx::RestoreReport report = vx::restoreGameFolder(journal_, journalFile_);
    const QString& game = journal_.gameFolder;
    QStringList changed;
    if (!report.changedCopiesKept.isEmpty()) {
        changed << vx::langOr(LineChangedCopyKept, "The Base INI made for the game was changed while the game ran; "
                                                   "it was kept, not deleted, as:");
        for (const QString& kept : report.changedCopiesKept)
            changed << joined(game, kept);
    }
    if (!report.ok()) {
        QStringList text;
        // A dump that could not be stored is reported first, and the game's own dump only together
        // with it.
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
        showError((text + changed).join(u'\n'));
        return false;
    }
    QStringList text;
    // Only a recovery (takeUp) says that the folder was put back; the end of a normal run reports
    // only kept copies, if any.
    if (tellDone)
        text << vx::langOr(1265, "The game folder was put back in order after a game start that did not end normally.");
    if (!text.isEmpty() || !changed.isEmpty())
        inform((text + changed).join(u'\n'));
    return true;
}

// Returns true when the game or zSpy has been started. Each refusal shows its reason and returns
// false, and from the point where the folder is prepared, every failure puts the folder back and
// resumes the music.
bool TGameLauncher::MenuItemIni(const QString& GameFolder, bool Gothic2, const QString& IniName, QWidget* Asker)
{
    asker_ = Asker;
    if (state_ != State::Idle) {
        inform(vx::langOr(1260, "A game started from here is still running. Wait until it has ended."));
        return false;
    }
    const QString game = vx::gameSubFolder(GameFolder, QString());
    if (JournalPending() || !WaitingJournals().isEmpty()) {
        // The journals of earlier launches are put back first.
        takeUpJournals(TakeUp::BeforeLaunch);
        if (state_ != State::Idle) {
            inform(vx::langOr(1260, "A game started from here is still running. Wait until it has ended."));
            return false;
        }
        // A journal still pending (its restore failed or was kept), or one that waits for this
        // folder, blocks the launch. The reason has already been shown while the journals were
        // taken up.
        if (JournalPending() || journalWaitsFor(game))
            return false;
    }
    vx::ShellService& shell = vx::shellService();
    // The question names the mod the game starts with; everything the launch changes in the
    // game folder is put back afterwards.
    if (!shell.areYouSure(LineAskStart, boxParent(), DialogService::Keeps, {IniName}))
        return false;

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
    // The plan is made from the INI text and a snapshot of the folder; nothing has been changed
    // yet.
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
    // Both zSpy and the game are checked before any file is moved, so a missing program never
    // leaves the folder half prepared.
    for (const QString& program : {plan_.program, plan_.zSpy}) {
        if (program.isEmpty())
            continue;
        if (const QString why = runner.whyNotRunnable(joined(game, program)); !why.isEmpty()) {
            showError(vx::langOr(1263, "The game could not be started:") + u'\n' + why);
            return false;
        }
    }

    journal_ = vx::journalOfPlan(plan_, game, request.iniName, Gothic2);
    // A link that leads out of the folder is refused before the journal file is written or
    // anything is moved.
    if (const QString out = vx::pathLeadingOut(journal_); !out.isEmpty()) {
        showError(vx::langOr(LineLinkLeadsOut, "This mod cannot be started: a file of the game folder that the launch "
                                               "would change is a link that leads out of the game folder:") +
                  u'\n' + joined(game, out));
        return false;
    }
    journalFile_ = JournalPath();
    musicBeforeGame();
    // carryOutLaunch returns its failure reason; restoreGameFolder then undoes whatever part of
    // the launch was done, and any files it could not put back are added to the message.
    if (const QString why = vx::carryOutLaunch(journal_, journalFile_); !why.isEmpty()) {
        const vx::RestoreReport report = vx::restoreGameFolder(journal_, journalFile_);
        showError(vx::langOr(1264, "The game folder could not be prepared, so the game was not started; everything was "
                             "put back:") +
                  u'\n' + why + (report.problems.isEmpty() ? QString() : u'\n' + report.problems.join(u'\n')));
        musicAfterGame();
        return false;
    }

    if (!plan_.zSpy.isEmpty()) {
        QString why;
        // zSpy is started detached, in the program's own folder as its working directory. The
        // launcher does not watch it.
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
    // Reset to Idle first, so that every failure below, including one reached from WaitingForZSpy
    // through the timer, leaves the launcher Idle.
    state_ = State::Idle;
    const QString& game = journal_.gameFolder;
    const QString program = joined(game, plan_.program);
    // The start is recorded before the game can run: whatever happens to this program from
    // here on, the next start knows that the game may be running.
    if (const QString why = vx::markGameStarting(journal_, journalFile_); !why.isEmpty()) {
        // Cleared in memory so that the journal no longer says a game may be running when the
        // folder is put back.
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
    startedAt_ = vx::shellService().clock().now();
    journal_.pid = process_->processId();
    // The start mark lets runningGameOf recognise this process later by its id.
    journal_.processMark = vx::processStartMark(journal_.pid);
    // Not written: the next start finds the game by its program.
    vx::writeFileAtomically(journalFile_, vx::journalToBytes(journal_));
    connect(process_.get(), &QProcess::finished, this, &TGameLauncher::processFinished);
    state_ = State::Running;
    Q_EMIT GameStarted();
    // A game that ended at once has ended before the signal was connected.
    if (process_ && process_->state() == QProcess::NotRunning)
        processFinished();
}

void TGameLauncher::processFinished()
{
    // Ignores a second call: the finished signal can come after the direct call below.
    if (state_ != State::Running)
        return;
    QString endedAtOnce;
    if (process_) {
        const QString why = vx::endedReason(plan_.program, process_->exitStatus() == QProcess::CrashExit,
                                            process_->exitCode());
        // For example, a game started at 10:00:00 that crashes at 10:00:08 is under 15 seconds. If
        // endedReason also gives a reason, the user is told the game did not run.
        const bool atOnce = startedAt_.isValid() && vx::hasShellService() &&
                            startedAt_.secsTo(vx::shellService().clock().now()) < QuickEndSeconds;
        if (atOnce && !why.isEmpty())
            endedAtOnce = why;
        process_->disconnect(this);
        // The process object is deleted later, because this runs inside its own finished signal.
        process_.release()->deleteLater();
    }
    gameEnded(endedAtOnce);
}

void TGameLauncher::gameEnded(const QString& EndedAtOnce)
{
    // The folder is put back before the state goes Idle, so a new launch cannot start while the
    // restore is under way.
    restoreJournal(false);
    if (!EndedAtOnce.isEmpty())
        showError(vx::langOr(LineEndedAtOnce, "The game ended right after it was started, with an error, so it did "
                                              "not run; the game folder was put back:") +
                  u'\n' + EndedAtOnce);
    state_ = State::Idle;
    musicAfterGame();
    Q_EMIT GameEnded();
}

void TGameLauncher::TimerGTimer()
{
    // runningGameOf may switch to another process of the same program and record it in journal_.
    if (runningGameOf(journal_) != 0)
        return;
    TimerG->stop();
    gameEnded();
}

void TGameLauncher::RecoverOnStart()
{
    if (state_ != State::Idle)
        return;
    // At startup, a game that is still running is adopted without a question, and other journals
    // are put back.
    takeUpJournals(TakeUp::AtStart);
}

void TGameLauncher::RestoreNow()
{
    if (state_ != State::Idle) {
        inform(vx::langOr(1260, "A game started from here is still running. Wait until it has ended."));
        return;
    }
    // The user is told when there is nothing to put back, rather than nothing happening.
    if (!JournalPending() && WaitingJournals().isEmpty()) {
        inform(vx::langOr(1269, "The game folder has nothing to be put back."));
        return;
    }
    takeUpJournals(TakeUp::ByUser);
}
