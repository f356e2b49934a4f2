#include "editor/text_search.h"

#include "analysis/daedalus_text.h"
#include "platform/unit_search.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstring>
#include <memory>

namespace vx {

TextSearchOptions TextSearchOptions::forWholeTexts() const
{
    TextSearchOptions o = *this;
    o.Backwards = false;
    o.EntireScope = false;
    o.SelectedOnly = false;
    o.Prompt = false;
    return o;
}

// --- case folding ---

namespace {

// The full case folding of every character of the Basic Multilingual Plane, worked out once:
// most fold to one unit; the few that fold to more (ß, ŉ, ǰ, the ligatures, ...) are kept
// apart.
struct FoldTable {
    std::array<char16_t, 0x10000> one{};  // the unit a character folds to (the first of several)
    std::bitset<0x10000> longer;          // folds to more than one unit
    // Units beyond ASCII that can be part of a match of a pattern folding to ASCII alone: the
    // characters whose whole fold is ASCII (the long s, the Kelvin sign, ß, the Latin
    // ligatures ...), and the halves of surrogate pairs, taken as such without looking.
    std::bitset<0x10000> foldsToAscii;
    // The one unit of U+0080..U+00FF among them (ß), when there is exactly one; 0 otherwise.
    char16_t latin1FoldingToAscii = 0;
    QHash<char16_t, QString> longFolds;
};

const FoldTable& foldTable()
{
    static const std::unique_ptr<const FoldTable> table = [] {
        auto t = std::make_unique<FoldTable>();
        for (uint u = 0; u < 0x10000; ++u) {
            t->one[u] = char16_t(u);
            if (u < 0x80) {
                if (u >= 'A' && u <= 'Z')
                    t->one[u] = char16_t(u + 32);
                continue;
            }
            if (QChar::isSurrogate(u)) {
                t->foldsToAscii.set(u);
                continue;
            }
            const UChar src = UChar(u);
            UChar dst[8];
            UErrorCode err = U_ZERO_ERROR;
            const int32_t n = u_strFoldCase(dst, 8, &src, 1, U_FOLD_CASE_DEFAULT, &err);
            if (U_FAILURE(err) || n < 1 || n > 4)
                continue;
            t->one[u] = dst[0];
            if (std::all_of(dst, dst + n, [](UChar c) { return c < 0x80; }))
                t->foldsToAscii.set(u);
            if (n > 1) {
                t->longer.set(u);
                t->longFolds.insert(char16_t(u), QString(reinterpret_cast<const QChar*>(dst), n));
            }
        }
        int latin1 = 0;
        for (uint u = 0x80; u < 0x100; ++u) {
            if (t->foldsToAscii.test(u)) {
                ++latin1;
                t->latin1FoldingToAscii = char16_t(u);
            }
        }
        if (latin1 != 1)
            t->latin1FoldingToAscii = 0;
        return std::unique_ptr<const FoldTable>(std::move(t));
    }();
    return *table;
}

// The fold of the character at `i` of s[0, n): written to `out` (at most 4 units), its
// length returned; `len` receives the character's own length (2 for a surrogate pair).
inline int foldAt(const FoldTable& t, const char16_t* s, qsizetype n, qsizetype i, char16_t* out, int& len)
{
    const char16_t c = s[i];
    len = 1;
    if (c < 0x80) {
        out[0] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        return 1;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
        len = 2;
        UChar dst[8];
        UErrorCode err = U_ZERO_ERROR;
        const int32_t f = u_strFoldCase(dst, 8, reinterpret_cast<const UChar*>(s + i), 2, U_FOLD_CASE_DEFAULT, &err);
        if (U_FAILURE(err) || f < 1 || f > 4) {
            out[0] = s[i];
            out[1] = s[i + 1];
            return 2;
        }
        std::copy(dst, dst + f, out);
        return f;
    }
    if (!t.longer.test(c)) {
        out[0] = t.one[c];
        return 1;
    }
    const QString& f = *t.longFolds.constFind(c);
    std::copy(f.utf16(), f.utf16() + f.size(), out);
    return int(f.size());
}

// The first folded unit of the character at `i`.
inline char16_t firstFoldedUnit(const FoldTable& t, const char16_t* s, qsizetype n, qsizetype i)
{
    const char16_t c = s[i];
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (!QChar::isSurrogate(c))
        return t.one[c];
    char16_t out[4];
    int len = 0;
    foldAt(t, s, n, i, out, len);
    return out[0];
}

// Where a match of the folded pattern starting at `i` ends, or -1: whole characters of
// s[i, to) whose folds, put together, are the folded pattern.
qsizetype foldedMatchEnd(const FoldTable& t, const char16_t* s, qsizetype to, qsizetype i, QStringView folded)
{
    const qsizetype m = folded.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(folded.utf16());
    qsizetype j = 0;
    qsizetype k = i;
    char16_t buf[4];
    int len = 0;
    while (j < m) {
        if (k >= to)
            return -1;
        const int f = foldAt(t, s, to, k, buf, len);
        if (j + f > m)
            return -1;
        for (int q = 0; q < f; ++q) {
            if (buf[q] != p[j + q])
                return -1;
        }
        j += f;
        k += len;
    }
    return k;
}

// The next position from `i` on whose unit can begin a match: `a` or `b` (the letter cases
// of an ASCII first unit of the folded pattern), or any unit from U+0080 on, since a
// character beyond ASCII may fold to anything. `to` when there is none.
inline qsizetype nextCandidate(const char16_t* s, qsizetype i, qsizetype to, char16_t a, char16_t b)
{
#ifdef VX_UNIT_SEARCH_SSE2
    const __m128i va = _mm_set1_epi16(short(a));
    const __m128i vb = _mm_set1_epi16(short(b));
    const __m128i beyondAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= to; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i same = _mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, beyondAscii), zero);
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(same, _mm_andnot_si128(ascii, _mm_set1_epi16(-1)))));
        if (mask)
            return i + (std::countr_zero(mask) >> 1);
    }
