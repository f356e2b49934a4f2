/*
 * Checks how a play list is built from a selection in an in-memory VDFS volume, and how
 * VdfsSoundPlayer walks that list against a FakeAudioPreview. The fake records each Played request
 * and lets the test end a sound with finish(). init rebuilds the volume and resets the fake before
 * every test, so Played counts start at zero. Each player test calls start, then drives the list
 * by hand with tick (the poll) and next (a click), passing the repeat flag on each call, and reads
 * timerOn, position and listText.
 */
#include "gamefiles/vdfs_sounds.h"
#include "support/fake_audio_preview.h"
#include "support/vdfs_writer.h"

#include <QBuffer>
#include <QTest>

using namespace vx;
using namespace vxtest;

namespace {

// Scans the entries in order and returns the first index whose name matches exactly, or -1 when no
// entry has that name.
int indexOfName(const VdfsVolume& v, const QString& name)
{
    for (int i = 0; i < v.count(); ++i)
        if (v.name(i) == name)
            return i;
    return -1;
}

}  // namespace

class VdfsSoundsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void playListOfASelection_data();
    void playListOfASelection();
    void listPlaysOnceWithoutRepeat();
    void repeatLoopsTheSoundUntilSkipped();
    void nextSoundStopsThePreviousOne();
    void hidingStopsALoopingSound();

private:
    // Turns entry indices back into names so that a failing comparison prints readable lists.
    QStringList names(const QList<int>& entries) const
    {
        QStringList out;
        for (int i : entries)
            out.append(volume.name(i));
        return out;
    }
    VdfsVolume volume;
    // Replaced with a fresh fake in init; players reach it through a lambda that returns this
    // member, so they see the current fake.
    FakeAudioPreview preview;
};

void VdfsSoundsTest::init()
{
    // A.WAV and the other files built from big are 101 bytes, B.WAV is 102 and C.wav is 103, while
    // SHORT.WAV is 100, one byte under.
    const QByteArray big(101, 'w');
    QBuffer b;
    b.setData(vdfsBytesOf({
        VdfsNode::dir("SPEECH", {
            VdfsNode::file("A.WAV", big), VdfsNode::file("B.WAV", big + "b"), VdfsNode::file("SHORT.WAV", QByteArray(100, 's')),
            VdfsNode::file("C.wav", big + "cc"), VdfsNode::file("NOTE.TXT", big),
            VdfsNode::dir("DEEPER", {VdfsNode::file("D.WAV", big)}),
        }),
        VdfsNode::file("E.WAV", big),
        VdfsNode::file("F.WAV", big),
        VdfsNode::file("G.WAV", big),
    }));
    b.open(QIODevice::ReadOnly);
    // If the load fails, the test is aborted before any player code runs.
    QVERIFY(volume.load(b));
    preview = FakeAudioPreview();
}

void VdfsSoundsTest::playListOfASelection_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("list");
    // Three sounds of 101 bytes or more, one of 100 bytes and a text; DEEPER is not entered.
    QTest::newRow("directory") << QStringList{"SPEECH"} << QStringList{"A.WAV", "B.WAV", "C.wav"};
    // Selection order is kept: G.WAV comes first even though E.WAV precedes it in the volume.
    QTest::newRow("files in selection order") << QStringList{"G.WAV", "E.WAV"} << QStringList{"G.WAV", "E.WAV"};
    // A selection with nothing playable gives an empty list rather than an error.
    QTest::newRow("short and other files") << QStringList{"SHORT.WAV", "NOTE.TXT"} << QStringList{};
    // Selecting DEEPER directly does list its file, unlike selecting SPEECH.
    QTest::newRow("subdirectory itself") << QStringList{"DEEPER"} << QStringList{"D.WAV"};
    // Files and directories can be mixed, and each is expanded in place, in selection order.
    QTest::newRow("file and directory") << QStringList{"E.WAV", "SPEECH"}
                                        << QStringList{"E.WAV", "A.WAV", "B.WAV", "C.wav"};
}

void VdfsSoundsTest::playListOfASelection()
{
    QFETCH(QStringList, selected);
    QFETCH(QStringList, list);
    QList<int> entries;
    for (const QString& s : selected)
        entries.append(indexOfName(volume, s));
    QCOMPARE(names(vdfsPlayList(volume, entries)), list);
}

