/*
 * Tests decodeText, which picks UTF-8, UTF-16 or UTF-32 from a byte-order mark, from where zero
 * bytes fall, or from UTF-8 validity, and otherwise falls back to the code page it is given.
 * Piece-wise decoding, through decodeInPieces and TextStreamDecoder, must give the same text and
 * kind as decoding the whole input, even when the choice of encoding is only settled late in the
 * input. It also tests isValidUtf8 and isAscii across the strides they scan with. Last come
 * encodeText, which reports the characters a code page cannot hold, and byte-exact round trips
 * through single-byte code pages and the Unicode forms.
 */
#include "platform/text_codec.h"

#include "support/piece_decode.h"
#include "support/text_bytes.h"

#include <QTest>

using namespace vx;

// Lets TextEncodingKind serve as a QTest column type and be read with QFETCH.
Q_DECLARE_METATYPE(vx::TextEncodingKind)

class TextCodecTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodes_data();
    void decodes();
    void decodesInPiecesAsWhole_data();
    void decodesInPiecesAsWhole();
    void legacyBytesFollowTheGivenCodePage();
    void utf8Validation_data();
    void utf8Validation();
    void asciiRunsEndAtTheFirstByteBeyondAscii();
    void encodeReportsWhatTheCodePageCannotHold();
    void undefinedBytesSurviveARoundTrip();
    void everyByteOfACodePageReadsAndWritesBack_data();
    void everyByteOfACodePageReadsAndWritesBack();
    void unicodeFormsRoundTrip();
};

