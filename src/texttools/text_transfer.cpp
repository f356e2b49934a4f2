/*
 * Finds where the player-visible texts of script sources lie, copies them out to a list, and
 * writes list lines back into the same spans. keywordPlaces and commentPlaces locate the spans.
 * exportTexts and countPlaces walk every script with them in one fixed order, so list line k
 * belongs to place k. importTexts finds the same places again in the unchanged scripts, settles
 * overlaps between the two kinds, and hands each script's sorted edits to writePlaces.
 * smallestReplacement narrows a change down to the differing middle of two texts.
 */
#include "texttools/text_transfer.h"

#include "analysis/daedalus_text.h"

#include <algorithm>

namespace vx {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Returns the index of the first CR or LF at or after pos, or text.size() when the line runs to
// the end; pos itself is returned when it already sits on a break.
qsizetype lineEndFrom(QStringView text, qsizetype pos)
{
    while (pos < text.size() && !isLineBreak(text[pos]))
        ++pos;
    return pos;
}

// Writes `texts` (one per place, in order) into the places of `text`.
QString writePlaces(QStringView text, const QList<TextPlace>& places, const QStringList& texts)
{
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    // Places must come sorted by Start and must not overlap, with one text per place; each step
    // copies the gap since the previous place's end. Example: text a"bc"d with place {2,2} and
    // text XY gives a"XY"d.
    for (qsizetype i = 0; i < places.size(); ++i) {
        const TextPlace& p = places.at(i);
        out += text.mid(at, p.Start - at);
        out += texts.at(i);
        at = p.Start + p.Length;
    }
    out += text.mid(at);
    return out;
}

QList<TextPlace> placesOf(QStringView text, bool keywords)
{
    // Chooses the finder for one pass of exportTexts.
    return keywords ? keywordPlaces(text) : commentPlaces(text);
}

}  // namespace

const QStringList& transferKeywords()
{
    // Built once on the first call; the order fixes the index IsOneOfThem returns.
    static const QStringList keywords = {
        QStringLiteral("description"),    QStringLiteral("name"),           QStringLiteral("string"),
        QStringLiteral("Info_AddChoice"), QStringLiteral("B_LogEntry"),     QStringLiteral("PrintScreen"),
        QStringLiteral("AI_PrintScreen"), QStringLiteral("WriteTeacherNote"), QStringLiteral("Doc_PrintLine"),
        QStringLiteral("Doc_PrintLines"), QStringLiteral("mDoc_PrintLine"), QStringLiteral("mDoc_PrintLines")};
    return keywords;
}

