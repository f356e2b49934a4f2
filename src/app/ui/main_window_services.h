/*
 * Each class implements one service interface and holds only a reference to the TForm1 it was
 * built with. It never owns the form, so the form must outlive the service. Callers reach the main
 * window only through the interfaces; the adapters turn those calls into calls on the form and on
 * global state.
 */
#pragma once
// The main window's side of the two services the generators and tools use: it answers
// them from its settings, language, tabs and file commands.

#include "app/shell_service.h"
#include "editor/editor_service.h"

class TForm1;

class TShellServiceOfMainWindow : public vx::ShellService {
public:
    // Stores the reference only; nothing is read from the form until a method is called.
    explicit TShellServiceOfMainWindow(TForm1& form) : form_(form) {}

    vx::TSettings& settings() override;
    bool saveSettingsByRule() override;
    bool applyingSettings() const override;
    QString lang(int Index) const override;
    QString langOr(int Index, const char* English) const override;
    // With the defaults the question is parented to the main window, and the form's own AreYouSure
    // wording is used because there are no Args.
    bool areYouSure(int OfType, QWidget* Asker = nullptr,
                    DialogService::AnswerEffect Yes = DialogService::Destroys,
                    const QStringList& Args = {}) override;
    QString programFolder() const override;
    vx::TVersion version() const override;
    QString versionName() const override;
    int bitness() const override;
    QString website() const override;
    QWidget* mainWindow() const override;
    void showEnlargedPicture(const QImage& Picture) override;
    QString gameFolder() const override;
    bool isGothic2() const override;
    vx::TVersion GetPluginInstalledVersion(int Plugin) const override;
    bool IsPluginOfVersionAvailable(int Plugin, int Vers, int SubVers, int SubSubVers) const override;
    QString GetPluginPath(int Plugin) const override;
    bool Un7zip(const QString& InPathFile, const QString& OutDest, QString* Reason) override;
    void ShowMissingLibrary(int Version, int SubVersion, int SubSubVersion) override;
    void ShowMissingPlugin(int SubType, int Version, int SubVersion, int SubSubVersion) override;
    void MusicBeforeGame() override;
    void MusicAfterGame() override;
    bool GameRunning() const override;
    int showAdvancedSettings() override;
    void shareTreePopup(QTreeWidget* Tree, std::function<void()> Refill) override;
    QIcon treeImage(int Index) const override;
    vx::RandomSource& random() override;
    vx::Clock& clock() override;
    vx::ProgramRunner& programs() override;

private:
    // The main window that every call is forwarded to.
    TForm1& form_;
};

// Tab indices are zero-based positions in Edits. An index out of range gives false, an empty value
// or no effect, never an exception.
class TEditorServiceOfMainWindow : public vx::EditorService {
public:
    explicit TEditorServiceOfMainWindow(TForm1& form) : form_(form) {}

    int tabCount() const override;
    int activeTab() const override;
    vx::EditorTabInfo tab(int Index) const override;
    QString tabText(int Index) const override;
    bool replaceTabText(int Index, const QString& Text) override;
    bool replaceTabRange(int Index, int Start, int Length, const QString& Text) override;
    void setTabDialog(int Index, const vx::TDialog& Dialog) override;
    bool insertLines(const QStringList& Lines) override;
    int newFileAuto(const QString& Folder, const QString& Name) override;
    bool setTabCodePage(int Index, const QByteArray& CodePage) override;
    bool openFile(const QString& Path, int Line) override;
    bool showTabLine(int Index, int Line) override;
    void saveAll() override;
    void runFileStep(QObject* Context, std::function<void()> Work) override;
    bool openProject() override;
    void openProjectFiles() override;
    void closeTabsNotInProject() override;
    QStringList projectMembers() const override;
    void fillFolderView(const QString& GameFolder) override;
    vx::TextSearchOptions searchOptions() const override;
    void styleCodeView(QWidget* Editor) override;
    void styleCodeViewAs(QWidget* Editor, int Highlight) override;
    void shareEditorPopup(QWidget* Editor) override;

private:
    // The main window whose tabs and commands this service works on.
    TForm1& form_;
};
