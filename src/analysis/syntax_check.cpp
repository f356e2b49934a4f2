#include "analysis/syntax_check.h"

#include "analysis/daedalus_scanner.h"
#include "analysis/daedalus_text.h"
#include "app/language_file.h"
#include "editor/files_search.h"
#include "platform/prefetch.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace vx {

namespace {

const QChar dq = u'"';

// A result line is one line of the list: a line break inside it (a file name may hold
// one) would put the list out of step with its links.
QString oneLine(const QString& text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString t = text;
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return t;
}

int lastSeparator(const QString& path)
{
    return int(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')));
}

}  // namespace

QString fileNameOf(const QString& fileNamePath)
{
    return fileNamePath.mid(lastSeparator(fileNamePath) + 1);
}

QString folderOf(const QString& fileNamePath)
{
    return fileNamePath.left(lastSeparator(fileNamePath) + 1);
}

// ---------------------------------------------------------------------------------------
// Result list

void ResultList::addText(const QString& text, const TSyntaxItem& link)
{
    rows_.append(Row{-1, qint32(texts_.size())});
    texts_.append(oneLine(text));
    textLinks_.append(link);
}

void ResultList::addLine(const QString& text, qint32 line, const QString& fileNamePath)
{
    addText(text, TSyntaxItem{fileNamePath, line});
}

bool ResultList::Matches::takeWords()
{
    const auto take = [this](QString& word, int n) {
        QString now = lang(n);
        if (now == word)
            return false;
        word = std::move(now);
        return true;
    };
    const bool file = take(fileWord, LineSearchFile);
    const bool folder = take(folderWord, LineSearchFolder);
    const bool line = take(lineWord, LineSearchLine);
    return file || folder || line;
}

void ResultList::addMatches(const QString& fileNamePath, const LineMatches& matches, LangFn lang)
{
    if (matches.isEmpty())
        return;
    const qint32 block = qint32(matches_.size());
    matches_.append(Matches{fileNamePath, matches, std::move(lang), {}, {}, {}});
    matches_.last().takeWords();
    // Room that grows by half again at least, not by the block alone: a search adds a block per
    // file, and a list grown to fit each would be copied whole for every one of them.
    const qsizetype at = rows_.size();
    const qsizetype more = 2 + matches.size();
    if (rows_.capacity() < at + more)
        rows_.reserve(std::max(at + more, at + at / 2));
    rows_.append(Row{block, FileHeadingRow});
    rows_.append(Row{block, FolderHeadingRow});
    for (qsizetype i = 0; i < matches.size(); ++i)
        rows_.append(Row{block, qint32(i)});
}

namespace {

// A path may hold line breaks: a heading shows them as spaces, as oneLine() does.
void flattenFrom(QString& out, qsizetype from)
{
    for (qsizetype i = from; i < out.size(); ++i) {
        if (out.at(i) == u'\n' || out.at(i) == u'\r')
            out[i] = u' ';
    }
}

}  // namespace

void ResultList::appendBlockLine(QString& out, const Row& r) const
{
    const Matches& m = matches_.at(r.block);
    const qsizetype at = out.size();
    if (r.index == FileHeadingRow) {
        appendSearchFileHeading(out, m.fileWord, m.fileNamePath, int(m.matches.size()));
        flattenFrom(out, at);
    } else if (r.index == FolderHeadingRow) {
        appendSearchFolderHeading(out, m.folderWord, m.fileNamePath);
        flattenFrom(out, at);
    } else {
        appendSearchMatchLine(out, m.lineWord, m.matches.line(r.index), m.matches.lineText(r.index));
    }
}

qsizetype ResultList::blockLineSize(const Row& r) const
{
    const Matches& m = matches_.at(r.block);
    if (r.index == FileHeadingRow)
        return searchFileHeadingSize(m.fileWord, m.fileNamePath, int(m.matches.size()));
    if (r.index == FolderHeadingRow)
        return searchFolderHeadingSize(m.folderWord, m.fileNamePath);
    return searchMatchLineSize(m.lineWord, m.matches.line(r.index), m.matches.lineText(r.index));
}

void ResultList::addVoid(const QString& text)
{
    addText(text, TSyntaxItem{QString(), -1});
}

TSyntaxItem ResultList::item(qsizetype i) const
{
    if (i < 0 || i >= rows_.size())
        return TSyntaxItem{};
    const Row& r = rows_.at(i);
    if (r.block < 0)
        return textLinks_.at(r.index);
    if (r.index < 0)
        return TSyntaxItem{QString(), -1};  // a heading links nowhere
    const Matches& m = matches_.at(r.block);
    return TSyntaxItem{m.fileNamePath, m.matches.line(r.index)};
}

const TSyntaxItems& ResultList::items() const
{
    if (SyntaxItems.size() < rows_.size()) {
        SyntaxItems.reserve(std::max(rows_.size(), SyntaxItems.capacity() + SyntaxItems.capacity() / 2));
        for (qsizetype i = SyntaxItems.size(); i < rows_.size(); ++i)
            SyntaxItems.append(item(i));
    }
    return SyntaxItems;
}

QString ResultList::line(qsizetype i) const
{
    const Row& r = rows_.at(i);
    if (r.block < 0)
        return texts_.at(r.index);
    QString out;
    appendBlockLine(out, r);
    return out;
}

QStringList ResultList::lines() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(line(i));
    return out;
}

