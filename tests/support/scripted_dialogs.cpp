/*
 * Implements each DialogService call by recording it in asked and the other lists and, where an
 * answer is needed, taking it from the front of answers. ask handles every question: it maps a
 * scripted value, a key press or a missing answer to the index of an answer. install puts a fresh
 * instance in place and returns a pointer that the registry owns.
 */
#include "support/scripted_dialogs.h"

#include <QDialog>

#include <utility>

QVariant ScriptedDialogs::next()
{
    // An empty script gives an invalid QVariant: file and folder calls then return an empty string
    // or list, and ask treats it as a closed box.
    if (answers.isEmpty())
        return {};
    return answers.takeFirst();
}

int ScriptedDialogs::ask(const Question& q)
{
    boxParents.append(q.parent);
    asked.append((q.yesNo ? QStringLiteral("question: ") : QStringLiteral("choice: ")) + q.text);
    Asked a;
    a.parent = q.parent;
    a.text = q.text;
    for (const Answer& answer : q.answers)
        a.answers.append(answer.text);
    a.enter = q.keys.enter;
    a.escape = q.keys.escape;
    questions.append(a);
    // std::exchange empties whileAsking before calling it, so it runs once, even if it puts a
    // question itself.
    if (whileAsking)
        std::exchange(whileAsking, {})();
    // No scripted answer counts as a box closed without an answer: the Escape answer, or the
    // caller's own one when the box has none.
    const QVariant given = next();
    // A box closed without an answer gives the Escape index when there is one, else q.dismiss;
    // e.g. escape -1 and dismiss 2 give 2.
    const int closed = q.keys.escape >= 0 ? q.keys.escape : q.dismiss;
    if (!given.isValid())
        return closed;
    if (given.metaType() == QMetaType::fromType<Key>()) {
        // Enter gives keys.enter and Escape gives keys.escape; a key set to -1 falls back to the
        // closed answer.
        const int pressed = given.value<Key>() == Key::Enter ? q.keys.enter : q.keys.escape;
        return pressed >= 0 ? pressed : closed;
    }
    // For yes/no questions, true gives 0 and false gives 1.
    if (q.yesNo)
        return given.toBool() ? 0 : 1;
    // Any other scripted value is taken as the answer's index as it stands.
    return given.toInt();
}

void ScriptedDialogs::inform(QWidget* parent, const QString& text)
{
    boxParents.append(parent);
    asked.append(QStringLiteral("inform: ") + text);
}

void ScriptedDialogs::showError(QWidget* parent, const QString& text)
{
    boxParents.append(parent);
    asked.append(QStringLiteral("error: ") + text);
}

QString ScriptedDialogs::openFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter)
{
    asked.append(QStringLiteral("open: ") + caption);
    filters.append(filter);
    fileStartFolders.append(folder);
    return next().toString();
}

QStringList ScriptedDialogs::openFileNames(QWidget*, const QString& caption, const QString& folder, const QString& filter)
{
    asked.append(QStringLiteral("open files: ") + caption);
    filters.append(filter);
    fileStartFolders.append(folder);
    return next().toStringList();
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter)
{
    asked.append(QStringLiteral("save: ") + caption);
    filters.append(filter);
    fileStartFolders.append(folder);
    return next().toString();
}

QString ScriptedDialogs::folderName(QWidget*, const QString& caption, const QString& folder)
{
    asked.append(QStringLiteral("folder: ") + caption);
    startFolders.append(folder);
    return next().toString();
}

int ScriptedDialogs::execModal(QDialog* dialog)
{
    asked.append(QStringLiteral("modal: ") + dialog->objectName());
    // Without a handler the dialog is not shown and counts as rejected.
    if (modalHandler)
        return modalHandler(dialog);
    return QDialog::Rejected;
}

ScriptedDialogs* ScriptedDialogs::install()
{
    auto owned = std::make_unique<ScriptedDialogs>();
    // The raw pointer is taken before the move, because owned is empty after it.
    ScriptedDialogs* raw = owned.get();
    DialogService::install(std::move(owned));
    return raw;
}

QColor ScriptedDialogs::pickColour(QWidget*, const QColor& initial)
{
    asked.append(QStringLiteral("colour: ") + initial.name());
    const QVariant a = next();
    // Any answer that is not a QColor gives an invalid colour, which stands for a cancelled
    // picker.
    return a.typeId() == QMetaType::QColor ? a.value<QColor>() : QColor();
}
