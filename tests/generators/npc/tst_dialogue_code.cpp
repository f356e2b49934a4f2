/*
 * Tests the operations that write script code for a dialogue page. Each takes a DialoguePage and
 * the TDialog settings and returns a DialogueCode: the Lines to insert, a Refused reason with the
 * BadText that caused it, the Page as it stands afterwards, and the Defines that TakenName checks
 * against a script. The page's Counter numbers the spoken lines. DialogStart restarts it and each
 * talk operation advances it, so callers must pass each result's Page on to the next call. The
 * last test joins a whole generated dialogue and runs both syntax checks over it.
 */
#include "analysis/syntax_check.h"
#include "generators/npc/dialogue_code.h"

#include <QRegularExpression>
#include <QTest>

using namespace vx;

namespace {

// The default TDialog already holds what the expected texts rely on: the instance NPC_901_Atmus,
// the name Atmus, NPC voice 12 and hero voice 15.
TDialog atmus()
{
    TDialog d;  // NPC_901_Atmus, Atmus, voices 12 and 15
    return d;
}

const QString Slashes55(55, QLatin1Char('/'));

// The banner written before each dialogue: an empty line, a rule of 55 slashes, the title line,
// the rule again and an empty line.
QStringList note(const QString& title)
{
    return {QString(), Slashes55, QStringLiteral("//////////////  ") + title, Slashes55, QString()};
}

}  // namespace

// The dialogue code of the Dialog page: output names, spoken lines, the skeletons, the
// snippets of the two lists, the diary entries, the checks made before anything is written,
// and a whole dialogue that passes the syntax checks.
class DialogueCodeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outputNames_data();
    void outputNames();
    void heroLineIsExact();
    void namesReadBack();
    void badCountersWriteNothing();
    void textsThatBreakTheCodeAreRefused();
    void endDialog();
    void dialogStart_data();
    void dialogStart();
    void dialogStartChecksEverythingFirst();
    void linesOfOneDialogueNeverShareAName();
    void namesTheScriptHoldsAlready();
    void dialogStartConditions();
    void optionEnd();
    void choiceCountLimits_data();
    void choiceCountLimits();
    void statements_data();
    void statements();
    void conditions_data();
    void conditions();
    void diary();
    void helpPages();
    void wholeDialoguePassesTheSyntaxChecks();
};

// An output name joins NPC name, denotion, voice and line number. A 0 goes before the typed
// counter when its value is under 10, so "007" (value 7) gives 0007 while 10 stays 10. The next
// counter is the value plus one with no zeros. Voices 0 and 255 are the ends of the quint8 range.
void DialogueCodeTest::outputNames_data()
{
    QTest::addColumn<QString>("denotion");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<int>("heroVoice");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("next");
    QTest::newRow("first line") << "New" << "1" << 15 << "Atmus_New_15_01" << "2";
    QTest::newRow("nine") << "New" << "9" << 15 << "Atmus_New_15_09" << "10";
    QTest::newRow("ten") << "New" << "10" << 15 << "Atmus_New_15_10" << "11";
    QTest::newRow("hundred and more") << "New" << "125" << 15 << "Atmus_New_15_125" << "126";
    // An empty counter counts as 1. CounterValue gives nullopt for it, so this default is applied
    // by the talk operations.
    QTest::newRow("empty counter") << "New" << "" << 15 << "Atmus_New_15_01" << "2";
    QTest::newRow("typed with zeros") << "New" << "007" << 15 << "Atmus_New_15_0007" << "8";
    QTest::newRow("voice 0") << "New" << "1" << 0 << "Atmus_New_0_01" << "2";
    QTest::newRow("voice 255") << "New" << "1" << 255 << "Atmus_New_255_01" << "2";
}

void DialogueCodeTest::outputNames()
{
    QFETCH(QString, denotion);
    QFETCH(QString, counter);
    QFETCH(int, heroVoice);
    QFETCH(QString, name);
    QFETCH(QString, next);
    TDialog d = atmus();
    // Both voices get the same value so the hero and NPC lines share one expected name.
    d.HeroVoice = quint8(heroVoice);
    d.NPCVoice = quint8(heroVoice);
    DialoguePage page;
    page.Denotion = denotion;
    page.Counter = counter;
    for (const bool hero : {true, false}) {
        const DialogueCode c = hero ? HeroTalks(page, d) : NpcTalks(page, d);
        QCOMPARE(c.Refused, DialogueRefusal::None);
        QCOMPARE(c.Lines.size(), 2);
        QVERIFY2(c.Lines[0].contains(QLatin1Char('"') + name + QLatin1Char('"')), qPrintable(c.Lines[0]));
        QCOMPARE(c.Lines[1], QString());
        QCOMPARE(c.Page.Counter, next);
        // Nothing else of the page changes.
        DialoguePage rest = c.Page;
        rest.Counter = counter;
        QCOMPARE(rest, page);
    }
}

