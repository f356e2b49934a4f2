#pragma once
// The TEX Converter's pixel effects and brush: one colour in, one colour out; the brush is a
// square of pixels around a point, clipped to the picture.

#include <QImage>
#include <QRect>
#include <QRgb>

#include <functional>

namespace vx {
class RandomSource;
}

namespace vx::pictures {

// Number of effects (Invert Colors .. Change Colors Randomly A Bit).
constexpr int EffectCount = 17;

// Effect Effect applied to one colour; any other index leaves it as it is. The random
// effect draws three numbers (red, green, blue) from Random.
QRgb ChangeMyColor(int Effect, QRgb Colour, RandomSource& Random);

// The brush square of side Size around (X, Y): from X - Size div 2 for Size pixels, the
// same in Y, clipped to a picture of PictureSize. Empty when nothing of it is inside.
QRect BrushSquare(int X, int Y, qint64 Size, const QSize& PictureSize);

// Brush size from the text of the size box: 5 when it is not a whole number.
int BrushSize(const QString& Text);

// Replaces every pixel of Area (clipped to the picture; nothing when empty) by Change of
// it, column by column from the left, each column from the top.
void ChangePixels(QImage& Picture, const QRect& Area, const std::function<QRgb(QRgb)>& Change);

}  // namespace vx::pictures
