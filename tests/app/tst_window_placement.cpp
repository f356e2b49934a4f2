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

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
