#pragma once
// The background music and the ambient sounds: which file each player takes, when the
// one-second timer starts the next one, and the panel's Play, Pause and Stop.
//
// Music files are snd/1.mp3 .. snd/11.mp3, ambient files snd/A1.mp3 .. snd/A3.mp3, the start
// track snd/0.mp3 (never chosen at random). The switches live in the settings (TMusic):
// One repeats the current music file, Start plays the start track, Music and Ambient switch
// the two players.

#include "app/settings.h"

#include <QString>

#include <functional>

namespace vx {

class MediaPlayer;
class RandomSource;

constexpr int SndMax = 11;
constexpr int SndAmbientMax = 3;

QString musicFileName(int n);    // "1.mp3"
QString ambientFileName(int n);  // "A1.mp3"

class MusicController {
public:
    using PlayerOf = std::function<MediaPlayer*()>;
    using RandomOf = std::function<RandomSource&()>;

    // `soundFolder` ends with '/'. The players are asked for at each use (they are made
    // after the controller); a missing player is skipped.
    MusicController(const TMusic& switches, QString soundFolder, PlayerOf music, PlayerOf ambient, RandomOf random);

    // Set when the start track was started: the next music start chooses a new file even
    // with One on. Every music start clears it.
    int StartTrackFlag = 0;

    // The start of the program: with Start on, plays the start track.
    void PlayStartTrack();
    // The next music file: nothing while Music is off. A new random file unless One is on
    // (One keeps the current file; with none yet, or right after the start track, it
    // chooses one too).
    void PlayRandomMusic();
    // A random ambient file; nothing while Ambient is off.
    void PlayRandomMusicAmbient();
    // Every second: a player whose switch is on and that is stopped or has finished gets its
    // next file. A paused player stays paused; nothing restarts while the game runs.
    void Tick();
    // Pause: pauses the music, or resumes it when paused.
    void PauseOrResume();
    // Stop: stops the music (also the start track, whatever the switches say).
    void Stop();
    // The Music switch has just changed: plays the next file when on, stops when off.
    void MusicSwitched();
    // The Ambient switch has just changed: resumes the ambient player when on, stops it when off.
    void AmbientSwitched();

    // Around a game started by the program: the players whose switch is on are stopped and
    // no restart happens until the game has ended; then they play again.
    void StopForGame();
    void PlayAfterGame();
    bool GameRunning() const { return gameRunning_; }

    // Number of the current music file (0 for the start track, -1 before any) and of the
    // current ambient file (-1 before any).
    int MusicNumber() const { return musicNumber_; }
    int AmbientNumber() const { return ambientNumber_; }

    // Called after anything the panel shows may have changed (the two numbers).
    std::function<void()> Changed;

private:
    static bool idle(const MediaPlayer* p);
    void changed();

    const TMusic& switches_;
    QString folder_;
    PlayerOf music_;
    PlayerOf ambient_;
    RandomOf random_;
    bool gameRunning_ = false;
    int musicNumber_ = -1;
    int ambientNumber_ = -1;
};

}  // namespace vx
