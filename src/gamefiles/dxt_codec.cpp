/*
 * Converts between 16-bit packed pixels and 8-bit channels, and encodes and decodes single 4×4
 * DXT1 and DXT3 blocks. The encoder builds a four-entry colour table from the block's per-channel
 * maximum and minimum, then writes the optional DXT3 alpha half, the two R5G6B5 end points and the
 * 2-bit indices. The decoder reads the same layout back. Both pack channels by their top bits and
 * widen them with the helpers below, so a value that is packed and unpacked keeps only those bits:
 * red 200 packs to 25 and reads back as 206.
 */
#include "gamefiles/dxt_codec.h"

#include <cstdlib>

namespace vx::ztex {

namespace {

// Repeats the top bits into the low ones so the full range maps onto 0..255: widen5(31) = 248 | 7
// = 255, widen6(63) = 252 | 3 = 255, widen4(15) = 255, and 0 stays 0.
inline int widen5(int v) { return (v << 3) | (v >> 2); }
inline int widen6(int v) { return (v << 2) | (v >> 4); }
inline int widen4(int v) { return v * 17; }

// Each field sits above the next, so a colour whose every channel is at least another's packs to a
// value at least as large; in EncodeDxtBlock c0 is therefore never below c1.
inline quint16 pack565(int r, int g, int b) { return quint16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

inline QRgb unpack565(quint16 v) { return qRgb(widen5(v >> 11), widen6((v >> 5) & 63), widen5(v & 31)); }

}  // namespace

TFourBytes GetBytes(int Kind, quint8 B1, quint8 B2)
{
    // B1 is the high byte: B1 = 0xF8 and B2 = 0x00 give v = 0xF800, a red field of 31, so
    // Kind16R5G6B5 yields {0, 255, 0, 0}.
    const int v = (int(B1) << 8) | B2;
    TFourBytes out;
    switch (Kind) {
    case Kind16R5G6B5:
    case Kind16Endpoint:
        out.Bytes[0] = 0;
        out.Bytes[1] = quint8(widen5(v >> 11));
        out.Bytes[2] = quint8(widen6((v >> 5) & 63));
        out.Bytes[3] = quint8(widen5(v & 31));
        break;
    case Kind16A1R5G5B5:
        out.Bytes[0] = (v >> 15) ? 255 : 0;
        out.Bytes[1] = quint8(widen5((v >> 10) & 31));
        out.Bytes[2] = quint8(widen5((v >> 5) & 31));
        out.Bytes[3] = quint8(widen5(v & 31));
        break;
    case Kind16A4R4G4B4:
        out.Bytes[0] = quint8(widen4(v >> 12));
        out.Bytes[1] = quint8(widen4((v >> 8) & 15));
        out.Bytes[2] = quint8(widen4((v >> 4) & 15));
        out.Bytes[3] = quint8(widen4(v & 15));
        break;
    // An unknown kind leaves all four bytes 0.
    default: break;
    }
    return out;
}

TTwoBytes ColorToBytes(int Kind, quint8 R, quint8 G, quint8 B, quint8 A)
{
    int v = 0;
    switch (Kind) {
    case Kind16R5G6B5:
    case Kind16Endpoint: v = pack565(R, G, B); break;
    // Each channel keeps its top four bits: A = 255, R = 128, G = B = 0 give 0xF800.
    case Kind16A4R4G4B4: v = ((A >> 4) << 12) | ((R >> 4) << 8) | ((G >> 4) << 4) | (B >> 4); break;
    default: break;
    }
    TTwoBytes out;
    // Low byte first, the reverse of GetBytes' argument order, so GetBytes(k, Bytes[1], Bytes[0])
    // reads the value back.
    out.Bytes[0] = quint8(v & 0xFF);
    out.Bytes[1] = quint8(v >> 8);
    return out;
}

int GetColorDifference(const TRGBInt& A, const TRGBInt& B)
{
    return std::abs(A.R - B.R) + std::abs(A.G - B.G) + std::abs(A.B - B.B);
}

int GetClosestColor(const TRGBInt& Pixel, const TRGBInt Colours[4])
{
    const int d0 = GetColorDifference(Pixel, Colours[0]);
    const int d1 = GetColorDifference(Pixel, Colours[1]);
    int best = d0 < d1 ? 0 : 1;
    int bestDistance = d0 < d1 ? d0 : d1;
    const int d2 = GetColorDifference(Pixel, Colours[2]);
    if (d2 < bestDistance) {
        best = 2;
        bestDistance = d2;
    }
    if (GetColorDifference(Pixel, Colours[3]) < bestDistance)
        best = 3;
    return best;
}

void EncodeDxtBlock(const QRgb Pixels[16], const quint8 AlphaFlags[16], bool Dxt3, uchar* Out)
{
    int maxR = 0, maxG = 0, maxB = 0, minR = 255, minG = 255, minB = 255;
    for (int k = 0; k < 16; ++k) {
        const QRgb p = Pixels[k];
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        maxR = r > maxR ? r : maxR;
        maxG = g > maxG ? g : maxG;
        maxB = b > maxB ? b : maxB;
        minR = r < minR ? r : minR;
        minG = g < minG ? g : minG;
        minB = b < minB ? b : minB;
    }
    // Same order as the decoder's four-colour table: 0 the maximum, 1 the minimum, 2 two parts
    // maximum to one part minimum, 3 the reverse; the mixes are taken from the 8-bit channels, not
    // from the packed end points.
    const TRGBInt colours[4] = {{maxR, maxG, maxB},
                                {minR, minG, minB},
                                {(2 * maxR + minR) / 3, (2 * maxG + minG) / 3, (2 * maxB + minB) / 3},
                                {(maxR + 2 * minR) / 3, (maxG + 2 * minG) / 3, (maxB + 2 * minB) / 3}};

    // DXT3 writes its 8 alpha bytes first, two pixels per byte with the earlier pixel in the low
    // nibble, and the colour half follows at Out + 8.
    if (Dxt3) {
        for (int m = 0; m < 8; ++m)
            Out[m] = uchar((AlphaFlags[2 * m] & 15) | ((AlphaFlags[2 * m + 1] & 15) << 4));
        Out += 8;
    }

    const quint16 c0 = pack565(maxR, maxG, maxB);
    const quint16 c1 = pack565(minR, minG, minB);
    Out[0] = uchar(c0 & 0xFF);
    Out[1] = uchar(c0 >> 8);
    Out[2] = uchar(c1 & 0xFF);
    Out[3] = uchar(c1 >> 8);

    // Equal end points put a DXT1 block into its three-colour mode, where index 3 is
    // transparent black: every pixel then takes index 1, which is the block's one colour.
    if (!Dxt3 && c0 == c1) {
        Out[4] = Out[5] = Out[6] = Out[7] = 0x55;
        return;
    }
    // Row j goes to byte 4 + j with pixel i at bits 2i, which DecodeDxtBlock reads as bits 2k of
    // one little-endian word, with k = 4j + i.
    for (int j = 0; j < 4; ++j) {
        int byte = 0;
        for (int i = 0; i < 4; ++i) {
            const QRgb p = Pixels[4 * j + i];
            byte |= GetClosestColor(TRGBInt{qRed(p), qGreen(p), qBlue(p)}, colours) << (2 * i);
        }
        Out[4 + j] = uchar(byte);
    }
}

void DecodeDxtBlock(const uchar* Block, bool Dxt3, DecodedBlock& Out)
{
    // In DXT3 the colour half follows the 8 alpha bytes.
    const uchar* colour = Dxt3 ? Block + 8 : Block;
    const quint16 c0 = quint16(colour[0] | (colour[1] << 8));
    const quint16 c1 = quint16(colour[2] | (colour[3] << 8));
    const QRgb a = unpack565(c0);
    const QRgb b = unpack565(c1);
    // A DXT3 block is always read with four colours, whatever the order of its end points.
    const bool threeColours = !Dxt3 && c0 <= c1;
    QRgb table[4];
    table[0] = a;
    table[1] = b;
    if (threeColours) {
        table[2] = qRgb((qRed(a) + qRed(b)) / 2, (qGreen(a) + qGreen(b)) / 2, (qBlue(a) + qBlue(b)) / 2);
        table[3] = qRgb(0, 0, 0);
    } else {
        table[2] = qRgb((2 * qRed(a) + qRed(b)) / 3, (2 * qGreen(a) + qGreen(b)) / 3, (2 * qBlue(a) + qBlue(b)) / 3);
        table[3] = qRgb((qRed(a) + 2 * qRed(b)) / 3, (qGreen(a) + 2 * qGreen(b)) / 3, (qBlue(a) + 2 * qBlue(b)) / 3);
    }
    const quint32 indices = quint32(colour[4]) | (quint32(colour[5]) << 8) | (quint32(colour[6]) << 16) |
                            (quint32(colour[7]) << 24);
    for (int k = 0; k < 16; ++k) {
        const int index = int((indices >> (2 * k)) & 3);
        Out.Colours[k] = table[index];
        Out.Transparent[k] = threeColours && index == 3;
        // The alpha nibble of pixel k sits in byte k/2, in the low nibble for even k, so pixel 3
        // reads the high nibble of byte 1.
        Out.Alpha[k] = Dxt3 ? quint8((Block[k / 2] >> (4 * (k & 1))) & 15) : quint8(15);
    }
}

}  // namespace vx::ztex
