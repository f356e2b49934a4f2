#pragma once
// ZTEX textures (.TEX), the game's texture files: a 36-byte header, a 256-colour palette for
// the palette format, then the mip levels, the smallest first and the full-size level last.
// Reading checks every size against the file; decoding draws a level into a QImage; writing
// turns a picture into a file of one of five formats with up to nine levels, each level
// point-sampled from the picture.

#include "gamefiles/dxt_codec.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx::ztex {

enum TTexFormat : int {
    ZTEXFMT_B8G8R8A8 = 0,
    ZTEXFMT_R8G8B8A8 = 1,
    ZTEXFMT_A8B8G8R8 = 2,
    ZTEXFMT_A8R8G8B8 = 3,
    ZTEXFMT_B8G8R8 = 4,
    ZTEXFMT_R8G8B8 = 5,
    ZTEXFMT_A4R4G4B4 = 6,
    ZTEXFMT_A1R5G5B5 = 7,
    ZTEXFMT_R5G6B5 = 8,
    ZTEXFMT_P8 = 9,
    ZTEXFMT_DXT1 = 10,
    ZTEXFMT_DXT2 = 11,
    ZTEXFMT_DXT3 = 12,
    ZTEXFMT_DXT4 = 13,
    ZTEXFMT_DXT5 = 14,
    ZTEXFMT_COUNT = 15,  // stands for every other number
};

// How a format stores its pixels: the one table every reader, decoder and writer uses.
struct TexFormatInfo {
    int BytesPerPixel;  // 0 for block formats and unknown ones
    int BlockBytes;     // bytes of a 4×4 block, 0 for pixel formats
    // Byte offsets of red, green, blue and alpha within a pixel of a 3- or 4-byte format
    // (-1: not stored or not used).
    int R, G, B, A;
    int Kind16;    // packing of a 16-bit format (Kind16...), -1 otherwise
    bool Decoded;  // drawn from its bytes (the others show a placeholder or nothing)
    bool Written;  // the writer can produce it
};

// 0..14 map to themselves, every other number (negative ones too) to ZTEXFMT_COUNT.
TTexFormat IntToTexFormat(qint64 Value);
const TexFormatInfo& FormatInfo(qint64 Format);

constexpr quint32 TexSignature = 0x5845545A;  // "ZTEX"
constexpr int TexHeaderSize = 36;
constexpr int TexPaletteSize = 768;
constexpr quint32 TexMaxSide = 16384;
constexpr int TexMaxLevels = 16;

// The formats the writer offers, in the order of the converter's format list.
constexpr int TexWritableFormats[5] = {ZTEXFMT_A8B8G8R8, ZTEXFMT_A4R4G4B4, ZTEXFMT_R5G6B5, ZTEXFMT_DXT1,
                                       ZTEXFMT_DXT3};

struct TMipMapSize {
    qint32 Width = 0;
    qint32 Height = 0;
    qint64 Size = 0;  // bytes
};
// Size of level Level: the sides halve (down to 1) once per level; block formats count at
// least one block a side.
TMipMapSize GetMipMapSize(qint64 Format, quint32 Width, quint32 Height, int Level);

// How many levels a picture allows: per side, how often it can be halved while above 3; the
// smaller count (256×256: 7, 4×4: 1).
int GetNumOfMipMaps(int Width, int Height);

struct TTexInfo {
    quint32 Format = 0;
    quint32 Width = 0;
    quint32 Height = 0;
    quint32 MipMaps = 0;
    quint32 RefWidth = 0;
    quint32 RefHeight = 0;
    quint32 AvgColor = 0;
};

// One mip level. Size is the level's byte size; Data holds the bytes the file had for it,
// which are fewer than Size only when the file was cut short (the rest reads as zero).
struct TTexData {
    qint32 Width = 0;
    qint32 Height = 0;
    qint64 Size = 0;
    QByteArray Data;
};

struct TexFile {
    quint32 Version = 0;
    TTexInfo Info;
    QList<TTexData> Levels;  // index = mip level, 0 the full size
};

enum class TexReadError {
    None,
    Short,      // not even a header
    Signature,  // not a ZTEX file
    Size,       // width or height above TexMaxSide
    Levels,     // more than TexMaxLevels levels
};

struct TexRead {
    TexReadError Error = TexReadError::None;
    TexFile File;
    qint64 MissingBytes = 0;  // bytes the header promised that the file lacks
};

TexRead ReadTex(const QByteArray& Bytes);

struct DecodeOptions {
    bool ReadAlpha = true;             // transparent pixels take ReadAlphaColour
    QRgb ReadAlphaColour = 0xFFFF00FF;
};

// The size of the picture DecodeLevel draws for a level. A whole level is drawn at its size.
// A level cut short is drawn only as far as its bytes reach: the rows (block rows) they
// start, or, when they do not fill one row, the pixels of the first row they hold; a level
// without any byte is 1×1. So a header that claims a huge level costs no more memory than
// the bytes the file has. A format that stores nothing (an unknown number) is drawn blank
// at the level's size, scaled down to at most BlankSide a side.
constexpr int BlankSide = 256;
QSize DecodedLevelSize(qint64 Format, const TTexData& Level);

// Draws a level into a picture of DecodedLevelSize (RGB32). Null, with nothing allocated, when
// that size is above the converter's picture limit (pictures::PictureWithinLimit).
QImage DecodeLevel(qint64 Format, const TTexData& Level, const DecodeOptions& Options);

struct EncodeOptions {
    int Format = ZTEXFMT_DXT1;  // one of TexWritableFormats
    int LevelsWanted = 1;
    bool AlphaColourOn = false;  // pixels of AlphaColour become transparent
    QRgb AlphaColour = 0xFFFF00FF;
};

enum class TexWriteError {
    None,
    NoPicture,
    NotMultipleOf4,
    TooLarge,  // wider or higher than TexMaxSide: no reader would take the file
    Format,    // not a format the writer produces
};

struct TexWrite {
    TexWriteError Error = TexWriteError::None;
    QByteArray Bytes;
    int Levels = 0;
};

// Levels written for a picture: the wanted number, at most GetNumOfMipMaps; block formats
// stop before the first level whose side is not a multiple of 4.
int LevelsToWrite(int Format, int Width, int Height, int Wanted);

// Average colour of a picture as the game's textures store it: 0xFFRRGGBB of the
// per-channel means (whole-number division).
quint32 GetAvgColor(const QImage& Picture);

TexWrite WriteTex(const QImage& Picture, const EncodeOptions& Options);

// Encodes a DXT level of LevelWidth × LevelHeight (multiples of 4), point-sampled from
// Picture (RGB32), into Out (LevelWidth·LevelHeight/2 bytes for DXT1, twice that for DXT3).
void EncodeDxtLevel(const QImage& Picture, int LevelWidth, int LevelHeight, bool Dxt3, const EncodeOptions& Options,
                    uchar* Out);

// The text dump of a TEX file: header values, then each level with its bytes in decimal.
QStringList TexDumpLines(const QString& FileNamePath, qint64 Format, const QList<TTexData>& Levels);

}  // namespace vx::ztex
