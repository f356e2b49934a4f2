/*
 * Finds, reads and rewrites the B_SetNpcVisual call of a script text. Scanning first marks every
 * character as code, comment or string through the scanner hooks. The search then walks the code
 * words and takes the first matching name that follows no FUNC two words back and is followed by
 * "(". It splits the arguments at top-level commas and trims blanks and comments from each one.
 * ReadNpcLooks and RewriteNpcLooks rely on a call that FindNpcVisualCall found in the same text
 * and return empty results when it is not ok(); NpcVisualCallLines writes a fresh call from the
 * looks.
 */
#include "generators/npc/npc_visual_call.h"

#include "analysis/daedalus_scanner.h"
#include "analysis/daedalus_text.h"

#include <vector>

namespace vx {

namespace {

enum : char { Code = 0, Comment = 1, String = 2 };

// What every character of the text is: code, comment or string (quotes included).
struct Kinds : QuietScanHooks {
    // The kind vector has to hold one entry per character of Text; the caller fills it with Code.
    Kinds(QStringView Text, std::vector<char> Kind) : text(Text), kind(std::move(Kind)) {}
    QStringView text;
    std::vector<char> kind;

    void mark(QStringView s, qsizetype before, qsizetype after, char k)
    {
        // The offset comes from the pointer difference, so each view must lie inside text. before
        // and after widen the marked span, for example by the quote on each side of a closed
        // string. Both ends are clamped to the text.
        const qsizetype from = qMax<qsizetype>(0, s.data() - text.data() - before);
        const qsizetype to = qMin<qsizetype>(text.size(), s.data() - text.data() + s.size() + after);
        for (qsizetype i = from; i < to; ++i)
            kind[std::size_t(i)] = k;
    }
    void stringEnd(QStringView s) { mark(s, 1, 1, String); }
    void stringUnclosed(QStringView s) { mark(s, 1, 0, String); }
    void lineComment(QStringView s) { mark(s, 2, 0, Comment); }
    void blockComment(QStringView s) { mark(s, 0, 0, Comment); }
};

bool isBlank(QChar c) { return c.isSpace(); }

}  // namespace

NpcVisualCall FindNpcVisualCall(QStringView Text)
{
    NpcVisualCall call;
    Kinds k{Text, std::vector<char>(std::size_t(Text.size()), Code)};
    scanDaedalus(Text, k);
    const auto kindAt = [&k](qsizetype i) { return k.kind[std::size_t(i)]; };
    const qsizetype n = Text.size();

    // Past blanks and comments from i on.
    const auto skipQuiet = [&](qsizetype i) {
        // Stops at the first string or non-blank code character, so a comment between the name and
        // "(" is allowed.
        while (i < n && (kindAt(i) == Comment || (kindAt(i) == Code && isBlank(Text[i]))))
            ++i;
        return i;
    };

    // These track every code word; words inside strings and comments are skipped and never shift
    // them.
    QStringView before1;  // the last two words of code
    QStringView before2;
    qsizetype i = 0;
    while (i < n) {
        if (kindAt(i) != Code || !isDaedalusWordChar(Text[i].unicode())) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && kindAt(j) == Code && isDaedalusWordChar(Text[j].unicode()))
            ++j;
        const QStringView word = Text.mid(i, j - i);
        // Read before the shift, so for "func void B_SetNpcVisual" before2 is still "func" when
        // the name is reached, and the declaration is passed over.
        const bool declared = equalsAsciiKeyword(before2, u"FUNC");
        before2 = before1;
        before1 = word;
        const qsizetype open = skipQuiet(j);
        // A mismatch resumes the scan after the word. A name found in a string or comment never
        // gets here, because it is not code.
        if (!equalsAsciiKeyword(word, u"B_SETNPCVISUAL") || declared || open >= n || kindAt(open) != Code ||
            Text[open] != QLatin1Char('(')) {
            i = j;
            continue;
        }

        // The arguments, split at the commas outside brackets, strings and comments.
        call.NameStart = i;
        // From here the first real call decides the result: a bad one returns WrongArguments
        // without looking at later calls.
        call.Error = NpcVisualCall::WrongArguments;
        QList<std::pair<qsizetype, qsizetype>> args;
        qsizetype start = open + 1;
        // Depth counts parentheses in code only, so commas inside nested calls or in strings do
        // not split arguments.
        int depth = 1;
        qsizetype p = open + 1;
        for (; p < n; ++p) {
            if (kindAt(p) != Code)
                continue;
            const QChar c = Text[p];
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth == 0)
                break;
            else if (c == QLatin1Char(',') && depth == 1) {
                args.append({start, p});
                start = p + 1;
            }
        }
        if (p >= n)
            return call;  // not closed
        // The last argument ends at the closing parenthesis.
        args.append({start, p});
        // Exactly six are needed: self and the five looks.
        if (args.size() != 6)
            return call;
        for (int a = 0; a < 6; ++a) {
            qsizetype s = args[a].first;
            qsizetype e = args[a].second;
            s = skipQuiet(s);
            while (e > s && (kindAt(e - 1) == Comment || (kindAt(e - 1) == Code && isBlank(Text[e - 1]))))
                --e;
            call.Start[a] = s;
            // An empty or comment-only argument gets End equal to Start.
            call.End[a] = qMax(s, e);
        }
        call.Error = NpcVisualCall::None;
        return call;
    }
    return call;
}

