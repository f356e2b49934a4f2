// The DXT block codec: the encoder's end points, distances and tie order, and agreement with
// an independent decoder (libsquish) in both directions.

#include "gamefiles/dxt_codec.h"

#include <QtTest>

#include <random>

#ifdef VX_HAVE_SQUISH
#include <squish.h>
#endif

using namespace vx::ztex;

namespace {

// One 4x4 block as the encoder takes it: sixteen pixels in row order and a flag per pixel; the
// tests use 15 for opaque and 0 for transparent, and in DXT3 the flag becomes that pixel's alpha
// nibble.
struct Block16 {
    QRgb Pixels[16];
    quint8 Flags[16];
};

// Puts the listed pixels first and fills the rest with one colour, all flags 15; the list must
// hold at most 16 pixels, since nothing stops k running past the array.
Block16 blockOf(std::initializer_list<QRgb> first, QRgb rest)
{
    Block16 b;
    int k = 0;
    for (QRgb p : first)
        b.Pixels[k++] = p;
    for (; k < 16; ++k)
        b.Pixels[k] = rest;
    for (quint8& f : b.Flags)
        f = 15;
    return b;
}

// Reads pixel k's 2-bit index from the 8-byte colour half: bytes 4 to 7 hold one row each, lowest
// bits first, so k = 5 is byte 5 shifted right by 2.
int indexOf(const uchar* colourPart, int k) { return (colourPart[4 + k / 4] >> (2 * (k % 4))) & 3; }

// Blocks of the kinds that matter: flat, two-tone, gradients, noise, near-flat dark areas.
QList<Block16> sampleBlocks()
{
    // A fixed seed makes the 400 blocks (80 of each kind) the same on every run, so a failing
    // block number can be found again.
    std::mt19937 rng(20140822);
    std::uniform_int_distribution<int> any(0, 255);
    QList<Block16> blocks;
    for (int n = 0; n < 400; ++n) {
        Block16 b;
        const int kind = n % 5;
        const int base = any(rng);
        for (int k = 0; k < 16; ++k) {
            int r = 0, g = 0, bl = 0;
            switch (kind) {
            case 0: r = base; g = base / 2; bl = 255 - base; break;                            // flat
            case 1: r = g = bl = (k % 2) ? base : 255 - base; break;                           // two tones
            case 2: r = (k * 17) & 255; g = (base + k * 5) & 255; bl = (k % 4) * 60; break;   // gradient
            case 3: r = any(rng); g = any(rng); bl = any(rng); break;                          // noise
            case 4: r = base % 7; g = base % 3; bl = (base + k) % 6; break;                   // dark, nearly flat
            }
            b.Pixels[k] = qRgb(r, g, bl);
            // About 40 in 256 pixels get flag 0, so the DXT1 comparisons below meet transparent
            // pixels.
            b.Flags[k] = any(rng) < 40 ? 0 : 15;
        }
        blocks.append(b);
    }
    return blocks;
}

}  // namespace

// QtTest runs the slots in this order; tieOrder runs once for each row that tieOrder_data adds.
class DxtCodecTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sixteenBitPacking();
    void tieOrder_data();
    void tieOrder();
    void endPointsAndTieBreakInABlock();
    void flatBlockAllIndicesOne();
    void dxt1EqualEndPointsHaveNoTransparentIndex();
    void dxt3AlphaBytes();
    void ourBlocksDecodeAlikeInLibsquish();
    void libsquishBlocksDecodeAlikeInOurs();
};

