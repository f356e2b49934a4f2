#include "analysis/syntax_check.h"

#include "analysis/daedalus_scanner.h"
#include "analysis/daedalus_text.h"
#include "app/language_file.h"
#include "platform/prefetch.h"

#include <QHash>
#include <QSet>

#include <cstring>
#include <utility>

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

void ResultList::addLine(const QString& text, qint32 line, const QString& fileNamePath)
{
    Lines.append(oneLine(text));
    SyntaxItems.append(TSyntaxItem{fileNamePath, line});
}

void ResultList::addVoid(const QString& text)
{
    Lines.append(oneLine(text));
    SyntaxItems.append(TSyntaxItem{QString(), -1});
}

void ResultList::addSummary(std::function<QString()> make)
{
    summaries_.append({Lines.size(), make});
    addVoid(make());
}

bool ResultList::retranslate()
{
    bool changed = false;
    for (const auto& [index, make] : std::as_const(summaries_)) {
        const QString text = oneLine(make());
        if (index < Lines.size() && Lines[index] != text) {
            Lines[index] = text;
            changed = true;
        }
    }
    return changed;
}

void ResultList::clear()
{
    Lines.clear();
    SyntaxItems.clear();
    summaries_.clear();
    ++generation_;
}

void ResultList::addFileName(const QString& fileNamePath, const LangFn& lang)
{
    if (FileNameAdded)
        return;
    addVoid(lang(207) + u": " + dq + fileNameOf(fileNamePath) + dq + u'.');
    addVoid(lang(741) + u": " + dq + folderOf(fileNamePath) + dq + u'.');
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
    newestHash_ = hashOf(QStringView());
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
    // The name and, right after it, its upper case: QString::toUpper() without its tables
    // for a name of plain ASCII (nearly every name). The upper case is given back when it
    // equals the name.
    char16_t* d = texts_.room(2 * n);
    const char16_t* s = name.utf16();
    char16_t* up = d + n;
    char16_t beyondAscii = 0;
    bool lower = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        const bool isLower = char16_t(c - u'a') <= char16_t(u'z' - u'a');
        d[i] = c;
        up[i] = isLower ? char16_t(c - (u'a' - u'A')) : c;
        beyondAscii |= c & 0xff80;
        lower |= isLower;
    }
    l.name = QStringView(d, n);
    if (beyondAscii) {
        texts_.giveBack(n);
        l.nameUp = texts_.add(l.name.toString().toUpper());
    } else if (!lower) {
        texts_.giveBack(n);
        l.nameUp = l.name;
    } else {
        l.nameUp = QStringView(up, n);
    }
    newestHash_ = hashOf(l.nameUp);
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
    constexpr quint64 K = 0x9e3779b97f4a7c15ull;
    quint64 h = (quint64(QHashSeed::globalSeed()) ^ quint64(n)) * K;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 v;
        std::memcpy(&v, s + i, sizeof v);
        h = (h ^ v) * K;
        h ^= h >> 29;
    }
    if (i < n) {
        quint64 v = 0;
        std::memcpy(&v, s + i, std::size_t(n - i) * sizeof(char16_t));
        h = (h ^ v) * K;
        h ^= h >> 29;
    }
    h *= K;
    return quint32(h >> 32);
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
        qsizetype count = 0;
        qsizetype last = -1;
        for (qsizetype i = 0; i < text_.size(); ++i)
            if (text_[i] == u'"') {
                ++count;
                last = i;
            }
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
        QSet<QString> counted;
        for (const QString& name : std::as_const(names)) {
            if (counted.contains(name))
                continue;
            int count = 0;
            qsizetype lastHit = -1;
            qsizetype pos = 0;
            while ((pos = text_.indexOf(name, pos, Qt::CaseInsensitive)) >= 0) {
                ++count;
                lastHit = pos;
                pos += name.size();
            }
            if (count >= 1)
                counted.insert(name);
            if (count > 1) {
                const int line = cursor_.lineAt(lastHit + name.size() - 1);
                finding(lang_(194) + u": " + lang_(209) + u' ' + dq + name + dq + u' ' + lang_(210) + u" ("
                            + QString::number(count) + u"x) - " + lineTail(line),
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
