// TEX files: sizes of the levels, reading with every size checked, the decoders of the
// formats, and the writer (golden bytes, level layout and sampling, writer/reader agreement).

#include "gamefiles/ztex.h"

#include <QtEndian>
#include <QImageReader>
#include <QtTest>

using namespace vx::ztex;

namespace {

// Builds a file header of nine little-endian 32-bit words in the order signature, 0, format,
// width, height, level count, width again, height again, 0; the last word is the slot the writer
// fills with the average colour, read back at bytes 32 to 35 in averageColour.
QByteArray header(quint32 format, quint32 width, quint32 height, quint32 mipMaps, quint32 signature = TexSignature)
{
    // The buffer starts zero-filled at TexHeaderSize, so any header bytes past the nine words stay
    // zero.
    QByteArray h(TexHeaderSize, '\0');
    auto* p = reinterpret_cast<uchar*>(h.data());
    const quint32 fields[9] = {signature, 0, format, width, height, mipMaps, width, height, 0};
    for (int i = 0; i < 9; ++i)
        qToLittleEndian(fields[i], p + 4 * i);
    return h;
}

// A Format_RGB32 picture of one colour, used wherever the writer only needs a valid opaque source.
QImage filled(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Pixel (x, y) = (x, y, x + y), every pixel told apart by its position.
QImage ramp(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x & 255, y & 255, (x + y) & 255));
    return img;
}

// Packs 8-bit channels into a 16-bit 5-6-5 word by dropping low bits, for example (255, 0, 0)
// gives 0xF800; the tests compare stored writer words against it.
quint16 pack565(int r, int g, int b) { return quint16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

// A complete level whose Size equals its data length, so the decoders see nothing cut short.
TTexData level(int w, int h, const QByteArray& data)
{
    TTexData l;
    l.Width = w;
    l.Height = h;
    l.Size = data.size();
    l.Data = data;
    return l;
}

// Each int is narrowed to one char, so values 128 to 255 land as the matching raw byte.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

}  // namespace

// A Qt test class; each private slot is one test, and each slot ending in _data supplies the rows
// for the slot of the same name.
class ZtexTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatNumbers();
    void levelSizes_data();
    void levelSizes();
    void levelCounts_data();
    void levelCounts();

    void readerTable_data();
    void readerTable();
    void readerFillsLevelsSmallestFirst();
    void cutLevelsAreDrawnAsFarAsTheirBytesReach_data();
    void cutLevelsAreDrawnAsFarAsTheirBytesReach();
    void paletteIsPassedOver();

    void pixelFormats_data();
    void pixelFormats();
    void placeholderPatterns();
    void levelsAboveThePictureLimitAreNotDrawn();
    void dxt1ThreeColourBlock();
    void dxt3ReadAlpha();

    void goldenFourByFourRed();
    void r5g6b5LayoutAndSampling();
    void uncompressedAlphaColour();
    void writerRefusesSidesNotMultipleOf4();
    void writerRefusesWhatTheReaderRefuses();
    void writerAndReaderAgree_data();
    void writerAndReaderAgree();
    void averageColour();
    void dumpLines();
};

// IntToTexFormat maps 0 to 14 onto formats and sends anything outside that, including -1 and a
// value past 32 bits, to ZTEXFMT_COUNT; every format listed as writable must be flagged Written,
// and DXT5 must not be.
void ZtexTest::formatNumbers()
{
    QCOMPARE(IntToTexFormat(0), ZTEXFMT_B8G8R8A8);
    QCOMPARE(IntToTexFormat(14), ZTEXFMT_DXT5);
    QCOMPARE(IntToTexFormat(15), ZTEXFMT_COUNT);
    QCOMPARE(IntToTexFormat(-1), ZTEXFMT_COUNT);
    QCOMPARE(IntToTexFormat(0xFFFFFFFFll), ZTEXFMT_COUNT);
    for (int f : TexWritableFormats)
        QVERIFY(FormatInfo(f).Written);
    QVERIFY(!FormatInfo(ZTEXFMT_DXT5).Written);
}

