/*
 * Reads, draws, writes and dumps ZTEX textures. The one Formats table, reached through
 * IntToTexFormat, gives each format's layout. GetMipMapSize turns that layout into each level's
 * sides and byte count, and ReadTex, DecodedLevelSize, LevelsToWrite and WriteTex all size levels
 * through it, so reader and writer agree. Files hold levels smallest first: ReadTex reads them in
 * that order into Levels[index], and WriteTex emits them the same way. Decoding sizes its picture
 * from the bytes a level really holds. Writing point-samples every level from one RGB32 copy of
 * the picture, with DXT levels going through EncodeDxtLevel and the block codec.
 */
#include "gamefiles/ztex.h"

#include "gamefiles/picture_files.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace vx::ztex {

namespace {

// Index = format number; the last row stands for every unknown number.
constexpr TexFormatInfo Formats[16] = {
    {4, 0, 2, 1, 0, -1, -1, true, false},              // 0 B8G8R8A8: B, G, R, unused
    {4, 0, 0, 1, 2, -1, -1, true, false},              // 1 R8G8B8A8: R, G, B, unused
    {4, 0, 2, 1, 0, 3, -1, true, true},                // 2 A8B8G8R8: B, G, R, A
    {4, 0, 0, 1, 2, -1, -1, true, false},              // 3 A8R8G8B8: R, G, B, unused
    {3, 0, 2, 1, 0, -1, -1, true, false},              // 4 B8G8R8
    {3, 0, 0, 1, 2, -1, -1, true, false},              // 5 R8G8B8
    {2, 0, -1, -1, -1, -1, Kind16A4R4G4B4, true, true},  // 6 A4R4G4B4
    {2, 0, -1, -1, -1, -1, Kind16A1R5G5B5, true, false}, // 7 A1R5G5B5
    {2, 0, -1, -1, -1, -1, Kind16R5G6B5, true, true},    // 8 R5G6B5
    {1, 0, -1, -1, -1, -1, -1, false, false},          // 9 P8: placeholder
    {0, 8, -1, -1, -1, -1, -1, true, true},            // 10 DXT1
    {0, 16, -1, -1, -1, -1, -1, false, false},         // 11 DXT2: placeholder
    {0, 16, -1, -1, -1, -1, -1, true, true},           // 12 DXT3
    {0, 16, -1, -1, -1, -1, -1, false, false},         // 13 DXT4: placeholder
    {0, 16, -1, -1, -1, -1, -1, false, false},         // 14 DXT5: placeholder
    {0, 0, -1, -1, -1, -1, -1, false, false},          // anything else
};

// Callers must leave four readable bytes at p; ReadTex ensures this by rejecting anything shorter
// than the header first.
quint32 readU32(const uchar* p) { return qFromLittleEndian<quint32>(p); }

// The inverse of readU32, so a header written here reads back field for field.
void appendU32(QByteArray& out, quint32 v)
{
    uchar b[4];
    qToLittleEndian(v, b);
    out.append(reinterpret_cast<const char*>(b), 4);
}

// The alpha byte is masked off, so 0x00FF00FF and 0xFFFF00FF both match a key of 0xFFFF00FF; with
// the key off nothing matches.
inline bool isAlphaKey(QRgb p, const EncodeOptions& o)
{
    return o.AlphaColourOn && ((p ^ o.AlphaColour) & 0x00FFFFFF) == 0;
}

}  // namespace

// Value 15 and above, and every negative number, land on ZTEXFMT_COUNT. That is index 15, the
// table's last row, whose zero sizes give every level 0 bytes and which is neither decoded nor
// written.
TTexFormat IntToTexFormat(qint64 Value)
{
    return Value >= 0 && Value <= 14 ? TTexFormat(Value) : ZTEXFMT_COUNT;
}

// Every qint64 indexes a row, because out-of-range numbers map to the last one.
const TexFormatInfo& FormatInfo(qint64 Format) { return Formats[IntToTexFormat(Format)]; }

