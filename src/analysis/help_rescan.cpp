/*
 * Builds the help list by scanning script files for declarations. RescanHelpList takes the file
 * list from AdvancedCheckPlanner and reads the files, ahead on other threads when there are
 * several. It feeds each text to ScanHelpDeclarations, which runs scanDaedalus with a
 * DeclarationHooks object. The hooks assemble keyword, type, name and tail into one THelpItem
 * through a five-stage state machine, counting items per kind. Keys are rebuilt once after the
 * last file, CheckString normalises every stored field, and HelpRescanSummary turns the result
 * into one report line.
 */
#include "analysis/help_rescan.h"

#include "analysis/advanced_check.h"
#include "analysis/daedalus_scanner.h"
#include "analysis/daedalus_text.h"
#include "app/language_file.h"
#include "app/read_ahead.h"
#include "app/text_files.h"

namespace vx {

namespace {

// Views, so that their lengths are known without counting them for every word.
constexpr std::array<QStringView, HelpKindCount> kKeywords = {u"CONST",    u"VAR",       u"FUNC",
                                                             u"INSTANCE", u"PROTOTYPE", u"CLASS"};
// The values are positions in kKeywords and in the counts array, so both must keep this order.
enum Kind { KConst = 0, KVar = 1, KFunc = 2, KInstance = 3, KPrototype = 4, KClass = 5 };

// Reads declarations from the scanner's stream of words, code characters and strings.
class DeclarationHooks {
public:
    // Keeps references to the file name, path and list, which must outlive the scan; counts may be
    // null.
    DeclarationHooks(const QString& fileName, const QString& filePath, THelpList& into,
                     std::array<int, HelpKindCount>* counts)
        : fileName_(fileName), filePath_(filePath), into_(into), counts_(counts)
    {
    }

    // Every character completes a pending word before it is handled, so the stream keeps the
    // order of the text.
    static bool completesBefore(char16_t) { return true; }
    static bool completesAfter(char16_t) { return false; }

    void word(QStringView w)
    {
        // Idle waits for a keyword; const, var and func then take a type word, and the other kinds
        // go straight to their name.
        switch (stage_) {
        case Idle: {
            const int k = HelpKindOf(w);
            if (k < 0)
                return;
            kind_ = k;
            first_ = w.toString();
            second_.clear();
            third_.clear();
            tail_.resize(0);
            stage_ = (k == KConst || k == KVar || k == KFunc) ? WantType : WantName;
            return;
        }
        case WantType:
            second_ = w.toString();
            stage_ = WantName;
            return;
        case WantName:
            third_ = w.toString();
            // A var item is complete at its name with the tail ";", and prototype and class with
            // an empty tail, so in "var int a, b;" only a is recorded.
            if (kind_ == KVar)
                store(QStringLiteral(";"));
            else if (kind_ == KPrototype || kind_ == KClass)
                store(QString());
            else
                stage_ = WantTail;
            return;
        // Words between the name and the tail's opening sign are ignored.
        case WantTail:
            return;
        case InTail:
            tail_ += w;
            return;
        }
    }

    void code(char16_t c)
    {
        switch (stage_) {
        case Idle:
            return;
        case WantType:
        // Before the name, a ';', '{' or '}' drops the declaration, as in a bare "var;".
        case WantName:
            // The statement ended before the declaration had its name.
            if (c == u';' || c == u'{' || c == u'}')
                stage_ = Idle;
            return;
        case WantTail:
            // For "instance Foo (C_NPC)", the '(' opens the tail, the word C_NPC is added, and ')'
            // stores a tail from '(' to ')'; a const tail runs from '=' to ';' instead.
            if (c == tailStart()) {
                tail_.resize(0);  // keeps its room for the next tail
                tail_ += QChar(c);
                stage_ = InTail;
            } else if (c == u';' || c == u'{' || c == u'}') {
                store(QString());  // declared without a value or parameter list
            }
            return;
        case InTail:
            // Outside a const, a ';' or '{' inside the tail stores what was collected without a
            // closing ')'; a const tail runs on to its ';', keeping any '{'.
            if (kind_ != KConst && (c == u';' || c == u'{')) {
                store(tail_);  // the parameter list was never closed
                return;
            }
            tail_ += QChar(c);
            if (c == tailEnd())
                store(tail_);
            return;
        }
    }

    void lineBreak(ScanPhase)
    {
        // Line breaks inside a tail become spaces; CheckString later collapses runs of them.
        if (stage_ == InTail)
            tail_ += u' ';
    }
    void stringStart()
    {
        // Strings are rebuilt with their quotes, so a const tail keeps its quoted text; an
        // unclosed string adds its text without the closing quote.
        if (stage_ == InTail)
            tail_ += u'"';
    }
    void stringEnd(QStringView s)
    {
        if (stage_ == InTail) {
            tail_ += s;
            tail_ += u'"';
        }
    }
    void stringUnclosed(QStringView s)
    {
        if (stage_ == InTail)
            tail_ += s;
    }
    // Comments add nothing, even inside a tail.
    void lineComment(QStringView) {}
    void blockCommentStart() {}

private:
    enum Stage { Idle, WantType, WantName, WantTail, InTail };

    char16_t tailStart() const { return kind_ == KConst ? u'=' : u'('; }
    char16_t tailEnd() const { return kind_ == KConst ? u';' : u')'; }

    void store(const QString& fourth)
    {
        // The words are kept as they are when they need no change; the tail is copied, so that
        // tail_ keeps its room.
        into_.ItemNew(CheckString(first_), CheckString(second_), CheckString(third_), CheckString(QStringView(fourth)),
                      fileName_, filePath_);
        // Each stored item adds one to its kind's count when counts were given, and the machine
        // returns to Idle for the next keyword.
        if (counts_)
            ++(*counts_)[kind_];
        stage_ = Idle;
    }

