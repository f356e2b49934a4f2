#pragma once
// Finding UTF-16 units (and bytes) fast: the scans of script text and the text search look for
// the end of a comment, a string or a line many times per file. Eight units at a time where the
// processor has SSE2 (every x86-64 processor), one at a time elsewhere.

#include <QtGlobal>

#include <bit>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define VX_UNIT_SEARCH_SSE2 1
#endif

namespace vx {

// The first position in [from, to) whose unit is `a`, `b` or `c`; `to` when there is none.
inline qsizetype findFirstOf(const char16_t* s, qsizetype from, qsizetype to, char16_t a, char16_t b, char16_t c)
{
    qsizetype i = from;
#ifdef VX_UNIT_SEARCH_SSE2
    if (i + 8 <= to) {
        const __m128i va = _mm_set1_epi16(short(a));
        const __m128i vb = _mm_set1_epi16(short(b));
        const __m128i vc = _mm_set1_epi16(short(c));
        for (; i + 8 <= to; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i hit =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)), _mm_cmpeq_epi16(v, vc));
            if (const unsigned mask = unsigned(_mm_movemask_epi8(hit)))
                return i + (std::countr_zero(mask) >> 1);
        }
    }
#endif
    for (; i < to; ++i) {
        const char16_t u = s[i];
        if (u == a || u == b || u == c)
            return i;
    }
    return to;
}

inline qsizetype findFirstOf(const char16_t* s, qsizetype from, qsizetype to, char16_t a, char16_t b)
{
    return findFirstOf(s, from, to, a, b, b);
}

// The same over bytes: the first position in [from, to) whose byte is `a`, `b` or `c`; `to`
// when there is none. Sixteen bytes at a time where the processor has SSE2.
inline qsizetype findFirstByteOf(const char* s, qsizetype from, qsizetype to, char a, char b, char c)
{
    qsizetype i = from;
#ifdef VX_UNIT_SEARCH_SSE2
    if (i + 16 <= to) {
        const __m128i va = _mm_set1_epi8(a);
        const __m128i vb = _mm_set1_epi8(b);
        const __m128i vc = _mm_set1_epi8(c);
        for (; i + 16 <= to; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i hit =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
            if (const unsigned mask = unsigned(_mm_movemask_epi8(hit)))
                return i + std::countr_zero(mask);
        }
    }
#endif
    for (; i < to; ++i) {
        const char u = s[i];
        if (u == a || u == b || u == c)
            return i;
    }
    return to;
}

// Whether a line break ends just after s[i] in a text of `n` units: an LF, or a CR not
// followed by LF (a CR LF ends at its LF).
inline bool lineBreakEndsAfter(const char16_t* s, qsizetype n, qsizetype i)
{
    return s[i] == u'\n' || (s[i] == u'\r' && (i + 1 >= n || s[i + 1] != u'\n'));
}

// The line breaks that end in s[from, to) of a text of `n` units (LF, CR LF, a CR alone).
// Returns their number; `lastEnd` receives the position just after the last of them and stays
// as it was when there is none.
inline qsizetype countLineBreaks(const char16_t* s, qsizetype n, qsizetype from, qsizetype to, qsizetype& lastEnd)
{
    qsizetype count = 0;
    qsizetype i = from;
#ifdef VX_UNIT_SEARCH_SSE2
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    // Eight counts side by side, each below 2^16; s[i + 8] is read to see whether a CR at
    // i + 7 is followed by LF.
    while (i + 8 <= to && i + 8 < n) {
        __m128i counts = _mm_setzero_si128();
        for (int round = 0; round < 0xFFFF && i + 8 <= to && i + 8 < n; ++round, i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
            const __m128i aloneCr = _mm_andnot_si128(_mm_cmpeq_epi16(next, lf), _mm_cmpeq_epi16(v, cr));
            const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(v, lf), aloneCr);
            counts = _mm_sub_epi16(counts, breaks);  // a break is -1
            if (const unsigned mask = unsigned(_mm_movemask_epi8(breaks)))
                lastEnd = i + (31 - std::countl_zero(mask)) / 2 + 1;
        }
        alignas(16) quint16 lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
        for (quint16 c : lanes)
            count += c;
    }
#endif
    for (; i < to; ++i) {
        if (lineBreakEndsAfter(s, n, i)) {
            ++count;
            lastEnd = i + 1;
        }
    }
    return count;
}

}  // namespace vx
