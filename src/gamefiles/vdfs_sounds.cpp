/*
 * Builds a play list of WAV entries from a selection and steps a shared audio preview through it.
 * start() resets the list and plays entry 0. The window's poll calls tick(), which moves on
 * through next() once isPlaying() reports the preview idle; next() wraps to the start or stops at
 * the end. play() hands the preview the volume's path with the entry's offset and size, so each
 * sound is read straight from the volume file. started_ becomes true at the first play, and until
 * then stop() and windowHidden() leave the preview alone.
 */
#include "gamefiles/vdfs_sounds.h"

#include "platform/audio_preview.h"

namespace vx {

bool vdfsIsSound(const VdfsVolume& volume, int entry)
{
    if (entry < 0 || entry >= volume.count() || volume.isDirectory(entry))
        return false;
    // The size test rejects tiny entries. The extension arrives upper-cased, so "a.wav" counts
    // too.
    return volume.entry(entry).Size > 100 && vdfsExtension(volume.name(entry)) == QLatin1String(".WAV");
}

QList<int> vdfsPlayList(const VdfsVolume& volume, const QList<int>& selected)
{
    QList<int> list;
    for (int entry : selected) {
        if (entry < 0 || entry >= volume.count())
            continue;
        if (vdfsIsSound(volume, entry))
            list.append(entry);
        // A directory adds only its direct children. The directory itself never counts as a sound,
        // because vdfsIsSound refuses directories.
        if (volume.isDirectory(entry))
            for (int child : volume.children(entry))
                if (vdfsIsSound(volume, child))
                    list.append(child);
    }
    return list;
}

void VdfsSoundPlayer::start(const QList<int>& sounds, bool repeat)
{
    stop();
    sounds_ = sounds;
    position_ = 0;
    // The new list is kept even when nothing can play, so sounds() and listText() still describe
    // it.
    if (sounds_.isEmpty() || !volume_)
        return;
    play(0, repeat);
    timerOn_ = true;
}

void VdfsSoundPlayer::play(int index, bool repeat)
{
    const int entry = sounds_.at(index);
    if (started_)
        preview().stop();
    const TVdfsEntry& e = volume_->entry(entry);
    preview().play(volume_->path(), e.Offset, e.Size, repeat);
    started_ = true;
    looping_ = repeat;
    if (played)
        played(entry);
}

void VdfsSoundPlayer::stop()
{
    timerOn_ = false;
    if (started_)
        preview().stop();
    looping_ = false;
}

void VdfsSoundPlayer::next(bool repeat)
{
    if (sounds_.isEmpty() || !volume_)
        return;
    ++position_;
    // Example: with three sounds at position 2, the step makes 3, which wraps to 0. Without repeat
    // the player then stops and position() reads 0.
    if (position_ >= sounds_.size()) {
        position_ = 0;
        if (!repeat) {
            stop();
            return;
        }
    }
    play(position_, repeat);
}

void VdfsSoundPlayer::tick(bool repeat)
{
    // The list advances only while the poll is meant to run. After stop() or windowHidden(), an
    // ended sound no longer advances it.
    if (timerOn_ && !isPlaying())
        next(repeat);
}

void VdfsSoundPlayer::windowHidden()
{
    timerOn_ = false;
    if (started_ && looping_) {
        preview().stop();
        looping_ = false;
    }
}

bool VdfsSoundPlayer::isPlaying() const
{
    return started_ && preview_().isPlaying();
}

int VdfsSoundPlayer::currentEntry() const
{
    return position_ >= 0 && position_ < sounds_.size() ? sounds_.at(position_) : -1;
}

QString VdfsSoundPlayer::listText() const
{
    return QStringLiteral("(%1 / %2) - %3").arg(position_ + 1).arg(sounds_.size()).arg(currentEntry());
}

}  // namespace vx
