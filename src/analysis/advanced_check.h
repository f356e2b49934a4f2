#pragma once
// The Advanced Syntax Check: which files a run takes (open tabs, the game's script folders,
// a folder of the user's choice) and the run over them into one result list.

#include "analysis/syntax_check.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace vx {

struct AdvancedCheckScopes {
    bool ActualFile = false;        // the active tab
    bool AllOpenedFiles = false;    // every tab
    bool AllScriptsFolder = false;  // <game>/_work/Data/Scripts with subfolders
    bool DialogFolder = false;      // .../Content/Story/Dialoge
    bool ItemsFolder = false;       // .../Content/Items
    bool StoryFolder = false;       // .../Content/Story, without subfolders
    bool SpecifyFolder = false;     // SpecifiedFolder, without subfolders
    QString SpecifiedFolder;
};

// One file of a run: the text of tab TabIndex (unsaved changes included) when TabIndex is
// 0 or above, else the file on disk.
struct CheckJob {
    QString FileNamePath;
    int TabIndex = -1;
    bool operator==(const CheckJob&) const = default;
};

// Builds the ordered list of files of a run. `tabPaths` holds FilePath + FileName of every
// tab in tab order; `gamePath` is the active game folder. Tabs come first (all of them, or
// the active one), then the game folders, then the chosen folder. Game sub-folders are
// found ignoring letter case; folders are walked in case-insensitive name order, depth
// first, skipping names that begin with "."; only files with the extension .d (any case)
// are taken; a folder reached again through a symbolic link is not walked twice; a file
// met again (the same file by its canonical path, also a tab's file) is taken once.
class AdvancedCheckPlanner {
public:
    QList<CheckJob> plan(const AdvancedCheckScopes& scopes, const QStringList& tabPaths, int activeTab,
                         const QString& gamePath);

    // The script files of one folder (with its subfolders when asked), by the same rules.
    QList<CheckJob> planFolder(const QString& folder, bool subFolders);

    // True when the file was already taken in this plan; otherwise records it.
    bool IsAlreadyChecked(const QString& fileNamePath);

private:
    void CheckFiles(const QString& folder, bool subFolders);
    QString identityOf(const QString& fileNamePath);
    // True when a file of this identity was already taken; otherwise records it.
    bool isTaken(const QString& identity);

    QList<CheckJob> jobs_;
    QSet<QString> checked_;  // identities of the files taken
    QHash<QString, QString> canonicalFolders_;  // folder as given: its canonical path
};

struct AdvancedCheckTotals {
    int Errors = 0;
    int Warnings = 0;
    int Files = 0;       // files checked
    int Unreadable = 0;  // files that could not be read (counted in Errors too)
};

struct AdvancedCheckRequest {
    AdvancedCheckScopes Scopes;
    bool OldAlgorithm = false;    // the quick check on the text with its comments blanked
    QStringList TabPaths;         // FilePath + FileName of every tab, in tab order
    int ActiveTab = -1;
    QString GamePath;
    QByteArray AnsiCodePage;      // for files that are not valid UTF-8
};

struct AdvancedCheckHooks {
    std::function<QString(int tabIndex)> tabText;           // the current text of a tab
    std::function<void(const CheckJob&)> beforeFile;        // e.g. show "Checking ..."
    std::function<void(const CheckJob&)> afterFile;         // e.g. repaint the result list
};

// One run: empties the result list and `outputItems`, checks every planned file with the
// full check (or the quick check) in advanced mode, and ends with the totals line. A file
// that cannot be read gets its header and an error line saying why, and the run goes on.
// Files on disk are read on a second thread while the ones before them are checked; the
// hooks, the checks and the result list stay on the calling thread, in the order of the files.
AdvancedCheckTotals runAdvancedSyntaxCheck(const AdvancedCheckRequest& request, const AdvancedCheckHooks& hooks,
                                           ResultList& results, TOuputItems& outputItems, const LangFn& lang);

// "Syntax check finished in M min S sec. Errors: E. Warnings: W."
QString advancedTotalsLine(int minutes, int seconds, int errors, int warnings, const LangFn& lang);

// The game's script folders, resolved ignoring letter case below `gamePath`.
QString gameScriptsFolder(const QString& gamePath, const QString& relative);

}  // namespace vx
