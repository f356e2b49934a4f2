#pragma once
// A camp for the camp routine planner: its name, seven lists of waypoint names (where NPCs
// sleep, guard, stand, sit at the campfire, sit on a bench, chat and relieve themselves) and
// whether chatting happens in pairs or in triples; and its plain-text file (.cmp in
// saves/camps/). Lists keep their lines exactly as typed, empty lines included.
//
// The file, one item per line, CR LF after every line, UTF-8:
//   [Campsite Name]
//   <name>
//   [Sleep WPs]            then the count and that many lines, the same for
//   [Guard WPs] [Stand WPs] [Sit Campfire WPs] [Sit Bench WPs] [Smalltalk WPs] [Pee WPs]
//   [Smalltalk in Pairs]
//   1 (pairs) or 0 (triples)
// Reading is positional: the headers are not looked at, only the counts.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vx {

enum CampGroup : int {
    CampSleep = 0,
    CampGuard,
    CampStand,
    CampSitCampfire,
    CampSitBench,
    CampSmallTalk,
    CampPee,
};
constexpr int CampGroups = 7;

// "Sleep", "Guard", "Stand", "Sit Campfire", "Sit Bench", "Smalltalk", "Pee".
const QStringList& CampGroupTitles();

struct CampDescription {
    QString Name;
    std::array<QStringList, CampGroups> Lists;
    bool InPairs = true;

    // At least one list has a line.
    bool IsCampSet() const;
    bool operator==(const CampDescription&) const = default;
};

QByteArray WriteCampFile(const CampDescription& Camp);

struct CampFileRead {
    enum Fault {
        None,
        NotACount,  // the line at Line (1-based) is not a whole number of 0 or more
        TooShort,   // the file ends before line Line, which its counts need
    };
    Fault Error = None;
    int Line = 0;
    CampDescription Camp;  // complete only when Error is None
    bool ok() const { return Error == None; }
};

// Parses the whole file before anything is taken over; CR, LF or CR LF line ends and an
// optional break after the last line are accepted. Bytes that are not UTF-8 are read in
// AnsiCodePage.
CampFileRead ReadCampFile(const QByteArray& Bytes, const QByteArray& AnsiCodePage = "windows-1252");

// The lines of a list control's text: a single break at the end does not start another
// line, empty lines elsewhere count. ListText is the inverse.
QStringList ListLines(const QString& Text);
QString ListText(const QStringList& Lines);

// A whole number of 0 or more as the lists and fields hold it: decimal digits, blanks around
// them allowed, at most 2^31 - 1; nothing for anything else (signs included).
std::optional<qint64> DecimalNumber(const QString& Text);

// NPCs needed to man the guard posts (two shifts).
int NeededNPCs(int GuardPosts);
// NPCs the sleeping places can house: every place serves one NPC at night and, while there
// are posts left, one night guard by day.
int CanSleep(int SleepingPlaces, int GuardPosts);

}  // namespace vx
