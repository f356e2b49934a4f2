// Draws the creature page's placeholder pictures at build time: one neutral card per kind and
// subtype, named as the page looks them up, plus the fallback 0.jpg.
//
//   vx_make_creature_pictures <folder>

#include "generators/items/creature_pictures.h"
#include "generators/items/creature_table.h"
#include "platform/file_io.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Card size in pixels; every position and font size in card is laid out on this 240 by 180 grid.
constexpr int Width = 240;
constexpr int Height = 180;

QColor tintOf(const QString& Name)
{
    // Hashing the name gives each title the same hue on every run; only the first hash byte is
    // used, so byte 128 gives hue 128 * 360 / 256 = 180.
    const QByteArray h = QCryptographicHash::hash(Name.toUtf8(), QCryptographicHash::Md5);
    // Saturation and value stay at 70 so the gradient remains dark under the light title text.
    return QColor::fromHsv(quint8(h.at(0)) * 360 / 256, 70, 70);
}

// Paw mark: a pad ellipse below the centre plus four toe ellipses whose offsets are in units of
// Size, so the whole mark scales with Size.
void drawPaw(QPainter& p, const QPointF& Centre, double Size, const QColor& Colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Colour);
    p.drawEllipse(Centre + QPointF(0, Size * 0.35), Size * 0.55, Size * 0.45);
    const QPointF toes[] = {{-0.62, -0.28}, {-0.22, -0.62}, {0.22, -0.62}, {0.62, -0.28}};
    for (const QPointF& t : toes)
        p.drawEllipse(Centre + t * Size, Size * 0.2, Size * 0.25);
}

QByteArray card(const QString& Title, const QString& Subtitle, bool Fallback)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The fallback card takes a fixed grey instead of a hashed tint.
    const QColor tint = Fallback ? QColor(60, 62, 68) : tintOf(Title);
    QLinearGradient ground(0, 0, 0, Height);
    ground.setColorAt(0, tint.lighter(130));
    ground.setColorAt(1, tint.darker(180));
    p.fillRect(image.rect(), ground);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, Width - 8, Height - 8), 8, 8);
    if (Fallback) {
        QFont big;
        big.setPixelSize(72);
        big.setBold(true);
        p.setFont(big);
        p.setPen(QColor(255, 255, 255, 90));
        p.drawText(QRect(0, 10, Width, 110), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        drawPaw(p, QPointF(Width / 2.0, 62), 38, QColor(255, 255, 255, 70));
    }
    QFont font;
    // Titles over 16 characters drop from 18 to 15 pixels to fit the 224-pixel-wide title box.
    font.setPixelSize(Title.size() > 16 ? 15 : 18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(235, 228, 210));
    p.drawText(QRect(8, 112, Width - 16, 30), Qt::AlignCenter, Title);
    QFont small;
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(200, 204, 212));
    p.drawText(QRect(8, 142, Width - 16, 22), Qt::AlignCenter, Subtitle);
    // Painting must be ended before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    // Created before any drawing, since QPainter text and fonts need a GUI application.
    QGuiApplication app(argc, argv);
    // A wrong argument count exits with 2; every other failure exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: vx_make_creature_pictures <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    int written = 0;
    for (int kind = 0; kind < vx::BeastCount; ++kind) {
        const QStringList subtypes = vx::creatureSubtypes(kind);
        for (int s = 0; s < subtypes.size(); ++s) {
            // Named with creaturePictureName, the same function the page uses when it looks a
            // picture up.
            const QString name = vx::creaturePictureName(kind, s);
            QString title = vx::beastName(kind);
            // Underscores turn into spaces only in the drawn title; the file name is unaffected.
            title.replace(u'_', u' ');
            const QString error =
                vx::writeFileAtomically(folder + u'/' + name, card(title, subtypes.at(s), false));
            if (!error.isEmpty()) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
                // Stops at the first failed write, so the fallback is never written for an
                // incomplete set.
                return 1;
            }
            ++written;
        }
    }
    // The fallback last: the build uses it as the mark that the set is complete.
    const QString error = vx::writeFileAtomically(folder + u'/' + vx::CreatureFallbackPicture,
                                                  card(QStringLiteral("No picture"), QString(), true));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "0.jpg: %s\n", qPrintable(error));
        return 1;
    }
    // The count covers the subtype cards only, not the fallback.
    std::printf("%d creature pictures and the fallback in %s\n", written, qPrintable(folder));
    return 0;
}
