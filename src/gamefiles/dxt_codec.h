#pragma once
// The block codec of DXT1 and DXT3 textures and the 16-bit pixel packings of the TEX
// formats. The encoder is deliberately simple and fast: the block's end points are the
// per-channel maximum and minimum, each pixel takes the nearest of the four colours by
// the sum of channel distances. The decoder follows the usual rules of the graphics cards
// (and so of the game): 5- and 6-bit channels are widened by repeating their top bits,
// and a DXT1 block whose first end point is not greater than the second has three colours
// and a transparent index 3.

#include <QtGlobal>
#include <QRgb>

namespace vx::ztex {

// A colour with whole-number channels 0..255.
struct TRGBInt {
    int R = 0;
    int G = 0;
    int B = 0;
    friend bool operator==(const TRGBInt&, const TRGBInt&) = default;
};

// A 16-bit pixel unpacked: index 0 alpha, 1 red, 2 green, 3 blue.
struct TFourBytes {
    quint8 Bytes[4] = {0, 0, 0, 0};
};

// A 16-bit pixel packed: index 0 the low byte, 1 the high byte.
struct TTwoBytes {
    quint8 Bytes[2] = {0, 0};
};

// Kinds of the 16-bit packings.
enum Kind16 : int {
    Kind16R5G6B5 = 0,    // format 8
    Kind16A1R5G5B5 = 1,  // format 7 (read only)
    Kind16A4R4G4B4 = 2,  // format 6
    Kind16Endpoint = 3,  // DXT end points: R5G6B5
};

// Unpacks the 16-bit value B1·256 + B2 (B1 the high byte).
TFourBytes GetBytes(int Kind, quint8 B1, quint8 B2);
// Packs a colour; kind 1 is not written and gives 0.
TTwoBytes ColorToBytes(int Kind, quint8 R, quint8 G, quint8 B, quint8 A);

// |R1 - R2| + |G1 - G2| + |B1 - B2|.
int GetColorDifference(const TRGBInt& A, const TRGBInt& B);
// Index of the nearest of Colours (max, min, 2:1 mix, 1:2 mix): 0 only when strictly nearer
// than 1, then 2 and 3 only when strictly nearer than the best so far.
int GetClosestColor(const TRGBInt& Pixel, const TRGBInt Colours[4]);

// Encodes one 4×4 block. Pixels in row order; AlphaFlags (0 or 15 each) are used by DXT3
// only. Writes 8 bytes (DXT1) or 16 bytes (DXT3) to Out.
void EncodeDxtBlock(const QRgb Pixels[16], const quint8 AlphaFlags[16], bool Dxt3, uchar* Out);

// Decodes one block into 16 colours in row order. Transparent[k] is set for a DXT1 pixel of
// index 3 in a three-colour block; Alpha[k] is the 4-bit alpha of a DXT3 pixel (15 for DXT1).
struct DecodedBlock {
    QRgb Colours[16];
    quint8 Alpha[16];
    bool Transparent[16];
};
void DecodeDxtBlock(const uchar* Block, bool Dxt3, DecodedBlock& Out);

}  // namespace vx::ztex
