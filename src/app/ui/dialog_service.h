#pragma once
// Every modal question, message, file picker and modal window goes through this service,
// so that tests can replace it with scripted answers.

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class QWidget;

class DialogService {
public:
    virtual ~DialogService() = default;

    // Question icon, buttons Yes and No. True only when the user answered Yes; closing the
    // box or pressing Escape counts as No.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;

    // A question with buttons of the caller's choice; returns the index of the pressed button,
    // or `escapeIndex` when the box is dismissed.
    virtual int askChoice(QWidget* parent, const QString& text, const QStringList& buttons, int escapeIndex) = 0;

    // Information icon and one button, Yes.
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

    // The service in use; the desktop one unless a test installed another.
    static DialogService& instance();
    // Installs a service (ownership passes); nullptr restores the desktop one.
    static void install(std::unique_ptr<DialogService> service);
};

// Hands a web address, a folder or a document to the desktop's default program. When none
// takes it (no web browser or file manager is set up), an error box belonging to `parent` says
// so and shows the address to open by hand. True when it was handed over.
bool OpenOrTell(QWidget* parent, const QString& urlOrPath);

// The desktop implementation: Qt's message boxes and file dialogs.
class DesktopDialogService : public DialogService {
public:
    bool askYesNo(QWidget* parent, const QString& text) override;
    int askChoice(QWidget* parent, const QString& text, const QStringList& buttons, int escapeIndex) override;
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
};
