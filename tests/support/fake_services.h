#pragma once
// Stand-ins for the shell and editor services, for tests of the generators and tools: the
// settings, texts and answers are the test's own; tabs are plain texts with a caret line.
// A scripted random source hands out the numbers the test lists and records every range
// that was asked for.

#include "app/shell_service.h"
#include "editor/editor_service.h"
#include "platform/clock.h"
#include "platform/program_runner.h"
#include "platform/random_source.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class ScriptedRandomSource : public vx::RandomSource {
public:
    QList<int> values;  // handed out in order; 0 once they are used up
    QList<int> ranges;  // every Range asked for, in order
    int next(int Range) override;
};

class FakeShellService : public vx::ShellService {
public:
    FakeShellService();
    ~FakeShellService() override;

    vx::TSettings Settings;
    bool Applying = false;
    int Saves = 0;                  // settings writes under the save rule
    QHash<int, QString> Lines;      // language lines; missing ones read as "L<n>"
    QList<bool> SureAnswers;        // answers of areYouSure, in order; No once used up
    QList<int> SureAsked;           // what areYouSure was asked
    QList<QStringList> SureArgs;    // with what it named
    QList<QWidget*> SureAskers;     // and by which window
    QList<DialogService::AnswerEffect> SureEffects;  // and what its Yes would do
    QString ProgramFolder = QStringLiteral("/tmp/vx-fake-program/");
    vx::TVersion Ver{4, 9, 0};
    QString VerName = QStringLiteral("Brimhollowed");
    int Bits = 64;
    QString Site = QStringLiteral("https://www.vyxtrelda.example/");
    ScriptedRandomSource Random;
    // Installed packs (missing ones read 0.0.0).
    QHash<int, vx::TVersion> InstalledPlugins;
    // Every Un7zip call as "archive -> folder"; the archive is really unpacked (the test's
    // own temporary folders) unless UnpackAnswer is set, which is then returned as it is.
    QStringList UnpackCalls;
    std::optional<bool> UnpackAnswer;
    QString UnpackReason;
    // Feature Not Available windows shown: "library 1.1.0", "plugin 2 1.0.0".
    QStringList MissingShown;
    // The music calls around a game: "before", "after".
    QStringList MusicCalls;
    bool GameIsRunning = false;
    vx::FixedClock FakeClock{QDateTime(QDate(2014, 8, 22), QTime(12, 0, 0))};
    std::unique_ptr<vx::ProgramRunner> Runner;  // the desktop runner unless replaced
    QTreeWidget* SharedTree = nullptr;          // the tree given the shared popup
    std::function<void()> SharedTreeRefill;     // what its Reload entries call

    vx::TSettings& settings() override { return Settings; }
    bool saveSettingsByRule() override;
    bool applyingSettings() const override { return Applying; }
    QString lang(int Index) const override;
    QString langOr(int Index, const char* English) const override;
    bool areYouSure(int OfType, QWidget* Asker = nullptr,
                    DialogService::AnswerEffect Yes = DialogService::Destroys,
                    const QStringList& Args = {}) override;
    QString programFolder() const override { return ProgramFolder; }
    vx::TVersion version() const override { return Ver; }
    QString versionName() const override { return VerName; }
    int bitness() const override { return Bits; }
    QString website() const override { return Site; }
    QWidget* mainWindow() const override { return nullptr; }
    QList<QImage> Enlarged;         // pictures shown enlarged
    void showEnlargedPicture(const QImage& Picture) override;
    QString gameFolder() const override { return Settings.PathGothic; }
    bool isGothic2() const override { return Settings.UseGothic2; }
    vx::TVersion GetPluginInstalledVersion(int Plugin) const override { return InstalledPlugins.value(Plugin); }
    bool IsPluginOfVersionAvailable(int Plugin, int Vers, int SubVers, int SubSubVers) const override;
    QString GetPluginPath(int Plugin) const override;
    bool Un7zip(const QString& InPathFile, const QString& OutDest, QString* Reason) override;
    void ShowMissingLibrary(int Version, int SubVersion, int SubSubVersion) override;
    void ShowMissingPlugin(int SubType, int Version, int SubVersion, int SubSubVersion) override;
    void MusicBeforeGame() override;
    void MusicAfterGame() override;
    bool GameRunning() const override { return GameIsRunning; }
    int AdvancedSettingsShown = 0;   // showAdvancedSettings calls
    int AdvancedSettingsResult = 0;  // what they return
    int showAdvancedSettings() override
    {
        ++AdvancedSettingsShown;
        return AdvancedSettingsResult;
    }
    void shareTreePopup(QTreeWidget* Tree, std::function<void()> Refill) override
    {
        SharedTree = Tree;
        SharedTreeRefill = std::move(Refill);
    }
    QIcon treeImage(int) const override { return {}; }
    vx::RandomSource& random() override { return Random; }
    vx::Clock& clock() override { return FakeClock; }
    vx::ProgramRunner& programs() override { return *Runner; }
};

