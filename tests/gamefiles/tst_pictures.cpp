// Pictures of the TEX Converter: the pixel effects at their limits, the brush square, the
// names batch conversion writes under, Targa written by us, and the textures tree.

#include "gamefiles/picture_effects.h"
#include "gamefiles/picture_files.h"
#include "gamefiles/texture_tree.h"

#include "support/fake_services.h"
#include "support/targa_bytes.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx::pictures;
using vxtest::rleGreyTarga;

namespace {

// Makes an empty file at path, creating its parent folders first. A failed open is recorded by
// QVERIFY, which returns from this helper only, so the calling test function carries on.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

QStringList describe(const QList<vx::TextureNode>& nodes, const QString& indent = QString())
{
    QStringList out;
    for (const vx::TextureNode& n : nodes) {
        out << indent + n.Name + u' ' + QString::number(n.Image);
        out << describe(n.Children, indent + u' ');
    }
    return out;
}

// Sets the toolkit's picture limit for a test and puts the old one back.
struct LimitFor {
    // Initialised before the constructor body runs, so it holds the limit as it was before this
    // object changed it.
    int old = QImageReader::allocationLimit();
    // The value is in MiB; 0 removes the limit, which pictureLimit relies on.
    explicit LimitFor(int MiB) { QImageReader::setAllocationLimit(MiB); }
    ~LimitFor() { QImageReader::setAllocationLimit(old); }
};

}  // namespace

// QtTest runs each private slot as a test function. A slot ending in _data fills a table of rows,
// and the slot of the same name without that ending runs once per row, reading the row through
// QFETCH and QTEST.
class PicturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void effects_data();
    void effects();
    void randomEffect();
    void brushSquare_data();
    void brushSquare();
    void pixelsChangeColumnByColumn();
    void kinds_data();
    void kinds();
    void batchNames();
    void refusalList();
    void targaRoundTrip();
    void targaReader_data();
    void targaReader();
    void unwritableFormats();
    void pictureLimit_data();
    void pictureLimit();
    void hugePicturesAreRefusedBeforeTheyAreRead();
    void targaSidesFollowThePictureLimit_data();
    void targaSidesFollowThePictureLimit();
    void texturesTree();
};

void PicturesTest::effects_data()
{
    // Indices 0 to 15 are the fixed effects checked here. 16 draws random numbers and has its own
    // function, and any other index, -1 included, leaves the colour unchanged. Colours travel as
    // uint so that the columns and QTEST agree on one type.
    QTest::addColumn<int>("effect");
    QTest::addColumn<uint>("in");
    QTest::addColumn<uint>("out");
    QTest::newRow("invert") << 0 << uint(qRgb(0, 100, 255)) << uint(qRgb(255, 155, 0));
    QTest::newRow("kill red") << 1 << uint(qRgb(9, 8, 7)) << uint(qRgb(0, 8, 7));
    QTest::newRow("kill green") << 2 << uint(qRgb(9, 8, 7)) << uint(qRgb(9, 0, 7));
    QTest::newRow("kill blue") << 3 << uint(qRgb(9, 8, 7)) << uint(qRgb(9, 8, 0));
    QTest::newRow("max red") << 4 << uint(qRgb(9, 8, 7)) << uint(qRgb(255, 8, 7));
    QTest::newRow("max green") << 5 << uint(qRgb(9, 8, 7)) << uint(qRgb(9, 255, 7));
    QTest::newRow("max blue") << 6 << uint(qRgb(9, 8, 7)) << uint(qRgb(9, 8, 255));
    // The three channels become one equal grey value; for 10, 20, 32 the row expects 20 in each.
    QTest::newRow("black and white") << 7 << uint(qRgb(10, 20, 32)) << uint(qRgb(20, 20, 20));
    // Lighten adds 4 to every channel and stops at 255: 250 gives 254, 251 gives 255, 0 gives 4,
    // and 255 stays 255.
    QTest::newRow("lighten 250 -> 254") << 8 << uint(qRgb(250, 250, 250)) << uint(qRgb(254, 254, 254));
    QTest::newRow("lighten 251 -> 255") << 8 << uint(qRgb(251, 0, 255)) << uint(qRgb(255, 4, 255));
    // Darken takes 4 from every channel and stops at 0: 5 gives 1, 4 gives 0, and 255 gives 251.
    QTest::newRow("darken 5 -> 1") << 9 << uint(qRgb(5, 5, 5)) << uint(qRgb(1, 1, 1));
    QTest::newRow("darken 4 -> 0") << 9 << uint(qRgb(4, 255, 0)) << uint(qRgb(0, 251, 0));
    // The single-channel effects use the same step of 4 and the same limits, and leave the other
    // two channels as they are.
    QTest::newRow("increase red at 251") << 10 << uint(qRgb(251, 250, 250)) << uint(qRgb(255, 250, 250));
    QTest::newRow("increase green at 250") << 11 << uint(qRgb(0, 250, 0)) << uint(qRgb(0, 254, 0));
    QTest::newRow("increase blue") << 12 << uint(qRgb(0, 0, 251)) << uint(qRgb(0, 0, 255));
    QTest::newRow("decrease red at 4") << 13 << uint(qRgb(4, 5, 5)) << uint(qRgb(0, 5, 5));
    QTest::newRow("decrease green at 5") << 14 << uint(qRgb(5, 5, 5)) << uint(qRgb(5, 1, 5));
    QTest::newRow("decrease blue") << 15 << uint(qRgb(5, 5, 4)) << uint(qRgb(5, 5, 0));
    QTest::newRow("unknown index") << 17 << uint(qRgb(1, 2, 3)) << uint(qRgb(1, 2, 3));
    QTest::newRow("no choice") << -1 << uint(qRgb(1, 2, 3)) << uint(qRgb(1, 2, 3));
}

