#include "app/window_placement.h"

#include <QTest>

// Where windows open: inside the screen's available area with their frame, centred, at the
// size they want when it fits.
class WindowPlacementTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
    void sidePanelsLeaveTheCodeItsColumns_data();
    void sidePanelsLeaveTheCodeItsColumns();
    void windowsComeBackIntoSightWithTheirFrame_data();
    void windowsComeBackIntoSightWithTheirFrame();
    void theUserPanelFollowsTheScreensWidth_data();
    void theUserPanelFollowsTheScreensWidth();
};

void WindowPlacementTest::placement_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("client");
    // A small window keeps its size and is centred in the room inside the frame.
    QTest::newRow("fits") << QRect(0, 0, 1280, 800) << QSize(560, 380) << QRect(360, 223, 560, 380);
    // A window taller than the screen (the letter tool on a low screen) is cut to the room, so
    // that its frame stays on the screen.
    QTest::newRow("too tall") << QRect(0, 0, 1280, 400) << QSize(560, 380) << QRect(360, 30, 560, 366);
    // The whole available area, with a task bar on top: the frame ends at the area's edges.
    QTest::newRow("whole area") << QRect(0, 27, 1600, 973) << QSize(1600, 973) << QRect(4, 57, 1592, 939);
    // A second screen to the right.
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(2000, 500) << QRect(1924, 275, 1272, 500);
}

void WindowPlacementTest::placement()
{
    QFETCH(QRect, area);
    QFETCH(QSize, wanted);
    QFETCH(QRect, client);
    const QRect placed = vx::centredWindowRect(area, wanted);
    QCOMPARE(placed, client);
    QVERIFY(area.contains(placed.marginsAdded(vx::TypicalWindowFrame)));
}

void WindowPlacementTest::sidePanelsLeaveTheCodeItsColumns_data()
{
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("folderView");
    // 340 pixels beside the two panels, characters 8 pixels wide: 100 columns need 800, 80
    // columns 640.
    QTest::newRow("1280 wide: the narrow panels and no folder view, 66 columns beside both")
        << 1272 << 0 << false;
    QTest::newRow("just enough for 80 columns beside two narrow panels") << 340 + 400 + 640 << 0 << true;
    QTest::newRow("one pixel short of it") << 340 + 400 + 639 << 0 << false;
    QTest::newRow("1600 wide: 240 leaves 92 columns, 200 leaves 102") << 1592 << 0 << true;
    QTest::newRow("just enough for 240") << 340 + 480 + 800 << 1 << true;
    QTest::newRow("1920 wide: the usual 240") << 1912 << 1 << true;
}

void WindowPlacementTest::sidePanelsLeaveTheCodeItsColumns()
{
    QFETCH(int, clientWidth);
    QFETCH(int, preset);
    QFETCH(bool, folderView);
    QCOMPARE(vx::firstStartSidePanelPreset(clientWidth, 340, 8), preset);
    QCOMPARE(vx::firstStartShowsFolderView(clientWidth, 340, 8), folderView);
    QCOMPARE(vx::firstStartSidePanelPreset(clientWidth, 340, 0), 1);  // no font measured: as usual
    QVERIFY(vx::firstStartShowsFolderView(clientWidth, 340, 0));
}

void WindowPlacementTest::windowsComeBackIntoSightWithTheirFrame_data()
{
    QTest::addColumn<QRect>("inside");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("client");
    // A screen of 1024 x 768 pixels; the frames of a window manager that draws a title bar of
    // 20 pixels, and the common one taken before the window is framed.
    const QMargins drawn(1, 20, 1, 5);
    const QMargins common = vx::TypicalWindowFrame;
    QTest::newRow("inside with its frame: stays") << QRect(100, 40, 500, 300) << drawn << QRect(100, 40, 500, 300);
    // Placed by its frame before the window manager framed it, the client area sat at the top
    // of the screen and the title bar above it.
    QTest::newRow("title bar above the screen: moves down by it") << QRect(261, 0, 500, 700) << drawn
                                                                  << QRect(261, 20, 500, 700);
    QTest::newRow("the same, with the common frame") << QRect(261, 0, 500, 700) << common << QRect(261, 30, 500, 700);
    QTest::newRow("past the bottom: moves up as far as it must") << QRect(100, 500, 500, 300) << drawn
                                                                 << QRect(100, 463, 500, 300);
    QTest::newRow("past the right edge") << QRect(700, 40, 500, 300) << drawn << QRect(523, 40, 500, 300);
    QTest::newRow("past the left edge") << QRect(-50, 40, 500, 300) << drawn << QRect(1, 40, 500, 300);
    // Taller than the room: made to fit, the title bar in sight.
    QTest::newRow("taller than the screen") << QRect(100, 0, 500, 760) << drawn << QRect(262, 20, 500, 743);
}

void WindowPlacementTest::windowsComeBackIntoSightWithTheirFrame()
{
    QFETCH(QRect, inside);
    QFETCH(QMargins, frame);
    QFETCH(QRect, client);
    const QRect area(0, 0, 1024, 768);
    const QRect placed = vx::clientRectInSight(area, inside, frame);
    QCOMPARE(placed, client);
    QVERIFY(area.contains(placed.marginsAdded(frame)));
}

void WindowPlacementTest::theUserPanelFollowsTheScreensWidth_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tile");
    QTest::addColumn<QList<int>>("lefts");
    // Its own width where it fits, with the tiles 38 pixels apart and 40 from the edges.
    QTest::newRow("1280") << 1280 << 1056 << 300 << QList<int>{40, 378, 716};
    QTest::newRow("just enough") << 1064 << 1056 << 300 << QList<int>{40, 378, 716};
    // Narrower: the tiles close up, keeping their size.
    QTest::newRow("1024") << 1024 << 1016 << 300 << QList<int>{29, 358, 687};
    // Too narrow for three tiles side by side: they shrink.
    QTest::newRow("800") << 800 << 792 << 242 << QList<int>{17, 275, 533};
}

void WindowPlacementTest::theUserPanelFollowsTheScreensWidth()
{
    QFETCH(int, screen);
    QFETCH(int, width);
    QFETCH(int, tile);
    QFETCH(QList<int>, lefts);
    const vx::UserPanelLayout layout = vx::userPanelLayout(screen);
    QCOMPARE(layout.width, width);
    QCOMPARE(layout.tileWidth, tile);
    QCOMPARE(layout.tileHeight, 136 * tile / 300);
    QCOMPARE((QList<int>{layout.tileLeft[0], layout.tileLeft[1], layout.tileLeft[2]}), lefts);
    // The panel and its frame fit the screen; the tiles lie inside the panel, none over another,
    // as far from the right edge as the first is from the left.
    QVERIFY(width + vx::TypicalWindowFrame.left() + vx::TypicalWindowFrame.right() <= screen);
    QVERIFY(lefts.at(0) > 0 && lefts.at(1) >= lefts.at(0) + tile && lefts.at(2) >= lefts.at(1) + tile);
    QCOMPARE(width - (lefts.at(2) + tile), lefts.at(0));
}

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
