/*
 * Implements the text helpers and the TextCursor declared in daedalus_text.h.
 * withoutFinalLineBreak trims the text that joinLinesCrLf then rebuilds with CR LF between its
 * lines. The word helpers and the cursor's word steps all rest on isDaedalusWordChar. TextCursor
 * keeps a caret, a selection and a table of line starts; it builds the table on first use, and
 * setText and replaceSelection drop it. overwriteWithoutCommentary rewrites a cursor's text in
 * place, and textWithoutCommentary runs it on a temporary cursor.
 */
#include "analysis/daedalus_text.h"

#include "app/string_helpers.h"

#include <algorithm>

namespace vx {

QStringView withoutFinalLineBreak(QStringView text)
{
    qsizetype end = text.size();
    // LF is tested first so that a final CR LF loses both units: "a\r\n" becomes "a". "a\n\n"
    // loses only its last LF and keeps two lines.
    if (end > 0 && text[end - 1] == u'\n') {
        --end;
        if (end > 0 && text[end - 1] == u'\r')
            --end;
    } else if (end > 0 && text[end - 1] == u'\r') {
        --end;
    }
    return text.first(end);
}

QString joinLinesCrLf(QStringView text)
{
    const char16_t* s = text.utf16();
    // A final line break ends the last line rather than starting a new one.
    const qsizetype end = withoutFinalLineBreak(text).size();

    QString out;
    // Leaves extra room for lines whose lone LF or CR grows into two units.
    out.reserve(end + end / 16 + 2);
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < end) {
        const char16_t c = s[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        out.append(QStringView(s + runStart, i - runStart));
        out.append(u"\r\n");
        // A CR followed by LF counts as one break, so "a\nb\rc\r\nd" becomes "a\r\nb\r\nc\r\nd".
        // The test uses `end`, so the trimmed final break is never read.
        i += (c == u'\r' && i + 1 < end && s[i + 1] == u'\n') ? 2 : 1;
        runStart = i;
    }
    out.append(QStringView(s + runStart, end - runStart));
    return out;
}

int joinedLineCount(QStringView joined)
{
    if (joined.isEmpty())
        return 0;
    // Only LF is counted, because the joined form puts exactly one LF in each CR LF: "a\r\nb"
    // gives 2.
    return int(std::count(joined.begin(), joined.end(), u'\n')) + 1;
}

WordBounds wordAt(QStringView text, qsizetype pos)
{
    const qsizetype n = text.size();
    pos = std::clamp<qsizetype>(pos, 0, n);
    qsizetype start = pos;
    // When `pos` is not on a word character, the run ending just before it is taken. For "foo bar"
    // at pos 3 (the space), start moves to 2 and the result is [0, 3).
    if (start >= n || !isDaedalusWordChar(text[start].unicode())) {
        if (start > 0 && isDaedalusWordChar(text[start - 1].unicode()))
            --start;
        else
            return WordBounds{pos, pos};
    }
    while (start > 0 && isDaedalusWordChar(text[start - 1].unicode()))
        --start;
    qsizetype end = start;
    while (end < n && isDaedalusWordChar(text[end].unicode()))
        ++end;
    return WordBounds{start, end};
}

qsizetype wordStartBefore(QStringView text, qsizetype pos)
{
    pos = std::clamp<qsizetype>(pos, 0, text.size());
    while (pos > 0 && isDaedalusWordChar(text[pos - 1].unicode()))
        --pos;
    return pos;
}

// ---------------------------------------------------------------------------------------

bool isDaedalusReservedWord(QStringView word)
{
    static constexpr std::array<QStringView, 13> reserved{
        u"VAR", u"CONST", u"FUNC", u"INSTANCE", u"PROTOTYPE", u"CLASS", u"IF",
        u"ELSE", u"RETURN", u"INT", u"FLOAT", u"STRING", u"VOID"};
    for (const QStringView r : reserved)
        if (equalsAsciiKeyword(word, r))
            return true;
    return false;
}

TextCursor::TextCursor(QString text) : text_(std::move(text)) {}

void TextCursor::setText(QString text)
{
    text_ = std::move(text);
    caret_ = selStart_ = selEnd_ = 0;
    lineTableValid_ = false;
}

void TextCursor::setCaret(qsizetype pos)
{
    caret_ = std::clamp<qsizetype>(pos, 0, text_.size());
    selStart_ = selEnd_ = caret_;
}

QString TextCursor::selectedText() const
{
    return text_.mid(selStart_, selEnd_ - selStart_);
}

void TextCursor::select(qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, text_.size());
    to = std::clamp<qsizetype>(to, 0, text_.size());
    selStart_ = std::min(from, to);
    selEnd_ = std::max(from, to);
    caret_ = to;
}

