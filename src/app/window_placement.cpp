/*
 * Computes window rectangles and panel widths as plain arithmetic on the caller's area, frame and
 * measured widths. clientRectInSight falls back on centredWindowRect when a window does not fit,
 * and the layout and first-start tests only compare widths.
 */
#include "app/window_placement.h"

#include <QtGlobal>

namespace vx {

QRect centredWindowRect(const QRect& area, const QSize& wanted, const QMargins& frame)
{
    // The room inside the frame is at least 1, so even an empty area yields a 1 x 1 size. Example:
    // a 1920 x 1040 area, frame {4,30,4,4} and 800 x 600 wanted give room 1912 x 1006 and top-left
    // (560, 233).
    const int roomWidth = qMax(1, area.width() - frame.left() - frame.right());
    const int roomHeight = qMax(1, area.height() - frame.top() - frame.bottom());
    const QSize size(qBound(1, wanted.width(), roomWidth), qBound(1, wanted.height(), roomHeight));
    const int x = area.left() + frame.left() + (roomWidth - size.width()) / 2;
    const int y = area.top() + frame.top() + (roomHeight - size.height()) / 2;
    return QRect(QPoint(x, y), size);
}

QRect clientRectInSight(const QRect& area, const QRect& inside, const QMargins& frame)
{
    const QRect fitted = centredWindowRect(area, inside.size(), frame);
    // A changed size means the window was too large; the shrunk, centred rectangle is returned.
    if (fitted.size() != inside.size())
        return fitted;
    const QRect outer = inside.marginsAdded(frame);
    if (area.contains(outer))
        return inside;
    // Moves back by exactly the overshoot past the right and bottom; the clamps then keep the
    // frame's left and top inside the area.
    QPoint to = outer.topLeft();
    if (outer.right() > area.right())
        to.rx() -= outer.right() - area.right();
    if (outer.bottom() > area.bottom())
        to.ry() -= outer.bottom() - area.bottom();
    to.setX(qMax(to.x(), area.left()));
    to.setY(qMax(to.y(), area.top()));
    return QRect(to + QPoint(frame.left(), frame.top()), inside.size());
}

UserPanelLayout userPanelLayout(int areaWidth, const QMargins& frame)
{
    constexpr int usualWidth = 1056;
    constexpr int tileWidth = 300;
    constexpr int tileHeight = 136;
    constexpr int usualGap = 38;  // between the tiles; the panel's edges keep 40
    constexpr int leastGap = 16;
    constexpr int leastWidth = 3 * 100 + 4 * leastGap;
    UserPanelLayout out;
    // Example: an area 1920 wide gives width 1056, tiles 300 x 136, gap 38 and lefts 40, 378, 716;
    // 808 wide gives width 800, tiles 245 x 111, gap 16 and lefts 16, 277, 538.
    out.width = qBound(leastWidth, areaWidth - frame.left() - frame.right(), usualWidth);
    out.tileWidth = qMin(tileWidth, (out.width - 4 * leastGap) / 3);
    out.tileHeight = tileHeight * out.tileWidth / tileWidth;
    const int spare = out.width - 3 * out.tileWidth;
    const int gap = qMin(usualGap, spare / 4);
    const int left = (spare - 2 * gap) / 2;
    for (int i = 0; i < 3; ++i)
        out.tileLeft[i] = left + i * (out.tileWidth + gap);
    return out;
}

int firstStartSidePanelPreset(int clientWidth, int otherWidth, int characterWidth, int minColumns)
{
    constexpr int usual = 240;
    // A character width of zero or less cannot be measured against, so the usual preset stays.
    if (characterWidth <= 0)
        return 1;
    // Example: client 1600, others 300 and 8-pixel characters leave 1600 - 300 - 480 = 820 pixels,
    // at least 800, so preset 1.
    return clientWidth - otherWidth - 2 * usual >= minColumns * characterWidth ? 1 : 0;
}

bool firstStartShowsFolderView(int clientWidth, int otherWidth, int characterWidth, int minColumns)
{
    constexpr int narrow = 200;
    if (characterWidth <= 0)
        return true;
    return clientWidth - otherWidth - 2 * narrow >= minColumns * characterWidth;
}

}  // namespace vx
