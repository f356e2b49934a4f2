/*
 * Turns bytes into text and back. Byte-order marks and unmarked UTF-16/UTF-32 are recognised from
 * a leading probe, UTF-8 is checked, and otherwise a given code page is used through ICU
 * converters. singleByteTable builds a cached 256-entry table for each single-byte code page name,
 * used by whole-text decoding, by TextStreamDecoder and by appendUtf8. TextStreamDecoder takes a
 * text in pieces: it holds back cut UTF-16/UTF-32 units, holds cut UTF-8 sequences through
 * Utf8Cut, or lets the ICU converter carry multibyte state, so a cut sequence is decoded once it
 * is whole. encodeText writes text back, lists characters the code page cannot hold and writes
 * bytes read from undefined positions back as themselves.
 */
#include "platform/text_codec.h"

#include "platform/huge_pages.h"
#include "platform/unit_search.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>

#include <QByteArrayView>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <cstring>


namespace vx {

namespace {

// The deleter that makes ConverterPtr close its converter with ucnv_close when the pointer goes
// out of scope.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Returns null when ICU reports failure for the name, and closes any converter it returned anyway;
// ICU warnings count as success.
ConverterPtr openConverter(const QByteArray& name)
{
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name.constData(), &err);
    if (U_FAILURE(err)) {
        if (c)
            ucnv_close(c);
        return nullptr;
    }
    return ConverterPtr(c);
}

// The most UTF-16 units `bytes` bytes of a code page decode to: one per byte for a code page
// of single bytes (every byte is a character, or an undefined byte kept as U+00XX), else two.
qsizetype unitsForBytes(UConverter* c, qsizetype bytes)
{
    return ucnv_getMaxCharSize(c) == 1 ? bytes : bytes * 2;
}

// Undefined or malformed input bytes become U+00XX so that they survive a round trip.
void toUnicodeKeepBytes(const void*, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                        UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason > UCNV_IRREGULAR)
        return;  // reset, close or clone
    *err = U_ZERO_ERROR;
    // The error is cleared first so the conversion goes on. Each byte ICU reports as bad then
    // becomes one unit of its own value.
    for (int32_t i = 0; i < length && U_SUCCESS(*err); ++i) {
        const UChar ch = static_cast<unsigned char>(codeUnits[i]);
        ucnv_cbToUWriteUChars(args, &ch, 1, 0, err);
    }
}

// The context that encodeText registers for fromUnicodeRecord. Both pointers point at locals of
// encodeText, which live through the whole conversion.
struct FromUnicodeContext {
    ListedOnce* unencodable = nullptr;
    const std::array<bool, 256>* undefinedBytes = nullptr;  // single-byte code pages only
};

void fromUnicodeRecord(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                       UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    // ctx is the FromUnicodeContext that encodeText set up for this converter.
    auto* ctx = static_cast<const FromUnicodeContext*>(context);
    *err = U_ZERO_ERROR;
    // A byte the code page leaves undefined was read as U+00XX; write it back unchanged.
    if (ctx->undefinedBytes && codePoint >= 0x80 && codePoint <= 0xFF && (*ctx->undefinedBytes)[codePoint]) {
        const char b = static_cast<char>(codePoint);
        ucnv_cbFromUWriteBytes(args, &b, 1, 0, err);
        return;
    }
    // Any other unmappable code point is listed once in unencodable and written as a single '?'
    // byte.
    ctx->unencodable->add(static_cast<char32_t>(codePoint));
    const char q = '?';
    ucnv_cbFromUWriteBytes(args, &q, 1, 0, err);
}

// Which bytes a single-byte code page does not define.
std::array<bool, 256> undefinedBytesOf(const QByteArray& name)
{
    std::array<bool, 256> undefined{};
    ConverterPtr c = openConverter(name);
    // A name that does not open leaves every entry false.
    if (!c)
        return undefined;
    UErrorCode err = U_ZERO_ERROR;
    // With the STOP callback an unmapped byte fails the call instead of being substituted. Each
    // byte is decoded alone after a reset, so no state carries over. Bytes below 0x80 are not
    // tested and count as defined.
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    for (int b = 0x80; b < 0x100; ++b) {
        err = U_ZERO_ERROR;
        ucnv_reset(c.get());
        const char in = static_cast<char>(b);
        UChar out[4];
        ucnv_toUChars(c.get(), out, 4, &in, 1, &err);
        undefined[b] = U_FAILURE(err);
    }
    return undefined;
}

