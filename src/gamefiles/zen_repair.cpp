/*
 * Recognises ZenGin archive headers, and finds and applies the invisible-item repair on raw bytes.
 * ByteTextTarget lets the editor's TextSearch run over a byte view without turning it into a
 * QString, so findInvisibleItems walks the file the way the editor's searches would.
 * findInvisibleItems only records positions. repairInvisibleItems then rebuilds the bytes in one
 * pass, copying the untouched stretches between repairs. zenArchiveMode reads nothing past the
 * first HeaderLimit bytes.
 */
#include "gamefiles/zen_repair.h"

#include "editor/text_search.h"

#include <QByteArrayView>

#include <algorithm>

namespace vx {

namespace {

// The header is a few short lines; a file that has not ended it by then is no archive.
constexpr qsizetype HeaderLimit = 4096;
constexpr int HeaderLines = 32;

// Returns the trimmed line at pos and moves pos past its LF. trimmed() drops CR and blanks, so
// "ZenGin Archive\r\n" compares equal to "ZenGin Archive". A line running past HeaderLimit is cut
// there and pos stays at the limit, which ends the caller's loop.
QByteArrayView headerLine(const QByteArray& bytes, qsizetype& pos)
{
    const qsizetype end = qMin(bytes.size(), HeaderLimit);
    const qsizetype start = pos;
    while (pos < end && bytes.at(pos) != '\n')
        ++pos;
    QByteArrayView line(bytes.constData() + start, pos - start);
    if (pos < end)
        ++pos;
    return line.trimmed();
}

// A value ends at CR or LF, so the value of "x=string:AB\r\n" stops before the CR.
qsizetype lineEnd(QByteArrayView text, qsizetype from)
{
    while (from < text.size() && text[from] != '\r' && text[from] != '\n')
        ++from;
    return from;
}

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// A text of bytes as a search target, read only. Letter case is ASCII letter case (the
// keys searched are ASCII; a file's other bytes have no case that could meet them). The
// characters of whole-word tests are the bytes read as Latin-1.
class ByteTextTarget final : public SearchTarget {
public:
    explicit ByteTextTarget(QByteArrayView text) : text_(text) {}

    qsizetype length() const override { return text_.size(); }

    // The range is clamped to the text first. The pattern's UTF-8 bytes are then compared with the
    // text byte by byte. Example: "ocitem" in "xxoCItem" with case ignored, from 0 to 8: n is 6,
    // the forward scan tries 0, 1 and 2, and it returns {2, 8}.
    TextMatch occurrence(const QString& pattern, bool matchCase, qsizetype from, qsizetype to,
                         bool backwards) const override
    {
        const QByteArray p = pattern.toUtf8();
        const qsizetype n = p.size();
        from = std::max<qsizetype>(from, 0);
        to = std::min(to, text_.size());
        if (n == 0 || to - from < n)
            return {};
        const char* d = text_.data();
        auto same = [&](char a, char b) { return matchCase ? a == b : asciiLower(a) == asciiLower(b); };
        auto matchesAt = [&](qsizetype i) {
            for (qsizetype k = 0; k < n; ++k) {
                if (!same(d[i + k], p[k]))
                    return false;
            }
            return true;
        };
        if (backwards) {
            // Backwards, the last possible start, to - n, is tried first, so the match nearest to
            // `to` wins.
            for (qsizetype i = to - n; i >= from; --i) {
                if (matchesAt(i))
                    return {i, i + n};
            }
            return {};
        }
        // The cheap first-byte test passes over most positions before the full comparison runs.
        const char first = matchCase ? p[0] : asciiLower(p[0]);
        for (qsizetype i = from; i <= to - n; ++i) {
            if ((matchCase ? d[i] : asciiLower(d[i])) == first && matchesAt(i))
                return {i, i + n};
        }
        return {};
    }