void DialogueCodeTest::heroLineIsExact()
{
    DialoguePage page;
    const DialogueCode hero = HeroTalks(page, atmus());
    // The hero line lets other speak to self with voice 15. The NPC line swaps them and uses voice
    // 12. Both end in "// " and are followed by an empty line.
    QCOMPARE(hero.Lines, (QStringList{QStringLiteral("  AI_Output(other,self,\"Atmus_New_15_01\"); // "), QString()}));
    page.Counter = QStringLiteral("2");
    const DialogueCode npc = NpcTalks(page, atmus());
    QCOMPARE(npc.Lines.first(), QStringLiteral("  AI_Output(self,other,\"Atmus_New_12_02\"); // "));
    // OutputName takes the NPC name, the denotion, the voice and an already formatted line number,
    // here "3" with value 3 giving 03.
    QCOMPARE(OutputName(QStringLiteral("Old_Bob"), QStringLiteral("Hi"), 7, OutputLineNumber(QStringLiteral("3"), 3)),
             QStringLiteral("Old_Bob_Hi_7_03"));
}

void DialogueCodeTest::namesReadBack()
{
    // Names split from the right: the last part is the line, the one before it the voice, the one
    // before that the denotion. Old_Bob therefore stays whole. A doubled underscore gives an empty
    // denotion, and a name without underscores is all line.
    const QList<QPair<QString, OutputNameParts>> cases{
        {QStringLiteral("Atmus_New_15_01"), {QStringLiteral("01"), QStringLiteral("15"), QStringLiteral("New")}},
        {QStringLiteral("Old_Bob_Hello_12_0007"), {QStringLiteral("0007"), QStringLiteral("12"), QStringLiteral("Hello")}},
        {QStringLiteral("Atmus__15_01"), {QStringLiteral("01"), QStringLiteral("15"), QString()}},
        {QStringLiteral("Single"), {QStringLiteral("Single"), QString(), QString()}},
    };
    for (const auto& [name, parts] : cases)
        QCOMPARE(SplitOutputName(name), parts);
    // What the generator writes is read back as it was put together.
    const QString name = OutputName(QStringLiteral("Atmus"), QStringLiteral("Trade"), 255, QStringLiteral("42"));
    QCOMPARE(SplitOutputName(name), (OutputNameParts{QStringLiteral("42"), QStringLiteral("255"), QStringLiteral("Trade")}));
}

void DialogueCodeTest::badCountersWriteNothing()
{
    // A letter, a leading space, a lone minus, a value beyond qint32 and a decimal point are each
    // refused. Nothing is written, and the page keeps the text for the author to see.
    for (const QString& bad : {QStringLiteral("12a"), QStringLiteral(" 5"), QStringLiteral("-"),
                               QStringLiteral("99999999999"), QStringLiteral("1.5")}) {
        DialoguePage page;
        page.Counter = bad;
        const DialogueCode c = HeroTalks(page, atmus());
        QCOMPARE(c.Refused, DialogueRefusal::NotANumber);
        QCOMPARE(c.BadText, bad);
        QVERIFY(c.Lines.isEmpty());
        QCOMPARE(c.Page.Counter, bad);
    }
    // The largest qint32 is still accepted.
    QCOMPARE(CounterValue(QStringLiteral("2147483647")), std::optional<qint32>(2147483647));
    QCOMPARE(CounterValue(QStringLiteral("")), std::nullopt);
}

