#include "app/ui/advanced_settings_window.h"

#include "app/app_paths.h"
#include "app/redefix_settings.h"
#include "app/settings.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/shell_service.h"
#include "platform/path_resolver.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

namespace {

// Language lines of the question about game folders that do not exist.
enum : int {
    // These are language line numbers for the question asked by MissingFoldersAccepted, used
    // together with their English fallbacks.
    LineFoldersMissing = 1155,
    LineKeepFoldersAsTyped = 1156,
};

}  // namespace

TForm19::TForm19(QWidget* parent) : TToolWindow(QStringLiteral("Form19"), QStringLiteral("Advanced Settings"), parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);

    Label2 = new QLabel(QStringLiteral("Use"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    RadioButton1 = new QRadioButton(this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    Label3 = new QLabel(QStringLiteral("Gothic I"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    RadioButton2 = new QRadioButton(this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Label4 = new QLabel(QStringLiteral("Gothic II"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    BindLabelToggle(Label3, RadioButton1);
    BindLabelToggle(Label4, RadioButton2);
    auto* choice = new QHBoxLayout;
    choice->addWidget(Label2);
    choice->addSpacing(8);
    choice->addWidget(RadioButton1);
    choice->addWidget(Label3);
    choice->addSpacing(12);
    choice->addWidget(RadioButton2);
    choice->addWidget(Label4);
    choice->addStretch();
    // The game choice row spans both grid columns.
    grid->addLayout(choice, 0, 0, 1, 2);

    // Puts each edit in column 0 and its Browse button in column 1, aligned to the bottom so it
    // lines up with the edit box under its label.
    const auto folderRow = [&](TLabeledEdit*& edit, QPushButton*& browse, const char* editName,
                               const char* buttonName, const char* label, int row) {
        edit = new TLabeledEdit(QLatin1String(editName), this);
        edit->EditLabel->setText(QLatin1String(label));
        edit->Edit->setMinimumWidth(420);
        browse = new QPushButton(QStringLiteral("Browse"), this);
        browse->setObjectName(QLatin1String(buttonName));
        // With auto-default off, a focused Browse button does not take Enter away from Ok, which
        // is the default button.
        browse->setAutoDefault(false);
        grid->addWidget(edit, row, 0);
        grid->addWidget(browse, row, 1, Qt::AlignBottom);
    };
    folderRow(LabeledEdit1, Button13, "LabeledEdit1", "Button13", "Path to game Gothic I:", 1);
    folderRow(LabeledEdit2, Button14, "LabeledEdit2", "Button14", "Path to game Gothic II:", 2);

    Label1 = new QLabel(QStringLiteral("Example: ") + vx::PathGothic2Default, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: #8a8f98;"));
    grid->addWidget(Label1, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button12 = new QPushButton(QStringLiteral("Ok"), this);
    Button12->setObjectName(QStringLiteral("Button12"));
    Button12->setDefault(true);
    Button11 = new QPushButton(QStringLiteral("Cancel"), this);
    Button11->setObjectName(QStringLiteral("Button11"));
    Button11->setAutoDefault(false);
    buttons->addWidget(Button12);
    buttons->addWidget(Button11);
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(Button11, &QPushButton::clicked, this, &TForm19::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TForm19::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &TForm19::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TForm19::Button14Click);
    // The fields are filled once here so that they hold the settings before the first showing.
    FormShow();
}

void TForm19::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    // Refilling on every showing drops anything left in the fields after a Cancel.
    FormShow();
}

void TForm19::FormShow()
{
    LabeledEdit1->Edit->setText(Settings.PathGothic1);
    LabeledEdit2->Edit->setText(Settings.PathGothic2);
    (Settings.UseGothic2 ? RadioButton2 : RadioButton1)->setChecked(true);
}

void TForm19::browse(TLabeledEdit* edit, const QString& stored)
{
    // A stored folder that does not exist here (a Windows default, say) starts the chooser
    // in the home folder.
    const QString start = vx::existingFolderOrHome(vx::toProgramPath(stored));
    // The chooser's title is the field's label text; an empty result, when the chooser is
    // cancelled, leaves the field as it was.
    const QString chosen = DialogService::instance().folderName(this, edit->EditLabel->text(), start);
    if (!chosen.isEmpty())
        edit->Edit->setText(chosen);
}

void TForm19::Button13Click() { browse(LabeledEdit1, Settings.PathGothic1); }
void TForm19::Button14Click() { browse(LabeledEdit2, Settings.PathGothic2); }

void TForm19::Button11Click()
{
    // Rejecting leaves Settings and the tool settings untouched.
    reject();
}

QString TForm19::ResetRedefix()
{
    // This writes for Settings.PathGothic, so Button12Click calls it only after updating that
    // path.
    return vx::writeRedefixSettings(ApplicationFolder, Settings.PathGothic);
}

bool TForm19::MissingFoldersAccepted()
{
    // Folders typed or chosen now are looked at, and the defaults of a fresh installation,
    // which nobody chose. A folder the user stored before is no news: when it was missing, it
    // was asked about then.
    QStringList missing;
    QLineEdit* first = nullptr;
    const std::tuple<QLineEdit*, QString, QString> fields[] = {
        {LabeledEdit1->Edit, Settings.PathGothic1, vx::PathGothic1Default},
        {LabeledEdit2->Edit, Settings.PathGothic2, vx::PathGothic2Default}};
    for (const auto& [edit, stored, byDefault] : fields) {
        const QString typed = edit->text();
        // A field is skipped when it is empty, when it is an existing folder, or when it still
        // holds the stored folder and that folder is not the default. For example, an untouched
        // default that does not exist on this machine is still asked about.
        if (typed.isEmpty() || (typed == stored && typed != byDefault) ||
            QFileInfo(vx::toProgramPath(typed)).isDir())
            continue;
        missing.append(typed);
        if (!first)
            first = edit;
    }
    if (missing.isEmpty())
        return true;
    // The number of missing folders selects between the two texts that the "|" separates.
    const QString text = vx::countedLangOr(LineFoldersMissing, missing.size(),
                                           "This game folder does not exist:|These game folders do not exist:") +
                         u'\n' + missing.join(u'\n') + QStringLiteral("\n\n") +
                         vx::langOr(LineKeepFoldersAsTyped, "Save the game folders as typed all the same?");
    // No takes the user back to the folders as they were typed.
    if (DialogService::instance().askYesNo(this, text, DialogService::Keeps))
        return true;
    // At least one folder is missing here, so first is set, and the first missing field gets focus
    // with its text selected for correction.
    first->setFocus();
    first->selectAll();
    return false;
}

void TForm19::Button12Click()
{
    if (!MissingFoldersAccepted())
        return;
    // An empty field keeps the folder already stored.
    if (!LabeledEdit1->Edit->text().isEmpty())
        Settings.PathGothic1 = LabeledEdit1->Edit->text();
    if (!LabeledEdit2->Edit->text().isEmpty())
        Settings.PathGothic2 = LabeledEdit2->Edit->text();
    Settings.UseGothic2 = RadioButton2->isChecked();
    Settings.PathGothic = Settings.UseGothic2 ? Settings.PathGothic2 : Settings.PathGothic1;
    if (Form1) {
        // The menu item is found by its object name; when none exists, the sync is skipped.
        if (auto* gothic2 = Form1->findChild<QAction*>(QStringLiteral("MenuItem198")))
            gothic2->setChecked(Settings.UseGothic2);
        // Settings are written to disk only when SettingsSaved is set.
        if (Settings.SettingsSaved)
            Form1->SettingsSave();
    }
    // A failed write is reported; the folder view follows the new game all the same.
    const QString error = ResetRedefix();
    if (!error.isEmpty()) {
        DialogService::instance().showError(
            this, ApplicationFolder + vx::FolderProgs + vx::FolderRedefix + vx::FileNameRedefixSettings +
                      QStringLiteral("\n") + error);
    }
    // The folder view is refilled even after a failed write.
    if (Form1)
        Form1->FillFolderView(Settings.PathGothic);
    accept();
}
