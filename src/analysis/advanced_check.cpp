#include "analysis/advanced_check.h"

#include "analysis/daedalus_text.h"
#include "app/string_helpers.h"
#include "app/text_files.h"
#include "platform/folder_walk.h"
#include "platform/path_resolver.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vx {

namespace {

QString withTrailingSlash(QString folder)
{
    folder = toProgramPath(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// The path of the file `name` in `folder`.
QString pathIn(const QString& folder, QStringView name)
{
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

// Reads and decodes the files of a run on a thread of its own while the check goes on, so
// that the check of one file and the reading of the next go on at the same time. Files are
// taken in the order of the jobs by whoever comes first: the thread, or the check, which reads
// the file it needs next itself when nobody has taken it, and reads the next free one rather
// than wait while the thread is still reading the one it needs. Both keep at most a few files
// (and megabytes) ahead of the check. Tabs are not read here: their texts come from the window.
class FilesReadAhead {
public:
    FilesReadAhead(const QList<CheckJob>& jobs, const QByteArray& ansiCodePage)
        : jobs_(jobs), ansiCodePage_(ansiCodePage), slots_(std::size_t(jobs.size())), thread_([this] { run(); })
    {
    }
    ~FilesReadAhead()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    FilesReadAhead(const FilesReadAhead&) = delete;
    FilesReadAhead& operator=(const FilesReadAhead&) = delete;

    // The file of job `index`; every job before it is done with.
    TextFileRead take(qsizetype index)
    {
        Slot& slot = slots_[std::size_t(index)];
        TextFileRead r;
        // Jobs not taken before `index` are tabs: taking `index` passes over them.
        qsizetype next = nextToTake_.load();
        while (next <= index && !nextToTake_.compare_exchange_weak(next, index + 1)) {
        }
        if (next <= index) {
            r = loadTextFile(jobs_.at(index).FileNamePath, ansiCodePage_);
        } else {
            while (!slot.ready.load(std::memory_order_acquire)) {
                if (readNext())
                    continue;
                std::unique_lock lock(mutex_);
                checkWaits_ = true;
                changed_.wait(lock, [&] { return slot.ready.load(std::memory_order_acquire); });
                checkWaits_ = false;
            }
            r = std::move(slot.read);
            unitsAhead_ -= r.text.size();
        }
        const std::lock_guard lock(mutex_);
        done_ = index + 1;
        if (readerWaits_)
            changed_.notify_all();
        return r;
    }

private:
    static constexpr qsizetype MaxFilesAhead = 8;
    static constexpr qsizetype MaxUnitsAhead = qsizetype(16) << 20;

    struct Slot {
        std::atomic<bool> ready{false};
        TextFileRead read;
    };

    bool roomAhead(qsizetype next) const
    {
        return next - done_.load() < MaxFilesAhead && unitsAhead_.load() < MaxUnitsAhead;
    }

    // Takes the next job nobody has taken and reads its file into its slot. False when there
    // is none, or when it would go too far ahead of the check.
    bool readNext()
    {
        qsizetype i = nextToTake_.load();
        do {
            if (i >= jobs_.size() || !roomAhead(i))
                return false;
        } while (!nextToTake_.compare_exchange_weak(i, i + 1));
        if (jobs_.at(i).TabIndex >= 0)
            return true;
        Slot& slot = slots_[std::size_t(i)];
        slot.read = loadTextFile(jobs_.at(i).FileNamePath, ansiCodePage_);
        unitsAhead_ += slot.read.text.size();
        slot.ready.store(true, std::memory_order_release);
        const std::lock_guard lock(mutex_);
        if (checkWaits_)
            changed_.notify_all();
        return true;
    }

    void run()
    {
        for (;;) {
            if (readNext())
                continue;
            std::unique_lock lock(mutex_);
            if (nextToTake_.load() >= jobs_.size())
                return;  // all taken
            readerWaits_ = true;
            changed_.wait(lock, [&] { return stop_ || roomAhead(nextToTake_.load()); });
            readerWaits_ = false;
            if (stop_)
                return;
        }
    }

    const QList<CheckJob>& jobs_;
    const QByteArray ansiCodePage_;
    std::vector<Slot> slots_;                 // by job; written by whoever took the job
    std::atomic<qsizetype> nextToTake_{0};    // jobs before it are taken (read, being read, or tabs)
    std::atomic<qsizetype> done_{0};          // jobs before it are handed out to the check
    std::atomic<qsizetype> unitsAhead_{0};    // text read and not yet handed out
    std::mutex mutex_;
    std::condition_variable changed_;
    bool checkWaits_ = false;   // under mutex_
    bool readerWaits_ = false;  // under mutex_
    bool stop_ = false;         // under mutex_
    std::thread thread_;  // last: it starts once everything it uses is there
};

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
        if (name != u"." && name != u"..") {
            const QString folder = info.path();
            auto known = canonicalFolders_.find(folder);
            if (known == canonicalFolders_.end())
                known = canonicalFolders_.insert(folder, QFileInfo(folder).canonicalFilePath());
            if (!known->isEmpty())
                return pathIn(*known, name);
        }
    }
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fileNamePath) : canonical;
}

bool AdvancedCheckPlanner::IsAlreadyChecked(const QString& fileNamePath)
{
    return isTaken(identityOf(fileNamePath));
}

bool AdvancedCheckPlanner::isTaken(const QString& identity)
{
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

    auto takeTab = [&](int i) {
        if (!IsAlreadyChecked(tabPaths.at(i)))
            jobs_.append(CheckJob{tabPaths.at(i), i});
    };
    if (scopes.AllOpenedFiles) {
        for (int i = 0; i < tabPaths.size(); ++i)
            takeTab(i);
    } else if (scopes.ActualFile && activeTab >= 0 && activeTab < tabPaths.size()) {
        takeTab(activeTab);
    }

    if (!gamePath.isEmpty()) {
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
    return lang(714) + u' ' + lang(717) + u' ' + QString::number(minutes) + u' ' + lang(593) + u' '
           + QString::number(seconds) + u' ' + lang(594) + u". " + lang(715) + u": " + QString::number(errors)
           + u". " + lang(716) + u": " + QString::number(warnings) + u'.';
}

AdvancedCheckTotals runAdvancedSyntaxCheck(const AdvancedCheckRequest& request, const AdvancedCheckHooks& hooks,
                                           ResultList& results, TOuputItems& outputItems, const LangFn& lang)
{
    Stopwatch watch;
    watch.start();

    results.clear();
    outputItems.clear();
    AdvancedCheckTotals totals;

    AdvancedCheckPlanner planner;
    const QList<CheckJob> jobs = planner.plan(request.Scopes, request.TabPaths, request.ActiveTab, request.GamePath);

    // With more than one file to read, the next ones are read while one is checked (where the
    // system gives no thread, every file is read when its turn comes).
    std::optional<FilesReadAhead> ahead;
    if (std::count_if(jobs.cbegin(), jobs.cend(), [](const CheckJob& j) { return j.TabIndex < 0; }) > 1) {
        try {
            ahead.emplace(jobs, request.AnsiCodePage);
        } catch (const std::system_error&) {
            // no thread: `ahead` stays empty
        }
    }

    for (qsizetype j = 0; j < jobs.size(); ++j) {
        const CheckJob& job = jobs.at(j);
        if (hooks.beforeFile)
            hooks.beforeFile(job);
        QString text;
        bool readable = true;
        if (job.TabIndex >= 0) {
            if (hooks.tabText)
                text = hooks.tabText(job.TabIndex);
        } else {
            TextFileRead r = ahead ? ahead->take(j) : loadTextFile(job.FileNamePath, request.AnsiCodePage);
            if (r.ok) {
                text = std::move(r.text);
            } else {
                readable = false;
                results.FileNameAdded = false;
                results.addFileName(job.FileNamePath, lang);
                results.addVoid(lang(718) + u": " + r.error);
                ++totals.Errors;
                ++totals.Unreadable;
            }
        }
        if (readable) {
            QPoint r;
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
    results.addVoid(advancedTotalsLine(t.minutes, t.seconds, totals.Errors, totals.Warnings, lang));
    return totals;
}

}  // namespace vx
