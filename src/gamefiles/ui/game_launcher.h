#pragma once
// The game launch: starts the game (or its world editor) with a mod INI of a game folder and
// puts the folder back when the game has ended. One launch is tracked at a time.
//
// The folder changes follow a plan (gamefiles/game_launch.h) carried out with a journal in
// the program's data folder. The end of a game started here is noticed through its process's
// end signal. A journal left by a run of the program that ended while the game ran (or
// before it started) is taken up at the next start: the folder is put back at once, or, if
// that game still runs, as soon as it ends. A journal of a game folder that the settings do
// not name now is kept beside it until they name that folder again (or the user has it put
// back at once); only a journal that cannot be read is set aside, each under a name of its own.

#include "gamefiles/game_launch.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QProcess;
class QTimer;

class TGameLauncher : public QObject {
    Q_OBJECT
public:
    explicit TGameLauncher(QObject* parent = nullptr);
    ~TGameLauncher() override;

    // The one instance, or nullptr before the main window made it.
    static TGameLauncher* Current();

    // Starts the mod INI `IniName` of <GameFolder>/System/ for Gothic II or Gothic I after
    // asking the user. False when nothing was started (declined, refused or failed; the user
    // was told why). With zSpy the game starts after TimerZSpy. The boxes of the launch belong
    // to `Asker`, the window it was started from (the main window when nullptr).
    bool MenuItemIni(const QString& GameFolder, bool Gothic2, const QString& IniName, QWidget* Asker = nullptr);

    // Start-up: takes up a journal left by an earlier run.
    void RecoverOnStart();
    // Gothic > Restore Game Folder: puts the folder back from a journal left behind.
    void RestoreNow();

    // A game started (or taken up) here is being watched, or about to start.
    bool GameRunning() const { return state_ != State::Idle; }
    // The journal of the last launch waits to be put back.
    bool JournalPending() const;
    QString JournalPath() const;
    // Journals of game folders the settings did not name when they were found, in the order
    // they were kept (launch_journal.waiting.json, launch_journal.waiting2.json, ...).
    QStringList WaitingJournals() const;
    const vx::LaunchJournal& Journal() const { return journal_; }

    QTimer* TimerZSpy = nullptr;  // the pause between zSpy and the game (1500 ms)
    QTimer* TimerG = nullptr;     // watches a game taken up from an earlier run (1000 ms)

Q_SIGNALS:
    void GameStarted();
    // The game has ended and the folder was put back (as far as it could be).
    void GameEnded();

private:
    enum class State { Idle, WaitingForZSpy, Running, Adopted };

    void startGame();
    void processFinished();
    // The game has ended: the folder is put back, the music resumes, GameEnded is announced.
    // `EndedAtOnce`: why a game that ended right after its start did not end normally (told).
    void gameEnded(const QString& EndedAtOnce = {});
    void TimerGTimer();
    enum class TakeUp { AtStart, BeforeLaunch, ByUser };
    // Takes up the journal of the last launch and those that wait for their folder.
    void takeUpJournals(TakeUp when);
    // Puts the folder of `journal` (read from `path`) back, or watches its game while it runs.
    void takeUp(const QString& path, const vx::LaunchJournal& journal, TakeUp when);
    // Tells of a journal kept for a folder the settings do not name, offering to put it back.
    void offerOtherFolder(const QString& path, const vx::LaunchJournal& journal);
    // Puts the folder back from journal_; reports problems; `tellDone` also says it was done.
    bool restoreJournal(bool tellDone);
    // Reads a journal file. One that cannot be read is set aside (and the user told); one of
    // a folder the settings do not name is handed back with `otherFolder` set.
    bool readJournal(const QString& path, vx::LaunchJournal* journal, bool* otherFolder);
    // True when a journal that waits names `folder`.
    bool journalWaitsFor(const QString& folder) const;
    void musicBeforeGame();
    void musicAfterGame();
    // The window the boxes belong to: the asking window while it is shown, else the main window.
    QWidget* boxParent() const;
    void showError(const QString& text) const;
    void inform(const QString& text) const;

    State state_ = State::Idle;
    vx::LaunchPlan plan_;
    vx::LaunchJournal journal_;
    std::unique_ptr<QProcess> process_;
    QDateTime startedAt_;  // when the game was started (the program's clock)
    bool musicPaused_ = false;
    QString journalPath_;
    QString journalFile_;  // the file journal_ was read from or is written to
    QPointer<QWidget> asker_;
};
