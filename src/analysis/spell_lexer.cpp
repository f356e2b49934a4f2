#include "analysis/spell_lexer.h"

#include "analysis/daedalus_scanner.h"
#include "platform/unit_search.h"

#include <algorithm>
#include <array>
#include <string>

namespace vx {

namespace {

// Collects words from the spans the scanner hands over; a word ends at every line break,
// every change of phase and every gap between spans (a delimiter lies there). Each word goes
// to `take` as (QStringView word, int line), the view valid for the call alone.
template <class Take>
class SpellHooks : public QuietScanHooks {
public:
    SpellHooks(QStringView text, const SpellParts& parts, int firstLine, int lastLine, Take& take,
               const std::atomic<bool>* stop)
        : s_(text.utf16()), n_(text.size()), parts_(parts), firstLine_(firstLine), lastLine_(lastLine), take_(take),
          stop_(stop)
    {
    }

    bool stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

    // The words of code are put together here, from its spans: the scanner need not.
    static bool completesBefore(char16_t) { return true; }
    static bool completesAfter(char16_t) { return true; }

    void lineBreak(ScanPhase)
    {
        test();
        ++line_;
    }

    void span(ScanPhase phase, qsizetype from, qsizetype to)
    {
        if (phase != phase_ || from != end_)
            test();
        phase_ = phase;
        end_ = to;
        if (!checked(phase))
            return;
        // A comment or a string may run on for megabytes: the stop is looked at as often as
        // the scanner looks at it.
        constexpr qsizetype kStopAskedEvery = qsizetype(1) << 12;
        for (qsizetype part = from; part < to; part += kStopAskedEvery) {
            if (part > from && stopped())
                return;
            const qsizetype partEnd = std::min(to, part + kStopAskedEvery);
            for (qsizetype i = part; i < partEnd; ++i) {
                const char16_t c = s_[i];
                if (isSpellWordChar(c)) {
                    add(i);
                } else if (c == u'\'') {
                    if (isEmpty())
                        continue;
                    if (i + 1 < n_ && isSpellWordChar(s_[i + 1]))
                        add(i);
                    else
                        test();
                } else if (!isSpellSkippedChar(c)) {
                    test();
                }
            }
        }
    }

    void finish() { test(); }

private:
    bool checked(ScanPhase phase) const
    {
        switch (phase) {
        case ScanPhase::PhaseVoid: return parts_.code;
        case ScanPhase::PhaseComShort: return parts_.lineComments;
        case ScanPhase::PhaseComLong: return parts_.blockComments;
        case ScanPhase::PhaseString: return parts_.strings;
        }
        return false;
    }

    bool isEmpty() const { return runFrom_ == runTo_ && joined_.empty(); }

    // The character at `i` goes on the word: mostly right after its last one, so the word is a
    // run of the text; a skipped character between parts makes it a copy.
    void add(qsizetype i)
    {
        if (i == runTo_) {
            ++runTo_;
        } else {
            if (runTo_ > runFrom_)
                joined_.append(s_ + runFrom_, std::size_t(runTo_ - runFrom_));
            runFrom_ = i;
            runTo_ = i + 1;
        }
    }

    void test()
    {
        if (isEmpty())
            return;
        QStringView word(s_ + runFrom_, runTo_ - runFrom_);
        if (!joined_.empty()) {
            joined_.append(s_ + runFrom_, std::size_t(runTo_ - runFrom_));
            word = QStringView(joined_.data(), qsizetype(joined_.size()));
        }
        // Longer than one byte in UTF-8: any two characters, or one above 127.
        const bool longEnough = word.size() > 1 || word.at(0).unicode() >= 0x80;
        if (longEnough && line_ >= firstLine_ && line_ <= lastLine_)
            take_(word, line_);
        joined_.clear();
        runFrom_ = runTo_;
    }

    const char16_t* s_;
    qsizetype n_;
    SpellParts parts_;
    int firstLine_;
    int lastLine_;
    Take& take_;
    const std::atomic<bool>* stop_;
    // The word: the run [runFrom_, runTo_) of the text, after `joined_` (its parts before a
    // skipped character, "abc#def"), which is mostly empty.
    qsizetype runFrom_ = 0;
    qsizetype runTo_ = 0;
    std::u16string joined_;
    int line_ = 1;
    ScanPhase phase_ = ScanPhase::PhaseVoid;
    qsizetype end_ = -1;
};

// The text up to the end of line `lastLine` (its line break excluded).
QStringView throughLine(QStringView text, int lastLine)
{
    int line = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        if (line == lastLine)
            return text.first(i);
        ++line;
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
    }
    return text;
}

// The word bytes of UTF-8 text, looked up (the marks read every byte of the lines shown).
constexpr std::array<bool, 256> kWordBytes = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[std::size_t(b)] = isSpellWordChar(char16_t(b));
    return t;
}();

inline bool isWordByte(char c)
{
    return kWordBytes[static_cast<unsigned char>(c)];
}

}  // namespace

namespace {

template <class Take>
void scanSpellWords(QStringView text, const SpellParts& parts, int firstLine, int lastLine, Take& take,
                    bool inBlockComment, bool* endsInBlockComment, const std::atomic<bool>* stop)
{
    if (lastLine < firstLine || lastLine < 1) {
        if (endsInBlockComment)
            *endsInBlockComment = inBlockComment;
        return;
    }
    const QStringView scanned = throughLine(text, lastLine);
    SpellHooks<Take> hooks(scanned, parts, firstLine, lastLine, take, stop);
    const ScanPhase end =
        scanDaedalus(scanned, hooks, inBlockComment ? ScanPhase::PhaseComLong : ScanPhase::PhaseVoid);
    hooks.finish();
    if (endsInBlockComment)
        *endsInBlockComment = end == ScanPhase::PhaseComLong;
}

}  // namespace

