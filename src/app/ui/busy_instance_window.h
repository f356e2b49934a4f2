#pragma once
// A start that finds the program running hands its files over and ends; it never becomes a
// second program on the same folder. While the running program does not answer (it is held
// by a long task, a slow disk or a debugger), the start waits, and after a few seconds a small
// window says so and offers Cancel.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace vx {
class SingleInstance;
}

class TBusyInstanceWindow : public QDialog {
    Q_OBJECT
public:
    // `lines`: the lines of the interface language (interfaceLanguageLines); a missing line
    // keeps the English text.
    explicit TBusyInstanceWindow(const QStringList& lines, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;  // Cancel (Escape and closing the window too)
};

// How a start that found the program running ended.
enum class HandOverOutcome {
    HandedOver,      // the running program has the files
    Cancelled,       // the user gave up waiting: nothing was handed over
    BecameInstance,  // the running program ended meanwhile: this start is the one now
    FolderInUse,     // another user's program runs on the folder: said, and nothing handed over
};

// The wait before the busy window shows.
constexpr int BusyWindowDelayMs = 3000;

// Hands `parameters` to the running instance of `guard`'s program folder, as long as it takes.
// Should that instance end meanwhile, this start takes its place (guard.listen()). A start
// with nothing to hand over ends at once. When the program runs on the folder for another user
// (guard.otherUser()), nothing can be handed over: an error box that stays on top
// ("FolderInUseBox") says so, naming the folder and that user (language line 1326), and the
// start ends at once, files or none.
HandOverOutcome HandOverToRunningInstance(vx::SingleInstance& guard, const QStringList& parameters,
                                          const QStringList& languageLines);

// A program that took no channel for later starts (guard.channelProblem()) cannot receive their
// files: once the main window is up, an error box says so (language line 1307) with the reason:
// the channel's folder is not the user's own (1308) or open to others (1309), or the system's
// words.
void TellWhenLaterStartsCannotReach(const vx::SingleInstance& guard);
