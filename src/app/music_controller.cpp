/*
 * Drives the music and ambient players from the settings switches. Players and the random source
 * come from callbacks at each use, so every method fetches and null-checks them. Tick, run every
 * second, starts the next file on an idle player unless a game is running. StopForGame and
 * PlayAfterGame bracket a game, and Changed is invoked when a file number changes.
 */
#include "app/music_controller.h"

#include "platform/media_player.h"
#include "platform/random_source.h"

namespace vx {

QString musicFileName(int n)
{
    return QString::number(n) + QStringLiteral(".mp3");
}

QString ambientFileName(int n)
{
    return QStringLiteral("A") + QString::number(n) + QStringLiteral(".mp3");
}

MusicController::MusicController(const TMusic& switches, QString soundFolder, PlayerOf music, PlayerOf ambient,
                                 RandomOf random)
    : switches_(switches),
      folder_(std::move(soundFolder)),
      music_(std::move(music)),
      ambient_(std::move(ambient)),
      random_(std::move(random))
{
}

bool MusicController::idle(const MediaPlayer* p)
{
    // A paused player counts as busy, so Tick never restarts it, and a missing player is never
    // idle.
    return p && !p->isPlaying() && !p->isPaused();
}

void MusicController::changed()
{
    if (Changed)
        Changed();
}

void MusicController::PlayStartTrack()
{
    MediaPlayer* p = music_();
    if (!switches_.StartMusicEnabled || !p)
        return;
    // Setting the flag makes the next PlayRandomMusic choose a fresh file even with LoopOne on.
    StartTrackFlag = 1;
    p->setFile(folder_ + musicFileName(0));
    p->play();
    musicNumber_ = 0;
    changed();
}

void MusicController::PlayRandomMusic()
{
    MediaPlayer* p = music_();
    if (!switches_.NormalMusicEnabled || !p)
        return;
    // With LoopOne on and a file already loaded after a normal track, the else path replays that
    // same file.
    if (!switches_.LoopOne || StartTrackFlag == 1 || p->file().isEmpty()) {
        const int n = random_().next(SndMax) + 1;
        p->setFile(folder_ + musicFileName(n));
        musicNumber_ = n;
    }
    // Play runs whether or not a new file was set, and the flag is cleared on every music start.
    p->play();
    StartTrackFlag = 0;
    changed();
}

void MusicController::PlayRandomMusicAmbient()
{
    MediaPlayer* p = ambient_();
    if (!switches_.PlayAmbient || !p)
        return;
    // Ambient has no repeat switch, so each start picks a random file.
    const int n = random_().next(SndAmbientMax) + 1;
    p->setFile(folder_ + ambientFileName(n));
    ambientNumber_ = n;
    p->play();
    changed();
}

void MusicController::Tick()
{
    // While a game runs, Tick does nothing, so stopped players stay stopped.
    if (gameRunning_)
        return;
    if (switches_.NormalMusicEnabled && idle(music_()))
        PlayRandomMusic();
    if (switches_.PlayAmbient && idle(ambient_()))
        PlayRandomMusicAmbient();
}

void MusicController::PauseOrResume()
{
    MediaPlayer* p = music_();
    if (!p)
        return;
    // A playing or stopped player is paused, and only a paused one resumes.
    if (p->isPaused())
        p->play();
    else
        p->pause();
}

void MusicController::Stop()
{
    // This stops the music even when its switch is off, so the start track can be halted.
    if (MediaPlayer* p = music_())
        p->stop();
}

void MusicController::MusicSwitched()
{
    if (switches_.NormalMusicEnabled)
        PlayRandomMusic();
    else
        Stop();
}

void MusicController::AmbientSwitched()
{
    MediaPlayer* p = ambient_();
    if (!p)
        return;
    // Turning Ambient on resumes the player's current file rather than choosing a new one.
    if (switches_.PlayAmbient)
        p->play();
    else
        p->stop();
}

void MusicController::StopForGame()
{
    // The flag is set first so Tick stays silent until PlayAfterGame. A player whose switch is off
    // is left as it was.
    gameRunning_ = true;
    if (switches_.NormalMusicEnabled)
        if (MediaPlayer* p = music_())
            p->stop();
    if (switches_.PlayAmbient)
        if (MediaPlayer* p = ambient_())
            p->stop();
}

void MusicController::PlayAfterGame()
{
    // Each enabled player resumes its current file, and since neither number changes, Changed is
    // not called.
    gameRunning_ = false;
    if (switches_.NormalMusicEnabled)
        if (MediaPlayer* p = music_())
            p->play();
    if (switches_.PlayAmbient)
        if (MediaPlayer* p = ambient_())
            p->play();
}

}  // namespace vx
