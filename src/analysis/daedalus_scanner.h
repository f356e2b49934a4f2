#pragma once
// The one scanner of script text shared by the full syntax check, the symbol tree and the
// dialogue-line scanner. It walks the joined text (see daedalus_text.h) once, with one
// character of lookahead, in four phases: code, line comment, block comment and string,
// collects words in code and hands them, and everything else its user cares about, to a
// hooks object. The users differ only in their hooks and in which characters complete a
// word.
//
// A Hooks type provides:
//   static bool completesBefore(char16_t c)  a pending word is completed before c is handled
//   static bool completesAfter(char16_t c)   ... after c is handled
//   void word(QStringView w)                 a completed word
//   void lineBreak(ScanPhase phase)          a line break met in `phase` (after the pending
//                                            word was completed); a line comment ends here
//   void code(char16_t c)                    any other character in code (not a word
//                                            character, not a comment start, not a quote)
//   void stringStart()                       a double quote opened a string
//   void stringEnd(QStringView s)            the closing quote; s is the string's text
//   void stringUnclosed(QStringView s)       the string reached its line end unclosed
//   void lineComment(QStringView s)          a line comment starts; s is its text after "//"
//                                            up to the line end
//   void blockCommentStart()
// and may provide
//   void blockComment(QStringView s)         a block comment ends; s runs from its "/*" to its
//                                            "*/" (or to the end of the text when unclosed)
//   void span(ScanPhase phase, qsizetype from, qsizetype to)
//                                            (users that walk every character of every phase,
//                                            such as the spell checker's word lexer) the
//                                            characters [from, to) of the text belong to
//                                            `phase`: code between its delimiters, a line
//                                            comment after "//", a block comment's text (in
//                                            pieces that follow each other) and a string's
//                                            text without its quotes; line breaks and the
//                                            delimiters themselves are never part of a span
//   bool stopped()                           (users that may give up a long scan) asked every
//                                            few thousand characters; true ends the scan
//                                            where it is, without completing a pending word
// Views passed to the hooks point into the scanned text and stay valid while it lives; only a
// word put together from pieces ("a+b") is a view that lasts for the call alone.
//
// The text may use CR LF, CR or LF line ends, each one line break; scan it without a
// final line break (see withoutFinalLineBreak) so that the lines are those of the joined
// form. A string not closed on its line ends at its line end: its last character still
// belongs to it, and the line break is handled in code.

#include "analysis/daedalus_text.h"
#include "platform/unit_search.h"

#include <QStringView>

#include <string>

namespace vx {

enum class ScanPhase : int {
    PhaseVoid = 0,      // code
    PhaseComShort = 1,  // line comment
    PhaseComLong = 2,   // block comment
    PhaseString = 3,    // string
};

// Hooks that hear nothing, for users that care about a few things only: derive and hide
// what is needed (the scanner calls the user's own type).
struct QuietScanHooks {
    static bool completesBefore(char16_t) { return true; }
    static bool completesAfter(char16_t) { return true; }
    void word(QStringView) {}
    void lineBreak(ScanPhase) {}
    void code(char16_t) {}
    void stringStart() {}
    void stringEnd(QStringView) {}
    void stringUnclosed(QStringView) {}
    void lineComment(QStringView) {}
    void blockCommentStart() {}
};

// Scans `text` and returns the phase at its end. A word still pending at the end is
// completed before returning. A text that starts inside a block comment (the rest of a script
// whose comment opened above it) is scanned from `start` PhaseComLong; any other phase a line
// can start in is code.
template <class Hooks>
ScanPhase scanDaedalus(QStringView text, Hooks& h, ScanPhase start = ScanPhase::PhaseVoid)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    ScanPhase phase = start == ScanPhase::PhaseComLong ? start : ScanPhase::PhaseVoid;
    // The pending word: [wordFrom, wordTo) of the text while it is one run of word
    // characters; copied into `joined` only when it goes on after a character that does not
    // complete it ("a+b" is the one word "ab", "a/*x*/b" the word "ab").
    qsizetype wordFrom = 0;
    qsizetype wordTo = 0;
    std::u16string joined;
    bool isJoined = false;
    qsizetype stringStart = 0;
    qsizetype commentStart = 0;
    constexpr bool wantsBlockComments = requires(Hooks& k) { k.blockComment(QStringView()); };

    constexpr bool kSpans = requires(Hooks& hk) { hk.span(ScanPhase::PhaseVoid, qsizetype(0), qsizetype(0)); };
    qsizetype codeFrom = 0;  // start of the code being walked (spans only)
    auto span = [&](ScanPhase p, qsizetype from, qsizetype to) {
        if constexpr (kSpans) {
            if (to > from)
                h.span(p, from, to);
        }
    };

