/*
 * Builds the script lines of one NPC. CreateNPC checks the request first and returns only the
 * first refusal it finds, with no lines. It then appends up to three parts in a fixed order: the
 * instance (full only), the looks lines (full or appearance only) and the routine function (full
 * or daily routines only). Every random value comes from R in the order the lines are written, so
 * the same source state and request give the same script. The routine body is drawn by
 * CreateRoutines unless a planner is given and Intelligent is not negative. NpcRefusalLine,
 * NpcRefusalEnglish and NpcRefusalMessage turn a refusal into the text shown to the user.
 */
#include "generators/npc/npc_script.h"

#include "generators/npc/npc_looks.h"
#include "platform/random_source.h"

#include <QList>

namespace vx {

namespace {

// Turns Latin-1 literals into a QStringList; the tables below build theirs once, on their first
// call, into function statics.
QStringList list(std::initializer_list<const char*> names)
{
    QStringList l;
    for (const char* n : names)
        l.append(QLatin1String(n));
    return l;
}

// The double quote written around script strings: the NPC name, the head mesh and the waypoint.
const QChar Q = QLatin1Char('"');

// One line of a block: indented, the label, a value and ";".
QString valueLine(const char* label, qint64 value)
{
    // The label carries its own padding and "= ", so valueLine("level = ", 19) gives the
    // indentation, "level = 19" and ";".
    return SpacesCode + QLatin1String(label) + QString::number(value) + QLatin1Char(';');
}

// Adds no ";": each fixed text already ends its statement, or is an assignment that is complete as
// written.
QString fixedLine(const char* text) { return SpacesCode + QLatin1String(text); }

// R(range) + base + factor * S, in 64 bits.
qint64 scaled(RandomSource& R, int range, qint64 base, qint64 factor, qint64 S)
{
    // With range 30, base 60, factor 30 and S = 1 the result is 90 to 119. The 64-bit product
    // keeps a large strength from overflowing.
    return qint64(R.next(range)) + base + factor * S;
}

void note(QStringList& out, const QString& title) { out += DialogNote(title); }

}  // namespace

const QStringList& Guilds()
{
    // The order is part of the interface: Request.Guild indexes this list, and GIL_NONE has to
    // stay at position 6 to match GuildNone.
    static const QStringList l = list({"GIL_BAU", "GIL_BDT", "GIL_DJG", "GIL_DMT", "GIL_KDF", "GIL_MIL", "GIL_NONE",
                                       "GIL_NOV", "GIL_ORC", "GIL_OUT", "GIL_PAL", "GIL_PIR", "GIL_SLD", "GIL_STRF",
                                       "GIL_VLK"});
    return l;
}

const QStringList& BasicActivities()
{
    // These 12 entries all appear in AllActivities too, so a basic plan uses only activities that
    // the full list also offers.
    static const QStringList l =
        list({"TA_Pee", "TA_Play_Lute", "TA_Practice_Sword", "TA_Sit_Bench", "TA_Sit_Campfire", "TA_Smalltalk",
              "TA_Smoke_Joint", "TA_Stand_ArmsCrossed", "TA_Stand_Drinking", "TA_Stand_Eating", "TA_Stand_Guarding",
              "TA_Stand_WP"});
    return l;
}

const QStringList& AllActivities()
{
    static const QStringList l = list(
        {"TA_Circle", "TA_Cook_Cauldron", "TA_Cook_Stove", "TA_Cook_Pan", "TA_Guard_Hammer", "TA_Guard_Passage",
         "TA_Pee", "TA_Dance", "TA_Announce_Herold", "TA_Play_Lute", "TA_Potion_Alchemy", "TA_Practice_Magic",
         "TA_Practice_Sword", "TA_Pray_Innos", "TA_Pray_Sleeper", "TA_Preach_Vatras", "TA_Read_Bookstand",
         "TA_RangerMeeting", "TA_Repair_Hut", "TA_Saw", "TA_Sit_Bench", "TA_Sit_Campfire", "TA_Sit_Chair",
         "TA_Sit_Throne", "TA_Smalltalk", "TA_Smith_Anvil", "TA_Smith_Cool", "TA_Smith_Fire", "TA_Smith_Sharp",
         "TA_Smoke_Joint", "TA_Smoke_Waterpipe", "TA_Spit_Fire", "TA_Stand_ArmsCrossed", "TA_Stand_Dementor",
         "TA_Stand_Drinking", "TA_Stand_Eating", "TA_Stand_Guarding", "TA_Stand_Sweeping", "TA_Stand_WP",
         "TA_Stomp_Herb", "TA_Study_WP", "TA_Sweep_FP", "TA_Wash_FP"});
    return l;
}

QString GetRandomTA(RandomSource& R, bool BasicRoutOnly)
{
    const QStringList& l = BasicRoutOnly ? BasicActivities() : AllActivities();
    // The bound only matters if next returns something outside 0..size-1. Both lists are
    // non-empty, so at() always gets a valid index.
    return l.at(qBound(0, R.next(int(l.size())), int(l.size()) - 1));
}

QString WriteTime(qint32 Number)
{
    const QString digits = QString::number(Number);
    // Only numbers below 10 get a leading zero. Hours (8 to 22) and minutes (0 to 59) therefore
    // always come out as two digits.
    return Number < 10 ? QString(QLatin1Char('0') + digits) : digits;
}

int NpcRefusalLine(NpcRefusal Refusal)
{
    // NotAName uses the shared script-name line; every other refusal has its own number. The
    // return after the switch covers values outside the enumerators.
    switch (Refusal) {
    case NpcRefusal::None: return -1;
    case NpcRefusal::QuoteInName: return 1081;
    case NpcRefusal::QuoteInWaypoint: return 1082;
    case NpcRefusal::BadGuild: return 1083;
    case NpcRefusal::BadRoutines: return 1084;
    case NpcRefusal::NotAName: return LineNotAScriptName;
    }
    return -1;
}

QString NpcRefusalMessage(const NpcScript& Script, const LanguageLines& Lang)
{
    // A name refusal needs the offending text put into its message; the others are fixed texts,
    // looked up with their English version handed along.
    if (Script.Refused == NpcRefusal::NotAName)
        return NotAScriptNameMessage(Lang, Script.BadText);
    return Lang(NpcRefusalLine(Script.Refused), NpcRefusalEnglish(Script.Refused));
}

const char* NpcRefusalEnglish(NpcRefusal Refusal)
{
    switch (Refusal) {
    case NpcRefusal::None: return "";
    case NpcRefusal::QuoteInName:
        return "The NPC name of the dialogue settings contains a double quote or a line break, which a script "
               "string cannot hold. Change the name in the Dialog Settings.";
    case NpcRefusal::QuoteInWaypoint:
        return "The waypoint contains a double quote or a line break, which a script string cannot hold.";
    case NpcRefusal::BadGuild: return "The NPC's guild is not one of the guild list.";
    case NpcRefusal::BadRoutines: return "An NPC needs at least one daily-routine slot.";
    case NpcRefusal::NotAName: return NotAScriptNameEnglish;
    }
    return "";
}

QStringList CreateRoutines(int N, bool BasicRoutOnly, const QString& WP, RandomSource& R)
{
    // Clamped to 2..9, so a request of 1 becomes 2 here. t keeps one extra point, t[N], that wraps
    // back to the start of the sleep.
    N = qBound(RoutinesMin, N, RoutinesMax);
    QList<TTimePoint> t(N + 1);
    // The sleep starts at 22 and slot i starts at 2i + 6. For N = 8 the activities start at 8, 10,
    // ..., 20, and the last one runs up to the 22 o'clock sleep. Only N = 9 puts a slot at 22 as
    // well. Every minute is drawn before any activity.
    t[0] = {22, R.next(60)};
    for (int i = 1; i < N; ++i)
        t[i] = {2 * i + 6, R.next(60)};
    // A slot that starts at 22 o'clock like the sleep must end after it starts: with the
    // minutes the other way round it would run round the whole day, with equal minutes it
    // would last no time at all.
    if (N == RoutinesMax) {
        // With last at 22:40 and sleep at 22:15, the swap gives a last slot from 22:15 to 22:40
        // and a sleep from 22:40. With equal minutes 15, the last slot moves to 22:14; with equal
        // minutes 0, it moves to 21:59.
        TTimePoint& last = t[N - 1];
        if (last.M > t[0].M)
            std::swap(last.M, t[0].M);
        else if (last.M == t[0].M)
            last = last.M > 0 ? TTimePoint{last.H, last.M - 1} : TTimePoint{last.H - 1, 59};
    }
    // Copied only after the fix-up above, so the last activity ends exactly where the possibly
    // changed sleep starts.
    t[N] = t[0];

    // The tail ,"WP"); shared by every routine line. CreateNPC has already refused a waypoint that
    // a script string cannot hold whenever it calls this.
    const QString at = QLatin1Char(',') + Q + WP + Q + QStringLiteral(");");
    const auto span = [&](const QString& activity, const TTimePoint& from, const TTimePoint& to) -> QString {
        // For example TA_Sleep(22,15,08,30,"WP"); behind the indentation: start hour, start
        // minute, end hour, end minute, then the waypoint.
        return SpacesCode + activity + QLatin1Char('(') + WriteTime(from.H) + QLatin1Char(',') + WriteTime(from.M) +
               QLatin1Char(',') + WriteTime(to.H) + QLatin1Char(',') + WriteTime(to.M) + at;
    };
    QStringList out;
    // The sleep runs from 22:mm to the start of the first activity. Slot i then ends where slot i
    // + 1 starts, and the last one ends at t[N].
    out.append(span(QStringLiteral("TA_Sleep"), t[0], t[1]));
    for (int i = 1; i < N; ++i) {
        // The activities are drawn one per slot, after all the minutes, which is the draw order
        // the header promises.
        const QString activity = GetRandomTA(R, BasicRoutOnly);
        out.append(span(activity, t[i], t[i + 1]));
    }
    return out;
}

NpcScript CreateNPC(const NpcRequest& Request, const ProgramStamp& Stamp, RandomSource& R,
                    const PlannedRoutines& Planner)
{
    NpcScript result;
    // Any other draw type returns an empty script that carries no refusal.
    const int type = Request.DrawType;
    if (type != DrawTypeNPCFull && type != DrawTypeNPCAppearance && type != DrawTypeNPCDailyRoutines)
        return result;
    const bool full = type == DrawTypeNPCFull;
    const bool routines = full || type == DrawTypeNPCDailyRoutines;
    // The planner writes the routines only when it exists and Intelligent is 0 or more. Slot count
    // and waypoint are checked only for routines drawn here.
    const bool drawnRoutines = routines && (Request.Intelligent < 0 || !Planner);

    // Everything that would make the script unusable is refused before a line is made.
    if (full && (Request.Guild < 0 || Request.Guild >= Guilds().size()))
        result.Refused = NpcRefusal::BadGuild;
    else if (drawnRoutines && Request.Routines < 1)
        result.Refused = NpcRefusal::BadRoutines;
    else if (full && !FitsInScriptString(Request.NPCName))
        result.Refused = NpcRefusal::QuoteInName;
    else if (drawnRoutines && !FitsInScriptString(Request.WP))
        result.Refused = NpcRefusal::QuoteInWaypoint;
    else if (full && !IsScriptName(Request.NPC))
        result = {NpcRefusal::NotAName, Request.NPC, {}};
    else if (type != DrawTypeNPCDailyRoutines && Request.Armor != QLatin1String("-1") && !IsScriptName(Request.Armor))
        result = {NpcRefusal::NotAName, Request.Armor, {}};
    // Lines stays empty on every refusal, so the caller can insert nothing by mistake.
    if (result.Refused != NpcRefusal::None)
        return result;

    QStringList& out = result.Lines;
    // Widened once, so every scaled product and S + 1, S + 18 are computed in 64 bits.
    const qint64 S = Request.Strength;
    const bool male = Request.IsMale;

    if (full) {
        out += CodeBanner(Stamp);
        note(out, QStringLiteral("Prim\u00E4re Daten"));
        out.append(QStringLiteral("instance ") + Request.NPC + QStringLiteral(" (Npc_Default)"));
        out.append(QStringLiteral("{"));
        out.append(valueLine("id\t  \t\t\t\t                   = ", Request.ID));
        // The name goes between quotes as it stands. It was checked above to fit in a script
        // string.
        out.append(SpacesCode + QStringLiteral("name\t  \t\t \t                   = ") + Q + Request.NPCName + Q +
                   QLatin1Char(';'));
        out.append(fixedLine("npcType  \t\t\t                   = NPCTYPE_AMBIENT;"));
        out.append(fixedLine("flags                            = 0;"));

        note(out, QStringLiteral("Attribute"));
        out.append(valueLine("attribute [ATR_STRENGTH]         = ", scaled(R, 30, 60, 30, S)));
        out.append(valueLine("attribute [ATR_DEXTERITY]        = ", scaled(R, 30, 60, 30, S)));
        // A current value and its maximum come from the same range; the larger of the two
        // draws is the maximum, so an NPC never starts above it.
        const auto currentAndMax = [&](const char* maxLabel, const char* currentLabel, int range, qint64 base,
                                       qint64 factor) {
            const qint64 a = scaled(R, range, base, factor, S);
            const qint64 b = scaled(R, range, base, factor, S);
            out.append(valueLine(maxLabel, qMax(a, b)));
            out.append(valueLine(currentLabel, qMin(a, b)));
        };
        // With S = 1 each hit-point draw is 180 to 239, and the larger draw becomes the maximum.
        currentAndMax("attribute [ATR_HITPOINTS_MAX]    = ", "attribute [ATR_HITPOINTS]        = ", 60, 120, 60);
        currentAndMax("attribute [ATR_MANA_MAX]         = ", "attribute [ATR_MANA]             = ", 40, 90, 40);

        note(out, QStringLiteral("Protection"));
        out.append(valueLine("protection [PROT_BLUNT]          = ", scaled(R, 6, 16, 4, S)));
        out.append(valueLine("protection [PROT_EDGE]           = ", scaled(R, 6, 16, 4, S)));
        out.append(valueLine("protection [PROT_POINT]          = ", scaled(R, 4, 9, 3, S)));
        out.append(valueLine("protection [PROT_FIRE]           = ", scaled(R, 3, 4, 1, S)));
        out.append(valueLine("protection [PROT_FLY]            = ", scaled(R, 4, 8, 2, S)));
        out.append(valueLine("protection [PROT_MAGIC]          = ", scaled(R, 4, 9, 3, S)));

        note(out, QStringLiteral("Damage"));
        out.append(valueLine("damage     [DAM_INDEX_BLUNT]     = ", scaled(R, 20, 60, 10, S)));
        out.append(valueLine("damage     [DAM_INDEX_EDGE]      = ", scaled(R, 20, 60, 10, S)));
        out.append(fixedLine("damage     [DAM_INDEX_POINT]     = 0;"));
        out.append(fixedLine("damage     [DAM_INDEX_FIRE]      = 0;"));
        out.append(fixedLine("damage     [DAM_INDEX_FLY]       = 0;"));
        out.append(fixedLine("damage     [DAM_INDEX_MAGIC]     = 0;"));
        out.append(fixedLine("damagetype                       = 0;"));

        note(out, QStringLiteral("Talents"));
        out.append(valueLine("HitChance [NPC_TALENT_1H]        = ", scaled(R, 10, 15, 4, S)));
        out.append(valueLine("HitChance [NPC_TALENT_2H]        = ", scaled(R, 10, 15, 4, S)));
        out.append(valueLine("HitChance [NPC_TALENT_BOW]       = ", scaled(R, 8, 7, 4, S)));
        out.append(valueLine("HitChance [NPC_TALENT_CROSSBOW]  = ", scaled(R, 8, 7, 4, S)));
    }

    if (full || type == DrawTypeNPCAppearance) {
        note(out, QStringLiteral("Visuals"));
        out.append(SpacesCode + QStringLiteral("Mdl_ApplyOverlayMds (self,") + Q + GetHumanStyle(R) + Q +
                   QStringLiteral(");"));
        // The skin kind is drawn even when face and body are picked, so the draws after it keep
        // their places in the sequence.
        const int k = R.next(male ? SkinKindsMale : SkinKindsFemale);
        // Drawn only for the "-1" request. Any other armour text was checked above to be a script
        // name and is written unchanged.
        const QString armor = Request.Armor == QLatin1String("-1") ? GetArmor(R, male) : Request.Armor;
        const NpcPickedLooks& picked = Request.Picked;
        const QString head = picked.UseHead && !picked.Head.isEmpty() ? picked.Head : GetHumanHead(R, male);
        const bool pickedFace = picked.UseFace && !picked.Face.isEmpty();
        // A random face and the random body come from the same kind k, so they match each other.
        const QString face = pickedFace ? picked.Face : GetFace(R, male, k);
        // The body picker names a skin kind; the body texture is the one of the NPC's gender.
        const QString pickedBody = picked.UseFace ? BodyTexture(male, picked.BodySkinKind) : QString();
        // A body kind that yields no texture for this gender falls back to the texture of kind k,
        // even when the face was picked.
        const QString body = !pickedBody.isEmpty() ? pickedBody : GetBodyTex(male, k);
        // Only the head is quoted; face, body texture and armour are written bare as script names.
        out.append(SpacesCode + QStringLiteral("B_SetNpcVisual (self,") +
                   (male ? QStringLiteral("MALE") : QStringLiteral("FEMALE")) + QLatin1Char(',') + Q + head + Q +
                   QLatin1Char(',') + face + QLatin1Char(',') + body + QLatin1Char(',') + armor + QStringLiteral(");"));
        // The fatness is 1 to 4.
        out.append(SpacesCode + QStringLiteral("Mdl_SetModelFatness (self,") + QString::number(R.next(4) + 1) +
                   QStringLiteral(");"));
    }

    if (full) {
        note(out, QStringLiteral("Inventar Items"));
        out.append(SpacesCode + QStringLiteral("CreateInvItems (self, ItPo_Health_01,") + QString::number(S + 1) +
                   QStringLiteral(");"));
        out.append(fixedLine("EquipItem (self, ItMw_1h_Mil_Sword);"));
        note(out, QStringLiteral("Sonstiges"));
        // The guild index was checked against Guilds() for a full script, so at() is in range
        // here.
        out.append(SpacesCode + QStringLiteral("guild\t                           = ") + Guilds().at(Request.Guild) +
                   QLatin1Char(';'));
        out.append(valueLine("level                            = ", S + 18));
        const int t = R.next(20);
        // Of the 20 values, 0 to 5 give a coward (6 values), 6 to 10 a strong fighter (5) and 11
        // to 19 a master (9).
        const char* tactic = t <= 5 ? "FAI_HUMAN_COWARD" : t <= 10 ? "FAI_HUMAN_STRONG" : "FAI_HUMAN_MASTER";
        out.append(SpacesCode + QStringLiteral("fight_tactic                     = ") + QLatin1String(tactic) +
                   QLatin1Char(';'));
        out.append(fixedLine("weapon                           = ItMw_1h_Mil_Sword;"));
        out.append(valueLine("voice                            = ", Request.Voice));
        // This name has to match the function written under the routines heading, which uses the
        // same ID.
        out.append(valueLine("daily_routine                    = Rtn_Start_", Request.ID));
        note(out, QStringLiteral("Sinne"));
        out.append(fixedLine("senses                           = SENSE_SEE | SENSE_HEAR | SENSE_SMELL;"));
        out.append(fixedLine("senses_range                     = 1000;"));
        out.append(QStringLiteral("};"));
    }

    if (routines) {
        note(out, QStringLiteral("Tagesablauf"));
        out.append(QStringLiteral("func void Rtn_Start_") + QString::number(Request.ID) + QStringLiteral(" ()"));
        out.append(QStringLiteral("{"));
        // Whatever the planner returns is inserted between the braces unchanged.
        if (drawnRoutines)
            out += CreateRoutines(Request.Routines, Request.BasicRoutOnly, Request.WP, R);
        else
            out += Planner(Request.Intelligent);
        out.append(QStringLiteral("};"));
    }
    return result;
}

}  // namespace vx