// Block formats count whole 4x4 blocks, 8 bytes each for DXT1 and 16 for DXT3 and DXT5: 256x128
// DXT1 is 64 x 32 blocks x 8 = 16384 bytes, and any level smaller than 4x4 still costs one block.
void ZtexTest::levelSizes_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<qint64>("size");
    QTest::newRow("DXT1 256x128 level 0") << 10 << 256 << 128 << 0 << 256 << 128 << qint64(16384);
    QTest::newRow("DXT1 level 1") << 10 << 256 << 128 << 1 << 128 << 64 << qint64(4096);
    QTest::newRow("DXT1 level 6 is 4x2") << 10 << 256 << 128 << 6 << 4 << 2 << qint64(8);
    QTest::newRow("DXT1 level 7 is 2x1") << 10 << 256 << 128 << 7 << 2 << 1 << qint64(8);
    QTest::newRow("DXT3 4x4") << 12 << 4 << 4 << 0 << 4 << 4 << qint64(16);
    QTest::newRow("DXT5 counts 16 a block") << 14 << 8 << 8 << 0 << 8 << 8 << qint64(64);
    // Uncompressed rows are width x height x bytes per pixel at the level's sides: 8x4 at level 1
    // is 4x2 x 4 = 32; the 16x2 palette level 3 halves to 2x1 with its height held at 1, one byte
    // each, not counting the palette.
    QTest::newRow("32-bit") << 2 << 8 << 4 << 1 << 4 << 2 << qint64(32);
    QTest::newRow("24-bit") << 5 << 3 << 3 << 0 << 3 << 3 << qint64(27);
    QTest::newRow("16-bit") << 8 << 16 << 16 << 2 << 4 << 4 << qint64(32);
    QTest::newRow("palette") << 9 << 16 << 2 << 3 << 2 << 1 << qint64(2);
    // A zero side is clamped to 1, and a format number with no table entry yields the halved sides
    // but a size of 0.
    QTest::newRow("width 0 counts as 1") << 2 << 0 << 0 << 0 << 1 << 1 << qint64(4);
    QTest::newRow("unknown format has no bytes") << 20 << 64 << 64 << 0 << 64 << 64 << qint64(0);
}

void ZtexTest::levelSizes()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, level);
    const TMipMapSize s = GetMipMapSize(format, quint32(width), quint32(height), level);
    QTEST(int(s.Width), "w");
    QTEST(int(s.Height), "h");
    QTEST(s.Size, "size");
}

// allowed is the level count from the picture sides alone, written what LevelsToWrite keeps for a
// format and a wanted count; the rows show block formats stopping before a level whose side is no
// multiple of 4 (12 to 6, 20 to 10) while 32-bit keeps 20, 10 and 5.
void ZtexTest::levelCounts_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("allowed");  // GetNumOfMipMaps
    QTest::addColumn<int>("written");
    QTest::newRow("256x256") << 8 << 256 << 256 << 9 << 7 << 7;
    QTest::newRow("1024x512") << 10 << 1024 << 512 << 9 << 8 << 8;
    QTest::newRow("4x4 wants 9") << 10 << 4 << 4 << 9 << 1 << 1;
    // Asking for fewer levels than the sides allow caps the count at the request: 3 of a possible
    // 7.
    QTest::newRow("fewer wanted") << 10 << 256 << 256 << 3 << 7 << 3;
    QTest::newRow("12x12 16-bit: 12, 6") << 8 << 12 << 12 << 9 << 2 << 2;
    QTest::newRow("12x12 DXT1 stops at the 6-pixel level") << 10 << 12 << 12 << 9 << 2 << 1;
    QTest::newRow("20x20 DXT3 stops at 10") << 12 << 20 << 20 << 9 << 3 << 1;
    QTest::newRow("20x20 32-bit keeps 20, 10, 5") << 2 << 20 << 20 << 9 << 3 << 3;
    QTest::newRow("24x8 DXT1: 24x8, 12x4") << 10 << 24 << 8 << 9 << 2 << 2;
}

void ZtexTest::levelCounts()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, wanted);
    QTEST(GetNumOfMipMaps(width, height), "allowed");
    QTEST(LevelsToWrite(format, width, height, wanted), "written");
}