qsizetype ResultList::lineSize(qsizetype i) const
{
    const Row& r = rows_.at(i);
    if (r.block < 0)
        return texts_.at(r.index).size();
    return blockLineSize(r);
}

QString ResultList::joinedFrom(qsizetype from) const
{
    return joined(from, size());
}

QString ResultList::joined(qsizetype from, qsizetype to) const
{
    // Measured first, so that the lines are written into one string of their whole size.
    qsizetype length = 0;
    for (qsizetype i = from; i < to; ++i)
        length += lineSize(i) + 1;
    QString out;
    out.reserve(length);
    for (qsizetype i = from; i < to; ++i) {
        if (i > from)
            out.append(u'\n');
        const Row& r = rows_.at(i);
        if (r.block < 0)
            out.append(texts_.at(r.index));
        else
            appendBlockLine(out, r);
    }
    return out;
}

void ResultList::addSummary(std::function<QString()> make)
{
    const QString text = make();
    summaries_.append({rows_.size(), std::move(make)});
    addVoid(text);
}

bool ResultList::retranslate()
{
    bool changed = false;
    for (Matches& m : matches_) {
        if (m.takeWords())
            changed = true;
    }
    for (const auto& [index, make] : std::as_const(summaries_)) {
        const QString text = oneLine(make());
        if (index < rows_.size() && rows_.at(index).block < 0 && texts_.at(rows_.at(index).index) != text) {
            texts_[rows_.at(index).index] = text;
            changed = true;
        }
    }
    return changed;
}

void ResultList::clear()
{
    rows_.clear();
    texts_.clear();
    textLinks_.clear();
    matches_.clear();
    SyntaxItems.clear();
    summaries_.clear();
    ++generation_;
}

void ResultList::addFileName(const QString& fileNamePath, const LangFn& lang)
{
    if (FileNameAdded)
        return;
    addSummary([name = fileNameOf(fileNamePath), lang]() -> QString {
        return lang(207) + u": " + dq + name + dq + u'.';
    });
    addSummary([folder = folderOf(fileNamePath), lang]() -> QString {
        return lang(741) + u": " + dq + folder + dq + u'.';
    });
    FileNameAdded = true;
}

QString progressLine(const QString& fileNamePath, const LangFn& lang)
{
    return lang(212) + u": " + dq + fileNamePath + dq + u" ... " + lang(208) + u'.';
}

QString summaryLine(int errors, int warnings, const LangFn& lang)
{
    QString s;
    if (errors == 0)
        s = lang(200) + u' ' + lang(201);
    else
        s = lang(202) + u' ' + countedLine(lang, 203, errors) + u' ' + QString::number(errors) + u' ' +
            countedLine(lang, 204, errors) + u'.';
    if (warnings > 0)
        s += u' ' + countedLine(lang, 203, warnings) + u' ' + QString::number(warnings) + u' ' +
             countedLine(lang, 205, warnings) + u'.';
    else
        s += u' ' + lang(206);
    return s;
}

// ---------------------------------------------------------------------------------------
// Output items

namespace {

constexpr quint64 HashFactor = 0x9e3779b97f4a7c15ull;

// One step of the name hash: four UTF-16 units (the last ones of a name padded with zeros).
inline quint64 hashStep(quint64 h, quint64 units)
{
    h = (h ^ units) * HashFactor;
    return h ^ (h >> 29);
}

inline quint64 hashStart(qsizetype size)
{
    return (quint64(QHashSeed::globalSeed()) ^ quint64(size)) * HashFactor;
}

inline quint32 hashEnd(quint64 h)
{
    return quint32((h * HashFactor) >> 32);
}

// Four units of ASCII with their lower-case letters made upper case, as 16-bit lanes of a
// word. Lanes beyond ASCII give nonsense (and may spill into the lane above): the caller
// throws such a word away.
inline quint64 asciiUpper(quint64 v)
{
    constexpr quint64 Lanes = 0x0001000100010001ull;
    const quint64 fromA = v + (0x80 - u'a') * Lanes;      // bit 7 of a lane: at least 'a'
    const quint64 pastZ = v + (0x80 - u'z' - 1) * Lanes;  // ... beyond 'z'
    const quint64 lower = fromA & ~pastZ & (0x80 * Lanes);
    return v - (lower >> 2);  // 0x80 >> 2 is the distance of a lower-case letter from its capital
}

}  // namespace

QStringView TOuputItems::TextBlocks::add(QStringView text)
{
    if (text.isEmpty())
        return {};
    char16_t* d = room(text.size());
    std::copy(text.utf16(), text.utf16() + text.size(), d);
    return QStringView(d, text.size());
}

