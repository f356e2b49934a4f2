#include "editor/text_search.h"

#include "analysis/daedalus_text.h"

#include <algorithm>

namespace vx {

TextSearchOptions TextSearchOptions::forWholeTexts() const
{
    TextSearchOptions o = *this;
    o.Backwards = false;
    o.EntireScope = false;
    o.SelectedOnly = false;
    o.Prompt = false;
    return o;
}

// --- plain text ---

TextMatch PlainTextTarget::occurrence(const QString& pattern, bool matchCase, qsizetype from, qsizetype to,
                                      bool backwards) const
{
    const qsizetype n = pattern.size();
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, text_.size());
    if (n == 0 || to - from < n)
        return {};
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringView view = QStringView(text_).first(to);
    const qsizetype at = backwards ? view.lastIndexOf(pattern, to - n, cs) : view.indexOf(pattern, from, cs);
    if (at < from)
        return {};
    return {at, at + n};
}

QChar PlainTextTarget::charBefore(qsizetype pos) const
{
    return pos > 0 && pos <= text_.size() ? text_.at(pos - 1) : QChar();
}

QChar PlainTextTarget::charAt(qsizetype pos) const
{
    return pos >= 0 && pos < text_.size() ? text_.at(pos) : QChar();
}

qsizetype PlainTextTarget::replace(const TextMatch& match, const QString& with)
{
    text_.replace(match.start, match.end - match.start, with);
    return match.start + with.size();
}

// --- the search ---

TextSearch::TextSearch(QString pattern, TextSearchOptions options)
    : pattern_(std::move(pattern)), options_(options)
{
}

TextSearch::Range TextSearch::range(qsizetype length, qsizetype start, qsizetype selStart, qsizetype selEnd) const
{
    auto clamp = [length](qsizetype p) { return std::clamp<qsizetype>(p, 0, length); };
    if (options_.SelectedOnly && selStart < selEnd)
        return {clamp(selStart), clamp(selEnd)};
    if (options_.EntireScope)
        return {0, length};
    if (options_.Backwards)
        return {0, clamp(start)};
    return {clamp(start), length};
}

bool TextSearch::isWordBoundary(QChar before, QChar after)
{
    return !isDaedalusWordChar(before.unicode()) && !isDaedalusWordChar(after.unicode());
}

bool TextSearch::passesWholeWord(const SearchTarget& target, const TextMatch& match) const
{
    if (!options_.WholeWord)
        return true;
    return isWordBoundary(target.charBefore(match.start), target.charAt(match.end));
}

TextMatch TextSearch::findIn(const SearchTarget& target, qsizetype lo, qsizetype hi) const
{
    if (pattern_.isEmpty())
        return {};
    const bool back = options_.Backwards;
    while (lo < hi) {
        const TextMatch m = target.occurrence(pattern_, options_.MatchCase, lo, hi, back);
        if (!m.found())
            return {};
        if (passesWholeWord(target, m))
            return m;
        // Not a whole word: look on past it, one character further each time.
        if (back)
            hi = target.previousPosition(m.end);
        else
            lo = target.nextPosition(m.start);
    }
    return {};
}

TextMatch TextSearch::find(const SearchTarget& target, qsizetype start, qsizetype selStart, qsizetype selEnd) const
{
    const Range r = range(target.length(), start, selStart, selEnd);
    return findIn(target, r.lo, r.hi);
}

TextMatch TextSearch::replaceNext(SearchTarget& target, const QString& with, qsizetype start, qsizetype selStart,
                                  qsizetype selEnd) const
{
    const TextMatch m = find(target, start, selStart, selEnd);
    if (!m.found())
        return {};
    const qsizetype end = target.replace(m, with);
    return {m.start, end};
}

int TextSearch::replaceAll(SearchTarget& target, const QString& with, qsizetype selStart, qsizetype selEnd) const
{
    if (pattern_.isEmpty())
        return 0;
    Range r = range(target.length(), 0, selStart, selEnd);
    int count = 0;
    if (options_.Backwards) {
        // From the end of the range down; what lies before a replacement never moves.
        for (;;) {
            const TextMatch m = findIn(target, r.lo, r.hi);
            if (!m.found())
                break;
            target.replace(m, with);
            ++count;
            r.hi = m.start;
        }
        return count;
    }
    for (;;) {
        const TextMatch m = findIn(target, r.lo, r.hi);
        if (!m.found())
            break;
        const qsizetype end = target.replace(m, with);
        ++count;
        r.hi += end - m.end;  // the end of the range moves with the text behind it
        r.lo = end;           // on past the new text, so a replacement is never searched again
    }
    return count;
}

WholeTextRun TextSearch::runOverText(const QString& text, const QString* replacement) const
{
    WholeTextRun run;
    if (pattern_.isEmpty()) {
        run.Text = text;
        return run;
    }
    const TextSearch forward(pattern_, options_.forWholeTexts());
    const PlainTextTarget target(text);
    const qsizetype n = text.size();
    const QChar* s = text.constData();

    auto isBreakAt = [&](qsizetype i) {
        return s[i] == u'\n' || (s[i] == u'\r' && (i + 1 >= n || s[i + 1] != u'\n'));
    };
    auto lineEndFrom = [&](qsizetype i) {
        while (i < n && s[i] != u'\n' && s[i] != u'\r')
            ++i;
        return i;
    };

    int line = 1;
    qsizetype counted = 0;    // line breaks before this position are counted
    qsizetype lineStart = 0;  // start of the line holding `counted`, in the input
    qsizetype copied = 0;     // input copied (or replaced) into the output up to here
    qsizetype outLineStart = 0;
    QString out;
    if (replacement)
        out.reserve(text.size());

    qsizetype lo = 0;
    for (;;) {
        const TextMatch m = forward.findIn(target, lo, n);
        if (!m.found())
            break;
        for (; counted < m.start; ++counted) {
            if (isBreakAt(counted)) {
                ++line;
                lineStart = counted + 1;
            }
        }
        const qsizetype lineEnd = lineEndFrom(m.end);
        LineMatch hit;
        hit.Line = line;
        if (replacement) {
            // The output up to here, then the rest of the line as it still reads.
            if (lineStart >= copied)
                outLineStart = out.size() + (lineStart - copied);
            out.append(QStringView(text).sliced(copied, m.start - copied));
            out.append(*replacement);
            copied = m.end;
            hit.LineText = QStringView(out).sliced(outLineStart) + QStringView(text).sliced(m.end, lineEnd - m.end);
        } else {
            hit.LineText = text.sliced(lineStart, lineEndFrom(lineStart) - lineStart);
        }
        run.Matches.append(std::move(hit));
        lo = m.end;
    }
    if (replacement && !run.Matches.isEmpty()) {
        out.append(QStringView(text).sliced(copied));
        run.Text = std::move(out);
    } else {
        run.Text = text;
    }
    return run;
}

}  // namespace vx