void PicturesTest::effects()
{
    QFETCH(int, effect);
    QFETCH(uint, in);
    // It is given no values, so any draw would show up in its ranges list.
    ScriptedRandomSource random;
    QTEST(uint(ChangeMyColor(effect, in, random)), "out");
    // None of these effects asked for a random number: no range was recorded.
    QVERIFY(random.ranges.isEmpty());
}

void PicturesTest::randomEffect()
{
    // Each channel in the order R, G, B gets -3..3 added and is clamped to 0..255.
    ScriptedRandomSource random;
    random.values = {0, 6, 3};  // -3, +3, 0
    // 1 - 3 is clamped up to 0 and 254 + 3 down to 255, while 77 + 0 stays 77.
    QCOMPARE(ChangeMyColor(16, qRgb(1, 254, 77), random), qRgb(0, 255, 77));
    // One draw per channel, each over seven values, which is -3..3.
    QCOMPARE(random.ranges, (QList<int>{7, 7, 7}));
    random.values = {6, 0, 1};
    // 6, 0, 1 mean +3, -3, -2, so 100 becomes 103, 97 and 98.
    QCOMPARE(ChangeMyColor(16, qRgb(100, 100, 100), random), qRgb(103, 97, 98));
}

void PicturesTest::brushSquare_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("size");
    QTest::addColumn<QRect>("square");
    const QSize picture(100, 50);
    Q_UNUSED(picture);
    // The rows expect the square to start size/2 left of and above the point and to span size
    // pixels, clipped to the 100 by 50 picture. Size 5 at 10 gives 8..12, size 4 at 10 gives
    // 8..11, and size 4 at 0 gives -2..1, cut to 0..1.
    QTest::newRow("4 at the corner: only 0..1") << QPoint(0, 0) << 4 << QRect(QPoint(0, 0), QPoint(1, 1));
    QTest::newRow("5 inside") << QPoint(10, 10) << 5 << QRect(QPoint(8, 8), QPoint(12, 12));
    QTest::newRow("4 inside: one more to the left") << QPoint(10, 10) << 4 << QRect(QPoint(8, 8), QPoint(11, 11));
    QTest::newRow("1 is the pixel") << QPoint(3, 4) << 1 << QRect(3, 4, 1, 1);
    // At 99, 49 the square would be 97..100 by 47..50; it loses its last column and row at the
    // picture's edge.
    QTest::newRow("far corner") << QPoint(99, 49) << 4 << QRect(QPoint(97, 47), QPoint(99, 49));
    // A size far larger than the picture is cut to the whole picture.
    QTest::newRow("larger than the picture") << QPoint(50, 25) << 1000 << QRect(0, 0, 100, 50);
    QTest::newRow("size 0") << QPoint(5, 5) << 0 << QRect();
    // A point outside the picture leaves nothing of the square inside it, so the square is empty.
    QTest::newRow("outside") << QPoint(300, 5) << 5 << QRect();
}

