/*
 * Reads and writes pictures by file extension. KindOf sorts a name into TEX, Targa, a toolkit
 * format or other. ReadPicture tries the Targa decoder here first for Targa names and then falls
 * back to the toolkit's readers; each of these readers refuses a picture above the allocation
 * limit before reading its pixels. WritePicture writes Targa with EncodeTga and toolkit formats
 * through QImageWriter, and reports every other kind as unwritable. The remaining helpers build
 * output file names and a refusal message.
 */
#include "gamefiles/picture_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace vx::pictures {

namespace {

struct LibraryExtension {
    const char* Extension;
    const char* WriterFormat;  // nullptr: the toolkit reads it but cannot write it
};

// The extensions handled by the toolkit's picture classes.
constexpr LibraryExtension LibraryExtensions[] = {
    {".JPEG", "jpeg"}, {".JPG", "jpeg"}, {".BMP", "bmp"},  {".ICO", "ico"},   {".PNG", "png"},
    {".GIF", nullptr}, {".XMP", "xpm"},  {".PBM", "pbm"},  {".PGM", "pgm"},   {".PPM", "ppm"},
    {".ICNS", "icns"}, {".CUR", "cur"},  {".JPE", "jpeg"}, {".JTIFF", "tiff"}, {".TIF", "tiff"},
    {".TFF", "tiff"},
};

// Exact match against the upper-case extension with its dot, as UpperExtension returns it.
const LibraryExtension* libraryExtension(const QString& upper)
{
    for (const LibraryExtension& e : LibraryExtensions) {
        if (upper == QLatin1String(e.Extension))
            return &e;
    }
    return nullptr;
}

}  // namespace

QString UpperExtension(const QString& FileName)
{
    // Only the last path part is looked at, so a dot in a folder name gives no extension:
    // "a.b/pic" gives an empty string and "pic.tex" gives ".TEX".
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

PictureKind KindOf(const QString& FileName)
{
    const QString ext = UpperExtension(FileName);
    if (ext == QLatin1String(".TEX"))
        return PictureKind::Tex;
    if (ext == QLatin1String(".TGA") || ext == QLatin1String(".TPIC"))
        return PictureKind::Targa;
    return libraryExtension(ext) ? PictureKind::Library : PictureKind::Other;
}

// The toolkit's limit in MiB; 0 turns the limit off.
int PictureLimitMiB() { return QImageReader::allocationLimit(); }

qint64 PictureMiB(QSize Size)
{
    // Four bytes a pixel, rounded down, with negative sides counted as 0: 4096 x 4096 gives 64.
    return qint64(std::max(0, Size.width())) * std::max(0, Size.height()) * 4 / (1024 * 1024);
}

bool PictureWithinLimit(QSize Size)
{
    const int limit = PictureLimitMiB();
    // A limit of 0 or less accepts any size.
    return limit <= 0 || PictureMiB(Size) <= limit;
}

namespace {

// A picture read by the toolkit (Format empty: the content decides). Its size is looked at
// before any pixel is read, so a picture above the limit is refused as ours are.
QImage readWithToolkit(const QByteArray& Bytes, const char* Format, QSize& TooLarge)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, Format);
    // When the header does not tell the size, the pixels are read without this check.
    const QSize size = reader.size();
    if (size.isValid() && !PictureWithinLimit(size)) {
        TooLarge = size;
        return {};
    }
    return reader.read();
}

}  // namespace

QImage ReadPicture(const QByteArray& Bytes, const QString& FileName, QSize* TooLarge)
{
    QSize refused;
    QImage picture;
    if (KindOf(FileName) == PictureKind::Targa) {
        // Targa has no signature: the name decides. Our reader knows the compressed and
        // footer-less files that the toolkit's refuses.
        picture = DecodeTga(Bytes, nullptr, &refused);
        // A refusal for size (a valid refused size) stops all further readers; only a failure for
        // another reason goes on to the toolkit's Targa reader and then to content detection.
        if (picture.isNull() && !refused.isValid())
            picture = readWithToolkit(Bytes, "TGA", refused);
    }
    if (picture.isNull() && !refused.isValid())
        picture = readWithToolkit(Bytes, "", refused);
    // TooLarge gets an invalid size unless a reader refused the picture for its size.
    if (TooLarge)
        *TooLarge = refused;
    return picture;
}

