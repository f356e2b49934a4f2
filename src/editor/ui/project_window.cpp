/*
 * Shows the project list held in MyProject inside SynEdit1. FormShow keeps the caption, modified
 * mark, path label and button states in step with that list; it runs at construction, on each show
 * and on each language switch. Edits in the editor flow back to the model through SynEdit1Change,
 * and model changes reach the editor through showList. Project files live in the projects folder
 * below the program folder; the model returns open and save errors as text, which is shown with
 * the file name. Closing tabs and opening members go through the main window Form1 and the global
 * Edits list of tabs.
 */
#include "editor/ui/project_window.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/file_commands.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LineUnsavedProject = 1023;
constexpr int LineDiscardChanges = 1024;
constexpr int LineProjects = 1198;

QString projectFilter()
{
    return vx::fileFilter(LineProjects, "Vyxtrelda projects", QStringLiteral("*.qrx")) + QStringLiteral(";;") +
           vx::allFilesFilter();
}

const char* kProjectStyle = R"(
QWidget#Form9StatusBar { background: #1f2023; border-top: 1px solid #34363b; }
QWidget#Form9StatusBar QLabel { color: #b8bcc4; padding: 0 6px; }
QLabel#Label6 { color: #e0b050; font-weight: bold; }
QPushButton { text-align: left; padding: 4px 10px; }
)";

}  // namespace

TForm9::TForm9(QWidget* parent) : TToolWindow(QStringLiteral("Form9"), QStringLiteral("Project Operations"), parent)
{
    setStyleSheet(QString::fromLatin1(kProjectStyle));
    resize(760, 460);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    SynEdit1 = new TCodeEditor(this);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    body->addWidget(SynEdit1, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(3);
    // Makes a button, adds it to the right-hand column in call order and connects its click to the
    // handler.
    const auto button = [&](QPushButton*& b, const char* name, const char* caption, void (TForm9::*handler)()) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
    };
    // Handlers with a result are connected through a plain call.
    const auto buttonB = [&](QPushButton*& b, const char* name, const char* caption, bool (TForm9::*handler)()) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    button(Button20, "Button20", "New Project", &TForm9::Button20Click);
    buttonB(Button17, "Button17", "Open Project", &TForm9::Button17Click);
    button(Button22, "Button22", "Open Project Files", &TForm9::Button22Click);
    buttonB(Button18, "Button18", "Save Project", &TForm9::Button18Click);
    buttonB(Button19, "Button19", "Save Project As", &TForm9::Button19Click);
    buttons->addSpacing(6);
    button(Button23, "Button23", "Close Project Files", &TForm9::Button23Click);
    button(Button24, "Button24", "Close All Non-Project", &TForm9::Button24Click);
    button(Button21, "Button21", "Close Project", &TForm9::Button21Click);
    buttons->addSpacing(6);
    button(Button13, "Button13", "Add To Project", &TForm9::Button13Click);
    button(Button15, "Button15", "Add All Opened Files", &TForm9::Button15Click);
    button(Button16, "Button16", "Clear Project", &TForm9::Button16Click);
    buttons->addStretch();
    button(Button14, "Button14", "Leave", &TForm9::Button14Click);
    body->addLayout(buttons);
    outer->addLayout(body, 1);

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("Form9StatusBar"));
    // Without this attribute a plain QWidget does not paint the style sheet's background and
    // border.
    status->setAttribute(Qt::WA_StyledBackground, true);
    auto* sl = new QHBoxLayout(status);
    sl->setContentsMargins(4, 2, 4, 2);
    const auto label = [&](QLabel*& l, const char* name, int minWidth) {
        l = new QLabel(status);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(minWidth);
    };
    label(Label1, "Label1", 40);
    label(Label2, "Label2", 40);
    label(Label6, "Label6", 70);
    label(Label7, "Label7", 0);
    Label7->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CheckBox6 = new QCheckBox(status);
    CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
    Label11 = new QLabel(QStringLiteral("Top"), status);
    Label11->setObjectName(QStringLiteral("Label11"));
    BindLabelToggle(Label11, CheckBox6);
    sl->addWidget(Label1);
    sl->addWidget(Label2);
    sl->addWidget(Label6);
    sl->addWidget(Label7, 1);
    sl->addWidget(CheckBox6);
    sl->addWidget(Label11);
    outer->addWidget(status);

    connect(SynEdit1, &TCodeEditor::contentChanged, this, &TForm9::SynEdit1Change);
    connect(SynEdit1, &TCodeEditor::statusChanged, this, &TForm9::SynEdit1StatusChange);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm9::CheckBox6Change);
    // Runs once before any show so that the buttons needing an open project start disabled.
    FormShow();
}

