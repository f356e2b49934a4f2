#pragma once
// An audio preview for tests: records what it was asked to play and plays "forever" until
// the test ends the sound (finish) or it is stopped; a looped sound never ends by itself.

#include "platform/audio_preview.h"

#include <QList>
#include <QString>

class FakeAudioPreview : public vx::AudioPreview {
public:
    struct Sound {
        QString Path;
        qint64 Offset = 0;
        qint64 Size = 0;
        bool Loop = false;
    };
    QList<Sound> Played;
    int Stops = 0;
    // Set when play() is called while a sound still plays (the player should stop it first).
    bool Overlapped = false;

    void play(const QString& Path, qint64 Offset, qint64 Size, bool Loop) override
    {
        if (playing_)
            Overlapped = true;
        Played.append({Path, Offset, Size, Loop});
        playing_ = true;
    }
    void stop() override
    {
        ++Stops;
        playing_ = false;
    }
    bool isPlaying() const override { return playing_; }

    // The current sound reaches its end (a looped one does not).
    void finish()
    {
        if (!Played.isEmpty() && !Played.last().Loop)
            playing_ = false;
    }

private:
    bool playing_ = false;
};