#endif
    for (; i < to; ++i) {
        const char16_t c = s[i];
        if (c == a || c == b || c >= 0x80)
            return i;
    }
    return to;
}

// The next position from `i` below `last` where `a0` or `b0` stands and, `span` units further
// on, `aEnd` or `bEnd` (where a pattern of that first and last unit may begin), or with
// `alsoBeyondAscii` where a unit beyond ASCII stands that may be part of a match: any from
// U+0100 on, and of U+0080..U+00FF only `latin1` (none when it is 0, all when it is 0xFFFF).
// `last` when there is none; s[last - 1 + span] must be readable.
template <bool alsoBeyondAscii>
inline qsizetype nextWithEnds(const char16_t* s, qsizetype i, qsizetype last, qsizetype span, char16_t a0, char16_t b0,
                              char16_t aEnd, char16_t bEnd, char16_t latin1 = 0xFFFF)
{
    // The bits set in a unit from U+0100 (with all of Latin-1: from U+0080) on.
    const char16_t beyond = latin1 == 0xFFFF ? 0xFF80 : 0xFF00;
    const char16_t latin1Special = latin1 == 0xFFFF ? 0 : latin1;
#ifdef VX_UNIT_SEARCH_SSE2
    const __m128i va0 = _mm_set1_epi16(short(a0));
    const __m128i vb0 = _mm_set1_epi16(short(b0));
    const __m128i vaEnd = _mm_set1_epi16(short(aEnd));
    const __m128i vbEnd = _mm_set1_epi16(short(bEnd));
    const __m128i beyondBits = _mm_set1_epi16(short(beyond));
    const __m128i special = _mm_set1_epi16(short(latin1Special ? latin1Special : 0xFFFF));
    for (; i + 8 <= last; i += 8) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i vEnd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + span));
        const __m128i first = _mm_or_si128(_mm_cmpeq_epi16(v0, va0), _mm_cmpeq_epi16(v0, vb0));
        const __m128i end = _mm_or_si128(_mm_cmpeq_epi16(vEnd, vaEnd), _mm_cmpeq_epi16(vEnd, vbEnd));
        __m128i hit = _mm_and_si128(first, end);
        if constexpr (alsoBeyondAscii) {
            const __m128i below = _mm_cmpeq_epi16(_mm_and_si128(v0, beyondBits), _mm_setzero_si128());
            hit = _mm_or_si128(hit, _mm_or_si128(_mm_xor_si128(below, _mm_set1_epi16(-1)), _mm_cmpeq_epi16(v0, special)));
        }
        if (const unsigned mask = unsigned(_mm_movemask_epi8(hit)))
            return i + (std::countr_zero(mask) >> 1);
    }