void DxtCodecTest::sixteenBitPacking()
{
    // R5G6B5 red is 0xF800, stored low byte first.
    const TTwoBytes red = ColorToBytes(Kind16R5G6B5, 255, 0, 0, 0);
    QCOMPARE(red.Bytes[0], quint8(0x00));
    QCOMPARE(red.Bytes[1], quint8(0xF8));
    // Truncation: 7 -> 0 in 5 bits, 3 -> 0 in 6 bits.
    const TTwoBytes dark = ColorToBytes(Kind16Endpoint, 7, 3, 7, 0);
    QCOMPARE(dark.Bytes[0] | (dark.Bytes[1] << 8), 0);
    const TTwoBytes argb = ColorToBytes(Kind16A4R4G4B4, 0x10, 0x20, 0x30, 0xF0);
    // Each 8-bit channel keeps its top nibble: alpha 0xF0, red 0x10, green 0x20 and blue 0x30 give
    // F, 1, 2 and 3.
    QCOMPARE(argb.Bytes[0] | (argb.Bytes[1] << 8), 0xF123);
    QCOMPARE(ColorToBytes(Kind16A1R5G5B5, 255, 255, 255, 255).Bytes[1], quint8(0));
    // Widening repeats the top bits: 31 -> 255, 16 -> 132, 63 -> 255.
    const TFourBytes w = GetBytes(Kind16R5G6B5, 0xFF, 0xFF);
    QCOMPARE(int(w.Bytes[1]), 255);
    QCOMPARE(int(w.Bytes[2]), 255);
    // The 132 is 16 widened to eight bits: (16 << 3) | (16 >> 2) = 128 + 4.
    QCOMPARE(int(GetBytes(Kind16R5G6B5, 0x80, 0x00).Bytes[1]), 132);
}

void DxtCodecTest::tieOrder_data()
{
    // Each row gives a red value and the index GetClosestColor must return: 0 max, 1 min, 2 c2, 3
    // c3.
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("expected");
    // Colours: max (6,0,0), min (0,0,0), c2 (4,0,0), c3 (2,0,0).
    QTest::newRow("exactly max") << 6 << 0;
    QTest::newRow("nearer max than min, tie with c2 stays 0") << 5 << 0;
    QTest::newRow("c2") << 4 << 2;
    QTest::newRow("tie c2/c3 goes to c2") << 3 << 2;
    QTest::newRow("c3") << 2 << 3;
    QTest::newRow("tie c3/min stays min") << 1 << 1;
    QTest::newRow("exactly min") << 0 << 1;
}

void DxtCodecTest::tieOrder()
{
    QFETCH(int, r);
    const TRGBInt colours[4] = {{6, 0, 0}, {0, 0, 0}, {4, 0, 0}, {2, 0, 0}};
    // The rows and the wide case together require ties to go to the first nearest colour in the
    // order min, max, c2, c3.
    QTEST(GetClosestColor(TRGBInt{r, 0, 0}, colours), "expected");
    // Equally near max and min: min.
    const TRGBInt wide[4] = {{10, 0, 0}, {0, 0, 0}, {200, 0, 0}, {200, 0, 0}};
    QCOMPARE(GetClosestColor(TRGBInt{5, 0, 0}, wide), 1);
    // The distance is the sum of absolute channel differences: 3 + 2 + 0 = 5.
    QCOMPARE(GetColorDifference(TRGBInt{1, 2, 3}, TRGBInt{4, 0, 3}), 5);
}

void DxtCodecTest::endPointsAndTieBreakInABlock()
{
    // DXT3 keeps the computed indices even when the end points quantise alike.
    const Block16 b = blockOf({qRgb(0, 0, 0), qRgb(6, 0, 0), qRgb(5, 0, 0), qRgb(3, 0, 0)}, qRgb(0, 0, 0));
    uchar out[16];
    EncodeDxtBlock(b.Pixels, b.Flags, true, out);
    // A DXT3 block is 8 alpha bytes followed by the 8 colour bytes.
    const uchar* colour = out + 8;
    QCOMPARE(indexOf(colour, 0), 1);  // min
    QCOMPARE(indexOf(colour, 1), 0);  // max
    QCOMPARE(indexOf(colour, 2), 0);  // (5,0,0): as near max as c2
    QCOMPARE(indexOf(colour, 3), 2);  // (3,0,0): as near c2 as c3
    // End points are the per-channel max and min, truncated.
    const Block16 spread = blockOf({qRgb(200, 10, 0), qRgb(8, 100, 50)}, qRgb(100, 50, 25));
    EncodeDxtBlock(spread.Pixels, spread.Flags, false, out);
    // The first end point takes the largest of each channel, even from different pixels: (25 <<
    // 11) | (25 << 5) | 6 = 52006.
    QCOMPARE(out[0] | (out[1] << 8), ((200 >> 3) << 11) | ((100 >> 2) << 5) | (50 >> 3));
    QCOMPARE(out[2] | (out[3] << 8), ((8 >> 3) << 11) | ((10 >> 2) << 5) | (0 >> 3));
}