void DialogueCodeTest::textsThatBreakTheCodeAreRefused()
{
    // A denotion that makes no name: refused by every operation that writes it, naming it.
    DialoguePage page;
    // A quote, a space, a line break and the empty text all fail to form a name.
    for (const QString& bad : {QStringLiteral("Say \"hi\""), QStringLiteral("My Quest"), QStringLiteral("Two\nLines"),
                               QString()}) {
        page.Denotion = bad;
        for (const DialogueCode& c : {HeroTalks(page, atmus()), NpcTalks(page, atmus()), DialogStart(page, atmus(), {}),
                                      DialogOptionEnd(page, atmus(), {}), Statement(17, QString(), page, atmus(), {})}) {
            QCOMPARE(c.Refused, DialogueRefusal::NotAName);
            QCOMPARE(c.BadText, bad);
            QVERIFY(c.Lines.isEmpty());
        }
    }
    // Rows that do not write the denotion go on; a denotion may begin with a digit.
    QCOMPARE(Statement(2, QString(), page, atmus(), {}).Refused, DialogueRefusal::None);
    page.Denotion = QStringLiteral("2nd");
    QCOMPARE(DialogStart(page, atmus(), {}).Refused, DialogueRefusal::None);

    // The NPC name and the NPC of the dialogue settings likewise; the NPC only where it is written.
    TDialog spaced = atmus();
    // NPCName goes into output names, so the talk operations and the exit code refuse a quoted
    // one.
    spaced.NPCName = QStringLiteral("The \"Boss\"");
    QCOMPARE(NpcTalks(DialoguePage{}, spaced).BadText, spaced.NPCName);
    QCOMPARE(EndDialogCode(DialoguePage{}, spaced).Refused, DialogueRefusal::NotAName);
    spaced = atmus();
    // NPC is written only as the npc field of an instance, so HeroTalks still works while
    // EndDialogCode and DialogStart refuse it.
    spaced.NPC = QStringLiteral("NPC 901");
    QCOMPARE(EndDialogCode(DialoguePage{}, spaced).BadText, spaced.NPC);
    QCOMPARE(DialogStart(DialoguePage{}, spaced, {}).Refused, DialogueRefusal::NotAName);
    QCOMPARE(HeroTalks(DialoguePage{}, spaced).Refused, DialogueRefusal::None);

    page = DialoguePage{};
    // A quote would end the string literal of the entry, so all four diary operations refuse. The
    // text stays on the page.
    page.DiaryText = QStringLiteral("He said \"no\"");
    for (const DialogueCode& c : {DiaryNote(page), DiaryStart(page), DiaryEndGood(page), DiaryEndBad(page)}) {
        QCOMPARE(c.Refused, DialogueRefusal::BadDiaryText);
        QVERIFY(c.Lines.isEmpty());
        QCOMPARE(c.Page.DiaryText, page.DiaryText);  // kept for the author to mend
    }
    // The topic names its constant, or is a string literal of its own.
    page.DiaryText = QStringLiteral("Found it.");
    // A topic in quotes is written as a literal of its own instead of a constant name.
    page.DiaryTopic = QStringLiteral("\"Lost ring\"");
    QCOMPARE(DiaryNote(page).Lines, QStringList{QStringLiteral("  B_LogEntry(\"Lost ring\",\"Found it.\");")});
    // Refused topics: a space, a leading digit, and a quote inside the literal.
    for (const QString& bad : {QStringLiteral("My Quest"), QStringLiteral("1Quest"), QStringLiteral("\"Lost\"ring\"")}) {
        page.DiaryTopic = bad;
        const DialogueCode c = DiaryStart(page);
        QCOMPARE(c.Refused, DialogueRefusal::NotAName);
        QCOMPARE(c.BadText, bad);
    }

    // Every refusal reason has a language line of at least 1080 and an English text longer than
    // ten characters.
    for (const DialogueRefusal r : {DialogueRefusal::NotANumber, DialogueRefusal::NotAName, DialogueRefusal::BadDiaryText,
                                    DialogueRefusal::TooManyChoices, DialogueRefusal::NameTaken}) {
        QVERIFY(DialogueRefusalLine(r) >= 1080);
        QVERIFY(qstrlen(DialogueRefusalEnglish(r)) > 10);
    }
}

void DialogueCodeTest::endDialog()
{
    // The exit dialogue depends only on the TDialog. It always has number 999, is permanent, uses
    // DIALOG_ENDE as its description, and its info function ends the talk.
    QStringList expected = note(QStringLiteral("Exit"));
    expected << QStringLiteral("instance Dia_Atmus_Exit (C_INFO)") << QStringLiteral("{")
             << QStringLiteral("  npc          =  NPC_901_Atmus;") << QStringLiteral("  nr           =  999;")
             << QStringLiteral("  condition    =  Dia_Atmus_Exit_condition;")
             << QStringLiteral("  information  =  Dia_Atmus_Exit_info;") << QStringLiteral("  important    =  FALSE;")
             << QStringLiteral("  permanent    =  TRUE;") << QStringLiteral("  description  =  DIALOG_ENDE;")
             << QStringLiteral("};") << QString() << QStringLiteral("func int Dia_Atmus_Exit_condition ()")
             << QStringLiteral("{") << QStringLiteral("  return TRUE;") << QStringLiteral("};") << QString()
             << QStringLiteral("func void Dia_Atmus_Exit_info ()") << QStringLiteral("{")
             << QStringLiteral("  AI_StopProcessInfos(self);") << QStringLiteral("};") << QString();
    QCOMPARE(EndDialog(atmus()), expected);
}