// UTF-8 bytes as text. A U+FEFF at their start is a character of the text (the byte-order
// mark, if any, is gone by now), so it is kept, unlike QString::fromUtf8.
QStringDecoder utf8Decoder()
{
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
}

// The buffer is sized by requiredSpace for the whole input, then cut to what appendToBuffer wrote.
// A fresh decoder on each call means no state crosses calls.
QString utf8Text(QByteArrayView bytes)
{
    QStringDecoder decoder = utf8Decoder();
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    preferHugePages(text.data(), text.size() * qint64(sizeof(QChar)));
    const QChar* end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    return text;
}

// Each four bytes form one code point. Values above U+10FFFF and surrogates become U+FFFD, and a
// trailing part-unit adds one more U+FFFD. Little-endian 00 F6 01 00 gives 0x1F600, which fromUcs4
// appends as a surrogate pair.
QString decodeUtf32(const QByteArray& bytes, bool littleEndian)
{
    QString out;
    out.reserve(bytes.size() / 4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size() / 4;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char* q = p + i * 4;
        char32_t cp = littleEndian ? (q[0] | q[1] << 8 | q[2] << 16 | char32_t(q[3]) << 24)
                                   : (q[3] | q[2] << 8 | q[1] << 16 | char32_t(q[0]) << 24);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        out.append(QStringView(QChar::fromUcs4(cp)));
    }
    if (bytes.size() % 4)
        out.append(QChar(QChar::ReplacementCharacter));
    return out;
}

// Nothing is validated: each byte pair becomes one unit as it stands, so lone surrogates pass
// through. Big-endian 00 41 gives 'A'.
QString decodeUtf16(const QByteArray& bytes, bool littleEndian)
{
    const qsizetype n = bytes.size() / 2;
    QString out(n, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    QChar* d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char* q = p + i * 2;
        d[i] = QChar(littleEndian ? char16_t(q[0] | q[1] << 8) : char16_t(q[1] | q[0] << 8));
    }
    if (bytes.size() % 2)
        out.append(QChar(QChar::ReplacementCharacter));  // a cut unit at the end shows, as a damaged one does
    return out;
}

bool validScalar(char32_t cp)
{
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// UTF-32 without a mark: every whole unit of the probe is a character, most of them not NUL.
bool looksLikeUtf32(QByteArrayView head, bool littleEndian)
{
    const qsizetype units = head.size() / 4;
    // Fewer than two whole units never count as UTF-32.
    if (units < 2)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    qsizetype nonZero = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char* q = p + i * 4;
        const char32_t cp = littleEndian ? (q[0] | q[1] << 8 | q[2] << 16 | char32_t(q[3]) << 24)
                                         : (q[3] | q[2] << 8 | q[1] << 16 | char32_t(q[0]) << 24);
        if (!validScalar(cp))
            return false;
        if (cp != 0)
            ++nonZero;
    }
    // At least half the units must be non-zero: four units with two NULs pass, four with three
    // fail.
    return nonZero * 2 >= units;
}