class FakeEditorService : public vx::EditorService {
public:
    FakeEditorService();
    ~FakeEditorService() override;

    struct Tab {
        vx::EditorTabInfo Info;
        QString Text;
        int CaretLine = 0;   // 0-based line that holds the caret
        int UndoSteps = 0;   // edits made through the service
    };
    QList<Tab> Tabs;
    int Active = -1;
    QStringList Opened;      // paths given to openFile, with ":line" when a line was given
    // openFile of an existing file that no tab holds adds an unmodified tab with its text.
    bool OpenedFilesBecomeTabs = false;
    int SaveAllCalls = 0;
    QList<QWidget*> Styled;
    QList<int> StyledAs;     // highlighters given through styleCodeViewAs, in order
    vx::TextSearchOptions SearchOptions;  // what searchOptions() answers
    // Projects: the open project's members, what openProject answers, and the calls made.
    QStringList ProjectMembers;
    bool OpenProjectResult = false;
    QStringList ProjectCalls;             // "open", "open files", "close others", in order
    QStringList FolderViewFills;          // game folders given to fillFolderView

    // Adds a tab holding Text with the caret on CaretLine and makes it active.
    int addTab(const QString& Folder, const QString& Name, const QString& Text = {}, int CaretLine = 0);

    int tabCount() const override { return int(Tabs.size()); }
    int activeTab() const override { return Active; }
    vx::EditorTabInfo tab(int Index) const override;
    QString tabText(int Index) const override;
    bool replaceTabText(int Index, const QString& Text) override;
    bool replaceTabRange(int Index, int Start, int Length, const QString& Text) override;
    void setTabDialog(int Index, const vx::TDialog& Dialog) override;
    bool insertLines(const QStringList& Lines) override;
    int newFileAuto(const QString& Folder, const QString& Name) override;
    bool setTabCodePage(int Index, const QByteArray& CodePage) override;
    bool openFile(const QString& Path, int Line) override;
    QStringList Shown;       // "tab:line" of every showTabLine
    bool showTabLine(int Index, int Line) override;
    void saveAll() override { ++SaveAllCalls; }
    // No load or save goes on: the step runs at once.
    void runFileStep(QObject*, std::function<void()> Work) override { Work(); }
    bool openProject() override
    {
        ProjectCalls.append(QStringLiteral("open"));
        return OpenProjectResult;
    }
    void openProjectFiles() override { ProjectCalls.append(QStringLiteral("open files")); }
    void closeTabsNotInProject() override { ProjectCalls.append(QStringLiteral("close others")); }
    QStringList projectMembers() const override { return ProjectMembers; }
    void fillFolderView(const QString& GameFolder) override { FolderViewFills.append(GameFolder); }
    vx::TextSearchOptions searchOptions() const override { return SearchOptions; }
    void styleCodeView(QWidget* Editor) override { Styled.append(Editor); }
    void styleCodeViewAs(QWidget* Editor, int Highlight) override
    {
        Styled.append(Editor);
        StyledAs.append(Highlight);
    }
    QList<QWidget*> SharedPopup;  // editors given the main window's editor popup
    void shareEditorPopup(QWidget* Editor) override { SharedPopup.append(Editor); }

private:
    quint64 nextId_ = 1;
};
