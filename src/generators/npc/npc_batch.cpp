/*
 * Turns the window's batch fields into NPC script files, optional dialogue files and world
 * insertion lines, and refuses the whole batch before anything is made when a number, voice, armor
 * name or waypoint would not fit. GenerateNpcBatch copies the input into the result and switches
 * off ID or voice lists that do not match the names. It then fills empty fields with defaults,
 * checks every value, and walks the valid names. For each name it advances the ID, voice index and
 * generic waypoint, and asks the optional placer for the final number. A camp plan, when used, is
 * made once before that loop and read by index inside it. The smaller helpers build ID and voice
 * lists, draw names and word list-length warnings.
 */
#include "generators/npc/npc_batch.h"

#include "analysis/daedalus_text.h"
#include "app/app_paths.h"
#include "app/language_file.h"
#include "generators/npc/comment_notes.h"
#include "generators/npc/dialogue_code.h"
#include "generators/npc/npc_script.h"
#include "platform/random_source.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace vx {

namespace {

const QChar sp = QLatin1Char(' ');

// Only empty text takes the default; any other text, even one that is no number, is kept and left
// to the checks that follow.
QString orDefault(const QString& Text, const char* Default)
{
    return Text.isEmpty() ? QString::fromLatin1(Default) : Text;
}

}  // namespace