int IsOneOfThem(QStringView word)
{
    const QStringList& keywords = transferKeywords();
    for (int i = 0; i < keywords.size(); ++i)
        if (word.compare(keywords.at(i), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<TextPlace> keywordPlaces(QStringView text)
{
    QList<TextPlace> places;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Word characters are decided by isDaedalusWordChar; anything else is stepped over one
        // character at a time.
        if (!isDaedalusWordChar(text[i].unicode())) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isDaedalusWordChar(text[end].unicode()))
            ++end;
        // A word longer than 16 characters cannot be a keyword (WriteTeacherNote, the longest, has
        // 16), so it is skipped without comparing.
        if (end - i > 16 || IsOneOfThem(text.mid(i, end - i)) < 0) {
            i = end;
            continue;
        }
        const qsizetype lineEnd = lineEndFrom(text, end);
        const QStringView rest = text.mid(end, lineEnd - end);
        // Quotes are searched only between the keyword's end and the line break.
        const qsizetype q1 = rest.indexOf(u'"');
        const qsizetype q2 = q1 < 0 ? -1 : rest.indexOf(u'"', q1 + 1);
        // q2 > q1 + 1 holds only with two quotes and at least one character between them; a
        // missing quote leaves q2 at -1. Example: rest  = "Hi"; gives q1 3, q2 6 and the place
        // {end + 4, 2}.
        if (q2 > q1 + 1)
            places.append({end + q1 + 1, q2 - q1 - 1});
        // Resuming at the line break means later keywords on this line are never looked at.
        i = lineEnd;
    }
    return places;
}

QList<TextPlace> commentPlaces(QStringView text)
{
    QList<TextPlace> places;
    qsizetype from = 0;
    while (true) {
        const qsizetype hit = text.indexOf(u"AI_Output", from, Qt::CaseInsensitive);
        if (hit < 0)
            break;
        // hit + 9 skips the nine letters of AI_Output.
        const qsizetype slashes = text.indexOf(u"//", hit + 9);
        if (slashes < 0)
            break;
        const qsizetype start = slashes + 2;
        const qsizetype end = lineEndFrom(text, start);
        places.append({start, end - start});
        // Any further AI_Output before this line's end, including one inside the comment, opens no
        // place.
        from = end;
    }
    return places;
}

QStringList exportTexts(const QStringList& scripts, TransferKind kind)
{
    QStringList list;
    // One pass over all scripts per kind, so Full gives every keyword text before any comment
    // text: the same numbering importTexts uses for list lines.
    const auto pass = [&](bool keywords) {
        for (const QString& script : scripts) {
            for (const TextPlace& p : placesOf(script, keywords))
                list.append(script.mid(p.Start, p.Length));
        }
    };
    if (kind != TransferKind::Comments)
        pass(true);
    if (kind != TransferKind::Keywords)
        pass(false);
    return list;
}

int countPlaces(const QStringList& scripts, TransferKind kind)
{
    qsizetype n = 0;
    for (const QString& script : scripts) {
        if (kind != TransferKind::Comments)
            n += keywordPlaces(script).size();
        if (kind != TransferKind::Keywords)
            n += commentPlaces(script).size();
    }
    return int(n);
}

QStringList transferListLines(const QString& list)
{
    if (list.isEmpty())
        return {};
    QString text = list;
    // CR LF is replaced first so that it becomes one break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Only one trailing break is dropped: "a\n\n" gives "a" and "".
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

QString transferListText(const QStringList& texts, const QString& lineBreak)
{
    QString list;
    for (const QString& t : texts)
        list += t + lineBreak;
    return list;
}

TransferImport importTexts(const QStringList& scripts, const QStringList& listLines, TransferKind kind)
{
    TransferImport r;
    r.ListLines = int(listLines.size());
    r.Places = countPlaces(scripts, kind);
    r.Scripts = scripts;
    r.List = listLines;
    // A refused import still reports both counts, with Scripts and List as given.
    if (r.ListLines != r.Places)
        return r;

    // Every place is taken from the scripts as they stand, before anything is written: a text
    // written into a string may hold "//" or "AI_Output" and would move the comment places
    // found after it onto the code.
    const bool keywords = kind != TransferKind::Comments;
    const bool comments = kind != TransferKind::Keywords;
    QStringList list = listLines;
    qsizetype nextKeyword = 0;
    qsizetype nextComment = 0;
    // List lines are numbered as exportTexts orders them: keyword lines from 0, comment lines
    // after all keyword lines of all scripts.
    if (keywords) {
        for (const QString& script : scripts)
            nextComment += keywordPlaces(script).size();
    }
    QStringList written;
    for (const QString& script : scripts) {
        const QList<TextPlace> keywordAt = keywords ? keywordPlaces(script) : QList<TextPlace>();
        const QList<TextPlace> commentAt = comments ? commentPlaces(script) : QList<TextPlace>();
        struct Edit {
            TextPlace Place;
            qsizetype Line;
        };
        // Places overlap only where a comment found by plain search starts inside a string:
        // the string's text is written and the comment's is not (it would cut off the string's
        // closing quote). Such a comment's place begins at most on that quote, where a string
        // ends with the slashes. A keyword's place inside a comment goes with the comment,
        // whose text replaces it.
        const auto endOf = [](const TextPlace& p) { return p.Start + p.Length; };
        //
        // A line that is not written this way must be the text its place holds already;
        // otherwise the import cannot place it and is refused.
        const auto unplaced = [&r](qsizetype line) {
            if (r.UnplacedLine < 0 || line < r.UnplacedLine)
                r.UnplacedLine = int(line);
        };
        // A comment is dropped when a keyword place starts before it and reaches at least its
        // start. Example: the string text ab// at {10,4} ends at 14; the comment place after its
        // slashes starts at 14, on the closing quote, so 14 >= 14 drops it.
        QList<bool> commentKept(commentAt.size(), true);
        for (const TextPlace& k : keywordAt) {
            for (qsizetype j = 0; j < commentAt.size(); ++j)
                if (k.Start < commentAt[j].Start && endOf(k) >= commentAt[j].Start)
                    commentKept[j] = false;
        }
        QList<Edit> edits;
        QList<qsizetype> commentLine;
        // Every comment takes a line number, kept or not, so the numbering stays that of the
        // export.
        for (qsizetype j = 0; j < commentAt.size(); ++j) {
            const qsizetype line = nextComment++;
            commentLine.append(line);
            if (commentKept[j])
                edits.append({commentAt[j], line});
            else if (list.at(line) != script.mid(commentAt[j].Start, commentAt[j].Length))
                unplaced(line);
        }
        for (const TextPlace& k : keywordAt) {
            const qsizetype line = nextKeyword++;
            // Quotes are removed before any comparison, and this cleaned list becomes r.List on
            // success.
            list[line].remove(u'"');
            qsizetype inside = -1;
            // Looks for a kept comment whose place wholly contains this keyword place.
            for (qsizetype j = 0; j < commentAt.size() && inside < 0; ++j)
                if (commentKept[j] && commentAt[j].Start <= k.Start && endOf(k) <= endOf(commentAt[j]))
                    inside = j;
            if (inside < 0) {
                edits.append({k, line});
                continue;
            }
            // The comment's line is written in its place: it may carry this text itself.
            bool carried = list.at(line) == script.mid(k.Start, k.Length);
            // Runs the keyword finder over the comment's new line alone. Example: a comment line
            // name "Bob" carries the keyword line Bob.
            for (const QString& text : exportTexts({list.at(commentLine.at(inside))}, TransferKind::Keywords))
                carried = carried || text == list.at(line);
            if (!carried)
                unplaced(line);
        }
        // Sorted by start, ties by length, as writePlaces needs.
        std::sort(edits.begin(), edits.end(),
                  [](const Edit& x, const Edit& y) {
                      return x.Place.Start != y.Place.Start ? x.Place.Start < y.Place.Start
                                                            : x.Place.Length < y.Place.Length;
                  });
        QList<TextPlace> places;
        QStringList texts;
        for (const Edit& e : std::as_const(edits)) {
            places.append(e.Place);
            texts.append(list.at(e.Line));
        }
        written.append(writePlaces(script, places, texts));
    }
    // Any unplaced line refuses the whole import: Scripts stays as given and List goes back to the
    // given lines, so the quote removal is undone.
    if (r.UnplacedLine >= 0) {
        r.List = listLines;
        return r;
    }
    r.Ok = true;
    r.Scripts = std::move(written);
    r.List = std::move(list);
    return r;
}

TextReplacement smallestReplacement(QStringView from, QStringView to)
{
    qsizetype head = 0;
    const qsizetype shorter = qMin(from.size(), to.size());
    // head counts the equal leading characters; tail counts the equal trailing ones, bounded by
    // shorter - head so the two never overlap.
    while (head < shorter && from.at(head) == to.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && from.at(from.size() - 1 - tail) == to.at(to.size() - 1 - tail))
        ++tail;
    // A common start ending on a high surrogate, or a common end starting on a low one, means the
    // other half of that pair differs, so the whole pair is moved into the replacement. Example:
    // from abcd to abXd gives head 2, tail 1 and {2, 1, "X"}.
    if (head > 0 && QChar::isHighSurrogate(from.at(head - 1).unicode()))
        --head;
    if (tail > 0 && QChar::isLowSurrogate(from.at(from.size() - tail).unicode()))
        --tail;
    return {head, from.size() - head - tail, to.mid(head, to.size() - head - tail).toString()};
}

}  // namespace vx