// DXT1 (8-byte blocks) 256×256 at level 2 halves twice to 64×64: 16·16 blocks·8 = 2048 bytes.
// R5G6B5 10×6 at level 3 goes 10→5→2→1 and 6→3→1→1, giving 1×1 and 2 bytes.
TMipMapSize GetMipMapSize(qint64 Format, quint32 Width, quint32 Height, int Level)
{
    // A side of 0 counts as 1. The 64-bit values keep the products below from overflowing for any
    // 32-bit side.
    qint64 w = std::max<qint64>(1, Width);
    qint64 h = std::max<qint64>(1, Height);
    // A side stays at 1 while the other keeps halving: 8×2 at level 2 is 2×1.
    for (int n = 0; n < Level; ++n) {
        if (w > 1)
            w /= 2;
        if (h > 1)
            h /= 2;
    }
    const TexFormatInfo& f = FormatInfo(Format);
    TMipMapSize s;
    // Only the reported sides are capped to qint32; Size is computed from the uncapped values.
    s.Width = qint32(std::min<qint64>(w, std::numeric_limits<qint32>::max()));
    s.Height = qint32(std::min<qint64>(h, std::numeric_limits<qint32>::max()));
    // Unknown formats have neither count, so their Size stays 0. Because blocks count at least one
    // a side, a 2×1 DXT1 level still takes one 8-byte block.
    if (f.BytesPerPixel > 0)
        s.Size = w * h * f.BytesPerPixel;
    else if (f.BlockBytes > 0)
        s.Size = std::max<qint64>(1, w / 4) * std::max<qint64>(1, h / 4) * f.BlockBytes;
    return s;
}

// The levels a picture allows, counting for each side how often it halves while still above 3.
int GetNumOfMipMaps(int Width, int Height)
{
    const auto count = [](int v) {
        int n = 0;
        // 256 halves to 128, 64, 32, 16, 8, 4, 2, giving 7. 4 gives 1. A side of 3 or less gives
        // 0.
        while (v > 3) {
            ++n;
            v /= 2;
        }
        return n;
    };
    // The smaller side limits the count: 256×16 gives min(7, 3) = 3.
    return std::min(count(Width), count(Height));
}

// ---------------------------------------------------------------------------------------
// Reading

TexRead ReadTex(const QByteArray& Bytes)
{
    TexRead r;
    // Checked before any header read, so the fixed offsets below stay inside the bytes.
    if (Bytes.size() < TexHeaderSize) {
        r.Error = TexReadError::Short;
        return r;
    }
    const auto* p = reinterpret_cast<const uchar*>(Bytes.constData());
    if (readU32(p) != TexSignature) {
        r.Error = TexReadError::Signature;
        return r;
    }
    TexFile& f = r.File;
    // Header fields are eight 32-bit values after the signature, at 4-byte steps up to byte 35.
    f.Version = readU32(p + 4);
    f.Info.Format = readU32(p + 8);
    f.Info.Width = readU32(p + 12);
    f.Info.Height = readU32(p + 16);
    f.Info.MipMaps = readU32(p + 20);
    f.Info.RefWidth = readU32(p + 24);
    f.Info.RefHeight = readU32(p + 28);
    f.Info.AvgColor = readU32(p + 32);
    // Sides and level count are bounded before any level size is computed, so every product in
    // GetMipMapSize stays far below 64-bit limits.
    if (f.Info.Width > TexMaxSide || f.Info.Height > TexMaxSide) {
        r.Error = TexReadError::Size;
        return r;
    }
    if (f.Info.MipMaps > quint32(TexMaxLevels)) {
        r.Error = TexReadError::Levels;
        return r;
    }

    const qint64 fileSize = Bytes.size();
    qint64 pos = TexHeaderSize;
    // If the file ends inside the palette, only the bytes present are skipped and the rest counts
    // as missing.
    if (IntToTexFormat(f.Info.Format) == ZTEXFMT_P8) {
        // The palette is not used for drawing; it only has to be passed over.
        const qint64 present = std::min<qint64>(TexPaletteSize, fileSize - pos);
        r.MissingBytes += TexPaletteSize - present;
        pos += present;
    }

    // A header that claims 0 levels still reads one level.
    const int count = std::max<int>(1, int(f.Info.MipMaps));
    f.Levels.resize(count);
    // Level n lands at Levels[n], so index 0 is the full size even though it is read last. For
    // 64×64 R8G8B8 with 3 levels the file gives 768 bytes for 16×16, then 3072 for 32×32, then
    // 12288 for 64×64.
    for (int n = count - 1; n >= 0; --n) {  // the smallest level comes first
        const TMipMapSize s = GetMipMapSize(f.Info.Format, f.Info.Width, f.Info.Height, n);
        TTexData& level = f.Levels[n];
        level.Width = s.Width;
        level.Height = s.Height;
        level.Size = s.Size;
        // Takes what remains, at most the level's size and never below 0. Once the file runs out,
        // the larger levels get short or empty Data and their shortfall adds to MissingBytes.
        // Bytes after the last level are ignored.
        const qint64 present = std::clamp<qint64>(fileSize - pos, 0, s.Size);
        if (present > 0)
            level.Data = Bytes.mid(pos, present);
        r.MissingBytes += s.Size - present;
        pos += present;
    }
    return r;
}

