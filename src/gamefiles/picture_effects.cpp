/*
 * Colour effects, the brush square and a loop that rewrites the pixels of an area. ChangePixels
 * takes any colour function, such as one effect of ChangeMyColor.
 */
#include "gamefiles/picture_effects.h"

#include "platform/random_source.h"

#include <algorithm>

namespace vx::pictures {

namespace {

// Steps of 4, clamped to 0..255: up4(250) is 254, up4(252) is 255 and down4(3) is 0.
int up4(int c) { return c < 251 ? c + 4 : 255; }
int down4(int c) { return c > 4 ? c - 4 : 0; }

}  // namespace

QRgb ChangeMyColor(int Effect, QRgb Colour, RandomSource& Random)
{
    // Alpha is dropped, because qRgb returns an opaque colour whatever the input's alpha.
    int r = qRed(Colour), g = qGreen(Colour), b = qBlue(Colour);
    switch (Effect) {
    case 0: r = 255 - r; g = 255 - g; b = 255 - b; break;
    case 1: r = 0; break;
    case 2: g = 0; break;
    case 3: b = 0; break;
    case 4: r = 255; break;
    case 5: g = 255; break;
    case 6: b = 255; break;
    // Integer mean: (10, 20, 31) becomes 20 in each channel.
    case 7: r = g = b = (r + g + b) / 3; break;
    case 8: r = up4(r); g = up4(g); b = up4(b); break;
    case 9: r = down4(r); g = down4(g); b = down4(b); break;
    case 10: r = up4(r); break;
    case 11: g = up4(g); break;
    case 12: b = up4(b); break;
    case 13: r = down4(r); break;
    case 14: g = down4(g); break;
    case 15: b = down4(b); break;
    case 16:
        // Three draws in red, green, blue order, each of which is made even when its result is
        // later clamped.
        r = std::clamp(r + Random.next(7) - 3, 0, 255);
        g = std::clamp(g + Random.next(7) - 3, 0, 255);
        b = std::clamp(b + Random.next(7) - 3, 0, 255);
        break;
    default: break;
    }
    return qRgb(r, g, b);
}

QRect BrushSquare(int X, int Y, qint64 Size, const QSize& PictureSize)
{
    if (Size <= 0)
        return {};
    // Size is qint64, so X - Size/2 + Size - 1 cannot overflow int. Example: X 10 and Size 4 in a
    // 100-wide picture give columns 8 to 11; X 2 and Size 5 give columns 0 to 4.
    const qint64 left = std::max<qint64>(0, qint64(X) - Size / 2);
    const qint64 top = std::max<qint64>(0, qint64(Y) - Size / 2);
    const qint64 right = std::min<qint64>(PictureSize.width() - 1, qint64(X) - Size / 2 + Size - 1);
    const qint64 bottom = std::min<qint64>(PictureSize.height() - 1, qint64(Y) - Size / 2 + Size - 1);
    if (left > right || top > bottom)
        return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

int BrushSize(const QString& Text)
{
    bool ok = false;
    // "12 " gives 12 and "abc" gives 5. A zero or negative number passes through, and BrushSquare
    // then returns an empty square.
    const int n = Text.trimmed().toInt(&ok);
    return ok ? n : 5;
}

void ChangePixels(QImage& Picture, const QRect& Area, const std::function<QRgb(QRgb)>& Change)
{
    if (Picture.isNull() || Area.isEmpty())
        return;
    // The picture is converted so that each scan line holds QRgb values; the caller's picture is
    // replaced by the converted one.
    if (Picture.format() != QImage::Format_RGB32)
        Picture = Picture.convertToFormat(QImage::Format_RGB32);
    const QRect area = Area & Picture.rect();
    if (area.isEmpty())
        return;
    // The visiting order matters when Change keeps state, as the random effect does through its
    // source.
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(Picture.scanLine(y));
            line[x] = Change(line[x]);
        }
    }
}

}  // namespace vx::pictures
