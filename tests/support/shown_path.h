#pragma once
// Labels that show a path show it whole where it fits, else with its middle left out behind an
// ellipsis: tests find the path in such a label's text either way.

#include <QString>

#include <algorithm>

// Whether `text` shows `path`: whole, or a start of the path, the ellipsis and an end of the
// path, together shorter than the path.
inline bool showsPath(const QString& text, const QString& path)
{
    if (text.contains(path))
        return true;
    const QChar mark(0x2026);
    for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, at + 1)) {
        qsizetype head = std::min(at, path.size());
        while (head > 0 && text.mid(at - head, head) != path.left(head))
            --head;
        qsizetype tail = std::min(text.size() - at - 1, path.size());
        while (tail > 0 && text.mid(at + 1, tail) != path.right(tail))
            --tail;
        if (head > 0 && tail > 0 && head + tail < path.size())
            return true;
    }
    return false;
}
