#pragma once
// Whether a block comment is open where a line of a text starts, for a text that changes
// while it is worked on (an editor's): the spell checker checks a few lines in the middle of
// a large text and needs to know whether they start inside a comment opened far above them,
// without going over everything above them at every pause in typing.
//
// Strings and line comments end with their line, so a line hands the next one nothing but
// whether a block comment is still open (see spellBlockCommentOpenAfter). The states are
// kept at points a few thousand lines (or a megabyte) apart. A change of the text makes the
// points after it doubtful; the next question walks on from the last point that holds, and
// where it reaches a doubtful point past the changed lines with the state it had, every
// later point holds again: a change that opens or closes no comment costs one stretch
// between two points. How much a question may read is bounded, so that a walk over a large
// text goes a piece at a time.

#include <QByteArrayView>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vx {

// The text the states are read from: its lines and its bytes (UTF-8).
class SpellLineSource {
public:
    virtual ~SpellLineSource() = default;
    virtual int lineCount() const = 0;
    // Where line `line` (0-based) starts; the text's length for lineCount().
    virtual qint64 lineStart(int line) const = 0;
    // The line holding the byte at `position`.
    virtual int lineAt(qint64 position) const = 0;
    // The bytes [from, to) in one piece, valid until the next call.
    virtual QByteArrayView bytes(qint64 from, qint64 to) const = 0;
};

class SpellLineStates {
public:
    // Points are at most `pointLines` lines apart, and no more than `pointBytes` bytes unless a
    // single line is longer.
    static constexpr int PointLines = 4096;
    static constexpr qint64 PointBytes = qint64(1) << 20;
    explicit SpellLineStates(int pointLines = PointLines, qint64 pointBytes = PointBytes)
        : pointLines_(std::max(1, pointLines)), pointBytes_(std::max<qint64>(1, pointBytes))
    {
    }

    // The text changed from line `line` on (0-based, the line the change starts in, as the
    // text now is); `linesAdded` lines came after it (below 0: went).
    void changed(int line, int linesAdded);
    // Another text altogether.
    void reset();

    // Whether line `line` starts inside a block comment; nothing when knowing it would take
    // reading more than `budget` bytes more. `budget` is lowered by what was read, and what
    // was worked out is kept, so asking again goes on from there.
    std::optional<bool> blockCommentAt(const SpellLineSource& text, int line, qint64& budget);

    // The nearest line at or before `line` whose state is known without reading, and that state.
    std::pair<int, bool> knownAtOrBefore(int line) const;

    // Points kept, and of them those that hold (for tests).
    std::size_t pointCount() const { return points_.size(); }
    std::size_t heldPointCount() const { return held_; }

private:
    struct Point {
        int line = 0;
        bool open = false;
    };
    // Sorted by line; points_[0] is line 0, outside any comment. points_[0, held_) hold for
    // the text as it is; the others held for the text as it was, which differs from it only
    // up to line changedTo_ (the same text for all of them).
    int pointLines_;
    qint64 pointBytes_;
    std::vector<Point> points_{Point{}};
    std::size_t held_ = 1;
    int changedTo_ = -1;
};

}  // namespace vx