// UTF-16 without a mark: text in Latin script, digits, blanks and line ends gives a zero in
// the high byte of many units, so the zeros gather at one parity (odd offsets for little
// endian); a zero byte here and there, or zeros at both parities, is not UTF-16. Surrogates
// must pair up.
std::optional<TextEncodingKind> looksLikeUtf16(QByteArrayView head)
{
    // Zero bytes are counted at each parity; a byte past the last whole unit is ignored.
    const qsizetype units = head.size() / 2;
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i < units * 2; ++i) {
        if (p[i] == 0)
            ++(i % 2 ? zeroOdd : zeroEven);
    }
    // The parity with more zeros decides the byte order: zeros at odd offsets mean the high byte
    // comes second, so little endian.
    const bool little = zeroOdd > zeroEven;
    const qsizetype zeros = little ? zeroOdd : zeroEven;
    const qsizetype others = little ? zeroEven : zeroOdd;
    // At least two zeros, at least one unit in eight with a zero at the chosen parity, and at most
    // one sixteenth as many zeros at the other. For 50 units, 40 odd zeros and 2 even ones pass:
    // 320 ≥ 50 and 32 ≤ 40.
    if (zeros < 2 || zeros * 8 < units || others * 16 > zeros)
        return std::nullopt;
    bool expectLow = false;
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char* q = p + i * 2;
        const char16_t u = little ? char16_t(q[0] | q[1] << 8) : char16_t(q[1] | q[0] << 8);
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        const bool low = u >= 0xDC00 && u <= 0xDFFF;
        // A low surrogate must come right after a high one, and a high one must be followed by a
        // low one.
        if (expectLow != low)
            return std::nullopt;
        expectLow = high;
    }
    return little ? TextEncodingKind::Utf16LE : TextEncodingKind::Utf16BE;
}

std::optional<TextEncodingKind> unmarkedWideForm(QByteArrayView head)
{
    // The UTF-32 forms are tried before UTF-16, little endian first; the first match wins.
    if (looksLikeUtf32(head, true))
        return TextEncodingKind::Utf32LE;
    if (looksLikeUtf32(head, false))
        return TextEncodingKind::Utf32BE;
    return looksLikeUtf16(head);
}

}  // namespace

// Code-page encodings return their stored name. The return after the switch covers values outside
// the enum.
QByteArray DetectedEncoding::converterName() const
{
    switch (kind) {
    case TextEncodingKind::Utf8: return "UTF-8";
    case TextEncodingKind::Utf16LE: return "UTF-16LE";
    case TextEncodingKind::Utf16BE: return "UTF-16BE";
    case TextEncodingKind::Utf32LE: return "UTF-32LE";
    case TextEncodingKind::Utf32BE: return "UTF-32BE";
    case TextEncodingKind::CodePage: return codePage;
    }
    return "UTF-8";
}

QByteArray byteOrderMark(TextEncodingKind kind)
{
    switch (kind) {
    case TextEncodingKind::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncodingKind::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case TextEncodingKind::Utf16BE: return QByteArray("\xFE\xFF", 2);
    case TextEncodingKind::Utf32LE: return QByteArray("\xFF\xFE\x00\x00", 4);
    case TextEncodingKind::Utf32BE: return QByteArray("\x00\x00\xFE\xFF", 4);
    // Code pages have no mark, so their mark is an empty array.
    case TextEncodingKind::CodePage: return {};
    }
    return {};
}

// --- single-byte code pages ---

SingleByteTable::SingleByteTable()
{
    // The default table is the identity, byte b to U+00XX. It is assigned from the array
    // constructor so that utf8_ and asciiAsItIs_ get built too.
    std::array<char16_t, 256> latin1;
    for (int b = 0; b < 256; ++b)
        latin1[b] = char16_t(b);
    *this = SingleByteTable(latin1);
}

// Stores each byte's UTF-8 form once. asciiAsItIs_ is cleared if any byte below 0x80 maps to
// anything else, which turns off the fast paths of decode and appendUtf8.
SingleByteTable::SingleByteTable(const std::array<char16_t, 256>& chars) : chars_(chars)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray utf8 = QString(QChar(chars_[b])).toUtf8();
        Utf8& e = utf8_[b];
        e.length = quint8(std::min<qsizetype>(utf8.size(), 4));
        std::memcpy(e.bytes, utf8.constData(), e.length);
        if (b < 0x80 && chars_[b] != b)
            asciiAsItIs_ = false;
    }
}

// Sixteen bytes at a time are widened where the processor has SSE2, and the few of them
// beyond ASCII looked up in the table.
QString SingleByteTable::decode(QByteArrayView bytes) const
{
    const qsizetype n = bytes.size();
    // An empty view returns at once, without touching its data.
    if (n == 0)
        return QString::fromLatin1(bytes);
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
#ifdef VX_UNIT_SEARCH_SSE2
    if (asciiAsItIs_) {
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), _mm_unpackhi_epi8(v, zero));
            // movemask sets one bit for each byte with its top bit set, and the loop clears the
            // lowest bit on each turn. If only byte 3 of the block is 0x80 or above, high is
            // 0b1000, k is i + 3, and that unit is looked up in the table.
            for (unsigned high = unsigned(_mm_movemask_epi8(v)); high; high &= high - 1) {
                const qsizetype k = i + std::countr_zero(high);
                d[k] = chars_[p[k]];
            }
        }
    }