char16_t* TOuputItems::TextBlocks::room(qsizetype size)
{
    constexpr qsizetype BlockUnits = qsizetype(32) << 10;
    if (size > BlockUnits) {
        // A text longer than a block gets one of its own; the current block goes on.
        large_.push_back(std::make_unique_for_overwrite<char16_t[]>(std::size_t(size)));
        lastWasLarge_ = true;
        return large_.back().get();
    }
    lastWasLarge_ = false;
    if (size > free_) {
        // The rest of the block stays unused.
        if (inUse_ == blocks_.size())
            blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(std::size_t(BlockUnits)));
        next_ = blocks_[inUse_++].get();
        free_ = BlockUnits;
    }
    char16_t* d = next_;
    next_ += size;
    free_ -= size;
    return d;
}

void TOuputItems::TextBlocks::giveBack(qsizetype size)
{
    if (lastWasLarge_)
        return;  // a text of its own: nothing follows it
    next_ -= size;
    free_ += size;
}

void TOuputItems::TextBlocks::clear()
{
    constexpr std::size_t KeptBlocks = 256;  // 16 MB
    if (blocks_.size() > KeptBlocks)
        blocks_.resize(KeptBlocks);
    inUse_ = 0;
    large_.clear();
    next_ = nullptr;
    free_ = 0;
}

void TOuputItems::clear()
{
    std::fill(byName_.begin(), byName_.end(), NameSlot());
    named_ = 0;
    calls_.clear();
    files_.clear();
    texts_.clear();
    indexed_ = 0;
}

TOutputItem TOuputItems::at(qsizetype i) const
{
    const Call& c = calls_.at(i);
    TOutputItem item;
    item.Name = c.name.toString();
    item.NameUp = c.nameUp.toString();
    item.Line = c.line;
    item.Text = c.text.toString();
    item.FileName = files_.at(c.file);
    return item;
}

QList<TOutputItem> TOuputItems::items() const
{
    QList<TOutputItem> all;
    all.reserve(calls_.size());
    for (qsizetype i = 0; i < calls_.size(); ++i)
        all.append(at(i));
    return all;
}

void TOuputItems::append(qint32 line, const QString& fileName)
{
    if (files_.isEmpty() || files_.last() != fileName)
        files_.append(fileName);
    Call c;
    c.line = line;
    c.file = qint32(files_.size() - 1);
    calls_.append(c);
    newestHash_ = hashEnd(hashStart(0));  // of the empty name, until the call's name comes
}

void TOuputItems::setLastName(QStringView name)
{
    if (calls_.isEmpty() || indexed_ >= calls_.size())
        return;  // none, or the newest is in the index already: final
    Call& l = calls_.last();
    const qsizetype n = name.size();
    if (n == 0) {
        l.name = l.nameUp = QStringView();
        return;
    }
    // The name and, right after it, its upper case, four units at a time, hashed on the way:
    // QString::toUpper() without its tables for a name of plain ASCII (nearly every name).
    // The upper case is given back when it equals the name.
    char16_t* d = texts_.room(2 * n);
    const char16_t* s = name.utf16();
    char16_t* up = d + n;
    quint64 beyondAscii = 0;
    quint64 changed = 0;
    quint64 h = hashStart(n);
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 v;
        std::memcpy(&v, s + i, sizeof v);
        const quint64 u = asciiUpper(v);
        std::memcpy(d + i, &v, sizeof v);
        std::memcpy(up + i, &u, sizeof u);
        beyondAscii |= v;
        changed |= v ^ u;
        h = hashStep(h, u);
    }
    if (i < n) {
        // One to three units, padded with zeros.
        quint64 v = 0;
        for (qsizetype k = i; k < n; ++k)
            v |= quint64(s[k]) << (16 * (k - i));
        const quint64 u = asciiUpper(v);
        for (qsizetype k = i; k < n; ++k) {
            d[k] = char16_t(v >> (16 * (k - i)));
            up[k] = char16_t(u >> (16 * (k - i)));
        }
        beyondAscii |= v;
        changed |= v ^ u;
        h = hashStep(h, u);
    }
    l.name = QStringView(d, n);
    if (beyondAscii & 0xff80ff80ff80ff80ull) {
        texts_.giveBack(n);
        l.nameUp = texts_.add(l.name.toString().toUpper());
        newestHash_ = hashOf(l.nameUp);
    } else if (!changed) {
        texts_.giveBack(n);
        l.nameUp = l.name;
        newestHash_ = hashEnd(h);
    } else {
        l.nameUp = QStringView(up, n);
        newestHash_ = hashEnd(h);
    }
    if (!byName_.empty())
        prefetchForRead(&byName_[newestHash_ & (byName_.size() - 1)]);
}

void TOuputItems::setLastText(QStringView text)
{
    if (!calls_.isEmpty() && indexed_ < calls_.size())
        calls_.last().text = texts_.add(text);
}

