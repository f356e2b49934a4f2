/*
 * Reads files into editor text and plans the bytes of saves. It stamps file contents by size and a
 * 64-bit XXH3 hash, so that a tab can later tell whether the file on disk still holds what it read
 * or wrote. A read yields the text, the encoding found and a DiskStamp of the exact bytes;
 * diskStateOf later rebuilds a stamp block by block through DiskStampBuilder and compares the two.
 * Save plans turn text into bytes for the ANSI code page, a byte view or a detected encoding, and
 * list the characters that could not be written. The UTF-8 variants do this in pieces of up to 1
 * MiB that never split a character.
 */
#include "editor/file_text.h"

#include "app/text_files.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"

#include <QFileInfo>
#include <QtEndian>

#include <xxhash.h>
#if __has_include(<xxh_x86dispatch.h>) && (defined(__x86_64__) || defined(_M_X64))
// The library's XXH3 for the widest vector unit of the processor it runs on (SSE2 otherwise).
#include <xxh_x86dispatch.h>
#endif

#include <new>

namespace vx {

namespace {

constexpr qint64 DiskReadBlockBytes = qint64(1) << 20;

DiskStamp stampOf(qint64 size, quint64 hash)
{
    DiskStamp s;
    s.known = true;
    s.size = size;
    // The hash is kept as 8 little-endian bytes, so stamps compare as byte arrays whatever the
    // host's byte order.
    s.hash = QByteArray(8, Qt::Uninitialized);
    qToLittleEndian(hash, s.hash.data());
    return s;
}

}  // namespace

DiskStamp DiskStamp::of(QByteArrayView bytes)
{
    // The same hash as DiskStampBuilder's, in one go.
    return stampOf(bytes.size(), XXH3_64bits(bytes.data(), size_t(bytes.size())));
}

bool DiskStamp::matches(const QByteArray& bytes) const
{
    // The cheap size check comes first; the hash is computed only for bytes of the stamped size.
    return known && size == bytes.size() && hash == of(bytes).hash;
}

void DiskStampBuilder::FreeState::operator()(XXH3_state_s* state) const
{
    XXH3_freeState(state);
}

DiskStampBuilder::DiskStampBuilder() : state_(XXH3_createState())
{
    // XXH3_createState returns null when it cannot allocate. That is turned into std::bad_alloc,
    // so state_ is never null after construction.
    if (!state_)
        throw std::bad_alloc();
    XXH3_64bits_reset(state_.get());
}

void DiskStampBuilder::add(QByteArrayView bytes)
{
    size_ += bytes.size();
    if (!bytes.isEmpty())
        XXH3_64bits_update(state_.get(), bytes.data(), size_t(bytes.size()));
}

DiskStamp DiskStampBuilder::result() const
{
    return stampOf(size_, XXH3_64bits_digest(state_.get()));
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
        // An empty block ends the loop even before atEnd(), so a reader that stops delivering data
        // cannot loop forever.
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
    // Names that differ beyond letter case rule out the same file at once. Otherwise both paths
    // are resolved; a path that does not exist gives an empty canonical path and so never matches.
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
        // The stamp is taken over the bytes as read, before decoding, so it matches what a later
        // diskStateOf hashes from disk.
        out.stamp = DiskStamp::of(bytes);
        out.readIn = encodingReadIn(r.encoding, isAscii(bytes), ansiCodePage).converterName();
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
    // Walks back over continuation bytes (10xxxxxx) to the lead byte of their character. E.g. with
    // a 3-byte character at 1048575..1048577 and to = 1048576, end becomes 1048575 and the whole
    // character goes to the next piece.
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
        // All-ASCII input is passed on without copying, so the plan's bytes point into utf8, which
        // must outlive the plan.
        plan.bytes = QByteArray::fromRawData(utf8.data(), utf8.size());
        return plan;
    }
    plan.bytes.reserve(utf8.size());
    // Collects into plan.unencodable over all pieces, so a character missing from several pieces
    // is listed once.
    ListedOnce unencodable(plan.unencodable);
    for (qsizetype at = 0; at < utf8.size();) {
        const qsizetype end = pieceEnd(utf8, at + SavePieceBytes);
        const QByteArrayView piece = utf8.sliced(at, end - at);
        // A pure-ASCII piece is copied as it is and skips the codec, but only when the code page
        // maps ASCII to itself.
        if (asciiAsItIs && isAscii(piece)) {
            plan.bytes.append(piece);
        } else {
            const SavePlan part = planOf(QString::fromUtf8(piece));
            plan.bytes.append(part.bytes);
            for (char32_t c : part.unencodable)
                unencodable.add(c);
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
    // Both directions must hold: decoding gives the same letters, and encoding gives the same
    // bytes back.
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
    return planInPieces(utf8, view.table().readsAsciiAsItIs(),
                        [&](const QString& text) { return planRawSave(text, view); });
}

QByteArray utf8WithZeros(QByteArrayView utf8)
{
    // Each occurrence of the UTF-8 form of nulStandIn() becomes a zero byte; e.g. 'a', that form,
    // 'b' gives the three bytes 'a', 0, 'b'. Without any occurrence the bytes are copied
    // unchanged.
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
    // The text is first turned back into bytes through the byte view. When those bytes are valid
    // UTF-8 they are kept, with a mark added only if it is missing; otherwise the text is encoded
    // as UTF-8 anew.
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
        // Characters below 0x20 are written as codes such as U+000A and others as themselves; e.g.
        // max 3 with 5 characters gives the first three followed by "...".
        parts.append(c < 0x20 ? QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper()
                              : QString::fromUcs4(&c, 1));
    }
    if (chars.size() > max)
        parts.append(QStringLiteral("..."));
    return parts.join(QLatin1Char(' '));
}

}  // namespace vx