    QChar charBefore(qsizetype pos) const override
    {
        return pos > 0 && pos <= text_.size() ? QChar::fromLatin1(text_[pos - 1]) : QChar();
    }
    QChar charAt(qsizetype pos) const override
    {
        return pos >= 0 && pos < text_.size() ? QChar::fromLatin1(text_[pos]) : QChar();
    }
    // One position is one byte, so search steps and whole-word tests work in byte offsets.
    qsizetype nextPosition(qsizetype pos) const override { return pos + 1; }
    qsizetype previousPosition(qsizetype pos) const override { return pos - 1; }
    // Read only: nothing is replaced.
    qsizetype replace(const TextMatch& match, const QString&) override { return match.start; }

private:
    QByteArrayView text_;
};

}  // namespace

ZenArchiveMode zenArchiveMode(const QByteArray& bytes)
{
    qsizetype pos = 0;
    if (headerLine(bytes, pos) != QByteArrayView("ZenGin Archive"))
        return ZenArchiveMode::NotAnArchive;
    bool binSafeArchiver = false;
    for (int i = 1; i < HeaderLines && pos < qMin(bytes.size(), HeaderLimit); ++i) {
        const QByteArrayView line = headerLine(bytes, pos);
        if (line == QByteArrayView("ASCII"))
            return ZenArchiveMode::Ascii;
        if (line == QByteArrayView("BINARY"))
            return ZenArchiveMode::Binary;
        if (line == QByteArrayView("BIN_SAFE"))
            return ZenArchiveMode::BinSafe;
        if (line == QByteArrayView("zCArchiverBinSafe"))
            binSafeArchiver = true;
        if (line == QByteArrayView("END"))
            break;
    }
    return binSafeArchiver ? ZenArchiveMode::BinSafe : ZenArchiveMode::Unknown;
}

bool isCompiledZen(const QByteArray& bytes)
{
    return bytes.contains("MeshAndBsp");
}

ZenItemRepairs findInvisibleItems(QByteArrayView text, ZenTextForm form)
{
    ZenItemRepairs result;
    const ByteTextTarget target(text);
    const qsizetype n = target.length();
    const TextSearchOptions ignoreCase;  // forwards, letter case ignored, no word rule
    const TextSearch item(QStringLiteral("oCItem"), ignoreCase);
    const TextSearch vobName(QStringLiteral("vobName"), ignoreCase);
    const TextSearch instance(QStringLiteral("itemInstance"), ignoreCase);
    const TextSearch colon(QStringLiteral(":"), ignoreCase);

    // Characters of [from, to): in UTF-8 the bytes that begin one.
    auto characters = [&](qsizetype from, qsizetype to) {
        // Example in Utf8 form: "É1" is three bytes but only two characters, so it still counts as
        // too short.
        if (form == ZenTextForm::Bytes)
            return to - from;
        qsizetype count = 0;
        for (qsizetype i = from; i < to; ++i)
            count += (uchar(text[i]) & 0xC0) != 0x80;
        return count;
    };

    // The rest of the line after the next `key` and the ":" that follows it; false when
    // either is missing.
    qsizetype pos = 0;
    // On success the shared pos moves to the end of the value's line, so the next search, and the
    // next "oCItem", start after it. When the key or the colon is missing, pos stays where it was.
    auto valueAfter = [&](const TextSearch& key, qsizetype& start, qsizetype& end) {
        const TextMatch k = key.findIn(target, pos, n);
        if (!k.found())
            return false;
        const TextMatch c = colon.findIn(target, k.end, n);
        if (!c.found())
            return false;
        start = c.end;
        end = lineEnd(text, start);
        pos = end;
        return true;
    };

    for (TextMatch m = item.findIn(target, 0, n); m.found(); m = item.findIn(target, pos, n)) {
        pos = m.end;
        qsizetype nameStart = 0, nameEnd = 0, valueStart = 0, valueEnd = 0;
        // The name is read before the instance. When either line is missing, the repairs found so
        // far are kept and the walk ends.
        if (!valueAfter(vobName, nameStart, nameEnd) || !valueAfter(instance, valueStart, valueEnd)) {
            result.Complete = false;
            break;
        }
        // Example: "itemInstance=string:AB" yields "AB", two characters, so it gets replaced. The
        // value is everything after the colon up to the line end, spaces included.
        if (characters(valueStart, valueEnd) < 3)
            result.Repairs.append({valueStart, valueEnd - valueStart, nameStart, nameEnd - nameStart});
    }
    return result;
}

ZenRepairResult repairInvisibleItems(const QByteArray& bytes)
{
    ZenRepairResult result;
    result.Found = findInvisibleItems(bytes);
    if (result.Found.Repairs.isEmpty()) {
        result.Bytes = bytes;
        return result;
    }
    // grown may be negative when names are shorter than the values they replace. It only sizes the
    // reservation.
    qsizetype grown = 0;
    for (const ZenItemRepair& r : std::as_const(result.Found.Repairs))
        grown += r.ValueLength - r.Length;
    result.Bytes.reserve(bytes.size() + grown);
    qsizetype copied = 0;
    // Repairs come in text order and do not overlap, because each search starts past the previous
    // line; copied therefore only grows. Example: a repair with Start 100, Length 2, ValueStart 50
    // and ValueLength 8 copies bytes 0 to 99, then the 8 name bytes, and goes on from 102.
    for (const ZenItemRepair& r : std::as_const(result.Found.Repairs)) {
        result.Bytes.append(bytes.constData() + copied, r.Start - copied);
        result.Bytes.append(bytes.constData() + r.ValueStart, r.ValueLength);
        copied = r.Start + r.Length;
    }
    result.Bytes.append(bytes.constData() + copied, bytes.size() - copied);
    return result;
}

}  // namespace vx
