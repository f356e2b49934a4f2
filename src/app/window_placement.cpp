#include "app/window_placement.h"

#include <QtGlobal>

namespace vx {

QRect centredWindowRect(const QRect& area, const QSize& wanted, const QMargins& frame)
{
    const int roomWidth = qMax(1, area.width() - frame.left() - frame.right());
    const int roomHeight = qMax(1, area.height() - frame.top() - frame.bottom());
    const QSize size(qBound(1, wanted.width(), roomWidth), qBound(1, wanted.height(), roomHeight));
    const int x = area.left() + frame.left() + (roomWidth - size.width()) / 2;
    const int y = area.top() + frame.top() + (roomHeight - size.height()) / 2;
    return QRect(QPoint(x, y), size);
}

int firstStartSidePanelPreset(int clientWidth, int otherWidth, int characterWidth, int minColumns)
{
    constexpr int usual = 240;
    if (characterWidth <= 0)
        return 1;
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