// ---------------------------------------------------------------------------------------
// Decoding

QSize DecodedLevelSize(qint64 Format, const TTexData& Level)
{
    const int w = std::max(1, Level.Width);
    const int h = std::max(1, Level.Height);
    const TexFormatInfo& f = FormatInfo(Format);
    // Formats that store nothing are drawn blank at their size, scaled down: 1024×512 has side
    // 1024 > 256, so it becomes 256×128.
    if (f.BytesPerPixel == 0 && f.BlockBytes == 0) {
        const int side = std::max(w, h);
        if (side <= BlankSide)
            return QSize(w, h);
        return QSize(int(std::max<qint64>(1, qint64(w) * BlankSide / side)),
                     int(std::max<qint64>(1, qint64(h) * BlankSide / side)));
    }
    // Whether the level is whole is judged by its own size, not by what a header said.
    const qint64 held = Level.Data.size();
    // A level whose bytes cover its full size is drawn whole.
    if (held >= GetMipMapSize(Format, quint32(w), quint32(h), 0).Size)
        return QSize(w, h);
    // Units the bytes hold, and units in a row: pixels, or blocks four rows high.
    const qint64 units = f.BytesPerPixel > 0 ? held / f.BytesPerPixel : held / f.BlockBytes;
    const int unitSide = f.BytesPerPixel > 0 ? 1 : 4;
    const qint64 perRow = (w + unitSide - 1) / unitSide;
    // Fewer bytes than one pixel or one block give a 1×1 picture.
    if (units <= 0)
        return QSize(1, 1);
    if (units < perRow)
        return QSize(int(std::min<qint64>(w, units * unitSide)), std::min(h, unitSide));
    return QSize(w, int(std::min<qint64>(h, (units + perRow - 1) / perRow * unitSide)));
}

