#pragma once
// The words of a whole text, or of a stretch of its lines, gathered on a thread of its own
// for the spell check of a whole file: the thread that holds the text hands it over a piece
// of whole lines at a time (a few megabytes: copying them is quick, splitting them into words
// is not), and this one splits them with the word lexer. It keeps a few pieces waiting at
// most, so that the copy of a large text never stands in memory whole.

#include "analysis/spell_lexer.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vx {

class SpellWordsInBackground {
public:
    // The words of lines firstLine..lastLine (1-based); the first piece starts inside a block
    // comment when `inBlockComment`.
    SpellWordsInBackground(const SpellParts& parts, int firstLine, int lastLine, bool inBlockComment);
    // Stops the thread, soon also in the middle of a piece.
    ~SpellWordsInBackground();
    SpellWordsInBackground(const SpellWordsInBackground&) = delete;
    SpellWordsInBackground& operator=(const SpellWordsInBackground&) = delete;

    // Whether another piece is taken now.
    bool wantsPiece() const;
    // Whole lines of UTF-8 text (the last piece may end without a line break); the first of
    // them is line `line` (1-based). Pieces come in the order of the text.
    void addPiece(int line, QByteArray utf8);
    // No piece follows.
    void endOfText();
    // The words are done: every piece was split after endOfText().
    bool finished() const { return finished_; }
    // Bytes split so far.
    qint64 bytesDone() const { return bytesDone_; }
    // The distinct words, in the order they first came (once finished).
    QStringList words() const;

    // How many pieces wait at most.
    static constexpr int WaitingPieces = 3;

    // The words are no longer wanted: the thread ends soon, what it has not split stays so.
    void stop();

    // Test seam: called on the thread that splits before each stretch of a piece (whole lines,
    // a few hundred kilobytes) is split. An empty function removes it.
    static void setSplitObserverForTesting(std::function<void(SpellWordsInBackground&)> observer);

private:
    void run();
    void split(int line, const QByteArray& utf8);

    SpellParts parts_;
    int firstLine_;
    int lastLine_;
    bool open_;  // a block comment is open where the next piece starts

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<int, QByteArray>> pieces_;
    bool ended_ = false;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> finished_ = false;
    std::atomic<qint64> bytesDone_ = 0;
    // Written by the thread until finished.
    QStringList words_;
    QSet<QString> seen_;
    std::thread thread_;
    bool alone_ = false;  // no thread: the pieces are split where they are handed over
};

}  // namespace vx