#endif
    for (; i < last; ++i) {
        if ((alsoBeyondAscii && ((s[i] & beyond) != 0 || (latin1Special && s[i] == latin1Special))) ||
            ((s[i] == a0 || s[i] == b0) && (s[i + span] == aEnd || s[i + span] == bEnd)))
            return i;
    }
    return last;
}

// The next position from `i` below `to` whose unit lies beyond ASCII and can be part of a
// match of a pattern folding to ASCII (FoldTable::foldsToAscii); `to` when there is none.
inline qsizetype nextFoldingToAscii(const FoldTable& t, const char16_t* s, qsizetype i, qsizetype to)
{
    for (;;) {
#ifdef VX_UNIT_SEARCH_SSE2
        const __m128i beyondAscii = _mm_set1_epi16(short(0xFF80));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= to; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, beyondAscii), zero);
            if (_mm_movemask_epi8(ascii) != 0xFFFF)
                break;
        }
#endif
        for (; i < to && s[i] < 0x80; ++i) {
        }
        if (i >= to)
            return to;
        if (t.foldsToAscii.test(s[i]))
            return i;
        ++i;
    }
}

// The folded search's candidates when the folded pattern begins with two ASCII units p0 p1
// (`p0up`, `p1up` their upper case): the next position from `i` below `to` where a character
// beyond ASCII stands (it may fold to anything), or p0 in either case followed by p1 in
// either case or by a character beyond ASCII. `to` when there is none.
inline qsizetype nextFoldedPair(const char16_t* s, qsizetype i, qsizetype to, char16_t p0, char16_t p0up, char16_t p1,
                                char16_t p1up)
{
#ifdef VX_UNIT_SEARCH_SSE2
    const __m128i a0 = _mm_set1_epi16(short(p0));
    const __m128i b0 = _mm_set1_epi16(short(p0up));
    const __m128i a1 = _mm_set1_epi16(short(p1));
    const __m128i b1 = _mm_set1_epi16(short(p1up));
    const __m128i beyondAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 9 <= to; i += 8) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
        const __m128i high0 = _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(v0, beyondAscii), zero), _mm_set1_epi16(-1));
        const __m128i high1 = _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(v1, beyondAscii), zero), _mm_set1_epi16(-1));
        const __m128i first = _mm_or_si128(_mm_cmpeq_epi16(v0, a0), _mm_cmpeq_epi16(v0, b0));
        const __m128i second = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v1, a1), _mm_cmpeq_epi16(v1, b1)), high1);
        const __m128i hit = _mm_or_si128(high0, _mm_and_si128(first, second));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(hit)))
            return i + (std::countr_zero(mask) >> 1);
    }
#endif
    for (; i < to; ++i) {
        const char16_t c = s[i];
        if (c >= 0x80)
            return i;
        if ((c == p0 || c == p0up) && i + 1 < to) {
            const char16_t d = s[i + 1];
            if (d == p1 || d == p1up || d >= 0x80)
                return i;
        }
    }
    return to;
}

inline bool startsPair(const char16_t* s, qsizetype n, qsizetype i)
{
    return QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]);
}

}  // namespace

QString foldedCase(QStringView text)
{
    const FoldTable& t = foldTable();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    char16_t buf[4];
    int len = 0;
    for (qsizetype i = 0; i < n; i += len) {
        const int f = foldAt(t, s, n, i, buf, len);
        out.append(reinterpret_cast<const QChar*>(buf), f);
    }
    return out;
}

// --- plain text ---

