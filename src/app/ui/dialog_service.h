#pragma once
// Every modal question, message, file picker and modal window goes through this service,
// so that tests can replace it with scripted answers.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;
class QObject;
class QWidget;

class DialogService {
public:
    virtual ~DialogService() = default;

    // What an answer does to the user's data. An answer destroys when it may cost the user work:
    // it overwrites, deletes, replaces or converts a file, discards unsaved text, closes unsaved
    // work or reloads a file over edits. Every other answer keeps.
    enum AnswerEffect { Keeps, Destroys };

    struct Answer {
        QString text;
        AnswerEffect effect = Keeps;
    };

    // The answers that Enter and Escape give (indexes into the answers; -1: the key gives none).
    struct Keys {
        int enter = -1;
        int escape = -1;
    };

    // The one rule for the keys of every question. Escape gives the dismiss answer, the one a
    // closed box stands for; when that answer destroys, the first answer that keeps takes its
    // place. When any answer destroys, Enter gives what Escape gives, so that neither key nor a
    // closed box can cost data and only a deliberate click destroys; otherwise Enter gives the
    // first answer.
    static Keys keysFor(const QList<Answer>& answers, int dismiss);

    // A question as the service shows it, its keys set by keysFor.
    struct Question {
        QWidget* parent = nullptr;  // the window that asks; the box belongs to it
        QString text;
        QList<Answer> answers;      // in the order shown
        bool yesNo = false;         // the answers are the standard Yes and No
        Keys keys;
        int dismiss = -1;           // the caller's answer for a box closed without one
    };

    // Question icon, buttons Yes and No. True only when the user answered Yes. `yes` tells what
    // Yes does: a Yes that destroys is given by a click alone (Enter, Escape and closing the box
    // give No); otherwise Enter gives Yes. A question that does not say counts as destroying.
    bool askYesNo(QWidget* parent, const QString& text, AnswerEffect yes = Destroys);

    // A question with answers of the caller's choice; returns the index of the answer given, or
    // `dismiss` when the box is closed without one. Enter and Escape follow keysFor.
    int askChoice(QWidget* parent, const QString& text, const QList<Answer>& answers, int dismiss);
    // The same with answers whose effect the caller does not state: every answer but the
    // `escapeIndex` one counts as destroying, so Enter gives what Escape gives.
    int askChoice(QWidget* parent, const QString& text, const QStringList& buttons, int escapeIndex);

    // Information icon and one button, OK.
    virtual void inform(QWidget* parent, const QString& text) = 0;

    // An error box with the reason of a failed operation.
    virtual void showError(QWidget* parent, const QString& text) = 0;

    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString folderName(QWidget* parent, const QString& caption, const QString& folder) = 0;

    // Shows a window modally and returns its result (QDialog::Accepted or Rejected).
    virtual int execModal(QDialog* dialog) = 0;

    // The colour picker; an invalid colour when it was cancelled.
    virtual QColor pickColour(QWidget* parent, const QColor& initial);

    // Whether a modal window is shown above every window of the program now, while a window
    // stays on top: it belongs to no window of its own for that time.
    static bool ShownInSight(const QWidget* window);

    // Whether a question (askYesNo, askChoice) waits for its answer now. A question is about
    // what the program shows at that moment (the active tab, a file, a run): what would change
    // that from outside the asking handler (files handed over by a second start) waits.
    static bool QuestionOpen();
    // Runs `then` once no question is open and the handler that asked the last one has ended,
    // so that the answer has been acted on first; soon (from the event loop) when none is open.
    // Work given while another waits runs after it, in order. Nothing runs once `context` is
    // gone.
    static void AfterQuestions(QObject* context, std::function<void()> then);

    // The service in use; the desktop one unless a test installed another.
    static DialogService& instance();
    // Installs a service (ownership passes); nullptr restores the desktop one.
    static void install(std::unique_ptr<DialogService> service);

protected:
    // Shows the question and returns the index of the answer given; `q.dismiss` when the box was
    // closed without one. The keys are set already: a service shows them as they are.
    virtual int ask(const Question& q) = 0;

private:
    // ask(), counted as an open question.
    int put(const Question& q);
};

// Hands a web address, a folder or a document to the desktop's default program. When none
// takes it (no web browser or file manager is set up), an error box belonging to `parent` says
// so and shows the address to open by hand. True when it was handed over.
bool OpenOrTell(QWidget* parent, const QString& urlOrPath);

// The desktop implementation: Qt's message boxes and file dialogs.
class DesktopDialogService : public DialogService {
public:
    void inform(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString folderName(QWidget* parent, const QString& caption, const QString& folder) override;
    int execModal(QDialog* dialog) override;

protected:
    int ask(const Question& q) override;
};