QList<SpellWord> spellWords(QStringView text, const SpellParts& parts, int firstLine, int lastLine,
                            bool inBlockComment, bool* endsInBlockComment)
{
    QList<SpellWord> words;
    auto take = [&words](QStringView w, int line) { words.append(SpellWord{w.toString(), line}); };
    scanSpellWords(text, parts, firstLine, lastLine, take, inBlockComment, endsInBlockComment, nullptr);
    return words;
}

void addDistinctSpellWords(QStringView text, const SpellParts& parts, int firstLine, int lastLine,
                           QSet<QString>& seen, QStringList& words, bool inBlockComment, bool* endsInBlockComment,
                           const std::atomic<bool>* stop)
{
    auto take = [&seen, &words](QStringView w, int) {
        // (Most words come again: looked up in place, copied only when new.)
        if (seen.contains(QString::fromRawData(reinterpret_cast<const QChar*>(w.utf16()), w.size())))
            return;
        QString word = w.toString();
        seen.insert(word);
        words.append(std::move(word));
    };
    scanSpellWords(text, parts, firstLine, lastLine, take, inBlockComment, endsInBlockComment, stop);
}

bool spellBlockCommentOpenAfter(QByteArrayView utf8, bool open)
{
    const char* s = utf8.data();
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n) {
        if (open) {
            // "*/" ends it; its star may not be the one of the "/*" that opened it, which lies
            // before the start of the search.
            const qsizetype star = findFirstByteOf(s, i, n, '*', '*', '*');
            if (star + 1 >= n)
                return true;
            if (s[star + 1] == '/') {
                open = false;
                i = star + 2;
            } else {
                i = star + 1;
            }
            continue;
        }
        // Code: line breaks change nothing here; a comment or a string starts.
        i = findFirstByteOf(s, i, n, '/', '"', '"');
        if (i >= n)
            break;
        if (s[i] == '"') {
            // To its closing quote or the end of its line, which then goes on as code.
            const qsizetype end = findFirstByteOf(s, i + 1, n, '"', '\r', '\n');
            i = end < n && s[end] == '"' ? end + 1 : end;
        } else if (i + 1 < n && s[i + 1] == '*') {
            open = true;
            i += 2;
        } else if (i + 1 < n && s[i + 1] == '/') {
            i = findFirstByteOf(s, i + 2, n, '\r', '\n', '\n');
        } else {
            ++i;
        }
    }
    return open;
}

SpellTerms spellTerms(const QStringList& words)
{
    SpellTerms terms;
    terms.reserve(words.size());
    for (const QString& w : words)
        terms.insert(w.toUtf8());
    return terms;
}

QList<QPair<int, int>> spellMarkRanges(QByteArrayView utf8, const SpellTerms& wanted)
{
    QList<QPair<int, int>> ranges;
    if (wanted.isEmpty())
        return ranges;
    const char* s = utf8.data();
    const int n = int(utf8.size());
    constexpr int kMaxParts = 8;
    int starts[kMaxParts];
    int ends[kMaxParts];
    int i = 0;
    while (i < n) {
        if (!isWordByte(s[i])) {
            ++i;
            continue;
        }
        // A run of word bytes, and the runs joined to it by single apostrophes.
        int parts = 0;
        int j = i;
        while (true) {
            const int start = j;
            while (j < n && isWordByte(s[j]))
                ++j;
            if (parts < kMaxParts) {
                starts[parts] = start;
                ends[parts] = j;
                ++parts;
            }
            if (j + 1 < n && s[j] == '\'' && isWordByte(s[j + 1]) && parts < kMaxParts)
                ++j;
            else
                break;
        }
        for (int first = 0; first < parts; ++first) {
            for (int last = first; last < parts; ++last) {
                const int from = starts[first];
                const int length = ends[last] - from;
                if (wanted.contains(QByteArray::fromRawData(s + from, length)))
                    ranges.append({from, length});
            }
        }
        i = j;
    }
    return ranges;
}

SpellWordRange spellWordAt(QByteArrayView line, int pos)
{
    const char* s = line.data();
    const int n = int(line.size());
    SpellWordRange r;
    pos = qBound(0, pos, n);
    int start = pos;
    if ((start >= n || !isWordByte(s[start])) && start > 0 && isWordByte(s[start - 1]))
        --start;  // right after the word
    if (start >= n || !isWordByte(s[start]))
        return r;
    int end = start;
    while (start > 0 && isWordByte(s[start - 1]))
        --start;
    while (end < n && isWordByte(s[end]))
        ++end;
    r.start = start;
    r.end = end;
    if (start >= 2 && s[start - 1] == '\'' && isWordByte(s[start - 2])) {
        int run = start - 1;
        while (run > 0 && isWordByte(s[run - 1]))
            --run;
        r.joinedLeft = start - run;
        r.start = run;
    }
    if (end + 1 < n && s[end] == '\'' && isWordByte(s[end + 1])) {
        int run = end + 1;
        while (run < n && isWordByte(s[run]))
            ++run;
        r.joinedRight = run - end;
        r.end = run;
    }
    return r;
}

}  // namespace vx