void PicturesTest::brushSquare()
{
    QFETCH(QPoint, at);
    QFETCH(int, size);
    const QRect got = BrushSquare(at.x(), at.y(), size, QSize(100, 50));
    QFETCH(QRect, square);
    // Rows given QRect() require only emptiness, because a clipped-away square may keep any
    // coordinates as long as it is empty.
    if (square.isNull())
        QVERIFY(got.isEmpty());
    else
        QCOMPARE(got, square);
    // Brush size text that is a number is taken as it is; anything else, empty text included,
    // falls back to 5. These lines run again for every row.
    QCOMPARE(BrushSize(QStringLiteral("12")), 12);
    QCOMPARE(BrushSize(QStringLiteral("big")), 5);
    QCOMPARE(BrushSize(QString()), 5);
}

void PicturesTest::pixelsChangeColumnByColumn()
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(0);
    QList<int> order;
    int n = 0;
    // The callback returns a red value one above the number of pixels changed so far, so each
    // pixel's red tells when it was visited.
    ChangePixels(img, img.rect(), [&](QRgb) {
        order.append(n);
        return qRgb(++n, 0, 0);
    });
    // Red 1, 2, 3 at (0,0), (0,1), (1,0): the whole first column is walked top to bottom before
    // the second column starts.
    QCOMPARE(qRed(img.pixel(0, 0)), 1);
    QCOMPARE(qRed(img.pixel(0, 1)), 2);
    QCOMPARE(qRed(img.pixel(1, 0)), 3);
    // An empty area changes nothing (a brush square wholly outside the picture).
    ChangePixels(img, QRect(), [](QRgb) { return qRgb(9, 9, 9); });
    // Pixel (1,1) still holds 4 from the first pass, so the empty rectangle changed no pixel.
    QCOMPARE(qRed(img.pixel(1, 1)), 4);
}

void PicturesTest::kinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    // The suffix alone decides, in any letter case. .tex is Tex, .TGA and .tpic are Targa, .Png,
    // .jtiff and .gif go to the toolkit's readers, and anything else is Other.
    QTest::newRow("tex") << "/a/Stone-C.tex" << int(PictureKind::Tex);
    QTest::newRow("TGA") << "/a/b.TGA" << int(PictureKind::Targa);
    QTest::newRow("tpic") << "b.tpic" << int(PictureKind::Targa);
    QTest::newRow("png") << "b.Png" << int(PictureKind::Library);
    QTest::newRow("jtiff") << "b.jtiff" << int(PictureKind::Library);
    QTest::newRow("gif") << "b.gif" << int(PictureKind::Library);
    QTest::newRow("webp") << "x.webp" << int(PictureKind::Other);
    // The dot in the folder name is not taken for a suffix, so "c" has none.
    QTest::newRow("no extension") << "/a.b/c" << int(PictureKind::Other);
}

void PicturesTest::kinds()
{
    QFETCH(QString, name);
    QTEST(int(KindOf(name)), "kind");
}

void PicturesTest::batchNames()
{
    // BatchTarget swaps the last suffix of the file name for the given one and keeps the given
    // letter case, so "s.b.png" becomes "s.b.TEX". A name without a suffix, even below a folder
    // with a dot, gets the suffix appended.
    QCOMPARE(BatchTarget(QStringLiteral("/a/stone.tga"), QStringLiteral(".JPG")), QStringLiteral("/a/stone.JPG"));
    QCOMPARE(BatchTarget(QStringLiteral("/a/x.y/stone"), QStringLiteral(".PNG")), QStringLiteral("/a/x.y/stone.PNG"));
    QCOMPARE(BatchTarget(QStringLiteral("/a/s.b.png"), QStringLiteral(".TEX")), QStringLiteral("/a/s.b.TEX"));
    // WithCSuffix puts "-C" just before the suffix, or at the end when the name has none.
    QCOMPARE(WithCSuffix(QStringLiteral("/a/stone.tex")), QStringLiteral("/a/stone-C.tex"));
    // A path with backslashes comes out the same way when both calls are applied one after the
    // other.
    QCOMPARE(WithCSuffix(BatchTarget(QStringLiteral("C:\\a\\stone.tga"), QStringLiteral(".TEX"))),
             QStringLiteral("C:\\a\\stone-C.TEX"));
    QCOMPARE(WithCSuffix(QStringLiteral("/a.b/stone")), QStringLiteral("/a.b/stone-C"));
}

