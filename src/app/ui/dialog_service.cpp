#include "app/ui/dialog_service.h"

#include "app/shell_service.h"
#include "platform/path_resolver.h"
#include "platform/shell.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
std::unique_ptr<DialogService>& current()
{
    static std::unique_ptr<DialogService> service;
    return service;
}

QString boxTitle()
{
    return QApplication::applicationName();
}
}  // namespace

DialogService& DialogService::instance()
{
    if (!current())
        current() = std::make_unique<DesktopDialogService>();
    return *current();
}

void DialogService::install(std::unique_ptr<DialogService> service)
{
    current() = std::move(service);
}

bool DesktopDialogService::askYesNo(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, boxTitle(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int DesktopDialogService::askChoice(QWidget* parent, const QString& text, const QStringList& buttons,
                                    int escapeIndex)
{
    QMessageBox box(QMessageBox::Question, boxTitle(), text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> made;
    for (const QString& b : buttons)
        made.append(box.addButton(b, QMessageBox::ActionRole));
    if (escapeIndex >= 0 && escapeIndex < made.size())
        box.setEscapeButton(made.at(escapeIndex));
    box.exec();
    const int pressed = int(made.indexOf(box.clickedButton()));
    return pressed >= 0 ? pressed : escapeIndex;
}

void DesktopDialogService::inform(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::Yes, parent);
    box.exec();
}

void DesktopDialogService::showError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, boxTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

QString DesktopDialogService::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList DesktopDialogService::openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                                const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString DesktopDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)
{
    // Replacing an existing file is asked about by the callers that need it.
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString DesktopDialogService::folderName(QWidget* parent, const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, vx::existingFolderOrHome(folder));
}

int DesktopDialogService::execModal(QDialog* dialog)
{
    return dialog->exec();
}

bool OpenOrTell(QWidget* parent, const QString& urlOrPath)
{
    if (vx::openWithDefaultHandler(urlOrPath))
        return true;
    DialogService::instance().showError(
        parent, vx::langOr(1209, "No program on this computer would open it (a web browser or file manager may be "
                                 "missing). Open it yourself:") +
                    QStringLiteral("\n\n") + urlOrPath);
    return false;
}

QColor DialogService::pickColour(QWidget* parent, const QColor& initial)
{
    return QColorDialog::getColor(initial, parent);
}