void TextCodecTest::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncodingKind>("kind");
    QTest::addColumn<bool>("bom");

    // The sample mixes ASCII, Latin and Czech letters and one character outside the BMP. That
    // character needs a surrogate pair in UTF-16 and a four-byte sequence in UTF-8.
    const QString sample = QStringLiteral("func void Käse()\r\n{ // Žluť 𝄞\r\n};");
    // The mark's bytes never appear in the decoded text; only the bom flag records them.
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + sample.toUtf8() << sample
                                     << TextEncodingKind::Utf8 << true;
    QTest::newRow("utf-8 without mark") << sample.toUtf8() << sample << TextEncodingKind::Utf8 << false;
    // Pure ASCII reports Utf8, not CodePage.
    QTest::newRow("ascii only") << QByteArray("var int x;\r\n") << QStringLiteral("var int x;\r\n")
                                << TextEncodingKind::Utf8 << false;
    // The helpers' bool selects little-endian, as the row names show.
    QTest::newRow("utf-16le with mark") << QByteArray("\xFF\xFE", 2) + utf16Bytes(sample, true) << sample
                                        << TextEncodingKind::Utf16LE << true;
    QTest::newRow("utf-16be with mark") << QByteArray("\xFE\xFF", 2) + utf16Bytes(sample, false) << sample
                                        << TextEncodingKind::Utf16BE << true;
    // The explicit length is needed because the mark contains zero bytes, at which
    // QByteArray(const char*) would stop.
    QTest::newRow("utf-32le with mark") << QByteArray("\xFF\xFE\x00\x00", 4) + utf32Bytes(sample, true) << sample
                                        << TextEncodingKind::Utf32LE << true;
    QTest::newRow("utf-32be with mark") << QByteArray("\x00\x00\xFE\xFF", 4) + utf32Bytes(sample, false) << sample
                                        << TextEncodingKind::Utf32BE << true;
    // Without a mark, the form must be found from the bytes alone, and bom stays false.
    QTest::newRow("utf-16le without mark") << utf16Bytes(sample, true) << sample << TextEncodingKind::Utf16LE << false;
    QTest::newRow("utf-16be without mark") << utf16Bytes(sample, false) << sample << TextEncodingKind::Utf16BE << false;
    QTest::newRow("utf-32le without mark") << utf32Bytes(sample, true) << sample << TextEncodingKind::Utf32LE << false;
    QTest::newRow("utf-32be without mark") << utf32Bytes(sample, false) << sample << TextEncodingKind::Utf32BE << false;
    // Empty input gives a null QString and Utf8 without a mark.
    QTest::newRow("empty") << QByteArray() << QString() << TextEncodingKind::Utf8 << false;

    // Zero bytes alone do not make UTF-16 or UTF-32: they must fall where those forms put them.
    const QByteArray cp1252Zero = QByteArrayLiteral("// K\xE4se\0 und Wurst\r\nfunc void A() {};\r\n");
    // QByteArrayLiteral keeps the embedded zero. The zero lands at offset 7 (odd), after "// K",
    // 0xE4, "se". The 0xE4 followed by 's' is not UTF-8, so the row falls back to the code page,
    // and the zero is kept as QChar(0).
    QTest::newRow("windows-1252, one zero byte at an odd offset") << cp1252Zero << QStringLiteral("// Käse") + QChar(0) +
                                                        QStringLiteral(" und Wurst\r\nfunc void A() {};\r\n")
                                                 << TextEncodingKind::CodePage << false;
    // Here the added '!' pushes the zero to offset 8, so a single zero at either parity is tested.
    QTest::newRow("windows-1252, one zero byte at an even offset")
        << QByteArrayLiteral("// K\xE4se!\0 und Wurst\r\n")
        << QStringLiteral("// Käse!") + QChar(0) + QStringLiteral(" und Wurst\r\n") << TextEncodingKind::CodePage << false;
    // A zero byte is ASCII, so this text stays Utf8.
    QTest::newRow("ascii, one zero byte") << QByteArrayLiteral("var int x;\0\r\n")
                                          << QStringLiteral("var int x;") + QChar(0) + QStringLiteral("\r\n")
                                          << TextEncodingKind::Utf8 << false;
    // Only the ASCII punctuation and line breaks give zero bytes here, all at one parity, so
    // detection must work when most units contain no zero byte.
    const QString russian = QStringLiteral("Привет, мир!\r\nЭто тест.\r\n");
    QTest::newRow("utf-16le without mark, cyrillic") << utf16Bytes(russian, true) << russian
                                                     << TextEncodingKind::Utf16LE << false;
    QTest::newRow("utf-16be without mark, cyrillic") << utf16Bytes(russian, false) << russian
                                                     << TextEncodingKind::Utf16BE << false;
    // Zeros at both parities in equal numbers are no UTF-16, however many there are.
    const QByteArray bothParities = QByteArrayLiteral("A\0\0B").repeated(50);
    // Each four-byte group has zeros at offsets 1 and 2, giving 50 at odd and 50 at even offsets.
    // The bytes are all ASCII, so this is Utf8 and every byte reads as its own code point.
    QTest::newRow("200 bytes of A, 0, 0, B") << bothParities << QString::fromLatin1(bothParities)
                                             << TextEncodingKind::Utf8 << false;
    // Two zero bytes at odd offsets of a 600-byte script are too few to make UTF-16.
    QByteArray script = QByteArrayLiteral("func void ZS_Talk() { AI_Output(self, other, \"A_1\"); }; // x\r\n")
                            .repeated(10)
                            .left(600);
    // Both offsets are odd: only 2 zeros in 600 bytes. QString::fromLatin1 on the QByteArray keeps
    // them, since it uses the array's size.
    script[101] = '\0';
    script[301] = '\0';
    QTest::newRow("600-byte script, two zeros at odd offsets") << script << QString::fromLatin1(script)
                                                               << TextEncodingKind::Utf8 << false;
    // Junk with zero bytes at both parities and bytes that are no UTF-8: the code page,
    // every byte kept.
    QByteArray junk;
    // A fixed seed makes the junk the same on every run.
    quint32 x = 12345;
    for (int i = 0; i < 600; ++i) {
        // A linear congruential step; bits 16 to 23 of each state become one byte.
        x = x * 1103515245u + 12345u;
        const char b = char((x >> 16) & 0xFF);
        // Zeros fall at multiples of 37 or 41 (0, 37, 41, 74, 82, ...), so they appear at both
        // parities.
        junk.append(i % 37 == 0 || i % 41 == 0 ? '\0' : b);
    }
    // Windows-1252 by its table: 0x80-0x9F are typographic signs, the five bytes it leaves
    // undefined stay their own code points, the rest is Latin-1.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // The expected text is Windows-1252 applied byte by byte.
    QString junkText;
    for (const char c : std::as_const(junk)) {
        const uchar b = uchar(c);
        // For bytes 0x80 to 0x9F, b - 0x80 indexes the 32-entry table, so 0x9F picks the last
        // entry; every other byte is its own code point.
        junkText += b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b);
    }
    QTest::newRow("binary junk") << junk << junkText << TextEncodingKind::CodePage << false;
}