void PicturesTest::refusalList()
{
    QString label;
    // The first refusal writes its reason, then " 4! (" and the file name without its folder.
    label = AddRefusal(label, QStringLiteral("Width or height is not a multiple of"), QStringLiteral("/a/x.TEX"));
    QCOMPARE(label, QStringLiteral("Width or height is not a multiple of 4! (x.TEX"));
    // A later refusal adds only a comma and its file name; its own reason is dropped.
    label = AddRefusal(label, QStringLiteral("ignored"), QStringLiteral("/a/y.TEX"));
    QCOMPARE(label, QStringLiteral("Width or height is not a multiple of 4! (x.TEX,y.TEX"));
}

void PicturesTest::targaRoundTrip()
{
    // The loop below also reads the bytes back with the toolkit's Targa reader, so without that
    // plugin the check cannot run.
    if (!QImageReader::supportedImageFormats().contains("tga"))
        QSKIP("The toolkit's Targa reader (qt6-image-formats-plugins) is not installed.");
    QImage img(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            img.setPixel(x, y, qRgb(x * 50, y * 100, 7));
    const PictureWrite w = WritePicture(img, QStringLiteral("/a/b.tga"));
    QVERIFY(w.ok());
    // An 18-byte header, 5 × 3 pixels of 3 bytes each and a 26-byte footer: 18 + 45 + 26 = 89
    // bytes.
    QCOMPARE(w.Bytes.size(), 18 + 5 * 3 * 3 + 26);
    QCOMPARE(int(w.Bytes[2]), 2);   // uncompressed true colour
    // Byte 16 is the pixel depth: 24 bits, so no alpha byte is written, as the byte count above
    // shows.
    QCOMPARE(int(w.Bytes[16]), 24);
    // The footer ends with the 18-byte signature; giving the length keeps its closing zero byte in
    // the comparison.
    QVERIFY(w.Bytes.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)));
    // Read back by the toolkit's reader and by ours.
    for (const QImage& back : {QImage::fromData(w.Bytes, "TGA"), DecodeTga(w.Bytes)}) {
        QCOMPARE(back.size(), img.size());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                QCOMPARE(back.pixel(x, y) | 0xFF000000u, img.pixel(x, y));
    }
}