quint32 TOuputItems::hashOf(QStringView nameUp)
{
    // Four units at a time, multiplied and folded; seeded like the program's other hashes.
    const char16_t* s = nameUp.utf16();
    const qsizetype n = nameUp.size();
    quint64 h = hashStart(n);
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 v;
        std::memcpy(&v, s + i, sizeof v);
        h = hashStep(h, v);
    }
    if (i < n) {
        quint64 v = 0;
        std::memcpy(&v, s + i, std::size_t(n - i) * sizeof(char16_t));
        h = hashStep(h, v);
    }
    return hashEnd(h);
}

TOuputItems::NameSlot& TOuputItems::slotOf(QStringView nameUp, quint32 h)
{
    if (4 * (named_ + 1) > 3 * qsizetype(byName_.size())) {
        // Twice the slots; every name is placed again by its hash alone (they all differ).
        const std::size_t slots = std::max<std::size_t>(1024, 2 * byName_.size());
        const std::vector<NameSlot> old = std::exchange(byName_, std::vector<NameSlot>(slots));
        const std::size_t mask = byName_.size() - 1;
        for (const NameSlot& r : old) {
            if (r.lastIndex < 0)
                continue;
            std::size_t i = r.hash & mask;
            while (byName_[i].lastIndex >= 0)
                i = (i + 1) & mask;
            byName_[i] = r;
        }
    }
    const std::size_t mask = byName_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        NameSlot& r = byName_[i];
        if (r.lastIndex < 0) {
            r.hash = h;
            ++named_;
            return r;
        }
        if (r.hash == h && calls_.at(r.lastIndex).nameUp == nameUp)
            return r;
    }
}

void TOuputItems::addUse(NameSlot& r, qsizetype index)
{
    Call& c = calls_[index];
    if (r.lastIndex < 0)
        c.prevRun = -1;
    else {
        const Call& last = calls_.at(r.lastIndex);
        c.prevRun = last.text != c.text ? r.lastIndex : last.prevRun;
    }
    r.lastIndex = qint32(index);
}

void TOuputItems::indexUpTo(qsizetype end)
{
    // An item is final once a newer one exists: only the newest item is ever changed.
    for (; indexed_ < end; ++indexed_) {
        const QStringView nameUp = calls_.at(indexed_).nameUp;
        addUse(slotOf(nameUp, hashOf(nameUp)), indexed_);  // one lookup; a new name has no run yet
    }
}

qsizetype TOuputItems::findEarlierWithOtherText()
{
    if (calls_.isEmpty())
        return -1;
    const qsizetype newest = calls_.size() - 1;
    indexUpTo(newest);
    // The lookup that tests L also puts L into the index.
    const Call& l = calls_.at(newest);
    // Newest first, uses with L's text are passed over: the newest run when its text
    // differs, else the run before it; indexing L works that out.
    addUse(slotOf(l.nameUp, newestHash_), newest);
    const qsizetype found = l.prevRun;
    indexed_ = newest + 1;
    return found;
}

// ---------------------------------------------------------------------------------------
// Full check

namespace {

enum ProblemType { PTError = 0, PTWarning = 1, PTSecondLine = 2 };

class FullCheck {
public:
    FullCheck(const QString& path, ResultList& results, TOuputItems& out, const LangFn& lang)
        : path_(path), results_(results), out_(out), lang_(lang)
    {
    }

    // Word rules: a space, a tab, "(", ")", ";", "," and "=" complete a pending word after
    // their own handling; "{", "}", a double quote and "." complete it before, so that
    // "}else{" reads the word else before the brace is handled.
    static bool completesAfter(char16_t c)
    {
        return c == u' ' || c == u'\t' || c == u'(' || c == u')' || c == u';' || c == u',' || c == u'=';
    }
    static bool completesBefore(char16_t c) { return c == u'{' || c == u'}' || c == u'"' || c == u'.'; }

    void word(QStringView w)
    {
        if (equalsAsciiKeyword(w, u"ELSE")) {
            semicolonOrElseShouldFollow_ = false;
            return;
        }
        shouldSemicolonOrElseFollow();
        // "func void AI_Output (...)" declares the function; it is no call.
        const bool declared = wordBeforeLastWasFunc_;
        wordBeforeLastWasFunc_ = lastWordWasFunc_;
        lastWordWasFunc_ = equalsAsciiKeyword(w, u"FUNC");
        if (!declared && equalsAsciiKeyword(w, u"AI_OUTPUT")) {
            aiOutput_ = true;
            out_.append(line_, path_);
        }
    }

    void lineBreak(ScanPhase phase)
    {
        if (phase == ScanPhase::PhaseVoid)
            endAiOutputLineWithoutComment();
        else if (phase == ScanPhase::PhaseComShort)
            endAiOutputLineWithComment();
        ++line_;
    }