void DxtCodecTest::flatBlockAllIndicesOne()
{
    for (bool dxt3 : {false, true}) {
        const Block16 b = blockOf({}, qRgb(90, 160, 33));
        uchar out[16];
        EncodeDxtBlock(b.Pixels, b.Flags, dxt3, out);
        const uchar* colour = dxt3 ? out + 8 : out;
        // Both end points are equal and 0x55 is 01 in every 2-bit field, so all sixteen pixels
        // take index 1, in DXT1 and in DXT3 alike.
        QCOMPARE(colour[0] | (colour[1] << 8), colour[2] | (colour[3] << 8));
        for (int j = 4; j < 8; ++j)
            QCOMPARE(int(colour[j]), 0x55);
    }
}

void DxtCodecTest::dxt1EqualEndPointsHaveNoTransparentIndex()
{
    // (0,0,0)..(6,0,0) quantise to the same end point: a DXT1 block then has three colours
    // and a transparent index 3, so every pixel must take index 1.
    const Block16 b = blockOf({qRgb(0, 0, 0), qRgb(6, 0, 0), qRgb(5, 0, 0), qRgb(3, 0, 0), qRgb(2, 0, 0)},
                              qRgb(1, 0, 0));
    uchar out[8];
    // Every red value here is below 8, so both end points truncate to 0.
    EncodeDxtBlock(b.Pixels, b.Flags, false, out);
    for (int j = 4; j < 8; ++j)
        QCOMPARE(int(out[j]), 0x55);
    DecodedBlock d;
    // Decoding must give all sixteen pixels opaque black, as a second check on the index bytes.
    DecodeDxtBlock(out, false, d);
    for (int k = 0; k < 16; ++k) {
        QVERIFY(!d.Transparent[k]);
        QCOMPARE(d.Colours[k], qRgb(0, 0, 0));
    }
}

void DxtCodecTest::dxt3AlphaBytes()
{
    Block16 b = blockOf({}, qRgb(1, 2, 3));
    b.Flags[0] = 0;
    b.Flags[3] = 0;
    b.Flags[15] = 0;
    uchar out[16];
    EncodeDxtBlock(b.Pixels, b.Flags, true, out);
    // Alpha is two pixels per byte, the lower pixel in the low nibble: pixels 0 and 1 give 0xF0,
    // pixels 2 and 3 give 0x0F, and pixels 14 and 15 give 0x0F.
    QCOMPARE(int(out[0]), 0xF0);
    QCOMPARE(int(out[1]), 0x0F);
    QCOMPARE(int(out[7]), 0x0F);
    for (int m = 2; m < 7; ++m)
        QCOMPARE(int(out[m]), 0xFF);
    DecodedBlock d;
    DecodeDxtBlock(out, true, d);
    QCOMPARE(int(d.Alpha[0]), 0);
    QCOMPARE(int(d.Alpha[1]), 15);
    QCOMPARE(int(d.Alpha[15]), 0);
}

