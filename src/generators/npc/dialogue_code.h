#pragma once
// The dialogue code of the Dialog page: spoken lines with their output names, the exit
// dialogue, the skeleton of a new dialogue (information, condition, the opening of its info
// function), its end, the choice menu, single statements and conditions, and the diary
// entries. Plain builders: the page's fields go in, the lines to insert and the fields as
// the operation leaves them come out; the caller hands the lines to the editor.

#include "analysis/dialog_context.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace vx {

// ---------------------------------------------------------------------------------------
// Output names of spoken lines: NPCName _ denotion _ voice _ line number. The output-unit
// scanner and the speakers export read names back with SplitOutputName.

// The counter's value: a decimal whole number (an optional sign, then digits) that fits in
// 32 bits; nothing for any other text.
std::optional<qint32> CounterValue(const QString& Counter);

// The line-number part: the counter text as typed, with a single "0" in front when its value
// is below 10 ("9" -> "09", "10" -> "10", "007" -> "0007").
QString OutputLineNumber(const QString& Counter, qint64 Value);

// NPCName + "_" + Denotion + "_" + Voice + "_" + LineNumber, every part as given.
QString OutputName(const QString& NPCName, const QString& Denotion, int Voice, const QString& LineNumber);

// The parts of an output name counted from the right: 1 the line number, 2 the voice, 3 the
// denotion (when the denotion holds no "_"); empty where the name has fewer parts.
struct OutputNameParts {
    QString LineNumber;
    QString Voice;
    QString Denotion;
    bool operator==(const OutputNameParts&) const = default;
};
OutputNameParts SplitOutputName(const QString& Name);

// ---------------------------------------------------------------------------------------
// The page

// What the page's fields hold, as typed.
struct DialoguePage {
    QString Denotion = QStringLiteral("New");
    QString Counter = QStringLiteral("1");
    QString Importance = QStringLiteral("100");
    QString Choices = QStringLiteral("3");
    QString DiaryTopic = QStringLiteral("MyQuest");
    QString DiaryText;
    bool Permanent = false;
    bool Important = false;
    bool Trade = false;
    bool AllPos = false;  // choice functions leave the choices in place
    int Condition = 0;    // row of the condition list
    bool operator==(const DialoguePage&) const = default;
};

// Words of the generated code that come from the language file: the caption of a choice
// (line 168) and the word to be filled in (line 169).
struct DialogueWords {
    QString Choice = QStringLiteral("Choice");
    QString FillIn = QStringLiteral("FILL_IN");
};

// What the author has to replace: "--" + FillIn + "--".
QString Placeholder(const DialogueWords& Words);

constexpr int MinChoices = 2;
constexpr int MaxChoices = 99;

enum class DialogueRefusal {
    None,
    NotANumber,      // a number field holds no whole number (BadText names the text)
    // A text that goes into a name makes no script name (BadText names it): the denotion
    // (Dia_<NPC name>_<denotion>), the NPC name and the NPC of the dialogue context, the diary
    // topic (a name of its own, or a complete string literal).
    NotAName,
    BadDiaryText,    // the diary text holds a double quote or a line break
    TooManyChoices,  // more than MaxChoices choices: the count was set to MaxChoices
    NameTaken,       // the script holds a name the code would define already (BadText names it)
};
// The language line of a refusal's message, and its English text (%1: BadText where it has one).
int DialogueRefusalLine(DialogueRefusal Refusal);
const char* DialogueRefusalEnglish(DialogueRefusal Refusal);

// The result of an operation: its lines and the page as the operation leaves it. A refused
// operation writes nothing; its page keeps what was corrected before the refusal.
struct DialogueCode {
    QStringList Lines;
    DialoguePage Page;
    DialogueRefusal Refused = DialogueRefusal::None;
    QString BadText;
    // The names the lines define (instances and functions), and the output names of their
    // spoken lines: none of them may be in the script already.
    QStringList Defines;
    QStringList OutputNames;
};

// The names a script holds, compared ignoring letter case as the game's compiler does: what
// it declares at its outermost level (constants, variables, functions, prototypes, instances,
// classes; not the locals, parameters and class members) and the texts of its strings in code
// (output names are strings).
struct ScriptNames {
    QSet<QString> Declared;
    QSet<QString> Strings;
};
ScriptNames NamesInScript(QStringView Text);
// The first name of the code that the script holds already; empty when all are free.
QString TakenName(const DialogueCode& Code, const ScriptNames& Script);

// ---------------------------------------------------------------------------------------
// Operations

// One spoken line and an empty line; the counter advances (an empty counter counts as "1").
DialogueCode HeroTalks(const DialoguePage& Page, const TDialog& Dialog);
DialogueCode NpcTalks(const DialoguePage& Page, const TDialog& Dialog);

// The exit dialogue of the context's NPC (names as they stand).
QStringList EndDialog(const TDialog& Dialog);
// The same for the Dialog page: refused when the NPC or its name makes no script name.
DialogueCode EndDialogCode(const DialoguePage& Page, const TDialog& Dialog);

// Information instance, condition function and the opened info function with its first
// spoken line (the NPC's when the dialogue is important, else the hero's). The numbering
// starts again with the opening line: it is line 1 and the counter is left at "2". An empty
// importance becomes "100".
DialogueCode DialogStart(const DialoguePage& Page, const TDialog& Dialog, const DialogueWords& Words);
// The denotion a Dialog Start can take in a script that holds the names of this one already:
// the denotion with the first number from 2 on whose names are all free.
QString FreeDenotion(const DialoguePage& Page, const TDialog& Dialog, const DialogueWords& Words,
                     const ScriptNames& Script);

// "};" and an empty line.
QStringList DialogEnd();

// The choices, the end of the info function and one function per choice. An empty count
// becomes 3, a count below 2 becomes 2.
DialogueCode DialogOptionEnd(const DialoguePage& Page, const TDialog& Dialog, const DialogueWords& Words);

// The fixed texts of the statement list (30 rows) and of the condition list (13 rows).
const QStringList& StatementListTexts();
const QStringList& ConditionListTexts();

// The statement of a row and an empty line; a row outside 1..29 writes ListText.
DialogueCode Statement(int Row, const QString& ListText, const DialoguePage& Page, const TDialog& Dialog,
                       const DialogueWords& Words);
// The condition of a row and an empty line.
QStringList Condition(int Row, const DialogueWords& Words);

// Diary entries; each empties the diary text.
DialogueCode DiaryNote(const DialoguePage& Page);
DialogueCode DiaryStart(const DialoguePage& Page);
DialogueCode DiaryEndGood(const DialoguePage& Page);
DialogueCode DiaryEndBad(const DialoguePage& Page);

// ---------------------------------------------------------------------------------------
// Presets and help pages

inline const QString ImportanceQuest = QStringLiteral("1");
inline const QString ImportanceNormal = QStringLiteral("101");

// The help-page keys of the dialogue kinds (13 rows) and the key of the NPC, creature and
// item pages.
const QStringList& DialogueHelpKeys();
inline const QString GeneratorHelpKey = QStringLiteral("d10");
// The help key of a row of the dialogue kinds; empty outside the list.
QString DialogueHelpKey(int Row);
// Website + "help/" + Key + ".html"; empty for an empty key.
QString HelpPageAddress(const QString& Website, const QString& Key);

}  // namespace vx
