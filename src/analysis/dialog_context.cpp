/*
 * Reads, shows and edits the dialogue context of a script: the NPC instance, its name after the
 * last underscore, and the NPC and hero voice numbers. ScanForDialog starts from what the dialog
 * already holds. It takes the NPC from the first whole word "npc" followed by "= ...;". It takes
 * each voice from the first AI_Output call with self,other or other,self, reading the number
 * between the last two underscores of that call's quoted line name. DialogToEdits,
 * ClearedDialogEdits and ApplyDialogEdits carry the context to and from four text edits, and
 * ApplyDialogEdits replaces empty or invalid edits with defaults.
 */
#include "analysis/dialog_context.h"

#include "analysis/daedalus_text.h"
#include "app/string_helpers.h"

namespace vx {

namespace {

// Fallback NPC and name, used by SetInitialDialog and by ApplyDialogEdits for empty edits; the
// name is the part of the instance after its last underscore.
const QString kDefaultNpc = QStringLiteral("NPC_901_Atmus");
const QString kDefaultNpcName = QStringLiteral("Atmus");

bool isWordChar(QChar c)
{
    return isDaedalusWordChar(c.unicode());
}

// First occurrence of `word` (case counting) that is not part of a longer word, or -1.
qsizetype findWholeWord(const QString& text, const QString& word, qsizetype from = 0)
{
    qsizetype pos = text.indexOf(word, from, Qt::CaseSensitive);
    while (pos >= 0) {
        const qsizetype end = pos + word.size();
        // A match touching a word character on either side is rejected, and the search goes on one
        // position later.
        const bool freeLeft = pos == 0 || !isWordChar(text.at(pos - 1));
        const bool freeRight = end >= text.size() || !isWordChar(text.at(end));
        if (freeLeft && freeRight)
            return pos;
        pos = text.indexOf(word, pos + 1, Qt::CaseSensitive);
    }
    return -1;
}

// Skips blanks (spaces, tabs and line breaks) from `i`.
qsizetype skipBlanks(const QString& text, qsizetype i)
{
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    return i;
}

// Matches `what` (letter case ignored) at `i`; the position after it, or -1.
qsizetype matchAt(const QString& text, qsizetype i, QStringView what)
{
    // mid clips at the end of the text, so a token that would run past it compares short and
    // fails.
    if (QStringView(text).mid(i, what.size()).compare(what, Qt::CaseInsensitive) != 0)
        return -1;
    return i + what.size();
}

// End of the first output call "AI_Output (first, second" of the text, the tokens written with or
// without blanks between them (letter case ignored); -1 when there is none.
qsizetype outputCallEnd(const QString& text, QStringView first, QStringView second)
{
    static const QString call = QStringLiteral("AI_Output");
    // Every AI_Output occurrence is tried in turn; one whose arguments are in the other order,
    // such as "AI_Output(other, self" when self, other is wanted, is skipped.
    for (qsizetype at = text.indexOf(call, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(call, at + 1, Qt::CaseInsensitive)) {
        // Each step skips blanks and needs its token next; a -1 from any step carries through the
        // rest of the chain for this occurrence.
        qsizetype i = matchAt(text, skipBlanks(text, at + call.size()), u"(");
        if (i >= 0)
            i = matchAt(text, skipBlanks(text, i), first);
        if (i >= 0)
            i = matchAt(text, skipBlanks(text, i), u",");
        if (i >= 0)
            i = matchAt(text, skipBlanks(text, i), second);
        if (i >= 0)
            return i;
    }
    return -1;
}

// The text between the first two double quotes after the output call, or "" when there is none.
QString outputNameAfter(const QString& text, QStringView first, QStringView second)
{
    const qsizetype end = outputCallEnd(text, first, second);
    if (end < 0)
        return {};
    // The quotes are searched from the end of the second token, so AI_Output
    // (self,other,"DIA_X_Hello_15_00") yields DIA_X_Hello_15_00.
    const qsizetype open = text.indexOf(QLatin1Char('"'), end);
    if (open < 0)
        return {};
    const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return {};
    return text.mid(open + 1, close - open - 1);
}

// A voice from the edits: a whole number from 0 to 100, or -1.
int voiceFromEdit(const QString& s)
{
    if (s.isEmpty())
        return -1;
    // Only plain digits pass, so "-5", "+5" and " 5" fail before toInt; "42" gives 42, while "101"
    // and "" give -1.
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok && v >= 0 && v <= 100 ? v : -1;
}

}  // namespace

void SetInitialDialog(TDialog& Dialog)
{
    Dialog.NPC = kDefaultNpc;
    Dialog.NPCName = kDefaultNpcName;
    Dialog.NPCVoice = DefaultNPCVoice;
    Dialog.HeroVoice = DefaultHeroVoice;
}

// Returns the number between the last two underscores: "DIA_X_Hello_15_00" gives 15, "A_x_B" and
// "A__B" give Def, and a string with fewer than two underscores gives 0, not Def.
int GetSecondNumber(const QString& Str, int Def)
{
    const qsizetype last = Str.lastIndexOf(QLatin1Char('_'));
    if (last < 0)
        return 0;
    const qsizetype before = last > 0 ? Str.lastIndexOf(QLatin1Char('_'), last - 1) : -1;
    if (before < 0)
        return 0;
    const QString segment = Str.mid(before + 1, last - before - 1);
    if (segment.isEmpty())
        return Def;
    for (QChar c : segment)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Def;
    bool ok = false;
    const int value = segment.toInt(&ok);
    // A voice is one byte: anything larger is no voice number.
    if (!ok || value > 255)
        return Def;
    return value;
}

QString GetNpcName(const QString& Npc)
{
    const qsizetype last = Npc.lastIndexOf(QLatin1Char('_'));
    // With no underscore the whole instance is the name: "NPC_901_Atmus" gives "Atmus", and
    // "Atmus" stays "Atmus".
    return last < 0 ? Npc : Npc.mid(last + 1);
}

void ScanForDialog(TDialog& Dialog, const QString& Text)
{
    // Fields the text does not supply keep their current values, so a scan builds on
    // SetInitialDialog or an earlier scan.
    const qsizetype npc = findWholeWord(Text, QStringLiteral("npc"));
    if (npc >= 0) {
        // The value is everything between the first '=' after the word and the next ';', cleaned
        // by EraseNonPrintableFromString and then EraseVoidsFromString; without both signs the NPC
        // is left unchanged.
        const qsizetype eq = Text.indexOf(QLatin1Char('='), npc + 3);
        const qsizetype semi = eq >= 0 ? Text.indexOf(QLatin1Char(';'), eq + 1) : -1;
        if (semi >= 0) {
            const QString name =
                EraseVoidsFromString(EraseNonPrintableFromString(Text.mid(eq + 1, semi - eq - 1)));
            Dialog.NPC = name;
            Dialog.NPCName = GetNpcName(name);
        }
    }

    // self speaking to other marks the NPC's lines, and other to self marks the hero's. An empty
    // quoted name leaves that voice unchanged, a non-numeric segment gives the default voice, and
    // a name with fewer than two underscores gives 0.
    const QString npcLine = outputNameAfter(Text, u"self", u"other");
    if (!npcLine.isEmpty())
        Dialog.NPCVoice = quint8(GetSecondNumber(npcLine, DefaultNPCVoice));

    const QString heroLine = outputNameAfter(Text, u"other", u"self");
    if (!heroLine.isEmpty())
        Dialog.HeroVoice = quint8(GetSecondNumber(heroLine, DefaultHeroVoice));
}

QString DialogCaption(const TDialog& Dialog, const std::array<QString, 4>& labels)
{
    const QString sep = QStringLiteral("  |  ");
    // Four "label: value" pairs joined by "  |  ", for example "L0: NPC_901_Atmus  |  L1: Atmus  |
    // L2: …  |  L3: …".
    return labels[0] + QStringLiteral(": ") + Dialog.NPC + sep + labels[1] + QStringLiteral(": ") + Dialog.NPCName
           + sep + labels[2] + QStringLiteral(": ") + QString::number(Dialog.NPCVoice) + sep + labels[3]
           + QStringLiteral(": ") + QString::number(Dialog.HeroVoice);
}

DialogEdits DialogToEdits(const TDialog& Dialog)
{
    return DialogEdits{Dialog.NPC, Dialog.NPCName, QString::number(Dialog.NPCVoice),
                       QString::number(Dialog.HeroVoice)};
}

DialogEdits ClearedDialogEdits()
{
    // Only the hero voice gets a value; the NPC fields stay empty and fall back to their defaults
    // in ApplyDialogEdits.
    return DialogEdits{QString(), QString(), QString(), QString::number(DefaultHeroVoice)};
}

TDialog ApplyDialogEdits(DialogEdits& Edits)
{
    // Edits is written back wherever a default replaces an empty or invalid entry, so the edits
    // then show exactly what the returned dialog holds.
    if (Edits.NPC.isEmpty())
        Edits.NPC = kDefaultNpc;
    if (Edits.NPCName.isEmpty())
        Edits.NPCName = kDefaultNpcName;
    // voiceFromEdit accepts 0 to 100 only, so "150" or "x" becomes the default, and the edit's
    // text is replaced by that default.
    int npcVoice = voiceFromEdit(Edits.NPCVoice);
    if (npcVoice < 0) {
        npcVoice = DefaultNPCVoice;
        Edits.NPCVoice = QString::number(npcVoice);
    }
    int heroVoice = voiceFromEdit(Edits.HeroVoice);
    if (heroVoice < 0) {
        heroVoice = DefaultHeroVoice;
        Edits.HeroVoice = QString::number(heroVoice);
    }
    TDialog d;
    d.NPC = Edits.NPC;
    d.NPCName = Edits.NPCName;
    d.NPCVoice = quint8(npcVoice);
    d.HeroVoice = quint8(heroVoice);
    return d;
}

bool IsVoiceKeyAccepted(QChar Key)
{
    // Digits, backspace (8) and tab (9) pass; every other key is refused.
    return (Key >= QLatin1Char('0') && Key <= QLatin1Char('9')) || Key == QChar(8) || Key == QChar(9);
}

}  // namespace vx
