#include "analysis/spell_background.h"

#include <algorithm>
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

namespace {

using SplitObserver = std::function<void(SpellWordsInBackground&)>;

// (Set on one thread, called on the threads that split.)
std::mutex& splitObserverMutex()
{
    static std::mutex mutex;
    return mutex;
}

SplitObserver& splitObserverSlot()
{
    static SplitObserver observer;
    return observer;
}

SplitObserver splitObserver()
{
    std::lock_guard lock(splitObserverMutex());
    return splitObserverSlot();
}

}  // namespace

void SpellWordsInBackground::setSplitObserverForTesting(std::function<void(SpellWordsInBackground&)> observer)
{
    std::lock_guard lock(splitObserverMutex());
    splitObserverSlot() = std::move(observer);
}

SpellWordsInBackground::~SpellWordsInBackground()
{
    stop();
    if (thread_.joinable())
        thread_.join();
}

void SpellWordsInBackground::stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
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

namespace {

// The line breaks in `utf8` (CR LF counts once).
int lineBreaksIn(QByteArrayView utf8)
{
    int breaks = 0;
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (utf8[i] == '\n' || (utf8[i] == '\r' && (i + 1 >= n || utf8[i + 1] != '\n')))
            ++breaks;
    }
    return breaks;
}

// Where the line that holds byte `at` ends, its line break included.
qsizetype afterLineOf(QByteArrayView utf8, qsizetype at)
{
    const qsizetype n = utf8.size();
    while (at < n && utf8[at] != '\n' && utf8[at] != '\r')
        ++at;
    if (at >= n)
        return n;
    return utf8[at] == '\r' && at + 1 < n && utf8[at + 1] == '\n' ? at + 2 : at + 1;
}

// `utf8` as text, a part at a time (a long line takes a while): empty once `stop` is set.
QString textOf(QByteArrayView utf8, const std::atomic<bool>& stop)
{
    constexpr qsizetype kPartBytes = qsizetype(256) << 10;
    if (utf8.size() <= kPartBytes)
        return QString::fromUtf8(utf8);
    QString text;
    text.reserve(utf8.size());
    for (qsizetype from = 0; from < utf8.size();) {
        if (stop)
            return {};
        qsizetype to = std::min(utf8.size(), from + kPartBytes);
        // (Never inside a character: back to the byte that starts it.)
        for (int back = 0; back < 3 && to < utf8.size() && (quint8(utf8[to]) & 0xC0) == 0x80; ++back)
            --to;
        text += QString::fromUtf8(utf8.sliced(from, to - from));
        from = to;
    }
    return text;
}

}  // namespace

void SpellWordsInBackground::split(int line, const QByteArray& utf8)
{
    // A piece takes a good part of a second to split: it goes a stretch of lines at a time,
    // and the stop is looked at all along (also within a long line).
    constexpr qsizetype kStretchBytes = qsizetype(256) << 10;
    const QByteArrayView piece(utf8);
    for (qsizetype from = 0; from < piece.size() && !stop_;) {
        const qsizetype to = afterLineOf(piece, std::min(piece.size(), from + kStretchBytes) - 1);
        const QByteArrayView stretch = piece.sliced(from, to - from);
        if (const SplitObserver observer = splitObserver())
            observer(*this);
        // Lines of the stretch counted from 1.
        const int offset = line - 1;
        const QString text = textOf(stretch, stop_);
        if (stop_)
            return;
        addDistinctSpellWords(text, parts_, firstLine_ - offset, lastLine_ - offset, seen_, words_, open_, &open_,
                              &stop_);
        if (stop_)
            return;
        bytesDone_ += stretch.size();
        line += lineBreaksIn(stretch);
        from = to;
    }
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
