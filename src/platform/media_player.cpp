/*
 * Chooses the player the program gets. An installed factory comes first; otherwise it is a Qt
 * multimedia player on the audio output. A silent player takes its place when no output device
 * exists or the Qt player reports itself unavailable.
 */
#include "platform/media_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace vx {

namespace {

class QtMediaPlayer : public MediaPlayer {
public:
    QtMediaPlayer()
    {
        output_.setVolume(1.0);
        player_.setAudioOutput(&output_);
    }
    void setFile(const QString& path) override
    {
        file_ = path;
        player_.setSource(QUrl::fromLocalFile(path));
    }
    QString file() const override { return file_; }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    bool isPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
    bool isPaused() const override { return player_.playbackState() == QMediaPlayer::PausedState; }
    void close() override
    {
        player_.stop();
        player_.setSource(QUrl());
        file_.clear();
    }
    // This is not part of MediaPlayer; only createMediaPlayer() uses it, on the concrete type.
    bool available() const { return player_.isAvailable(); }

private:
    // It is declared before player_, so it is destroyed after player_ and outlives the player that
    // points to it.
    QAudioOutput output_;
    QMediaPlayer player_;
    QString file_;
};

std::function<std::unique_ptr<MediaPlayer>()>& factory()
{
    static std::function<std::unique_ptr<MediaPlayer>()> f;
    return f;
}

}  // namespace

void setMediaPlayerFactory(std::function<std::unique_ptr<MediaPlayer>()> f)
{
    factory() = std::move(f);
}

std::unique_ptr<MediaPlayer> createMediaPlayer()
{
    // An installed factory is asked first, whatever audio devices exist.
    if (factory())
        return factory()();
    if (QMediaDevices::audioOutputs().isEmpty())
        return std::make_unique<SilentMediaPlayer>();
    auto player = std::make_unique<QtMediaPlayer>();
    if (!player->available())
        return std::make_unique<SilentMediaPlayer>();
    return player;
}

}  // namespace vx
