/*
 * Test doubles for the shell, editor and random services. Each fake records the calls it receives
 * in public lists and answers from queued or preset values. The shell and editor fakes install
 * themselves as the global service when constructed, and uninstall on destruction only if they are
 * still the installed one. The editor fake keeps each tab as plain text with a caret line, an undo
 * step count and a changed flag.
 */
#include "support/fake_services.h"

#include "app/plugins.h"
#include "platform/archive_unpack.h"

#include <QFile>

int ScriptedRandomSource::next(int Range)
{
    // Every requested range is recorded; the queued values are returned in order without being
    // limited to Range, and 0 is returned once the queue is empty.
    ranges.append(Range);
    if (values.isEmpty())
        return 0;
    return values.takeFirst();
}

FakeShellService::FakeShellService() : Runner(std::make_unique<vx::DesktopProgramRunner>())
{
    vx::installShellService(this);
}

FakeShellService::~FakeShellService()
{
    // Uninstalls only while still installed, so a service installed later stays in place.
    if (vx::hasShellService() && &vx::shellService() == this)
        vx::installShellService(nullptr);
}

bool FakeShellService::saveSettingsByRule()
{
    // A save is counted only when not applying and the settings have SettingsSaved set.
    if (Applying || !Settings.SettingsSaved)
        return false;
    ++Saves;
    return true;
}

QString FakeShellService::lang(int Index) const
{
    // An index with no line set gives "L" plus the index, for example lang(7) gives "L7", so tests
    // can match texts.
    return Lines.contains(Index) ? Lines.value(Index) : QStringLiteral("L%1").arg(Index);
}

QString FakeShellService::langOr(int Index, const char*) const { return lang(Index); }

bool FakeShellService::areYouSure(int OfType, QWidget* Asker, DialogService::AnswerEffect Yes,
                                  const QStringList& Args)
{
    SureAsked.append(OfType);
    SureArgs.append(Args);
    SureAskers.append(Asker);
    SureEffects.append(Yes);
    // Each question is recorded; answers come from the queue, and false once it is empty.
    return SureAnswers.isEmpty() ? false : SureAnswers.takeFirst();
}

bool FakeShellService::IsPluginOfVersionAvailable(int Plugin, int Vers, int SubVers, int SubSubVers) const
{
    // A plugin counts as available when the requested version is not greater than the installed
    // one; a plugin missing from the map is compared with a default-constructed version.
    return !vx::IsGreaterVersion(vx::TVersion{Vers, SubVers, SubSubVers}, InstalledPlugins.value(Plugin));
}

QString FakeShellService::GetPluginPath(int Plugin) const
{
    const QString folder = vx::pluginFolder(Plugin);
    // The folder is appended directly to ProgramFolder; a plugin without a folder gives an empty
    // path.
    return folder.isEmpty() ? QString() : ProgramFolder + folder;
}

bool FakeShellService::Un7zip(const QString& InPathFile, const QString& OutDest, QString* Reason)
{
    UnpackCalls.append(InPathFile + QStringLiteral(" -> ") + OutDest);
    // A preset answer replaces real unpacking, returning the preset reason.
    if (UnpackAnswer) {
        if (Reason)
            *Reason = UnpackReason;
        return *UnpackAnswer;
    }
    const vx::UnpackResult r = vx::unpackArchive(InPathFile, OutDest);
    if (Reason)
        *Reason = vx::describeUnpackFailure(r, [this](int n) { return lang(n); });
    return r.ok();
}

void FakeShellService::ShowMissingLibrary(int Version, int SubVersion, int SubSubVersion)
{
    MissingShown.append(QStringLiteral("library %1.%2.%3").arg(Version).arg(SubVersion).arg(SubSubVersion));
}

void FakeShellService::ShowMissingPlugin(int SubType, int Version, int SubVersion, int SubSubVersion)
{
    MissingShown.append(
        QStringLiteral("plugin %1 %2.%3.%4").arg(SubType).arg(Version).arg(SubVersion).arg(SubSubVersion));
}

void FakeShellService::MusicBeforeGame()
{
    MusicCalls.append(QStringLiteral("before"));
    GameIsRunning = true;
}

void FakeShellService::MusicAfterGame()
{
    MusicCalls.append(QStringLiteral("after"));
    GameIsRunning = false;
}

FakeEditorService::FakeEditorService() { vx::installEditorService(this); }

