/*
 * Gathers the output units of a mod's Daedalus scripts into TOUData. It lists script files under
 * the game folder, loads each through runOverFiles and hands its text to one of two scanners.
 * OuScanner feeds scanDaedalus with UnitHooks, which turn an AI_Output call, its first string and
 * the line comment after it into a unit. On each finished unit it checks the name against earlier
 * ones, dropping repeats and reporting conflicts. OuOldScanner finds the same parts by plain text
 * search and drops only exact repeats; SearchForDoubles and firstOfEachName work on the gathered
 * list afterwards.
 */
#include "texttools/ou_scanner.h"

#include "analysis/daedalus_scanner.h"
#include "analysis/daedalus_text.h"
#include "app/text_files.h"
#include "platform/folder_walk.h"
#include "platform/path_resolver.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

namespace {

const QChar dq = u'"';

QString folderPath(const QString& gameFolder, const QString& relative)
{
    // The relative path is resolved without regard to letter case, and the result always ends in
    // '/'.
    QString p = resolveCaseInsensitive(toProgramPath(gameFolder), relative);
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

enum class Pending { None, AIOutput, SVM };

// The hooks of the shared scanner for one file of FindOutputsA.
class UnitHooks {
public:
    // path_ is held by reference; the hooks live only inside OuScanner::scanText, while its path
    // argument is alive.
    UnitHooks(OuScanner& owner, TOUData& data, const QString& path, OuFileMode mode)
        : owner_(owner), data_(data), path_(path), svm_(mode == OuFileMode::VoiceSet ? 1 : 0)
    {
    }

    // A word ends at a space ( ) ; , = and at a line break; a tab, a dot or a quote do not
    // end it.
    static bool completesBefore(char16_t) { return false; }
    static bool completesAfter(char16_t c)
    {
        return c == u' ' || c == u'(' || c == u')' || c == u';' || c == u',' || c == u'=';
    }

    // In an ordinary file, the word AI_Output opens a unit at the current line right away;
    // stringEnd and commentEnded fill in its name and text later. In a voice-set file, words only
    // matter until INSTANCE, which switches to reading strings.
    void word(QStringView w)
    {
        if (svm_ == 0) {
            if (equalsAsciiKeyword(w, u"AI_OUTPUT")) {
                pending_ = Pending::AIOutput;
                named_ = false;
                TOUDataItem item;
                item.FileName = path_;
                item.Line = line_;
                data_.Data.append(std::move(item));
            }
        } else if (svm_ == 1 && equalsAsciiKeyword(w, u"INSTANCE")) {
            svm_ = 2;
        }
    }

    // A line break met inside a short comment ends it, so the unit gets its text before line_
    // moves on.
    void lineBreak(ScanPhase phase)
    {
        if (phase == ScanPhase::PhaseComShort)
            commentEnded();
        ++line_;
    }

    void code(char16_t) {}
    void stringStart() {}
    // In an ordinary file, only the first string after AI_Output is the name. With AI_Output
    // (self, other, "DIA_X_01"); the name is DIA_X_01, and later strings are ignored until the
    // next call. After INSTANCE in a voice-set file, each string becomes a unit of its own at its
    // line.
    void stringEnd(QStringView s)
    {
        if (svm_ == 0) {
            if (pending_ == Pending::AIOutput && !named_ && !data_.Data.isEmpty()) {
                TOUDataItem& last = data_.Data.last();
                last.Name = s.toString();
                last.NameUp = ouNameKey(last.Name);
                named_ = true;
            }
        } else if (svm_ == 2) {
            pending_ = Pending::SVM;
            TOUDataItem item;
            item.Name = s.toString();
            item.NameUp = ouNameKey(item.Name);
            item.FileName = path_;
            item.Line = line_;
            data_.Data.append(std::move(item));
        }
    }
    void stringUnclosed(QStringView) {}
    // Only the latest line comment is kept; commentEnded copies it when it ends.
    void lineComment(QStringView s) { comment_ = s; }
    void blockCommentStart() {}

    // The end of the text: a comment on a last line without a line break ends there.
    void finish(ScanPhase phase)
    {
        if (phase == ScanPhase::PhaseComShort)
            commentEnded();
    }

private:
    void commentEnded()
    {
        // A comment with no unit waiting changes nothing; a unit whose call has no comment on its
        // line takes the next line comment that ends.
        if (pending_ == Pending::None || data_.Data.isEmpty())
            return;
        pending_ = Pending::None;
        data_.Data.last().Text = comment_.toString();
        // Only a unit whose comment has ended is checked against earlier names.
        owner_.completeLast();
    }

    OuScanner& owner_;
    TOUData& data_;
    const QString& path_;
    int svm_ = 0;  // 0 ordinary file, 1 voice-set file before INSTANCE, 2 after it
    Pending pending_ = Pending::None;
    bool named_ = false;  // the pending call has its name
    qint32 line_ = 1;
    QStringView comment_;
};

// The hooks for scanOutputCalls: the same reading, every call kept with its speaker.
class CallHooks {
public:
    explicit CallHooks(QList<OuCall>& calls) : calls_(calls) {}

    static bool completesBefore(char16_t c) { return UnitHooks::completesBefore(c); }
    static bool completesAfter(char16_t c) { return UnitHooks::completesAfter(c); }

    // The first word after AI_Output is the speaker. In AI_Output (self, other, "X"), the '(' ends
    // the keyword and "self" is taken; a later AI_Output starts a new call.
    void word(QStringView w)
    {
        if (equalsAsciiKeyword(w, u"AI_OUTPUT")) {
            OuCall call;
            call.Line = line_;
            calls_.append(std::move(call));
            pending_ = true;
            wantSpeaker_ = true;
            named_ = false;
            return;
        }
        if (pending_ && wantSpeaker_) {
            calls_.last().Speaker = w.toString();
            wantSpeaker_ = false;
        }
    }
    void lineBreak(ScanPhase phase)
    {
        if (phase == ScanPhase::PhaseComShort)
            commentEnded();
        ++line_;
    }
    void code(char16_t) {}
    void stringStart() {}
    void stringEnd(QStringView s)
    {
        // The first string after the call is its name; later strings are ignored.
        if (pending_ && !named_) {
            calls_.last().Name = s.toString();
            named_ = true;
        }
    }
    void stringUnclosed(QStringView) {}
    void lineComment(QStringView s) { comment_ = s; }
    void blockCommentStart() {}
    void finish(ScanPhase phase)
    {
        if (phase == ScanPhase::PhaseComShort)
            commentEnded();
    }

private:
    void commentEnded()
    {
        // Calls without a comment keep an empty Text; once pending_ is off, later comments are
        // ignored.
        if (!pending_)
            return;
        pending_ = false;
        calls_.last().Text = comment_.toString();
    }

    QList<OuCall>& calls_;
    bool pending_ = false;      // a call waits for its comment
    bool wantSpeaker_ = false;  // ... and for its first word
    bool named_ = false;        // ... and has its name
    qint32 line_ = 1;
    QStringView comment_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Files

OuFileMode ouFileModeOf(const QString& path)
{
    // Only the file name counts, compared in upper case: svm.d is read as a voice set, while
    // Externals.d and Trialoge.d are not read.
    const QString name = ouNameKey(fileNameOf(path));
    if (name == u"SVM.D")
        return OuFileMode::VoiceSet;
    if (name == u"EXTERNALS.D" || name == u"TRIALOGE.D")
        return OuFileMode::Skipped;
    return OuFileMode::Ordinary;
}

QString ouContentFolder(const QString& gameFolder)
{
    return folderPath(gameFolder, QStringLiteral("_work/Data/Scripts/Content"));
}

QString ouScriptsFolder(const QString& gameFolder)
{
    return folderPath(gameFolder, QStringLiteral("_work/Data/Scripts"));
}

QString ouCutsceneFolder(const QString& gameFolder)
{
    return folderPath(gameFolder, QStringLiteral("_work/Data/Scripts/Content/Cutscene"));
}

bool RecreateCutsceneFolder(const QString& gameFolder)
{
    const QString game = toProgramPath(gameFolder);
    // False only when the game folder itself is missing or not a folder.
    if (game.isEmpty() || !QFileInfo(game).isDir())
        return false;
    // Levels are made parent first because QDir::mkdir creates one level only; each is resolved
    // case-insensitively, so an existing folder spelled in another case is reused.
    static const char* const chain[] = {"_work", "_work/Data", "_work/Data/Scripts", "_work/Data/Scripts/Content",
                                        "_work/Data/Scripts/Content/Cutscene"};
    for (const char* relative : chain) {
        const QString p = resolveCaseInsensitive(game, QString::fromLatin1(relative));
        if (!QFileInfo(p).isDir())
            QDir().mkdir(p);  // a failed creation shows when the files are written
    }
    return true;
}

QStringList ouScanFolder(const QString& folder, bool excludeTestScripts)
{
    FolderWalkOptions options;
    if (excludeTestScripts)
        options.EnterFolder = [](const QString& name) { return name.compare(u"Test_Skripts", Qt::CaseInsensitive) != 0; };
    return listFolderFiles(folder, options, hasScriptExtension);
}

QStringList CreateFileList(const QString& gameFolder, bool excludeTestScripts)
{
    return ouScanFolder(ouContentFolder(gameFolder), excludeTestScripts);
}

QStringList CreateListOfObjects(const QString& gameFolder, bool onlyMainFiles, bool excludeTestScripts,
                                const QStringList* specialFiles)
{
    // Without onlyMainFiles the whole Scripts tree is listed; otherwise only Story/Dialoge plus
    // the listed special files.
    if (!onlyMainFiles)
        return ouScanFolder(ouScriptsFolder(gameFolder), excludeTestScripts);
    QStringList list = ouScanFolder(
        folderPath(gameFolder, QStringLiteral("_work/Data/Scripts/Content/Story/Dialoge")), excludeTestScripts);
    if (specialFiles) {
        const QString scripts = ouScriptsFolder(gameFolder);
        QSet<QString> listed(list.cbegin(), list.cend());
        for (const QString& line : *specialFiles) {
            // Each line is a path relative to the Scripts folder, and blank lines are skipped. A
            // file is added only when it exists and its resolved path is not yet in the list.
            const QString relative = toProgramPath(line.trimmed());
            if (relative.isEmpty())
                continue;
            const QString path = resolveCaseInsensitive(scripts, relative);
            if (QFileInfo(path).isFile() && !listed.contains(path)) {
                listed.insert(path);
                list.append(path);
            }
        }
    }
    return list;
}

// ---------------------------------------------------------------------------------------
// Character scanner

OuScanner::OuScanner(TOUData& data, ResultList* problems, LangFn lang)
    : data_(data), problems_(problems), lang_(std::move(lang))
{
}

void OuScanner::scanText(QStringView text, const QString& path, OuFileMode mode)
{
    // Skipped files add nothing, not even a file name to the problem list.
    if (mode == OuFileMode::Skipped)
        return;
    // FileNameAdded is cleared for each scanned file; writeProblem calls addFileName before each
    // of its lines.
    if (problems_)
        problems_->FileNameAdded = false;
    // UnitHooks is made per file, so line counting and the pending state start fresh for each
    // file, while the name index in OuScanner spans all files of the run.
    UnitHooks hooks(*this, data_, path, mode);
    hooks.finish(scanDaedalus(text, hooks));
}

void OuScanner::completeLast()
{
    const qsizetype last = data_.Data.size() - 1;
    if (last < 0)
        return;
    // removeLast below shortens the list; indexed_ is kept no further than the last item.
    if (indexed_ > last)
        indexed_ = last;
    // Every item before the last is entered once; insert replaces, so the hash maps each name key
    // to its newest earlier item.
    for (; indexed_ < last; ++indexed_)
        newestByName_.insert(data_.Data.at(indexed_).NameUp, indexed_);
    const auto found = newestByName_.constFind(data_.Data.at(last).NameUp);
    if (found == newestByName_.cend())
        return;
    const TOUDataItem& earlier = data_.Data.at(*found);
    const TOUDataItem& unit = data_.Data.at(last);
    // Same name and same text: the new unit is a repeat and is dropped without a report, and the
    // next unit takes its place at the same index.
    if (earlier.Text == unit.Text) {
        data_.Data.removeLast();
        return;
    }
    if (!problems_)
        return;
    // Different text gives two problem lines. One points at the new unit and one at the earlier
    // unit's line and file, both under the file being scanned; the new unit stays in the list.
    writeProblem(lang_(725) + u' ' + dq + unit.Name + dq + u' ' + lang_(726) + u'!', unit.Line, unit.FileName,
                 unit.FileName);
    writeProblem(lang_(727) + u' ' + dq + fileNameOf(earlier.FileName) + dq + u'.', earlier.Line, earlier.FileName,
                 unit.FileName);
}

void OuScanner::writeProblem(const QString& message, qint32 line, const QString& path, const QString& scanned)
{
    problems_->addFileName(scanned, lang_);
    // Each line ends with " (", the lang 720 word, the line number and ")", and is linked to line
    // in path; problemsNum_ counts lines, two per conflict.
    problems_->addLine(message + u" (" + lang_(720) + u' ' + QString::number(line) + u')', line, path);
    ++problemsNum_;
}

QList<OuCall> scanOutputCalls(QStringView text)
{
    // No file mode applies here: every AI_Output in the text is kept, repeats included.
    QList<OuCall> calls;
    CallHooks hooks(calls);
    hooks.finish(scanDaedalus(text, hooks));
    return calls;
}

// ---------------------------------------------------------------------------------------
// Older scanner

void OuOldScanner::save(const QString& name, const QString& text, const QString& path, qint32 line)
{
    // held_ covers every item of data_, including those present before this scanner, and is
    // brought up to date lazily; the item appended below enters it on the next call.
    for (; indexed_ < data_.Data.size(); ++indexed_) {
        const TOUDataItem& u = data_.Data.at(indexed_);
        held_.insert(u.NameUp + QChar(0) + u.Text);
    }
    TOUDataItem item;
    item.Name = name;
    item.NameUp = ouNameKey(name);
    item.Text = text;
    item.FileName = path;
    item.Line = line;
    // The NUL separates name key and text. Only an exact repeat of both is dropped; the same name
    // with another text is kept.
    const QString key = item.NameUp + QChar(0) + item.Text;
    if (held_.contains(key))
        return;
    data_.Data.append(std::move(item));
}

void OuOldScanner::scanText(QStringView text, const QString& path, OuFileMode mode)
{
    if (mode == OuFileMode::Skipped)
        return;
    TextCursor c(joinLinesCrLf(text));
    // The text between the next two double quotes; a quote not found leaves the selection
    // as it was, and the name is taken from what is selected then.
    const auto nextQuoted = [&c]() {
        c.findFromCaret(u"\"");
        const qsizetype from = c.selectionEnd();
        c.findFromCaret(u"\"");
        const qsizetype to = c.selectionStart();
        // A name is only taken when the closing quote lies after the opening one; otherwise it is
        // empty.
        return to > from ? c.text().mid(from, to - from) : QString();
    };
    // The rest of the line after the next "//" (after the caret when there is none).
    const auto nextComment = [&c]() {
        c.findFromCaret(u"//");
        c.selectToEndOfLine();
        return c.selectedText();
    };

    if (mode == OuFileMode::VoiceSet) {
        // Voice-set names start after the first "instance"; each quoted string then becomes a unit
        // whose text is the rest of the line after the next "//".
        c.findFromStart(u"instance");
        while (true) {
            if (!c.findFromCaret(u"\""))
                break;
            const qsizetype from = c.selectionEnd();
            if (!c.findFromCaret(u"\""))
                break;
            const QString name = c.text().mid(from, c.selectionStart() - from);
            const QString comment = nextComment();
            // The line stored is the cursor's line after the comment has been selected.
            save(name, comment, path, c.caretLine());
        }
        return;
    }
    // Each AI_Output found gives one unit: the first quoted string after it and the next comment.
    bool found = c.findFromStart(u"AI_Output", true);
    while (found) {
        const QString name = nextQuoted();
        const QString comment = nextComment();
        save(name, comment, path, c.caretLine());
        found = c.findFromCaret(u"AI_Output", true);
    }
}

// ---------------------------------------------------------------------------------------
// Runs over files

int ouProgressSteps(const QStringList& files, bool old)
{
    // Counts the files that will call hooks.step in runOverFiles: ordinary files always, voice-set
    // files only for the newer scanner (old false). Both conditions have to stay alike.
    int n = 0;
    for (const QString& f : files) {
        const OuFileMode m = ouFileModeOf(f);
        if (m == OuFileMode::Ordinary || (m == OuFileMode::VoiceSet && !old))
            ++n;
    }
    return n;
}

namespace {

template <class Scan>
OuScanOutcome runOverFiles(const QStringList& files, const QByteArray& ansiCodePage, const OuScanHooks& hooks, bool old,
                           Scan&& scan)
{
    OuScanOutcome out;
    const int count = int(files.size());
    for (int i = 0; i < count; ++i) {
        const QString& path = files.at(i);
        // beforeFile sees every file, skipped ones included, with its index and the total.
        if (hooks.beforeFile)
            hooks.beforeFile(i, count, path);
        const OuFileMode mode = ouFileModeOf(path);
        if (mode == OuFileMode::Skipped)
            continue;
        const TextFileRead read = loadTextFile(path, ansiCodePage);
        // The run stops at the first file that cannot be read. Units of earlier files stay in the
        // data, and Ok, FailedPath and Error tell which file failed.
        if (!read.ok) {
            out.Ok = false;
            out.FailedPath = path;
            out.Error = read.error;
            return out;
        }
        scan(read.text, path, mode);
        if (hooks.step && (mode == OuFileMode::Ordinary || !old))
            hooks.step();
    }
    return out;
}

}  // namespace

OuScanOutcome FindOutputsA(const QStringList& files, TOUData& data, ResultList* problems, const LangFn& lang,
                           const QByteArray& ansiCodePage, const OuScanHooks& hooks)
{
    OuScanner scanner(data, problems, lang);
    OuScanOutcome out = runOverFiles(files, ansiCodePage, hooks, false,
                                     [&](const QString& text, const QString& path, OuFileMode mode) {
                                         scanner.scanText(text, path, mode);
                                     });
    // The outcome gets the number of problem lines the scanner wrote.
    out.ProblemsNum = scanner.problemsNum();
    return out;
}

OuScanOutcome FindOutputs(const QStringList& files, TOUData& data, const QByteArray& ansiCodePage,
                          const OuScanHooks& hooks)
{
    // The older scanner writes no problems and does not set ProblemsNum.
    OuOldScanner scanner(data);
    return runOverFiles(files, ansiCodePage, hooks, true,
                        [&](const QString& text, const QString& path, OuFileMode mode) {
                            scanner.scanText(text, path, mode);
                        });
}

// ---------------------------------------------------------------------------------------
// Names used twice

int SearchForDoubles(const TOUData& data, ResultList& problems, TProblems& found, const LangFn& lang)
{
    found.clear();
    QHash<QString, QList<qsizetype>> byName;
    // Indices are grouped by name key, in list order.
    for (qsizetype i = 0; i < data.Data.size(); ++i)
        byName[data.Data.at(i).NameUp].append(i);
    int pairs = 0;
    for (qsizetype i = 0; i < data.Data.size(); ++i) {
        const TOUDataItem& a = data.Data.at(i);
        const QList<qsizetype>& same = byName.value(a.NameUp);
        if (same.size() < 2)
            continue;
        // Each pair is reported once, from its earlier item: k units of one name give k(k-1)/2
        // lines, so three units give three.
        for (qsizetype j : same) {
            if (j <= i)
                continue;
            const TOUDataItem& b = data.Data.at(j);
            problems.addLine(lang(392) + u": " + dq + a.Name + dq + u" (2x) " + lang(393) + u' ' + dq +
                                 fileNameOf(a.FileName) + dq + u' ' + lang(394) + u' ' + dq + fileNameOf(b.FileName) +
                                 dq + u'.',
                             a.Line, a.FileName);
            // Line is the problem list's size right after the line is added.
            found.append(TProblemItem{a.Name, a.FileName, b.FileName, qint32(problems.size())});
            ++pairs;
        }
    }
    // The count of pairs, not of names.
    return pairs;
}

TOUData firstOfEachName(const TOUData& data)
{
    TOUData out;
    QSet<QString> seen;
    // Keeps the first unit of each name key in list order; later units of that name are left out
    // whatever their text.
    for (const TOUDataItem& u : data.Data) {
        if (seen.contains(u.NameUp))
            continue;
        seen.insert(u.NameUp);
        out.Data.append(u);
    }
    return out;
}

}  // namespace vx