// An important dialogue starts itself, so it gets no description and opens with the NPC speaking.
// Trade adds its field before the description.
void DialogueCodeTest::dialogStart_data()
{
    QTest::addColumn<bool>("important");
    QTest::addColumn<bool>("trade");
    QTest::addColumn<QStringList>("fieldTail");
    QTest::addColumn<QString>("opening");
    const QString hero = QStringLiteral("  AI_Output(other,self,\"Atmus_Greet_15_01\"); // ");
    const QString npc = QStringLiteral("  AI_Output(self,other,\"Atmus_Greet_12_01\"); // ");
    const QString description = QStringLiteral("  description  =  \"FILL_IN\";");
    const QString trade = QStringLiteral("  trade        =  TRUE;");
    QTest::newRow("plain") << false << false
                           << QStringList{QStringLiteral("  important    =  FALSE;"),
                                          QStringLiteral("  permanent    =  TRUE;"), description}
                           << hero;
    QTest::newRow("trade") << false << true
                           << QStringList{QStringLiteral("  important    =  FALSE;"),
                                          QStringLiteral("  permanent    =  TRUE;"), trade, description}
                           << hero;
    QTest::newRow("important") << true << false
                               << QStringList{QStringLiteral("  important    =  TRUE;"),
                                              QStringLiteral("  permanent    =  TRUE;")}
                               << npc;
    QTest::newRow("important trade") << true << true
                                     << QStringList{QStringLiteral("  important    =  TRUE;"),
                                                    QStringLiteral("  permanent    =  TRUE;"), trade}
                                     << npc;
}

void DialogueCodeTest::dialogStart()
{
    QFETCH(bool, important);
    QFETCH(bool, trade);
    QFETCH(QStringList, fieldTail);
    QFETCH(QString, opening);
    DialoguePage page;
    page.Denotion = QStringLiteral("Greet");
    page.Counter = QStringLiteral("5");
    // An empty importance is written as 100 and put back on the page.
    page.Importance = QString();  // becomes 100
    page.Permanent = true;
    page.Important = important;
    page.Trade = trade;
    const DialogueCode c = DialogStart(page, atmus(), DialogueWords{});
    QCOMPARE(c.Refused, DialogueRefusal::None);

    QStringList expected = note(QStringLiteral("Greet"));
    expected << QStringLiteral("instance Dia_Atmus_Greet (C_INFO)") << QStringLiteral("{")
             << QStringLiteral("  npc          =  NPC_901_Atmus;") << QStringLiteral("  nr           =  100;")
             << QStringLiteral("  condition    =  Dia_Atmus_Greet_condition;")
             << QStringLiteral("  information  =  Dia_Atmus_Greet_info;") << fieldTail << QStringLiteral("};")
             << QString() << QStringLiteral("func int Dia_Atmus_Greet_condition ()") << QStringLiteral("{")
             << QStringLiteral("  return TRUE;") << QStringLiteral("};") << QString()
             << QStringLiteral("func void Dia_Atmus_Greet_info ()") << QStringLiteral("{") << opening << QString();
    // The info function is left open after the opening line. A later DialogOptionEnd or DialogEnd
    // closes it.
    QCOMPARE(c.Lines, expected);
    // The counter stood at 5 for the dialogue before; the new one opens with its line 01 and
    // its next line is 02.
    QCOMPARE(c.Page.Counter, QStringLiteral("2"));
    QCOMPARE(c.Page.Importance, QStringLiteral("100"));
}

void DialogueCodeTest::dialogStartChecksEverythingFirst()
{
    // The counter of the dialogue before does not matter, not even when it is no number.
    DialoguePage page;
    // DialogStart restarts the counter, so even "x1" is never read.
    page.Counter = QStringLiteral("x1");
    DialogueCode c = DialogStart(page, atmus(), {});
    QCOMPARE(c.Refused, DialogueRefusal::None);
    QVERIFY(c.Lines.contains(QStringLiteral("  AI_Output(other,self,\"Atmus_New_15_01\"); // ")));
    QCOMPARE(c.Page.Counter, QStringLiteral("2"));

    page = DialoguePage{};
    // The importance is checked before anything is written. Its O is a letter.
    page.Importance = QStringLiteral("1O0");
    c = DialogStart(page, atmus(), {});
    QCOMPARE(c.Refused, DialogueRefusal::NotANumber);
    QCOMPARE(c.BadText, QStringLiteral("1O0"));
    QVERIFY(c.Lines.isEmpty());

    TDialog quoted = atmus();
    quoted.NPCName = QStringLiteral("A\"B");
    QCOMPARE(DialogStart(DialoguePage{}, quoted, {}).Refused, DialogueRefusal::NotAName);
    // The importance is written as typed.
    page.Importance = QStringLiteral("0042");
    QVERIFY(DialogStart(page, atmus(), {}).Lines.contains(QStringLiteral("  nr           =  0042;")));
}