    auto complete = [&] {
        if (isJoined) {
            h.word(QStringView(joined.data(), qsizetype(joined.size())));
            joined.clear();
            isJoined = false;
        } else if (wordTo > wordFrom) {
            h.word(QStringView(s + wordFrom, wordTo - wordFrom));
        }
        wordFrom = wordTo = 0;
    };
    // A line break met in the current phase; `i` moves past it (CR LF is one).
    auto lineBreak = [&](qsizetype& i) {
        complete();
        h.lineBreak(phase);
        i += (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ? 2 : 1;
        codeFrom = i;
    };

    constexpr bool kStops = requires(Hooks& hk) { static_cast<bool>(hk.stopped()); };
    constexpr qsizetype kStopAskedEvery = qsizetype(1) << 12;
    qsizetype askStopAt = kStopAskedEvery;

    qsizetype i = 0;
    while (i < n) {
        if constexpr (kStops) {
            if (i >= askStopAt) {
                if (h.stopped())
                    return phase;
                askStopAt = i + kStopAskedEvery;
            }
        }
        switch (phase) {
        case ScanPhase::PhaseVoid: {
            char16_t c = s[i];
            if (isDaedalusWordChar(c)) {
                const qsizetype j = endOfDaedalusWord(s, i + 1, n);
                if (isJoined) {
                    joined.append(s + i, std::size_t(j - i));
                } else if (wordTo > wordFrom) {
                    joined.assign(s + wordFrom, std::size_t(wordTo - wordFrom));
                    joined.append(s + i, std::size_t(j - i));
                    isJoined = true;
                } else {
                    wordFrom = i;
                    wordTo = j;
                }
                i = j;
                if (i == n)
                    break;
                c = s[i];  // no word character: handled right here
            }
            if (c == u'\r' || c == u'\n') {
                span(ScanPhase::PhaseVoid, codeFrom, i);
                lineBreak(i);
                break;
            }
            if (c == u'/' && i + 1 < n) {
                if (s[i + 1] == u'*') {
                    span(ScanPhase::PhaseVoid, codeFrom, i);
                    h.blockCommentStart();
                    commentStart = i;
                    phase = ScanPhase::PhaseComLong;
                    i += 2;
                    break;
                }
                if (s[i + 1] == u'/') {
                    const qsizetype j = findFirstOf(s, i + 2, n, u'\r', u'\n');
                    span(ScanPhase::PhaseVoid, codeFrom, i);
                    span(ScanPhase::PhaseComShort, i + 2, j);
                    h.lineComment(QStringView(s + i + 2, j - i - 2));
                    phase = ScanPhase::PhaseComShort;
                    i = j;  // the line break (or the end) follows
                    break;
                }
            }
            if (Hooks::completesBefore(c))
                complete();
            if (c == u'"') {
                span(ScanPhase::PhaseVoid, codeFrom, i);
                h.stringStart();
                phase = ScanPhase::PhaseString;
                stringStart = i + 1;
            } else {
                h.code(c);
                if (Hooks::completesAfter(c))
                    complete();
            }
            ++i;
            break;
        }

        case ScanPhase::PhaseComShort:  // reached at the line break that ends the comment
            lineBreak(i);
            phase = ScanPhase::PhaseVoid;
            break;

        case ScanPhase::PhaseComLong:
            if (s[i] == u'\r' || s[i] == u'\n') {
                lineBreak(i);
            } else if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') {
                phase = ScanPhase::PhaseVoid;
                i += 2;
                codeFrom = i;
                if constexpr (wantsBlockComments)
                    h.blockComment(QStringView(s + commentStart, i - commentStart));
            } else {
                const qsizetype from = i;
                i = findFirstOf(s, i + 1, n, u'*', u'\r', u'\n');
                span(ScanPhase::PhaseComLong, from, i);
            }
            break;

        case ScanPhase::PhaseString: {
            const qsizetype j = findFirstOf(s, i, n, u'"', u'\r', u'\n');
            span(ScanPhase::PhaseString, i, j);
            if (j < n && s[j] == u'"') {
                h.stringEnd(QStringView(s + stringStart, j - stringStart));
                phase = ScanPhase::PhaseVoid;
                i = j + 1;
                codeFrom = i;
            } else if (j < n) {  // the line ends inside the string
                complete();
                h.stringUnclosed(QStringView(s + stringStart, j - stringStart));
                phase = ScanPhase::PhaseVoid;
                i = j;
                codeFrom = i;
            } else {  // a string that runs to the end of the text
                i = n;
            }
            break;
        }
        }
    }
    if (phase == ScanPhase::PhaseVoid)
        span(ScanPhase::PhaseVoid, codeFrom, n);
    complete();
    if constexpr (wantsBlockComments)
        if (phase == ScanPhase::PhaseComLong)
            h.blockComment(QStringView(s + commentStart, n - commentStart));
    return phase;
}

}  // namespace vx