void DxtCodecTest::ourBlocksDecodeAlikeInLibsquish()
{
#ifndef VX_HAVE_SQUISH
    // Without libsquish the test is reported as skipped, not failed.
    QSKIP("libsquish is not installed (scripts/install-deps.sh installs it)");
#else
    for (bool dxt3 : {false, true}) {
        int n = 0;
        for (const Block16& b : sampleBlocks()) {
            uchar block[16];
            EncodeDxtBlock(b.Pixels, b.Flags, dxt3, block);
            squish::u8 rgba[64];
            // The same bytes go to both decoders, and each pixel's colour must match exactly.
            squish::Decompress(rgba, block, dxt3 ? squish::kDxt3 : squish::kDxt1);
            DecodedBlock ours;
            DecodeDxtBlock(block, dxt3, ours);
            for (int k = 0; k < 16; ++k) {
                const QRgb c = ours.Colours[k];
                QVERIFY2(rgba[4 * k] == qRed(c) && rgba[4 * k + 1] == qGreen(c) && rgba[4 * k + 2] == qBlue(c),
                         qPrintable(QStringLiteral("block %1 pixel %2").arg(n).arg(k)));
                if (dxt3) {
                    // Our alpha is 0 to 15; multiplying by 17 maps 15 to 255, the 8-bit alpha the
                    // other decoder gives.
                    QCOMPARE(int(rgba[4 * k + 3]), ours.Alpha[k] * 17);
                } else {
                    // Our DXT1 blocks are never transparent anywhere.
                    QCOMPARE(int(rgba[4 * k + 3]), 255);
                    QVERIFY(!ours.Transparent[k]);
                }
            }
            ++n;
        }
    }
#endif
}

void DxtCodecTest::libsquishBlocksDecodeAlikeInOurs()
{
#ifndef VX_HAVE_SQUISH
    QSKIP("libsquish is not installed (scripts/install-deps.sh installs it)");
#else
    // Both of libsquish's colour fits are run, because they can choose different end points and
    // index patterns for the same pixels.
    const int fits[] = {squish::kColourRangeFit, squish::kColourClusterFit};
    for (int fit : fits) {
        for (int kind : {int(squish::kDxt1), int(squish::kDxt3)}) {
            int transparentSeen = 0;
            for (const Block16& b : sampleBlocks()) {
                squish::u8 rgba[64];
                for (int k = 0; k < 16; ++k) {
                    rgba[4 * k] = squish::u8(qRed(b.Pixels[k]));
                    rgba[4 * k + 1] = squish::u8(qGreen(b.Pixels[k]));
                    rgba[4 * k + 2] = squish::u8(qBlue(b.Pixels[k]));
                    // Alpha 0 lets libsquish use DXT1's three-colour mode, in which index 3 is
                    // transparent.
                    rgba[4 * k + 3] = b.Flags[k] ? 255 : 0;  // DXT1: three-colour blocks with transparency
                }
                uchar block[16];
                squish::Compress(rgba, block, kind | fit);
                squish::u8 back[64];
                squish::Decompress(back, block, kind);
                DecodedBlock ours;
                const bool dxt3 = kind == squish::kDxt3;
                DecodeDxtBlock(block, dxt3, ours);
                for (int k = 0; k < 16; ++k) {
                    // A pixel the other decoder shows as transparent must also be transparent in
                    // ours; its colour is not compared.
                    if (!dxt3 && back[4 * k + 3] == 0) {
                        QVERIFY(ours.Transparent[k]);
                        ++transparentSeen;
                        continue;
                    }
                    QVERIFY(!ours.Transparent[k]);
                    const QRgb c = ours.Colours[k];
                    QCOMPARE(int(back[4 * k]), qRed(c));
                    QCOMPARE(int(back[4 * k + 1]), qGreen(c));
                    QCOMPARE(int(back[4 * k + 2]), qBlue(c));
                    if (dxt3)
                        QCOMPARE(int(back[4 * k + 3]), ours.Alpha[k] * 17);
                }
            }
            if (kind == squish::kDxt1)
                QVERIFY(transparentSeen > 0);  // the three-colour mode was exercised
        }
    }
#endif
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(DxtCodecTest)
#include "tst_dxt_codec.moc"
