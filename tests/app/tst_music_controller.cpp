/*
 * Drives MusicController through scripted scenarios and checks the results: which file each player
 * holds, whether it plays or is paused, and which ranges the random source was asked for. The
 * controller gets two recording fake players and a random source whose answers each test sets in
 * advance. Tick acts as the timer step. It starts a file on a stopped player when the switches
 * allow, and it leaves playing or paused players alone. The traces show that a random answer n
 * picks file n+1, so 4 gives 5.mp3 and an ambient 1 gives A2.mp3.
 */
#include "app/music_controller.h"
#include "platform/media_player.h"
#include "support/fake_services.h"

#include <QTest>

using namespace vx;

namespace {

// A player that remembers its file and state; the test ends a track with finish().
class FakePlayer : public SilentMediaPlayer {
public:
    // Each overridden call appends one entry, with only the base name for setFile, so a test can
    // clear the list and then check exactly which calls the controller made.
    QStringList calls;
    void setFile(const QString& path) override
    {
        calls.append(QStringLiteral("file ") + path.section(u'/', -1));
        SilentMediaPlayer::setFile(path);
    }
    void play() override
    {
        calls.append(QStringLiteral("play"));
        SilentMediaPlayer::play();
    }
    void pause() override
    {
        calls.append(QStringLiteral("pause"));
        SilentMediaPlayer::pause();
    }
    void stop() override
    {
        calls.append(QStringLiteral("stop"));
        SilentMediaPlayer::stop();
    }
    // Stops through the base class without logging, so the player looks like a track that ended by
    // itself rather than one the controller stopped.
    void finish() { SilentMediaPlayer::stop(); }
    QString name() const { return file().section(u'/', -1); }
};

// Members are built in declaration order, so the switches, players and random source exist before
// controller is built with references and factories to them; the lambdas capture this, so they
// reach this Rig's own members.
struct Rig {
    TMusic switches;
    FakePlayer music;
    FakePlayer ambient;
    ScriptedRandomSource random;
    MusicController controller{switches, QStringLiteral("/prog/snd/"), [this] { return &music; },
                               [this] { return &ambient; }, [this]() -> RandomSource& { return random; }};
};

}  // namespace

class MusicControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileNames();
    void startTrackThenRandomFile();
    void oneRepeatsTheFileChosenAfterTheStartTrack();
    void oneWithoutStartStillPicksATrack();
    void finishedTrackIsFollowedWithinATick();
    void pausePauses();
    void musicOffPlaysNothingButStopStillStops();
    void switchesStartAndStopAtOnce();
    void ambientIndependentOfOne();
    void gameSuspendsRestarts();
};

void MusicControllerTest::fileNames()
{
    QCOMPARE(musicFileName(0), QStringLiteral("0.mp3"));
    QCOMPARE(musicFileName(11), QStringLiteral("11.mp3"));
    QCOMPARE(ambientFileName(3), QStringLiteral("A3.mp3"));
}

void MusicControllerTest::startTrackThenRandomFile()
{
    Rig r;
    // The ambient request comes first because the start track already occupies the music player: 1
    // gives A2.mp3 on the first tick, and 4 gives 5.mp3 once the start track has ended.
    r.random.values = {1, 4};
    r.controller.PlayStartTrack();
    QCOMPARE(r.music.file(), QStringLiteral("/prog/snd/0.mp3"));
    QVERIFY(r.music.isPlaying());
    QCOMPARE(r.controller.StartTrackFlag, 1);
    QCOMPARE(r.controller.MusicNumber(), 0);

    // While the start track plays, ticks leave the music alone (the ambient player starts).
    r.controller.Tick();
    QCOMPARE(r.music.name(), QStringLiteral("0.mp3"));
    QCOMPARE(r.ambient.name(), QStringLiteral("A2.mp3"));
    // Once it has ended, the next tick chooses a random file.
    r.music.finish();
    r.controller.Tick();
    QCOMPARE(r.music.name(), QStringLiteral("5.mp3"));
    QCOMPARE(r.controller.MusicNumber(), 5);
    QCOMPARE(r.controller.StartTrackFlag, 0);
    // Only two requests are made in all, because on the second tick the ambient player is still
    // playing and needs no new file.
    QCOMPARE(r.random.ranges, (QList<int>{SndAmbientMax, SndMax}));
}