    void code(char16_t c)
    {
        switch (c) {
        case u'(':
            ++bracketSimple_;
            shouldSemicolonOrElseFollow();
            break;
        case u')':
            shouldSemicolonOrElseFollow();
            if (--bracketSimple_ < 0) {
                writeProblem(lang_(723), line_, PTError);
                bracketSimple_ = 0;
            }
            break;
        case u'{':
            ++bracketDouble_;
            shouldSemicolonOrElseFollow();
            break;
        case u'}':
            shouldSemicolonOrElseFollow();
            --bracketDouble_;
            semicolonOrElseShouldFollow_ = true;
            if (bracketDouble_ < 0) {
                writeProblem(lang_(724), line_, PTError);
                bracketDouble_ = 0;
            }
            break;
        case u';':
            semicolonOrElseShouldFollow_ = false;
            break;
        case u',':
        case u'.':
            shouldSemicolonOrElseFollow();
            break;
        default:
            break;
        }
    }

    void stringStart() { shouldSemicolonOrElseFollow(); }
    void stringEnd(QStringView str)
    {
        if (aiOutput_)
            out_.setLastName(str);
    }
    void stringUnclosed(QStringView) { writeProblem(lang_(728), line_, PTError); }
    void lineComment(QStringView comment) { comStr_ = comment; }
    void blockCommentStart() {}

    void finish(ScanPhase phase)
    {
        // The last line has no line break after it; an AI_Output call on it is judged as
        // at any other line end.
        if (phase == ScanPhase::PhaseComShort)
            endAiOutputLineWithComment();
        else if (phase != ScanPhase::PhaseComLong)
            endAiOutputLineWithoutComment();
        shouldSemicolonOrElseFollow();
        if (phase == ScanPhase::PhaseComLong)
            writeProblem(lang_(729), line_, PTWarning);  // the number of lines
    }

    int errors() const { return error_; }
    int warnings() const { return warning_; }

private:
    void shouldSemicolonOrElseFollow()
    {
        if (semicolonOrElseShouldFollow_) {
            writeProblem(lang_(721), line_, PTError);
            semicolonOrElseShouldFollow_ = false;
        }
    }

    void endAiOutputLineWithoutComment()
    {
        if (aiOutput_) {
            aiOutput_ = false;
            writeProblem(lang_(722), line_, PTWarning);
        }
    }

    void endAiOutputLineWithComment()
    {
        if (!aiOutput_)
            return;
        aiOutput_ = false;
        out_.setLastText(comStr_);
        const qsizetype e = out_.findEarlierWithOtherText();
        if (e >= 0) {
            const TOutputItem l = out_.last();
            const TOutputItem earlier = out_.at(e);
            writeProblem(lang_(725) + u' ' + dq + l.Name + dq + u' ' + lang_(726) + u'!', l.Line, PTWarning);
            writeProblem(lang_(727) + u' ' + dq + fileNameOf(earlier.FileName) + dq + u'.', earlier.Line,
                         PTSecondLine, earlier.FileName);
        }
    }

    void writeProblem(const QString& what, qint32 line, ProblemType type, const QString& linkPath = QString())
    {
        const QString tail = u" (" + lang_(720) + u' ' + QString::number(line) + u')';
        switch (type) {
        case PTError:
            results_.addFileName(path_, lang_);
            results_.addLine(lang_(718) + u": " + what + tail, line, path_);
            ++error_;
            break;
        case PTWarning:
            results_.addFileName(path_, lang_);
            results_.addLine(lang_(719) + u": " + what + tail, line, path_);
            ++warning_;
            break;
        case PTSecondLine:
            results_.addLine(what + tail, line, linkPath.isNull() ? path_ : linkPath);
            break;
        }
    }

    const QString& path_;
    ResultList& results_;
    TOuputItems& out_;
    const LangFn& lang_;

    bool aiOutput_ = false;  // an AI_Output call is open on the current line
    bool lastWordWasFunc_ = false;        // the last word was the keyword func
    bool wordBeforeLastWasFunc_ = false;  // ... the word before it
    int bracketSimple_ = 0;
    int bracketDouble_ = 0;
    bool semicolonOrElseShouldFollow_ = false;
    qint32 line_ = 1;
    QStringView comStr_;  // the text of the newest line comment
    int error_ = 0;
    int warning_ = 0;
};

}  // namespace

QPoint SyntaxCheckA(QStringView editorText, const QString& fileNamePath, bool advanced, ResultList& results,
                    TOuputItems& outputItems, const LangFn& lang)
{
    results.FileNameAdded = false;
    if (!advanced) {
        results.clear();
        outputItems.clear();
        results.addFileName(fileNamePath, lang);
    }

    FullCheck check(fileNamePath, results, outputItems, lang);
    const ScanPhase end = scanDaedalus(withoutFinalLineBreak(editorText), check);
    check.finish(end);

    if (results.FileNameAdded)
        results.addSummary([errors = check.errors(), warnings = check.warnings(), lang] {
            return summaryLine(errors, warnings, lang);
        });
    return QPoint(check.errors(), check.warnings());
}

// ---------------------------------------------------------------------------------------
// Quick check