#endif
    // The tail after the last whole block of sixteen, or every byte when SSE2 is absent or ASCII
    // does not map to itself.
    for (; i < n; ++i)
        d[i] = chars_[p[i]];
    return out;
}

namespace {

bool hasZeroByte(quint64 w)
{
    // Non-zero exactly when some byte of w is zero: subtracting one borrows into the high bit only
    // of a zero byte, and ~w drops bytes whose high bit was already set.
    return ((w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL) != 0;
}

}  // namespace

void SingleByteTable::appendUtf8(QByteArrayView bytes, QByteArray& out, QByteArrayView zero) const
{
    // A local copy, so that replacing entry 0 with zero leaves the shared table untouched. Each
    // zero input byte is written as up to four bytes of zero.
    std::array<Utf8, 256> utf8 = utf8_;
    utf8[0] = Utf8{};
    utf8[0].length = quint8(std::min<qsizetype>(zero.size(), 4));
    std::memcpy(utf8[0].bytes, zero.data(), utf8[0].length);

    const qsizetype start = out.size();
    // Four bytes of room per input byte, the most any entry holds; the result is truncated at the
    // end.
    out.resize(start + bytes.size() * 4);
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = s + bytes.size();
    char* d = out.data() + start;
    while (s < end) {
        if (asciiAsItIs_) {
            // Runs of ASCII without zero bytes, eight at a time.
            while (end - s >= 8) {
                quint64 w;
                std::memcpy(&w, s, 8);
                // The fast run stops at a byte of 0x80 or above, or at a zero byte, since a zero
                // has to go through entry 0.
                if ((w & 0x8080808080808080ULL) || hasZeroByte(w))
                    break;
                std::memcpy(d, s, 8);
                d += 8;
                s += 8;
            }
        }
        // At most eight bytes go through the table before the fast run is tried again.
        const qsizetype n = std::min<qsizetype>(end - s, 8);
        for (qsizetype k = 0; k < n; ++k) {
            const Utf8& e = utf8[*s++];
            // All four bytes of an entry are copied but d moves by its length only. The four bytes
            // of room per input byte keep the extra copy inside the buffer.
            std::memcpy(d, e.bytes, 4);
            d += e.length;
        }
    }
    out.truncate(d - out.constData());
}

// Results are cached by name, with null for names that do not open or are not single-byte. The
// hash owns the tables and no entry is ever removed, so a returned pointer stays valid. The lock
// is held while a table is built, so each name is built once.
const SingleByteTable* singleByteTable(const QByteArray& codePage)
{
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const SingleByteTable>> tables;  // null: not single-byte
    const QMutexLocker lock(&mutex);
    if (const auto known = tables.constFind(codePage); known != tables.cend())
        return known->get();
    std::shared_ptr<const SingleByteTable> table;
    ConverterPtr c = openConverter(codePage);
    // Both the smallest and the largest character size must be one byte.
    if (c && ucnv_getMaxCharSize(c.get()) == 1 && ucnv_getMinCharSize(c.get()) == 1) {
        std::array<char16_t, 256> chars{};
        bool single = true;
        UErrorCode err = U_ZERO_ERROR;
        ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        for (int b = 0; b < 256 && single; ++b) {
            err = U_ZERO_ERROR;
            ucnv_reset(c.get());
            const char in = static_cast<char>(b);
            UChar out[4];
            const int32_t n = ucnv_toUChars(c.get(), out, 4, &in, 1, &err);
            if (U_FAILURE(err))
                chars[b] = char16_t(b);  // undefined: kept as U+00XX, as toUnicodeKeepBytes makes it
            else if (n == 1)
                chars[b] = out[0];
            else
                single = false;  // a byte that is not one unit of text: the converter decodes
        }
        if (single)
            table = std::make_shared<const SingleByteTable>(chars);
    }
    tables.insert(codePage, table);
    return table.get();
}

// --- UTF-8 ---

int utf8SequenceAt(const char* data, qsizetype size, qsizetype i, char32_t* codePoint)
{
    // Returns the length (1 to 4) of a valid UTF-8 sequence at data[i], or 0, and stores its code
    // point only when codePoint is non-null.
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    const unsigned char c = s[i];
    if (c < 0x80) {
        if (codePoint)
            *codePoint = c;
        return 1;
    }
    int extra;
    char32_t cp;
    // C0, C1 and F5 to FF never lead a sequence. Starting at C2 rules out overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    for (int k = 1; k <= extra; ++k) {
        // A sequence cut off by the end of the data is invalid.
        if (i + k >= size)
            return 0;
        const unsigned char cc = s[i + k];
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // E0 80 80 builds 0, below 0x800, and is rejected as overlong; ED A0 80 builds 0xD800 and is
    // rejected as a surrogate.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    if (codePoint)
        *codePoint = cp;
    return extra + 1;
}

namespace {

// Where the run of ASCII bytes that starts at data[i] ends: the bulk of any script is ASCII,
// gone through 32 bytes at a time, then eight, then one.
qsizetype asciiRunEnd(const char* data, qsizetype size, qsizetype i)
{
    while (i + 32 <= size) {
        quint64 w[4];
        std::memcpy(w, data + i, 32);
        if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL)
            break;
        i += 32;
    }
    while (i + 8 <= size) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
        i += 8;
    }
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80)
        ++i;
    return i;
}

}  // namespace

