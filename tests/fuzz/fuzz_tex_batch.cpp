// Any bytes converted by the TEX Converter's batch to a TEX file: the picture they read as, if
// any, is either refused by the writer or written to a file that the reader takes whole, with
// the levels the writer said.
#include "gamefiles/picture_files.h"
#include "gamefiles/ztex.h"

#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The toolkit's readers may unpack a small file into a large picture; keep the fuzzer's
    // pictures modest.
    QImageReader::setAllocationLimit(32);
    // The first byte picks the name (and so the reader) and the writer's options.
    static const char* const names[] = {"a.png", "a.bmp", "a.tga", "a.jpg", "a.gif", "a.pgm", "a.ico", "a.xpm"};
    const uint8_t options = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString name = QString::fromLatin1(names[options & 7]);
    const QImage picture = vx::pictures::ReadPicture(bytes, name);
    if (picture.isNull())
        return 0;

    vx::ztex::EncodeOptions o;
    o.Format = vx::ztex::TexWritableFormats[(options >> 3) % 5];
    o.LevelsWanted = 1 + (options >> 5);
    o.AlphaColourOn = (options & 0x80) != 0;
    const vx::ztex::TexWrite w = vx::ztex::WriteTex(picture, o);
    if (w.Error != vx::ztex::TexWriteError::None) {
        if (!w.Bytes.isEmpty())
            std::abort();
        return 0;
    }
    const vx::ztex::TexRead r = vx::ztex::ReadTex(w.Bytes);
    if (r.Error != vx::ztex::TexReadError::None || r.MissingBytes != 0 || r.File.Levels.size() != w.Levels ||
        r.File.Info.Width != quint32(picture.width()) || r.File.Info.Height != quint32(picture.height()))
        std::abort();
    qint64 total = vx::ztex::TexHeaderSize;
    for (const vx::ztex::TTexData& l : r.File.Levels)
        total += l.Size;
    if (total != w.Bytes.size())
        std::abort();
    (void)vx::pictures::WithCSuffix(vx::pictures::BatchTarget(name, QStringLiteral(".TEX")));
    return 0;
}