void VdfsSoundsTest::listPlaysOnceWithoutRepeat()
{
    VdfsSoundPlayer player([this]() -> AudioPreview& { return preview; });
    player.setVolume(&volume);
    QList<int> started;
    player.played = [&](int e) { started.append(e); };
    const QList<int> list = vdfsPlayList(volume, {indexOfName(volume, QStringLiteral("SPEECH"))});
    player.start(list, false);

    QVERIFY(player.timerOn());
    QCOMPARE(started, QList<int>{list.first()});
    // The label reads "(position / count) - entry index", counting from one, so the first of three
    // sounds gives "(1 / 3) - " followed by A.WAV's index in the volume.
    QCOMPARE(player.listText(), QStringLiteral("(1 / 3) - %1").arg(list.first()));
    const TVdfsEntry& a = volume.entry(list.first());
    // The preview is given A.WAV's offset and size within the volume, and Loop stays unset because
    // repeat is off.
    QCOMPARE(preview.Played.first().Offset, qint64(a.Offset));
    QCOMPARE(preview.Played.first().Size, qint64(a.Size));
    QVERIFY(!preview.Played.first().Loop);

    // The poll leaves a playing sound alone and moves on once it ended.
    player.tick(false);
    QCOMPARE(started.size(), 1);
    // Each finish followed by a tick starts exactly one more sound, moving the position to 1 and
    // then 2.
    for (int i = 1; i < 3; ++i) {
        preview.finish();
        player.tick(false);
        QCOMPARE(started.size(), i + 1);
        QCOMPARE(player.position(), i);
    }
    QCOMPARE(started, list);
    // After the last sound the timer stops and nothing more plays.
    preview.finish();
    player.tick(false);
    // Ending the third sound turns the timer off instead of starting a fourth, and the extra tick
    // plays nothing.
    QVERIFY(!player.timerOn());
    QCOMPARE(started.size(), 3);
    player.tick(false);
    QCOMPARE(preview.Played.size(), 3);
}

void VdfsSoundsTest::repeatLoopsTheSoundUntilSkipped()
{
    VdfsSoundPlayer player([this]() -> AudioPreview& { return preview; });
    player.setVolume(&volume);
    const QList<int> list = vdfsPlayList(volume, {indexOfName(volume, QStringLiteral("SPEECH"))});
    player.start(list, true);
    // With repeat on, the sound is handed to the preview with Loop set.
    QVERIFY(preview.Played.first().Loop);

    // The loop never ends by itself, so the poll never advances.
    for (int i = 0; i < 5; ++i) {
        preview.finish();
        player.tick(true);
    }
    QCOMPARE(preview.Played.size(), 1);

    // A click on the list label plays the second sound.
    player.next(true);
    QCOMPARE(player.listText(), QStringLiteral("(2 / 3) - %1").arg(list.at(1)));
    player.next(true);
    // Past the last sound the list starts again with repeat on.
    player.next(true);
    QCOMPARE(player.position(), 0);
    // Four plays: one from start and one for each of the three clicks, the last being A.WAV again.
    QCOMPARE(preview.Played.size(), 4);
    QCOMPARE(preview.Played.last().Offset, qint64(volume.entry(list.first()).Offset));
    QVERIFY(player.timerOn());

    // With repeat off a click past the last sound ends the list.
    player.next(false);
    player.next(false);
    player.next(false);
    QVERIFY(!player.timerOn());
    QVERIFY(!preview.isPlaying());
}

void VdfsSoundsTest::nextSoundStopsThePreviousOne()
{
    VdfsSoundPlayer player([this]() -> AudioPreview& { return preview; });
    player.setVolume(&volume);
    player.start(vdfsPlayList(volume, {indexOfName(volume, QStringLiteral("SPEECH"))}), true);
    player.next(true);
    player.next(true);
    // A new Action stops the sound of the old list too.
    player.start({indexOfName(volume, QStringLiteral("E.WAV"))}, false);
    // One play from start, two clicks and the new list's E.WAV make four.
    QCOMPARE(preview.Played.size(), 4);
    QVERIFY(!preview.Overlapped);
    player.stop();
    QVERIFY(!preview.isPlaying());
    QVERIFY(!player.timerOn());

    // An empty selection starts nothing and leaves the timer off.
    player.start({}, false);
    QVERIFY(!player.timerOn());
    QCOMPARE(preview.Played.size(), 4);
}

void VdfsSoundsTest::hidingStopsALoopingSound()
{
    VdfsSoundPlayer player([this]() -> AudioPreview& { return preview; });
    player.setVolume(&volume);
    player.start({indexOfName(volume, QStringLiteral("E.WAV"))}, true);
    // Hiding the window turns the timer off whatever the repeat flag, but it stops the sound only
    // when the sound loops, as the second half shows.
    player.windowHidden();
    QVERIFY(!player.timerOn());
    QVERIFY(!preview.isPlaying());

    // A sound played once goes on to its end.
    player.start({indexOfName(volume, QStringLiteral("E.WAV"))}, false);
    player.windowHidden();
    QVERIFY(!player.timerOn());
    QVERIFY(preview.isPlaying());
}

QTEST_GUILESS_MAIN(VdfsSoundsTest)
#include "tst_vdfs_sounds.moc"
