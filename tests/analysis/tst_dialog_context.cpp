/*
 * Tests the dialog context: the defaults from `SetInitialDialog`, and `ScanForDialog` reading the
 * NPC and the two voice numbers from script text. It also tests the helpers that cut numbers and
 * names from identifiers, the caption, and the round trip between settings-window edits and a
 * `TDialog`. The voice comes from the next-to-last "_" segment of the output name in the first
 * fitting AI_Output call: (self, other) sets the NPC voice, (other, self) the hero voice. Example:
 * "DIA_Foo_Hello_13_01" said by self gives NPC voice 13.
 */
#include "analysis/dialog_context.h"

#include <QtTest>

using namespace vx;

class TstDialogContext : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void scan_data();
    void scan();
    void scanChangesOnlyWhatItFinds();
    void secondNumber_data();
    void secondNumber();
    void npcName_data();
    void npcName();
    void caption();
    void settingsWindowSet_data();
    void settingsWindowSet();
    void voiceKeys();
};

void TstDialogContext::defaults()
{
    TDialog d;
    d.NPC = QStringLiteral("x");
    d.NPCVoice = 3;
    // All four fields are overwritten: NPC "x" and voice 3 become the defaults.
    SetInitialDialog(d);
    QCOMPARE(d.NPC, QStringLiteral("NPC_901_Atmus"));
    QCOMPARE(d.NPCName, QStringLiteral("Atmus"));
    QCOMPARE(int(d.NPCVoice), 12);
    QCOMPARE(int(d.HeroVoice), 15);
}

void TstDialogContext::scan_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("npc");
    QTest::addColumn<QString>("npcName");
    QTest::addColumn<int>("npcVoice");
    QTest::addColumn<int>("heroVoice");

    const QString two = QStringLiteral(
        "instance DIA_Foo_Hello (C_INFO)\n{\n\tnpc = NPC_5_Foo ;\n};\n"
        "func void DIA_Foo_Hello_Info()\n{\n"
        "\tAI_Output(other,self,\"DIA_Foo_Hello_15_00\"); //Hello.\n"
        "\tAI_Output(self,other,\"DIA_Foo_Hello_13_01\"); //Hi.\n};\n");
    // The NPC name is what follows the last "_" of "NPC_5_Foo".
    QTest::newRow("example") << two << "NPC_5_Foo" << "Foo" << 13 << 15;
    QTest::newRow("no spaces, tabs and breaks removed")
        << "npc=\tVLK_4711_\r\nFisher;" << "VLK_4711_Fisher" << "Fisher" << 12 << 15;
    QTest::newRow("upper-case NPC is not the word")
        << "NPC = NPC_5_Foo;" << "NPC_901_Atmus" << "Atmus" << 12 << 15;
    QTest::newRow("npc inside a longer word")
        << "mynpc = X_1_Y; npc_x = A_2_B;" << "NPC_901_Atmus" << "Atmus" << 12 << 15;
    QTest::newRow("first npc even in a comment")
        << "// npc = Old_1_Man;\nnpc = New_2_Guy;" << "Old_1_Man" << "Man" << 12 << 15;
    QTest::newRow("npc without = and ;") << "npc is here" << "NPC_901_Atmus" << "Atmus" << 12 << 15;
    // An empty value is stored as it is, not replaced by the default.
    QTest::newRow("empty npc value") << "npc = ;" << "" << "" << 12 << 15;
    QTest::newRow("npc without _") << "npc = Diego;" << "Diego" << "Diego" << 12 << 15;
    // The game's own scripts write the call with blanks after the name and the commas.
    QTest::newRow("game form: blanks after name and commas")
        << "\tAI_Output (self, other, \"DIA_X_Hi_08_01\"); //Hi.\n\tAI_Output (other, self, \"DIA_X_Hi_15_00\");"
        << "NPC_901_Atmus" << "Atmus" << 8 << 15;
    QTest::newRow("hero line in game form")
        << "AI_Output (other, self, \"DIA_X_Hi_03_00\"); AI_Output (self, other, \"DIA_X_Hi_11_01\");"
        << "NPC_901_Atmus" << "Atmus" << 11 << 3;
    QTest::newRow("space before parenthesis")
        << "AI_Output (self,other,\"A_B_13_01\"); AI_Output (other,self,\"A_B_3_00\");"
        << "NPC_901_Atmus" << "Atmus" << 13 << 3;
    QTest::newRow("tabs and a line break between the tokens")
        << "AI_Output\t(\tself ,\r\n other,\"A_B_13_01\");" << "NPC_901_Atmus" << "Atmus" << 13 << 15;
    QTest::newRow("a call of other arguments is passed over")
        << "AI_Output (self, hero, \"A_B_5_01\"); AI_Output (self, other, \"A_B_6_01\");"
        << "NPC_901_Atmus" << "Atmus" << 6 << 15;
    QTest::newRow("no call without its parenthesis")
        << "AI_Output self, other, \"A_B_5_01\";" << "NPC_901_Atmus" << "Atmus" << 12 << 15;
    QTest::newRow("letter case of the call ignored")
        << "ai_output(SELF,OTHER,\"A_B_7_01\"); Ai_Output(Other,Self,\"A_B_3_00\");"
        << "NPC_901_Atmus" << "Atmus" << 7 << 3;
    QTest::newRow("first call wins")
        << "AI_Output(self,other,\"A_B_7_01\"); AI_Output(self,other,\"A_B_9_01\");"
        << "NPC_901_Atmus" << "Atmus" << 7 << 15;
    QTest::newRow("fewer than two _ gives 0")
        << "AI_Output(self,other,\"Hello_01\");" << "NPC_901_Atmus" << "Atmus" << 0 << 15;
    QTest::newRow("segment not a number keeps default")
        << "AI_Output(self,other,\"A_B_xx_01\"); AI_Output(other,self,\"A_B_x1_00\");"
        << "NPC_901_Atmus" << "Atmus" << 12 << 15;
    QTest::newRow("voice above 255 keeps default, no wrap")
        << "AI_Output(self,other,\"A_B_300_01\"); AI_Output(other,self,\"A_B_256_00\");"
        << "NPC_901_Atmus" << "Atmus" << 12 << 15;
    QTest::newRow("voice 255 is kept")
        << "AI_Output(self,other,\"A_B_255_01\");" << "NPC_901_Atmus" << "Atmus" << 255 << 15;
    QTest::newRow("negative voice keeps default")
        << "AI_Output(self,other,\"A_B_-5_01\");" << "NPC_901_Atmus" << "Atmus" << 12 << 15;
    // The remaining rows show that an empty name or an unclosed string leaves the voices as they
    // were.
    QTest::newRow("empty output name leaves voice")
        << "AI_Output(self,other,\"\");" << "NPC_901_Atmus" << "Atmus" << 12 << 15;
    QTest::newRow("single quote only") << "AI_Output(self,other,\"A_B_7_01" << "NPC_901_Atmus" << "Atmus" << 12 << 15;
}