bool TextCursor::isWordChar(QChar c)
{
    return isDaedalusWordChar(c.unicode());
}

bool TextCursor::findFrom(qsizetype from, QStringView what, bool wholeWord)
{
    if (what.isEmpty())
        return false;
    const QStringView all(text_);
    qsizetype pos = from;
    while (true) {
        // After a hit is rejected for touching word characters, the search resumes one unit later
        // rather than after the hit, so overlapping candidates are still tried.
        pos = all.indexOf(what, pos, Qt::CaseInsensitive);
        if (pos < 0)
            return false;
        const qsizetype end = pos + what.size();
        if (!wholeWord
            || ((pos == 0 || !isWordChar(all[pos - 1])) && (end >= all.size() || !isWordChar(all[end])))) {
            select(pos, end);
            return true;
        }
        ++pos;
    }
}

bool TextCursor::findFromStart(QStringView what, bool wholeWord)
{
    return findFrom(0, what, wholeWord);
}

bool TextCursor::findFromCaret(QStringView what, bool wholeWord)
{
    return findFrom(caret_, what, wholeWord);
}

void TextCursor::selectWord()
{
    const WordBounds w = wordAt(text_, caret_);
    if (w.isEmpty())
        select(caret_, caret_);
    else
        select(w.start, w.end);
}

qsizetype TextCursor::nextWordStart() const
{
    const qsizetype n = text_.size();
    qsizetype p = caret_;
    // A caret inside a word first walks to the word's end; otherwise the same word would be found
    // again.
    while (p < n && isWordChar(text_[p]))  // leave the word the caret stands in
        ++p;
    while (p < n && !isWordChar(text_[p]))
        ++p;
    return p;
}

void TextCursor::selectToEndOfLine()
{
    qsizetype end = caret_;
    while (end < text_.size() && text_[end] != u'\r' && text_[end] != u'\n')
        ++end;
    select(caret_, end);
}

bool TextCursor::selectNextWord()
{
    while (true) {
        const qsizetype t1 = caret_;
        const qsizetype t2 = nextWordStart();
        // Stops when the caret is already at the text end or in the last word with nothing after
        // it; the caret then stays where it was.
        if (t1 == t2)
            return false;
        setCaret(t2);
        selectWord();
        if (t2 > caret_) {  // no word at t2: the selection lies before it
            setCaret(t2);
            continue;
        }
        // A word that comes out empty once EraseNonPrintableFromString has run does not count, and
        // the loop steps on from its end.
        if (!EraseNonPrintableFromString(selectedText()).isEmpty())
            return true;
    }
}

void TextCursor::replaceSelection(QStringView with)
{
    text_.replace(selStart_, selEnd_ - selStart_, with.toString());
    caret_ = selStart_ + with.size();
    selStart_ = selEnd_ = caret_;
    lineTableValid_ = false;
}

