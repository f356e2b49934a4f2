/*
 * Writes and reads a campsite description as a list of lines, with the number parsing and
 * list-text helpers used alongside it. The file holds a name header and the name, then for each
 * group a header, a count and that many entry lines, then the pairs header and a 0 or 1.
 * ReadCampFile goes by position only and never checks the header lines; it fails with the 1-based
 * line where the layout breaks. CanSleep and NeededNPCs are plain arithmetic on sleeping places
 * and guard posts.
 */
#include "generators/npc/camp_file.h"

#include "app/language_file.h"
#include "editor/tab_lists.h"
#include "generators/npc/generated_code.h"
#include "platform/text_codec.h"

#include <limits>

namespace vx {

namespace {

const QString HeaderName = QStringLiteral("[Campsite Name]");
const QString HeaderPairs = QStringLiteral("[Smalltalk in Pairs]");

// Group 0 gives "[Sleep WPs]".
QString groupHeader(int Group) { return QLatin1Char('[') + CampGroupTitles().at(Group) + QStringLiteral(" WPs]"); }

}  // namespace

const QStringList& CampGroupTitles()
{
    static const QStringList t{QStringLiteral("Sleep"),     QStringLiteral("Guard"),     QStringLiteral("Stand"),
                               QStringLiteral("Sit Campfire"), QStringLiteral("Sit Bench"),
                               QStringLiteral("Smalltalk"), QStringLiteral("Pee")};
    return t;
}

bool CampDescription::IsCampSet() const
{
    // Only the lists count: a camp that has a name but empty lists is not set.
    for (const QStringList& l : Lists)
        if (!l.isEmpty())
            return true;
    return false;
}

QByteArray WriteCampFile(const CampDescription& Camp)
{
    // The name is one line of the file: a pasted name with line breaks is kept as one line.
    QStringList lines{HeaderName, TextLines(Camp.Name).join(QLatin1Char(' '))};
    for (int g = 0; g < CampGroups; ++g) {
        lines.append(groupHeader(g));
        // The count written before each list is what lets ReadCampFile find where the list ends.
        lines.append(QString::number(Camp.Lists[g].size()));
        lines += Camp.Lists[g];
    }
    lines.append(HeaderPairs);
    lines.append(Camp.InPairs ? QStringLiteral("1") : QStringLiteral("0"));
    return encodeListFile(lines);
}

CampFileRead ReadCampFile(const QByteArray& Bytes, const QByteArray& AnsiCodePage)
{
    CampFileRead r;
    const QStringList lines = splitLines(decodeText(Bytes, AnsiCodePage).text);
    // Every failure empties the camp and turns the 0-based index into a 1-based line number.
    const auto fail = [&r](CampFileRead::Fault f, qint64 index) {
        r.Error = f;
        r.Line = int(index + 1);
        r.Camp = {};
        return r;
    };
    // Line 2 is the name; line 4 is the first count.
    if (lines.size() < 4)
        return fail(CampFileRead::TooShort, lines.size());
    // Index 1, the second line, is the name; the first line is taken as the header without being
    // checked.
    r.Camp.Name = lines.at(1);
    qint64 p = 3;
    for (int g = 0; g < CampGroups; ++g) {
        if (p >= lines.size())
            return fail(CampFileRead::TooShort, p);
        const std::optional<qint64> n = DecimalNumber(lines.at(p));
        if (!n)
            return fail(CampFileRead::NotACount, p);
        if (p + *n >= lines.size())
            return fail(CampFileRead::TooShort, lines.size());
        r.Camp.Lists[g] = lines.mid(p + 1, *n);
        // Steps over the entries and the next group's header: from p = 3 with n = 2, the next
        // count is at index 7.
        p += *n + 2;
    }
    if (p >= lines.size())
        return fail(CampFileRead::TooShort, p);
    const std::optional<qint64> pairs = DecimalNumber(lines.at(p));
    if (!pairs)
        return fail(CampFileRead::NotACount, p);
    // Only exactly 1 sets pairs; 0, 2 or any larger count reads as false.
    r.Camp.InPairs = *pairs == 1;
    return r;
}

std::optional<qint64> DecimalNumber(const QString& Text)
{
    const QString t = Text.trimmed();
    // After trimming, the text must have at most 10 characters, all ASCII digits, and a value no
    // larger than the qint32 maximum. So "007" gives 7, while "-1", "+5" and "2147483648" give
    // nothing.
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qint64 v = t.toLongLong();
    if (v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return v;
}

QStringList ListLines(const QString& Text) { return splitLines(Text); }

QString ListText(const QStringList& Lines)
{
    QString t = Lines.join(QLatin1Char('\n'));
    // A last empty line needs a break of its own, or it would read as the end of the text.
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        t += QLatin1Char('\n');
    return t;
}

int NeededNPCs(int GuardPosts) { return 2 * GuardPosts; }

// No sleeping places gives 0. More places than posts gives places plus posts, so 3 and 1 give 4;
// otherwise the result is twice the places, so 2 and 3 give 4.
int CanSleep(int SleepingPlaces, int GuardPosts)
{
    if (SleepingPlaces <= 0)
        return 0;
    if (SleepingPlaces > GuardPosts)
        return SleepingPlaces + GuardPosts;
    return 2 * SleepingPlaces;
}

}  // namespace vx
