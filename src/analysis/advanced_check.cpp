/*
 * Plans which script files an advanced syntax check covers, and then runs it. AdvancedCheckPlanner
 * gathers CheckJobs from the open tabs, from folders below the game path and from one folder the
 * user names. It skips any file whose identity has already been taken (its canonical path, or
 * "tab:" plus the name for a tab that has no folder), so a file reached through two scopes or
 * through a link is checked once. Each plan call first clears the planner's jobs, identities and
 * folder cache. runAdvancedSyntaxCheck then either reads each job's text from disk or gets it from
 * the tab hook. It checks the text with one of two checkers, sums the errors and warnings, and
 * finally adds a timed summary line.
 */
#include "analysis/advanced_check.h"

#include "analysis/daedalus_text.h"
#include "app/read_ahead.h"
#include "app/string_helpers.h"
#include "app/text_files.h"
#include "platform/folder_walk.h"
#include "platform/path_resolver.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

namespace vx {

namespace {

QString withTrailingSlash(QString folder)
{
    // The folder is converted to the program's path form and given a trailing '/', so joining a
    // name onto it never needs another separator.
    folder = toProgramPath(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// The path of the file `name` in `folder`.
QString pathIn(const QString& folder, QStringView name)
{
    // For example, "/a/" and "x" give "/a/x", and "/a" and "x" give "/a/x" too.
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

}  // namespace

QString gameScriptsFolder(const QString& gamePath, const QString& relative)
{
    if (gamePath.isEmpty())
        return QString();
    return withTrailingSlash(resolveCaseInsensitive(gamePath, relative));
}

QString AdvancedCheckPlanner::identityOf(const QString& fileNamePath)
{
    // A tab of a new file has no folder: it is only ever itself.
    if (!QDir::isAbsolutePath(fileNamePath))
        return QStringLiteral("tab:") + fileNamePath;
    const QFileInfo info(fileNamePath);
    // A file that is no link is its folder's canonical path and its name: each folder is
    // resolved once, not once for every file in it.
    if (!info.isSymLink() && info.exists()) {
        const QString name = info.fileName();
        // The names "." and ".." are not real file names, so a folder path joined with them is not
        // canonical; they are resolved as a whole further down.
        if (name != u"." && name != u"..") {
            const QString folder = info.path();
            // The cache is keyed by the folder string as given, so each distinct spelling is
            // resolved once.
            auto known = canonicalFolders_.find(folder);
            if (known == canonicalFolders_.end())
                known = canonicalFolders_.insert(folder, QFileInfo(folder).canonicalFilePath());
            // An empty canonical folder means it could not be resolved; the file then falls
            // through to the whole-path resolution below.
            if (!known->isEmpty())
                return pathIn(*known, name);
        }
    }
    const QString canonical = info.canonicalFilePath();
    // A path that cannot be canonicalised, for example a file that does not exist, is only
    // cleaned: "/a/./b/../c.d" becomes "/a/c.d".
    return canonical.isEmpty() ? QDir::cleanPath(fileNamePath) : canonical;
}

bool AdvancedCheckPlanner::IsAlreadyChecked(const QString& fileNamePath)
{
    // Asking also marks the file: the first call for a file returns false, and every later call
    // returns true.
    return isTaken(identityOf(fileNamePath));
}

bool AdvancedCheckPlanner::isTaken(const QString& identity)
{
    // A single insert both records the identity and tests it; if the set does not grow, the
    // identity was already present.
    const qsizetype before = checked_.size();
    checked_.insert(identity);
    return checked_.size() == before;
}

void AdvancedCheckPlanner::CheckFiles(const QString& folder, bool subFolders)
{
    FolderWalkOptions options;
    options.SubFolders = subFolders;
    for (const WalkedFile& file : listFolderEntries(folder, options, hasScriptExtension)) {
        // A file that is no link is its folder's canonical path and its name, both known from
        // the walk without asking the file system again; a link is resolved.
        const bool taken = !file.isLink && !file.canonicalFolder.isEmpty()
                               ? isTaken(pathIn(file.canonicalFolder, fileNameOf(file.path)))
                               : IsAlreadyChecked(file.path);
        if (!taken)
            jobs_.append(CheckJob{file.path, -1});
    }
}

QList<CheckJob> AdvancedCheckPlanner::plan(const AdvancedCheckScopes& scopes, const QStringList& tabPaths,
                                           int activeTab, const QString& gamePath)
{
    jobs_.clear();
    checked_.clear();
    canonicalFolders_.clear();

    // Tabs are taken before any folder, so a file that is both open and inside a scanned folder
    // keeps its tab job and is checked with the window's text.
    auto takeTab = [&](int i) {
        if (!IsAlreadyChecked(tabPaths.at(i)))
            jobs_.append(CheckJob{tabPaths.at(i), i});
    };
    // All opened files takes precedence over the active file, and an active tab index outside the
    // list adds no tab.
    if (scopes.AllOpenedFiles) {
        for (int i = 0; i < tabPaths.size(); ++i)
            takeTab(i);
    } else if (scopes.ActualFile && activeTab >= 0 && activeTab < tabPaths.size()) {
        takeTab(activeTab);
    }

    if (!gamePath.isEmpty()) {
        // The whole Scripts folder is walked with its subfolders, so the three narrower folder
        // scopes are not used; each of those is walked without subfolders.
        if (scopes.AllScriptsFolder) {
            CheckFiles(gameScriptsFolder(gamePath, QStringLiteral("_work/Data/Scripts")), true);
        } else {
            if (scopes.DialogFolder)
                CheckFiles(gameScriptsFolder(gamePath, QStringLiteral("_work/Data/Scripts/Content/Story/Dialoge")),
                           false);
            if (scopes.ItemsFolder)
                CheckFiles(gameScriptsFolder(gamePath, QStringLiteral("_work/Data/Scripts/Content/Items")), false);
            if (scopes.StoryFolder)
                CheckFiles(gameScriptsFolder(gamePath, QStringLiteral("_work/Data/Scripts/Content/Story")), false);
        }
    }

    // The named folder is used only when it exists and is a folder.
    if (scopes.SpecifyFolder && !scopes.SpecifiedFolder.isEmpty() && QFileInfo(scopes.SpecifiedFolder).isDir()) {
        CheckFiles(withTrailingSlash(scopes.SpecifiedFolder), false);
    }
    return jobs_;
}

QList<CheckJob> AdvancedCheckPlanner::planFolder(const QString& folder, bool subFolders)
{
    jobs_.clear();
    checked_.clear();
    canonicalFolders_.clear();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        CheckFiles(withTrailingSlash(folder), subFolders);
    return jobs_;
}

QString advancedTotalsLine(int minutes, int seconds, int errors, int warnings, const LangFn& lang)
{
    // For example, 1 minute, 5 seconds, 3 errors and 0 warnings give lang(714) lang(717) 1
    // lang(593) 5 lang(594). lang(715): 3. lang(716): 0.
    return lang(714) + u' ' + lang(717) + u' ' + QString::number(minutes) + u' ' + lang(593) + u' '
           + QString::number(seconds) + u' ' + lang(594) + u". " + lang(715) + u": " + QString::number(errors)
           + u". " + lang(716) + u": " + QString::number(warnings) + u'.';
}

AdvancedCheckTotals runAdvancedSyntaxCheck(const AdvancedCheckRequest& request, const AdvancedCheckHooks& hooks,
                                           ResultList& results, TOuputItems& outputItems, const LangFn& lang)
{
    Stopwatch watch;
    // The clock starts before planning, so the folder walks count towards the time reported.
    watch.start();

    results.clear();
    outputItems.clear();
    AdvancedCheckTotals totals;

    AdvancedCheckPlanner planner;
    const QList<CheckJob> jobs = planner.plan(request.Scopes, request.TabPaths, request.ActiveTab, request.GamePath);

    // With more than one file to read, the next ones are read while one is checked (where the
    // system gives no thread, every file is read when its turn comes). Tabs are not read: their
    // texts come from the window.
    std::optional<ReadAhead<TextFileRead>> ahead;
    // Only jobs for files on disk are counted; with one such file there is no read-ahead, and it
    // is read in the loop below.
    if (std::count_if(jobs.cbegin(), jobs.cend(), [](const CheckJob& j) { return j.TabIndex < 0; }) > 1) {
        startReadingAhead<TextFileRead>(
            ahead, jobs.size(),
            [&](qsizetype i) {
                const CheckJob& job = jobs.at(i);
                // A tab job yields an empty read, which keeps the read-ahead indices equal to the
                // job indices used by take(j).
                return job.TabIndex >= 0 ? TextFileRead() : loadTextFile(job.FileNamePath, request.AnsiCodePage);
            },
            [](const TextFileRead& r) { return r.text.size(); });
    }

    for (qsizetype j = 0; j < jobs.size(); ++j) {
        const CheckJob& job = jobs.at(j);
        if (hooks.beforeFile)
            hooks.beforeFile(job);
        QString text;
        bool readable = true;
        if (job.TabIndex >= 0) {
            // Without a tabText hook, a tab's text stays empty and is checked as an empty text.
            if (hooks.tabText)
                text = hooks.tabText(job.TabIndex);
        } else {
            TextFileRead r;
            try {
                r = ahead ? ahead->take(j) : loadTextFile(job.FileNamePath, request.AnsiCodePage);
            } catch (const std::bad_alloc&) {
                // A file too large for the memory there is: reported, and the run goes on.
                r = TextFileRead();
                r.error = lang(LineNoMemoryForText);
            }
            if (r.ok) {
                text = std::move(r.text);
            } else {
                readable = false;
                // An unreadable file counts as one error and as unreadable but not as a checked
                // file; its name and the read error are added to the results.
                results.FileNameAdded = false;
                results.addFileName(job.FileNamePath, lang);
                results.addVoid(lang(718) + u": " + r.error);
                ++totals.Errors;
                ++totals.Unreadable;
            }
        }
        if (readable) {
            QPoint r;
            // The older checker gets the text joined with CR LF and stripped of comments; the
            // newer one gets the raw text and also fills outputItems. In the returned point, x
            // holds errors and y holds warnings.
            if (request.OldAlgorithm)
                r = SyntaxCheck(textWithoutCommentary(joinLinesCrLf(text), 0), job.FileNamePath, true, results, lang);
            else
                r = SyntaxCheckA(text, job.FileNamePath, true, results, outputItems, lang);
            totals.Errors += r.x();
            totals.Warnings += r.y();
            ++totals.Files;
        }
        if (hooks.afterFile)
            hooks.afterFile(job);
    }

    const MinutesSeconds t = watch.elapsed();
    // The elapsed time and the totals are copied into the closure, so the line can be built later
    // and still shows this run's values.
    results.addSummary([t, errors = totals.Errors, warnings = totals.Warnings, lang] {
        return advancedTotalsLine(t.minutes, t.seconds, errors, warnings, lang);
    });
    return totals;
}

}  // namespace vx
