/*
 * Makes sound previews: an installed factory when there is one, else a Qt media player on the
 * system output, or the silent preview when there is no output or the player is unavailable. The
 * Qt preview reads the byte range into a buffer it owns, feeds that to the player, and stop()
 * detaches and frees it.
 */
#include "platform/audio_preview.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace vx {

namespace {

// The byte range is read into memory (speech files are small) and handed to the player as a
// stream; the ".wav" name tells the back end what it gets.
class QtAudioPreview : public AudioPreview {
public:
    QtAudioPreview()
    {
        output_.setVolume(1.0);
        player_.setAudioOutput(&output_);
    }
    ~QtAudioPreview() override { stop(); }

    void play(const QString& Path, qint64 Offset, qint64 Size, bool Loop) override
    {
        stop();
        QFile f(Path);
        // Nothing plays for a negative offset, an empty size or a range past the end, e.g. offset
        // 100 and size 50 in a 120-byte file.
        if (Offset < 0 || Size <= 0 || !f.open(QIODevice::ReadOnly) || Offset + Size > f.size() || !f.seek(Offset))
            return;
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(f.read(Size));
        if (buffer->size() != Size || !buffer->open(QIODevice::ReadOnly))
            return;
        buffer_ = std::move(buffer);
        player_.setLoops(Loop ? QMediaPlayer::Infinite : 1);
        player_.setSourceDevice(buffer_.get(), QUrl(QStringLiteral("preview.wav")));
        player_.play();
    }

    void stop() override
    {
        player_.stop();
        // The player lets go of the buffer before the buffer is freed.
        player_.setSourceDevice(nullptr);
        buffer_.reset();
    }

    bool isPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
    bool available() const { return player_.isAvailable(); }

private:
    QAudioOutput output_;
    QMediaPlayer player_;
    std::unique_ptr<QBuffer> buffer_;
};

std::function<std::unique_ptr<AudioPreview>()>& factory()
{
    static std::function<std::unique_ptr<AudioPreview>()> f;
    return f;
}

}  // namespace

void setAudioPreviewFactory(std::function<std::unique_ptr<AudioPreview>()> f)
{
    factory() = std::move(f);
}

std::unique_ptr<AudioPreview> createAudioPreview()
{
    // An installed factory takes over, even when there is no audio output.
    if (factory())
        return factory()();
    if (QMediaDevices::audioOutputs().isEmpty())
        return std::make_unique<SilentAudioPreview>();
    auto preview = std::make_unique<QtAudioPreview>();
    if (!preview->available())
        return std::make_unique<SilentAudioPreview>();
    return preview;
}

}  // namespace vx