bool isAscii(QByteArrayView bytes)
{
    // An empty view counts as ASCII.
    return asciiRunEnd(bytes.data(), bytes.size(), 0) == bytes.size();
}

bool isValidUtf8(const char* data, qsizetype size)
{
    // Skips each ASCII run and validates each non-ASCII sequence after it; empty input is valid.
    for (qsizetype i = asciiRunEnd(data, size, 0); i < size; i = asciiRunEnd(data, size, i)) {
        const int len = utf8SequenceAt(data, size, i);
        if (!len)
            return false;
        i += len;
    }
    return true;
}

// *markLength ends as the length of the matched mark, or 0.
std::optional<DetectedEncoding> encodingFromHead(QByteArrayView head, qsizetype* markLength)
{
    auto marked = [&](TextEncodingKind kind) -> std::optional<DetectedEncoding> {
        const QByteArray mark = byteOrderMark(kind);
        if (!head.startsWith(mark))
            return std::nullopt;
        if (markLength)
            *markLength = mark.size();
        DetectedEncoding e;
        e.kind = kind;
        e.bom = true;
        return e;
    };
    if (markLength)
        *markLength = 0;
    // UTF-32 LE before UTF-16 LE: its mark begins with the UTF-16 LE mark.
    for (TextEncodingKind kind : {TextEncodingKind::Utf8, TextEncodingKind::Utf32LE, TextEncodingKind::Utf32BE,
                                  TextEncodingKind::Utf16LE, TextEncodingKind::Utf16BE}) {
        if (auto e = marked(kind))
            return e;
    }
    // Without a mark, zero bytes near the start mean UTF-16 or UTF-32 only when they fall
    // where those forms put them; any other zero byte is a character of the text.
    const QByteArrayView probe = head.first(std::min<qsizetype>(head.size(), EncodingGuessBytes));
    // (An empty text has no bytes to look at, and perhaps no buffer either.)
    if (!probe.isEmpty() && memchr(probe.data(), 0, size_t(probe.size()))) {
        // An unmarked wide form leaves markLength at 0, so the caller decodes from the first byte.
        if (const auto wide = unmarkedWideForm(probe)) {
            DetectedEncoding e;
            e.kind = *wide;
            return e;
        }
    }
    // No mark and no wide form: the caller tries UTF-8, then the code page.
    return std::nullopt;
}