FakeEditorService::~FakeEditorService()
{
    if (vx::hasEditorService() && &vx::editorService() == this)
        vx::installEditorService(nullptr);
}

int FakeEditorService::addTab(const QString& Folder, const QString& Name, const QString& Text, int CaretLine)
{
    Tab t;
    t.Info.FilePath = Folder;
    t.Info.FileName = Name;
    t.Info.Id = nextId_++;
    t.Text = Text;
    t.CaretLine = CaretLine;
    Tabs.append(t);
    // The new tab becomes the active one, and its index is returned.
    Active = int(Tabs.size()) - 1;
    return Active;
}

vx::EditorTabInfo FakeEditorService::tab(int Index) const
{
    return Index >= 0 && Index < Tabs.size() ? Tabs[Index].Info : vx::EditorTabInfo{};
}

QString FakeEditorService::tabText(int Index) const
{
    return Index >= 0 && Index < Tabs.size() ? Tabs[Index].Text : QString();
}

bool FakeEditorService::replaceTabText(int Index, const QString& Text)
{
    if (Index < 0 || Index >= Tabs.size())
        return false;
    Tabs[Index].Text = Text;
    Tabs[Index].Info.Changed = true;
    ++Tabs[Index].UndoSteps;
    return true;
}

bool FakeEditorService::replaceTabRange(int Index, int Start, int Length, const QString& Text)
{
    if (Index < 0 || Index >= Tabs.size())
        return false;
    Tab& t = Tabs[Index];
    // The range must lie inside the text: with 10 characters, Start 8 and Length 3 is refused.
    if (Start < 0 || Length < 0 || Start > t.Text.size() || Length > t.Text.size() - Start)
        return false;
    t.Text.replace(Start, Length, Text);
    t.CaretLine = int(t.Text.left(Start + Text.size()).count(u'\n'));
    t.Info.Changed = true;
    ++t.UndoSteps;
    return true;
}

void FakeEditorService::setTabDialog(int Index, const vx::TDialog& Dialog)
{
    if (Index >= 0 && Index < Tabs.size())
        Tabs[Index].Info.Dialog = Dialog;
}

bool FakeEditorService::insertLines(const QStringList& Lines)
{
    if (Active < 0 || Active >= Tabs.size())
        return false;
    Tab& t = Tabs[Active];
    QStringList lines = t.Text.split(u'\n');
    // Lines go in before the caret line, clamped to the line count, and the caret then follows
    // them: "a\nb" with caret 1 and ["x"] gives "a\nx\nb", caret 2.
    const int at = qBound(0, t.CaretLine, int(lines.size()));
    for (int i = 0; i < Lines.size(); ++i)
        lines.insert(at + i, Lines[i]);
    t.Text = lines.join(u'\n');
    t.CaretLine = at + int(Lines.size());
    t.Info.Changed = true;
    ++t.UndoSteps;
    return true;
}

int FakeEditorService::newFileAuto(const QString& Folder, const QString& Name)
{
    const int i = addTab(Folder, Name);
    Tabs[i].Info.Changed = true;
    return i;
}

bool FakeEditorService::setTabCodePage(int Index, const QByteArray& CodePage)
{
    if (Index < 0 || Index >= Tabs.size())
        return false;
    Tabs[Index].Info.CodePage = CodePage;
    return true;
}

bool FakeEditorService::openFile(const QString& Path, int Line)
{
    Opened.append(Line >= 0 ? Path + QStringLiteral(":%1").arg(Line) : Path);
    // Each path is recorded, with ":line" when Line is not negative; a tab is added only when the
    // option is set and no tab holds the file, splitting the path at its last slash.
    if (OpenedFilesBecomeTabs && tabOfFile(Path) < 0) {
        QFile f(Path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const qsizetype slash = Path.lastIndexOf(u'/');
        addTab(Path.left(slash + 1), Path.mid(slash + 1), QString::fromUtf8(f.readAll()));
    }
    return true;
}

bool FakeEditorService::showTabLine(int Index, int Line)
{
    if (Index < 0 || Index >= Tabs.size())
        return false;
    // The tab becomes active and the request is recorded as "index:line".
    Active = Index;
    Tabs[Index].CaretLine = Line;
    Shown.append(QStringLiteral("%1:%2").arg(Index).arg(Line));
    return true;
}

void FakeShellService::showEnlargedPicture(const QImage& Picture) { Enlarged.append(Picture); }
