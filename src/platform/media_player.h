#pragma once
// A small sound player: the background music and the ambient sounds each own one.
// When no audio back end works, a silent player stands in and the program runs on.

#include <QString>

#include <functional>
#include <memory>

namespace vx {

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    virtual void setFile(const QString& path) = 0;
    virtual QString file() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;
    virtual void close() = 0;
    virtual bool isSilent() const { return false; }
};

// Remembers what it was asked to do but makes no sound.
class SilentMediaPlayer : public MediaPlayer {
public:
    void setFile(const QString& path) override { file_ = path; state_ = State::Stopped; }
    QString file() const override { return file_; }
    void play() override { if (!file_.isEmpty()) state_ = State::Playing; }
    void pause() override { if (state_ == State::Playing) state_ = State::Paused; }
    void stop() override { state_ = State::Stopped; }
    bool isPlaying() const override { return state_ == State::Playing; }
    bool isPaused() const override { return state_ == State::Paused; }
    void close() override { file_.clear(); state_ = State::Stopped; }
    bool isSilent() const override { return true; }

private:
    enum class State { Stopped, Playing, Paused };
    QString file_;
    State state_ = State::Stopped;
};

// A player on the system's audio output, or a silent one when there is none.
std::unique_ptr<MediaPlayer> createMediaPlayer();

// Replaces how players are made (tests use silent players).
void setMediaPlayerFactory(std::function<std::unique_ptr<MediaPlayer>()> factory);

}  // namespace vx