void DialogueCodeTest::linesOfOneDialogueNeverShareAName()
{
    // Dialog Start, then Hero Talks and NPC Talks, from the counter a fresh page holds and from
    // one left over by the dialogue before; the opening line is the dialogue's first.
    const QRegularExpression output(QStringLiteral("AI_Output\\([a-z]+,[a-z]+,\"([^\"]*)\"\\)"));
    // The three lines must be numbered 01, 02 and 03 whatever the counter held. An important
    // dialogue opens with the NPC's voice, 12.
    for (const bool important : {false, true}) {
        for (const QString& counter : {QStringLiteral("1"), QStringLiteral("7"), QString()}) {
            DialoguePage page;
            page.Counter = counter;
            page.Important = important;
            QStringList lines;
            DialogueCode c = DialogStart(page, atmus(), {});
            lines += c.Lines;
            c = HeroTalks(c.Page, atmus());
            lines += c.Lines;
            c = NpcTalks(c.Page, atmus());
            lines += c.Lines;
            QStringList names;
            for (const QString& l : lines) {
                const QRegularExpressionMatch m = output.match(l);
                if (m.hasMatch())
                    names << m.captured(1);
            }
            const QString opening = important ? QStringLiteral("Atmus_New_12_01") : QStringLiteral("Atmus_New_15_01");
            QCOMPARE(names, (QStringList{opening, QStringLiteral("Atmus_New_15_02"), QStringLiteral("Atmus_New_12_03")}));
            QCOMPARE(c.Page.Counter, QStringLiteral("4"));
        }
    }
}

void DialogueCodeTest::namesTheScriptHoldsAlready()
{
    // A script that holds a dialogue of the denotion Std, written in other letter case, and a
    // comment that names more; what an operation would define again is found.
    DialoguePage page;
    page.Denotion = QStringLiteral("Std");
    // The script joins an instance named in upper case, the AI_Output lines a Std dialogue would
    // write, a comment naming Exit and Free, and a function Dia_Atmus_Std_2, all with CR LF line
    // ends.
    const QString script = QStringLiteral("instance DIA_ATMUS_STD (C_INFO) { npc = NPC_901_Atmus; };\r\n") +
                           DialogStart(page, atmus(), {}).Lines.filter(QStringLiteral("AI_Output")).join(QString()) +
                           QStringLiteral("\r\n// instance Dia_Atmus_Exit; \"Atmus_Free_15_01\"\r\n") +
                           QStringLiteral("func void Dia_Atmus_Std_2 () {};\r\n");
    const ScriptNames names = NamesInScript(script);

    const DialogueCode again = DialogStart(page, atmus(), {});
    // TakenName returns the first name the code defines that the script holds, ignoring case, in
    // the code's spelling.
    QCOMPARE(TakenName(again, names), QStringLiteral("Dia_Atmus_Std"));
    // Its choice functions: the second is there.
    QCOMPARE(TakenName(DialogOptionEnd(page, atmus(), {}), names), QStringLiteral("Dia_Atmus_Std_2"));
    // Its opening line alone would be said twice as well.
    DialogueCode line = again;
    line.Defines.clear();
    QCOMPARE(TakenName(line, names), QStringLiteral("Atmus_Std_15_01"));
    // A comment counts for nothing.
    QCOMPARE(TakenName(EndDialogCode(page, atmus()), names), QString());
    page.Denotion = QStringLiteral("Free");
    // Atmus_Free_15_01 appears only inside the comment, so Free is free.
    QCOMPARE(TakenName(DialogStart(page, atmus(), {}), names), QString());

    // The next free denotion numbers the one typed, and nothing of it is in the script.
    page.Denotion = QStringLiteral("Std");
    // FreeDenotion appends a number from 2 upward until none of the names it would write is in the
    // script. Once Std2's lines are added, Std3 comes next.
    const QString free = FreeDenotion(page, atmus(), {}, names);
    QCOMPARE(free, QStringLiteral("Std2"));
    page.Denotion = free;
    QCOMPARE(TakenName(DialogStart(page, atmus(), {}), names), QString());
    const QString twice = script + DialogStart(page, atmus(), {}).Lines.join(QStringLiteral("\r\n"));
    const ScriptNames more = NamesInScript(twice);
    page.Denotion = QStringLiteral("Std");
    QCOMPARE(FreeDenotion(page, atmus(), {}, more), QStringLiteral("Std3"));
}