// Each row gives file bytes, the expected error, the number of levels filled in and the expected
// missing byte count; -1 in missing means it is not compared.
void ZtexTest::readerTable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("levels");
    QTest::addColumn<qint64>("missing");

    // One 8-byte DXT1 block, exactly the data a 4x4 DXT1 level needs.
    const QByteArray block = bytes({0, 0xF8, 0, 0xF8, 0x55, 0x55, 0x55, 0x55});
    // A level count of 0 in the header is read as one level.
    QTest::newRow("MipMaps 0 reads one level") << header(10, 4, 4, 0) + block << int(TexReadError::None) << 1
                                               << qint64(0);
    QTest::newRow("unknown format: levels of no bytes") << header(20, 64, 32, 2) << int(TexReadError::None) << 2
                                                        << qint64(0);
    // An 8x8 DXT1 level needs four blocks, 32 bytes; with only 8 present the read still succeeds
    // and reports 32 - 8 = 24 missing bytes.
    QTest::newRow("truncated") << header(10, 8, 8, 1) + block << int(TexReadError::None) << 1 << qint64(24);
    // Sides are checked before any size arithmetic: a width of 0xFFFFFFFF or a height of 16385
    // fails with Size, and more than 16 levels fails with Levels, each leaving no levels.
    QTest::newRow("width 0xFFFFFFFF") << header(10, 0xFFFFFFFFu, 4, 1) + block << int(TexReadError::Size) << 0
                                      << qint64(0);
    QTest::newRow("height 16385") << header(10, 4, 16385, 1) << int(TexReadError::Size) << 0 << qint64(0);
    QTest::newRow("17 levels") << header(10, 4, 4, 17) << int(TexReadError::Levels) << 0 << qint64(0);
    QTest::newRow("wrong signature") << header(10, 4, 4, 1, 0x12345678) + block << int(TexReadError::Signature) << 0
                                     << qint64(0);
    QTest::newRow("shorter than a header") << QByteArray("ZTEX", 4) << int(TexReadError::Short) << 0 << qint64(0);
    // A 16384-square 32-bit header claims gigabytes over 16 levels but holds none; the read must
    // succeed without allocating for them, which the check on held bytes below enforces.
    QTest::newRow("16384 square, header only: nothing allocated")
        << header(0, 16384, 16384, 16) << int(TexReadError::None) << 16 << qint64(-1);
}

void ZtexTest::readerTable()
{
    QFETCH(QByteArray, file);
    QFETCH(int, error);
    QFETCH(int, levels);
    QFETCH(qint64, missing);
    const TexRead r = ReadTex(file);
    QCOMPARE(int(r.Error), error);
    QCOMPARE(int(r.File.Levels.size()), levels);
    if (missing >= 0)
        QCOMPARE(r.MissingBytes, missing);
    // Whatever a row claims, no level may hold more bytes than its Size, and together they never
    // hold more than the file has after its header.
    qint64 held = 0;
    for (const TTexData& l : r.File.Levels) {
        QVERIFY(l.Data.size() <= l.Size);
        held += l.Data.size();
    }
    QVERIFY(held <= qMax<qint64>(0, file.size() - TexHeaderSize));
}

// Levels are stored smallest first in the file but handed out largest first, so Levels[0] is the
// 8x8 level taken from the last 256 bytes.
void ZtexTest::readerFillsLevelsSmallestFirst()
{
    // 8x8 32-bit with 2 levels: the 4x4 level (64 bytes) comes first.
    const QByteArray small(64, char(1));
    const QByteArray big(256, char(2));
    const TexRead r = ReadTex(header(2, 8, 8, 2) + small + big);
    QCOMPARE(int(r.Error), int(TexReadError::None));
    QCOMPARE(r.File.Levels[0].Width, 8);
    QCOMPARE(r.File.Levels[0].Data, big);
    QCOMPARE(r.File.Levels[1].Width, 4);
    QCOMPARE(r.File.Levels[1].Data, small);
}

// Each row gives a file whose first level may be cut short and the picture size that level must
// decode to.
void ZtexTest::cutLevelsAreDrawnAsFarAsTheirBytesReach_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("shown");
    const QByteArray white = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    const QByteArray grey(64, char(0x80));
    // DXT1 blocks fill left to right across a block row: one of the two blocks of an 8x4 level
    // shows 4x4, one full row of an 8x8 level shows 8x4, and a third block opens the next row,
    // giving the full 8x8.
    QTest::newRow("DXT1 8x4, one block of two") << header(10, 8, 4, 1) + white << QSize(4, 4);
    QTest::newRow("DXT1 8x8, one block row of two") << header(10, 8, 8, 1) + white + white << QSize(8, 4);
    QTest::newRow("DXT1 8x8, a row and a block") << header(10, 8, 8, 1) + white + white + white << QSize(8, 8);
    // Eight blocks of a 16384-wide DXT1 level cover 8 x 4 = 32 pixels of the first block row, so
    // only 32x4 is drawn.
    QTest::newRow("DXT1 16384 square, 8 blocks") << header(10, 16384, 16384, 1) + white.repeated(8) << QSize(32, 4);
    // Eight bytes are half a DXT3 block, no whole block, so the picture falls back to 1x1; a
    // header-only 16-bit level does the same.
    QTest::newRow("DXT3 16384 square, half a block") << header(12, 16384, 16384, 1) + white << QSize(1, 1);
    // Uncompressed formats are drawn pixel by pixel: 64 bytes of 32-bit data are 16 pixels in one
    // row; 64 bytes of 24-bit data are 21 pixels, one full row of 16 and 5 more, so 16x2.
    QTest::newRow("32-bit 16384 square, 16 pixels") << header(2, 16384, 16384, 1) + grey << QSize(16, 1);
    QTest::newRow("24-bit 16x16, 21 pixels") << header(5, 16, 16, 1) + grey << QSize(16, 2);
    QTest::newRow("16-bit 16384 square, header only") << header(8, 16384, 16384, 16) << QSize(1, 1);
    // The 768 palette bytes are passed over first; the 64 bytes after them are 64 one-byte pixels.
    QTest::newRow("palette 16384 square, 64 pixels") << header(9, 16384, 16384, 1) + QByteArray(768, '\0') + grey
                                                     << QSize(64, 1);
    // 64 bytes are four 16-byte DXT5 blocks, one row of 16x4.
    QTest::newRow("DXT5 16384 square, 4 blocks") << header(14, 16384, 16384, 1) + grey << QSize(16, 4);
    // A format with no decoder gets a blank picture shaped like the level but scaled down so its
    // longer side is BlankSide: 16384x8192 becomes BlankSide x BlankSide/2.
    QTest::newRow("unknown format 16384 square: blank, scaled down") << header(20, 16384, 8192, 1)
                                                                     << QSize(BlankSide, BlankSide / 2);
    QTest::newRow("whole 32-bit level") << header(2, 4, 4, 1) + grey << QSize(4, 4);
}

