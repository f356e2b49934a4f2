#pragma once
// A batch of NPCs in one go: for every name a new script file with a header note, the NPC's
// instance and its daily routine (drawn, or planned for the whole camp), optionally a
// dialogue file with the NPC's exit dialogue, and one insertion line for the world's start-up
// script. IDs and voices are numbered or taken from lists; names can be drawn. A pure
// function: the window opens the tabs and fills them with what comes out.

#include "analysis/dialog_context.h"
#include "generators/npc/camp_file.h"
#include "generators/npc/camp_planner.h"
#include "generators/npc/generated_code.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

class RandomSource;

// Voice sequences of numbered voices.
const QList<int>& MaleVoices();    // 1, 3, 4 ... 14
const QList<int>& FemaleVoices();  // 16, 17

// The fields and lists of the window, as typed.
struct NpcBatchInput {
    QStringList Names;
    bool Male = true;
    QString StartID = QStringLiteral("901");
    QString Strength = QStringLiteral("1");
    QString Routines = QStringLiteral("8");
    QString WP = QStringLiteral("1");
    QString StartVoice = QStringLiteral("1");
    bool BasicRoutines = true;
    bool Generic = true;           // the waypoint is a number that grows by one per NPC
    bool DialogFiles = true;
    bool RandomArmor = false;
    QString Armor = QStringLiteral("ItAr_MIL_L");  // of the box of the NPCs' gender
    int Guild = 6;
    QString Author;
    QString Note;
    bool Intelligent = false;      // routines from the camp planner
    QStringList IDs;
    bool IDsFromList = false;
    QStringList Voices;
    bool VoicesFromList = false;
    PlannerOptions Planner;
    CampDescription Camp;
    QString ProgramFolder;         // ends with '/'
};

struct NpcBatchFile {
    QString Folder;   // ends with '/'
    QString Name;
    TDialog Dialog;   // the tab's dialogue context
    QStringList Lines;
};

// Where an NPC of the batch goes, asked before it is made (by the window, which knows the
// open tabs and the disk): written under the number it was given, under another number (to
// keep both it and the files of its own number), or skipped.
struct NpcPlacementQuery {
    qint64 ID = 0;
    QString Name;
    QStringList Files;      // the paths it would write: its script, and its dialogue file
    QSet<qint64> Reserved;  // the numbers the batch gives its NPCs, and the new ones given so far
};
struct NpcPlacement {
    bool Skip = false;
    qint64 ID = 0;          // the number it is written with
};
using NpcPlacer = std::function<NpcPlacement(const NpcPlacementQuery&)>;

struct NpcBatchResult {
    // Nothing may be created: a field or list line that must be a number is not one, a voice
    // is out of range, or a waypoint would break the script. The report says why.
    bool Refused = false;
    QList<NpcBatchFile> Files;  // in the order their tabs open
    QStringList Output;         // the insertion lines of the NPCs made
    QStringList Report;
    QStringList Skipped;        // the paths of the files of skipped NPCs, not written
    // The window's fields and switches as Generate leaves them.
    NpcBatchInput Fields;
    int Created = 0;
};

// Texts: Lang(n) is language line n. Without a placer every NPC is written under its number.
// An NPC written under a new number has that number everywhere: file names, instance, ID,
// routine, dialogue context and insertion line; its dialogues are named after its name and
// number (Dia_Atmus_905_Exit), as are those of an NPC whose name an NPC made before it in the
// batch has already, so that no dialogue is defined twice. Created counts the NPCs made.
NpcBatchResult GenerateNpcBatch(const NpcBatchInput& Input, const ProgramStamp& Stamp, RandomSource& R,
                                const std::function<QString(int)>& Lang, const NpcPlacer& Placer = {});

// Generate IDs: N lines from the start ID (empty: 901) on.
QStringList GenerateIDs(const QString& StartID, int N);
// Generate Voices: N voices from the start voice (empty: 1, or 16 for female NPCs) on, each
// followed by the next one of the voice numbering (2 becomes 3, 15 becomes 1, 18 becomes 16).
QStringList GenerateVoices(const QString& StartVoice, bool Male, int N);
// Generate Name: a name of the pool with Auto (Pool must not be empty), otherwise an
// optional vowel part and two to four consonant-vowel syllables, capitalised.
QString GenerateName(RandomSource& R, bool Auto, bool Basic, const QStringList& Pool);
const QStringList& NameConsonants();  // 38; the first 21 are the basic ones
const QStringList& NameVowels();      // 9; the first 6 are the basic ones

// The warnings about list lengths (empty when all is well).
QString ListWarnings(int Names, bool IDsFromList, int IDs, bool VoicesFromList, int Voices,
                     const std::function<QString(int)>& Lang);

// The list files in data/.
inline const QString FileNameGenNPC = QStringLiteral("gen_npc.dat");
inline const QString FileNameGenOut = QStringLiteral("gen_out.dat");
inline const QString FileNameGenIDs = QStringLiteral("gen_ids.dat");
inline const QString FileNameGenVoi = QStringLiteral("gen_voi.dat");

// Language lines of the batch's own messages.
constexpr int LineBatchBadName = 1220;      // %1: the name
constexpr int LineBatchNothingMade = 1221;
constexpr int LineBatchBadVoice = 1222;     // %1: the voice text
constexpr int LineBatchGenericWP = 1223;
constexpr int LineBatchCampQuote = 1224;    // %1: the waypoint
constexpr int LineNotANumber = 1080;        // %1: the text
constexpr int LineQuoteInWaypoint = 1082;
const char* BatchEnglish(int Line);

}  // namespace vx