QString TForm9::lang(int line, const char* english) const
{
    // Without the main window the English text given by the caller is used.
    return Form1 ? Form1->GetLangStringOr(line, english) : QString::fromUtf8(english);
}

bool TForm9::ask(int line, const char* english, DialogService::AnswerEffect yes)
{
    return DialogService::instance().askYesNo(this, lang(line, english), yes);
}

QString TForm9::ProjectsFolder()
{
    return ApplicationFolder + vx::FolderSaves + vx::FolderProjects;
}

void TForm9::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    FormShow();
}

void TForm9::changeEvent(QEvent* event)
{
    TToolWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        FormShow();
}

// ---------------------------------------------------------------------------------------
// State shown

void TForm9::FormShow()
{
    QString caption = lang(110, "Project Operations");
    if (MyProject.isOpen()) {
        // For example, an open, changed project saved as demo.qrx gives "Project Operations -
        // demo.qrx*".
        caption += QStringLiteral(" - ") + QFileInfo(MyProject.project()).fileName();
        if (MyProject.changed())
            caption += u'*';
    }
    setWindowTitle(caption);
    Label6->setText(MyProject.changed() ? lang(4, "Modified") : QString());
    Label7->setText(MyProject.project());
    EnableDisableButtons();
}

void TForm9::EnableDisableButtons()
{
    const bool open = MyProject.isOpen();
    // New Project, Open Project and Leave stay enabled at all times; all other buttons need an
    // open project.
    for (QPushButton* b : {Button22, Button18, Button19, Button23, Button21, Button13, Button15, Button16, Button24})
        b->setEnabled(open);
}

void TForm9::showList()
{
    SynEdit1->setTextSilently(MyProject.text());
    FormShow();
}

void TForm9::SynEdit1Change()
{
    MyProject.setText(SynEdit1->text());
    // Every edit in the editor marks the project changed, which puts the asterisk in the caption
    // and shows the modified label.
    MyProject.setChanged(true);
    FormShow();
}

void TForm9::SynEdit1StatusChange()
{
    int line = 0, index = 0;
    SynEdit1->getCursorPosition(&line, &index);
    Label1->setText(QString::number(line + 1));
    Label2->setText(QString::number(index + 1));
}

// ---------------------------------------------------------------------------------------
// Membership

void TForm9::AddToProject(const QString& What)
{
    // When add returns false, nothing was appended and the editor is left as it is.
    if (!MyProject.add(What))
        return;
    showList();
}

// ---------------------------------------------------------------------------------------
// Buttons

void TForm9::Button20Click()
{
    if (!ask(115, "Start a new project? The current project list will be cleared.", DialogService::Destroys))
        return;
    MyProject.newProject(ProjectsFolder(), lang(114, "NewProject"));
    showList();
}

bool TForm9::Button17Click()
{
    if (!ask(116, "Open another project? Unsaved changes of the current project list will be lost.",
             DialogService::Destroys))
        return false;
    // Made on first use so the file dialog starts in a folder that exists.
    QDir().mkpath(ProjectsFolder());
    const QString chosen =
        DialogService::instance().openFileName(this, lang(121, "Open Project"), ProjectsFolder(), projectFilter());
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty())
        return false;
    // An empty error string means the project was read.
    const QString error = MyProject.open(chosen);
    if (!error.isEmpty()) {
        DialogService::instance().showError(this, chosen + QStringLiteral("\n") + error);
        return false;
    }
    showList();
    return true;
}

void TForm9::Button22Click()
{
    if (!Form1)
        return;
    // Only members whose files exist are passed to the main window's open command.
    Form1->Files()->OpenFiles(MyProject.existingMembers(), false);
}

bool TForm9::saveTo(const QString& file)
{
    const QString error = MyProject.saveAs(file);
    if (!error.isEmpty()) {
        DialogService::instance().showError(this, file + QStringLiteral("\n") + error);
        // FormShow runs on both paths so the caption and modified mark show whether the save
        // cleared the changed state.
        FormShow();
        return false;
    }
    FormShow();
    return true;
}