TextMatch PlainTextTarget::occurrence(const QString& pattern, bool matchCase, qsizetype from, qsizetype to,
                                      bool backwards) const
{
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, text_.size());
    if (pattern.isEmpty() || from >= to)
        return {};
    if (matchCase) {
        const qsizetype n = pattern.size();
        if (to - from < n)
            return {};
        if (!backwards) {
            // Unit for unit: the places of the first two units, each one compared whole.
            const char16_t* s = reinterpret_cast<const char16_t*>(text_.utf16());
            const char16_t* p = reinterpret_cast<const char16_t*>(pattern.utf16());
            if (n == 1) {
                const qsizetype at = findFirstOf(s, from, to, p[0], p[0]);
                return at < to ? TextMatch{at, at + 1} : TextMatch{};
            }
            const qsizetype last = to - n + 1;  // no match starts from here on
            const char16_t pEnd = p[n - 1];
            for (qsizetype at = nextWithEnds<false>(s, from, last, n - 1, p[0], p[0], pEnd, pEnd); at < last;
                 at = nextWithEnds<false>(s, at + 1, last, n - 1, p[0], p[0], pEnd, pEnd)) {
                if (std::memcmp(s + at + 1, p + 1, std::size_t(n - 2) * sizeof(char16_t)) == 0)
                    return {at, at + n};
            }
            return {};
        }
        const QStringView view = QStringView(text_).first(to);
        const qsizetype at = view.lastIndexOf(pattern, to - n);
        if (at < from)
            return {};
        return {at, at + n};
    }

    // (The pattern kept is as a rule the very string asked for again: no need to compare.)
    if (folded_.isEmpty() || (!foldedFor_.isSharedWith(pattern) && foldedFor_ != pattern)) {
        foldedFor_ = pattern;
        folded_ = foldedCase(pattern);
        upper_.clear();
    }
    const FoldTable& t = foldTable();
    const char16_t* s = reinterpret_cast<const char16_t*>(text_.utf16());
    const char16_t first = folded_.at(0).unicode();
    auto matchAt = [&](qsizetype i) -> TextMatch {
        if (firstFoldedUnit(t, s, to, i) != first)
            return {};
        const qsizetype end = foldedMatchEnd(t, s, to, i, folded_);
        return end >= 0 ? TextMatch{i, end} : TextMatch{};
    };
    if (backwards) {
        for (qsizetype i = to - 1; i >= from; --i) {
            // The low half of a pair is tried with its high half.
            if (QChar::isLowSurrogate(s[i]) && i > from && QChar::isHighSurrogate(s[i - 1]))
                continue;
            if (const TextMatch m = matchAt(i); m.found())
                return m;
        }
        return {};
    }
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    const char16_t* f = reinterpret_cast<const char16_t*>(folded_.utf16());
    const qsizetype m = folded_.size();
    if (std::all_of(f, f + m, [](char16_t c) { return c < 0x80; })) {
        // A pattern folding to ASCII: between the rare characters beyond ASCII that can be part
        // of a match, a match is its units in either case; around each of them the full rule
        // decides. A match covering such a character at q begins after q - m, because every
        // unit of the text folds to one unit at least.
        if (qsizetype(upper_.size()) != m) {
            upper_.resize(m);
            std::transform(f, f + m, upper_.begin(), upper);
            // Of U+0080..U+00FF only one folds to ASCII (ß to "ss"); it can be part of a match
            // only where its whole fold stands in the pattern's.
            latin1InMatch_ = 0xFFFF;
            if (const char16_t special = t.latin1FoldingToAscii) {
                const QString* fold = t.longFolds.contains(special) ? &*t.longFolds.constFind(special) : nullptr;
                const QString one(QChar(t.one[special]));
                latin1InMatch_ = folded_.contains(fold ? *fold : one) ? special : 0;
            }
        }
        const char16_t* up = upper_.data();
        // One look over the text finds both the plain places (first and last unit in either
        // case) and the units beyond ASCII; of these only the few folding to ASCII matter.
        // Met in text order, each place is decided before any later one can match.
        auto tryAround = [&](qsizetype q) -> TextMatch {
            for (qsizetype k = std::max(from, q - m + 1); k <= q; ++k) {
                if (QChar::isLowSurrogate(s[k]) && k > from && QChar::isHighSurrogate(s[k - 1]))
                    continue;
                if (const TextMatch match = matchAt(k); match.found())
                    return match;
            }
            return {};
        };
        const qsizetype last = to - m + 1;  // no match starts from here on
        for (qsizetype i = from; i < last; ++i) {
            i = nextWithEnds<true>(s, i, last, m - 1, f[0], up[0], f[m - 1], up[m - 1], latin1InMatch_);
            if (i >= last)
                break;
            if (s[i] >= 0x80) {
                if (t.foldsToAscii.test(s[i])) {
                    if (const TextMatch match = tryAround(i); match.found())
                        return match;
                }
                continue;
            }
            qsizetype k = 1;
            while (k < m - 1 && (s[i + k] == f[k] || s[i + k] == up[k]))
                ++k;
            if (k >= m - 1)
                return {i, i + m};
        }
        // Such characters among the last units: a match covering one begins before them.
        for (qsizetype q = nextFoldingToAscii(t, s, std::max(from, last), to); q < to;
             q = nextFoldingToAscii(t, s, q + 1, to)) {
            if (const TextMatch match = tryAround(q); match.found())
                return match;
        }
        return {};
    }
    const char16_t a = first;
    const char16_t b = upper(first);
    // A pattern that begins with two ASCII units: the places where both stand (or could,
    // after folding) are much rarer than those of the first alone.
    const bool pair = folded_.size() >= 2 && first < 0x80 && folded_.at(1).unicode() < 0x80;
    const char16_t second = pair ? folded_.at(1).unicode() : char16_t(0);
    auto next = [&](qsizetype i) {
        return pair ? nextFoldedPair(s, i, to, a, b, second, upper(second)) : nextCandidate(s, i, to, a, b);
    };
    for (qsizetype i = next(from); i < to; i = next(i + 1)) {
        // The low half of a pair is tried with its high half.
        if (QChar::isLowSurrogate(s[i]) && i > from && QChar::isHighSurrogate(s[i - 1]))
            continue;
        if (const TextMatch m = matchAt(i); m.found())
            return m;
    }
    return {};
}