void TstDialogContext::scan()
{
    QFETCH(QString, script);
    QFETCH(QString, npc);
    QFETCH(QString, npcName);
    QFETCH(int, npcVoice);
    QFETCH(int, heroVoice);

    TDialog d;
    SetInitialDialog(d);
    ScanForDialog(d, script);
    QCOMPARE(d.NPC, npc);
    QCOMPARE(d.NPCName, npcName);
    QCOMPARE(int(d.NPCVoice), npcVoice);
    QCOMPARE(int(d.HeroVoice), heroVoice);
}

void TstDialogContext::scanChangesOnlyWhatItFinds()
{
    // Fields in order: NPC, NPCName, NPCVoice, HeroVoice.
    TDialog d{QStringLiteral("Mine_1_Own"), QStringLiteral("Own"), 40, 41};
    ScanForDialog(d, QStringLiteral("nothing to see here"));
    QCOMPARE(d, (TDialog{QStringLiteral("Mine_1_Own"), QStringLiteral("Own"), 40, 41}));
    ScanForDialog(d, QStringLiteral("AI_Output(other,self,\"A_B_9_01\");"));
    // Only the hero voice changes, to 9; without a self/other call the NPC voice 40 stays.
    QCOMPARE(d, (TDialog{QStringLiteral("Mine_1_Own"), QStringLiteral("Own"), 40, 9}));
}

void TstDialogContext::secondNumber_data()
{
    QTest::addColumn<QString>("str");
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("result");
    QTest::newRow("last two segments 12 and 01") << "DIA_Foo_12_01" << 15 << 12;
    QTest::newRow("no _") << "Hello" << 15 << 0;
    QTest::newRow("one _") << "Foo_12" << 15 << 0;
    // The segments are counted from the end, so a leading "_" does not matter.
    QTest::newRow("leading _") << "_12_01" << 15 << 12;
    // An empty, non-numeric or too large segment returns the given default; zero is accepted.
    QTest::newRow("empty segment") << "A__01" << 15 << 15;
    QTest::newRow("letters") << "A_1x_01" << 15 << 15;
    QTest::newRow("too large") << "A_1000_01" << 12 << 12;
    QTest::newRow("zero") << "A_0_01" << 12 << 0;
}

