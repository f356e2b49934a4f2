#pragma once
// Pictures of the TEX Converter: which reader or writer an extension means, pictures read
// from bytes and written to bytes (uncompressed Targa written by us), and the names the
// converter writes under.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vx::pictures {

enum class PictureKind {
    Library,  // read and written by the toolkit's picture classes
    Tex,      // ZTEX texture
    Targa,    // .TGA / .TPIC
    Other,    // anything else: opened only after a question, never saved
};

// By the upper-cased extension of FileName (".PNG", ".TEX", ...).
PictureKind KindOf(const QString& FileName);
// The upper-cased extension with its dot, or empty.
QString UpperExtension(const QString& FileName);

// The largest picture the converter takes, from any reader: the toolkit's allocation limit for
// the pictures it reads (QImageReader::allocationLimit(), in MiB; 0 means none), applied as the
// toolkit applies it to a picture of 32 bits a pixel. So a small file that describes a huge
// picture (a run-length Targa, a block-compressed TEX level) is refused like such a PNG.
bool PictureWithinLimit(QSize Size);
// The limit in MiB (0: none), and the MiB a picture of Size takes at 32 bits a pixel.
int PictureLimitMiB();
qint64 PictureMiB(QSize Size);

// Reads a picture from bytes (the content decides the format; Targa has no signature, so a
// name ending in .TGA/.TPIC reads as Targa). Null when the bytes are no readable picture, or
// when the picture is larger than PictureWithinLimit allows; then TooLarge, when given, is
// set to the size the file claims (it stays empty otherwise).
QImage ReadPicture(const QByteArray& Bytes, const QString& FileName, QSize* TooLarge = nullptr);

// The toolkit's format name for writing a library extension; empty when the toolkit cannot
// write it (GIF) or the extension is not a library one.
QByteArray WriterFormatFor(const QString& FileName);

// Writes Picture in the format of FileName's extension (library formats and Targa).
struct PictureWrite {
    QByteArray Bytes;
    bool Unwritable = false;  // no writer for this extension (GIF, unknown ones)
    QString Error;            // why the writer failed; empty on success
    bool ok() const { return !Unwritable && Error.isEmpty(); }
};
PictureWrite WritePicture(const QImage& Picture, const QString& FileName);

// Uncompressed true-colour Targa (type 2, 24 bits, rows from the top, with the version 2
// footer that some readers, the toolkit's among them, insist on).
QByteArray EncodeTga(const QImage& Picture);

// Reads a Targa picture: true colour, grey and colour-mapped, uncompressed or run-length
// encoded, 8 to 32 bits; every size is checked against the bytes. Null, with Error set, when
// the bytes are no Targa picture this reader knows, or end before the picture does. A picture
// larger than PictureWithinLimit allows is refused before anything is allocated for it, with
// TooLarge (when given) set to its size.
QImage DecodeTga(const QByteArray& Bytes, QString* Error = nullptr, QSize* TooLarge = nullptr);

// Name of a TEX file written with the "-C" suffix: stone.tex -> stone-C.tex (folder kept).
QString WithCSuffix(const QString& FileName);

// Where the batch conversion writes a file: the source without its extension, followed by
// the target extension (C:/a/stone.tga, ".JPG" -> C:/a/stone.JPG).
QString BatchTarget(const QString& Source, const QString& TargetExtension);

// The report of TEX files refused for their size: the first name starts the list with
// RefusalLine + " 4! (", the next ones are appended after a comma.
QString AddRefusal(const QString& Current, const QString& RefusalLine, const QString& FileName);

}  // namespace vx::pictures
