#pragma once
// Text decoding and encoding for script, list and language files.
//
// decodeText() recognises a byte-order mark (UTF-8, UTF-16, UTF-32 in either
// byte order); without one, the first 2,048 bytes select UTF-32 when every unit
// there is a character, or UTF-16 when their zero bytes gather at one parity as
// in real UTF-16 text; otherwise valid UTF-8 is taken as UTF-8 and anything
// else is read in the legacy ANSI code page passed by the caller. A stray zero
// byte is a character of the text (U+0000) and survives a round trip. A UTF-32 unit
// that is no character, and a cut unit at the end of UTF-16 or UTF-32 text, read as
// U+FFFD, so that the damage shows in the text.
//
// encodeText() turns text into the bytes of a code page and reports every
// character the code page cannot hold instead of dropping it silently.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>

namespace vx {

// How many bytes at the start of a text the guess of an unmarked UTF-16 or UTF-32 looks at.
constexpr qsizetype EncodingGuessBytes = 2048;

enum class TextEncodingKind { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, CodePage };

struct DetectedEncoding {
    TextEncodingKind kind = TextEncodingKind::Utf8;
    bool bom = false;
    QByteArray codePage;  // set for CodePage: the code page the bytes were read in

    // A converter name for encodeText()/decodeWithCodePage() ("UTF-8", "UTF-16LE", "windows-1250", ...).
    QByteArray converterName() const;
    bool operator==(const DetectedEncoding&) const = default;
};

struct DecodedText {
    QString text;
    DetectedEncoding encoding;
};

DecodedText decodeText(const QByteArray& bytes, const QByteArray& ansiCodePage);

// What the first bytes of a text decide on their own: a byte-order mark, or the unmarked
// UTF-16 and UTF-32 forms (zero bytes in the first 2,048 bytes where those forms put them).
// Nothing for 8-bit text, which is UTF-8 when the whole of it is valid UTF-8 and the ANSI
// code page otherwise. `markLength` receives the length of the byte-order mark (0 for none).
// `head` is the start of the text: at least its first EncodingGuessBytes, or all of a shorter one.
std::optional<DetectedEncoding> encodingFromHead(QByteArrayView head, qsizetype* markLength = nullptr);

// What a text is said to be read in, and what a save writes it in again: the encoding it was
// decoded in, except for text of plain ASCII without a byte-order mark, which reads alike in
// UTF-8 and the ANSI code page: that is read in the ANSI code page. `onlyAscii`: every byte of
// the text is below 0x80.
DetectedEncoding encodingReadIn(const DetectedEncoding& decoded, bool onlyAscii, const QByteArray& ansiCodePage);

// Decodes a text handed over in pieces (a large file read block by block) into exactly the
// text decodeText() gives for the whole. Set up with the encoding from encodingFromHead(),
// and handed the bytes after the byte-order mark. For 8-bit text it starts as UTF-8: when
// the bytes turn out not to be valid UTF-8, failed() becomes true and the caller starts over
// with the ANSI code page (decodeText() would have read the whole in it).
class TextStreamDecoder {
public:
    explicit TextStreamDecoder(const DetectedEncoding& encoding);
    ~TextStreamDecoder();
    TextStreamDecoder(const TextStreamDecoder&) = delete;
    TextStreamDecoder& operator=(const TextStreamDecoder&) = delete;

    // The text of the next piece; a character split between pieces comes with the piece
    // that ends it. `last` marks the final piece.
    QString decode(QByteArrayView bytes, bool last);
    // The same, appended to `out` (written straight into it where it can be); false, with
    // `out` as it was, when the decoder fails.
    bool decodeAppend(QByteArrayView bytes, bool last, QString& out);
    // 8-bit text only: the bytes so far are not valid UTF-8.
    bool failed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// UTF-8 handed over in pieces, cut where whole characters end: the bytes of a character that
// a piece begins and the next one ends come with the next one. With `strict` (text only guessed
// to be UTF-8) bytes that are not valid UTF-8 fail it, and nothing more comes out.
class Utf8Cut {
public:
    explicit Utf8Cut(bool strict) : strict_(strict) {}

