#pragma once
// The game launch: starts the game (or its world editor) with a mod INI of a game folder and
// puts the folder back when the game has ended. One launch is tracked at a time.
//
// The folder changes follow a plan (gamefiles/game_launch.h) carried out with a journal in
// the program's data folder. The end of a game started here is noticed through its process's
// end signal. A journal left by a run of the program that ended while the game ran (or
// before it started) is taken up at the next start: the folder is put back at once, or, if
// that game still runs, as soon as it ends.

#include "gamefiles/game_launch.h"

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
    // A journal waits to be put back.
    bool JournalPending() const;
    QString JournalPath() const;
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
    void gameEnded();
    void TimerGTimer();
    // Puts the folder back from journal_; reports problems; `tellDone` also says it was done.
    bool restoreJournal(bool tellDone);
    bool readJournal(vx::LaunchJournal* journal);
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
    bool musicPaused_ = false;
    QString journalPath_;
    QPointer<QWidget> asker_;
};
