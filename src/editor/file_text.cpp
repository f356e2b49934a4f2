#include "editor/file_text.h"

#include "app/text_files.h"
#include "editor/files_search.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vx {

namespace {

constexpr qint64 DiskReadBlockBytes = qint64(1) << 20;

// The hash of a stamp: stripes of 32 bytes through four lanes of multiply and rotate, the
// lanes and the bytes of a last part stripe mixed at the end.
constexpr quint64 Prime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 Prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 Prime3 = 0x165667B19E3779F9ULL;
constexpr quint64 Prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 Prime5 = 0x27D4EB2F165667C5ULL;

quint64 rotl(quint64 x, int r)
{
    return (x << r) | (x >> (64 - r));
}

quint64 word64(const char* p)
{
    quint64 w;
    std::memcpy(&w, p, 8);
    return qFromLittleEndian(w);
}

quint64 word32(const char* p)
{
    quint32 w;
    std::memcpy(&w, p, 4);
    return qFromLittleEndian(w);
}

quint64 lane(quint64 acc, quint64 input)
{
    return rotl(acc + input * Prime2, 31) * Prime1;
}

quint64 mergeLane(quint64 h, quint64 acc)
{
    return (h ^ lane(0, acc)) * Prime1 + Prime4;
}

}  // namespace

DiskStamp DiskStamp::of(QByteArrayView bytes)
{
    DiskStampBuilder b;
    b.add(bytes);
    return b.result();
}

bool DiskStamp::matches(const QByteArray& bytes) const
{
    return known && size == bytes.size() && hash == of(bytes).hash;
}

DiskStampBuilder::DiskStampBuilder() : lanes_{Prime1 + Prime2, Prime2, 0, 0 - Prime1} {}

void DiskStampBuilder::addStripes(const char* p, qsizetype stripes)
{
    quint64 a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    for (const char* const end = p + stripes * 32; p < end; p += 32) {
        a = lane(a, word64(p));
        b = lane(b, word64(p + 8));
        c = lane(c, word64(p + 16));
        d = lane(d, word64(p + 24));
    }
    lanes_[0] = a;
    lanes_[1] = b;
    lanes_[2] = c;
    lanes_[3] = d;
}

void DiskStampBuilder::add(QByteArrayView bytes)
{
    size_ += bytes.size();
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    if (pendingSize_ > 0) {
        const qsizetype take = std::min<qsizetype>(n, 32 - pendingSize_);
        std::memcpy(pending_ + pendingSize_, p, size_t(take));
        pendingSize_ += take;
        p += take;
        n -= take;
        if (pendingSize_ < 32)
            return;
        addStripes(pending_, 1);
        pendingSize_ = 0;
    }
    addStripes(p, n / 32);
    pendingSize_ = n % 32;
    if (pendingSize_ > 0)
        std::memcpy(pending_, p + n - pendingSize_, size_t(pendingSize_));
}

DiskStamp DiskStampBuilder::result() const
{
    quint64 h;
    if (size_ >= 32) {
        h = rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
        for (const quint64 acc : lanes_)
            h = mergeLane(h, acc);
    } else {
        h = Prime5;
    }
    h += quint64(size_);
    const char* p = pending_;
    const char* const end = pending_ + pendingSize_;
    for (; end - p >= 8; p += 8)
        h = rotl(h ^ lane(0, word64(p)), 27) * Prime1 + Prime4;
    if (end - p >= 4) {
        h = rotl(h ^ (word32(p) * Prime1), 23) * Prime2 + Prime3;
        p += 4;
    }
    for (; p < end; ++p)
        h = rotl(h ^ (quint64(quint8(*p)) * Prime5), 11) * Prime1;
    h ^= h >> 33;
    h *= Prime2;
    h ^= h >> 29;
    h *= Prime3;
    h ^= h >> 32;
    DiskStamp s;
    s.known = true;
    s.size = size_;
    s.hash = QByteArray(8, Qt::Uninitialized);
    qToLittleEndian(h, s.hash.data());
    return s;
}

DiskState diskStateOf(const DiskStamp& stamp, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DiskState::Missing;  // also a dangling link: a save makes its target
    if (!stamp.known)
        return DiskState::Changed;
    // A size that differs needs no reading.
    if (info.isFile() && info.size() != stamp.size)
        return DiskState::Changed;
    // Block by block: a large file is never held whole to be compared.
    FileReader reader(path);
    if (!reader.open().isEmpty())
        return DiskState::Unreadable;
    DiskStampBuilder now;
    while (!reader.atEnd()) {
        const QByteArray block = reader.read(DiskReadBlockBytes);
        if (!reader.error().isEmpty())
            return DiskState::Unreadable;
        if (block.isEmpty())
            break;
        now.add(block);
    }
    const DiskStamp read = now.result();
    return read.size == stamp.size && read.hash == stamp.hash ? DiskState::Same : DiskState::Changed;
}

bool isSameFile(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) != 0)
        return false;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

OpenedText readTextForEditor(const QString& path, const QByteArray& ansiCodePage)
{
    // Copies that saves of this file left behind when the program was stopped mid-save.
    removeStaleSaveTemporariesOf(path);
    OpenedText out;
    QByteArray bytes;
    TextFileRead r = loadTextFile(path, ansiCodePage, &bytes);
    out.ok = r.ok;
    out.error = r.error;
    out.encoding = r.encoding;
    if (r.ok) {
        out.text = withNulSymbols(std::move(r.text));
        out.stamp = DiskStamp::of(bytes);
        const bool plainAscii = r.encoding.kind == TextEncodingKind::Utf8 && !r.encoding.bom &&
                                QtPrivate::isAscii(QLatin1String(bytes));
        out.readIn = plainAscii ? ansiCodePage : r.encoding.converterName();
    }
    return out;
}