QChar PlainTextTarget::charBefore(qsizetype pos) const
{
    return pos > 0 && pos <= text_.size() ? text_.at(pos - 1) : QChar();
}

QChar PlainTextTarget::charAt(qsizetype pos) const
{
    return pos >= 0 && pos < text_.size() ? text_.at(pos) : QChar();
}

qsizetype PlainTextTarget::nextPosition(qsizetype pos) const
{
    const char16_t* s = reinterpret_cast<const char16_t*>(text_.utf16());
    return pos >= 0 && pos < text_.size() && startsPair(s, text_.size(), pos) ? pos + 2 : pos + 1;
}

qsizetype PlainTextTarget::previousPosition(qsizetype pos) const
{
    if (pos >= 2 && pos <= text_.size() && text_.at(pos - 1).isLowSurrogate() && text_.at(pos - 2).isHighSurrogate())
        return pos - 2;
    return pos - 1;
}

qsizetype PlainTextTarget::replace(const TextMatch& match, const QString& with)
{
    text_.replace(match.start, match.end - match.start, with);
    return match.start + with.size();
}

// --- the search ---

TextSearch::TextSearch(QString pattern, TextSearchOptions options)
    : pattern_(std::move(pattern)), options_(options)
{
}

TextSearch::Range TextSearch::range(qsizetype length, qsizetype start, qsizetype selStart, qsizetype selEnd) const
{
    auto clamp = [length](qsizetype p) { return std::clamp<qsizetype>(p, 0, length); };
    if (options_.SelectedOnly && selStart < selEnd)
        return {clamp(selStart), clamp(selEnd)};
    if (options_.EntireScope)
        return {0, length};
    if (options_.Backwards)
        return {0, clamp(start)};
    return {clamp(start), length};
}

bool TextSearch::isWordBoundary(QChar before, QChar after)
{
    // Comments and strings hold words of every language the program ships, beyond the
    // letters of the script code page. A half of a surrogate pair counts as a letter.
    const auto inWord = [](QChar c) {
        return isDaedalusWordChar(c.unicode()) || c.isLetterOrNumber() || c.isSurrogate() || c.isMark();
    };
    return !inWord(before) && !inWord(after);
}

bool TextSearch::passesWholeWord(const SearchTarget& target, const TextMatch& match) const
{
    if (!options_.WholeWord)
        return true;
    return isWordBoundary(target.charBefore(match.start), target.charAt(match.end));
}

qsizetype TextSearch::longestMatch() const
{
    // Unit for unit with Match Case; folded, a character of one or two units folds to one to
    // three, so a match is never longer than twice the folded pattern.
    return options_.MatchCase ? pattern_.size() : 2 * foldedCase(pattern_).size();
}