void TextCodecTest::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncodingKind, kind);
    QFETCH(bool, bom);
    // Every row uses windows-1252 as the fallback code page.
    const DecodedText d = decodeText(bytes, "windows-1252");
    QCOMPARE(d.text, text);
    QCOMPARE(d.encoding.kind, kind);
    QCOMPARE(d.encoding.bom, bom);
}

void TextCodecTest::decodesInPiecesAsWhole_data()
{
    // Reuses every decodes row, whose bom column goes unfetched here, so added rows must still
    // supply all four values.
    decodes_data();
    // Damaged texts, and 8-bit text that turns out not to be UTF-8 only far into the file.
    const QByteArray le16 = QByteArray("\xFF\xFE", 2) + utf16Bytes(QStringLiteral("K\u00e4se"), true);
    // An odd trailing byte becomes exactly one U+FFFD, and the kind stays Utf16LE.
    QTest::newRow("utf-16le, odd last byte") << le16 + "x" << QStringLiteral("K\u00e4se\uFFFD") << TextEncodingKind::Utf16LE
                                             << true;
    // A U+FEFF inside the text is a character, also right behind the mark or at a piece's start.
    QTest::newRow("utf-8, mark twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << QStringLiteral("\uFEFFx")
                                       << TextEncodingKind::Utf8 << true;
    QTest::newRow("utf-8, U+FEFF inside") << QByteArray("ab\xEF\xBB\xBF" "cd") << QStringLiteral("ab\uFEFFcd")
                                          << TextEncodingKind::Utf8 << false;
    // Two leftover bytes of an incomplete four-byte unit become one U+FFFD.
    QTest::newRow("utf-32le, cut last unit") << QByteArray("\xFF\xFE\x00\x00", 4) + utf32Bytes(QStringLiteral("K\u00e4se"), true) + "xy"
                                             << QStringLiteral("K\u00e4se\uFFFD") << TextEncodingKind::Utf32LE << true;
    // The unpaired high surrogate is kept as it is, not replaced. The explicit length is needed
    // because the first byte is zero.
    QTest::newRow("utf-16le, lone surrogate") << le16 + QByteArray("\x00\xD8", 2)
                                              << QStringLiteral("K\u00e4se") + QChar(0xD800) << TextEncodingKind::Utf16LE
                                              << true;
    // The mark keeps the kind Utf8 although the rest is not valid. Broken sequences are replaced
    // exactly as QString::fromUtf8 replaces them.
    QTest::newRow("utf-8 with mark, broken sequences")
        << QByteArray("\xEF\xBB\xBF" "a\xC3\xA4\xE2\x82" "b\xF0\x9D\x84" "c\xFF\xC3")
        << QString::fromUtf8(QByteArray("a\xC3\xA4\xE2\x82" "b\xF0\x9D\x84" "c\xFF\xC3")) << TextEncodingKind::Utf8
        << true;
    // The invalid 0xE4 comes after 5000 ASCII bytes and one valid two-byte sequence, so the whole
    // text must fall back to windows-1252. That includes the earlier 0xC3 0xA4, which now reads as
    // two characters. A piece decoder therefore cannot commit to UTF-8 from the early bytes.
    const QByteArray late = QByteArray(5000, 'a') + "\r\n\xC3\xA4 K\xE4se";
    QTest::newRow("not UTF-8 after 5000 bytes") << late << decodeWithCodePage(late, "windows-1252")
                                                << TextEncodingKind::CodePage << false;
    // A sequence cut off at the end of the file also counts as not UTF-8.
    const QByteArray cut = QByteArray(5000, 'a') + "\xE2\x82";
    QTest::newRow("a UTF-8 sequence cut off at the end")
        << cut << decodeWithCodePage(cut, "windows-1252") << TextEncodingKind::CodePage << false;
}

void TextCodecTest::decodesInPiecesAsWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncodingKind, kind);
    // Piece size 1 splits every multi-byte unit, and 4096 is shorter than the 5000-byte rows, so
    // the encoding is only settled after the first piece. Both values of the appending flag are
    // tried.
    QCOMPARE(decodeText(bytes, "windows-1252").text, text);
    for (qsizetype piece : {1, 2, 3, 5, 4096}) {
        for (bool appending : {false, true}) {
            DetectedEncoding used;
            QCOMPARE(decodeInPieces(bytes, piece, "windows-1252", &used, appending), text);
            // The reported kind must match the whole-text decode too, not only the text.
            QCOMPARE(used.kind, kind);
        }
    }
}

