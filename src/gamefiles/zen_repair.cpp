#include "gamefiles/zen_repair.h"

#include "editor/text_search.h"

#include <QByteArrayView>

namespace vx {

namespace {

// The header is a few short lines; a file that has not ended it by then is no archive.
constexpr qsizetype HeaderLimit = 4096;
constexpr int HeaderLines = 32;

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

qsizetype lineEnd(const QString& text, qsizetype from)
{
    const qsizetype n = text.size();
    const QChar* d = text.constData();
    while (from < n && d[from] != u'\r' && d[from] != u'\n')
        ++from;
    return from;
}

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

ZenItemRepairs findInvisibleItems(const QString& text)
{
    ZenItemRepairs result;
    const PlainTextTarget target(text);
    const qsizetype n = target.length();
    const TextSearchOptions ignoreCase;  // forwards, letter case ignored, no word rule
    const TextSearch item(QStringLiteral("oCItem"), ignoreCase);
    const TextSearch vobName(QStringLiteral("vobName"), ignoreCase);
    const TextSearch instance(QStringLiteral("itemInstance"), ignoreCase);
    const TextSearch colon(QStringLiteral(":"), ignoreCase);

    // The rest of the line after the next `key` and the ":" that follows it; false when
    // either is missing.
    qsizetype pos = 0;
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
        if (!valueAfter(vobName, nameStart, nameEnd) || !valueAfter(instance, valueStart, valueEnd)) {
            result.Complete = false;
            break;
        }
        if (valueEnd - valueStart < 3)
            result.Repairs.append({valueStart, valueEnd - valueStart, nameStart, nameEnd - nameStart});
    }
    return result;
}

ZenRepairResult repairInvisibleItems(const QByteArray& bytes)
{
    ZenRepairResult result;
    result.Found = findInvisibleItems(QString::fromLatin1(bytes));
    if (result.Found.Repairs.isEmpty()) {
        result.Bytes = bytes;
        return result;
    }
    qsizetype grown = 0;
    for (const ZenItemRepair& r : std::as_const(result.Found.Repairs))
        grown += r.ValueLength - r.Length;
    result.Bytes.reserve(bytes.size() + grown);
    qsizetype copied = 0;
    for (const ZenItemRepair& r : std::as_const(result.Found.Repairs)) {
        result.Bytes.append(bytes.constData() + copied, r.Start - copied);
        result.Bytes.append(bytes.constData() + r.ValueStart, r.ValueLength);
        copied = r.Start + r.Length;
    }
    result.Bytes.append(bytes.constData() + copied, bytes.size() - copied);
    return result;
}

}  // namespace vx