NpcLooks ReadNpcLooks(QStringView Text, const NpcVisualCall& Call)
{
    NpcLooks l;
    // An invalid call gives the default looks: male, with every text empty.
    if (!Call.ok())
        return l;
    const auto arg = [&](int a) { return Text.mid(Call.Start[a], Call.End[a] - Call.Start[a]).toString(); };
    // Any other word, a constant included, reads as female.
    l.Male = arg(1).toUpper() == QLatin1String("MALE");
    QString head = arg(2);
    // The quotes come off only when both ends have one, so a head given by a constant is kept as
    // written.
    if (head.size() >= 2 && head.startsWith(QLatin1Char('"')) && head.endsWith(QLatin1Char('"')))
        head = head.mid(1, head.size() - 2);
    l.Head = head;
    l.Face = arg(3);
    l.BodyTex = arg(4);
    l.Armor = arg(5);
    return l;
}

QString GenderWord(const NpcLooks& Looks) { return Looks.Male ? QStringLiteral("MALE") : QStringLiteral("FEMALE"); }

TextEdit RewriteNpcLooks(QStringView Text, const NpcVisualCall& Call, const NpcLooks& Looks, const NpcLooks& Before)
{
    TextEdit edit;
    if (!Call.ok())
        return edit;
    // Entry a - 1 belongs to argument a. Only a value that differs from Before replaces the
    // argument's text.
    const bool changed[5] = {Looks.Male != Before.Male, Looks.Head != Before.Head, Looks.Face != Before.Face,
                             Looks.BodyTex != Before.BodyTex, Looks.Armor != Before.Armor};
    const QString values[5] = {GenderWord(Looks), QLatin1Char('"') + Looks.Head + QLatin1Char('"'), Looks.Face,
                               Looks.BodyTex, Looks.Armor};
    // The range runs from the gender to the end of the armour, so "self" and everything outside
    // the arguments stay untouched.
    edit.Start = Call.Start[1];
    edit.Length = Call.End[5] - Call.Start[1];
    for (int a = 1; a <= 5; ++a) {
        // The separators between arguments, with their commas, blanks and comments, are copied
        // unchanged. When Looks equals Before, the new text equals the old range.
        edit.Text += changed[a - 1] ? values[a - 1] : Text.mid(Call.Start[a], Call.End[a] - Call.Start[a]).toString();
        if (a < 5)
            edit.Text += Text.mid(Call.End[a], Call.Start[a + 1] - Call.End[a]);
    }
    return edit;
}

QStringList NpcVisualCallLines(const NpcLooks& Looks, bool OneLine)
{
    const QString Q = QStringLiteral("\"");
    const QString C = QStringLiteral(",");
    // The call is split after each comma into five lines; the one-line form is the same text
    // joined, with no blanks after the commas.
    const QString first = NpcVisualFunction + QStringLiteral("(self,") + GenderWord(Looks) + C;
    const QString head = Q + Looks.Head + Q + C;
    const QString face = Looks.Face + C;
    const QString body = Looks.BodyTex + C;
    const QString armor = Looks.Armor + QStringLiteral(");");
    if (OneLine)
        return {first + head + face + body + armor};
    return {first, head, face, body, armor};
}

}  // namespace vx
