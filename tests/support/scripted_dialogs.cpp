#include "support/scripted_dialogs.h"

#include <QDialog>

QVariant ScriptedDialogs::next()
{
    if (answers.isEmpty())
        return {};
    return answers.takeFirst();
}

bool ScriptedDialogs::askYesNo(QWidget* parent, const QString& text)
{
    boxParents.append(parent);
    asked.append(QStringLiteral("question: ") + text);
    // No scripted answer counts as a dismissed box, which is No.
    return next().toBool();
}

int ScriptedDialogs::askChoice(QWidget* parent, const QString& text, const QStringList&, int escapeIndex)
{
    boxParents.append(parent);
    asked.append(QStringLiteral("choice: ") + text);
    const QVariant a = next();
    return a.isValid() ? a.toInt() : escapeIndex;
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

QString ScriptedDialogs::openFileName(QWidget*, const QString& caption, const QString&, const QString&)
{
    asked.append(QStringLiteral("open: ") + caption);
    return next().toString();
}

QStringList ScriptedDialogs::openFileNames(QWidget*, const QString& caption, const QString&, const QString&)
{
    asked.append(QStringLiteral("open files: ") + caption);
    return next().toStringList();
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& caption, const QString&, const QString&)
{
    asked.append(QStringLiteral("save: ") + caption);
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
    if (modalHandler)
        return modalHandler(dialog);
    return QDialog::Rejected;
}

ScriptedDialogs* ScriptedDialogs::install()
{
    auto owned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* raw = owned.get();
    DialogService::install(std::move(owned));
    return raw;
}

QColor ScriptedDialogs::pickColour(QWidget*, const QColor& initial)
{
    asked.append(QStringLiteral("colour: ") + initial.name());
    const QVariant a = next();
    return a.typeId() == QMetaType::QColor ? a.value<QColor>() : QColor();
}