namespace {

// A pixel of SizeBits bits at p, as ARGB.
QRgb tgaPixel(const uchar* p, int SizeBits, bool Grey)
{
    switch (SizeBits) {
    case 8: return qRgb(p[0], p[0], p[0]);
    // Five bits a channel are widened to eight by repeating the top bits: 31 becomes 255 and 16
    // becomes 132. The 16-bit grey form is a grey byte followed by an alpha byte.
    case 15:
    case 16: {
        if (Grey && SizeBits == 16)
            return qRgba(p[0], p[0], p[0], p[1]);
        const int v = p[0] | (p[1] << 8);
        const auto widen = [](int c) { return (c << 3) | (c >> 2); };
        return qRgb(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
    }
    // Stored in blue, green, red order, with alpha last for 32 bits.
    case 24: return qRgb(p[2], p[1], p[0]);
    case 32: return qRgba(p[2], p[1], p[0], p[3]);
    default: return 0;
    }
}

}  // namespace

QImage DecodeTga(const QByteArray& Bytes, QString* Error, QSize* TooLarge)
{
    const auto fail = [Error](const char* why) {
        if (Error)
            *Error = QString::fromLatin1(why);
        return QImage();
    };
    const qint64 size = Bytes.size();
    if (size < 18)
        return fail("no Targa header");
    const auto* d = reinterpret_cast<const uchar*>(Bytes.constData());
    // The header is 18 bytes of little-endian fields: the id length, the map type, the image type,
    // the map's first index, length and entry size, then width, height, depth and descriptor;
    // bytes 8 to 11 are not read.
    const int idLength = d[0];
    const int mapType = d[1];
    const int type = d[2];
    const int mapFirst = d[3] | (d[4] << 8);
    const int mapLength = d[5] | (d[6] << 8);
    const int mapEntryBits = d[7];
    const int width = d[12] | (d[13] << 8);
    const int height = d[14] | (d[15] << 8);
    const int depth = d[16];
    const int descriptor = d[17];

    // Types 9, 10 and 11 are the run-length forms of types 1, 2 and 3.
    const bool rle = type == 9 || type == 10 || type == 11;
    const int base = rle ? type - 8 : type;  // 1 colour-mapped, 2 true colour, 3 grey
    if (base < 1 || base > 3 || mapType > 1)
        return fail("not a Targa picture this reader knows");
    // Sides up to 65535 are the format's; how large a picture may be is the picture limit's
    // to say, below, as for the pictures of every other reader.
    if (width <= 0 || height <= 0)
        return fail("Targa picture of no size");
    const bool depthOk = (base == 1 && depth == 8) || (base == 2 && (depth == 15 || depth == 16 || depth == 24 ||
                                                                      depth == 32)) ||
                         (base == 3 && (depth == 8 || depth == 16));
    if (!depthOk)
        return fail("Targa pixel size not supported");

    qint64 pos = 18 + idLength;
    QList<QRgb> palette;
    if (mapType == 1) {
        const int entryBytes = (mapEntryBits + 7) / 8;
        if (mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32)
            return fail("Targa colour map entry size not supported");
        if (pos + qint64(mapLength) * entryBytes > size)
            return fail("Targa file ends in its colour map");
        if (base == 1) {
            // Entries below mapFirst stay 0. The map is read only for colour-mapped pictures and
            // is otherwise skipped.
            palette.resize(mapFirst + mapLength);
            for (int i = 0; i < mapLength; ++i)
                palette[mapFirst + i] = tgaPixel(d + pos + qint64(i) * entryBytes, mapEntryBits, false);
        }
        pos += qint64(mapLength) * entryBytes;
    } else if (base == 1) {
        return fail("colour-mapped Targa without a colour map");
    }

    // 15-bit pixels take 2 bytes.
    const int pixelBytes = (depth + 7) / 8;
    const qint64 pixels = qint64(width) * height;
    // A picture above the limit is refused for its size, whatever bytes follow the header (as
    // the toolkit's readers refuse theirs).
    if (!PictureWithinLimit(QSize(width, height))) {
        if (TooLarge)
            *TooLarge = QSize(width, height);
        return fail("Targa picture larger than the picture limit");
    }
    // Run-length packets expand a pixel at most 128 times: a picture far larger than its
    // bytes can describe is refused before anything is allocated.
    const qint64 left = size - pos;
    // Each packet needs at least one header byte and one pixel's bytes, and it gives at most 128
    // pixels. Example: 10 bytes left at 3 bytes a pixel allow 10/4 + 1 = 3 packets, so 384 pixels
    // at most, and a picture of 400 pixels is refused.
    if (left < 0 || (!rle && left < pixels * pixelBytes) || (rle && (left / (1 + pixelBytes) + 1) * 128 < pixels))
        return fail("Targa file ends before its picture");

    QImage img(width, height, QImage::Format_ARGB32);
    if (img.isNull())
        return fail("not enough memory for the picture");
    // Descriptor bit 5 means rows are stored from the top (clear: from the bottom); bit 4 means
    // columns are stored from the right.
    const bool topDown = descriptor & 0x20;
    const bool rightToLeft = descriptor & 0x10;
    const bool grey = base == 3;
    const auto colourOf = [&](const uchar* p) -> QRgb {
        if (base == 1) {
            const int index = depth == 8 ? p[0] : 0;
            // An index outside the map gives opaque black.
            return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
        }
        return tgaPixel(p, depth, grey);
    };
    const auto put = [&](qint64 n, QRgb c) {
        // Example: with width 4 and height 2 stored bottom-up, n 5 is row 1, column 1, and it is
        // written at y 0, x 1.
        const int row = int(n / width);
        const int col = int(n % width);
        const int y = topDown ? row : height - 1 - row;
        const int x = rightToLeft ? width - 1 - col : col;
        reinterpret_cast<QRgb*>(img.scanLine(y))[x] = c;
    };

    if (!rle) {
        for (qint64 n = 0; n < pixels; ++n)
            put(n, colourOf(d + pos + n * pixelBytes));
        return img;
    }
    qint64 n = 0;
    while (n < pixels) {
        if (pos >= size)
            return fail("Targa file ends before its picture");
        // The low 7 bits plus 1 give 1 to 128 pixels. The high bit marks one pixel repeated;
        // without it, that many stored pixels follow.
        const int packet = d[pos++];
        const int count = (packet & 0x7F) + 1;
        if (packet & 0x80) {
            if (pos + pixelBytes > size)
                return fail("Targa file ends before its picture");
            const QRgb c = colourOf(d + pos);
            pos += pixelBytes;
            // Pixels of a packet that run past the picture's end are dropped.
            for (int i = 0; i < count && n < pixels; ++i)
                put(n++, c);
        } else {
            if (pos + qint64(count) * pixelBytes > size)
                return fail("Targa file ends before its picture");
            for (int i = 0; i < count && n < pixels; ++i, pos += pixelBytes)
                put(n++, colourOf(d + pos));
        }
    }
    return img;
}

QByteArray WriterFormatFor(const QString& FileName)
{
    const LibraryExtension* e = libraryExtension(UpperExtension(FileName));
    if (!e || !e->WriterFormat)
        return {};
    const QByteArray format(e->WriterFormat);
    // Empty when no writer for the format is available at run time.
    return QImageWriter::supportedImageFormats().contains(format) ? format : QByteArray();
}

QByteArray EncodeTga(const QImage& Picture)
{
    // Alpha is dropped, as the file holds 24-bit pixels.
    const QImage img = Picture.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    QByteArray out;
    out.reserve(18 + qsizetype(w) * h * 3);
    // Width and height go in 16 bits each; WritePicture refuses larger pictures before this runs.
    const char header[18] = {0,    // no image id
                             0,    // no colour map
                             2,    // uncompressed true colour
                             0, 0, 0, 0, 0,  // colour map fields
                             0, 0, 0, 0,     // origin
                             char(w & 0xFF), char((w >> 8) & 0xFF), char(h & 0xFF), char((h >> 8) & 0xFF),
                             24,     // bits a pixel
                             0x20};  // rows stored from the top
    out.append(header, 18);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
    }
    // Version 2 footer: no extension or developer area.
    out.append(QByteArray(8, '\0'));
    out.append("TRUEVISION-XFILE.", 17);
    out.append('\0');
    return out;
}

