/*
 * Builds dialogue script text as lists of lines and pairs each result with the page fields as the
 * operation leaves them. Every builder runs its checks first (numbers through CounterValue, names
 * through the script-name tests) and returns a refusal with empty Lines on the first failure, so
 * no partial code comes out. DialogStart opens an info function; the spoken-line, statement and
 * diary builders fill it, and DialogEnd or DialogOptionEnd close it. The page's Counter carries
 * the line numbering from one spoken line to the next. Results list the names they define and the
 * output names they speak; TakenName compares these, ignoring case, with NamesInScript of the
 * target script, and FreeDenotion retries DialogStart with numbered denotions until they are free.
 */
#include "generators/npc/dialogue_code.h"

#include "analysis/daedalus_scanner.h"
#include "app/string_helpers.h"
#include "generators/npc/defined_names.h"
#include "generators/npc/generated_code.h"
#include "generators/npc/npc_script.h"

namespace vx {

// ---------------------------------------------------------------------------------------
// Output names

std::optional<qint32> CounterValue(const QString& Counter)
{
    int i = 0;
    // A leading sign is skipped before the digit check. A lone "-" or "+" then leaves i at the end
    // and gives nothing, as does an empty text.
    if (!Counter.isEmpty() && (Counter.at(0) == QLatin1Char('-') || Counter.at(0) == QLatin1Char('+')))
        i = 1;
    if (i >= Counter.size())
        return std::nullopt;
    // Only ASCII digits may follow the sign, so spaces, letters and decimal points are refused
    // before toInt sees the text.
    for (int k = i; k < Counter.size(); ++k)
        if (Counter.at(k) < QLatin1Char('0') || Counter.at(k) > QLatin1Char('9'))
            return std::nullopt;
    // toInt still fails for digit strings beyond 32 bits, such as "2147483648". "+7" gives 7 and
    // "-007" gives -7.
    bool ok = false;
    const qint32 value = Counter.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString OutputLineNumber(const QString& Counter, qint64 Value)
{
    // The counter text is kept as typed, so its leading zeros survive and only the single padding
    // zero is added.
    return Value < 10 ? QLatin1Char('0') + Counter : Counter;
}

QString OutputName(const QString& NPCName, const QString& Denotion, int Voice, const QString& LineNumber)
{
    // Example: "Guard", "New", voice 15 and "09" give "Guard_New_15_09". The parts are not checked
    // here; the callers check the names before building.
    return NPCName + QLatin1Char('_') + Denotion + QLatin1Char('_') + QString::number(Voice) + QLatin1Char('_') +
           LineNumber;
}

OutputNameParts SplitOutputName(const QString& Name)
{
    return {GetStrOfIndex(Name, 1), GetStrOfIndex(Name, 2), GetStrOfIndex(Name, 3)};
}

// ---------------------------------------------------------------------------------------
// Checks

QString Placeholder(const DialogueWords& Words)
{
    // With the default FillIn the placeholder reads "--FILL_IN--". It goes into statements,
    // conditions and condition heads.
    return QStringLiteral("--") + Words.FillIn + QStringLiteral("--");
}

int DialogueRefusalLine(DialogueRefusal Refusal)
{
    // Each refusal maps to its language line; None falls through to -1.
    switch (Refusal) {
    case DialogueRefusal::NotANumber:
        return 1080;
    case DialogueRefusal::NotAName:
        return LineNotAScriptName;
    case DialogueRefusal::BadDiaryText:
        return 1101;
    case DialogueRefusal::TooManyChoices:
        return 1102;
    case DialogueRefusal::NameTaken:
        return 1113;
    case DialogueRefusal::None:
        break;
    }
    return -1;
}

const char* DialogueRefusalEnglish(DialogueRefusal Refusal)
{
    // The texts hold "%1" where BadText is substituted; None yields the empty string.
    switch (Refusal) {
    case DialogueRefusal::NotANumber:
        return "\"%1\" is not a valid whole number.";
    case DialogueRefusal::NotAName:
        return NotAScriptNameEnglish;
    case DialogueRefusal::NameTaken:
        return "The script already holds %1; nothing was written.";
    case DialogueRefusal::BadDiaryText:
        return "The diary text contains a double quote or a line break, which a script string cannot hold.";
    case DialogueRefusal::TooManyChoices:
        return "A dialog offers at most 99 choices. The number of choices was set to 99; nothing was written.";
    case DialogueRefusal::None:
        break;
    }
    return "";
}

namespace {

// Lines, Defines and OutputNames stay empty, so the caller writes nothing. Page carries whatever
// was corrected before the check failed.
DialogueCode refused(const DialoguePage& Page, DialogueRefusal Why, const QString& BadText = {})
{
    DialogueCode c;
    c.Page = Page;
    c.Refused = Why;
    c.BadText = BadText;
    return c;
}

// The context's NPC name and, where the code names the NPC itself, its instance must make
// names; the refusal names the first text that does not.
std::optional<DialogueCode> contextRefusal(const DialoguePage& Page, const TDialog& Dialog, bool UsesInstance)
{
    // The NPC name only ever forms part of names (Dia_<name>_...), so it is tested as a name part.
    // The instance stands alone in the npc field and must be a whole name.
    if (!IsScriptNamePart(Dialog.NPCName))
        return refused(Page, DialogueRefusal::NotAName, Dialog.NPCName);
    if (UsesInstance && !IsScriptName(Dialog.NPC))
        return refused(Page, DialogueRefusal::NotAName, Dialog.NPC);
    return std::nullopt;
}

// "Dia_" + NPCName + "_" + Denotion
QString infoName(const TDialog& Dialog, const QString& Denotion)
{
    // Example: NPC name "Guard" and denotion "New" give "Dia_Guard_New". The condition and info
    // functions append "_condition" and "_info".
    return QStringLiteral("Dia_") + Dialog.NPCName + QLatin1Char('_') + Denotion;
}

// Two spaces, the field name in a 13-character column, "=", two spaces, the value, ";".
QString field(const char* Name, const QString& Value)
{
    // leftJustified pads shorter names to 13 characters and does not cut longer ones. For example,
    // "npc" gets ten spaces before "=  ".
    return SpacesCode + QString::fromLatin1(Name).leftJustified(13, QLatin1Char(' ')) + QStringLiteral("=  ") +
           Value + QLatin1Char(';');
}

QString boolText(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// What the counter is read from: an empty counter counts as "1".
QString counterText(const DialoguePage& Page)
{
    return Page.Counter.isEmpty() ? QStringLiteral("1") : Page.Counter;
}

enum class Speaker { Hero, Npc };

// The spoken line for an already checked page: the line, an empty line; the counter advances.
void appendTalk(DialogueCode& Code, Speaker Who, const TDialog& Dialog)
{
    const QString counter = counterText(Code.Page);
    // Dereferenced without a check: appendTalk relies on talkRefusal, or on DialogStart setting
    // "1", to have accepted the counter already.
    const qint64 n = *CounterValue(counter);
    const bool hero = Who == Speaker::Hero;
    // Example: counter "9", NPC name "Guard", denotion "New" and hero voice 15 give
    // "Guard_New_15_09", and the counter then becomes "10".
    const QString name = OutputName(Dialog.NPCName, Code.Page.Denotion, hero ? Dialog.HeroVoice : Dialog.NPCVoice,
                                    OutputLineNumber(counter, n));
    Code.OutputNames << name;
    // The hero speaks as other to self, the NPC as self to other. The call ends with an empty
    // trailing comment and is followed by an empty line.
    Code.Lines << SpacesCode + QStringLiteral("AI_Output(") +
                      (hero ? QStringLiteral("other,self") : QStringLiteral("self,other")) + QStringLiteral(",\"") +
                      name + QStringLiteral("\"); // ")
               << QString();
    // The advanced counter is written as a plain number, so "007" becomes "8" and an empty counter
    // becomes "2".
    Code.Page.Counter = QString::number(n + 1);
}

// The checks a spoken line needs before anything is written: the counter, then the names its
// output name is made of.
std::optional<DialogueCode> talkRefusal(const DialoguePage& Page, const TDialog& Dialog)
{
    // The counter is checked before any name, so an unreadable counter is reported first.
    if (!CounterValue(counterText(Page)))
        return refused(Page, DialogueRefusal::NotANumber, counterText(Page));
    // A spoken line names only the NPC name and the denotion, so the instance is not checked.
    if (auto no = contextRefusal(Page, Dialog, false))
        return no;
    if (!IsScriptNamePart(Page.Denotion))
        return refused(Page, DialogueRefusal::NotAName, Page.Denotion);
    return std::nullopt;
}

DialogueCode talks(const DialoguePage& Page, const TDialog& Dialog, Speaker Who)
{
    // The copy carries the counter with empty replaced by "1", so a refusal returns that page. On
    // success Page is returned, and appendTalk makes the same substitution itself.
    DialoguePage page = Page;
    page.Counter = counterText(Page);
    if (auto no = talkRefusal(page, Dialog))
        return *no;
    DialogueCode c;
    c.Page = Page;
    appendTalk(c, Who, Dialog);
    return c;
}

// The first line of a condition row (after the indentation); empty for row 0 and rows
// outside the list.
QString conditionHead(int Row, const QString& P)
{
    // chain repeats the parenthesised placeholder Terms times. For example, 3 terms with " && "
    // give "if (P) && (P) && (P)".
    const auto chain = [&](int Terms, const QString& Join) {
        QString s = QStringLiteral("if (") + P + QLatin1Char(')');
        for (int i = 1; i < Terms; ++i)
            s += Join + QLatin1Char('(') + P + QLatin1Char(')');
        return s;
    };
    const QString both = QStringLiteral(" && ");
    const QString either = QStringLiteral(" || ");
    // The rows match ConditionListTexts. Row 0 ("return TRUE;") and rows above 12 give empty, and
    // callers then write ConditionTrue instead.
    switch (Row) {
    case 1:
        return QStringLiteral("if (Npc_KnowsInfo(other,") + P + QStringLiteral("))");
    case 2:
        return QStringLiteral("if (Npc_HasItems(other,") + P + QStringLiteral(")>1)");
    case 3:
        return QStringLiteral("if (Npc_KnowsInfo(other,") + P + QStringLiteral(")) && (Npc_HasItems(other,") + P +
               QStringLiteral(")>1)");
    case 4:
        return chain(2, both);
    case 5:
        return chain(3, both);
    case 6:
        return chain(4, both);
    case 7:
        return chain(2, either);
    case 8:
        return chain(3, either);
    case 9:
        return chain(4, either);
    case 10:
        return QStringLiteral("if (Npc_IsDead(") + P + QStringLiteral("))");
    case 11:
        return QStringLiteral("if (Npc_IsInState(self,") + P + QStringLiteral("))");
    case 12:
        return QStringLiteral("if (other.guild == ") + P + QLatin1Char(')');
    default:
        return {};
    }
}

// ConditionTrue is indented like a statement. ConditionBody follows a condition head on a line of
// its own, with its own fixed indentation.
const QString ConditionTrue = SpacesCode + QStringLiteral("return TRUE;");
const QString ConditionBody = QStringLiteral("    { return TRUE; };");

}  // namespace

// ---------------------------------------------------------------------------------------
// Spoken lines and skeletons

DialogueCode HeroTalks(const DialoguePage& Page, const TDialog& Dialog)
{
    return talks(Page, Dialog, Speaker::Hero);
}

DialogueCode NpcTalks(const DialoguePage& Page, const TDialog& Dialog)
{
    return talks(Page, Dialog, Speaker::Npc);
}

QStringList EndDialog(const TDialog& Dialog)
{
    // EndDialog runs no checks and uses the names as they stand; EndDialogCode checks them first.
    const QString info = infoName(Dialog, QStringLiteral("Exit"));
    QStringList l = DialogNote(QStringLiteral("Exit"));
    // The exit information has the fixed nr 999 and is permanent but not important. Its info
    // function only stops the conversation and is closed at once, unlike the one DialogStart
    // opens.
    l << QStringLiteral("instance ") + info + QStringLiteral(" (C_INFO)") << QStringLiteral("{")
      << field("npc", Dialog.NPC) << field("nr", QStringLiteral("999"))
      << field("condition", info + QStringLiteral("_condition")) << field("information", info + QStringLiteral("_info"))
      << field("important", boolText(false)) << field("permanent", boolText(true))
      << field("description", QStringLiteral("DIALOG_ENDE")) << QStringLiteral("};") << QString()
      << QStringLiteral("func int ") + info + QStringLiteral("_condition ()") << QStringLiteral("{") << ConditionTrue
      << QStringLiteral("};") << QString() << QStringLiteral("func void ") + info + QStringLiteral("_info ()")
      << QStringLiteral("{") << SpacesCode + QStringLiteral("AI_StopProcessInfos(self);") << QStringLiteral("};")
      << QString();
    return l;
}

DialogueCode EndDialogCode(const DialoguePage& Page, const TDialog& Dialog)
{
    // The npc field names the instance, so both the NPC name and the instance are checked.
    if (auto no = contextRefusal(Page, Dialog, true))
        return *no;
    DialogueCode c;
    c.Page = Page;
    c.Lines = EndDialog(Dialog);
    const QString info = infoName(Dialog, QStringLiteral("Exit"));
    // No line is spoken, so there are no output names; TakenName compares only these three
    // defines.
    c.Defines << info << info + QStringLiteral("_condition") << info + QStringLiteral("_info");
    return c;
}

DialogueCode DialogStart(const DialoguePage& Page, const TDialog& Dialog, const DialogueWords& Words)
{
    DialoguePage page = Page;
    if (page.Importance.isEmpty())
        page.Importance = QStringLiteral("100");
    // The new dialogue numbers its lines from 1: the opening line is its first line, the next
    // spoken line its second.
    page.Counter = QStringLiteral("1");
    // Everything is checked before the first line is written.
    if (!CounterValue(page.Importance))
        return refused(page, DialogueRefusal::NotANumber, page.Importance);
    if (auto no = contextRefusal(page, Dialog, true))
        return *no;
    if (auto no = talkRefusal(page, Dialog))
        return *no;

    DialogueCode c;
    c.Page = page;
    const QString info = infoName(Dialog, page.Denotion);
    // The names are recorded so the caller can compare them with the script through TakenName
    // before inserting the lines.
    c.Defines << info << info + QStringLiteral("_condition") << info + QStringLiteral("_info");
    QStringList& l = c.Lines;
    l << DialogNote(page.Denotion);
    l << QStringLiteral("instance ") + info + QStringLiteral(" (C_INFO)") << QStringLiteral("{")
      << field("npc", Dialog.NPC) << field("nr", page.Importance)
      << field("condition", info + QStringLiteral("_condition")) << field("information", info + QStringLiteral("_info"))
      << field("important", boolText(page.Important)) << field("permanent", boolText(page.Permanent));
    // The trade field appears only when set. The description appears only for dialogues that are
    // not important, as the FillIn word in quotes rather than the placeholder.
    if (page.Trade)
        l << field("trade", boolText(true));
    if (!page.Important)
        l << field("description", QLatin1Char('"') + Words.FillIn + QLatin1Char('"'));
    l << QStringLiteral("};") << QString();
    l << QStringLiteral("func int ") + info + QStringLiteral("_condition ()") << QStringLiteral("{");
    // Only rows 1 to 3 (known info, item count, both) get a head with placeholders here. Every
    // other row, the multi-term ones included, writes return TRUE.
    if (page.Condition >= 1 && page.Condition <= 3)
        l << SpacesCode + conditionHead(page.Condition, Placeholder(Words)) << ConditionBody;
    else
        l << ConditionTrue;
    l << QStringLiteral("};") << QString();
    l << QStringLiteral("func void ") + info + QStringLiteral("_info ()") << QStringLiteral("{");
    // The info function is left open after its first line, numbered "01", with the counter at "2".
    // DialogOptionEnd or DialogEnd supplies the closing "};".
    appendTalk(c, page.Important ? Speaker::Npc : Speaker::Hero, Dialog);
    return c;
}

QStringList DialogEnd()
{
    // The returned "};" closes the info function that DialogStart left open.
    return {QStringLiteral("};"), QString()};
}

DialogueCode DialogOptionEnd(const DialoguePage& Page, const TDialog& Dialog, const DialogueWords& Words)
{
    DialoguePage page = Page;
    // Examples: an empty count becomes "3"; "1" or "-4" is written back as "2" and the checks go
    // on; "120" is written back as "99" and refused, so the page shows the corrected value.
    if (page.Choices.isEmpty())
        page.Choices = QStringLiteral("3");
    const std::optional<qint32> count = CounterValue(page.Choices);
    if (!count)
        return refused(page, DialogueRefusal::NotANumber, page.Choices);
    if (*count < MinChoices)
        page.Choices = QString::number(MinChoices);
    if (*count > MaxChoices) {
        page.Choices = QString::number(MaxChoices);
        return refused(page, DialogueRefusal::TooManyChoices);
    }
    // The names here come only from the NPC name and the denotion, so the instance is not checked.
    if (auto no = contextRefusal(page, Dialog, false))
        return *no;
    if (!IsScriptNamePart(page.Denotion))
        return refused(page, DialogueRefusal::NotAName, page.Denotion);
    // n comes from the parsed count, so any count below 2, negative ones included, gives 2
    // choices.
    const int n = qMax(MinChoices, int(*count));

    DialogueCode c;
    c.Page = page;
    const QString info = infoName(Dialog, page.Denotion);
    // Example: Dia_Guard_New with 3 choices defines Dia_Guard_New_1 to _3. Nothing is spoken, so
    // there are no output names.
    for (int i = 1; i <= n; ++i)
        c.Defines << info + QLatin1Char('_') + QString::number(i);
    const QString clear = SpacesCode + QStringLiteral("Info_ClearChoices(") + info + QStringLiteral(");");
    QStringList& l = c.Lines;
    // The existing choices are cleared first, so only the new menu remains.
    l << clear << QString();
    for (int i = 1; i <= n; ++i)
        l << SpacesCode + QStringLiteral("Info_AddChoice(") + info + QStringLiteral(",\"") + Words.Choice +
                 QLatin1Char(' ') + QString::number(i) + QStringLiteral(".\",") + info + QLatin1Char('_') +
                 QString::number(i) + QStringLiteral(");")
          << QString();
    // This "};" closes the info function DialogStart opened, so the choice menu ends the
    // dialogue's info function by itself.
    l << QStringLiteral("};");
    for (int i = 1; i <= n; ++i) {
        l << QString() << QStringLiteral("func void ") + info + QLatin1Char('_') + QString::number(i) + QStringLiteral(" ()")
          << QStringLiteral("{") << QString();
        // Unless AllPos is set, each choice function clears the menu, so the choices vanish once
        // one is taken.
        if (!page.AllPos)
            l << clear;
        l << QStringLiteral("};");
    }
    l << QString();
    return c;
}

// ---------------------------------------------------------------------------------------
// Statements and conditions

const QStringList& StatementListTexts()
{
    // The row index is the position in this list, and Statement reads rows 14 to 29 from here, so
    // the order must not change.
    static const QStringList texts{
        QStringLiteral("AI_StopProcessInfos(self);"),
        QStringLiteral("Info_ClearChoices();"),
        QStringLiteral("B_Attack(self,other,AR_NONE,1);"),
        QStringLiteral("Log_CreateTopic(-,LOG_MISSION);"),
        QStringLiteral("Log_SetTopicStatus(-,LOG_RUNNING);"),
        QStringLiteral("B_LogEntry(-,\"-\");"),
        QStringLiteral("B_GiveInvItems(other,self,-,1);"),
        QStringLiteral("B_GiveInvItems(self,other,-,1);"),
        QStringLiteral("B_GivePlayerXP(-);"),
        QStringLiteral("Log_SetTopicStatus(-,LOG_SUCCESS);"),
        QStringLiteral("Log_SetTopicStatus(-,LOG_FAILED);"),
        QStringLiteral("B_CheckLog();"),
        QStringLiteral("CreateInvItems(other,-,1);"),
        QStringLiteral("AI_UseItem(other,-);"),
        QStringLiteral("LearnedPicklock"),
        QStringLiteral("LearnedPickpocket"),
        QStringLiteral("LearnedSneak"),
        QStringLiteral("TeachMeBow"),
        QStringLiteral("TeachMeCrossbow"),
        QStringLiteral("TeachMeDexterity"),
        QStringLiteral("TeachMeLife"),
        QStringLiteral("TeachMeMana"),
        QStringLiteral("TeachMePicklock"),
        QStringLiteral("TeachMePickpocket"),
        QStringLiteral("TeachMeSneak"),
        QStringLiteral("TeachMeStrength"),
        QStringLiteral("TeachMeSword1H"),
        QStringLiteral("TeachMeSword2H"),
        QStringLiteral("Wld_InsertNpc(-,\"wp\");"),
        QStringLiteral("Wld_InsertItem(-,\"wp\");"),
    };
    return texts;
}

const QStringList& ConditionListTexts()
{
    // These are display texts only; Condition builds its code through conditionHead, whose row
    // numbers follow this order.
    static const QStringList texts{
        QStringLiteral("return TRUE;"),
        QStringLiteral("if (Npc_KnowsInfo(other, ... ))"),
        QStringLiteral("if (Npc_HasItems(other, ... )>1)"),
        QStringLiteral("if (NPC_KnowsInfo ... and HasItems ..."),
        QStringLiteral("if ( ... ) && ( ... )"),
        QStringLiteral("if ( ... ) && ( ... ) && ( ... )"),
        QStringLiteral("if ( ... ) && ( ... ) && ( ... ) && ( ... )"),
        QStringLiteral("if ( ... ) || ( ... )"),
        QStringLiteral("if ( ... ) || ( ... ) || ( ... )"),
        QStringLiteral("if ( ... ) || ( ... ) || ( ... ) || ( ... )"),
        QStringLiteral("if (Npc_IsDead( ... ))"),
        QStringLiteral("if (Npc_IsInState(self, ... ))"),
        QStringLiteral("if (other.guild == ... )"),
    };
    return texts;
}

DialogueCode Statement(int Row, const QString& ListText, const DialoguePage& Page, const TDialog& Dialog,
                       const DialogueWords& Words)
{
    const QString P = Placeholder(Words);
    // Only row 1 and rows 17 to 27 put the info name into the line, so only they check the context
    // and the denotion. The other rows build info but never use it.
    const bool usesDenotion = Row == 1 || (Row >= 17 && Row <= 27);
    if (usesDenotion) {
        if (auto no = contextRefusal(Page, Dialog, false))
            return *no;
        if (!IsScriptNamePart(Page.Denotion))
            return refused(Page, DialogueRefusal::NotAName, Page.Denotion);
    }
    const QString info = infoName(Dialog, Page.Denotion);

    // Example with the default words: row 3 gives "Log_CreateTopic(--FILL_IN--,LOG_MISSION);", and
    // row 5 places the placeholder as both topic and text.
    QString line;
    switch (Row) {
    case 1:
        line = QStringLiteral("Info_ClearChoices(") + info + QStringLiteral(");");
        break;
    case 3:
        line = QStringLiteral("Log_CreateTopic(") + P + QStringLiteral(",LOG_MISSION);");
        break;
    case 4:
        line = QStringLiteral("Log_SetTopicStatus(") + P + QStringLiteral(",LOG_RUNNING);");
        break;
    case 5:
        line = QStringLiteral("B_LogEntry(") + P + QStringLiteral(",\"") + P + QStringLiteral("\");");
        break;
    case 6:
        line = QStringLiteral("B_GiveInvItems(other,self,") + P + QStringLiteral(",1);");
        break;
    case 7:
        line = QStringLiteral("B_GiveInvItems(self,other,") + P + QStringLiteral(",1);");
        break;
    case 8:
        line = QStringLiteral("B_GivePlayerXP(") + P + QStringLiteral(");");
        break;
    case 9:
        line = QStringLiteral("Log_SetTopicStatus(") + P + QStringLiteral(",LOG_SUCCESS);");
        break;
    case 10:
        line = QStringLiteral("Log_SetTopicStatus(") + P + QStringLiteral(",LOG_FAILED);");
        break;
    case 12:
        line = QStringLiteral("CreateInvItems(other,") + P + QStringLiteral(",1);");
        break;
    case 13:
        line = QStringLiteral("AI_UseItem(other,") + P + QStringLiteral(");");
        break;
    case 14:
    case 15:
    case 16:
        // Expressions for a condition: no indentation, no semicolon.
        line = StatementListTexts().at(Row) + QStringLiteral("()");
        break;
    case 2:
    case 11:
    case 28:
    case 29:
        // These rows are written exactly as listed, including the "-" and "wp" of the insert rows.
        line = StatementListTexts().at(Row);
        break;
    default:
        // Example: row 17 with Dia_Guard_New gives "TeachMeBow(Dia_Guard_New,--FILL_IN--);". Row 0
        // and rows outside 1..29 write ListText unchanged.
        if (Row >= 17 && Row <= 27)
            line = StatementListTexts().at(Row) + QLatin1Char('(') + info + QLatin1Char(',') + P + QStringLiteral(");");
        else
            line = ListText;
        break;
    }
    DialogueCode c;
    c.Page = Page;
    // Only the expression rows 14 to 16 go out without indentation.
    const bool bare = Row >= 14 && Row <= 16;
    c.Lines << (bare ? line : SpacesCode + line) << QString();
    return c;
}

QStringList Condition(int Row, const DialogueWords& Words)
{
    // Row 0 and every row outside 1..12 give an empty head, hence the plain return TRUE.
    const QString head = conditionHead(Row, Placeholder(Words));
    if (head.isEmpty())
        return {ConditionTrue, QString()};
    return {SpacesCode + head, ConditionBody, QString()};
}

// ---------------------------------------------------------------------------------------
// Diary

namespace {

// A diary topic names the topic's constant, or is a string literal of its own.
bool isTopic(const QString& Topic)
{
    if (IsScriptName(Topic))
        return true;
    // A literal needs both quotes, and its inner text must fit a script string. Two quotes alone
    // form an accepted empty literal.
    return Topic.size() >= 2 && Topic.startsWith(QLatin1Char('"')) && Topic.endsWith(QLatin1Char('"')) &&
           FitsInScriptString(Topic.mid(1, Topic.size() - 2));
}

DialogueCode diary(const DialoguePage& Page, const QStringList& Before, const QStringList& After)
{
    // The topic is checked before the text. A text refusal carries no BadText.
    if (!isTopic(Page.DiaryTopic))
        return refused(Page, DialogueRefusal::NotAName, Page.DiaryTopic);
    if (!FitsInScriptString(Page.DiaryText))
        return refused(Page, DialogueRefusal::BadDiaryText);
    DialogueCode c;
    c.Page = Page;
    // The entry sits between Before and After, with the diary text placed verbatim inside the
    // quotes.
    c.Lines << Before
            << SpacesCode + QStringLiteral("B_LogEntry(") + Page.DiaryTopic + QStringLiteral(",\"") + Page.DiaryText +
                   QStringLiteral("\");")
            << After;
    // Only a successful entry clears the text; a refusal keeps it for correction.
    c.Page.DiaryText.clear();
    return c;
}

QString topicLine(const QString& Call, const QString& Topic, const QString& Rest)
{
    // Example: topic MyQuest and rest LOG_RUNNING give "Log_SetTopicStatus(MyQuest,LOG_RUNNING);"
    // after the indentation.
    return SpacesCode + Call + QLatin1Char('(') + Topic + QLatin1Char(',') + Rest + QStringLiteral(");");
}

}  // namespace

DialogueCode DiaryNote(const DialoguePage& Page)
{
    return diary(Page, {}, {});
}

DialogueCode DiaryStart(const DialoguePage& Page)
{
    const QString& t = Page.DiaryTopic;
    // The topic is created and set running before the entry is added.
    return diary(Page,
                 {topicLine(QStringLiteral("Log_CreateTopic"), t, QStringLiteral("LOG_MISSION")),
                  topicLine(QStringLiteral("Log_SetTopicStatus"), t, QStringLiteral("LOG_RUNNING"))},
                 {});
}

DialogueCode DiaryEndGood(const DialoguePage& Page)
{
    // After the entry come 1 experience point, the success status and B_CheckLog.
    return diary(Page, {},
                 {SpacesCode + QStringLiteral("B_GivePlayerXP(1);"),
                  topicLine(QStringLiteral("Log_SetTopicStatus"), Page.DiaryTopic, QStringLiteral("LOG_SUCCESS")),
                  SpacesCode + QStringLiteral("B_CheckLog();")});
}

DialogueCode DiaryEndBad(const DialoguePage& Page)
{
    // Unlike the good ending, no experience is given.
    return diary(Page, {},
                 {topicLine(QStringLiteral("Log_SetTopicStatus"), Page.DiaryTopic, QStringLiteral("LOG_FAILED")),
                  SpacesCode + QStringLiteral("B_CheckLog();")});
}

// ---------------------------------------------------------------------------------------
// Names a script holds

namespace {

// Case folding makes "DIA_Guard_New" and "dia_guard_new" one key, and both the stored sets and the
// lookups use it.
QString nameKey(QStringView Name) { return Name.toString().toCaseFolded(); }

// The texts of the strings in code.
struct StringTexts : QuietScanHooks {
    explicit StringTexts(QSet<QString>* Strings) : strings(Strings) {}
    QSet<QString>* strings;
    // Every string the scanner reports here is stored folded, which is how the output names
    // already in the script are found.
    void stringEnd(QStringView s) { strings->insert(nameKey(s)); }
};

}  // namespace

ScriptNames NamesInScript(QStringView Text)
{
    ScriptNames names;
    // A local, a parameter or a class member of the same name hides nothing the new code
    // defines: only the outermost level holds its names.
    for (const QString& name : TopLevelNames(Text))
        names.Declared.insert(nameKey(name));
    StringTexts hooks(&names.Strings);
    scanDaedalus(withoutFinalLineBreak(Text), hooks);
    return names;
}

QString TakenName(const DialogueCode& Code, const ScriptNames& Script)
{
    // Defines are searched before output names. The name is returned as the code spells it, not
    // folded.
    for (const QString& name : Code.Defines)
        if (Script.Declared.contains(nameKey(name)))
            return name;
    for (const QString& name : Code.OutputNames)
        if (Script.Strings.contains(nameKey(name)))
            return name;
    return {};
}

QString FreeDenotion(const DialoguePage& Page, const TDialog& Dialog, const DialogueWords& Words,
                     const ScriptNames& Script)
{
    DialoguePage page = Page;
    // Numbering starts at 2, so the unnumbered denotion counts as the first; "New" tries "New2",
    // then "New3". Each try builds the full DialogStart, so all three defines and the opening
    // output name are compared.
    for (int n = 2;; ++n) {
        page.Denotion = Page.Denotion + QString::number(n);
        const DialogueCode c = DialogStart(page, Dialog, Words);
        // A refused try also ends the search and returns that denotion, so the refusal appears
        // when the caller runs DialogStart with it.
        if (c.Refused != DialogueRefusal::None || TakenName(c, Script).isEmpty())
            return page.Denotion;
    }
}

// ---------------------------------------------------------------------------------------
// Help pages

const QStringList& DialogueHelpKeys()
{
    // The order follows the rows of the dialogue kinds, not the key numbers.
    static const QStringList keys{QStringLiteral("d5"),  QStringLiteral("d11"), QStringLiteral("d12"),
                                  QStringLiteral("d16"), QStringLiteral("d18"), QStringLiteral("d22"),
                                  QStringLiteral("d23"), QStringLiteral("d19"), QStringLiteral("d20"),
                                  QStringLiteral("d24"), QStringLiteral("d25"), QStringLiteral("d26"),
                                  QStringLiteral("d17")};
    return keys;
}

QString DialogueHelpKey(int Row)
{
    // Negative or too-large rows give an empty key, which HelpPageAddress turns into an empty
    // address.
    return Row >= 0 && Row < DialogueHelpKeys().size() ? DialogueHelpKeys().at(Row) : QString();
}

QString HelpPageAddress(const QString& Website, const QString& Key)
{
    if (Key.isEmpty())
        return {};
    // Nothing is inserted between Website and "help/", so any separator must already end Website.
    return Website + QStringLiteral("help/") + Key + QStringLiteral(".html");
}

}  // namespace vx
