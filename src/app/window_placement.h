#pragma once
// Where a window opens: fully inside the screen's available area (the screen less task bars
// and docks), at its natural size when that fits.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace vx {

// The room a window system's frame takes around a window's client area before the window is
// shown and the real frame is known: a title bar and thin borders, as the common desktops draw.
inline constexpr QMargins TypicalWindowFrame{4, 30, 4, 4};

// The client area of a window that wants `wanted` and has `frame` around it: no larger than
// fits into `area` with its frame, centred in `area`.
QRect centredWindowRect(const QRect& area, const QSize& wanted, const QMargins& frame = TypicalWindowFrame);

// The client area of a window that lies in `inside` with `frame` around it, brought inside
// `area` with its frame: a window that lies inside stays; one reaching past an edge moves back
// in no further than it must, its title bar and its left edge always in sight; one larger than
// the area is made to fit and centred (centredWindowRect).
QRect clientRectInSight(const QRect& area, const QRect& inside, const QMargins& frame);

// The User Panel on a screen whose available area is `areaWidth` pixels wide: the panel keeps
// its 1056 pixels where they fit with its `frame`, else it is as wide as the screen allows. Its
// three picture tiles keep their 300 x 136 pixels and close up on a narrower panel, and shrink
// in proportion only where they no longer fit side by side.
struct UserPanelLayout {
    int width = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int tileLeft[3] = {};
};
UserPanelLayout userPanelLayout(int areaWidth, const QMargins& frame = TypicalWindowFrame);

// The width preset (0 = 200, 1 = 240 pixels) of the symbol-tree and folder-view panels when
// the main window starts without stored settings. The usual 240 stays where the code keeps at
// least `minColumns` columns of `characterWidth` pixels beside both panels and the rest of the
// window (`otherWidth`: the Dialog Panel, the tool bar on the right, the frame and the code's
// gutter) within `clientWidth`; else both panels start 200 pixels wide.
int firstStartSidePanelPreset(int clientWidth, int otherWidth, int characterWidth, int minColumns = 100);

// Whether the folder view is open when the main window starts without stored settings: where
// the code would keep fewer than `minColumns` columns beside both panels at 200 pixels, the
// folder view starts closed (its toolbar button and View > FolderView Panel open it).
bool firstStartShowsFolderView(int clientWidth, int otherWidth, int characterWidth, int minColumns = 80);

}  // namespace vx