namespace {

// A UTF-16 unit with its letter case folded as the plain text search compares it: each unit
// on its own, a low surrogate together with the high one before it (`s` is the text, `i` the
// unit's index). A folded text has as many units as the text.
inline char16_t foldedAt(const char16_t* s, qsizetype i)
{
    const char16_t c = s[i];
    if (c < 0x80)
        return char16_t(c - u'A') <= char16_t(u'Z' - u'A') ? char16_t(c + (u'a' - u'A')) : c;
    char32_t u = c;
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(s[i - 1]))
        u = QChar::surrogateToUcs4(s[i - 1], c);
    return char16_t(QChar::toCaseFolded(u));
}

QString foldedForSearch(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    const char16_t* s = text.utf16();
    char16_t* d = reinterpret_cast<char16_t*>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = foldedAt(s, i);
    return folded;
}

// Finds every occurrence of many patterns in one pass over a text, letter case ignored (the
// patterns are given folded): a tree of the patterns' beginnings, where a unit that leads
// nowhere goes on from the longest end of what was read that begins a pattern. The pass costs
// the length of the text plus the number of occurrences.
class NameMatcher {
public:
    explicit NameMatcher(const QStringList& patterns)
    {
        rootAscii_.fill(-1);
        nodes_.push_back(Node{});
        more_.push_back(NodeMore{});
        growEdges(std::min<std::size_t>(std::size_t(patterns.size()), 1 << 16));
        for (qsizetype k = 0; k < patterns.size(); ++k) {
            const QString& p = patterns.at(k);
            qint32 node = 0;
            for (const QChar c : p) {
                qint32 next = child(node, c.unicode());
                if (next < 0)
                    next = addChild(node, c.unicode());
                node = next;
            }
            more_[std::size_t(node)].pattern = qint32(k);
        }
        linkFallbacks();
    }

    // Calls found(pattern, end) for every occurrence, `end` being the index after it, in the
    // order of their ends.
    template <class F>
    void scan(QStringView text, F&& found) const
    {
        const char16_t* s = text.utf16();
        const Node* nodes = nodes_.data();
        qint32 state = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = foldedAt(s, i);
            for (;;) {
                const qint32 next = child(state, c);
                if (next >= 0) {
                    state = next;
                    break;
                }
                if (state == 0)
                    break;
                state = nodes[state].fallback;
            }
            for (qint32 n = nodes[state].firstHit; n >= 0; n = more_[std::size_t(n)].nextHit)
                found(int(more_[std::size_t(n)].pattern), i + 1);
        }
    }