void MusicControllerTest::oneRepeatsTheFileChosenAfterTheStartTrack()
{
    Rig r;
    r.switches.LoopOne = true;
    r.switches.PlayAmbient = false;
    r.random.values = {6};
    r.controller.PlayStartTrack();
    r.music.finish();
    r.controller.Tick();  // the flag makes this start choose, One or not
    QCOMPARE(r.music.name(), QStringLiteral("7.mp3"));
    QCOMPARE(r.controller.MusicNumber(), 7);
    QCOMPARE(r.controller.StartTrackFlag, 0);
    // With LoopOne set, each later end replays 7.mp3 without asking the random source again.
    for (int i = 0; i < 3; ++i) {
        r.music.finish();
        r.controller.Tick();
        QCOMPARE(r.music.name(), QStringLiteral("7.mp3"));
        QVERIFY(r.music.isPlaying());
    }
    QCOMPARE(r.random.ranges, QList<int>{SndMax});  // asked once only
}

void MusicControllerTest::oneWithoutStartStillPicksATrack()
{
    // One on, Start off, nothing loaded yet: a track is chosen instead of playing nothing.
    Rig r;
    r.switches.LoopOne = true;
    r.switches.StartMusicEnabled = false;
    r.switches.PlayAmbient = false;
    r.random.values = {10};
    r.controller.PlayStartTrack();
    // With StartMusicEnabled off, PlayStartTrack loads nothing, so LoopOne has no file to repeat;
    // the tick then asks once, and 10 gives 11.mp3.
    QVERIFY(r.music.file().isEmpty());
    r.controller.Tick();
    QCOMPARE(r.music.name(), QStringLiteral("11.mp3"));
    QVERIFY(r.music.isPlaying());
    QCOMPARE(r.controller.MusicNumber(), 11);
}

void MusicControllerTest::finishedTrackIsFollowedWithinATick()
{
    Rig r;
    r.switches.PlayAmbient = false;
    // Three answers serve three starts: 0 gives 1.mp3, 0 again gives the same file after it ends,
    // and 2 gives 3.mp3.
    r.random.values = {0, 0, 2};
    r.controller.Tick();
    QCOMPARE(r.music.name(), QStringLiteral("1.mp3"));
    r.controller.Tick();  // still playing: nothing changes
    QCOMPARE(r.random.ranges.size(), 1);
    r.music.finish();
    r.controller.Tick();  // a random choice may repeat the file that just ended
    QCOMPARE(r.music.name(), QStringLiteral("1.mp3"));
    r.music.finish();
    r.controller.Tick();
    QCOMPARE(r.music.name(), QStringLiteral("3.mp3"));
    QCOMPARE(r.random.ranges, (QList<int>{SndMax, SndMax, SndMax}));
}

void MusicControllerTest::pausePauses()
{
    Rig r;
    r.switches.PlayAmbient = false;
    r.random.values = {2};
    r.controller.Tick();
    r.controller.PauseOrResume();
    QVERIFY(r.music.isPaused());
    // A paused player stays paused: the timer restarts only stopped or finished players.
    for (int i = 0; i < 5; ++i)
        r.controller.Tick();
    QVERIFY(r.music.isPaused());
    QCOMPARE(r.music.name(), QStringLiteral("3.mp3"));
    // No new request is made while paused, so the single range is still the one from the first
    // tick.
    QCOMPARE(r.random.ranges.size(), 1);
    r.controller.PauseOrResume();  // resumes the same file
    QVERIFY(r.music.isPlaying());
    QCOMPARE(r.music.name(), QStringLiteral("3.mp3"));
}

