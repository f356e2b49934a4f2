#pragma once
// Small rules behind the events of the script editors: font size keys, gutter bookmarks and
// the character steps of the completion popup.

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace vx {

constexpr int MinEditorFontSize = 2;
constexpr int MaxEditorFontSize = 110;

// One step of Ctrl+keypad minus (step < 0) or plus (step > 0): smaller only above 2, larger only
// below 110.
int SteppedFontSize(int size, int step);

// The bookmarks of one editor (lines counted from 1) and the line of the one set last.
class BookmarkList {
public:
    // A click in the gutter: removes the mark on the line when there is one (clearing the
    // last-set line when it was that one) and returns false; otherwise adds a mark, makes it the
    // last-set one and returns true.
    bool toggle(int line);

    // Text edits move the marks with their lines. `line` is where the edit happened; `atLineStart`
    // says whether it happened at column 0 of that line. Inserted lines push the marks below
    // down; removed lines take their marks with them and pull the marks below up.
    void linesInserted(int line, int count, bool atLineStart);
    void linesRemoved(int line, int count, bool atLineStart);

    const QList<int>& lines() const { return lines_; }  // in the order they were set
    int lastLine() const { return lastLine_; }          // -1 for none
    bool contains(int line) const { return lines_.contains(line); }
    void clear();

    // The line of the n-th bookmark (from 1) counted from the top of the text, as the bookmark
    // bar's numbered buttons jump; -1 when there are fewer marks.
    int nthLine(int n) const;

private:
    QList<int> lines_;
    int lastLine_ = -1;
};

// Byte length of the UTF-8 character starting at `x` (1 to 4), or 0 when `x` is beyond the line.
int Utf8CharLengthAt(QByteArrayView line, int x);

// The string without its last whole character (a surrogate pair counts as one).
QString WithoutLastChar(const QString& s);

}  // namespace vx
