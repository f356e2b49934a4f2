/*
 * Builds source lines for the creature table from other text. beastConstantLines numbers a list of
 * names into enum lines. creatureTableRow reads a creature script through scriptValueAfter and
 * scriptStringAfter, which both use between to cut out the text between delimiters after a key.
 * The numbers are checked with parseWholeNumber and written in SetAnimalAttr's parameter order.
 * The first failing key is reported instead of a row.
 */
#include "generators/items/creature_table_tools.h"

#include "generators/items/creature_table.h"

namespace vx {

// Each name is trimmed, upper-cased and numbered by its position, so " Giant_Rat " at index 18
// gives "    beastGIANT_RAT = 18,".
QStringList beastConstantLines(const QStringList& Names)
{
    QStringList lines;
    for (int i = 0; i < Names.size(); ++i)
        lines << QStringLiteral("    beast") + Names.at(i).trimmed().toUpper() + QStringLiteral(" = %1,").arg(i);
    return lines;
}

namespace {

// Finds the first case-insensitive match of the key anywhere in the text, then the first Open
// after it and the first Close after that. Close is searched from open + 1, so two equal
// delimiters such as quotes enclose text. Only spaces are removed, so callers trim tabs and line
// breaks themselves.
QString between(const QString& Script, const QString& Key, QChar Open, QChar Close)
{
    const int at = Script.indexOf(Key, 0, Qt::CaseInsensitive);
    if (at < 0 || Key.isEmpty())
        return {};
    const int open = Script.indexOf(Open, at);
    if (open < 0)
        return {};
    const int close = Script.indexOf(Close, open + 1);
    if (close < 0)
        return {};
    QString value = Script.mid(open + 1, close - open - 1);
    value.remove(u' ');
    return value;
}

// Writes the C++ constant names used in tableRow, not the script spellings from FollowTimeToStr.
// Any other value gives FollowTimeShort.
QString followTimeConstant(int FollowTime)
{
    switch (FollowTime) {
    case FollowTimeMedium: return QStringLiteral("FollowTimeMedium");
    case FollowTimeLong: return QStringLiteral("FollowTimeLong");
    default: return QStringLiteral("FollowTimeShort");
    }
}

}  // namespace

QString scriptValueAfter(const QString& Script, const QString& Key)
{
    return between(Script, Key, u'=', u';');
}

QString scriptStringAfter(const QString& Script, const QString& Key)
{
    return between(Script, Key, u'"', u'"');
}

CreatureRowResult creatureTableRow(const QString& Script)
{
    const QString name = scriptStringAfter(Script, QStringLiteral("name"));
    // The keys are read in SetAnimalAttr's order, level through PROT_MAGIC, so the joined numbers
    // fill its first ten arguments directly. The first key that is missing or not a whole number
    // ends the read and is returned in MissingKey.
    const char* const numberKeys[] = {"level",     "ATR_STRENGTH", "ATR_DEXTERITY", "ATR_HITPOINTS_MAX",
                                      "ATR_MANA_MAX", "PROT_EDGE", "PROT_POINT",    "PROT_FIRE",
                                      "PROT_FLY",  "PROT_MAGIC"};
    QStringList numbers;
    for (const char* key : numberKeys) {
        int v = 0;
        if (!parseWholeNumber(scriptValueAfter(Script, QLatin1String(key)).trimmed(), &v))
            return {{}, QLatin1String(key)};
        numbers << QString::number(v);
    }
    const bool followInWater =
        scriptValueAfter(Script, QStringLiteral("AIV_MM_FollowInWater")).toUpper() == QLatin1String("TRUE");
    const bool threaten =
        scriptValueAfter(Script, QStringLiteral("AIV_MM_ThreatenBeforeAttack")).toUpper() == QLatin1String("TRUE");
    const QString follow = scriptValueAfter(Script, QStringLiteral("AIV_MM_FollowTime")).toUpper();
    int followTime = FollowTimeShort;
    // An absent or unknown follow time leaves FollowTimeShort.
    for (int ft : {FollowTimeShort, FollowTimeMedium, FollowTimeLong})
        if (follow == FollowTimeToStr(ft))
            followTime = ft;
    int sleep[2] = {0, 0};
    const char* const sleepKeys[] = {"AIV_MM_SleepStart", "AIV_MM_SleepEnd"};
    for (int i = 0; i < 2; ++i) {
        const QString text = scriptValueAfter(Script, QLatin1String(sleepKeys[i])).trimmed();
        // A missing or empty sleep value counts as 0. Only text that is present but not a whole
        // number fails.
        if (!text.isEmpty() && !parseWholeNumber(text, &sleep[i]))
            return {{}, QLatin1String(sleepKeys[i])};
    }
    auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    // Scale is always written as 10. The name keeps its spaces removed, so "Giant Rat" becomes
    // beastGIANTRAT.
    const QString row = QStringLiteral("    case beast") + name.toUpper() + QStringLiteral(": return SetAnimalAttr(") +
                        numbers.join(QStringLiteral(", ")) + QStringLiteral(", ") + b(threaten) +
                        QStringLiteral(", ") + b(followInWater) + QStringLiteral(", ") +
                        followTimeConstant(followTime) + QStringLiteral(", 10, ") + QString::number(sleep[0]) +
                        QStringLiteral(", ") + QString::number(sleep[1]) + QStringLiteral(");");
    return {row, {}};
}

}  // namespace vx