PictureWrite WritePicture(const QImage& Picture, const QString& FileName)
{
    PictureWrite w;
    if (Picture.isNull()) {
        w.Error = QStringLiteral("no picture");
        return w;
    }
    // There are three outcomes: Bytes filled; Error set with Bytes empty; or Unwritable for TEX,
    // other names and extensions without a writer format such as .GIF.
    const PictureKind kind = KindOf(FileName);
    if (kind == PictureKind::Targa) {
        if (Picture.width() > 0xFFFF || Picture.height() > 0xFFFF)
            w.Error = QStringLiteral("Targa pictures hold at most 65535 pixels a side");
        else
            w.Bytes = EncodeTga(Picture);
        return w;
    }
    const QByteArray format = kind == PictureKind::Library ? WriterFormatFor(FileName) : QByteArray();
    if (format.isEmpty()) {
        w.Unwritable = true;
        return w;
    }
    QBuffer buffer(&w.Bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(Picture)) {
        w.Error = writer.errorString();
        // Bytes are cleared so that partly written output is never returned.
        w.Bytes.clear();
    }
    return w;
}

QString WithCSuffix(const QString& FileName)
{
    // Either separator counts, and a dot before the last separator belongs to a folder name.
    // Example: "pic.tex" gives "pic-C.tex" and "a.b/pic" gives "a.b/pic-C".
    const qsizetype slash = std::max(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\'));
    const qsizetype dot = FileName.lastIndexOf(u'.');
    if (dot <= slash)
        return FileName + QStringLiteral("-C");
    return FileName.left(dot) + QStringLiteral("-C") + FileName.mid(dot);
}

QString BatchTarget(const QString& Source, const QString& TargetExtension)
{
    const qsizetype slash = std::max(Source.lastIndexOf(u'/'), Source.lastIndexOf(u'\\'));
    const qsizetype dot = Source.lastIndexOf(u'.');
    // Example: "dir/pic.tga" with ".tex" gives "dir/pic.tex"; a name without an extension just
    // gets the extension added.
    const QString stem = dot > slash ? Source.left(dot) : Source;
    return stem + TargetExtension;
}

QString AddRefusal(const QString& Current, const QString& RefusalLine, const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    // Only the file name part goes in. Example: a first call with "x.tga" gives the refusal line,
    // then " 4! (", then "x.tga"; a second call with "y.tga" appends ",y.tga".
    if (Current.isEmpty())
        return RefusalLine + QStringLiteral(" 4! (") + name;
    return Current + u',' + name;
}

}  // namespace vx::pictures