bool TForm9::Button18Click()
{
    if (!MyProject.isOpen())
        return false;
    const QString file = MyProject.project();
    // A new project's first save does not replace another project of that name unasked.
    if (MyProject.wouldReplaceForeignFile(file) &&
        !DialogService::instance().askYesNo(this, ReplaceExistingQuestion(file), DialogService::Destroys))
        return false;
    return saveTo(file);
}

bool TForm9::Button19Click()
{
    QDir().mkpath(ProjectsFolder());
    const QString start = MyProject.isOpen() ? MyProject.project() : ProjectsFolder();
    QString chosen =
        DialogService::instance().saveFileName(this, lang(124, "Save Project As"), start, projectFilter());
    if (chosen.isEmpty())
        return false;
    // A name typed without a suffix gets the project extension appended.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += vx::FileExtProject;
    if (MyProject.wouldReplaceForeignFile(chosen) &&
        !DialogService::instance().askYesNo(this, ReplaceExistingQuestion(chosen), DialogService::Destroys))
        return false;
    return saveTo(chosen);
}

void TForm9::closeTabs(bool members)
{
    if (!Form1)
        return;
    // Walks from the last tab down, so closing tab i leaves the indices still to visit unchanged;
    // the bounds test skips an index that is gone if Edits shrank by more than one.
    for (int i = int(Edits.size()) - 1; i >= 0; --i) {
        if (i >= Edits.size())
            continue;
        const QString path = Edits[i].FilePath + Edits[i].FileName;
        // With members true the project's own tabs close; with false all the others close.
        if (MyProject.isMember(path) == members)
            Form1->CloseFile(i, this);
    }
}

void TForm9::Button23Click()
{
    if (!ask(118, "Close all files of the project?", DialogService::Keeps))
        return;
    closeTabs(true);
}

void TForm9::Button24Click()
{
    if (!ask(132, "Close all files that do not belong to the project?", DialogService::Keeps))
        return;
    closeTabs(false);
}

int TForm9::askAboutChanges()
{
    const QString text = MyProject.project() + QStringLiteral("\n\n") +
                         lang(LineUnsavedProject, "The project list has unsaved changes.");
    const int choice = DialogService::instance().askChoice(
        this, text,
        {{lang(123, "Save Project"), DialogService::Keeps},
         {lang(LineDiscardChanges, "Discard Changes"), DialogService::Destroys},
         {lang(68, "Cancel"), DialogService::Keeps}},
        2);
    // Choice 0 saves, choice 1 discards, and anything else, including Cancel, means stay; a save
    // that fails or is refused also becomes stay.
    if (choice == 0)
        return Button18Click() ? 0 : 2;
    return choice == 1 ? 1 : 2;
}

void TForm9::Button21Click()
{
    if (!MyProject.isOpen())
        return;
    // A changed list gets the three-way question, and an unchanged one a plain yes or no.
    if (MyProject.changed()) {
        if (askAboutChanges() == 2)
            return;
    } else if (!ask(117, "Close the project? Unsaved changes of the project list will be lost.",
                    DialogService::Keeps)) {  // the list holds no unsaved change here
        return;
    }
    // Button23Click asks again; answering no keeps the project's tabs open, but the project still
    // closes.
    Button23Click();
    MyProject.close();
    FormShow();
}

bool TForm9::MayLeave()
{
    // With no project open, or with nothing unsaved, there is nothing to lose.
    if (!MyProject.isOpen() || !MyProject.changed())
        return true;
    return askAboutChanges() != 2;
}

void TForm9::Button13Click()
{
    const QStringList chosen =
        DialogService::instance().openFileNames(this, lang(127, "Add To Project"), QString(), QString());
    // Only the first of the chosen files is added.
    if (!chosen.isEmpty())
        AddToProject(chosen.first());
}

void TForm9::Button15Click()
{
    bool added = false;
    for (const TEdit& e : std::as_const(Edits))
        added = MyProject.add(e.FilePath + e.FileName) || added;
    if (added)
        showList();
}

void TForm9::Button16Click()
{
    if (!ask(119, "Remove all files from the project list?", DialogService::Destroys))
        return;
    MyProject.clear();
    showList();
}

void TForm9::Button14Click()
{
    close();
}

void TForm9::CheckBox6Change()
{
    TopBoxChanged(Settings.StayOnTop.ProjectOp, CheckBox6->isChecked());
}

void TForm9::Label11Click()
{
    // Toggling the box emits toggled, which runs CheckBox6Change.
    CheckBox6->toggle();
}