    // The bytes of the whole characters that `bytes` ends, those held from the piece before
    // first; all that is left at the `last` piece. They are `bytes` itself where nothing was
    // held, else held here; valid until the next call. Empty once failed().
    QByteArrayView take(QByteArrayView bytes, bool last);
    bool failed() const { return failed_; }

private:
    bool strict_;
    bool failed_ = false;
    QByteArray held_;    // the start of a character that the next piece ends
    QByteArray joined_;  // what was held, and the piece after it
};

bool isValidUtf8(const char* data, qsizetype size);
// Whether every byte is below 0x80.
bool isAscii(QByteArrayView bytes);
// Where the bytes end that hold only whole UTF-8 sequences, as Utf8Cut cuts them: before a
// lead byte in the last three bytes whose sequence needs more bytes than are there.
qsizetype wholeUtf8End(QByteArrayView bytes);
// The length in bytes of the valid UTF-8 sequence starting at data[i] (its code point in
// `codePoint`), or 0 when none starts there (overlong forms and surrogates are not valid).
int utf8SequenceAt(const char* data, qsizetype size, qsizetype i, char32_t* codePoint = nullptr);
inline bool isValidUtf8(const QByteArray& bytes) { return isValidUtf8(bytes.constData(), bytes.size()); }

// The byte-order mark of an encoding ("" for code pages).
QByteArray byteOrderMark(TextEncodingKind kind);

// How a code page that reads every byte as one character reads each of the 256 bytes, as text
// and as UTF-8, so that its bytes decode without a converter.
class SingleByteTable {
public:
    SingleByteTable();  // Latin-1: every byte is the character of its value
    explicit SingleByteTable(const std::array<char16_t, 256>& chars);

    char16_t at(unsigned char byte) const { return chars_[byte]; }
    // Every byte below 0x80 reads as itself.
    bool readsAsciiAsItIs() const { return asciiAsItIs_; }

    QString decode(QByteArrayView bytes) const;
    // The UTF-8 of the bytes, appended to `out`; a zero byte as `zero` (at most four bytes),
    // for a reader that shows it by a stand-in.
    void appendUtf8(QByteArrayView bytes, QByteArray& out, QByteArrayView zero) const;

private:
    struct Utf8 {
        char bytes[4] = {};
        quint8 length = 0;
    };
    std::array<char16_t, 256> chars_{};
    std::array<Utf8, 256> utf8_{};
    bool asciiAsItIs_ = true;
};

// The table of a code page (worked out once, with the code page's converter); none for a code
// page that reads some byte as more or less than one UTF-16 unit. Bytes the code page leaves
// undefined read as U+0000..U+00FF of the same value, as decodeWithCodePage() reads them.
const SingleByteTable* singleByteTable(const QByteArray& codePage);

// Decodes bytes of a named code page or Unicode form (no byte-order mark handling).
// Bytes the code page does not define become the characters U+0000..U+00FF of the same
// value, so that encoding them back gives the original bytes.
QString decodeWithCodePage(const QByteArray& bytes, const QByteArray& codePage);

struct EncodedText {
    QByteArray bytes;
    QList<char32_t> unencodable;  // characters the code page cannot hold, each listed once, in order of appearance
    bool lossless() const { return unencodable.isEmpty(); }
};

// Lists characters once each, in order of first appearance, at the cost of one lookup per
// character however many are listed (a text of thousands of different letters the target
// cannot hold is not the square of them).
class ListedOnce {
public:
    explicit ListedOnce(QList<char32_t>& list) : list_(list), seen_(list.cbegin(), list.cend()) {}
    void add(char32_t c)
    {
        if (!seen_.contains(c)) {
            seen_.insert(c);
            list_.append(c);
        }
    }

private:
    QList<char32_t>& list_;
    QSet<char32_t> seen_;
};

// Encodes without a byte-order mark. Characters the code page cannot hold are written as '?'
// and listed in `unencodable`.
EncodedText encodeText(QStringView text, const QByteArray& codePage);

bool isKnownCodePage(const QByteArray& codePage);

}  // namespace vx