// A level cut short is drawn only where its bytes reach: a header claiming a huge level never
// makes a picture larger than the file's bytes can fill. What is there is decoded.
void ZtexTest::cutLevelsAreDrawnAsFarAsTheirBytesReach()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, shown);
    const TexRead r = ReadTex(file);
    QCOMPARE(int(r.Error), int(TexReadError::None));
    const TTexData& level0 = r.File.Levels[0];
    QCOMPARE(DecodedLevelSize(r.File.Info.Format, level0), shown);
    // DecodeOptions{false, 0} turns alpha reading off, so pixels keep their decoded colours.
    const QImage img = DecodeLevel(r.File.Info.Format, level0, DecodeOptions{false, 0});
    QCOMPARE(img.size(), shown);
    const int format = int(r.File.Info.Format);
    if (format == ZTEXFMT_DXT1 && !level0.Data.isEmpty()) {
        QCOMPARE(img.pixel(0, 0), qRgb(255, 255, 255));
        // With three DXT1 blocks of an 8x8 level, pixel (7, 7) lies in the absent fourth block and
        // must stay black; in every other DXT1 row the last pixel is inside a white block.
        QCOMPARE(img.pixel(shown.width() - 1, shown.height() - 1),
                 level0.Data.size() == 24 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));  // past the third block
    }
    if (format == ZTEXFMT_A8B8G8R8 || format == ZTEXFMT_R8G8B8)
        QCOMPARE(img.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    if (format == ZTEXFMT_R8G8B8)
        QCOMPARE(img.pixel(15, 1), qRgb(0, 0, 0));  // 21 pixels: the rest of row 1 is black
    // Every other level of the 16-level header is as bounded.
    for (const TTexData& l : r.File.Levels)
        QVERIFY(DecodeLevel(format, l, DecodeOptions{}).sizeInBytes() <= 32 * l.Data.size() + 4 * BlankSide * BlankSide);
}

void ZtexTest::paletteIsPassedOver()
{
    // A full palette of TexPaletteSize bytes followed by 4 pixel bytes reads with nothing missing
    // and exactly those 4 bytes in the level.
    const QByteArray palette(TexPaletteSize, char(7));
    const QByteArray pixels = bytes({1, 2, 3, 4});
    const TexRead r = ReadTex(header(9, 2, 2, 1) + palette + pixels);
    QCOMPARE(r.MissingBytes, qint64(0));
    QCOMPARE(r.File.Levels[0].Data, pixels);
    // Only a part of the palette: the missing bytes are counted.
    QCOMPARE(ReadTex(header(9, 2, 2, 1) + QByteArray(100, 'x')).MissingBytes, qint64(668 + 4));
}

