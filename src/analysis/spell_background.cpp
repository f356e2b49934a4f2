#include "analysis/spell_background.h"

#include <system_error>

namespace vx {

SpellWordsInBackground::SpellWordsInBackground(const SpellParts& parts, int firstLine, int lastLine,
                                               bool inBlockComment)
    : parts_(parts), firstLine_(firstLine), lastLine_(lastLine), open_(inBlockComment)
{
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        alone_ = true;  // no thread to be had: each piece is split as it comes
    }
}

SpellWordsInBackground::~SpellWordsInBackground()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool SpellWordsInBackground::wantsPiece() const
{
    std::lock_guard lock(mutex_);
    return !ended_ && pieces_.size() < std::size_t(WaitingPieces);
}

void SpellWordsInBackground::addPiece(int line, QByteArray utf8)
{
    if (alone_) {
        split(line, utf8);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (ended_)
            return;
        pieces_.emplace_back(line, std::move(utf8));
    }
    wake_.notify_all();
}

void SpellWordsInBackground::endOfText()
{
    if (alone_) {
        finished_ = true;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    wake_.notify_all();
}

QStringList SpellWordsInBackground::words() const
{
    if (!finished_)
        return {};
    return words_;
}

void SpellWordsInBackground::split(int line, const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // Lines of the piece counted from 1.
    const int offset = line - 1;
    for (const SpellWord& w : spellWords(text, parts_, firstLine_ - offset, lastLine_ - offset, open_, &open_)) {
        if (!seen_.contains(w.text)) {
            seen_.insert(w.text);
            words_.append(w.text);
        }
    }
    bytesDone_ += utf8.size();
}

void SpellWordsInBackground::run()
{
    for (;;) {
        std::pair<int, QByteArray> piece;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || ended_ || !pieces_.empty(); });
            if (stop_)
                return;
            if (pieces_.empty()) {  // ended
                finished_ = true;
                return;
            }
            piece = std::move(pieces_.front());
            pieces_.pop_front();
        }
        split(piece.first, piece.second);
    }
}

}  // namespace vx