private:
    // What the pass reads at every unit. Most nodes deep in the tree have one child, which
    // is kept in the node itself (and was made right after it): only nodes with several
    // children are looked up in the table of edges.
    struct Node {
        qint32 fallback = 0;   // the longest proper end of this node's text that is a node
        qint32 firstHit = -1;  // this node or the nearest along the fallbacks that ends a pattern
        qint32 onlyChild = NoChild;
        char16_t onlyUnit = 0;
    };
    static constexpr qint32 NoChild = -1;
    static constexpr qint32 SeveralChildren = -2;
    struct NodeMore {
        qint32 nextHit = -1;  // for a node that ends a pattern: the next one along the fallbacks
        qint32 pattern = -1;  // the pattern that ends here
        qint32 parent = 0;
        qint32 depth = 0;
        char16_t unit = 0;  // the unit from the parent
    };
    struct Edge {
        qint32 parent = -1;  // -1: free
        qint32 child = 0;
        char16_t unit = 0;
    };

    static std::size_t slotOf(qint32 parent, char16_t unit, std::size_t mask)
    {
        const quint64 h = (quint64(quint32(parent)) << 16 | unit) * 0x9e3779b97f4a7c15ull;
        return std::size_t(h >> 32) & mask;
    }

    qint32 child(qint32 node, char16_t unit) const
    {
        if (node == 0 && unit < 0x80)
            return rootAscii_[unit];
        const Node& n = nodes_[std::size_t(node)];
        if (n.onlyChild != SeveralChildren)
            return n.onlyChild >= 0 && n.onlyUnit == unit ? n.onlyChild : -1;
        const std::size_t mask = edges_.size() - 1;
        for (std::size_t i = slotOf(node, unit, mask);; i = (i + 1) & mask) {
            const Edge& e = edges_[i];
            if (e.parent == node && e.unit == unit)
                return e.child;
            if (e.parent < 0)
                return -1;
        }
    }

    void putEdge(const Edge& edge)
    {
        const std::size_t mask = edges_.size() - 1;
        std::size_t i = slotOf(edge.parent, edge.unit, mask);
        while (edges_[i].parent >= 0)
            i = (i + 1) & mask;
        edges_[i] = edge;
    }

    void growEdges(std::size_t atLeast)
    {
        std::size_t slots = 64;
        while (slots < 2 * atLeast)
            slots *= 2;
        const std::vector<Edge> old = std::exchange(edges_, std::vector<Edge>(slots));
        for (const Edge& e : old)
            if (e.parent >= 0)
                putEdge(e);
    }

    qint32 addChild(qint32 node, char16_t unit)
    {
        const qint32 next = qint32(nodes_.size());
        NodeMore m;
        m.parent = node;
        m.depth = more_[std::size_t(node)].depth + 1;
        m.unit = unit;
        nodes_.push_back(Node{});
        more_.push_back(m);
        Node& n = nodes_[std::size_t(node)];
        if (node == 0 && unit < 0x80) {
            rootAscii_[unit] = next;
            return next;
        }
        if (node != 0 && n.onlyChild == NoChild) {
            n.onlyChild = next;
            n.onlyUnit = unit;
            return next;
        }
        if (n.onlyChild >= 0)
            addEdge(Edge{node, n.onlyChild, n.onlyUnit});  // a second child: both go to the table
        n.onlyChild = SeveralChildren;
        addEdge(Edge{node, next, unit});
        return next;
    }

    void addEdge(const Edge& edge)
    {
        if (4 * (edgeCount_ + 1) > 3 * edges_.size())
            growEdges(edges_.size());
        putEdge(edge);
        ++edgeCount_;
    }

    // The fallbacks and the chains of patterns that end at each node, shallow nodes first: a
    // node's fallback is worked out from its parent's.
    void linkFallbacks()
    {
        std::vector<qint32> byDepth(nodes_.size());
        {
            std::vector<qint32> start;
            for (const NodeMore& m : more_) {
                if (std::size_t(m.depth) + 1 >= start.size())
                    start.resize(std::size_t(m.depth) + 2);
                ++start[std::size_t(m.depth) + 1];
            }
            for (std::size_t d = 1; d < start.size(); ++d)
                start[d] += start[d - 1];
            for (qint32 i = 0; i < qint32(nodes_.size()); ++i)
                byDepth[std::size_t(start[std::size_t(more_[std::size_t(i)].depth)]++)] = i;
        }
        for (const qint32 i : byDepth) {
            Node& n = nodes_[std::size_t(i)];
            NodeMore& m = more_[std::size_t(i)];
            if (i != 0 && m.parent != 0) {
                qint32 f = nodes_[std::size_t(m.parent)].fallback;
                qint32 next;
                while ((next = child(f, m.unit)) < 0 && f != 0)
                    f = nodes_[std::size_t(f)].fallback;
                n.fallback = next >= 0 ? next : 0;
            }
            const qint32 hitAlong = i == 0 ? -1 : nodes_[std::size_t(n.fallback)].firstHit;
            if (m.pattern >= 0) {
                m.nextHit = hitAlong;
                n.firstHit = i;
            } else {
                n.firstHit = hitAlong;
            }
        }
    }

    std::vector<Node> nodes_;
    std::vector<NodeMore> more_;  // by node, what only the making of the tree and a hit need
    std::array<qint32, 0x80> rootAscii_;
    std::vector<Edge> edges_;  // of the nodes with several children; open addressing, a power
                               // of two, at most 3/4 used
    std::size_t edgeCount_ = 0;
};

class QuickCheck {
public:
    QuickCheck(const QString& text, const QString& path, ResultList& results, const LangFn& lang)
        : text_(text), cursor_(text), path_(path), results_(results), lang_(lang)
    {
    }

    void run()
    {
        brackets(u'(', u')', u" ( ", u" ) - ");
        brackets(u'{', u'}', u" { ", u" } - ");
        quotes();
        closingBraces();
        outputNames();
    }

    int errors = 0;
    int warnings = 0;

private:
    QString lineTail(int line) const { return lang_(198) + u' ' + QString::number(line) + u'.'; }
    QString incorrectNumberOf() const { return lang_(193) + u": " + lang_(197) + u' ' + lang_(199) + u' '; }

    void finding(const QString& text, int line)
    {
        results_.addFileName(path_, lang_);
        results_.addLine(text, line, path_);
    }

    // Walks all openers and closers in text order; a closer too many stops the walk.
    void brackets(char16_t open, char16_t close, QStringView openText, QStringView closeText)
    {
        int counter = 0;
        qsizetype last = -1;
        int line = -1;
        const char16_t* s = reinterpret_cast<const char16_t*>(text_.utf16());
        for (qsizetype i = 0; i < text_.size(); ++i) {
            if (s[i] == open) {
                ++counter;
                last = i;
            } else if (s[i] == close) {
                --counter;
                last = i;
                if (counter < 0) {
                    line = cursor_.lineAt(i);
                    break;
                }
            }
        }
        if (line < 0 && counter != 0)
            line = cursor_.lineAt(last);
        if (line >= 0) {
            finding(incorrectNumberOf() + lang_(195) + openText + lang_(196) + closeText + lineTail(line), line);
            ++errors;
        }
    }

    void quotes()
    {
        const qsizetype count = std::count(text_.cbegin(), text_.cend(), u'"');
        const qsizetype last = text_.lastIndexOf(u'"');
        if (count % 2 != 0) {
            const int line = cursor_.lineAt(last);
            finding(incorrectNumberOf() + dq + dq + u" - " + lineTail(line), line);
            ++errors;
        }
    }

