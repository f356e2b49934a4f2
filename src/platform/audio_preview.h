#pragma once
// Plays a sound stored inside a larger file (a WAV entry of a game archive) without
// extracting it: once, or looped until stopped. One sound at a time: starting another stops
// the one before. Behind it is the system's media back end; when there is no audio output a
// silent preview stands in, which never reports itself playing.

#include <QString>

#include <functional>
#include <memory>

namespace vx {

class AudioPreview {
public:
    virtual ~AudioPreview() = default;
    // Plays the `Size` bytes at `Offset` of the file at `Path` as a sound file.
    virtual void play(const QString& Path, qint64 Offset, qint64 Size, bool Loop) = 0;
    virtual void stop() = 0;
    // True while a sound plays (a looped one until stopped); false when it ended or could
    // not be decoded.
    virtual bool isPlaying() const = 0;
};

class SilentAudioPreview : public AudioPreview {
public:
    void play(const QString&, qint64, qint64, bool) override {}
    void stop() override {}
    bool isPlaying() const override { return false; }
};

// A preview on the system's audio output, or a silent one when there is none.
std::unique_ptr<AudioPreview> createAudioPreview();

// Replaces how previews are made (tests install fakes).
void setAudioPreviewFactory(std::function<std::unique_ptr<AudioPreview>()> factory);

}  // namespace vx