DecodedText decodeText(const QByteArray& bytes, const QByteArray& ansiCodePage)
{
    DecodedText result;
    qsizetype skip = 0;
    // skip is the mark's length; the body after it is decoded in the form the mark names.
    if (const auto e = encodingFromHead(bytes, &skip)) {
        result.encoding = *e;
        const QByteArray body = bytes.mid(skip);
        switch (e->kind) {
        case TextEncodingKind::Utf8: result.text = utf8Text(body); break;
        case TextEncodingKind::Utf16LE: result.text = decodeUtf16(body, true); break;
        case TextEncodingKind::Utf16BE: result.text = decodeUtf16(body, false); break;
        case TextEncodingKind::Utf32LE: result.text = decodeUtf32(body, true); break;
        case TextEncodingKind::Utf32BE: result.text = decodeUtf32(body, false); break;
        case TextEncodingKind::CodePage: break;
        }
        return result;
    }
    // Valid UTF-8, including text that is all ASCII, is read as UTF-8 and leaves result.encoding
    // as it was constructed.
    if (isValidUtf8(bytes)) {
        result.text = utf8Text(bytes);
        return result;
    }
    // Anything else, such as the invalid bytes C0 FF, is read with the ANSI code page.
    result.encoding.kind = TextEncodingKind::CodePage;
    result.encoding.bom = false;
    result.encoding.codePage = ansiCodePage;
    result.text = decodeWithCodePage(bytes, ansiCodePage);
    return result;
}

DetectedEncoding encodingReadIn(const DetectedEncoding& decoded, bool onlyAscii, const QByteArray& ansiCodePage)
{
    // Only UTF-8 without a mark whose bytes were all ASCII is reported as the ANSI code page;
    // every other encoding comes back unchanged.
    if (decoded.kind != TextEncodingKind::Utf8 || decoded.bom || !onlyAscii)
        return decoded;
    DetectedEncoding ansi;
    ansi.kind = TextEncodingKind::CodePage;
    ansi.codePage = ansiCodePage;
    return ansi;
}

// --- decoding in pieces ---

// Where the bytes end that hold only whole UTF-8 sequences: before a lead byte in the last
// three bytes whose sequence needs more bytes than are there.
qsizetype wholeUtf8End(QByteArrayView b)
{
    // Looks at no more than the last three bytes, skipping continuation bytes. For ten bytes
    // ending E2 82, byte 8 is E2 and needs three bytes, 8 + 3 > 10, so the end is 8 and the two
    // bytes are held back.
    const qsizetype n = b.size();
    for (qsizetype i = n - 1; i >= 0 && i >= n - 3; --i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c < 0x80)
            return n;
        if (c >= 0xC0) {
            const qsizetype need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return i + need > n ? i : n;
        }
    }
    return n;
}

QByteArrayView Utf8Cut::take(QByteArrayView bytes, bool last)
{
    // Once strict validation has failed, every later call returns an empty view.
    if (failed_)
        return {};
    QByteArrayView all = bytes;
    // The joined bytes live in joined_ rather than held_, because held_ is rewritten below while
    // the returned view must still point at them. The view is valid until the next call.
    if (!held_.isEmpty()) {
        joined_.resize(0);
        joined_.append(held_);
        joined_.append(bytes.data(), bytes.size());
        all = joined_;
    }
    // On the last piece everything goes out, a cut sequence at the end included.
    const qsizetype end = last ? all.size() : wholeUtf8End(all);
    const QByteArrayView now = all.first(end);
    if (strict_ && !isValidUtf8(now.data(), now.size())) {
        failed_ = true;
        held_.clear();
        joined_.clear();
        return {};
    }
    held_.resize(0);
    held_.append(all.sliced(end).data(), all.size() - end);
    return now;
}

struct TextStreamDecoder::Impl {
    DetectedEncoding encoding;
    Utf8Cut utf8{false};
    QByteArray held;  // UTF-16 and UTF-32: bytes of a unit that the next piece ends
    ConverterPtr converter;
    bool latin1 = false;  // a code page without a converter reads as Latin-1, as decodeWithCodePage does
};

