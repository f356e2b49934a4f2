#include "editor/utf8_search.h"

#include "platform/text_codec.h"

#include <algorithm>

namespace vx {

namespace {

// Bytes and UTF-16 units of the character at byte `i` (an invalid byte: one byte, one unit).
inline void stepAt(const char* s, qsizetype n, qsizetype i, int& bytes, int& units)
{
    if (static_cast<unsigned char>(s[i]) < 0x80) {
        bytes = 1;
        units = 1;
        return;
    }
    char32_t cp = 0;
    const int len = utf8SequenceAt(s, n, i, &cp);
    bytes = len ? len : 1;
    units = len && cp >= 0x10000 ? 2 : 1;
}

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The start of the character that byte `pos` falls in (a valid text has at most three
// continuation bytes in a row).
qsizetype characterStart(QByteArrayView b, qsizetype pos)
{
    pos = std::clamp<qsizetype>(pos, 0, b.size());
    for (int back = 0; back < 3 && pos > 0 && pos < b.size() && continuationByte(b[pos]); ++back)
        --pos;
    return pos;
}

}  // namespace

Utf8Text::Utf8Text(QByteArrayView bytes) : bytes_(bytes)
{
    const char* s = bytes.data();
    const qsizetype n = bytes.size();
    text_.reserve(n);
    for (qsizetype i = 0; i < n;) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            qsizetype j = i + 1;
            while (j < n && static_cast<unsigned char>(s[j]) < 0x80)
                ++j;
            text_.append(QLatin1StringView(s + i, j - i));
            i = j;
            continue;
        }
        char32_t cp = 0;
        const int len = utf8SequenceAt(s, n, i, &cp);
        if (!len) {
            text_.append(QChar(QChar::ReplacementCharacter));
            ++i;
            continue;
        }
        text_.append(QChar::fromUcs4(cp));
        i += len;
    }
    units_ = text_.size();
}

void Utf8Text::walkTo(bool byBytes, qsizetype target) const
{
    if ((byBytes ? atByte_ : atText_) > target) {
        atByte_ = 0;
        atText_ = 0;
    }
    const char* s = bytes_.data();
    const qsizetype n = bytes_.size();
    int bytes = 0;
    int units = 0;
    while (atByte_ < n) {
        stepAt(s, n, atByte_, bytes, units);
        if ((byBytes ? atByte_ + bytes : atText_ + units) > target)
            break;
        atByte_ += bytes;
        atText_ += units;
    }
}

qsizetype Utf8Text::toText(qsizetype bytePos) const
{
    walkTo(true, std::clamp<qsizetype>(bytePos, 0, bytes_.size()));
    return atText_;
}

qsizetype Utf8Text::toBytes(qsizetype textPos) const
{
    walkTo(false, std::clamp<qsizetype>(textPos, 0, units_));
    return atByte_;
}

TextMatch findInUtf8(const TextSearch& search, QByteArrayView utf8, qsizetype start, qsizetype selStart,
                     qsizetype selEnd, qsizetype windowBytes)
{
    if (search.isEmpty())
        return {};
    const qsizetype n = utf8.size();
    const TextSearch::Range r = search.range(n, start, selStart, selEnd);
    if (r.lo >= r.hi)
        return {};
    windowBytes = std::max<qsizetype>(windowBytes, 1);
    // A match found in a window may reach this far past the window's end (a UTF-16 unit is
    // at most three bytes); a character on each side is read for the whole-word rule.
    const qsizetype overlap = 3 * search.longestMatch() + 4;
    constexpr qsizetype Context = 8;

    // The matches that start in [from, from + windowBytes), searched in
    // [from, from + windowBytes + overlap) cut to the range.
    const auto inWindow = [&](qsizetype from) -> TextMatch {
        const qsizetype lo = characterStart(utf8, from);
        const qsizetype hi = characterStart(utf8, std::min(r.hi, from + windowBytes + overlap));
        const qsizetype a = characterStart(utf8, std::max<qsizetype>(0, lo - Context));
        const qsizetype b = characterStart(utf8, std::min(n, hi + Context));
        Utf8Text part(utf8.sliced(a, b - a));
        const qsizetype loText = part.toText(lo - a);
        const qsizetype hiText = part.toText(hi - a);
        const PlainTextTarget target(part.text());
        const TextMatch m = search.findIn(target, loText, hiText);
        if (!m.found())
            return {};
        const qsizetype mStart = part.toBytes(m.start);
        return {a + mStart, a + part.toBytes(m.end)};
    };

    const qsizetype windows = (r.hi - r.lo + windowBytes - 1) / windowBytes;
    if (search.options().Backwards) {
        // The last match lies in the last window that holds one.
        for (qsizetype k = windows - 1; k >= 0; --k) {
            if (const TextMatch m = inWindow(r.lo + k * windowBytes); m.found())
                return m;
        }
        return {};
    }
    for (qsizetype k = 0; k < windows; ++k) {
        if (const TextMatch m = inWindow(r.lo + k * windowBytes); m.found())
            return m;
    }
    return {};
}

}  // namespace vx