void TstDialogContext::secondNumber()
{
    QFETCH(QString, str);
    QFETCH(int, def);
    QFETCH(int, result);
    QCOMPARE(GetSecondNumber(str, def), result);
}

void TstDialogContext::npcName_data()
{
    QTest::addColumn<QString>("npc");
    QTest::addColumn<QString>("name");
    QTest::newRow("usual") << "BAU_900_Onar" << "Onar";
    QTest::newRow("no _") << "Diego" << "Diego";
    // A name ending in "_" gives an empty name.
    QTest::newRow("ends in _") << "VLK_1_" << "";
    QTest::newRow("empty") << "" << "";
}

void TstDialogContext::npcName()
{
    QFETCH(QString, npc);
    QFETCH(QString, name);
    QCOMPARE(GetNpcName(npc), name);
}

void TstDialogContext::caption()
{
    const TDialog d{QStringLiteral("NPC_5_Foo"), QStringLiteral("Foo"), 13, 15};
    // Each label is followed by ": " and its value, and the parts are joined by "  |  ".
    QCOMPARE(DialogCaption(d, {QStringLiteral("NPC"), QStringLiteral("Name"), QStringLiteral("Voice"),
                               QStringLiteral("Hero voice")}),
             QStringLiteral("NPC: NPC_5_Foo  |  Name: Foo  |  Voice: 13  |  Hero voice: 15"));
}

void TstDialogContext::settingsWindowSet_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("editsAfter");
    QTest::addColumn<int>("npcVoice");
    QTest::addColumn<int>("heroVoice");

    // Voices from 0 to 100 are kept as entered.
    QTest::newRow("kept") << QStringList{"A_1_B", "B", "0", "100"} << QStringList{"A_1_B", "B", "0", "100"} << 0 << 100;
    // Empty fields are filled from the defaults, both in the returned `TDialog` and in the edits
    // themselves, which `ApplyDialogEdits` rewrites.
    QTest::newRow("cleared")
        << QStringList{"", "", "", "15"} << QStringList{"NPC_901_Atmus", "Atmus", "12", "15"} << 12 << 15;
    QTest::newRow("above 100")
        << QStringList{"A", "B", "101", "250"} << QStringList{"A", "B", "12", "15"} << 12 << 15;
    // Only plain digits count as a number: "1e3" and " 7" are treated as empty and take the
    // defaults.
    QTest::newRow("pasted text is treated as empty")
        << QStringList{"A", "B", "1e3", " 7"} << QStringList{"A", "B", "12", "15"} << 12 << 15;
    // A negative voice takes the default; the other voice is still kept.
    QTest::newRow("negative") << QStringList{"A", "B", "-1", "3"} << QStringList{"A", "B", "12", "3"} << 12 << 3;
}

void TstDialogContext::settingsWindowSet()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, editsAfter);
    QFETCH(int, npcVoice);
    QFETCH(int, heroVoice);

    DialogEdits e{edits[0], edits[1], edits[2], edits[3]};
    const TDialog d = ApplyDialogEdits(e);
    QCOMPARE(e, (DialogEdits{editsAfter[0], editsAfter[1], editsAfter[2], editsAfter[3]}));
    QCOMPARE(d.NPC, editsAfter[0]);
    QCOMPARE(d.NPCName, editsAfter[1]);
    QCOMPARE(int(d.NPCVoice), npcVoice);
    QCOMPARE(int(d.HeroVoice), heroVoice);

    // Clear then Set gives the program's defaults.
    DialogEdits cleared = ClearedDialogEdits();
    TDialog def;
    SetInitialDialog(def);
    // Cleared edits applied give exactly the values `SetInitialDialog` sets.
    QCOMPARE(ApplyDialogEdits(cleared), def);
    QCOMPARE(DialogToEdits(def), (DialogEdits{"NPC_901_Atmus", "Atmus", "12", "15"}));
}

void TstDialogContext::voiceKeys()
{
    for (char c = '0'; c <= '9'; ++c)
        QVERIFY(IsVoiceKeyAccepted(QLatin1Char(c)));
    // Besides digits, control codes 8 (backspace) and 9 (tab) are accepted; letters, "-" and
    // blanks are not.
    QVERIFY(IsVoiceKeyAccepted(QChar(8)));
    QVERIFY(IsVoiceKeyAccepted(QChar(9)));
    QVERIFY(!IsVoiceKeyAccepted(QLatin1Char('a')));
    QVERIFY(!IsVoiceKeyAccepted(QLatin1Char('-')));
    QVERIFY(!IsVoiceKeyAccepted(QLatin1Char(' ')));
}

QTEST_GUILESS_MAIN(TstDialogContext)
#include "tst_dialog_context.moc"