void DialogueCodeTest::dialogStartConditions()
{
    // The second word is the placeholder: it is written between double dashes in code and plain in
    // the description.
    const DialogueWords words{QStringLiteral("Wahl"), QStringLiteral("AUSFUELLEN")};
    // DialogStart builds conditions only for rows 1 to 3. Rows 4 and 12 fall back to the plain
    // return even though Condition itself knows them.
    const QList<QPair<int, QStringList>> cases{
        {0, {QStringLiteral("  return TRUE;")}},
        {1, {QStringLiteral("  if (Npc_KnowsInfo(other,--AUSFUELLEN--))"), QStringLiteral("    { return TRUE; };")}},
        {2, {QStringLiteral("  if (Npc_HasItems(other,--AUSFUELLEN--)>1)"), QStringLiteral("    { return TRUE; };")}},
        {3,
         {QStringLiteral("  if (Npc_KnowsInfo(other,--AUSFUELLEN--)) && (Npc_HasItems(other,--AUSFUELLEN--)>1)"),
          QStringLiteral("    { return TRUE; };")}},
        {4, {QStringLiteral("  return TRUE;")}},
        {12, {QStringLiteral("  return TRUE;")}},
    };
    for (const auto& [row, body] : cases) {
        DialoguePage page;
        page.Condition = row;
        const QStringList lines = DialogStart(page, atmus(), words).Lines;
        const int at = int(lines.indexOf(QStringLiteral("func int Dia_Atmus_New_condition ()")));
        QVERIFY(at > 0);
        // The body starts two lines below the header, past its opening brace.
        QCOMPARE(lines.mid(at + 2, body.size() + 1), body + QStringList{QStringLiteral("};")});
        QVERIFY(lines.contains(QStringLiteral("  description  =  \"AUSFUELLEN\";")));
    }
}

void DialogueCodeTest::optionEnd()
{
    // Each choice is offered with the choice word and its number and gets a function named after
    // its number. AllPos leaves out the Info_ClearChoices inside the choice functions, so the menu
    // stays open. The page comes back unchanged.
    const DialogueWords words{QStringLiteral("Choice"), QStringLiteral("FILL_IN")};
    DialoguePage page;
    page.Choices = QStringLiteral("2");
    const QString clear = QStringLiteral("  Info_ClearChoices(Dia_Atmus_New);");
    const QStringList head{clear,
                           QString(),
                           QStringLiteral("  Info_AddChoice(Dia_Atmus_New,\"Choice 1.\",Dia_Atmus_New_1);"),
                           QString(),
                           QStringLiteral("  Info_AddChoice(Dia_Atmus_New,\"Choice 2.\",Dia_Atmus_New_2);"),
                           QString(),
                           QStringLiteral("};")};
    const auto choice = [&](int i, bool keep) {
        QStringList l{QString(), QStringLiteral("func void Dia_Atmus_New_%1 ()").arg(i), QStringLiteral("{"), QString()};
        if (!keep)
            l << clear;
        return l << QStringLiteral("};");
    };
    DialogueCode c = DialogOptionEnd(page, atmus(), words);
    QCOMPARE(c.Lines, head + choice(1, false) + choice(2, false) + QStringList{QString()});
    page.AllPos = true;
    c = DialogOptionEnd(page, atmus(), words);
    QCOMPARE(c.Lines, head + choice(1, true) + choice(2, true) + QStringList{QString()});
    QCOMPARE(c.Page, page);
}

void DialogueCodeTest::choiceCountLimits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("choices");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("refusal");
    // An empty count gives 3, counts under 2 are raised to 2, and 99 is the most. Above 99 nothing
    // is written and the page is set to 99. A count that is no number stays as typed.
    QTest::newRow("empty") << "" << 3 << "3" << int(DialogueRefusal::None);
    QTest::newRow("zero") << "0" << 2 << "2" << int(DialogueRefusal::None);
    QTest::newRow("one") << "1" << 2 << "2" << int(DialogueRefusal::None);
    QTest::newRow("seven") << "7" << 7 << "7" << int(DialogueRefusal::None);
    QTest::newRow("the most") << "99" << 99 << "99" << int(DialogueRefusal::None);
    QTest::newRow("too many") << "100" << 0 << "99" << int(DialogueRefusal::TooManyChoices);
    QTest::newRow("far too many") << "2000000000" << 0 << "99" << int(DialogueRefusal::TooManyChoices);
    QTest::newRow("no number") << "3x" << 0 << "3x" << int(DialogueRefusal::NotANumber);
}

