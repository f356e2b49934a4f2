#include "app/startup_steps.h"

#include <QTest>

using namespace vx;

class StartupStepsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splashRunsFiftyTicks();
    void fadeInTakesTwentyTicks();
};

void StartupStepsTest::splashRunsFiftyTicks()
{
    int step = 0, opacity = 0, ticks = 0, showMainTick = -1, finishedTick = -1;
    QList<int> opacities;
    while (finishedTick < 0 && ticks < 100) {
        const SplashTick t = splashTick(step, opacity);
        ++ticks;
        if (t.showMain) {
            QCOMPARE(showMainTick, -1);  // exactly once
            showMainTick = ticks;
        }
        if (t.finished)
            finishedTick = ticks;
        opacities.append(t.opacity);
        step = t.step;
        opacity = t.opacity;
    }
    QCOMPARE(showMainTick, 31);   // the tick that starts at step 30
    QCOMPARE(finishedTick, 50);   // hidden on the 50th tick
    QCOMPARE(opacities.at(19), 240);  // after step 19
    QCOMPARE(opacities.at(20), 240);  // step 20 does nothing
    for (int i = 21; i <= 29; ++i)
        QCOMPARE(opacities.at(i), 255);
    QCOMPARE(opacities.at(30), 255);  // the showing tick keeps the opacity
    QCOMPARE(opacities.at(49), 27);   // the last tick, at step 49
    QCOMPARE(opacities.at(48), 39);
    // The bar holds at 50.
    QCOMPARE(splashTick(50, 10).step, 50);
}

void StartupStepsTest::fadeInTakesTwentyTicks()
{
    int opacity = 0, ticks = 0;
    bool done = false;
    while (!done) {
        const FadeTick t = fadeInTick(opacity);
        ++ticks;
        opacity = t.opacity;
        done = t.done;
        QVERIFY(ticks <= 20);
    }
    QCOMPARE(ticks, 20);
    QCOMPARE(opacity, 255);
    QCOMPARE(fadeInTick(216).opacity, 228);
    QVERIFY(!fadeInTick(216).done);
}

QTEST_GUILESS_MAIN(StartupStepsTest)
#include "tst_startup_steps.moc"