QImage DecodeLevel(qint64 Format, const TTexData& Level, const DecodeOptions& Options)
{
    // Rows and block rows follow the level's own width; only the part that the picture
    // holds is drawn.
    const int w = std::max(1, Level.Width);
    // The size is checked before the QImage is made, so a refused level allocates nothing.
    const QSize shown = DecodedLevelSize(Format, Level);
    if (!vx::pictures::PictureWithinLimit(shown))
        return {};
    const int sw = shown.width();
    const int sh = shown.height();
    QImage img(sw, sh, QImage::Format_RGB32);
    // A failed allocation returns the null image.
    if (img.isNull())
        return img;
    // Black stays wherever the bytes run out, and is all that an unknown format shows.
    img.fill(Qt::black);

    const TTexFormat format = IntToTexFormat(Format);
    const TexFormatInfo& f = Formats[format];
    const auto* d = reinterpret_cast<const uchar*>(Level.Data.constData());
    const qint64 size = Level.Data.size();
    // The key colour is forced opaque to match the RGB32 pixels around it.
    const QRgb alphaColour = Options.ReadAlphaColour | 0xFF000000;

    if (f.Decoded && f.BytesPerPixel > 0) {
        const int bpp = f.BytesPerPixel;
        for (int y = 0; y < sh; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // Rows start at multiples of the level's own width w, not the shown width, so a
            // picture cut to fewer columns still reads each row at its true offset.
            qint64 p = qint64(y) * w * bpp;
            // A row stops where a whole pixel no longer fits in the data; the rest stays black.
            for (int x = 0; x < sw && p + bpp <= size; ++x, p += bpp) {
                // 3- and 4-byte formats place channels by the table's offsets. Only a format with
                // an alpha offset can turn a pixel into the key colour.
                if (f.Kind16 < 0) {
                    if (Options.ReadAlpha && f.A >= 0 && d[p + f.A] == 0)
                        line[x] = alphaColour;
                    else
                        line[x] = qRgb(d[p + f.R], d[p + f.G], d[p + f.B]);
                    continue;
                }
                // The pixel's two bytes go to GetBytes high byte first. Here Bytes[0] is tested as
                // alpha and Bytes[1..3] are drawn as red, green and blue.
                const TFourBytes c = GetBytes(f.Kind16, d[p + 1], d[p]);
                if (Options.ReadAlpha && c.Bytes[0] == 0 && f.Kind16 == Kind16A1R5G5B5)
                    line[x] = qRgb(0, 0, 0);
                else if (Options.ReadAlpha && c.Bytes[0] == 0 && f.Kind16 == Kind16A4R4G4B4)
                    line[x] = alphaColour;
                else
                    line[x] = qRgb(c.Bytes[1], c.Bytes[2], c.Bytes[3]);
            }
        }
        return img;
    }

    // A running counter over all pixels makes the pattern. P8 and the three DXT placeholders swap
    // the counter and x between red and blue, so the two kinds look different.
    if (format == ZTEXFMT_P8 || format == ZTEXFMT_DXT2 || format == ZTEXFMT_DXT4 || format == ZTEXFMT_DXT5) {
        // No decoder for these: a pattern shows the level's size and that it is there.
        quint32 counter = 0;
        for (int y = 0; y < sh; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < sw; ++x, ++counter) {
                if (format == ZTEXFMT_P8)
                    line[x] = qRgb(x & 0xFF, y & 0xFF, counter & 0xFF);
                else
                    line[x] = qRgb(counter & 0xFF, y & 0xFF, x & 0xFF);
            }
        }
        return img;
    }

    if (format == ZTEXFMT_DXT1 || format == ZTEXFMT_DXT3) {
        const bool dxt3 = format == ZTEXFMT_DXT3;
        // Only whole blocks are drawn; a trailing partial block is dropped.
        const qint64 blocks = size / f.BlockBytes;
        int bx = 0, by = 0;
        DecodedBlock block;
        // Blocks are read in file order. Those beyond the shown width are skipped without decoding
        // but still advance bx, so the next row starts at the right block.
        for (qint64 n = 0; n < blocks; ++n) {
            if (bx * 4 < sw) {
                DecodeDxtBlock(d + n * f.BlockBytes, dxt3, block);
                for (int j = 0; j < 4; ++j) {
                    const int y = by * 4 + j;
                    if (y >= sh)
                        break;
                    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                    for (int i = 0; i < 4; ++i) {
                        const int x = bx * 4 + i;
                        if (x >= sw)
                            break;
                        const int k = j * 4 + i;
                        // Pixels the block marks transparent take the key colour, or black when
                        // alpha is not read. In DXT3 a zero alpha value also gives the key colour.
                        if (block.Transparent[k])
                            line[x] = Options.ReadAlpha ? alphaColour : qRgb(0, 0, 0);
                        else if (dxt3 && Options.ReadAlpha && block.Alpha[k] == 0)
                            line[x] = alphaColour;
                        else
                            line[x] = block.Colours[k];
                    }
                }
            }
            // A block row holds ceil(w/4) blocks: with w = 10, blocks 0 to 2 fill a row, since 3·4
            // ≥ 10.
            if (++bx * 4 >= w) {
                bx = 0;
                if (++by * 4 >= sh)
                    break;  // the blocks cover what is shown
            }
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------
// Writing

int LevelsToWrite(int Format, int Width, int Height, int Wanted)
{
    // Wanted below 1 counts as 1. DXT1 24×24 wanting 5 is first capped to GetNumOfMipMaps = 3,
    // then 24 and 12 pass and 6 fails, giving 2. WriteTex's multiple-of-4 check means level 0
    // always passes.
    int n = std::min(GetNumOfMipMaps(Width, Height), std::max(1, Wanted));
    if (FormatInfo(Format).BlockBytes > 0) {
        int ok = 0;
        while (ok < n) {
            const TMipMapSize s = GetMipMapSize(Format, quint32(Width), quint32(Height), ok);
            if (s.Width % 4 != 0 || s.Height % 4 != 0)
                break;
            ++ok;
        }
        n = ok;
    }
    return n;
}

quint32 GetAvgColor(const QImage& Picture)
{
    // Any other format is converted to RGB32 first; alpha never enters the sums.
    const QImage img = Picture.format() == QImage::Format_RGB32 || Picture.format() == QImage::Format_ARGB32
                           ? Picture
                           : Picture.convertToFormat(QImage::Format_RGB32);
    const qint64 count = qint64(img.width()) * img.height();
    // An empty picture averages to 0.
    if (count <= 0)
        return 0;
    // 64-bit sums hold the largest picture allowed, 16384²·255, with room to spare.
    quint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
        }
    }
    // Division truncates: two pixels with red 255 and 0 give red 127.
    return 0xFF000000u | quint32(r / count) << 16 | quint32(g / count) << 8 | quint32(b / count);
}

