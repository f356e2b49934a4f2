/*
 * Holds small rules behind editor events: a font size stepped by one within 2..110, gutter
 * bookmarks that follow line insertions and removals, and the UTF-8 and UTF-16 length of one
 * character for the completion popup. BookmarkList keeps its marks in the order they were set and
 * sorts only when asked for the n-th mark from the top.
 */
#include "editor/editor_events.h"

#include <algorithm>

namespace vx {

int SteppedFontSize(int size, int step)
{
    if (step < 0 && size > MinEditorFontSize)
        return size - 1;
    if (step > 0 && size < MaxEditorFontSize)
        return size + 1;
    return size;
}

bool BookmarkList::toggle(int line)
{
    const qsizetype at = lines_.indexOf(line);
    if (at >= 0) {
        lines_.removeAt(at);
        if (lastLine_ == line)
            lastLine_ = -1;
        return false;
    }
    lines_.append(line);
    lastLine_ = line;
    return true;
}

void BookmarkList::linesInserted(int line, int count, bool atLineStart)
{
    if (count <= 0)
        return;
    // Text typed inside a line leaves that line's mark where it is; a break at column 0 pushes
    // the line itself down.
    const int first = atLineStart ? line : line + 1;
    for (int& l : lines_)
        if (l >= first)
            l += count;
    if (lastLine_ >= first)
        lastLine_ += count;
}

void BookmarkList::linesRemoved(int line, int count, bool atLineStart)
{
    if (count <= 0)
        return;
    const int first = atLineStart ? line : line + 1;  // first line that disappears
    const int last = first + count - 1;
    // Marks inside first..last are dropped and those below move up by count; e.g. removing 2 lines
    // from 4 maps a mark on 7 to 5.
    QList<int> kept;
    for (int l : lines_) {
        if (l < first)
            kept.append(l);
        else if (l > last)
            kept.append(l - count);
    }
    lines_ = kept;
    if (lastLine_ >= first && lastLine_ <= last)
        lastLine_ = -1;
    else if (lastLine_ > last)
        lastLine_ -= count;
}

int BookmarkList::nthLine(int n) const
{
    if (n < 1 || n > lines_.size())
        return -1;
    // Sorting a copy keeps lines_ in the order the marks were set.
    QList<int> sorted = lines_;
    std::sort(sorted.begin(), sorted.end());
    return sorted.at(n - 1);
}

void BookmarkList::clear()
{
    lines_.clear();
    lastLine_ = -1;
}

int Utf8CharLengthAt(QByteArrayView line, int x)
{
    if (x < 0 || x >= line.size())
        return 0;
    const unsigned char c = static_cast<unsigned char>(line[x]);
    int len = 1;
    if (c >= 0xF0)
        len = 4;
    else if (c >= 0xE0)
        len = 3;
    else if (c >= 0xC0)
        len = 2;
    // A cut character at the end of the line gives what is there.
    return std::min<int>(len, int(line.size()) - x);
}

QString WithoutLastChar(const QString& s)
{
    if (s.isEmpty())
        return s;
    qsizetype n = 1;
    if (s.size() >= 2 && s.at(s.size() - 1).isLowSurrogate() && s.at(s.size() - 2).isHighSurrogate())
        n = 2;
    return s.left(s.size() - n);
}

}  // namespace vx