void TextCursor::buildLineTable() const
{
    if (lineTableValid_)
        return;
    lineStarts_.clear();
    lineStarts_.append(0);
    const char16_t* s = reinterpret_cast<const char16_t*>(text_.utf16());
    // A new line starts after every LF and after every CR not followed by LF, so CR LF, LF and CR
    // are each one break. A final break adds a start equal to the text size.
    for (qsizetype i = 0; i < text_.size(); ++i) {
        if (s[i] == u'\n')
            lineStarts_.append(i + 1);
        else if (s[i] == u'\r' && (i + 1 >= text_.size() || s[i + 1] != u'\n'))
            lineStarts_.append(i + 1);
    }
    lineTableValid_ = true;
}

int TextCursor::lineAt(qsizetype pos) const
{
    buildLineTable();
    // upper_bound counts the starts at or before `pos`, which is the 1-based line. With starts {0,
    // 3, 6}, pos 4 gives 2.
    const auto it = std::upper_bound(lineStarts_.cbegin(), lineStarts_.cend(), pos);
    return int(it - lineStarts_.cbegin());
}

int TextCursor::lineCount() const
{
    buildLineTable();
    // An empty text still holds the start 0 in the table, but it counts as no lines.
    return text_.isEmpty() ? 0 : int(lineStarts_.size());
}

qsizetype TextCursor::lineStart(int line) const
{
    buildLineTable();
    if (line < 1)
        return 0;
    // Lines past the last one map to the text end, so lineEnd also returns the end.
    if (line > lineStarts_.size())
        return text_.size();
    return lineStarts_[line - 1];
}

qsizetype TextCursor::lineEnd(int line) const
{
    qsizetype p = lineStart(line);
    while (p < text_.size() && text_[p] != u'\r' && text_[p] != u'\n')
        ++p;
    return p;
}

// ---------------------------------------------------------------------------------------

void overwriteWithoutCommentary(TextCursor& cursor, int typeOfErasing)
{
    if (typeOfErasing < 0 || typeOfErasing > 2)
        return;
    QString text = cursor.text();
    qsizetype caret = cursor.caret();

    if (typeOfErasing == 0 || typeOfErasing == 1) {
        // Closed block comments become spaces of the same length, line breaks kept.
        qsizetype from = 0;
        while (true) {
            const qsizetype open = text.indexOf(u"/*", from);
            if (open < 0)
                break;
            const qsizetype close = text.indexOf(u"*/", open + 2);
            if (close < 0)
                break;  // unclosed: it and any later "/*" stay as they are
            QChar* d = text.data();
            for (qsizetype i = open; i < close + 2; ++i)
                if (d[i] != u'\r' && d[i] != u'\n')
                    d[i] = u' ';
            from = close + 2;
            caret = from;
        }
    }

    if (typeOfErasing == 0 || typeOfErasing == 2) {
        // Line comments keep their "//" and lose the rest of the line. One pass that
        // copies the text gives the same result as deleting each comment in turn.
        const qsizetype n = text.size();
        // A text with no "//" is left without copying.
        if (text.indexOf(u"//") >= 0) {
            QString out;
            out.reserve(n);
            qsizetype i = 0;
            while (i < n) {
                const qsizetype hit = text.indexOf(u"//", i);
                if (hit < 0) {
                    out.append(QStringView(text).mid(i));
                    break;
                }
                // The copy keeps everything up to and including the "//"; the characters up to the
                // line break are dropped, and the break itself is copied with the next run.
                out.append(QStringView(text).mid(i, hit + 2 - i));
                qsizetype eol = hit + 2;
                while (eol < n && text[eol] != u'\r' && text[eol] != u'\n')
                    ++eol;
                // The caret is put where the dropped part was, in the new text's positions, so
                // after the loop it follows the last comment's "//".
                caret = out.size();
                i = eol;
            }
            text = std::move(out);
        }
    }

    cursor.setText(std::move(text));
    cursor.setCaret(caret);
}

QString textWithoutCommentary(QStringView joinedText, int typeOfErasing)
{
    // The caret's final place matters only to callers that keep the cursor; this wrapper returns
    // the text alone.
    TextCursor c(joinedText.toString());
    overwriteWithoutCommentary(c, typeOfErasing);
    return c.text();
}

}  // namespace vx
