#pragma once
// A generated script base of the size of a full game's (about 1,750 files, 17 MB), made like
// a real mod's scripts: dialogues with AI_Output lines and their comments (most of a few
// dozen lines, some long ones with hundreds), items, characters with daily routines, and
// function and constant files; German letters (umlauts, ß, é) in comments, strings and the
// characters' names; CR LF line ends; the files in the ANSI code page windows-1252, a few in
// UTF-8 with a byte-order mark. The same seed gives the same files every time. The benchmarks
// measure on it, and tests compare what runs over it give.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <cstdint>

namespace scriptbase {

class Random {
public:
    explicit Random(std::uint64_t seed) : s_(seed) {}
    std::uint32_t next()
    {
        s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(s_ >> 33);
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }
    template <class T, std::size_t N>
    const T& pick(const T (&a)[N]) { return a[below(int(N))]; }

private:
    std::uint64_t s_;
};

// Words of the texts, as UTF-8: English and German ones, the German with their own letters.
const char* const kWords[] = {"the", "king", "paladins", "city", "gold", "sword", "you", "me", "bandits",
                              "farm", "harbour", "monastery", "dragon", "orcs", "beer", "fish", "guard",
                              "captain", "work", "trouble", "money", "weapon", "armour", "night", "road",
                              "Onar", "mercenaries", "magic", "fire", "water", "old", "new", "quickly",
                              "der", "König", "Söldner", "Straße", "für", "über", "Grüße", "Bürger", "Händler",
                              "Rüstung", "Kräuter", "schön", "weiß", "Ärger", "Öl", "Café", "Mühle", "Schwert"};
// The names characters are shown with (their `name` strings), as UTF-8.
const char* const kShownNames[] = {"Bauer", "Jörgen", "Björn", "Gärtner", "Müller", "Söldner", "Händler", "Bürger",
                                   "Rüdiger", "Gerd", "Jérôme", "Fischer", "Schmied", "Wache"};
const char* const kNames[] = {"Hagen", "Lothar", "Vatras", "Lee", "Onar", "Bennet", "Harad", "Constantino",
                              "Matteo", "Zuris", "Coragon", "Kardif", "Moe", "Halvor", "Ignaz", "Brahim",
                              "Lares", "Cord", "Torlof", "Sekob", "Akil", "Pepe", "Wulfgar", "Andre"};

inline QString sentence(Random& r)
{
    QString s;
    const int n = 4 + r.below(10);
    for (int i = 0; i < n; ++i) {
        if (i)
            s += u' ';
        s += QString::fromUtf8(r.pick(kWords));
    }
    s[0] = s[0].toUpper();
    s += r.below(4) == 0 ? u'?' : u'.';
    return s;
}

// A dialogue file: most have a few topics, every tenth is a long one with hundreds of output
// lines.
inline QString dialogueFile(Random& r, int index)
{
    const QString npc = QString::fromLatin1(r.pick(kNames)) + QString::number(index);
    const QString guild = QStringLiteral("VLK_%1_").arg(400 + index) + npc;
    QString t;
    t += QStringLiteral("// ************************************************************\n"
                        "// \t\t\t  \t\t\t\t   EXIT \n"
                        "// ************************************************************\n"
                        "INSTANCE DIA_%1_EXIT   (C_INFO)\n{\n\tnpc         = %2;\n\tnr          = 999;\n"
                        "\tcondition   = DIA_%1_EXIT_Condition;\n\tinformation = DIA_%1_EXIT_Info;\n"
                        "\tpermanent   = TRUE;\n\tdescription = DIALOG_ENDE;\n};\n"
                        "FUNC INT DIA_%1_EXIT_Condition()\n{\n\treturn TRUE;\n};\n"
                        "FUNC VOID DIA_%1_EXIT_Info()\n{\n\tAI_StopProcessInfos (self);\n};\n")
             .arg(npc, guild);
    const bool longOne = index % 10 == 5;
    const int topics = longOne ? 20 + r.below(16) : 2 + r.below(6);
    for (int k = 0; k < topics; ++k) {
        const QString topic = QStringLiteral("DIA_%1_Topic%2").arg(npc).arg(k);
        t += QStringLiteral("/*\n\tTopic %1 of %2: %3\n*/\n").arg(k).arg(npc, sentence(r));
        t += QStringLiteral("INSTANCE %1 (C_INFO)\n{\n\tnpc\t\t\t = %2;\n\tnr\t\t\t = %3;\n"
                            "\tcondition\t = %1_Condition;\n\tinformation = %1_Info;\n"
                            "\tpermanent\t = FALSE;\n\tdescription = \"%4\";\n};\n"
                            "FUNC INT %1_Condition()\n{\n\tif (Npc_KnowsInfo (other, DIA_%5_Hallo))\n\t{\n"
                            "\t\treturn TRUE;\n\t};\n};\n"
                            "FUNC VOID %1_Info()\n{\n")
                 .arg(topic, guild)
                 .arg(k + 1)
                 .arg(sentence(r), npc);
        const int lines = longOne ? 8 + r.below(14) : 4 + r.below(10);
        for (int i = 0; i < lines; ++i) {
            const bool hero = (i % 2) == 0;
            t += QStringLiteral("\tAI_Output (%1, %2, \"%3_%4_%5\"); //%6\n")
                     .arg(hero ? "other" : "self", hero ? "self" : "other", topic, hero ? "15" : "09")
                     .arg(i, 2, 10, QLatin1Char('0'))
                     .arg(sentence(r));
            if (i == lines / 2) {
                t += QStringLiteral("\tif (Npc_HasItems (other, ItMi_Gold) >= %1)\n\t{\n"
                                    "\t\tB_GiveInvItems (other, self, ItMi_Gold, %1);\n"
                                    "\t\tAI_Output (self, other, \"%2_Gold_09_00\"); //%3\n\t}\n\telse\n\t{\n"
                                    "\t\tAI_Output (self, other, \"%2_NoGold_09_00\"); //%4\n\t};\n")
                         .arg(10 + r.below(500))
                         .arg(topic, sentence(r), sentence(r));
            }
        }
        t += QStringLiteral("\tInfo_ClearChoices (%1);\n\tInfo_AddChoice (%1, \"%2\", %1_Back);\n"
                            "\tB_LogEntry (TOPIC_%3, \"%4\");\n};\n")
                 .arg(topic, sentence(r), npc, sentence(r));
    }
    return t;
}

inline QString itemFile(Random& r, int index)
{
    QString t = QStringLiteral("// Items, part %1\n\nconst int Value_Base_%1 = %2;\n\n").arg(index).arg(r.below(100));
    const int items = 8 + r.below(10);
    for (int k = 0; k < items; ++k) {
        const QString name = QStringLiteral("ItFo_Food_%1_%2").arg(index).arg(k);
        t += QStringLiteral("/******************************************************************************************/\n"
                            "INSTANCE %1 (C_Item)\n{\n\tname \t\t\t\t=\t\"%2\";\n\tmainflag \t\t\t=\tITEM_KAT_FOOD;\n"
                            "\tflags \t\t\t\t=\tITEM_MULTI;\n\tvalue \t\t\t\t=\t%3;\n"
                            "\tvisual \t\t\t\t=\t\"%1.3DS\";\n\tmaterial \t\t\t=\tMAT_LEATHER;\n"
                            "\tscemeName\t\t\t=\t\"FOOD\";\n\ton_state[0]\t\t\t=\tUse_%1;\n"
                            "\tdescription\t\t\t= \tname;\n\tTEXT[1]\t\t\t\t= \tNAME_Bonus_HP;\n"
                            "\tCOUNT[1]\t\t\t= \t%4;\n\tTEXT[5]\t\t\t\t= \tNAME_Value;\n\tCOUNT[5]\t\t\t= \t%3;\n};\n"
                            "FUNC VOID Use_%1()\n{\n\tNpc_ChangeAttribute (self, ATR_HITPOINTS, %4);\n};\n\n")
                 .arg(name, QString::fromUtf8(r.pick(kWords)))
                 .arg(r.below(300))
                 .arg(r.below(50));
    }
    return t;
}

inline QString npcFile(Random& r, int index)
{
    const QString id = QString::number(1000 + index);
    const QString name = QStringLiteral("BAU_%1_%2").arg(id, QString::fromLatin1(r.pick(kNames)));
    QString t = QStringLiteral(
                    "instance %1 (Npc_Default)\n{\n\t// ------ NSC ------\n\tname \t\t= \"%2\";\n"
                    "\tguild \t\t= GIL_BAU;\n\tid \t\t\t= %3;\n\tvoice \t\t= %4;\n\tflags       = 0;\n"
                    "\tnpctype\t\t= NPCTYPE_AMBIENT;\n\taivar[AIV_EnemyOverride] = TRUE;\n"
                    "\t// ------ Attribute ------\n\tB_SetAttributesToChapter (self, %5);\n"
                    "\tfight_tactic\t= FAI_HUMAN_NORMAL;\n\tEquipItem\t\t\t(self, ItMw_1h_Bau_Mace);\n"
                    "\tB_CreateAmbientInv \t(self);\n"
                    "\tB_SetNpcVisual \t\t(self, MALE, \"Hum_Head_Bald\", Face_N_Normal%6, BodyTex_N, ITAR_Bau_L);\n"
                    "\tMdl_SetModelFatness\t(self, 1);\n\tMdl_ApplyOverlayMds\t(self, \"Humans_Relaxed.mds\");\n"
                    "\tB_GiveNpcTalents (self);\n\tB_SetFightSkills (self, 30);\n"
                    "\tdaily_routine \t\t= Rtn_Start_%3;\n};\n\n")
                    .arg(name, QString::fromUtf8(r.pick(kShownNames)), id)
                    .arg(r.below(14))
                    .arg(1 + r.below(5))
                    .arg(r.below(80), 2, 10, QLatin1Char('0'));
    const int routines = 2 + r.below(4);
    for (int k = 0; k < routines; ++k) {
        t += QStringLiteral("FUNC VOID Rtn_%1_%2 ()\n{\n").arg(k == 0 ? QStringLiteral("Start") : QStringLiteral("R%1").arg(k), id);
        for (int s = 0; s < 4; ++s)
            t += QStringLiteral("\tTA_Sit_Bench\t\t(%1,00,%2,00,\"NW_FARM_%3\");\n")
                     .arg(s * 6, 2, 10, QLatin1Char('0'))
                     .arg((s * 6 + 6) % 24, 2, 10, QLatin1Char('0'))
                     .arg(r.below(200));
        t += QStringLiteral("};\n");
    }
    return t;
}

inline QString functionFile(Random& r, int index)
{
    QString t = QStringLiteral("// ***************************\n// Functions %1\n// ***************************\n\n").arg(index);
    for (int k = 0; k < 20; ++k)
        t += QStringLiteral("const int\tCONST_%1_%2\t\t= %3;\t// %4\n").arg(index).arg(k).arg(r.below(1000)).arg(sentence(r));
    for (int k = 0; k < 10; ++k)
        t += QStringLiteral("var int\t\tVar_%1_%2;\nvar string\tVarS_%1_%2[%3];\n").arg(index).arg(k).arg(1 + r.below(8));
    const int funcs = 6 + r.below(8);
    for (int k = 0; k < funcs; ++k) {
        t += QStringLiteral("\n/*\n * %1\n * %2\n */\nfunc int B_Func_%3_%4 (var C_NPC slf, var int value)\n{\n"
                            "\tvar int result;\n\tresult = 0;\n"
                            "\tif (slf.attribute[ATR_HITPOINTS] <= 0) || (value == %5)\n\t{\n\t\treturn FALSE;\n\t}\n"
                            "\telse if (Npc_IsPlayer (slf))\n\t{\n\t\tresult = value * 2;\n\t}\n"
                            "\telse\n\t{\n\t\tresult = value + Hlp_Random (%6);\n\t};\n"
                            "\tPrintScreen (\"Value: \", -1, -1, FONT_Screen, 2);\n\treturn result;\n};\n")
                 .arg(sentence(r), sentence(r))
                 .arg(index)
                 .arg(k)
                 .arg(r.below(100))
                 .arg(1 + r.below(100));
    }
    return t;
}

// How a file of the base lies on disk: CR LF line ends, and the ANSI code page but for a few
// files in UTF-8 with a byte-order mark.
inline bool isUtf8WithMark(int index)
{
    return index % 150 == 77;
}

// The bytes on disk of file `index` of the base whose text (with LF line ends) is `text`.
inline QByteArray scriptFileBytes(int index, const QString& text)
{
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    if (isUtf8WithMark(index))
        return QByteArray("\xEF\xBB\xBF") + crlf.toUtf8();
    // The letters of the texts lie in the range where windows-1252 and Latin-1 agree.
    QStringEncoder ansi(QStringEncoder::Latin1);
    return ansi(crlf);
}

struct ScriptBase {
    QStringList texts;  // as read from the files: with CR LF line ends
    QStringList relPaths;
    QList<QByteArray> files;  // the bytes on disk
    qint64 bytes = 0;         // size on disk of all files
};

inline const ScriptBase& scriptBase()
{
    static const ScriptBase base = [] {
        ScriptBase b;
        Random r(1750);
        auto add = [&](const QString& rel, const QString& text) {
            const int index = int(b.texts.size());
            QByteArray bytes = scriptFileBytes(index, text);
            b.bytes += bytes.size();
            b.relPaths << rel;
            b.texts << QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            b.files << std::move(bytes);
        };
        for (int i = 0; i < 800; ++i)
            add(QStringLiteral("Content/Story/Dialoge/DIA_%1.d").arg(i), dialogueFile(r, i));
        for (int i = 0; i < 200; ++i)
            add(QStringLiteral("Content/Items/IT_%1.d").arg(i), itemFile(r, i));
        for (int i = 0; i < 600; ++i)
            add(QStringLiteral("Content/Story/NPC/NPC_%1.d").arg(i), npcFile(r, i));
        for (int i = 0; i < 150; ++i)
            add(QStringLiteral("Content/AI/Func_%1.d").arg(i), functionFile(r, i));
        return b;
    }();
    return base;
}

// Writes the base below `root`, each file as it lies on disk; false when a file cannot be
// written.
inline bool writeScriptBase(const QString& root)
{
    const ScriptBase& b = scriptBase();
    for (qsizetype i = 0; i < b.texts.size(); ++i) {
        const QString path = root + u'/' + b.relPaths.at(i);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(b.files.at(i)) != b.files.at(i).size())
            return false;
    }
    return true;
}

}  // namespace scriptbase