void PicturesTest::targaReader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<uint>("topLeft");
    QTest::addColumn<uint>("bottomRight");
    // Builds an 18-byte header: colour-map type at byte 1, image type at 2, map length
    // little-endian at 5 and 6, map entry bits at 7, the low bytes of width and height at 12 and
    // 14, depth at 16 and the descriptor at 17. Only the low bytes of the sides are set, so the
    // sides here are at most 255.
    const auto header = [](int type, int w, int h, int depth, int descriptor, int mapType = 0, int mapLength = 0,
                           int mapBits = 0) {
        QByteArray b(18, '\0');
        b[1] = char(mapType);
        b[2] = char(type);
        b[5] = char(mapLength & 0xFF);
        b[6] = char(mapLength >> 8);
        b[7] = char(mapBits);
        b[12] = char(w);
        b[14] = char(h);
        b[16] = char(depth);
        b[17] = char(descriptor);
        return b;
    };
    // 2x2, bottom-up rows (the default): the first stored row is the bottom one.
    QTest::newRow("24-bit bottom-up") << header(2, 2, 2, 24, 0) + QByteArray::fromHex("0000ff00ff00ff0000ffffff")
                                      << QSize(2, 2) << uint(qRgb(0, 0, 255)) << uint(qRgb(0, 255, 0));
    QTest::newRow("32-bit top-down") << header(2, 2, 1, 32, 0x28) + QByteArray::fromHex("0000ffff00ff00ff")
                                     << QSize(2, 1) << uint(qRgb(255, 0, 0)) << uint(qRgb(0, 255, 0));
    // Type 10 is the run-length form of type 2: the three pixels come from two packets, as the row
    // name says.
    QTest::newRow("RLE run and raw packet") << header(10, 3, 1, 24, 0x20) + QByteArray::fromHex("81102030" "00405060")
                                            << QSize(3, 1) << uint(qRgb(0x30, 0x20, 0x10))
                                            << uint(qRgb(0x60, 0x50, 0x40));
    QTest::newRow("grey") << header(3, 2, 1, 8, 0x20) + QByteArray::fromHex("00ff") << QSize(2, 1)
                          << uint(qRgb(0, 0, 0)) << uint(qRgb(255, 255, 255));
    // Map type 1 with two 24-bit entries, so six map bytes come before the pixels, which are one
    // 8-bit index each: 6 + 2 bytes in all.
    QTest::newRow("colour-mapped") << header(1, 2, 1, 8, 0x20, 1, 2, 24) + QByteArray::fromHex("0000ffff0000" "0100")
                                   << QSize(2, 1) << uint(qRgb(0, 0, 255)) << uint(qRgb(255, 0, 0));
    // A single 16-bit pixel, two bytes, expected as pure red.
    QTest::newRow("16-bit") << header(2, 1, 1, 16, 0x20) + QByteArray::fromHex("007c") << QSize(1, 1)
                            << uint(qRgb(255, 0, 0)) << uint(qRgb(255, 0, 0));
    // Refused: cut short, far more pixels than the bytes can describe, no size, unknown type.
    QTest::newRow("cut short") << header(2, 2, 2, 24, 0) + QByteArray(5, 'x') << QSize() << 0u << 0u;
    // The data ends inside the first packet, before all the pixels it announces.
    QTest::newRow("RLE cut in a packet") << header(10, 4, 1, 24, 0) + QByteArray::fromHex("0310") << QSize() << 0u
                                         << 0u;
    // A header for 255 × 255 pixels followed by only four bytes of data must be refused.
    QTest::newRow("huge picture from a few bytes") << header(10, 255, 255, 24, 0) + QByteArray::fromHex("ff102030")
                                                   << QSize() << 0u << 0u;
    // A width of 0 is refused even with bytes following.
    QTest::newRow("no size") << header(2, 0, 5, 24, 0) + QByteArray(12, 'x') << QSize() << 0u << 0u;
    QTest::newRow("unknown type") << header(32, 2, 2, 24, 0) + QByteArray(12, 'x') << QSize() << 0u << 0u;
    // Ten bytes are fewer than the 18 a header takes.
    QTest::newRow("too short") << QByteArray(10, '\0') << QSize() << 0u << 0u;
}

void PicturesTest::targaReader()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QString error;
    const QImage img = DecodeTga(file, &error);
    // An invalid size marks a row that must be refused: a null picture together with a reason.
    if (!size.isValid()) {
        QVERIFY(img.isNull());
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(img.size(), size);
    QTEST(uint(img.pixel(0, 0) | 0xFF000000u), "topLeft");
    // The opposite corner: the last column of the last row.
    QTEST(uint(img.pixel(size.width() - 1, size.height() - 1) | 0xFF000000u), "bottomRight");
    // The batch reads .TGA through the same reader.
    QCOMPARE(ReadPicture(file, QStringLiteral("x.tga")).size(), size);
}

void PicturesTest::unwritableFormats()
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    // Writing to .gif or .webp sets Unwritable.
    QVERIFY(WritePicture(img, QStringLiteral("a.gif")).Unwritable);
    QVERIFY(WritePicture(img, QStringLiteral("a.webp")).Unwritable);
    const PictureWrite png = WritePicture(img, QStringLiteral("a.PNG"));
    QVERIFY(png.ok());
    // A PNG written and read back keeps its colour, and bytes that are no picture give a null
    // picture.
    QCOMPARE(ReadPicture(png.Bytes, QStringLiteral("a.PNG")).pixel(2, 2), qRgb(1, 2, 3));
    QVERIFY(ReadPicture(QByteArray("not a picture"), QStringLiteral("a.png")).isNull());
}