// Voices 2 and 15 are absent, so stepping through this list by index skips them, the same
// numbering GenerateVoices follows by arithmetic.
const QList<int>& MaleVoices()
{
    static const QList<int> v{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    return v;
}

// With only two entries, a female batch numbered from this list alternates 16, 17, 16, and so on.
const QList<int>& FemaleVoices()
{
    static const QList<int> v{16, 17};
    return v;
}

// English texts of the batch's language lines; %1 is filled by the caller with QString::replace,
// and an unknown line number gives an empty text.
const char* BatchEnglish(int Line)
{
    switch (Line) {
    case LineBatchBadName:
        return "Warning: \"%1\" is no script name (only letters of the Windows-1252 code page, digits and _); it "
               "was skipped.";
    case LineBatchNothingMade: return "Nothing was created.";
    case LineBatchBadVoice: return "\"%1\" is not a voice number from 0 to 255.";
    case LineBatchGenericWP: return "With Generic on, the waypoint must be a whole number.";
    case LineBatchCampQuote:
        return "The camp waypoint \"%1\" contains a double quote, which a script string cannot hold.";
    case LineNotANumber: return "\"%1\" is not a valid whole number.";
    case LineNotAScriptName: return NotAScriptNameEnglish;
    case LineKeywordAsName: return KeywordAsNameEnglish;
    case LineQuoteInWaypoint:
        return "The waypoint contains a double quote or a line break, which a script string cannot hold.";
    }
    return "";
}

NpcBatchResult GenerateNpcBatch(const NpcBatchInput& Input, const ProgramStamp& Stamp, RandomSource& R,
                                const std::function<QString(int)>& Lang, const NpcPlacer& Placer)
{
    NpcBatchResult out;
    // Fields starts as a copy of the input and is corrected in place, so the window can show the
    // values the batch actually used.
    NpcBatchInput& f = out.Fields;
    f = Input;
    QStringList& report = out.Report;
    const auto warning = [&](int a, int b, int c) { report.append(Lang(264) + sp + Lang(a) + sp + Lang(b) + (c >= 0 ? sp + Lang(c) : QString())); };
    // Appends the reason and the nothing-made line, marks the result refused and returns a copy of
    // out, so a caller can write return refuse(...); the corrected Fields and earlier report lines
    // go with it.
    const auto refuse = [&](const QString& Why) {
        report.append(Why + sp + Lang(LineBatchNothingMade));
        out.Refused = true;
        return out;
    };
    const int lines = int(f.Names.size());

    // The lists: a list that does not fit the names is switched off.
    if (f.IDsFromList && f.IDs.size() != lines) {
        warning(284, 286, -1);
        f.IDsFromList = false;
    }
    if (f.VoicesFromList && f.Voices.size() != lines) {
        warning(285, 286, -1);
        f.VoicesFromList = false;
    }
    // Only the first lines entries are looked at; by this point a list still in use has exactly
    // that many.
    const auto hasEmptyLine = [lines](const QStringList& l) {
        for (int i = 0; i < lines && i < l.size(); ++i)
            if (l.at(i).isEmpty())
                return true;
        return false;
    };
    if (f.IDsFromList && hasEmptyLine(f.IDs)) {
        warning(282, 286, -1);
        f.IDsFromList = false;
    }
    if (f.VoicesFromList && hasEmptyLine(f.Voices)) {
        warning(283, 286, -1);
        f.VoicesFromList = false;
    }

    // Empty fields take their defaults.
    f.StartID = orDefault(f.StartID, "901");
    // The default start voice follows the gender: 1 for men, 16 for women.
    f.StartVoice = orDefault(f.StartVoice, f.Male ? "1" : "16");
    f.Strength = orDefault(f.Strength, "1");
    f.Routines = orDefault(f.Routines, "8");
    f.WP = orDefault(f.WP, "1");

    // Every number is checked before anything is made.
    const auto notANumber = [&](const QString& Text) { return Lang(LineNotANumber).replace(QStringLiteral("%1"), Text); };
    const std::optional<qint64> startID = DecimalNumber(f.StartID);
    // The start ID matters only when IDs are numbered; strength and routines are needed in every
    // case.
    if (!f.IDsFromList && !startID)
        return refuse(notANumber(f.StartID));
    const std::optional<qint64> strength = DecimalNumber(f.Strength);
    if (!strength)
        return refuse(notANumber(f.Strength));
    const std::optional<qint64> routines = DecimalNumber(f.Routines);
    if (!routines)
        return refuse(notANumber(f.Routines));
    // A start voice that is no number is not refused; the voice index then falls back to the start
    // of the sequence.
    const std::optional<qint64> startVoice = DecimalNumber(f.StartVoice);

    // The names the batch makes; the others are reported and skipped.
    QList<int> made;
    // made holds indices into Names rather than the names, so the ID and voice list lines at the
    // same index stay paired with their name.
    for (int i = 0; i < lines; ++i) {
        if (IsScriptNamePart(f.Names.at(i)))
            made.append(i);
        else
            report.append(Lang(LineBatchBadName).replace(QStringLiteral("%1"), f.Names.at(i)));
    }
    // Only the lines of names that will be made are checked, so a bad ID beside a skipped name
    // does not refuse the batch.
    for (int i : made) {
        if (f.IDsFromList && !DecimalNumber(f.IDs.at(i)))
            return refuse(notANumber(f.IDs.at(i)));
        if (f.VoicesFromList) {
            const std::optional<qint64> v = DecimalNumber(f.Voices.at(i));
            // Voices above 255 are refused because the dialogue stores the voice as a quint8.
            if (!v || *v > 255)
                return refuse(Lang(LineBatchBadVoice).replace(QStringLiteral("%1"), f.Voices.at(i)));
        }
    }
    if (!FitsInScriptString(f.WP))
        return refuse(Lang(LineQuoteInWaypoint));
    // With random armor the script gets -1 instead of a name, so only a typed armor must be a
    // script name.
    if (!f.RandomArmor && !IsScriptName(f.Armor))
        return refuse(NotAScriptNameMessage([&Lang](int Line, const char*) { return Lang(Line); }, f.Armor));
    const std::optional<qint64> wpNumber = DecimalNumber(f.WP);
    // A generic waypoint counts up by one per NPC, so with more than one NPC it must be a number;
    // a single NPC or a planned camp uses the text as it is.
    if (f.Generic && !f.Intelligent && made.size() > 1 && !wpNumber)
        return refuse(Lang(LineBatchGenericWP));

    // Values.
    qint64 myID = f.IDsFromList ? 0 : qMax<qint64>(1, *startID);
    const QList<int>& sequence = f.Male ? MaleVoices() : FemaleVoices();
    // indexOf gives -1 for a voice outside the sequence, such as 2, or 16 in a male batch; qMax
    // turns that into 0, so the batch then starts at the sequence's first voice.
    int voiceIndex = startVoice ? qMax(0, int(sequence.indexOf(int(*startVoice)))) : 0;
    const qint64 strengthValue = qMax<qint64>(1, *strength);
    const int routineCount = int(std::clamp<qint64>(*routines, RoutinesMin, RoutinesMax));
    const QString armor = f.RandomArmor ? QStringLiteral("-1") : f.Armor;
    QString wp = f.WP;
    qint64 wpValue = wpNumber.value_or(0);
    // The last number, myID plus made minus one, must fit the qint32 ID of the request; start
    // 2147483646 with three names reaches 2147483648 and is refused, with that last number in the
    // message.
    if (!f.IDsFromList && myID + qMax(0, int(made.size()) - 1) > std::numeric_limits<qint32>::max())
        return refuse(notANumber(QString::number(myID + made.size() - 1)));

    // The fields as Generate leaves them.
    f.StartID = f.IDsFromList ? f.IDs.value(0) : QString::number(myID);
    f.StartVoice = f.VoicesFromList ? f.Voices.value(0) : QString::number(sequence.at(voiceIndex));
    f.Strength = QString::number(strengthValue);
    f.Routines = QString::number(routineCount);

    // A batch without a camp cannot be planned, so it falls back to generic waypoints and the
    // generic number rule is checked again.
    if (f.Intelligent && !f.Camp.IsCampSet()) {
        report.append(Lang(264) + sp + Lang(268));
        f.Intelligent = false;
        f.Generic = true;
        if (made.size() > 1 && !wpNumber)
            return refuse(Lang(LineBatchGenericWP));
    }
    // Camp waypoints go into the planned routines, so each one must fit a script string.
    if (f.Intelligent)
        for (const QStringList& list : f.Camp.Lists)
            for (const QString& w : list)
                if (!FitsInScriptString(w))
                    return refuse(Lang(LineBatchCampQuote).replace(QStringLiteral("%1"), w));

    // N counts only the names that passed; an NPC the placer skips still uses its index n in the
    // plan.
    const int N = int(made.size());
    CampPlan plan;
    // The plan draws from R before any NPC does, so its random choices come first in the sequence.
    if (f.Intelligent)
        plan = PlanCamp(f.Camp, N, routineCount, f.Planner, R);

    const QStringList upperNote = UpperNote(f.Author, f.Note, Stamp, Lang(73), Lang(74));
    const QString npcs = Input.ProgramFolder + FolderSaves + QStringLiteral("npcs/");
    const QString dialogs = Input.ProgramFolder + FolderSaves + QStringLiteral("dialogs/");
    // Builds the script's file name from number and name, for example 905 and Atmus give
    // NPC_905_Atmus.d.
    const auto npcFile = [](qint64 ID, const QString& Name) -> QString {
        return QStringLiteral("NPC_") + QString::number(ID) + QLatin1Char('_') + Name + QStringLiteral(".d");
    };
    // The numbers the batch gives: a new number must be none of them.
    QSet<qint64> reserved;
    // Every planned number is reserved up front, so the placer cannot give one NPC a number a
    // later NPC will take; list IDs were already checked to parse.
    for (int n = 0; n < N; ++n)
        reserved.insert(f.IDsFromList ? *DecimalNumber(f.IDs.at(made.at(n))) : myID + n);
    QSet<QString> namesMade;  // ignoring letter case, as the compiler does
    QStringList names;
    int created = 0;
    for (int n = 0; n < N; ++n) {
        const int i = made.at(n);
        const QString name = f.Names.at(i);
        names.append(name);
        if (f.IDsFromList)
            myID = *DecimalNumber(f.IDs.at(i));
        // The number as planned, kept before the counter moves on for the next NPC.
        const qint64 planned = myID;
        const int voice = f.VoicesFromList ? int(*DecimalNumber(f.Voices.at(i))) : sequence.at(voiceIndex);
        const QString waypoint = wp;
        // The next NPC's number, voice and waypoint, whether this one is made or not.
        if (!f.IDsFromList)
            ++myID;
        if (!f.VoicesFromList)
            voiceIndex = (voiceIndex + 1) % int(sequence.size());
        // The waypoint moves on only when another NPC follows; WP 10 with three NPCs gives 10, 11
        // and 12.
        if (f.Generic && n + 1 < N)
            wp = QString::number(++wpValue);

        qint64 id = planned;
        // Without a placer every NPC keeps its planned number.
        if (Placer) {
            NpcPlacementQuery query{planned, name, {npcs + npcFile(planned, name)}, reserved};
            if (f.DialogFiles)
                query.Files.append(dialogs + QStringLiteral("DIA_") + npcFile(planned, name));
            const NpcPlacement place = Placer(query);
            // A skipped NPC has already moved the counters on, so the NPCs after it keep their
            // numbers; its name stays in names for the plan report.
            if (place.Skip) {
                out.Skipped += query.Files;
                continue;
            }
            id = place.ID;
            // The new number is reserved so that later queries cannot hand it out again.
            reserved.insert(id);
        }
        const QString instance = QStringLiteral("NPC_") + QString::number(id) + QLatin1Char('_') + name;
        // The dialogues are named after the NPC's name; one more NPC of that name, or one
        // under a new number beside the files of its own number, adds the number.
        const QString key = name.toCaseFolded();
        // For example, a second Atmus in the batch, or an Atmus moved from 905 to 906, gets the
        // dialogue name Atmus_906.
        const bool numbered = id != planned || namesMade.contains(key);
        namesMade.insert(key);

        TDialog dialog;
        SetInitialDialog(dialog);
        dialog.NPC = instance;
        dialog.NPCName = numbered ? name + QLatin1Char('_') + QString::number(id) : name;
        dialog.NPCVoice = quint8(voice);

        NpcRequest request;
        request.DrawType = DrawTypeNPCFull;
        request.NPC = instance;
        request.NPCName = name;
        request.ID = qint32(id);
        request.Voice = voice;
        request.Strength = qint32(strengthValue);
        request.Armor = armor;
        request.Routines = routineCount;
        request.Guild = f.Guild;
        request.BasicRoutOnly = f.BasicRoutines;
        request.IsMale = f.Male;
        request.WP = waypoint;
        // The NPC's index in the camp plan, or -1 when its routine is drawn instead of planned.
        request.Intelligent = f.Intelligent ? n : -1;
        // The callback writes the planned routines of the index CreateNPC passes in.
        const NpcScript script =
            CreateNPC(request, Stamp, R, [&plan](int Index) { return WriteIntelligentRoutines(plan, Index); });
        if (script.Refused != NpcRefusal::None) {
            // Checked above; a refusal here would leave a half batch, so nothing is made.
            out.Files.clear();
            out.Output.clear();
            out.Skipped.clear();
            out.Created = 0;
            return refuse(NpcRefusalMessage(script, [&Lang](int Line, const char*) { return Lang(Line); }));
        }
        out.Files.append(NpcBatchFile{npcs, npcFile(id, name), dialog, upperNote + script.Lines});

        // A planned NPC goes in at its first day place; one without any place at the waypoint.
        const QString plannedAt = f.Intelligent ? InsertionWaypoint(plan, n) : QString();
        const QString insertAt = plannedAt.isEmpty() ? waypoint : plannedAt;
        out.Output.append(SpacesCode + QStringLiteral("Wld_InsertNpc(") + instance + QStringLiteral(",\"") + insertAt +
                          QStringLiteral("\");"));

        // The dialogue file follows its NPC's script, so the two tabs open side by side.
        if (f.DialogFiles)
            out.Files.append(NpcBatchFile{dialogs, QStringLiteral("DIA_") + npcFile(id, name), dialog,
                                          upperNote + EndDialog(dialog)});
        ++created;
    }
    out.Created = created;
    // The plan report gets every name that passed, including NPCs the placer skipped.
    if (f.Intelligent)
        report += PlanReportLines(plan, names, Lang);

    // The count line puts the number between two language lines, each chosen by countedLine for
    // that count.
    report.append(countedLine(Lang, 261, created) + sp + QString::number(created) + sp + countedLine(Lang, 262, created) +
                  QLatin1Char('.'));
    if (f.Intelligent) {
        const int G = int(f.Camp.Lists[CampGuard].size());
        const int B = int(f.Camp.Lists[CampSleep].size());
        // More guards than half the NPCs cannot all be staffed; with 3 guard places and 5 NPCs the
        // warning asks for 6 NPCs.
        if (2 * G > N)
            report.append(Lang(264) + sp + Lang(265) + sp + Lang(263) + sp + QString::number(2 * G) + QLatin1Char('.'));
        // With too many guards half the NPCs, rounded up, need beds, otherwise all but the guards:
        // 10 NPCs and 3 guards need 7, 5 NPCs and 3 guards need 3.
        const int sleepsNeeded = 2 * G > N ? N / 2 + N % 2 : N - G;
        if (sleepsNeeded > B)
            report.append(Lang(264) + sp + Lang(266) + sp + Lang(263) + sp + QString::number(sleepsNeeded) + sp +
                          countedLine(Lang, 267, sleepsNeeded) + QLatin1Char('.'));
    }
    return out;
}

// An empty or non-numeric start gives 901; "905" with N of 3 gives 905, 906 and 907. Nothing
// checks the range here.
QStringList GenerateIDs(const QString& StartID, int N)
{
    qint64 id = DecimalNumber(StartID.isEmpty() ? QStringLiteral("901") : StartID).value_or(901);
    QStringList out;
    for (int i = 0; i < N; ++i)
        out.append(QString::number(id++));
    return out;
}

// Starting male at 13 with N of 4 gives 13, 14, 1 and 3; 17 is followed by 16. A start outside
// both sequences, such as 20, just counts up.
QStringList GenerateVoices(const QString& StartVoice, bool Male, int N)
{
    qint64 v = DecimalNumber(StartVoice).value_or(Male ? 1 : 16);
    QStringList out;
    for (int i = 0; i < N; ++i) {
        out.append(QString::number(v));
        ++v;
        if (v == 2)
            v = 3;
        else if (v == 15)
            v = 1;
        else if (v == 18)
            v = 16;
    }
    return out;
}

// The first 21 entries, z to x with ch among them, are the basic set GenerateName uses with Basic.
const QStringList& NameConsonants()
{
    static const QStringList l{QStringLiteral("z"),  QStringLiteral("b"),  QStringLiteral("c"),  QStringLiteral("d"),
                               QStringLiteral("f"),  QStringLiteral("g"),  QStringLiteral("h"),  QStringLiteral("ch"),
                               QStringLiteral("j"),  QStringLiteral("k"),  QStringLiteral("l"),  QStringLiteral("m"),
                               QStringLiteral("n"),  QStringLiteral("p"),  QStringLiteral("q"),  QStringLiteral("r"),
                               QStringLiteral("s"),  QStringLiteral("t"),  QStringLiteral("v"),  QStringLiteral("w"),
                               QStringLiteral("x"),  QStringLiteral("dr"), QStringLiteral("kr"), QStringLiteral("kl"),
                               QStringLiteral("mr"), QStringLiteral("pr"), QStringLiteral("pt"), QStringLiteral("tr"),
                               QStringLiteral("sr"), QStringLiteral("sv"), QStringLiteral("sw"), QStringLiteral("sn"),
                               QStringLiteral("sm"), QStringLiteral("vr"), QStringLiteral("wr"), QStringLiteral("zr"),
                               QStringLiteral("zn"), QStringLiteral("zm")};
    return l;
}

const QStringList& NameVowels()
{
    static const QStringList l{QStringLiteral("a"), QStringLiteral("e"),  QStringLiteral("i"),
                               QStringLiteral("o"), QStringLiteral("u"),  QStringLiteral("y"),
                               QStringLiteral("ae"), QStringLiteral("ou"), QStringLiteral("ei")};
    return l;
}

// qBound keeps every drawn index inside its list, whatever R returns.
QString GenerateName(RandomSource& R, bool Auto, bool Basic, const QStringList& Pool)
{
    if (Auto && !Pool.isEmpty())
        return Pool.at(qBound(0, R.next(int(Pool.size())), int(Pool.size()) - 1));
    const int consonants = Basic ? 21 : int(NameConsonants().size());
    const int vowels = Basic ? 6 : int(NameVowels().size());
    const auto vowel = [&] { return NameVowels().at(qBound(0, R.next(vowels), vowels - 1)); };
    QString name;
    // One draw in three starts the name with a lone vowel.
    if (R.next(3) == 0)
        name += vowel();
    const int syllables = R.next(3) + 2;
    for (int s = 0; s < syllables; ++s) {
        // The vowel is drawn before its consonant, so changing this order changes the names a
        // given random sequence yields.
        const QString v = vowel();
        name += NameConsonants().at(qBound(0, R.next(consonants), consonants - 1)) + v;
    }
    // Only a first letter a to z is capitalised, which covers every entry of both lists: kraei
    // becomes Kraei.
    if (!name.isEmpty() && name.at(0) >= QLatin1Char('a') && name.at(0) <= QLatin1Char('z'))
        name[0] = QChar(name.at(0).unicode() - 'a' + 'A');
    return name;
}

// Joins the ID and voice warnings; either or both may be empty, and the result is empty when both
// lists fit.
QString ListWarnings(int Names, bool IDsFromList, int IDs, bool VoicesFromList, int Voices,
                     const std::function<QString(int)>& Lang)
{
    QString w;
    if (IDsFromList && IDs != Names)
        w += Lang(280) + sp;
    if (VoicesFromList && Voices != Names)
        w += Lang(281);
    return w;
}

}  // namespace vx