void ZtexTest::pixelFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("pixel");
    QTest::addColumn<bool>("readAlpha");
    QTest::addColumn<uint>("expected");
    // Magenta is the key shown for a pixel whose alpha is 0 when alpha reading is on.
    const QRgb key = qRgb(255, 0, 255);
    QTest::newRow("0 B G R x") << 0 << bytes({10, 20, 30, 40}) << true << uint(qRgb(30, 20, 10));
    QTest::newRow("1 R G B x") << 1 << bytes({10, 20, 30, 0}) << true << uint(qRgb(10, 20, 30));
    QTest::newRow("2 B G R A") << 2 << bytes({10, 20, 30, 255}) << true << uint(qRgb(30, 20, 10));
    QTest::newRow("2 alpha 0 shows the key") << 2 << bytes({10, 20, 30, 0}) << true << uint(key);
    QTest::newRow("2 alpha 0, Read Alpha off") << 2 << bytes({10, 20, 30, 0}) << false << uint(qRgb(30, 20, 10));
    QTest::newRow("3 R G B x") << 3 << bytes({10, 20, 30, 0}) << true << uint(qRgb(10, 20, 30));
    QTest::newRow("4 B G R") << 4 << bytes({10, 20, 30}) << true << uint(qRgb(30, 20, 10));
    QTest::newRow("5 R G B") << 5 << bytes({10, 20, 30}) << true << uint(qRgb(10, 20, 30));
    // 0xF8C4: A 15, R 8, G 12, B 4; 4-bit channels widen by 17.
    QTest::newRow("6 A4R4G4B4") << 6 << bytes({0xC4, 0xF8}) << true << uint(qRgb(136, 204, 68));
    QTest::newRow("6 alpha 0 shows the key") << 6 << bytes({0xC4, 0x08}) << true << uint(key);
    QTest::newRow("7 A1R5G5B5 opaque red") << 7 << bytes({0x00, 0xFC}) << true << uint(qRgb(255, 0, 0));
    // In 1-5-5-5 a clear alpha bit shows black rather than the key, and with alpha reading off the
    // colour bits show through as red.
    QTest::newRow("7 alpha 0 is black") << 7 << bytes({0x00, 0x7C}) << true << uint(qRgb(0, 0, 0));
    QTest::newRow("7 alpha 0, Read Alpha off") << 7 << bytes({0x00, 0x7C}) << false << uint(qRgb(255, 0, 0));
    // 5- and 6-bit channels widen by repeating their top bits, so 31 becomes 255; in 0x8420, R 16
    // becomes 128 + 4 = 132 and G 33 becomes 132 + 2 = 134.
    QTest::newRow("8 white is 255, not 248") << 8 << bytes({0xFF, 0xFF}) << true << uint(qRgb(255, 255, 255));
    QTest::newRow("8 R5G6B5") << 8 << bytes({0x20, 0x84}) << true << uint(qRgb(132, 134, 0));
}

void ZtexTest::pixelFormats()
{
    QFETCH(int, format);
    QFETCH(QByteArray, pixel);
    QFETCH(bool, readAlpha);
    QFETCH(uint, expected);
    // The pixel at (1, 0) of a 2x1 level whose first pixel is zero.
    const QByteArray data = QByteArray(pixel.size(), '\0') + pixel;
    const QImage img = DecodeLevel(format, level(2, 1, data), DecodeOptions{readAlpha, qRgb(255, 0, 255)});
    QCOMPARE(img.size(), QSize(2, 1));
    QCOMPARE(uint(img.pixel(1, 0)), expected);
}

void ZtexTest::placeholderPatterns()
{
    // The palette format is drawn as a position pattern, red x mod 256 and green y, so pixel (299,
    // 1) has red 43 and green 1; the DXT5 pattern puts y in green and x in blue.
    const QImage p8 = DecodeLevel(9, level(300, 2, QByteArray(600, 'x')), DecodeOptions{});
    QCOMPARE(qRed(p8.pixel(299, 1)), 299 % 256);
    QCOMPARE(qGreen(p8.pixel(299, 1)), 1);
    const QImage dxt5 = DecodeLevel(14, level(8, 8, QByteArray(64, 'x')), DecodeOptions{});
    QCOMPARE(qGreen(dxt5.pixel(3, 5)), 5);
    QCOMPARE(qBlue(dxt5.pixel(3, 5)), 3);
    // An unknown format: a blank picture of the level's size.
    const QImage blank = DecodeLevel(20, level(64, 32, QByteArray()), DecodeOptions{});
    QCOMPARE(blank.size(), QSize(64, 32));
    QCOMPARE(blank.pixel(10, 10), qRgb(0, 0, 0));
    // A cut placeholder level shows only what its bytes would fill.
    QCOMPARE(DecodeLevel(9, level(300, 2, QByteArray(100, 'x')), DecodeOptions{}).size(), QSize(100, 1));
}

// QImageReader's allocation limit is in MiB: 1024 x 1024 x 4 bytes is exactly 4 MiB, allowed at a
// limit of 4 and refused with a null picture at 3.
void ZtexTest::levelsAboveThePictureLimitAreNotDrawn()
{
    // 512 KiB of DXT1 blocks are a picture of 1024 × 1024, 4 MiB: drawn up to a limit of 4 MiB,
    // refused above a limit of 3, before the picture is made.
    const int old = QImageReader::allocationLimit();
    const TTexData dxt = level(1024, 1024, QByteArray(1024 * 1024 / 2, char(0x55)));
    QImageReader::setAllocationLimit(4);
    QCOMPARE(DecodeLevel(ZTEXFMT_DXT1, dxt, DecodeOptions{}).size(), QSize(1024, 1024));
    QImageReader::setAllocationLimit(3);
    QVERIFY(DecodeLevel(ZTEXFMT_DXT1, dxt, DecodeOptions{}).isNull());
    // The previous limit is put back so later tests decode as before, and the last check shows the
    // level drawing again.
    QImageReader::setAllocationLimit(old);
    QCOMPARE(DecodeLevel(ZTEXFMT_DXT1, dxt, DecodeOptions{}).size(), QSize(1024, 1024));
}