void PicturesTest::pictureLimit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("within");
    // Counted in whole MiB at 32 bits a pixel, as the toolkit counts its own pictures; the
    // limit here is 4 MiB.
    QTest::newRow("exactly the limit") << QSize(1024, 1024) << true;
    // 255 more rows add 255 × 4096 = 1,044,480 bytes to the 4,194,304 of 1024 × 1024 × 4. That is
    // under one MiB, so the count stays at 4 MiB.
    QTest::newRow("less than a MiB above") << QSize(1024, 1024 + 255) << true;
    // 256 more rows are one full MiB, which makes 5 MiB, over the limit.
    QTest::newRow("a MiB above") << QSize(1024, 1024 + 256) << false;
    // 16384 × 16384 × 4 bytes are 1024 MiB.
    QTest::newRow("largest Targa") << QSize(16384, 16384) << false;
    // A picture with no area needs nothing and passes.
    QTest::newRow("no size") << QSize(0, 7) << true;
}

void PicturesTest::pictureLimit()
{
    QFETCH(QSize, size);
    QFETCH(bool, within);
    // The limit is 4 MiB until this function returns; then the old limit is back.
    const LimitFor limit(4);
    QCOMPARE(PictureLimitMiB(), 4);
    QCOMPARE(PictureWithinLimit(size), within);

    // Our Targa reader follows the same limit: a picture its bytes describe in full is read
    // up to it and refused above it, with its size.
    if (size.width() == 1024) {
        QString error;
        QSize tooLarge;
        const QImage img = DecodeTga(rleGreyTarga(size.width(), size.height()), &error, &tooLarge);
        // Above the limit the result is an empty picture of 0 by 0, the refused size goes to
        // tooLarge, and a reason is given. Within the limit, tooLarge stays invalid.
        QCOMPARE(img.size(), within ? size : QSize(0, 0));
        QCOMPARE(tooLarge, within ? QSize() : size);
        QCOMPARE(error.isEmpty(), within);
    }
    // A limit of 0 is none, for the toolkit and for us.
    const LimitFor none(0);
    // With no limit every row passes, the 1 GiB one included.
    QVERIFY(PictureWithinLimit(size));
}

void PicturesTest::hugePicturesAreRefusedBeforeTheyAreRead()
{
    // 4 MiB of runs describe 16384 × 16384 pixels, 1 GiB as a picture: refused at the toolkit's
    // own limit, for any limit it has by default.
    QVERIFY(PictureMiB(QSize(16384, 16384)) > QImageReader::allocationLimit());
    const QByteArray targa = rleGreyTarga(16384, 16384);
    // 18 header bytes and 4 MiB of data, against 1 GiB as a picture.
    QCOMPARE(targa.size(), 18 + 4 * 1024 * 1024);
    QSize tooLarge;
    QString error;
    QVERIFY(DecodeTga(targa, &error, &tooLarge).isNull());
    QCOMPARE(tooLarge, QSize(16384, 16384));
    QVERIFY(!error.isEmpty());
    // The converter's reader says so too, and gives the bytes to no other reader.
    tooLarge = QSize();
    // tooLarge is an optional argument; when it is given, it receives the refused size.
    QVERIFY(ReadPicture(targa, QStringLiteral("huge.TGA"), &tooLarge).isNull());
    QCOMPARE(tooLarge, QSize(16384, 16384));

    // The toolkit's readers are asked for the size first: a PNG of that size (its header and an
    // empty picture chunk) is refused the same way.
    const QByteArray pngHead = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200004000000040000806000000a9c810840000000849444154789c030000000001480689d2"
        "0000000049454e44ae426082");
    tooLarge = QSize();
    QVERIFY(ReadPicture(pngHead, QStringLiteral("huge.png"), &tooLarge).isNull());
    QCOMPARE(tooLarge, QSize(16384, 16384));
    // A picture that cannot be read is no refusal for its size.
    tooLarge = QSize();
    QVERIFY(ReadPicture(QByteArray("not a picture"), QStringLiteral("a.png"), &tooLarge).isNull());
    // Unreadable bytes leave tooLarge invalid, so a caller can tell a picture that is too large
    // from one that cannot be read.
    QVERIFY(!tooLarge.isValid());
}