void TextCodecTest::legacyBytesFollowTheGivenCodePage()
{
    // "Žluťoučký kůň\r\n" in Windows-1250: not valid UTF-8.
    const QByteArray cp1250("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n");
    // The fallback page is recorded in encoding.codePage.
    const DecodedText czech = decodeText(cp1250, "windows-1250");
    QCOMPARE(czech.text, QStringLiteral("Žluťoučký kůň\r\n"));
    QCOMPARE(czech.encoding.kind, TextEncodingKind::CodePage);
    QCOMPARE(czech.encoding.codePage, QByteArray("windows-1250"));

    const QByteArray cp1252("K\xE4se \xFC\xDF\n");
    QCOMPARE(decodeText(cp1252, "windows-1252").text, QStringLiteral("Käse üß\n"));

    const QByteArray cp1251("\xCF\xF0\xE8\xE2\xE5\xF2");
    QCOMPARE(decodeText(cp1251, "windows-1251").text, QStringLiteral("Привет"));
}

void TextCodecTest::utf8Validation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("abc") << true;
    QTest::newRow("two-byte") << QByteArray("\xC3\xA4") << true;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9D\x84\x9E") << true;
    QTest::newRow("lone continuation") << QByteArray("\x80") << false;
    // The overlong encoding of '/' is rejected.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\xAF") << false;
    // An encoded UTF-16 surrogate is rejected.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("truncated at end") << QByteArray("ab\xE2\x82") << false;
    // This sequence encodes a value above U+10FFFF.
    QTest::newRow("beyond unicode") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("latin-1 umlaut") << QByteArray("K\xE4se") << false;
}

void TextCodecTest::utf8Validation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isValidUtf8(bytes), valid);
}

void TextCodecTest::asciiRunsEndAtTheFirstByteBeyondAscii()
{
    // Runs of ASCII are gone through 32, 8 and 1 bytes at a time: one byte beyond ASCII
    // anywhere in texts of sizes around those strides is found.
    for (const int size : {0, 1, 7, 8, 9, 31, 32, 33, 40, 63, 64, 65, 100}) {
        const QByteArray ascii(size, 'a');
        QVERIFY(isAscii(ascii));
        QVERIFY(isValidUtf8(ascii));
        for (int at = 0; at < size; ++at) {
            QByteArray high = ascii;
            high[at] = char(0x80);  // a lone continuation byte: neither ASCII nor UTF-8
            QVERIFY2(!isAscii(high), qPrintable(QStringLiteral("%1 of %2").arg(at).arg(size)));
            QVERIFY2(!isValidUtf8(high), qPrintable(QStringLiteral("%1 of %2").arg(at).arg(size)));
            // The two-byte letter needs room for its second byte.
            if (at + 1 < size) {
                QByteArray letter = ascii;
                // The pair is placed at every offset, including across a block edge: with at 31
                // and size 33, its two bytes fall either side of the first 32-byte block.
                letter[at] = char(0xC3);
                letter[at + 1] = char(0xA4);  // ä
                QVERIFY(!isAscii(letter));
                QVERIFY2(isValidUtf8(letter), qPrintable(QStringLiteral("%1 of %2").arg(at).arg(size)));
            }
        }
    }
}

void TextCodecTest::encodeReportsWhatTheCodePageCannotHold()
{
    // The euro sign is in Windows-1252, as byte 0x80.
    const EncodedText ok = encodeText(u"Käse €", "windows-1252");
    QVERIFY(ok.lossless());
    QCOMPARE(ok.bytes, QByteArray("K\xE4se \x80"));

    // Each unencodable character becomes '?' in the bytes. The list names each one once, in order
    // of first appearance: 'č' occurs twice in the text but is listed once.
    const EncodedText lossy = encodeText(u"čaj, čas, 日本", "windows-1252");
    QCOMPARE(lossy.unencodable, (QList<char32_t>{U'č', U'日', U'本'}));
    QCOMPARE(lossy.bytes, QByteArray("?aj, ?as, ??"));

    // The same letter that was lost in Windows-1252 is encodable in Windows-1250.
    const EncodedText czech = encodeText(u"čaj", "windows-1250");
    QVERIFY(czech.lossless());
    QCOMPARE(czech.bytes, QByteArray("\xE8" "aj"));
}