void DialogueCodeTest::choiceCountLimits()
{
    QFETCH(QString, typed);
    QFETCH(int, choices);
    QFETCH(QString, kept);
    QFETCH(int, refusal);
    DialoguePage page;
    page.Choices = typed;
    const DialogueCode c = DialogOptionEnd(page, atmus(), {});
    QCOMPARE(int(c.Refused), refusal);
    QCOMPARE(c.Page.Choices, kept);
    QCOMPARE(int(c.Lines.filter(QStringLiteral("Info_AddChoice(")).size()), choices);
    QCOMPARE(int(c.Lines.filter(QStringLiteral("func void Dia_Atmus_New_")).size()), choices);
}

void DialogueCodeTest::statements_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");
    // Rows write their listed text indented, with placeholders for what the author must fill in.
    // Rows 14 to 16 give bare expressions. In rows 28 and 29 the dash stays.
    QTest::newRow("0 as listed") << 0 << "  AI_StopProcessInfos(self);";
    QTest::newRow("1 choices of this dialogue") << 1 << "  Info_ClearChoices(Dia_Atmus_New);";
    QTest::newRow("5 two placeholders") << 5 << "  B_LogEntry(--FILL_IN--,\"--FILL_IN--\");";
    QTest::newRow("13") << 13 << "  AI_UseItem(other,--FILL_IN--);";
    QTest::newRow("14 expression") << 14 << "LearnedPicklock()";
    QTest::newRow("15 expression") << 15 << "LearnedPickpocket()";
    QTest::newRow("16 expression") << 16 << "LearnedSneak()";
    QTest::newRow("17 teacher") << 17 << "  TeachMeBow(Dia_Atmus_New,--FILL_IN--);";
    QTest::newRow("27 teacher") << 27 << "  TeachMeSword2H(Dia_Atmus_New,--FILL_IN--);";
    QTest::newRow("28 dash stays") << 28 << "  Wld_InsertNpc(-,\"wp\");";
    QTest::newRow("29 dash stays") << 29 << "  Wld_InsertItem(-,\"wp\");";
    QTest::newRow("outside the list") << 30 << "  as listed";
}

void DialogueCodeTest::statements()
{
    QFETCH(int, row);
    QFETCH(QString, line);
    QCOMPARE(StatementListTexts().size(), 30);
    // Past the 30 listed rows the caller's own text is written indented.
    const QString listed = row < 30 ? StatementListTexts().at(row) : QStringLiteral("as listed");
    const DialogueCode c = Statement(row, listed, DialoguePage{}, atmus(), DialogueWords{});
    QCOMPARE(c.Lines, (QStringList{line, QString()}));
}

void DialogueCodeTest::conditions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("first");
    // Rows that open an if are followed by "{ return TRUE; };". Row 0 and any row past the 13
    // listed give only the plain return.
    QTest::newRow("0") << 0 << "  return TRUE;";
    QTest::newRow("4 two and") << 4 << "  if (--FILL_IN--) && (--FILL_IN--)";
    QTest::newRow("6 four and") << 6 << "  if (--FILL_IN--) && (--FILL_IN--) && (--FILL_IN--) && (--FILL_IN--)";
    QTest::newRow("8 three or") << 8 << "  if (--FILL_IN--) || (--FILL_IN--) || (--FILL_IN--)";
    QTest::newRow("10 dead") << 10 << "  if (Npc_IsDead(--FILL_IN--))";
    QTest::newRow("11 state") << 11 << "  if (Npc_IsInState(self,--FILL_IN--))";
    QTest::newRow("12 guild") << 12 << "  if (other.guild == --FILL_IN--)";
    QTest::newRow("outside") << 13 << "  return TRUE;";
}

void DialogueCodeTest::conditions()
{
    QFETCH(int, row);
    QFETCH(QString, first);
    QCOMPARE(ConditionListTexts().size(), 13);
    const QStringList lines = Condition(row, DialogueWords{});
    if (row >= 1 && row <= 12)
        QCOMPARE(lines, (QStringList{first, QStringLiteral("    { return TRUE; };"), QString()}));
    else
        QCOMPARE(lines, (QStringList{first, QString()}));
}