    static bool isAsciiLetter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    }

    // Every "}" must be followed by ";" or by the word else (in lower case), found by
    // stepping two positions at a time to the next letter.
    void closingBraces()
    {
        const qsizetype n = text_.size();
        qsizetype from = 0;
        while (from < n) {
            const qsizetype p = text_.indexOf(u'}', from);
            if (p < 0)
                break;
            if (p + 1 < n && text_[p + 1] == u';') {
                from = p + 1;
                continue;
            }
            const int line = cursor_.lineAt(p);
            qsizetype q = p + 3;
            while (q < n && !isAsciiLetter(text_[q]))
                q += text_[q] == u'\n' ? 1 : 2;
            QStringView word;
            if (q < n) {
                qsizetype a = q;
                qsizetype b = q;
                while (a > 0 && TextCursor::isWordChar(text_[a - 1]))
                    --a;
                while (b < n && TextCursor::isWordChar(text_[b]))
                    ++b;
                word = QStringView(text_).mid(a, b - a);
                from = b;
            } else {
                from = n;
            }
            if (word != QStringView(u"else")) {
                finding(lang_(193) + u": " + lang_(197) + u' ' + lang_(211) + u" ; - " + lineTail(line), line);
                ++errors;
            }
        }
    }

    // Output-unit names (strings of AI_Output calls that end in a digit) used more than
    // once anywhere in the text.
    void outputNames()
    {
        QStringList names;
        qsizetype from = 0;
        while (true) {
            const qsizetype a = text_.indexOf(u"AI_Output", from, Qt::CaseInsensitive);
            if (a < 0)
                break;
            const qsizetype q1 = text_.indexOf(u'"', a + 9);
            if (q1 < 0)
                break;
            const qsizetype q2 = text_.indexOf(u'"', q1 + 1);
            if (q2 < 0)
                break;
            if (q2 - 1 > q1 && text_[q2 - 1].isDigit() && text_[q2 - 1].unicode() < 128)
                names.append(text_.mid(q1 + 1, q2 - q1 - 1));
            from = q1 + 1;
        }
        if (names.isEmpty())
            return;

        // Every name is counted as a search through the whole text would count it: the hits
        // from the start on, each next one searched after the one before, letter case ignored.
        // All names are looked for in one pass; names that differ only in letter case are one
        // pattern.
        QStringList distinct;  // in the order they were met
        QList<int> patternOf;  // for each of them
        QStringList patterns;  // folded
        {
            QSet<QString> seen;
            QHash<QString, int> byFolded;
            for (const QString& name : std::as_const(names)) {
                if (seen.contains(name))
                    continue;
                seen.insert(name);
                distinct.append(name);
                const QString key = foldedForSearch(name);
                const auto it = byFolded.constFind(key);
                if (it != byFolded.cend()) {
                    patternOf.append(it.value());
                } else {
                    patternOf.append(int(patterns.size()));
                    byFolded.insert(key, int(patterns.size()));
                    patterns.append(key);
                }
            }
        }
        struct Hits {
            int count = 0;
            qsizetype last = -1;  // start of the last hit
            qsizetype next = 0;   // the next hit starts here or later
        };
        std::vector<Hits> hits(std::size_t(patterns.size()));
        const NameMatcher matcher(patterns);
        matcher.scan(text_, [&](int pattern, qsizetype end) {
            Hits& h = hits[std::size_t(pattern)];
            const qsizetype start = end - patterns.at(pattern).size();
            if (start < h.next)
                return;  // overlaps the hit before
            ++h.count;
            h.last = start;
            h.next = end;
        });

        for (qsizetype k = 0; k < distinct.size(); ++k) {
            const QString& name = distinct.at(k);
            const Hits& h = hits[std::size_t(patternOf.at(k))];
            if (h.count > 1) {
                const int line = cursor_.lineAt(h.last + name.size() - 1);
                finding(lang_(194) + u": " + lang_(209) + u' ' + dq + name + dq + u' ' + lang_(210) + u" ("
                            + QString::number(h.count) + u"x) - " + lineTail(line),
                        line);
                ++warnings;
            }
        }
    }

    const QString& text_;
    TextCursor cursor_;
    const QString& path_;
    ResultList& results_;
    const LangFn& lang_;
};

}  // namespace

QPoint SyntaxCheck(QStringView editorText, const QString& fileNamePath, bool advanced, ResultList& results,
                   const LangFn& lang)
{
    results.FileNameAdded = false;
    if (!advanced) {
        results.clear();
        results.addFileName(fileNamePath, lang);
    }
    const QString text = joinLinesCrLf(editorText);
    QuickCheck check(text, fileNamePath, results, lang);
    check.run();
    if (results.FileNameAdded)
        results.addSummary([errors = check.errors, warnings = check.warnings, lang] {
            return summaryLine(errors, warnings, lang);
        });
    return QPoint(check.errors, check.warnings);
}

}  // namespace vx