void ZtexTest::dxt1ThreeColourBlock()
{
    // colour0 (black) < colour1 (white): three colours, index 2 the middle, index 3 transparent.
    const QByteArray block = bytes({0x00, 0x00, 0xFF, 0xFF, 0xE4, 0, 0, 0});  // row 0: 0, 1, 2, 3
    const QRgb key = qRgb(0, 255, 0);
    const QImage on = DecodeLevel(10, level(4, 4, block), DecodeOptions{true, key});
    QCOMPARE(on.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(on.pixel(1, 0), qRgb(255, 255, 255));
    QCOMPARE(on.pixel(2, 0), qRgb(127, 127, 127));
    QCOMPARE(on.pixel(3, 0), key);
    const QImage off = DecodeLevel(10, level(4, 4, block), DecodeOptions{false, key});
    // With alpha reading off, index 3 of a three-colour block is black rather than the key.
    QCOMPARE(off.pixel(3, 0), qRgb(0, 0, 0));
}

void ZtexTest::dxt3ReadAlpha()
{
    // Pixel 0 has alpha 0, the others 15; the colour part is plain white.
    QByteArray block = bytes({0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    block += bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    const QRgb key = qRgb(255, 0, 255);
    QCOMPARE(DecodeLevel(12, level(4, 4, block), DecodeOptions{true, key}).pixel(0, 0), key);
    QCOMPARE(DecodeLevel(12, level(4, 4, block), DecodeOptions{false, key}).pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(DecodeLevel(12, level(4, 4, block), DecodeOptions{true, key}).pixel(1, 0), qRgb(255, 255, 255));
}

void ZtexTest::goldenFourByFourRed()
{
    // A 4x4 picture allows only one level, so asking for 9 still writes one.
    EncodeOptions o;
    o.Format = ZTEXFMT_DXT1;
    o.LevelsWanted = 9;
    const TexWrite w = WriteTex(filled(4, 4, qRgb(255, 0, 0)), o);
    QCOMPARE(int(w.Error), int(TexWriteError::None));
    QCOMPARE(w.Levels, 1);
    // 44 bytes are the 36-byte header and one 8-byte DXT1 block; the ninth header word is the
    // average colour, 0xFFFF0000 for solid red, and the block's endpoints are both 0xF800.
    const QByteArray golden = QByteArray::fromHex("5a54455800000000"
                                                  "0a00000004000000"
                                                  "0400000001000000"
                                                  "0400000004000000"
                                                  "0000ffff"
                                                  "00f800f855555555");
    QCOMPARE(w.Bytes.size(), 44);
    QCOMPARE(w.Bytes.toHex(), golden.toHex());
}

void ZtexTest::r5g6b5LayoutAndSampling()
{
    EncodeOptions o;
    o.Format = ZTEXFMT_R5G6B5;
    o.LevelsWanted = 3;
    const QImage picture = ramp(256, 256);
    const TexWrite w = WriteTex(picture, o);
    QCOMPARE(w.Levels, 3);
    // Three 16-bit levels after the 36-byte header: 64x64, 128x128 and 256x256 at two bytes a
    // pixel; the header word at byte 20 is the level count.
    QCOMPARE(w.Bytes.size(), 36 + 64 * 64 * 2 + 128 * 128 * 2 + 256 * 256 * 2);
    const auto* p = reinterpret_cast<const uchar*>(w.Bytes.constData());
    QCOMPARE(qFromLittleEndian<quint32>(p + 20), 3u);

    // Levels 64x64, 128x128, 256x256 in that order; level pixel (x, y) of a level with step s
    // is source pixel (s·x + s/2, s·y + s/2).
    qint64 offset = 36;
    for (int side : {64, 128, 256}) {
        const int step = 256 / side;
        for (int y = 0; y < side; y += 7) {
            for (int x = 0; x < side; x += 5) {
                // Each level samples rather than averages the source: the centre of each step x
                // step cell, at step 4, 2 and 1.
                const QRgb src = picture.pixel(step * x + step / 2, step * y + step / 2);
                const quint16 stored = qFromLittleEndian<quint16>(p + offset + 2 * (qint64(y) * side + x));
                QCOMPARE(stored, pack565(qRed(src), qGreen(src), qBlue(src)));
            }
        }
        offset += qint64(side) * side * 2;
    }
    // The 64x64 level samples (2 + 4x, 2 + 4y).
    const quint16 first = qFromLittleEndian<quint16>(p + 36 + 2 * (1 * 64 + 3));
    // Pixel (3, 1) of the 64x64 level samples source (2 + 12, 2 + 4) = (14, 6), whose ramp colour
    // is (14, 6, 20).
    QCOMPARE(first, pack565(2 + 4 * 3, 2 + 4 * 1, (14 + 6) & 255));
}

void ZtexTest::uncompressedAlphaColour()
{
    QImage img = filled(4, 4, qRgb(10, 20, 30));
    img.setPixel(1, 0, qRgb(255, 0, 255));
    EncodeOptions o;
    o.Format = ZTEXFMT_A8B8G8R8;
    o.AlphaColourOn = true;
    o.AlphaColour = qRgb(255, 0, 255);
    const QByteArray file = WriteTex(img, o).Bytes;
    // With the alpha colour on, the 32-bit writer stores B, G, R, A; the key-coloured pixel keeps
    // its colour bytes but gets alpha 0.
    QCOMPARE(file.mid(36, 8), bytes({30, 20, 10, 255, 255, 0, 255, 0}));
    o.Format = ZTEXFMT_A4R4G4B4;
    const QByteArray file6 = WriteTex(img, o).Bytes;
    // (10, 20, 30) opaque: 0xF011; the key colour: alpha 0 -> 0x0F0F.
    QCOMPARE(file6.mid(36, 4), bytes({0x11, 0xF0, 0x0F, 0x0F}));
    o.AlphaColourOn = false;
    // With the alpha colour off, the same key pixel is written opaque, 0xFF0F.
    QCOMPARE(WriteTex(img, o).Bytes.mid(38, 2), bytes({0x0F, 0xFF}));
}

void ZtexTest::writerRefusesSidesNotMultipleOf4()
{
    EncodeOptions o;
    // Default options are used; a side that is no multiple of 4 fails with no bytes, a null
    // picture fails with NoPicture, and DXT5, which has no writer, fails with Format.
    QCOMPARE(int(WriteTex(filled(30, 32, qRgb(1, 2, 3)), o).Error), int(TexWriteError::NotMultipleOf4));
    QCOMPARE(int(WriteTex(filled(32, 30, qRgb(1, 2, 3)), o).Error), int(TexWriteError::NotMultipleOf4));
    QVERIFY(WriteTex(filled(30, 32, qRgb(1, 2, 3)), o).Bytes.isEmpty());
    QCOMPARE(int(WriteTex(QImage(), o).Error), int(TexWriteError::NoPicture));
    o.Format = ZTEXFMT_DXT5;
    QCOMPARE(int(WriteTex(filled(4, 4, 0), o).Error), int(TexWriteError::Format));
}

// The reader refuses sides above 16384: the writer never writes such a file.
void ZtexTest::writerRefusesWhatTheReaderRefuses()
{
    EncodeOptions o;
    for (int f : TexWritableFormats) {
        o.Format = f;
        // 16388 is the first multiple of 4 above 16384, so the too-large check is reached instead
        // of the multiple-of-4 one.
        for (const QSize s : {QSize(16388, 4), QSize(4, 16388)}) {
            const TexWrite w = WriteTex(filled(s.width(), s.height(), qRgb(1, 2, 3)), o);
            QCOMPARE(int(w.Error), int(TexWriteError::TooLarge));
            QVERIFY(w.Bytes.isEmpty());
        }
        // 16384 itself is allowed, and the file written at that edge must read back without error.
        const TexWrite edge = WriteTex(filled(16384, 4, qRgb(1, 2, 3)), o);
        QCOMPARE(int(edge.Error), int(TexWriteError::None));
        QCOMPARE(int(ReadTex(edge.Bytes).Error), int(TexReadError::None));
    }
}

void ZtexTest::writerAndReaderAgree_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("size");
    for (int f : TexWritableFormats) {
        // The sizes include sides that halve to non-multiples of 4 (12x20, 20x20, 36x8), so each
        // format's level count is exercised, and 256x64 gives several levels.
        for (const QSize s : {QSize(4, 4), QSize(12, 20), QSize(256, 64), QSize(20, 20), QSize(36, 8)})
            QTest::addRow("f%d %dx%d", f, s.width(), s.height()) << f << s;
    }
}

void ZtexTest::writerAndReaderAgree()
{
    QFETCH(int, format);
    QFETCH(QSize, size);
    EncodeOptions o;
    o.Format = format;
    o.LevelsWanted = 9;
    const QImage picture = ramp(size.width(), size.height());
    const TexWrite w = WriteTex(picture, o);
    QCOMPARE(int(w.Error), int(TexWriteError::None));
    const TexRead r = ReadTex(w.Bytes);
    QCOMPARE(int(r.Error), int(TexReadError::None));
    QCOMPARE(r.MissingBytes, qint64(0));
    QCOMPARE(int(r.File.Levels.size()), w.Levels);
    // The header plus every level's Size must equal the file length: the writer's layout and the
    // reader's size table agree byte for byte.
    qint64 total = TexHeaderSize;
    for (const TTexData& l : r.File.Levels)
        total += l.Size;
    QCOMPARE(total, qint64(w.Bytes.size()));  // nothing left over, nothing missing
    // Level 0 of the uncompressed formats decodes back to the picture within its precision.
    if (FormatInfo(format).BlockBytes == 0) {
        const QImage back = DecodeLevel(format, r.File.Levels[0], DecodeOptions{false, 0});
        // A8B8G8R8 must come back exact; 4-bit channels may differ by one step, 17, and every
        // other uncompressed format by 8, which covers its 5- and 6-bit channels.
        const int tolerance = format == ZTEXFMT_A8B8G8R8 ? 0 : format == ZTEXFMT_A4R4G4B4 ? 17 : 8;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = picture.pixel(x, y), b = back.pixel(x, y);
                QVERIFY(qAbs(qRed(a) - qRed(b)) <= tolerance);
                QVERIFY(qAbs(qGreen(a) - qGreen(b)) <= tolerance);
                QVERIFY(qAbs(qBlue(a) - qBlue(b)) <= tolerance);
            }
        }
    }
}

void ZtexTest::averageColour()
{
    // The game's layout: 0xFFRRGGBB of the whole-number means.
    QImage img = filled(2, 2, qRgb(0, 0, 0));
    img.setPixel(0, 0, qRgb(255, 4, 9));
    img.setPixel(1, 1, qRgb(1, 4, 0));
    // The whole-number means of the four pixels are (255 + 1) / 4 = 64, (4 + 4) / 4 = 2 and 9 / 4
    // = 2, packed as 0xFFRRGGBB.
    QCOMPARE(GetAvgColor(img), 0xFF400202u);  // means 64, 2, 2
    // 65536 white pixels give channel sums of 16711680, which must still average to exactly 255.
    QCOMPARE(GetAvgColor(filled(8192, 8, qRgb(255, 255, 255))), 0xFFFFFFFFu);

    // A picture whose means are those of a game texture (R 68, G 58, B 60) carries the value
    // that texture stores, in every written format.
    QImage game = filled(8, 8, qRgb(68, 58, 60));
    // The two changed pixels shift each channel by equal and opposite amounts, so the means stay
    // 68, 58, 60, that is 0x44, 0x3A, 0x3C.
    game.setPixel(0, 0, qRgb(68 + 63, 58 - 50, 60 + 1));
    game.setPixel(7, 7, qRgb(68 - 63, 58 + 50, 60 - 1));
    for (int f : TexWritableFormats) {
        EncodeOptions o;
        o.Format = f;
        const TexWrite w = WriteTex(game, o);
        QCOMPARE(ReadTex(w.Bytes).File.Info.AvgColor, 0xff443a3cu);
        // The average is stored little-endian in the ninth header word, bytes 32 to 35.
        QCOMPARE(w.Bytes.mid(32, 4), bytes({0x3c, 0x3a, 0x44, 0xff}));
    }
}

void ZtexTest::dumpLines()
{
    const QByteArray block = bytes({0, 0xF8, 0, 0xF8, 0x55, 0x55, 0x55, 0x55});
    const TexRead r = ReadTex(header(10, 4, 4, 1) + block);
    // The dump opens with two empty lines, then file, format, level count and the first level's
    // sides, then two more empty lines.
    const QStringList lines = TexDumpLines(QStringLiteral("/x/red.tex"), 10, r.File.Levels);
    QCOMPARE(lines.mid(0, 9), (QStringList{"", "", "File: /x/red.tex", "TEX Format: 10", "MipMapCount: 1",
                                           "Width: 4", "Height: 4", "", ""}));
    // Each level follows as its number from 1, sides and byte count, then its data bytes as
    // unsigned decimals, each followed by a space.
    QCOMPARE(lines.mid(9), (QStringList{"MipMap 1:", "Width: 4", "Height: 4", "Data Length: 8 bytes", "", "Data:",
                                        "0 248 0 248 85 85 85 85 ", ""}));
}

QTEST_GUILESS_MAIN(ZtexTest)
#include "tst_ztex.moc"