TextMatch TextSearch::findIn(const SearchTarget& target, qsizetype lo, qsizetype hi) const
{
    if (pattern_.isEmpty())
        return {};
    const bool back = options_.Backwards;
    while (lo < hi) {
        const TextMatch m = target.occurrence(pattern_, options_.MatchCase, lo, hi, back);
        if (!m.found())
            return {};
        if (passesWholeWord(target, m))
            return m;
        // Not a whole word: look on past it, one character further each time.
        if (back)
            hi = target.previousPosition(m.end);
        else
            lo = target.nextPosition(m.start);
    }
    return {};
}

TextMatch TextSearch::find(const SearchTarget& target, qsizetype start, qsizetype selStart, qsizetype selEnd) const
{
    const Range r = range(target.length(), start, selStart, selEnd);
    return findIn(target, r.lo, r.hi);
}

QList<TextMatch> TextSearch::findAll(const SearchTarget& target, qsizetype selStart, qsizetype selEnd) const
{
    QList<TextMatch> out;
    if (pattern_.isEmpty())
        return out;
    Range r = range(target.length(), 0, selStart, selEnd);
    for (;;) {
        const TextMatch m = findIn(target, r.lo, r.hi);
        if (!m.found())
            break;
        out.append(m);
        if (options_.Backwards)
            r.hi = m.start;
        else
            r.lo = m.end;
    }
    if (options_.Backwards)
        std::reverse(out.begin(), out.end());
    return out;
}

TextMatch TextSearch::replaceNext(SearchTarget& target, const QString& with, qsizetype start, qsizetype selStart,
                                  qsizetype selEnd) const
{
    const TextMatch m = find(target, start, selStart, selEnd);
    if (!m.found())
        return {};
    const qsizetype end = target.replace(m, with);
    return {m.start, end};
}

int TextSearch::replaceAll(SearchTarget& target, const QString& with, qsizetype selStart, qsizetype selEnd) const
{
    const QList<TextMatch> matches = findAll(target, selStart, selEnd);
    // From the last to the first: what lies before a replacement never moves.
    for (auto it = matches.crbegin(); it != matches.crend(); ++it)
        target.replace(*it, with);
    return int(matches.size());
}

// --- runs over whole texts ---

