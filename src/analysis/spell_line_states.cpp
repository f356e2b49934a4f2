#include "analysis/spell_line_states.h"

#include "analysis/spell_lexer.h"

#include <algorithm>

namespace vx {

void SpellLineStates::reset()
{
    points_.assign(1, Point{});
    held_ = 1;
    changedTo_ = -1;
}

void SpellLineStates::changed(int line, int linesAdded)
{
    line = std::max(line, 0);
    // The points up to the change's line hold: what lies before a line decides its state.
    const auto after = std::upper_bound(points_.begin(), points_.end(), line,
                                        [](int l, const Point& p) { return l < p.line; });
    std::size_t firstAfter = std::size_t(after - points_.begin());
    if (held_ < points_.size() && firstAfter < held_) {
        // Doubtful points of an earlier change lie further on: they all stand for the text as
        // it was before that change, which those held since do not; these go.
        points_.erase(points_.begin() + qsizetype(firstAfter), points_.begin() + qsizetype(held_));
        held_ = firstAfter;
    } else {
        if (held_ == points_.size())
            changedTo_ = -1;
        held_ = std::min(held_, firstAfter);
    }
    // The later points move with their lines; those on lines that went, go.
    const int goneTo = linesAdded < 0 ? line - linesAdded : line;
    std::size_t out = firstAfter;
    for (std::size_t i = firstAfter; i < points_.size(); ++i) {
        if (points_[i].line <= goneTo)
            continue;
        points_[out] = points_[i];
        points_[out].line += linesAdded;
        ++out;
    }
    points_.resize(out);
    if (changedTo_ > line)
        changedTo_ = std::max(line, changedTo_ + linesAdded);
    changedTo_ = std::max(changedTo_, line + std::max(0, linesAdded));
    if (held_ >= points_.size()) {
        held_ = points_.size();
        changedTo_ = -1;
    }
}

std::pair<int, bool> SpellLineStates::knownAtOrBefore(int line) const
{
    const auto end = points_.begin() + qsizetype(held_);
    const auto at = std::upper_bound(points_.begin(), end, line, [](int l, const Point& p) { return l < p.line; });
    const Point& p = at == points_.begin() ? points_.front() : *(at - 1);
    return {p.line, p.open};
}

std::optional<bool> SpellLineStates::blockCommentAt(const SpellLineSource& text, int line, qint64& budget)
{
    line = std::clamp(line, 0, std::max(0, text.lineCount()));
    const auto heldEnd = points_.begin() + qsizetype(held_);
    const auto next = std::upper_bound(points_.begin(), heldEnd, line, [](int l, const Point& p) { return l < p.line; });
    std::size_t index = std::size_t(next - points_.begin()) - 1;
    Point at = points_[index];
    if (at.line == line)
        return at.open;
    // A read of [from line, to line) from the state at its start.
    const auto read = [&](int fromLine, int toLine, bool open) {
        const qint64 from = text.lineStart(fromLine);
        const qint64 to = text.lineStart(toLine);
        budget -= to - from;
        return spellBlockCommentOpenAfter(text.bytes(from, to), open);
    };
    if (index + 1 < held_) {
        // Between two points that hold.
        if (budget <= 0)
            return std::nullopt;
        return read(at.line, line, at.open);
    }
    // On from the last point that holds, over the doubtful ones.
    for (;;) {
        if (held_ < points_.size() && points_[held_].line > text.lineCount()) {
            // (Points beyond the text's end stand for nothing.)
            points_.resize(held_);
            changedTo_ = -1;
        }
        Point* doubtful = held_ < points_.size() ? &points_[held_] : nullptr;
        int stop = std::min(line, at.line + pointLines_);
        if (doubtful)
            stop = std::min(stop, doubtful->line);
        const qint64 from = text.lineStart(at.line);
        if (text.lineStart(stop) - from > pointBytes_)
            stop = std::clamp(text.lineAt(from + pointBytes_), at.line + 1, stop);
        if (budget <= 0)
            return std::nullopt;
        const bool close = stop - at.line < pointLines_ && text.lineStart(stop) - from < pointBytes_;
        const bool open = read(at.line, stop, at.open);
        if (doubtful && stop == doubtful->line) {
            if (stop > changedTo_ && doubtful->open == open) {
                // Past the change with the state it had: everything on holds as it was.
                held_ = points_.size();
                changedTo_ = -1;
                return blockCommentAt(text, line, budget);
            }
            doubtful->open = open;
            ++held_;
        } else if (stop == line && close) {
            return open;  // near enough to a point not to need one of its own
        } else {
            points_.insert(points_.begin() + qsizetype(held_), Point{stop, open});
            ++held_;
        }
        if (held_ == points_.size())
            changedTo_ = -1;
        at = points_[held_ - 1];
        if (at.line == line)
            return at.open;
    }
}

}  // namespace vx