void EncodeDxtLevel(const QImage& Picture, int LevelWidth, int LevelHeight, bool Dxt3, const EncodeOptions& Options,
                    uchar* Out)
{
    // The sampling step is picture side over level side. A 64-wide picture at a 16-wide level
    // steps by 4 and samples columns 2, 6, 10, and so on.
    const int sx = Picture.width() / LevelWidth;
    const int sy = Picture.height() / LevelHeight;
    const int blockBytes = Dxt3 ? 16 : 8;
    QRgb pixels[16];
    quint8 flags[16];
    const QRgb* rows[4];
    int columns[16];
    // The four source rows of a block row are fetched once and shared by every block in it.
    for (int by = 0; by < LevelHeight / 4; ++by) {
        for (int j = 0; j < 4; ++j)
            rows[j] = reinterpret_cast<const QRgb*>(Picture.constScanLine((by * 4 + j) * sy + sy / 2));
        for (int bx = 0; bx < LevelWidth / 4; ++bx) {
            for (int i = 0; i < 4; ++i)
                columns[i] = (bx * 4 + i) * sx + sx / 2;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    const QRgb p = rows[j][columns[i]];
                    pixels[j * 4 + i] = p;
                    // Key-coloured pixels get flag 0 and all others 15 for EncodeDxtBlock.
                    flags[j * 4 + i] = isAlphaKey(p, Options) ? 0 : 15;
                }
            }
            EncodeDxtBlock(pixels, flags, Dxt3, Out);
            // Blocks are written row after row, the order DecodeLevel reads them back.
            Out += blockBytes;
        }
    }
}

