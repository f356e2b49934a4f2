#pragma once
// A dialog service for tests: answers come from a script, every question is recorded.

#include "app/ui/dialog_service.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class ScriptedDialogs : public DialogService {
public:
    // Answers are consumed in order, whatever kind of box asks.
    QList<QVariant> answers;
    // What each box showed ("question: ...", "inform: ...", "error: ...", "open: ...").
    QStringList asked;
    // What the last box showed; empty when none was shown, so that a box that did not come
    // fails its test instead of ending the run.
    QString lastAsked() const { return asked.isEmpty() ? QString() : asked.last(); }
    // The window each message box or question belonged to (its parent), in the order of `asked`
    // for those boxes.
    QList<QWidget*> boxParents;
    // Every question as it was put: its window, text, answers and the answers Enter and Escape
    // give (-1: none).
    struct Asked {
        QWidget* parent = nullptr;
        QString text;
        QStringList answers;
        int enter = -1;
        int escape = -1;
        QString enterAnswer() const { return enter >= 0 ? answers.at(enter) : QString(); }
        QString escapeAnswer() const { return escape >= 0 ? answers.at(escape) : QString(); }
    };
    QList<Asked> questions;
    // Scripted answers that press a key instead of a button: the question gets the answer the
    // key gives (a key that gives none leaves the box open; the script then closes it).
    enum class Key { Enter, Escape };
    static QVariant press(Key key) { return QVariant::fromValue(key); }
    // The folder each folder dialog was to start in.
    QStringList startFolders;
    // The folder each file dialog was to start in, in the order of the dialogs.
    QStringList fileStartFolders;
    // The filter each file dialog offered, in the order of the dialogs.
    QStringList filters;
    // Called for modal windows; returns the dialog result (default: rejected, not shown).
    std::function<int(QDialog*)> modalHandler;
    // Runs once, as the next question is put: what arrives while its box is open.
    std::function<void()> whileAsking;

    void inform(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString&) override;
    QStringList openFileNames(QWidget*, const QString& caption, const QString&, const QString&) override;
    QString saveFileName(QWidget*, const QString& caption, const QString&, const QString&) override;
    QString folderName(QWidget*, const QString& caption, const QString&) override;
    int execModal(QDialog* dialog) override;
    // The next answer as a colour (a QColor, or anything else for a cancelled picker).
    QColor pickColour(QWidget*, const QColor& initial) override;

    // Installs a fresh scripted service and returns it (owned by the service registry).
    static ScriptedDialogs* install();

protected:
    int ask(const Question& q) override;

private:
    QVariant next();
};

Q_DECLARE_METATYPE(ScriptedDialogs::Key)
