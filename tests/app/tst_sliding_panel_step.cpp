/*
 * Checks the panel's slide as pure steps on a SlideState value. slideStart begins an opening from
 * the collapsed state. Each slideTick then widens the panel until it reaches the open width, holds
 * it for the hold time, and narrows it back to kSlideCollapsedWidth, where it stops running.
 */
#include "app/sliding_panel_step.h"

#include <QTest>

using namespace vx;

class SlidingPanelStepTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullCycle_data();
    void fullCycle();
    void startOnlyFromCollapsed();
    void idleTimerChangesNothing();
};

void SlidingPanelStepTest::fullCycle_data()
{
    QTest::addColumn<int>("openWidth");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("openingTicks");
    // Catalogue and bookmarks share a width and tick count but differ in hold time, so the hold
    // must not change the opening's length.
    QTest::newRow("language bar") << 167 << 4000 << 78;
    QTest::newRow("catalogue") << 229 << 10000 << 109;
    QTest::newRow("bookmarks") << 229 << 8000 << 109;
}

void SlidingPanelStepTest::fullCycle()
{
    QFETCH(int, openWidth);
    QFETCH(int, holdMs);
    QFETCH(int, openingTicks);

    SlideState s = slideStart(SlideState{});
    QCOMPARE(s.tag, SlideOpening);
    QVERIFY(s.running);
    QCOMPARE(s.intervalMs, kSlideTickMs);

    int ticks = 0;
    // The 1000-tick cap ends a state that never leaves opening, so the count check fails instead
    // of the test hanging.
    while (s.tag == SlideOpening && ticks < 1000) {
        const int before = s.width;
        s = slideTick(s, openWidth, holdMs);
        ++ticks;
        // Every opening tick must widen the panel without passing the open width.
        QVERIFY(s.width > before && s.width <= openWidth);
    }
    QCOMPARE(ticks, openingTicks);
    QCOMPARE(s.width, openWidth);
    QCOMPARE(s.tag, SlideHolding);
    QCOMPARE(s.intervalMs, holdMs);

    // One tick after the hold time the closing starts, at the same speed.
    s = slideTick(s, openWidth, holdMs);
    QCOMPARE(s.tag, SlideClosing);
    QCOMPARE(s.intervalMs, kSlideTickMs);
    QCOMPARE(s.width, openWidth);
    ticks = 0;
    while (s.running && ticks < 1000) {
        s = slideTick(s, openWidth, holdMs);
        ++ticks;
    }
    QCOMPARE(s.width, kSlideCollapsedWidth);
    QVERIFY(!s.running);
    // Closing takes exactly as many ticks as opening did.
    QCOMPARE(ticks, openingTicks);
}

void SlidingPanelStepTest::startOnlyFromCollapsed()
{
    // While opening, holding or closing, the mouse over the handle changes nothing.
    SlideState s = slideStart(SlideState{});
    for (int i = 0; i < 5; ++i)
        s = slideTick(s, 167, 4000);
    // A start during opening returns the state unchanged, compared with SlideState's equality.
    QCOMPARE(slideStart(s), s);
    while (s.tag != SlideClosing)
        s = slideTick(s, 167, 4000);
    s = slideTick(s, 167, 4000);
    QCOMPARE(slideStart(s), s);
    // Collapsed again: it starts anew.
    while (s.running)
        s = slideTick(s, 167, 4000);
    QCOMPARE(slideStart(s).tag, SlideOpening);
}

void SlidingPanelStepTest::idleTimerChangesNothing()
{
    // A default state is idle, and its tick must return it untouched.
    const SlideState idle;
    QCOMPARE(slideTick(idle, 229, 8000), idle);
}

QTEST_GUILESS_MAIN(SlidingPanelStepTest)
#include "tst_sliding_panel_step.moc"