OpenedText readBytesForEditor(const QString& path, const RawByteView& view)
{
    removeStaleSaveTemporariesOf(path);
    OpenedText out;
    const ReadResult r = readWholeFile(path);
    if (!r.ok) {
        out.error = r.error;
        return out;
    }
    out.ok = true;
    out.text = view.toText(r.bytes);
    out.stamp = DiskStamp::of(r.bytes);
    return out;
}

SavePlan planAnsiSave(const QString& text, const QByteArray& ansiCodePage)
{
    EncodedText e = encodeText(withNulCharacters(text), ansiCodePage);
    return SavePlan{std::move(e.bytes), std::move(e.unencodable)};
}

SavePlan planRawSave(const QString& text, const RawByteView& view)
{
    EncodedText e = view.toBytes(text);
    return SavePlan{std::move(e.bytes), std::move(e.unencodable)};
}

SavePlan planEncodedSave(const QString& text, const DetectedEncoding& encoding)
{
    EncodedText e = encodeText(withNulCharacters(text), encoding.converterName());
    if (encoding.bom)
        e.bytes.prepend(byteOrderMark(encoding.kind));
    return SavePlan{std::move(e.bytes), std::move(e.unencodable)};
}

namespace {

constexpr qsizetype SavePieceBytes = qsizetype(1) << 20;

// Where a piece of UTF-8 may end at or before `to`: not inside a character.
qsizetype pieceEnd(QByteArrayView utf8, qsizetype to)
{
    if (to >= utf8.size())
        return utf8.size();
    // Back over continuation bytes to the start of the character that `to` falls in.
    qsizetype end = to;
    while (end > 0 && to - end < 4 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return end > 0 ? end : to;
}

// A plan made piece by piece: `planOf` plans one piece of whole characters; the characters
// the target cannot hold are listed once, in order of appearance, as for the whole text.
template <class PlanOf>
SavePlan planInPieces(QByteArrayView utf8, bool asciiAsItIs, PlanOf&& planOf)
{
    SavePlan plan;
    if (asciiAsItIs && isAscii(utf8)) {
        plan.bytes = QByteArray::fromRawData(utf8.data(), utf8.size());
        return plan;
    }
    plan.bytes.reserve(utf8.size());
    for (qsizetype at = 0; at < utf8.size();) {
        const qsizetype end = pieceEnd(utf8, at + SavePieceBytes);
        const QByteArrayView piece = utf8.sliced(at, end - at);
        if (asciiAsItIs && isAscii(piece)) {
            plan.bytes.append(piece);
        } else {
            const SavePlan part = planOf(QString::fromUtf8(piece));
            plan.bytes.append(part.bytes);
            for (char32_t c : part.unencodable) {
                if (!plan.unencodable.contains(c))
                    plan.unencodable.append(c);
            }
        }
        at = end;
    }
    return plan;
}

bool readsAsciiAsItIs(const QByteArray& codePage)
{
    QByteArray ascii;
    for (int b = 1; b < 0x80; ++b)
        ascii.append(char(b));
    return decodeWithCodePage(ascii, codePage) == QString::fromLatin1(ascii) &&
           encodeText(QString::fromLatin1(ascii), codePage).bytes == ascii;
}

}  // namespace

SavePlan planAnsiSaveOfUtf8(QByteArrayView utf8, const QByteArray& ansiCodePage)
{
    return planInPieces(utf8, readsAsciiAsItIs(ansiCodePage),
                        [&](const QString& text) { return planAnsiSave(text, ansiCodePage); });
}

SavePlan planRawSaveOfUtf8(QByteArrayView utf8, const RawByteView& view)
{
    // A byte view shows ASCII as itself only where its code page does.
    bool asciiAsItIs = true;
    for (int b = 1; b < 0x80 && asciiAsItIs; ++b)
        asciiAsItIs = view.toText(QByteArray(1, char(b))) == QString(QChar(b));
    return planInPieces(utf8, asciiAsItIs, [&](const QString& text) { return planRawSave(text, view); });
}

QByteArray utf8WithZeros(QByteArrayView utf8)
{
    static const QByteArray standIn = nulStandIn().toUtf8();
    if (!utf8.contains(standIn))
        return utf8.toByteArray();
    QByteArray out;
    out.reserve(utf8.size());
    qsizetype at = 0;
    for (qsizetype found; (found = utf8.indexOf(standIn, at)) >= 0; at = found + standIn.size()) {
        out.append(utf8.sliced(at, found - at));
        out.append('\0');
    }
    out.append(utf8.sliced(at));
    return out;
}

QByteArray utf8WithBom(const QString& text)
{
    return QByteArray("\xEF\xBB\xBF", 3) + withNulCharacters(text).toUtf8();
}

QByteArray utf8WithBomOfBytes(const QString& text, const RawByteView& view)
{
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    const QByteArray bytes = view.toBytes(text, true).bytes;
    if (isValidUtf8(bytes))
        return bytes.startsWith(bom) ? bytes : bom + bytes;
    return utf8WithBom(text);
}

QString listCharacters(const QList<char32_t>& chars, int max)
{
    QStringList parts;
    for (qsizetype i = 0; i < chars.size() && i < max; ++i) {
        const char32_t c = chars.at(i);
        parts.append(c < 0x20 ? QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper()
                              : QString::fromUcs4(&c, 1));
    }
    if (chars.size() > max)
        parts.append(QStringLiteral("..."));
    return parts.join(QLatin1Char(' '));
}

}  // namespace vx
