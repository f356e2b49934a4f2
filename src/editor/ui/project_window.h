#pragma once
// Project Operations window: the open project's list of files in an editor, one full path a
// line, and the commands that open, close, save and fill it. The list itself is kept by
// vx::ProjectList (editor/project_list.h); the window shows it and passes edits back.

#include "app/ui/dialog_service.h"
#include "app/ui/tool_window.h"
#include "editor/project_list.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TCodeEditor;

class TForm9 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);

    // The open project (MyProject).
    vx::ProjectList MyProject;

    // Appends a path when a project is open and the path is not in it yet.
    void AddToProject(const QString& What);
    bool IsFromProject(const QString& What) const { return MyProject.isMember(What); }
    void EnableDisableButtons();
    // Caption, labels and buttons from the project's state.
    void FormShow();
    // Asked before the program ends: true when the project may be dropped (nothing unsaved,
    // saved now, or the user chose to discard it).
    bool MayLeave();
    // The folder of the project files (saves/projects/ below the program folder).
    static QString ProjectsFolder();

    // --- buttons (the dialogue-text tools and the New File window call some directly) ---
    void Button20Click();  // New Project
    bool Button17Click();  // Open Project; true when a project was read
    void Button22Click();  // Open Project Files
    bool Button18Click();  // Save Project; true when written
    bool Button19Click();  // Save Project As; true when written
    void Button23Click();  // Close Project Files
    void Button21Click();  // Close Project
    void Button13Click();  // Add To Project
    void Button15Click();  // Add All Opened Files
    void Button16Click();  // Clear Project
    void Button14Click();  // Leave
    void Button24Click();  // Close All Non-Project
    void CheckBox6Change();
    void Label11Click();

    TCodeEditor* SynEdit1 = nullptr;
    QLabel* Label1 = nullptr;  // caret line
    QLabel* Label2 = nullptr;  // caret column
    QLabel* Label6 = nullptr;  // modified mark
    QLabel* Label7 = nullptr;  // project file
    QCheckBox* CheckBox6 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* Button13 = nullptr;
    QPushButton* Button14 = nullptr;
    QPushButton* Button15 = nullptr;
    QPushButton* Button16 = nullptr;
    QPushButton* Button17 = nullptr;
    QPushButton* Button18 = nullptr;
    QPushButton* Button19 = nullptr;
    QPushButton* Button20 = nullptr;
    QPushButton* Button21 = nullptr;
    QPushButton* Button22 = nullptr;
    QPushButton* Button23 = nullptr;
    QPushButton* Button24 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // The title and the modified mark follow a switch of the language.
    void changeEvent(QEvent* event) override;

private:
    QString lang(int line, const char* english) const;
    bool ask(int line, const char* english, DialogService::AnswerEffect yes);
    void showList();  // the model's list into the editor
    void SynEdit1Change();
    void SynEdit1StatusChange();
    // Unsaved changes: 0 save them (and go on when written), 1 drop them, 2 stay.
    int askAboutChanges();
    void closeTabs(bool members);
    bool saveTo(const QString& file);
};