    const QString& fileName_;
    const QString& filePath_;
    THelpList& into_;
    std::array<int, HelpKindCount>* counts_;
    Stage stage_ = Idle;
    int kind_ = 0;
    QString first_, second_, third_, tail_;
};

}  // namespace

int HelpKindOf(QStringView keyword)
{
    // Linear search over the six keywords; the index returned is a Kind value.
    for (int k = 0; k < HelpKindCount; ++k)
        if (equalsAsciiKeyword(keyword, kKeywords[k]))
            return k;
    return -1;
}

namespace {

// Whether CheckString() leaves `What` as it is.
bool needsNoCheck(QStringView What)
{
    bool blank = false;  // the character before was a blank
    for (const QChar c : What) {
        const char16_t u = c.unicode();
        // A control character, DEL or a second space in a row means CheckString would change the
        // text: "a b" passes, while "a  b" and "a\tb" do not.
        if (u < 0x20 || u == 0x7F || (u == u' ' && blank))
            return false;
        blank = u == u' ';
    }
    return true;
}

}  // namespace

QString CheckString(QStringView What)
{
    if (needsNoCheck(What))
        return What.toString();
    // The buffer is sized for the case where nothing is removed, and is truncated to the
    // characters actually written.
    QString out(What.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    for (QChar c : What) {
        char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            u = u' ';
        // Spaces made from control characters join the run too, so "a\t \nb" becomes "a b"; a
        // single leading or trailing space is kept.
        if (u == u' ' && n > 0 && o[n - 1] == u' ')
            continue;
        o[n++] = u;
    }
    out.truncate(n);
    return out;
}

QString CheckString(const QString& What)
{
    // When nothing changes, What itself is returned and no new string is built.
    return needsNoCheck(What) ? What : CheckString(QStringView(What));
}

void ScanHelpDeclarations(QStringView Text, const QString& FileName, const QString& FilePath, THelpList& into,
                          std::array<int, HelpKindCount>* counts)
{
    // A fresh hooks object per file starts in Idle, so a declaration left unfinished at the end of
    // one file is dropped and never continues into the next.
    DeclarationHooks hooks(FileName, FilePath, into, counts);
    scanDaedalus(withoutFinalLineBreak(Text), hooks);
}

QStringList HelpRescanFiles(const QString& Folder)
{
    AdvancedCheckPlanner planner;
    QStringList files;
    for (const CheckJob& job : planner.planFolder(Folder, true))
        files.append(job.FileNamePath);
    return files;
}

HelpRescanResult RescanHelpList(const QString& Folder, const QByteArray& AnsiCodePage,
                                const HelpRescanProgress& Progress)
{
    HelpRescanResult r;
    const QStringList files = HelpRescanFiles(Folder);
    r.Files = int(files.size());
    // The next files are read while one is scanned, on two threads: reading and decoding a
    // file takes longer than scanning it.
    std::optional<ReadAhead<TextFileRead>> ahead;
    // A single file is read directly; with more, take(i) hands over file i from the readers.
    if (files.size() > 1) {
        startReadingAhead<TextFileRead>(
            ahead, files.size(), [&](qsizetype i) { return loadTextFile(files.at(i), AnsiCodePage); },
            [](const TextFileRead& read) { return read.text.size(); }, 2);
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        // Progress is 1-based and called before the file is read, so for three files it sees 1/3,
        // 2/3 and 3/3.
        if (Progress)
            Progress(int(i + 1), r.Files, path);
        TextFileRead read;
        try {
            read = ahead ? ahead->take(i) : loadTextFile(path, AnsiCodePage);
        } catch (const std::bad_alloc&) {
            read = TextFileRead();  // too large for the memory there is: unreadable
        }
        // An unreadable file is listed and skipped, so none of its declarations reach the list.
        if (!read.ok) {
            r.Unreadable.append(path);
            continue;
        }
        ScanHelpDeclarations(read.text, fileNameOf(path), folderOf(path), r.List, &r.Counts);
    }
    // ItemNew leaves the keys stale, so lookups on r.List work only after this single rebuild.
    r.List.IdsRebuild();
    return r;
}

QString HelpRescanSummary(const HelpRescanResult& Result, int Minutes, int Seconds, const LangFn& Lang)
{
    const auto& c = Result.Counts;
    const qsizetype items = Result.List.Items.size();
    // The layout is: word, file count, word, item count, word, then the per-kind counts, the time
    // as "Xm Ys" and, only when some files could not be read, their number.
    QString s = countedLine(Lang, 361, Result.Files) + u' ' + QString::number(Result.Files) + u' '
                + countedLine(Lang, 362, Result.Files) + u' ' + QString::number(items) + u' '
                + countedLine(Lang, 363, items) + u'.';
    // The kind counts come from store, one per item it appended.
    s += QStringLiteral(" (const: %1, var: %2, func: %3").arg(c[KConst]).arg(c[KVar]).arg(c[KFunc]);
    s += QStringLiteral(", instance: %1, prototype: %2, class: %3)").arg(c[KInstance]).arg(c[KPrototype]).arg(c[KClass]);
    s += QStringLiteral(" - ") + Lang(364) + QStringLiteral(": ") + QString::number(Minutes) + QStringLiteral("m ")
         + QString::number(Seconds) + u's';
    if (!Result.Unreadable.isEmpty())
        s += QStringLiteral(" - ") + Lang(LineUnreadableFiles) + QStringLiteral(": ")
             + QString::number(Result.Unreadable.size());
    return s;
}

}  // namespace vx