void MusicControllerTest::musicOffPlaysNothingButStopStillStops()
{
    Rig r;
    r.switches.NormalMusicEnabled = false;
    r.switches.PlayAmbient = false;
    r.controller.PlayStartTrack();  // the start track follows Start, not Music
    QVERIFY(r.music.isPlaying());
    // Clearing the log here means only the calls made after the start track began are checked.
    r.music.calls.clear();
    r.controller.PlayRandomMusic();
    r.controller.Tick();
    QVERIFY(r.music.calls.isEmpty());
    r.controller.Stop();
    QCOMPARE(r.music.calls, QStringList{QStringLiteral("stop")});
    QVERIFY(!r.music.isPlaying());
    // The random source is never asked, because both music and ambient are off.
    QVERIFY(r.random.ranges.isEmpty());
}

void MusicControllerTest::switchesStartAndStopAtOnce()
{
    Rig r;
    // The answer 1 gives the music player 2.mp3, and 0 later gives the ambient player A1.mp3.
    r.random.values = {1, 0};
    r.switches.NormalMusicEnabled = true;
    r.controller.MusicSwitched();
    QCOMPARE(r.music.name(), QStringLiteral("2.mp3"));
    QVERIFY(r.music.isPlaying());
    r.switches.NormalMusicEnabled = false;
    r.controller.MusicSwitched();
    QVERIFY(!r.music.isPlaying());

    // Ambient off stops at once; on again resumes the file it had, or the next tick picks one.
    r.switches.PlayAmbient = true;
    r.controller.Tick();
    QCOMPARE(r.ambient.name(), QStringLiteral("A1.mp3"));
    r.switches.PlayAmbient = false;
    r.controller.AmbientSwitched();
    QVERIFY(!r.ambient.isPlaying());
    r.switches.PlayAmbient = true;
    // Turning ambient back on restarts the file already loaded rather than asking for a new one.
    r.controller.AmbientSwitched();
    QVERIFY(r.ambient.isPlaying());
    QCOMPARE(r.ambient.name(), QStringLiteral("A1.mp3"));
}

void MusicControllerTest::ambientIndependentOfOne()
{
    Rig r;
    r.switches.LoopOne = true;
    r.switches.NormalMusicEnabled = false;
    // Music is off, so both answers go to the ambient player: 0 gives A1.mp3, then 2 gives A3.mp3
    // after it ends, which shows LoopOne does not make ambient repeat.
    r.random.values = {0, 2};
    r.controller.Tick();
    QCOMPARE(r.ambient.name(), QStringLiteral("A1.mp3"));
    QCOMPARE(r.controller.AmbientNumber(), 1);
    r.ambient.finish();
    r.controller.Tick();
    QCOMPARE(r.ambient.name(), QStringLiteral("A3.mp3"));
    QCOMPARE(r.random.ranges, (QList<int>{SndAmbientMax, SndAmbientMax}));
}

void MusicControllerTest::gameSuspendsRestarts()
{
    Rig r;
    r.random.values = {3, 1};
    r.controller.Tick();
    QVERIFY(r.music.isPlaying());
    QVERIFY(r.ambient.isPlaying());
    r.controller.StopForGame();
    QVERIFY(r.controller.GameRunning());
    QVERIFY(!r.music.isPlaying());
    QVERIFY(!r.ambient.isPlaying());
    for (int i = 0; i < 5; ++i)
        r.controller.Tick();  // silent while the game runs
    QVERIFY(!r.music.isPlaying());
    QVERIFY(!r.ambient.isPlaying());
    // The count is still the two requests from the first tick, so ticks during the game neither
    // start players nor ask for values.
    QCOMPARE(r.random.ranges.size(), 2);
    r.controller.PlayAfterGame();
    QVERIFY(!r.controller.GameRunning());
    QVERIFY(r.music.isPlaying());
    QVERIFY(r.ambient.isPlaying());
    // PlayAfterGame resumes the file loaded before the game instead of choosing a new one.
    QCOMPARE(r.music.name(), QStringLiteral("4.mp3"));

    // A switch that is off is left alone on both sides of the game.
    Rig off;
    off.switches.PlayAmbient = false;
    off.controller.StopForGame();
    off.controller.PlayAfterGame();
    // A player whose switch is off receives no calls at all, not even a stop.
    QVERIFY(off.ambient.calls.isEmpty());
}

QTEST_GUILESS_MAIN(MusicControllerTest)
#include "tst_music_controller.moc"
