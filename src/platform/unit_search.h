#pragma once
// Finding UTF-16 units fast: the scans of script text and the text search look for the end
// of a comment, a string or a line many times per file. Eight units at a time where the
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

}  // namespace vx