void TextCodecTest::undefinedBytesSurviveARoundTrip()
{
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D are not defined in Windows-1252.
    const QByteArray bytes("A\x81\x8D\x8F\x90\x9D\xE4Z");
    const QString text = decodeWithCodePage(bytes, "windows-1252");
    // Each undefined byte gives one character, none dropped or merged.
    QCOMPARE(text.size(), bytes.size());
    const EncodedText back = encodeText(text, "windows-1252");
    QVERIFY(back.lossless());
    // The code points of undefined bytes encode back to the very same bytes.
    QCOMPARE(back.bytes, bytes);
}

void TextCodecTest::everyByteOfACodePageReadsAndWritesBack_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QByteArray>("bytes");  // a few bytes and the text they read as
    QTest::addColumn<QString>("text");
    QTest::newRow("windows-1250") << QByteArray("windows-1250") << QByteArray("\x8A\xE8z") << QStringLiteral("Ščz");
    QTest::newRow("windows-1251") << QByteArray("windows-1251") << QByteArray("\xC0\xFF.") << QStringLiteral("Ая.");
    QTest::newRow("windows-1252") << QByteArray("windows-1252") << QByteArray("\x80\x81\x9F\xE4") << QStringLiteral("€\u0081Ÿä");
    QTest::newRow("windows-1253") << QByteArray("windows-1253") << QByteArray("\xC1\xE1") << QStringLiteral("Αα");
    QTest::newRow("windows-1254") << QByteArray("windows-1254") << QByteArray("\xD0\xFE") << QStringLiteral("Ğş");
    QTest::newRow("windows-1257") << QByteArray("windows-1257") << QByteArray("\xC0\xE0") << QStringLiteral("Ąą");
    // ASCII bytes that read as other letters.
    QTest::newRow("EBCDIC") << QByteArray("IBM037") << QByteArray("\xC1\x40\x81\xF1") << QStringLiteral("A a1");
}

// Every byte of a single-byte code page reads as its character (the ones the code page leaves
// undefined as their own code points), whole and in pieces, and writes back as the same byte.
void TextCodecTest::everyByteOfACodePageReadsAndWritesBack()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeWithCodePage(bytes, codePage), text);
    // All 256 byte values, doubled to 512 bytes.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    all += all;
    const QString whole = decodeWithCodePage(all, codePage);
    // A single-byte page gives exactly one character per byte.
    QCOMPARE(whole.size(), all.size());
    DetectedEncoding e;
    e.kind = TextEncodingKind::CodePage;
    e.codePage = codePage;
    // The encoding is given up front, so the stream decoder does no detection.
    TextStreamDecoder pieces(e);
    QString joined;
    // 37 does not divide 256, so piece edges fall at varying byte values. 512 = 13 × 37 + 31: the
    // last piece, at offset 481, is 31 bytes long and is the only one passed the final flag.
    for (qsizetype at = 0; at < all.size(); at += 37)
        joined += pieces.decode(QByteArrayView(all).sliced(at, std::min<qsizetype>(37, all.size() - at)), at + 37 >= all.size());
    QCOMPARE(joined, whole);
    const EncodedText back = encodeText(whole, codePage);
    QVERIFY(back.lossless());
    // Encoding the decoded text must reproduce all 512 bytes.
    QCOMPARE(back.bytes, all);
}

void TextCodecTest::unicodeFormsRoundTrip()
{
    // Covers a Latin letter, a character outside the BMP, a Greek letter and a CRLF.
    const QString text = QStringLiteral("Ärger 𝄞 Ω\r\nline 2");
    // The Unicode forms are addressed by code-page name, just like single-byte pages.
    for (const char* cp : {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"}) {
        const EncodedText e = encodeText(text, cp);
        QVERIFY2(e.lossless(), cp);
        QCOMPARE(decodeWithCodePage(e.bytes, cp), text);
    }
}

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TextCodecTest)
#include "tst_text_codec.moc"
