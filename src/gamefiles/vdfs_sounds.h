#pragma once
// The sound preview of a VDFS volume: a play list of WAV entries played one after the other,
// or the first looped. The list advances when a one-second poll finds the sound ended, or at
// once on request. The window owns the timer; this class says whether it should run.

#include "gamefiles/vdfs.h"

#include <QList>
#include <QString>

#include <functional>

namespace vx {

class AudioPreview;

// A sound entry: a file of more than 100 bytes whose name ends in ".WAV".
bool vdfsIsSound(const VdfsVolume& volume, int entry);

// The play list of a selection: each selected entry that is a sound, and for a selected
// directory its direct children that are sounds (not deeper), in order.
QList<int> vdfsPlayList(const VdfsVolume& volume, const QList<int>& selected);

class VdfsSoundPlayer {
public:
    explicit VdfsSoundPlayer(std::function<AudioPreview&()> preview) : preview_(std::move(preview)) {}

    void setVolume(const VdfsVolume* volume) { volume_ = volume; }

    // Stops what plays, takes the list and plays its first sound (looped when `repeat`).
    void start(const QList<int>& sounds, bool repeat);
    // Stops the sound and the poll.
    void stop();
    // Plays the next sound of the list; past the last the list starts again when `repeat`,
    // else it ends.
    void next(bool repeat);
    // The one-second poll: the next sound when the current one has ended.
    void tick(bool repeat);
    // The window was hidden: the poll stops, and so does a looping sound.
    void windowHidden();

    bool timerOn() const { return timerOn_; }
    bool isPlaying() const;
    const QList<int>& sounds() const { return sounds_; }
    int position() const { return position_; }
    int currentEntry() const;
    // "(position / count) - entry index" of the sound playing.
    QString listText() const;

    // Called after each sound was started, with its entry index.
    std::function<void(int entry)> played;

private:
    void play(int index, bool repeat);
    AudioPreview& preview() { return preview_(); }

    std::function<AudioPreview&()> preview_;
    const VdfsVolume* volume_ = nullptr;
    QList<int> sounds_;
    int position_ = 0;
    bool started_ = false;
    bool looping_ = false;
    bool timerOn_ = false;
};

}  // namespace vx