TextStreamDecoder::TextStreamDecoder(const DetectedEncoding& encoding) : d_(std::make_unique<Impl>())
{
    d_->encoding = encoding;
    // Validation is strict only for UTF-8 without a mark, since that form was guessed.
    d_->utf8 = Utf8Cut(encoding.kind == TextEncodingKind::Utf8 && !encoding.bom);
    if (encoding.kind == TextEncodingKind::CodePage) {
        d_->converter = openConverter(encoding.codePage);
        // A code page with no converter is read as Latin-1. Otherwise the converter keeps
        // undefined bytes as U+00XX.
        d_->latin1 = !d_->converter;
        if (d_->converter) {
            UErrorCode err = U_ZERO_ERROR;
            ucnv_setToUCallBack(d_->converter.get(), toUnicodeKeepBytes, nullptr, nullptr, nullptr, &err);
        }
    }
}

TextStreamDecoder::~TextStreamDecoder() = default;

bool TextStreamDecoder::failed() const
{
    return d_->utf8.failed();
}

// Other encodings go through decode and always return true. UTF-8 returns false once strict
// validation has failed, and on every call after.
bool TextStreamDecoder::decodeAppend(QByteArrayView bytes, bool last, QString& out)
{
    Impl& d = *d_;
    if (d.encoding.kind != TextEncodingKind::Utf8) {
        out.append(decode(bytes, last));
        return true;
    }
    const QByteArrayView now = d.utf8.take(bytes, last);
    if (d.utf8.failed())
        return false;
    // Never more units than bytes.
    const qsizetype start = out.size();
    // UTF-8 never yields more units than bytes: a four-byte sequence gives two units, a three-byte
    // one gives one.
    out.resize(start + now.size());
    QStringDecoder decoder = utf8Decoder();
    const QChar* end = decoder.appendToBuffer(out.data() + start, now);
    out.truncate(end - out.constData());
    return true;
}

QString TextStreamDecoder::decode(QByteArrayView bytes, bool last)
{
    Impl& d = *d_;
    // The units of the Unicode forms: whole units now, the rest with the next piece; a
    // part-unit at the very end goes along, and is decoded as the whole text decodes it.
    auto wholeUnits = [&](qsizetype unit) {
        d.held.append(bytes.data(), bytes.size());
        // For UTF-16, a five-byte piece that is not the last decodes four bytes and holds one; a
        // following three-byte piece makes the held bytes four again.
        const qsizetype whole = last ? d.held.size() : d.held.size() - d.held.size() % unit;
        QByteArray now = d.held.first(whole);
        d.held.remove(0, whole);
        return now;
    };
    switch (d.encoding.kind) {
    case TextEncodingKind::Utf16LE: return decodeUtf16(wholeUnits(2), true);
    case TextEncodingKind::Utf16BE: return decodeUtf16(wholeUnits(2), false);
    case TextEncodingKind::Utf32LE: return decodeUtf32(wholeUnits(4), true);
    case TextEncodingKind::Utf32BE: return decodeUtf32(wholeUnits(4), false);
    case TextEncodingKind::Utf8: {
        const QByteArrayView now = d.utf8.take(bytes, last);
        // After a failure each piece decodes to an empty string.
        return d.utf8.failed() ? QString() : utf8Text(now);
    }
    case TextEncodingKind::CodePage: {
        if (d.latin1)
            return QString::fromLatin1(bytes);
        // Single-byte tables keep no state between pieces.
        if (const SingleByteTable* table = singleByteTable(d.encoding.codePage))
            return table->decode(bytes);
        // Passing last as the flush flag lets the converter carry a multibyte sequence cut at the
        // end of a piece into the next piece. The buffer starts at the code page's estimate plus
        // 16 units.
        QString out(unitsForBytes(d.converter.get(), bytes.size()) + 16, Qt::Uninitialized);
        preferHugePages(out.data(), out.size() * qint64(sizeof(QChar)));
        qsizetype written = 0;
        const char* source = bytes.data();
        for (;;) {
            UChar* const start = reinterpret_cast<UChar*>(out.data());
            UChar* target = start + written;
            UErrorCode err = U_ZERO_ERROR;
            ucnv_toUnicode(d.converter.get(), &target, start + out.size(), &source, bytes.data() + bytes.size(),
                           nullptr, last, &err);
            written = target - start;
            // source and written already point past what was converted, so the call resumes after
            // the buffer has grown.
            if (err == U_BUFFER_OVERFLOW_ERROR) {
                out.resize(out.size() * 2);  // more units than the code page's rule of thumb
                continue;
            }
            // Any other failure returns the whole piece as Latin-1.
            if (U_FAILURE(err))
                return QString::fromLatin1(bytes);
            break;
        }
        out.truncate(written);
        return out;
    }
    }
    return {};
}