QList<LineMatch> LineMatches::toList() const
{
    QList<LineMatch> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

void LineMatches::append(int line, QStringView text, bool cutBefore, bool cutAfter)
{
    const qsizetype from = texts_.size();
    // Room for just the first line, and double that whenever it runs out: a common word has
    // tens of matches in a file, and a string grown line by line would be copied again and
    // again; but most files with a match have one or two, and the room of a file with one
    // match fits it exactly, so that nothing is given back (see squeeze()) nor kept unused.
    const qsizetype more = text.size() + (cutBefore ? 1 : 0) + (cutAfter ? 1 : 0);
    if (texts_.capacity() - from < more)
        texts_.reserve(std::max(from + more, 2 * texts_.capacity()));
    if (cutBefore)
        texts_.append(QChar(0x2026));
    texts_.append(text);
    if (cutAfter)
        texts_.append(QChar(0x2026));
    add({line, from, texts_.size() - from});
}

void LineMatches::add(const Entry& e)
{
    if (isEmpty()) {
        first_ = e;
        return;
    }
    if (more_.capacity() == more_.size())
        more_.reserve(std::max<qsizetype>(4, 2 * more_.size()));
    more_.append(e);
}

void LineMatches::appendOnLineBefore()
{
    const Entry last = entry(size() - 1);  // (a copy: the list may move as it grows)
    add(last);
}

void LineMatches::squeeze()
{
    texts_.squeeze();
    more_.squeeze();
}

void LineMatches::clear()
{
    // Let go rather than empty: the matches are mostly shared with the list that shows them,
    // and emptying a shared list makes a new one of its whole capacity.
    texts_ = QString();
    first_ = Entry();
    more_ = QList<Entry>();
}

namespace {

inline bool isLineBreakChar(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The part of the text a result line shows for a match at `matchStart` in the line starting
// at `lineStart` (below 0: the line began before `text`): the whole line, or for a long line
// the part around the match, with "…" where it is cut.
struct ShownLine {
    qsizetype from = 0;
    qsizetype to = 0;
    bool cutBefore = false;
    bool cutAfter = false;
    bool whole() const { return !cutBefore && !cutAfter; }
};

ShownLine shownLine(QStringView text, qsizetype lineStart, qsizetype matchStart)
{
    const qsizetype n = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    // The first line break in [from, to), or `to` (`from` when from >= to).
    auto lineEnd = [&](qsizetype from, qsizetype to) {
        return from >= to ? from : findFirstOf(units, from, to, u'\r', u'\n');
    };
    if (lineStart >= 0) {
        const qsizetype e = lineEnd(matchStart, std::min(n, lineStart + ShownLineMax + 1));
        if (e - lineStart <= ShownLineMax && (e == n || isLineBreakChar(text[e])))
            return {lineStart, e, false, false};
    }
    qsizetype s = std::max<qsizetype>(matchStart - ShownBeforeMatch, 0);
    if (lineStart >= 0)
        s = std::max(s, lineStart);
    if (s > 0 && s < n && text[s].isLowSurrogate())
        ++s;
    const qsizetype limit = std::min(n, s + ShownLineMax);
    qsizetype e = lineEnd(matchStart, limit);
    const bool cutAfter = e < n && !isLineBreakChar(text[e]);
    if (cutAfter && e > s && text[e - 1].isHighSurrogate())
        --e;
    return {s, e, lineStart < 0 || s > lineStart, cutAfter};
}

void appendShown(LineMatches& matches, int line, QStringView text, const ShownLine& shown)
{
    matches.append(line, text.sliced(shown.from, shown.to - shown.from), shown.cutBefore, shown.cutAfter);
}

// A line break ends at i + 1: an LF, or a CR not followed by an LF.
inline bool breakEndsAfter(QStringView s, qsizetype i)
{
    return lineBreakEndsAfter(reinterpret_cast<const char16_t*>(s.utf16()), s.size(), i);
}

}  // namespace

WholeTextRun TextSearch::runOverText(const QString& text, const QString* replacement) const
{
    WholeTextRun run;
    if (pattern_.isEmpty()) {
        run.Text = text;
        return run;
    }
    if (!replacement) {
        PieceSearchRun pieces(*this);
        pieces.finish(text);
        run.Matches = pieces.matches();
        run.Text = text;
        return run;
    }

    const TextSearch forward(pattern_, options_.forWholeTexts());
    const PlainTextTarget target(text);
    const qsizetype n = text.size();
    const QStringView view(text);

    int line = 1;
    qsizetype counted = 0;    // line breaks before this position are counted
    qsizetype lineStart = 0;  // start of the line holding `counted`, in the input
    qsizetype copied = 0;     // input copied (or replaced) into the output up to here
    qsizetype outLineStart = 0;
    QString out;
    out.reserve(text.size());

    qsizetype lo = 0;
    for (;;) {
        const TextMatch m = forward.findIn(target, lo, n);
        if (!m.found())
            break;
        for (; counted < m.start; ++counted) {
            if (breakEndsAfter(view, counted)) {
                ++line;
                lineStart = counted + 1;
            }
        }
        // The output up to here, then the rest of the line as it still reads.
        if (lineStart >= copied)
            outLineStart = out.size() + (lineStart - copied);
        out.append(view.sliced(copied, m.start - copied));
        const qsizetype matchOut = out.size();
        out.append(*replacement);
        copied = m.end;
        // The line as it reads now; of a long line only as much as can be shown.
        qsizetype shownFrom = outLineStart;
        qsizetype shownLineStart = 0;
        if (matchOut - outLineStart > ShownLineMax) {
            shownFrom = matchOut - ShownBeforeMatch - 4;
            shownLineStart = -1;
        }
        qsizetype restEnd = m.end;
        while (restEnd < n && restEnd - m.end <= ShownLineMax && !isLineBreakChar(view[restEnd]))
            ++restEnd;
        const QString lineNow = QStringView(out).sliced(shownFrom) + view.sliced(m.end, restEnd - m.end);
        appendShown(run.Matches, line, lineNow, shownLine(lineNow, shownLineStart, matchOut - shownFrom));
        lo = m.end;
    }
    run.Matches.squeeze();
    if (!run.Matches.isEmpty()) {
        out.append(view.sliced(copied));
        run.Text = std::move(out);
    } else {
        run.Text = text;
    }
    return run;
}

// --- runs over texts in pieces ---

PieceSearchRun::PieceSearchRun(const TextSearch& search, qsizetype longLine)
    : search_(search.pattern(), search.options().forWholeTexts())
{
    // After the searched part: a whole match, the character after it, and the part of a
    // long line shown after a match. Before it: the character before a match and the part of
    // a long line shown before one.
    lookahead_ = std::max(search_.longestMatch() + 4, ShownLineMax + 4);
    context_ = ShownBeforeMatch + 4;
    longLine_ = std::max(longLine, ShownLineMax + lookahead_ + context_ + 16);
}

void PieceSearchRun::reset()
{
    held_.clear();
    heldStart_ = 0;
    from_ = 0;
    noBreakTo_ = 0;
    counted_ = 0;
    lineStart_ = 0;
    line_ = 1;
    matches_.clear();
    lineShownWhole_ = 0;
}

void PieceSearchRun::add(QStringView piece)
{
    if (search_.isEmpty() || piece.isEmpty())
        return;
    held_.append(piece);
    lastPiece_ = piece.size();
    searchHeld(false);
}

void PieceSearchRun::add(const QString& piece)
{
    if (search_.isEmpty() || piece.isEmpty())
        return;
    if (held_.isEmpty())
        held_ = piece;  // shared, not copied
    else
        held_.append(piece);
    lastPiece_ = piece.size();
    searchHeld(false);
}

void PieceSearchRun::finish()
{
    if (!search_.isEmpty())
        searchHeld(true);
    held_.clear();
}

void PieceSearchRun::finish(const QString& lastPiece)
{
    if (!search_.isEmpty() && !lastPiece.isEmpty()) {
        if (held_.isEmpty())
            held_ = lastPiece;  // shared, not copied
        else
            held_.append(lastPiece);
    }
    finish();
}

void PieceSearchRun::searchHeld(bool final)
{
    const QStringView view(held_);
    const qsizetype n = held_.size();
    qsizetype cut = n;  // matches starting before here are decided now
    if (!final) {
        const qsizetype limit = n - lookahead_;
        if (limit <= from_)
            return;
        // After the last line break that ends by `limit`; a longer stretch without one is cut
        // anywhere, keeping enough text on both sides.
        cut = -1;
        for (qsizetype i = limit - 1; i >= std::max(from_, noBreakTo_); --i) {
            if (breakEndsAfter(view, i)) {
                cut = i + 1;
                break;
            }
        }
        if (cut <= from_) {
            noBreakTo_ = limit;
            if (n < longLine_)
                return;
            cut = limit;
            if (view[cut - 1].isHighSurrogate())
                --cut;
        }
    }

    const char16_t* units = reinterpret_cast<const char16_t*>(held_.utf16());
    auto countTo = [&](qint64 pos) {
        const qsizetype from = qsizetype(counted_ - heldStart_);
        const qsizetype end = qsizetype(pos - heldStart_);
        if (from < end) {
            qsizetype lastEnd = -1;
            line_ += int(countLineBreaks(units, n, from, end, lastEnd));
            if (lastEnd >= 0)
                lineStart_ = heldStart_ + lastEnd;
        }
        counted_ = std::max(counted_, pos);
    };

    const PlainTextTarget target(held_);
    qsizetype lo = from_;
    for (;;) {
        const TextMatch m = search_.findIn(target, lo, n);
        if (!m.found() || m.start >= cut)
            break;
        countTo(heldStart_ + m.start);
        if (line_ == lineShownWhole_) {
            matches_.appendOnLineBefore();  // the same line again, shown whole
        } else {
            const qint64 ls = lineStart_ - heldStart_;
            const ShownLine shown = shownLine(view, ls >= 0 ? qsizetype(ls) : -1, m.start);
            appendShown(matches_, line_, view, shown);
            lineShownWhole_ = shown.whole() ? line_ : 0;
        }
        lo = m.end;
    }
    if (final) {
        matches_.squeeze();  // (kept as long as the list that shows them)
        return;
    }
    countTo(heldStart_ + cut);
    // Keep what is not searched yet and a little before it, in a string of its own with room
    // for a piece like the last one, so that the next one is written straight after it.
    const qsizetype keep = std::max<qsizetype>(0, cut - context_);
    if (keep > 0) {
        QString rest;
        rest.reserve(n - keep + lastPiece_);
        rest.append(view.sliced(keep));
        held_ = std::move(rest);
    }
    heldStart_ += keep;
    from_ = std::max(lo, cut) - keep;
    noBreakTo_ = from_;
}

}  // namespace vx
