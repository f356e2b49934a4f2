/*
 * Puts the OU units into the game's code page, writes them as an OU.CSL text archive or an OU.BIN
 * binary archive, and reads OU.BIN back. encodeOuUnits comes first: its Units feed both buildOuCsl
 * and buildOuBin, which share the header lines built from an OuFileStamp made by makeOuStamp.
 * buildOuBin emits the binary layout through small put helpers. It ends with the key table from
 * ouKeyTable and patches that table's offset into the header. readOuBin walks the same layout with
 * ByteReader, either by fixed byte counts or by a tolerant scan for object headers.
 */
#include "texttools/ou_files.h"

#include "platform/text_codec.h"
#include "texttools/ou_data.h"

#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vx {

namespace {

// Time format of the locale without the time zone.
QString timeFormatWithoutZone(const QLocale& locale)
{
    QStringList kept;
    for (const QString& token : locale.timeFormat(QLocale::LongFormat).split(u' ', Qt::SkipEmptyParts)) {
        // A token made only of the letter t is Qt's time-zone field; for the format "HH:mm:ss t"
        // the token "t" is dropped and "HH:mm:ss" remains.
        if (std::all_of(token.cbegin(), token.cend(), [](QChar c) { return c == u't'; }))
            continue;
        kept.append(token);
    }
    // A format that was empty, or that held nothing but zone fields, falls back to a fixed 24-hour
    // form.
    return kept.isEmpty() ? QStringLiteral("HH:mm:ss") : kept.join(u' ');
}

// Encodes `text`, cutting it to at most `maxBytes` on a character boundary.
QByteArray encodeCut(const QString& text, const QByteArray& codePage, int maxBytes, bool* cut, int* fullBytes,
                     QList<char32_t>& unencodable)
{
    // The whole text is encoded first. Its unencodable characters are reported even when the bytes
    // fit, and fullBytes keeps the uncut length, clamped to INT_MAX for the int field.
    EncodedText e = encodeText(text, codePage);
    ListedOnce listed(unencodable);
    for (char32_t c : std::as_const(e.unencodable))
        listed.add(c);
    *fullBytes = int(std::min<qsizetype>(e.bytes.size(), INT_MAX));
    if (e.bytes.size() <= maxBytes) {
        *cut = false;
        return e.bytes;
    }
    *cut = true;
    // The longest prefix of characters whose bytes fit.
    qsizetype lo = 0, hi = text.size();
    // Binary search on the number of UTF-16 units: lo always holds a prefix length known to fit,
    // and hi the largest one not yet ruled out. mid rounds up, so lo moves on each pass. With one
    // byte per character, "abc" and maxBytes 2: mid 2 fits (lo 2), mid 3 does not (hi 2), and the
    // result is "ab".
    while (lo < hi) {
        qsizetype mid = (lo + hi + 1) / 2;
        if (mid < text.size() && QChar::isLowSurrogate(text.at(mid).unicode()))
            --mid;  // never split a surrogate pair
        // Stepping back over a surrogate can land on lo itself; no longer prefix can then be
        // tested, so the search ends with lo.
        if (mid <= lo) {
            hi = lo;
            break;
        }
        if (encodeText(QStringView(text).left(mid), codePage).bytes.size() <= maxBytes)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The chosen prefix is encoded once more to get its bytes; lo can be 0, which gives an empty
    // string.
    return encodeText(QStringView(text).left(lo), codePage).bytes;
}

// Multi-byte numbers in OU.BIN are little-endian whatever the host byte order.
void putU16(QByteArray& b, quint16 v)
{
    char p[2];
    qToLittleEndian<quint16>(v, p);
    b.append(p, 2);
}

void putU32(QByteArray& b, quint32 v)
{
    char p[4];
    qToLittleEndian<quint32>(v, p);
    b.append(p, 4);
}

void putString(QByteArray& b, const QByteArray& s)
{
    // The length goes out as 16 bits, so callers keep s within OuBinMaxString bytes; a quint16
    // cast of a longer size keeps only its low 16 bits.
    putU16(b, quint16(s.size()));
    b.append(s);
}

// An object header entry: 0x01 and the string "[% <class> 0 <number>]".
void putObject(QByteArray& b, const char* className, qint64 number)
{
    // 0x01 is the type byte of a string entry, the same marker that precedes names and texts in
    // the item blocks.
    b.append(char(0x01));
    putString(b, QByteArray("[% ") + className + " 0 " + QByteArray::number(number) + ']');
}

void putKey(QByteArray& b, quint32 index)
{
    // 0x12 marks a key reference; the 32-bit index selects an entry of ouKeyTable (0 NumOfItems up
    // to 6 name).
    b.append(char(0x12));
    putU32(b, index);
}

// Each header line is encoded in the code page and followed by the given line end: CR LF for
// OU.CSL, LF for OU.BIN.
QByteArray headerBytes(const QStringList& lines, const QByteArray& codePage, const char* lineEnd)
{
    QByteArray out;
    for (const QString& line : lines) {
        out.append(encodeText(line, codePage).bytes);
        out.append(lineEnd);
    }
    return out;
}

// The class chain of the message object, written the same way in both files.
const char* const ConversationClass = "oCMsgConversation:oCNpcMessage:zCEventMessage";

}  // namespace

OuFileStamp makeOuStamp(const QDateTime& when, int bits, const TVersion& version, const QString& versionName,
                        const QLocale& locale)
{
    OuFileStamp s;
    s.DateTime = locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
                 locale.toString(when.time(), timeFormatWithoutZone(locale));
    s.Bits = bits;
    s.Version = version;
    s.VersionName = versionName;
    return s;
}

QString ouDateLine(const OuFileStamp& stamp)
{
    return u"date " + stamp.DateTime;
}

QString ouUserLine(const OuFileStamp& stamp)
{
    // With Bits 64 and version 4.9 named Name this gives "user Vyxtrelda 64bit, v4.9 Name";
    // readOuBin takes the line back without its first five characters.
    return QStringLiteral("user Vyxtrelda %1bit, v%2.%3 %4")
        .arg(stamp.Bits)
        .arg(stamp.Version.Version)
        .arg(stamp.Version.SubVersion)
        .arg(stamp.VersionName);
}

namespace {

// One unit on its own: the strings are cut where they do not fit OU.BIN.
void encodeUnit(const TOUDataItem& u, int index, const QByteArray& codePage, OuEncodedUnits& out)
{
    // missing collects the unencodable characters of name and text together, so a unit yields at
    // most one Unencodable issue and at most one Cut issue.
    QList<char32_t> missing;
    bool nameCut = false, textCut = false;
    int nameBytes = 0, textBytes = 0;
    OuEncodedUnits::Unit e;
    // The speech file name NAME.WAV must fit too.
    e.Name = encodeCut(u.Name, codePage, OuBinMaxString - 4, &nameCut, &nameBytes, missing);
    e.Text = encodeCut(u.Text, codePage, OuBinMaxString, &textCut, &textBytes, missing);
    out.Units.append(std::move(e));
    if (!missing.isEmpty())
        out.Issues.append(OuUnitIssue{OuUnitIssue::Kind::Unencodable, index, missing, 0});
    if (nameCut || textCut)
        out.Issues.append(OuUnitIssue{OuUnitIssue::Kind::Cut, index, {}, textCut ? textBytes : nameBytes});
}

bool holdsAny(const QString& s, const QSet<char32_t>& chars)
{
    // Comparing UCS-4 code points lets characters outside the BMP, held as surrogate pairs in
    // QString, match the set.
    for (char32_t c : s.toUcs4())
        if (chars.contains(c))
            return true;
    return false;
}

}  // namespace

OuEncodedUnits encodeOuUnits(const TOUData& data, const QByteArray& codePage)
{
    OuEncodedUnits out;
    const qsizetype n = data.Data.size();
    out.Units.reserve(n);

    // All strings go through one conversion, joined by line feeds (no name or text holds a
    // line break); only the units that need it are converted again on their own.
    qsizetype length = 0;
    bool joinable = true;
    for (const TOUDataItem& u : data.Data) {
        // The +2 counts the two line feeds added per unit, so all can be reserved in one go.
        length += u.Name.size() + u.Text.size() + 2;
        if (u.Name.contains(u'\n') || u.Text.contains(u'\n'))
            joinable = false;
    }
    QList<QByteArray> pieces;
    QSet<char32_t> unencodable;
    // With no units nothing is encoded, and the loop below adds nothing.
    if (joinable && n > 0) {
        QString all;
        all.reserve(length);
        for (const TOUDataItem& u : data.Data) {
            all += u.Name;
            all += u'\n';
            all += u.Text;
            all += u'\n';
        }
        const EncodedText e = encodeText(all, codePage);
        // Split at LF: the final LF leaves one empty piece at the end, so n units give 2n+1
        // pieces. For one unit, "N\nT\n" gives "N", "T" and "". Name i is piece 2i and text i is
        // piece 2i+1.
        pieces = e.bytes.split('\n');
        unencodable = QSet<char32_t>(e.unencodable.cbegin(), e.unencodable.cend());
        if (pieces.size() != 2 * n + 1)
            joinable = false;  // a code page that does not keep line feeds as they are
    }
    for (qsizetype i = 0; i < n; ++i) {
        const TOUDataItem& u = data.Data.at(i);
        // A unit is encoded on its own in three cases. The joined result may be unusable, or a
        // piece may exceed its limit, so it gets cut on a character boundary. Or a character the
        // code page lacked occurs in the unit, so that Issues name the right unit. Units appended
        // here and in encodeUnit stay in data order.
        if (!joinable || pieces.at(2 * i).size() > OuBinMaxString - 4 || pieces.at(2 * i + 1).size() > OuBinMaxString ||
            (!unencodable.isEmpty() && (holdsAny(u.Name, unencodable) || holdsAny(u.Text, unencodable)))) {
            encodeUnit(u, int(i), codePage, out);
            continue;
        }
        // Pieces within their limits that hold only encodable characters are taken as they are.
        out.Units.append(OuEncodedUnits::Unit{pieces.at(2 * i), pieces.at(2 * i + 1)});
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// OU.CSL

QByteArray buildOuCsl(const OuEncodedUnits& units, const OuFileStamp& stamp, const QByteArray& codePage)
{
    const qsizetype n = units.Units.size();
    // The object count 3n+1 is the library plus three objects per unit, matching the numbers the
    // blocks below carry.
    const QStringList head{QStringLiteral("ZenGin Archive"),
                           QStringLiteral("ver 1"),
                           QStringLiteral("zCArchiverGeneric"),
                           QStringLiteral("ASCII"),
                           QStringLiteral("saveGame 0"),
                           ouDateLine(stamp),
                           ouUserLine(stamp),
                           QStringLiteral("END"),
                           QStringLiteral("objects %1").arg(3 * n + 1),
                           QStringLiteral("END"),
                           QString(),
                           QStringLiteral("[% zCCSLib 0 0]"),
                           QStringLiteral("\tNumOfItems=int:%1").arg(n)};
    QByteArray out = headerBytes(head, codePage, "\r\n");
    // The reserve estimates the fixed text per unit plus the name twice and the text once; it only
    // spares reallocations.
    qsizetype estimate = out.size() + 8;
    for (const OuEncodedUnits::Unit& u : units.Units)
        estimate += 260 + 2 * u.Name.size() + u.Text.size();
    out.reserve(estimate);
    // Writes a number's decimal digits straight into out. Object numbers are 3i+1, 3i+2 and 3i+3
    // for unit i, so unit 0 uses 1, 2 and 3.
    const auto number = [&out](qint64 v) {
        char digits[24];
        const int len = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(v));
        out.append(digits, len);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const OuEncodedUnits::Unit& u = units.Units.at(i);
        out.append("[% zCCSBlock 0 ");
        number(3 * i + 1);
        out.append("]\r\nblockName=string:");
        // Names and texts are the bytes already encoded by encodeOuUnits; only the header lines go
        // through headerBytes here.
        out.append(u.Name);
        out.append("\r\nnumOfBlocks=int:1\r\nsubBlock0=float:0\r\n[% zCCSAtomicBlock 0 ");
        number(3 * i + 2);
        out.append("]\r\n[% ");
        out.append(ConversationClass);
        out.append(" 0 ");
        number(3 * i + 3);
        out.append("]\r\nsubType=enum:0\r\ntext=string:");
        out.append(u.Text);
        out.append("\r\nname=string:");
        out.append(u.Name);
        // The three "[]" lines close the three objects opened for this unit.
        out.append(".WAV\r\n[]\r\n[]\r\n[]\r\n");
    }
    // The last "[]" closes the zCCSLib object.
    out += "[]\r\n";
    return out;
}

// ---------------------------------------------------------------------------------------
// OU.BIN

quint32 ouKeyHash(const QByteArray& key)
{
    // Unsigned arithmetic makes the multiply wrap mod 2^32. Example: the one-byte key "a" gives
    // 97, and 97 mod 97 is 0; an empty key also gives 0.
    quint32 h = 0;
    for (char c : key)
        h = h * 33u + quint8(c);
    return h % 97u;
}

QByteArray ouKeyTable()
{
    struct Key {
        const char* name;
        quint16 index;
    };
    static const Key keys[] = {{"NumOfItems", 0}, {"blockName", 1}, {"numOfBlocks", 2}, {"subBlock0", 3},
                               {"subType", 4},    {"text", 5},      {"name", 6}};
    QList<Key> sorted(std::begin(keys), std::end(keys));
    // stable_sort keeps keys with equal hashes in their listed order, so the table bytes do not
    // depend on the sort.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Key& a, const Key& b) { return ouKeyHash(a.name) < ouKeyHash(b.name); });
    QByteArray t;
    // Size: 4 for the count, plus 8 per entry for the 7 entries, plus 54 name bytes, 114 in all.
    putU32(t, quint32(sorted.size()));
    for (const Key& k : sorted) {
        const QByteArray name(k.name);
        putU16(t, quint16(name.size()));
        // The index stored is the one putKey refers to, not the entry's position in the sorted
        // table.
        putU16(t, k.index);
        putU32(t, ouKeyHash(name));
        t.append(name);
    }
    return t;
}

QByteArray buildOuBin(const OuEncodedUnits& units, const OuFileStamp& stamp, const QByteArray& codePage)
{
    const qsizetype n = units.Units.size();
    const QByteArray head = headerBytes({QStringLiteral("ZenGin Archive"), QStringLiteral("ver 1"),
                                         QStringLiteral("zCArchiverBinSafe"), QStringLiteral("BIN_SAFE"),
                                         QStringLiteral("saveGame 0"), ouDateLine(stamp), ouUserLine(stamp),
                                         QStringLiteral("END")},
                                        codePage, "\n");
    // Built once on first use; its bytes are the same for every file.
    static const QByteArray keyTable = ouKeyTable();

    // 12 is for the three header numbers and 28 for the library entry with NumOfItems (18 + 5 + 1
    // + 4). 5 is for the closing 0x01 "[]".
    qsizetype estimate = head.size() + 12 + 28 + 5 + keyTable.size();
    for (const OuEncodedUnits::Unit& u : units.Units)
        estimate += 190 + 2 * u.Name.size() + u.Text.size();
    QByteArray b;
    b.reserve(estimate);
    b.append(head);
    // Archive version 2, the object count 3n+1, then a placeholder for the key table offset.
    putU32(b, 2);
    putU32(b, quint32(3 * n + 1));
    const qsizetype offsetAt = b.size();
    putU32(b, quint32(offsetAt));  // patched below

    b.append(char(0x01));
    putString(b, QByteArrayLiteral("[% zCCSLib 0 0]"));
    putKey(b, 0);
    b.append(char(0x02));
    putU32(b, quint32(n));

    // The constant groups of an item block.
    static const QByteArray afterName = [] {
        QByteArray g;
        putKey(g, 2);
        g.append(char(0x02));
        putU32(g, 1);
        putKey(g, 3);
        g.append(char(0x03));
        putU32(g, 0);  // 0.0f
        g.append(char(0x01));
        return g;
    }();
    // beforeText ends with key 5 and the 0x01 of the text string that follows.
    static const QByteArray beforeText = [] {
        QByteArray g;
        putKey(g, 4);
        g.append(char(0x11));
        putU32(g, 0);
        putKey(g, 5);
        g.append(char(0x01));
        return g;
    }();
    // Three times 0x01, the length 2 as two little-endian bytes, and "[]". fromRawData refers to
    // the literal without copying it, which the literal's static storage allows.
    static const QByteArray closers = QByteArray::fromRawData("\x01\x02\x00[]\x01\x02\x00[]\x01\x02\x00[]", 15);

    for (qsizetype i = 0; i < n; ++i) {
        const OuEncodedUnits::Unit& u = units.Units.at(i);
        // Cutting here keeps the name plus ".WAV" within the 16-bit length; left() counts bytes,
        // not characters.
        const QByteArray name = u.Name.left(OuBinMaxString - 4);
        putObject(b, "zCCSBlock", 3 * i + 1);
        putKey(b, 1);
        b.append(char(0x01));
        putString(b, name);
        b.append(afterName);
        // The atomic block header is a bare string after afterName's 0x01, not a putObject call,
        // which would add a second 0x01.
        putString(b, "[% zCCSAtomicBlock 0 " + QByteArray::number(3 * i + 2) + ']');
        putObject(b, ConversationClass, 3 * i + 3);
        b.append(beforeText);
        putString(b, u.Text.left(OuBinMaxString));
        putKey(b, 6);
        b.append(char(0x01));
        putString(b, name + ".WAV");
        b.append(closers);
    }
    b.append(char(0x01));
    putString(b, QByteArrayLiteral("[]"));
    b.append(keyTable);

    // The offset is where the key table starts, that is, the size of everything before it.
    qToLittleEndian<quint32>(quint32(b.size() - keyTable.size()), b.data() + offsetAt);
    return b;
}

// ---------------------------------------------------------------------------------------
// Reading

namespace {

// A bounds-checked cursor over the bytes. Every failing read leaves the cursor at the end, so all
// later reads fail too, and a caller can chain reads with || and check once.
class ByteReader {
public:
    // The reader keeps only a pointer into bytes, which must outlive it.
    explicit ByteReader(const QByteArray& bytes) : p_(bytes.constData()), n_(bytes.size()) {}

    bool atEnd() const { return i_ >= n_; }
    qsizetype pos() const { return i_; }
    bool skip(qsizetype k)
    {
        if (k > n_ - i_) {
            i_ = n_;
            return false;
        }
        i_ += k;
        return true;
    }
    bool byte(quint8& out)
    {
        if (i_ >= n_)
            return false;
        out = quint8(p_[i_++]);
        return true;
    }
    bool u16(quint16& out)
    {
        if (n_ - i_ < 2) {
            i_ = n_;
            return false;
        }
        out = qFromLittleEndian<quint16>(p_ + i_);
        i_ += 2;
        return true;
    }
    bool u32(quint32& out)
    {
        if (n_ - i_ < 4) {
            i_ = n_;
            return false;
        }
        out = qFromLittleEndian<quint32>(p_ + i_);
        i_ += 4;
        return true;
    }
    bool bytes(qsizetype k, QByteArray& out)
    {
        if (k > n_ - i_) {
            i_ = n_;
            return false;
        }
        out = QByteArray(p_ + i_, k);
        i_ += k;
        return true;
    }
    // A length-prefixed string and up to two line-break bytes after it.
    bool string(QByteArray& out)
    {
        quint16 len = 0;
        if (!u16(len) || !bytes(len, out))
            return false;
        // At most two CR or LF bytes directly after the string are consumed, so a string followed
        // by CR LF leaves the cursor on the next item.
        for (int k = 0; k < 2 && i_ < n_ && (p_[i_] == '\r' || p_[i_] == '\n'); ++k)
            ++i_;
        return true;
    }
    bool skipString()
    {
        quint16 len = 0;
        return u16(len) && skip(len);
    }
    // Bytes up to the next `stop` (consumed, not kept); false at the end of the data.
    bool until(char stop, QByteArray* out)
    {
        // With the cursor at the end the search length is 0, and the stop byte counts as not
        // found.
        const void* hit = std::memchr(p_ + i_, stop, size_t(n_ - i_));
        if (!hit) {
            i_ = n_;
            return false;
        }
        const qsizetype at = static_cast<const char*>(hit) - p_;
        // A null out only moves the cursor past the stop byte.
        if (out)
            *out = QByteArray(p_ + i_, at - i_);
        i_ = at + 1;
        return true;
    }

private:
    const char* p_;
    qsizetype n_;
    qsizetype i_ = 0;
};

}  // namespace

OuBinContents readOuBin(const QByteArray& bytes, bool tolerant, const QByteArray& codePage)
{
    OuBinContents c;
    ByteReader r(bytes);

    // Header lines up to the line END.
    QList<QByteArray> lines;
    bool ended = false;
    while (!r.atEnd()) {
        const qsizetype start = r.pos();
        QByteArray line;
        const bool hadBreak = r.until('\n', &line);
        if (!hadBreak)
            line = bytes.mid(start);  // the last line, without a line break
        const bool crlf = line.endsWith('\r');
        if (crlf)
            line.chop(1);
        lines.append(line);
        // END only ends the header when a line break follows it; a bare END at the very end of the
        // data leaves ended false and gives NoHeaderEnd.
        if (line == "END" && hadBreak) {
            c.HeaderCrLf = crlf;
            ended = true;
            break;
        }
    }
    QStringList text;
    for (const QByteArray& l : std::as_const(lines))
        text.append(decodeWithCodePage(l, codePage));
    c.HeaderText = text.join(u'\n');
    if (text.size() > 5)
        c.At = text.at(5).mid(5);
    if (text.size() > 6)
        c.CreatedBy = text.at(6).mid(5);
    if (!ended) {
        c.Error = OuBinError::NoHeaderEnd;
        return c;
    }

    quint32 version = 0;
    // The fixed start after the header: version, object count and key table offset. Then the 0x01
    // and the library header string, key 0 with its 0x02 type byte (5 + 1 = 6), and NumOfItems.
    if (!r.u32(version) || !r.u32(c.Objects) || !r.u32(c.KeyTableOffset) || !r.skip(1) || !r.skipString() ||
        !r.skip(6) || !r.u32(c.Blocks)) {
        c.Error = OuBinError::Truncated;
        return c;
    }

    if (!tolerant) {
        // The fixed layout walks each block by the byte counts buildOuBin writes. 21 is afterName
        // (5+1+4+5+1+4+1), 16 is beforeText and 15 the closers; the speech file name is read and
        // dropped.
        for (quint32 i = 0; i < c.Blocks; ++i) {
            QByteArray name, textBytes, wav;
            // The 0x01 and the block header, then key 1 with its 0x01 (6 bytes), then the name.
            if (!r.skip(1) || !r.skipString() || !r.skip(6) || !r.string(name)) {
                c.Error = OuBinError::Truncated;
                return c;
            }
            c.Names.append(decodeWithCodePage(name, codePage));
            if (!r.skip(21) || !r.skipString() || !r.skip(1) || !r.skipString() || !r.skip(16) ||
                !r.string(textBytes)) {
                c.Error = OuBinError::Truncated;
                return c;
            }
            c.Texts.append(decodeWithCodePage(textBytes, codePage));
            if (!r.skip(6) || !r.string(wav) || !r.skip(15)) {
                c.Error = OuBinError::Truncated;
                return c;
            }
        }
        // Bytes after the last block, the key table included, are not read.
        return c;
    }

    // The tolerant scan: every "[x" that is not "[]" is an object header; the sixth byte after
    // "[%" tells which ("B" block, "A" atomic block, "g" message).
    const quint64 wanted = 3ull * c.Blocks;
    quint64 found = 0;
    bool complete = wanted == 0;
    while (!complete) {
        quint8 b = 0;
        if (!r.byte(b))
            break;
        if (b != '[')
            continue;
        if (!r.byte(b))
            break;
        // "[]" closes an object and is not counted.
        if (b == ']')
            continue;
        ++found;
        quint8 kind = 0;
        // After '[' and the byte just read (the '%'), five bytes are skipped. The next byte is 'B'
        // for "[% zCCSBlock", 'A' for "[% zCCSAtomicBlock" and 'g' for "[% oCMsgConversation".
        if (!r.skip(5) || !r.byte(kind))
            break;
        if (kind == 'B' || kind == 'g') {
            QByteArray value;
            // From the header's ']', a block skips key 1, its 0x01 and the length (8 bytes), and a
            // message skips beforeText and the length (18). The value then runs up to the next
            // 0x12 key marker rather than by its stored length.
            if (!r.until(']', nullptr) || !r.skip(kind == 'B' ? 8 : 18) || !r.until(0x12, &value))
                break;
            (kind == 'B' ? c.Names : c.Texts).append(decodeWithCodePage(value, codePage));
        }
        // Atomic blocks count toward found but carry no value.
        complete = found >= wanted;
    }
    // Running out of data before all headers were seen keeps the names and texts found so far and
    // reports Truncated.
    if (!complete)
        c.Error = OuBinError::Truncated;
    return c;
}

}  // namespace vx
