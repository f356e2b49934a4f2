#include "app/caption_slide.h"

#include <QTest>

#include <algorithm>

using namespace vx;

// The captions' moves as the panel's timers make them: each timer fires when its caption is
// due, and every caption moved is timed anew.
class CaptionSlideTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsPaceAndWakesLess_data();
    void keepsPaceAndWakesLess();
    void busyProgramGoesOnFromNow();
};

void CaptionSlideTest::keepsPaceAndWakesLess_data()
{
    QTest::addColumn<int>("slack");
    QTest::addColumn<int>("wakeups");  // in 7 seconds
    // Without slack every move wakes the program, except where both fall due together.
    QTest::newRow("no slack") << 0 << 160;
    QTest::newRow("the panel's slack") << kCaptionSlackMs << 100;
}

void CaptionSlideTest::keepsPaceAndWakesLess()
{
    QFETCH(int, slack);
    QFETCH(int, wakeups);
    CaptionSlide s;
    captionSlideStart(s, 1000);
    std::array<qint64, CaptionSlide::Count> timerAt{1070, 1100};
    std::array<int, CaptionSlide::Count> moves{};
    std::array<qint64, CaptionSlide::Count> lastMove{1000, 1000};
    int woken = 0;
    for (;;) {
        const qint64 now = *std::min_element(timerAt.cbegin(), timerAt.cend());
        if (now > 8000)
            break;
        ++woken;
        const unsigned moved = captionSlideStep(s, now, slack);
        QVERIFY(moved != 0);
        for (int i = 0; i < CaptionSlide::Count; ++i) {
            if (!(moved & (1u << i)))
                continue;
            ++moves[i];
            // Never more than the slack early, never late.
            const qint64 gap = now - lastMove[i];
            QVERIFY2(gap >= s.interval[i] - slack && gap <= s.interval[i] + slack,
                     qPrintable(QStringLiteral("caption %1 moved after %2 ms").arg(i).arg(gap)));
            lastMove[i] = now;
            timerAt[i] = now + captionSlideWait(s, i, now);
        }
    }
    // Each caption keeps its pace: a pixel per interval.
    QCOMPARE(moves[0], 100);
    QCOMPARE(moves[1], 70);
    QCOMPARE(woken, wakeups);
}

void CaptionSlideTest::busyProgramGoesOnFromNow()
{
    CaptionSlide s;
    captionSlideStart(s, 0);
    // A second late: each moves once, and next one interval on, not many times at once.
    QCOMPARE(captionSlideStep(s, 1000), 3u);
    QCOMPARE(captionSlideWait(s, 0, 1000), 70);
    QCOMPARE(captionSlideWait(s, 1, 1000), 100);
    QCOMPARE(captionSlideStep(s, 1001), 0u);
}

QTEST_GUILESS_MAIN(CaptionSlideTest)
#include "tst_caption_slide.moc"
