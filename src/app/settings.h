/*
 * Holds every preference as plain nested value records whose member initialisers are the defaults,
 * so a default-constructed TSettings is the fresh state that readSettingsLines starts from and
 * overwrites line by line. Each record defaults operator==, which compares all members in turn, so
 * a member added later joins the comparison by itself. Member order here does not decide the file
 * layout; the settings file's own table does.
 */
#pragma once
// The record of all persisted preferences. Defaults are set by SettingsInit; the file
// codec lives beside it.

#include "app/colour_text.h"

#include <QDir>
#include <QString>

namespace vx {

struct TPanels {
    bool MainToolbar = true;
    bool Toolbar1 = true;
    bool DialogPanel = true;
    bool TreeViewPanel = true;
    bool FolderViewPanel = true;
    bool LowerLine1 = true;
    bool LowerLine2 = true;
    bool DialogOnRight = false;
    qint32 TreeViewWidth = 1;    // 0 = 200, 1 = 240, 2 = 285, 3 = 320 pixels
    qint32 FolderViewWidth = 1;
    bool TreeViewOnRight = true;
    bool FolderViewOnRight = true;
    bool RightToolbar = true;
    bool operator==(const TPanels&) const = default;
};

struct TFolderViewSettings {
    bool LookForDFiles = true;
    bool LookForSrcFiles = true;
    bool LookForIniFiles = true;
    bool LookForAnyFile = false;
    bool OnlyScriptsFolder = true;
    bool operator==(const TFolderViewSettings&) const = default;
};

struct TMusic {
    bool LoopOne = false;
    bool StartMusicEnabled = true;
    bool NormalMusicEnabled = true;
    bool PlayAmbient = true;
    bool operator==(const TMusic&) const = default;
};

struct TGothic {
    bool NoSound = false;
    bool NoMusic = false;
    bool Reparse = false;
    bool Spacer = false;
    bool Window = false;
    qint32 ZSpy = 0;  // 0, 4, 5, 8 or 10
    bool ConvertTextures = false;
    bool ConvertData = false;
    bool ConvertAll = false;
    bool VDFSPhysFirst = false;
    bool FPSLimit = false;
    bool operator==(const TGothic&) const = default;
};

// Colours per kind of text, stored with ColorToString and read with StringToColor; an empty line
// in the file keeps the value given here.
struct THight {
    TColor Comments = 0x2974CF;
    TColor Constants = 0x266B77;
    TColor Keywords = 0x1B8F3A;
    TColor Numbers = 0x00DFDF;
    TColor Objects = 0x01817D;
    TColor Strings = 0x2974CF;
    TColor Symbols = 0x23E2D5;
    bool operator==(const THight&) const = default;
};

// Twenty-one flags, one per named window, each on its own line of the settings file.
struct TStayOnTop {
    bool ExportForSpeakers = false;
    bool IniCreator = false;
    bool EditorSettings = false;
    bool OUUpdater = false;
    bool OUImExporter = false;
    bool CreateNPCs = false;
    bool Campsite = false;
    bool TextImExporter = false;
    bool ProjectOp = false;
    bool SearchReplace = false;
    bool BasicScriptsCreator = false;
    bool ZenFilesUpdater = false;
    bool NPCAppearanceUpdater = false;
    bool ZenRepairer = false;
    bool ASyntaxCheck = false;
    bool TexturesConverter = false;
    bool GothicMusicPlayer = false;
    bool UserPanel = false;
    bool GStarter = false;
    bool VVDFS = false;
    bool Plugins = false;
    bool operator==(const TStayOnTop&) const = default;
};

struct TSpellCheck {
    bool Activated = true;
    qint32 Language = -1;  // -1 follows the interface language
    bool SetNonedFilesFullCheck = true;
    bool SetBodyOfFilesCheck = false;
    bool SetStringsCheck = true;
    bool SetShortCommentsCheck = true;
    bool SetLongCommentsCheck = true;
    bool Set50LinesOnlyCheck = false;
    bool SetSuperGlow = false;
    bool SetFullFileWhileAuto = false;
    bool operator==(const TSpellCheck&) const = default;
};

// Where the games install on Windows.
inline const QString WindowsPathGothic1 = QStringLiteral("C:\\Program Files\\Gothic I");
// readSettingsLines compares stored folders with these exact strings and swaps them for this
// system's defaults, so a folder that differs only in case or by a trailing backslash is kept as
// stored.
inline const QString WindowsPathGothic2 = QStringLiteral("C:\\Program Files\\Gothic II");
// The game folders of a fresh installation: on Windows where the games install; elsewhere the
// same folders on the C: drive of Wine, which runs the games there (~/.wine/drive_c).
#ifdef Q_OS_WIN
inline const QString PathGothic1Default = WindowsPathGothic1;
// Here the defaults equal the Windows folders, so that swap leaves a stored folder unchanged.
inline const QString PathGothic2Default = WindowsPathGothic2;
#else
// Built from the home folder when these inline variables are initialised at start, e.g.
// "/home/user/.wine/drive_c/Program Files/Gothic I".
inline const QString PathGothic1Default = QDir::homePath() + QStringLiteral("/.wine/drive_c/Program Files/Gothic I");
inline const QString PathGothic2Default = QDir::homePath() + QStringLiteral("/.wine/drive_c/Program Files/Gothic II");
#endif
// The frame limit offered by the game-start menu and the Gothic Starter.
constexpr int GothicFPSLimit = 50;

struct TSettings {
    qint32 Language = 0;
    TPanels Panels;
    // settingsSaveAllowed permits a save only while this is true and no no-save period runs.
    bool SettingsSaved = true;
    bool OpenLastTabsOnStart = true;
    bool AlwaysOnTop = false;
    bool ReopenActive = true;
    // Forced to true by readSettingsLines whenever the file has fewer than 94 lines, whatever its
    // own line says.
    bool ContributeOnStart = true;
    bool StartMaximilized = false;
    // Starts as the same folder as PathGothic2, with UseGothic2 true.
    QString PathGothic = PathGothic2Default;
    QString PathGothic1 = PathGothic1Default;
    QString PathGothic2 = PathGothic2Default;
    bool UseGothic2 = true;
    TFolderViewSettings FolderViewSettings;
    TMusic Music;
    TGothic Gothic;
    bool SearchForUpdates = true;
    bool EncodingSaveFileIfChanged = true;
    TColor ColorBackground = 0x2F2F2F;
    TColor ColorText = 0xFFFFFF;
    // An empty font line in the file keeps this name instead of clearing it.
    QString FontName = QStringLiteral("DejaVu Sans Mono");
    qint32 FontSize = 10;
    THight Hight;
    TStayOnTop StayOnTop;
    bool YouAreUserOnly = false;
    bool ShowUserPanel = true;
    bool TextsGoingToTheRight = false;
    bool MovingTextsStopped = false;
    TSpellCheck SpellCheck;
    bool operator==(const TSettings&) const = default;
};

}  // namespace vx