void PicturesTest::targaSidesFollowThePictureLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("read");  // false: refused as too large, with its size
    // The limit here is 4 MiB. Targa holds sides up to 65535; the picture limit alone decides.
    QTest::newRow("wider than 16384, within the limit") << rleGreyTarga(20000, 16) << QSize(20000, 16) << true;
    QTest::newRow("higher than 16384, within the limit") << rleGreyTarga(3, 40000) << QSize(3, 40000) << true;
    // 16384 × 128 × 4 bytes are 8 MiB, above the limit; one more column changes nothing.
    QTest::newRow("16384 wide, above the limit") << rleGreyTarga(16384, 128) << QSize(16384, 128) << false;
    QTest::newRow("wider than 16384, above the limit") << rleGreyTarga(16385, 128) << QSize(16385, 128) << false;
    // The header alone: refused for its size before its bytes are looked at.
    QByteArray header = rleGreyTarga(1, 1).left(18);
    // Bytes 12 to 15 hold width and height, two bytes each, little-endian; setting them all to
    // 0xFF gives 65535 by 65535.
    header[12] = header[13] = header[14] = header[15] = char(0xFF);
    QTest::newRow("largest sides, no pixels") << header << QSize(65535, 65535) << false;
}

void PicturesTest::targaSidesFollowThePictureLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QFETCH(bool, read);
    const LimitFor limit(4);
    QSize tooLarge;
    // The .tga name sends the bytes to the Targa reader; tooLarge gets the size only when the
    // picture is refused.
    const QImage img = ReadPicture(file, QStringLiteral("wide.tga"), &tooLarge);
    QCOMPARE(img.isNull(), !read);
    if (read)
        QCOMPARE(img.size(), size);
    QCOMPARE(tooLarge, read ? QSize() : size);
}

void PicturesTest::texturesTree()
{
    QTemporaryDir dir;
    const QString game = dir.path() + QStringLiteral("/Gothic");
    // No game folder at all gives an empty list.
    QVERIFY(vx::ListTextures(game).isEmpty());  // no textures folder: nothing
    QDir().mkpath(game);
    // The folder without its textures subfolder gives an empty list too.
    QVERIFY(vx::ListTextures(game).isEmpty());

    // Letter case as a Windows installation may have it.
    const QString textures = game + QStringLiteral("/_WORK/DATA/textures/");
    touch(textures + QStringLiteral("b.TGA"));
    touch(textures + QStringLiteral("a.tex"));
    touch(textures + QStringLiteral("c.xyz"));
    // A name starting with a dot is left out of the list, as is the .git folder below.
    touch(textures + QStringLiteral(".hidden.tex"));
    touch(textures + QStringLiteral("_compiled/stone-C.TEX"));
    touch(textures + QStringLiteral("Zeta/pic.jpg"));
    touch(textures + QStringLiteral(".git/x.png"));
    // An empty folder is still listed.
    QDir().mkpath(textures + QStringLiteral("Empty"));

    const QStringList tree = describe(vx::ListTextures(game));
    // Folders come first, then files. Within each group the order does not follow plain character
    // codes, since _compiled comes before Empty. Children are one space in, .hidden.tex and .git
    // are missing, and each number is the image the entry gets for its kind.
    QCOMPARE(tree, (QStringList{"_compiled 5", " stone-C.TEX 19", "Empty 5", "Zeta 5", " pic.jpg 17", "a.tex 19",
                                "b.TGA 20", "c.xyz 9"}));
    // TexturePath joins the given parts below the game's textures folder.
    QCOMPARE(vx::TexturePath(game, {QStringLiteral("Zeta"), QStringLiteral("pic.jpg")}),
             textures + QStringLiteral("Zeta/pic.jpg"));
    // The image for a name depends on its suffix, in any letter case.
    QCOMPARE(vx::TextureImageOf(QStringLiteral("x.Bmp")), int(vx::TreeImageBmp));
    QCOMPARE(vx::TextureImageOf(QStringLiteral("x.png")), int(vx::TreeImagePng));

    // A link back up the tree is listed once, not followed for ever.
    QVERIFY(QFile::link(textures, textures + QStringLiteral("Zeta/loop")));
    const QStringList withLoop = describe(vx::ListTextures(game));
    // Without the link the list has 8 lines, so fewer than 20 shows the loop was not followed
    // again and again.
    QVERIFY(withLoop.size() < 20);
}

// Builds main around a QCoreApplication, with no GUI, and runs every slot of the class.
QTEST_GUILESS_MAIN(PicturesTest)
#include "tst_pictures.moc"