void DialogueCodeTest::diary()
{
    DialoguePage page;
    page.DiaryTopic = QStringLiteral("TOPIC_Ring");
    page.DiaryText = QStringLiteral("Atmus lost his ring.");
    const QString entry = QStringLiteral("  B_LogEntry(TOPIC_Ring,\"Atmus lost his ring.\");");

    // A successful ending adds the entry, 1 experience point, the success status and B_CheckLog.
    // It clears the text but keeps the topic for the next entry.
    DialogueCode c = DiaryEndGood(page);
    QCOMPARE(c.Lines, (QStringList{entry, QStringLiteral("  B_GivePlayerXP(1);"),
                                   QStringLiteral("  Log_SetTopicStatus(TOPIC_Ring,LOG_SUCCESS);"),
                                   QStringLiteral("  B_CheckLog();")}));
    QCOMPARE(c.Page.DiaryText, QString());
    QCOMPARE(c.Page.DiaryTopic, page.DiaryTopic);

    QCOMPARE(DiaryStart(page).Lines, (QStringList{QStringLiteral("  Log_CreateTopic(TOPIC_Ring,LOG_MISSION);"),
                                                  QStringLiteral("  Log_SetTopicStatus(TOPIC_Ring,LOG_RUNNING);"), entry}));
    QCOMPARE(DiaryEndBad(page).Lines, (QStringList{entry, QStringLiteral("  Log_SetTopicStatus(TOPIC_Ring,LOG_FAILED);"),
                                                   QStringLiteral("  B_CheckLog();")}));
    // An empty text still gives an entry with an empty literal.
    page.DiaryText.clear();
    QCOMPARE(DiaryNote(page).Lines, QStringList{QStringLiteral("  B_LogEntry(TOPIC_Ring,\"\");")});
}

void DialogueCodeTest::helpPages()
{
    const QString site = QStringLiteral("https://www.vyxtrelda.example/");
    QCOMPARE(DialogueHelpKeys().size(), 13);
    // Each help key maps to a page under help/ on the given site root, and the mapping does not
    // follow the row order.
    QCOMPARE(HelpPageAddress(site, DialogueHelpKey(0)), site + QStringLiteral("help/d5.html"));
    QCOMPARE(HelpPageAddress(site, DialogueHelpKey(7)), site + QStringLiteral("help/d19.html"));
    QCOMPARE(HelpPageAddress(site, DialogueHelpKey(12)), site + QStringLiteral("help/d17.html"));
    QCOMPARE(HelpPageAddress(site, GeneratorHelpKey), site + QStringLiteral("help/d10.html"));
    // No row chosen: no address at all.
    QCOMPARE(DialogueHelpKey(-1), QString());
    QCOMPARE(HelpPageAddress(site, DialogueHelpKey(-1)), QString());
}

void DialogueCodeTest::wholeDialoguePassesTheSyntaxChecks()
{
    // The exit dialogue, a dialogue with a condition, lines of both speakers, a statement, a
    // diary entry and a choice menu; then an important trader dialogue closed by Dialog End.
    const TDialog d = atmus();
    const DialogueWords words{QStringLiteral("Choice"), QStringLiteral("FILL_IN")};
    QStringList script = EndDialog(d);
    DialoguePage page;
    page.Denotion = QStringLiteral("Ring");
    page.Condition = 3;
    DialogueCode c = DialogStart(page, d, words);
    script += c.Lines;
    page = c.Page;
    c = NpcTalks(page, d);
    script += c.Lines;
    page = c.Page;
    script += Statement(2, QString(), page, d, words).Lines;
    page.DiaryTopic = QStringLiteral("\"Ring\"");
    page.DiaryText = QStringLiteral("Atmus lost his ring.");
    script += DiaryStart(page).Lines;
    script += DialogOptionEnd(page, d, words).Lines;

    page = DialoguePage{};
    page.Denotion = QStringLiteral("Trade");
    page.Important = true;
    page.Trade = true;
    c = DialogStart(page, d, words);
    script += c.Lines;
    script += HeroTalks(c.Page, d).Lines;
    script += DialogEnd();

    // The lines are joined with CR LF as a script file would hold them, and the language callback
    // gives placeholder texts "L<n>".
    const QString text = script.join(QStringLiteral("\r\n"));
    const LangFn lang = [](int n) { return QStringLiteral("L%1").arg(n); };
    ResultList results;
    TOuputItems outputs;
    QCOMPARE(SyntaxCheckA(text, QStringLiteral("/mod/DIA_Atmus.d"), false, results, outputs, lang), QPoint(0, 0));
    QCOMPARE(SyntaxCheck(text, QStringLiteral("/mod/DIA_Atmus.d"), false, results, lang), QPoint(0, 0));
    QStringList names;
    for (const TOutputItem& o : outputs.items())
        names << o.Name;
    // Every dialogue numbers its lines from its opening line on.
    QCOMPARE(names, (QStringList{QStringLiteral("Atmus_Ring_15_01"), QStringLiteral("Atmus_Ring_12_02"),
                                 QStringLiteral("Atmus_Trade_12_01"), QStringLiteral("Atmus_Trade_15_02")}));
}

QTEST_MAIN(DialogueCodeTest)
#include "tst_dialogue_code.moc"