QString decodeWithCodePage(const QByteArray& bytes, const QByteArray& codePage)
{
    // The names of the Unicode forms are matched without regard to case and decoded here, without
    // ICU.
    const QByteArray upper = codePage.toUpper();
    if (upper == "UTF-8" || upper == "UTF8")
        return QString::fromUtf8(bytes);
    if (upper == "UTF-16LE")
        return decodeUtf16(bytes, true);
    if (upper == "UTF-16BE")
        return decodeUtf16(bytes, false);
    if (upper == "UTF-32LE")
        return decodeUtf32(bytes, true);
    if (upper == "UTF-32BE")
        return decodeUtf32(bytes, false);

    if (const SingleByteTable* table = singleByteTable(codePage))
        return table->decode(bytes);
    // A name ICU cannot open is read as Latin-1.
    ConverterPtr c = openConverter(codePage);
    if (!c)
        return QString::fromLatin1(bytes);
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(c.get(), toUnicodeKeepBytes, nullptr, nullptr, nullptr, &err);
    const int32_t capacity = int32_t(unitsForBytes(c.get(), bytes.size()) + 16);
    QString out(capacity, Qt::Uninitialized);
    preferHugePages(out.data(), out.size() * qint64(sizeof(QChar)));
    err = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(out.data()), capacity, bytes.constData(),
                              int32_t(bytes.size()), &err);
    // After an overflow, n is the length required. The converter is reset because the first run
    // left state behind.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        // More units than the code page's rule of thumb: `n` is what it takes.
        out.resize(n);
        err = U_ZERO_ERROR;
        ucnv_reset(c.get());
        n = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(out.data()), n, bytes.constData(), int32_t(bytes.size()),
                          &err);
    }
    if (U_FAILURE(err))
        return QString::fromLatin1(bytes);
    out.truncate(n);
    return out;
}

EncodedText encodeText(QStringView text, const QByteArray& codePage)
{
    EncodedText result;
    const QByteArray upper = codePage.toUpper();
    // Code page names are compared without regard to case; UTF-8 needs no converter.
    if (upper == "UTF-8" || upper == "UTF8") {
        result.bytes = text.toUtf8();
        return result;
    }
    ConverterPtr c = openConverter(codePage);
    // A name ICU cannot open gives UTF-8 bytes.
    if (!c) {
        result.bytes = text.toUtf8();
        return result;
    }
    std::array<bool, 256> undefined{};
    ListedOnce unencodable(result.unencodable);
    FromUnicodeContext ctx;
    ctx.unencodable = &unencodable;
    // Only single-byte code pages get the table of undefined bytes, which lets U+0080 to U+00FF
    // read from those bytes be written back.
    if (ucnv_getMaxCharSize(c.get()) == 1) {
        undefined = undefinedBytesOf(codePage);
        ctx.undefinedBytes = &undefined;
    }
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(c.get(), fromUnicodeRecord, &ctx, nullptr, nullptr, &err);
    // Room for the worst case: each UTF-16 unit at the converter's largest character size.
    const int32_t capacity = UCNV_GET_MAX_BYTES_FOR_STRING(int32_t(text.size()), ucnv_getMaxCharSize(c.get()));
    result.bytes.resize(capacity);
    err = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c.get(), result.bytes.data(), capacity,
                                      reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &err);
    // A failed conversion gives UTF-8 bytes instead.
    if (U_FAILURE(err)) {
        result.bytes = text.toUtf8();
        return result;
    }
    result.bytes.truncate(n);
    return result;
}

bool isKnownCodePage(const QByteArray& codePage)
{
    // A name counts as known when ICU opens a converter for it.
    return openConverter(codePage) != nullptr;
}

}  // namespace vx