TexWrite WriteTex(const QImage& Picture, const EncodeOptions& Options)
{
    TexWrite w;
    // The checks run in this order, so a picture failing several reports the first.
    if (Picture.isNull() || Picture.width() <= 0 || Picture.height() <= 0) {
        w.Error = TexWriteError::NoPicture;
        return w;
    }
    if (quint32(Picture.width()) > TexMaxSide || quint32(Picture.height()) > TexMaxSide) {
        w.Error = TexWriteError::TooLarge;
        return w;
    }
    // Multiples of 4 give level 0 whole blocks and at least one level from GetNumOfMipMaps.
    if (Picture.width() % 4 != 0 || Picture.height() % 4 != 0) {
        w.Error = TexWriteError::NotMultipleOf4;
        return w;
    }
    const TexFormatInfo& f = FormatInfo(Options.Format);
    // An unknown number maps to the last table row, whose Written is false, so it fails here too.
    if (!f.Written) {
        w.Error = TexWriteError::Format;
        return w;
    }
    // Both sampling paths read QRgb scanlines, so the picture is brought to RGB32 once.
    const QImage img = Picture.format() == QImage::Format_RGB32 ? Picture
                                                                 : Picture.convertToFormat(QImage::Format_RGB32);
    const int width = img.width();
    const int height = img.height();
    const int levels = LevelsToWrite(Options.Format, width, height, Options.LevelsWanted);

    // The exact output size is reserved so the buffer grows only once.
    qint64 total = TexHeaderSize;
    for (int n = 0; n < levels; ++n)
        total += GetMipMapSize(Options.Format, quint32(width), quint32(height), n).Size;
    QByteArray out;
    out.reserve(total);
    // Fields follow the order ReadTex reads: signature, version 0, format, sides, level count,
    // sides again as RefWidth and RefHeight, then the average colour. That is 9·4 = 36 bytes, the
    // header size.
    appendU32(out, TexSignature);
    appendU32(out, 0);
    appendU32(out, quint32(Options.Format));
    appendU32(out, quint32(width));
    appendU32(out, quint32(height));
    appendU32(out, quint32(levels));
    appendU32(out, quint32(width));
    appendU32(out, quint32(height));
    appendU32(out, GetAvgColor(img));

    // Smallest level first, as ReadTex expects.
    for (int n = levels - 1; n >= 0; --n) {
        const TMipMapSize s = GetMipMapSize(Options.Format, quint32(width), quint32(height), n);
        const qint64 start = out.size();
        // Each level is filled in place and takes exactly s.Size bytes. Block levels fill it
        // because LevelsToWrite kept their sides multiples of 4.
        out.resize(start + s.Size);
        auto* dst = reinterpret_cast<uchar*>(out.data()) + start;
        if (f.BlockBytes > 0) {
            EncodeDxtLevel(img, s.Width, s.Height, Options.Format == ZTEXFMT_DXT3, Options, dst);
            continue;
        }
        // Odd sides work too: a 12-wide picture at a 3-wide level steps by 4 and samples 2, 6, 10.
        // At level 0 the step is 1 and each pixel is taken as is.
        const int sx = width / s.Width;
        const int sy = height / s.Height;
        for (int y = 0; y < s.Height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y * sy + sy / 2));
            for (int x = 0; x < s.Width; ++x) {
                const QRgb p = line[x * sx + sx / 2];
                const quint8 r = quint8(qRed(p)), g = quint8(qGreen(p)), b = quint8(qBlue(p));
                // Alpha is 0 for key pixels and 255 otherwise; it is stored only where the format
                // keeps it.
                const quint8 a = isAlphaKey(p, Options) ? 0 : 255;
                if (f.Kind16 >= 0) {
                    const TTwoBytes two = ColorToBytes(f.Kind16, r, g, b, a);
                    *dst++ = two.Bytes[0];
                    *dst++ = two.Bytes[1];
                } else {
                    // Channel positions come from the table; for A8B8G8R8 that means blue, green,
                    // red, alpha at bytes 0 to 3.
                    dst[f.R] = r;
                    dst[f.G] = g;
                    dst[f.B] = b;
                    if (f.A >= 0)
                        dst[f.A] = a;
                    dst += f.BytesPerPixel;
                }
            }
        }
    }
    w.Bytes = out;
    // Levels is the count actually written, which may be fewer than wanted.
    w.Levels = levels;
    return w;
}

// ---------------------------------------------------------------------------------------
// Text dump

QStringList TexDumpLines(const QString& FileNamePath, qint64 Format, const QList<TTexData>& Levels)
{
    QStringList lines;
    // Header lines take their sides from the first entry, the full size when Levels come from
    // ReadTex; an empty list prints 0.
    const int width = Levels.isEmpty() ? 0 : Levels.first().Width;
    const int height = Levels.isEmpty() ? 0 : Levels.first().Height;
    lines << QString() << QString();
    lines << QStringLiteral("File: ") + FileNamePath;
    lines << QStringLiteral("TEX Format: ") + QString::number(Format);
    lines << QStringLiteral("MipMapCount: ") + QString::number(Levels.size());
    lines << QStringLiteral("Width: ") + QString::number(width);
    lines << QStringLiteral("Height: ") + QString::number(height);
    lines << QString() << QString();
    // Levels are numbered from 1 in list order.
    for (int n = 0; n < Levels.size(); ++n) {
        const TTexData& level = Levels[n];
        lines << QStringLiteral("MipMap %1:").arg(n + 1);
        lines << QStringLiteral("Width: ") + QString::number(level.Width);
        lines << QStringLiteral("Height: ") + QString::number(level.Height);
        lines << QStringLiteral("Data Length: ") + QString::number(level.Data.size()) + QStringLiteral(" bytes");
        lines << QString();
        lines << QStringLiteral("Data:");
        QByteArray bytes;
        // Four characters per byte cover up to three digits and a space.
        bytes.reserve(level.Data.size() * 4);
        // Each byte prints unsigned: bytes 0 and 255 give "0 255 ".
        for (char c : level.Data) {
            bytes += QByteArray::number(uchar(c));
            bytes += ' ';
        }
        lines << QString::fromLatin1(bytes);
        lines << QString();
    }
    return lines;
}

}  // namespace vx::ztex
