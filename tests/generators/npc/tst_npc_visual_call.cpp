/*
 * Checks how script text is parsed and written back through three free functions.
 * FindNpcVisualCall finds the first real call, or reports NoCall or WrongArguments. ReadNpcLooks
 * turns that call's arguments into an NpcLooks. RewriteNpcLooks returns one TextEdit, which the
 * tests apply with QString::replace. The found call is passed to both later functions, so the text
 * must stay the same between finding and rewriting. NpcVisualCallLines gives the clipboard text.
 */
#include "generators/npc/npc_visual_call.h"

#include <QTest>

using namespace vx;

// The looks call of an NPC script: what counts as the call, how its arguments are read, and
// that writing back changes the arguments only.
class NpcVisualCallTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readAndWriteBack_data();
    void readAndWriteBack();
    void noRealCall_data();
    void noRealCall();
    void newLooksReplaceWholeArguments();
    void onlyChangedLooksAreWritten();
    void clipboardForms();
};

namespace {

// Builds an NpcLooks from its five values in declaration order, so each row below reads as gender,
// head, face, body texture, armour.
NpcLooks looks(bool male, const char* head, const char* face, const char* body, const char* armor)
{
    return {male, QLatin1String(head), QLatin1String(face), QLatin1String(body), QLatin1String(armor)};
}

}  // namespace

void NpcVisualCallTest::readAndWriteBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<NpcLooks>("looks");
    const NpcLooks fighter = looks(true, "Hum_Head_Fighter", "Face_N_Normal01", "BodyTex_N", "ItAr_MIL_L");
    // The head is quoted in the script but read without its quotes.
    QTest::newRow("the usual call")
        << QStringLiteral("instance X (Npc_Default)\n{\n  B_SetNpcVisual(self, MALE, \"Hum_Head_Fighter\", Face_N_Normal01, "
                          "BodyTex_N, ItAr_MIL_L);\n};\n")
        << fighter;
    // A lower-case name, CRLF breaks and a space before the bracket must all still match.
    QTest::newRow("lower case, spread over lines")
        << QStringLiteral("  b_setnpcvisual (self,MALE,\r\n    \"Hum_Head_Fighter\",\r\n    Face_N_Normal01,\r\n"
                          "    BodyTex_N,\r\n    ItAr_MIL_L);")
        << fighter;
    // A lower-case female reads as not male, and the armour -1 stays the text "-1".
    QTest::newRow("female without armour")
        << QStringLiteral("B_SetNpcVisual(self,female,\"Hum_Head_Babe8\",FaceBabe_N_Anne,BodyTexBabe_N,-1);")
        << looks(false, "Hum_Head_Babe8", "FaceBabe_N_Anne", "BodyTexBabe_N", "-1");
    // Both calls before the real one sit in comments. Inside the real call, the block comment
    // after MALE and the line comment after the face are dropped from the arguments.
    QTest::newRow("comments around the words")
        << QStringLiteral("// B_SetNpcVisual(self, FEMALE, \"x\", a, b, c);\n/* B_SetNpcVisual(other) */\n"
                          "B_SetNpcVisual(self, MALE /*g*/, \"Hum_Head_Bald\" , Face_B_Normal01 // f\n, BodyTex_B, ItAr_Smith);")
        << looks(true, "Hum_Head_Bald", "Face_B_Normal01", "BodyTex_B", "ItAr_Smith");
    // The declaration is skipped, and of the two calls only the first, in instance A, is read.
    QTest::newRow("the declaration is not a call")
        << QStringLiteral("func void B_SetNpcVisual (var C_NPC slf, var int gender, var string headMesh, var int faceTex, "
                          "var int bodyTex, var int armorInstance)\n{\n};\n"
                          "instance A (Npc_Default) { B_SetNpcVisual(self, MALE, \"Hum_Head_Pony\", F1, BodyTex_P, -1); };\n"
                          "instance B (Npc_Default) { B_SetNpcVisual(self, FEMALE, \"Hum_Head_Babe\", F2, BodyTex_L, ItAr_X); };")
        << looks(true, "Hum_Head_Pony", "F1", "BodyTex_P", "-1");
    // An unquoted head is kept as written, and mixed-case Male still counts as male.
    QTest::newRow("head given by a constant")
        << QStringLiteral("B_SetNpcVisual(self, Male, HEADVAR, Face_N_Normal01, BODYTEX_N, ItAr_MIL_L);")
        << looks(true, "HEADVAR", "Face_N_Normal01", "BODYTEX_N", "ItAr_MIL_L");
    // The name inside the Print string is not a call; the call on the next line is.
    QTest::newRow("a string holding the name")
        << QStringLiteral("Print(\"B_SetNpcVisual(self,FEMALE,\");\nB_SetNpcVisual(self, MALE, \"H\", F, B, A);")
        << looks(true, "H", "F", "B", "A");
}

void NpcVisualCallTest::readAndWriteBack()
{
    QFETCH(QString, text);
    QFETCH(NpcLooks, looks);
    const NpcVisualCall call = FindNpcVisualCall(text);
    QVERIFY(call.ok());
    QCOMPARE(ReadNpcLooks(text, call), looks);
    // Written back unchanged, the text stays byte for byte the same.
    const TextEdit edit = RewriteNpcLooks(text, call, looks, looks);
    QString after = text;
    // Applies the edit as an editor would: Length characters at Start are replaced by Text.
    after.replace(edit.Start, edit.Length, edit.Text);
    QCOMPARE(after, text);
}

void NpcVisualCallTest::noRealCall_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fault");
    // Empty text finds nothing and reports NoCall, not WrongArguments.
    QTest::newRow("empty") << QString() << int(NpcVisualCall::NoCall);
    QTest::newRow("only in comments and strings")
        << QStringLiteral("// B_SetNpcVisual(self, MALE, \"h\", f, b, a);\n/* B_SetNpcVisual(self, MALE, \"h\", f, b, a); */\n"
                          "var string s = \"B_SetNpcVisual(self, MALE, h, f, b, a)\";")
        << int(NpcVisualCall::NoCall);
    // Neither the bare variable nor B_SetNpcVisualX counts: the name must stand whole and be
    // followed by a bracket.
    QTest::newRow("name without a bracket") << QStringLiteral("var int B_SetNpcVisual; B_SetNpcVisualX(self);")
                                            << int(NpcVisualCall::NoCall);
    // An upper-case FUNC declaration is skipped like a lower-case one, leaving no call.
    QTest::newRow("only the declaration") << QStringLiteral("FUNC VOID b_setnpcvisual (var C_NPC slf) {};")
                                          << int(NpcVisualCall::NoCall);
    QTest::newRow("five arguments") << QStringLiteral("B_SetNpcVisual(self, MALE, \"h\", f, b);")
                                    << int(NpcVisualCall::WrongArguments);
    QTest::newRow("not closed") << QStringLiteral("B_SetNpcVisual(self, MALE, \"h\", f, b, a")
                                << int(NpcVisualCall::WrongArguments);
    // There are five arguments. Counting the comma inside "h,x" would make six and let the call
    // pass.
    QTest::newRow("a comma in a string is no separator")
        << QStringLiteral("B_SetNpcVisual(self, MALE, \"h,x\", f, b);") << int(NpcVisualCall::WrongArguments);
}

void NpcVisualCallTest::noRealCall()
{
    QFETCH(QString, text);
    QFETCH(int, fault);
    const NpcVisualCall call = FindNpcVisualCall(text);
    QCOMPARE(int(call.Error), fault);
    // Whatever the fault, the rewrite returns an edit with empty Text.
    QVERIFY(RewriteNpcLooks(text, call, NpcLooks{}, NpcLooks{}).Text.isEmpty());
}

void NpcVisualCallTest::newLooksReplaceWholeArguments()
{
    const QString text = QStringLiteral("  B_SetNpcVisual (self, MALE,  \"Hum_Head_Fighter\" , Face_N_Normal01,BodyTex_N, "
                                        "ItAr_MIL_L ); // keep\n  B_SetNpcVisual(self, MALE, \"Second\", F, B, A);");
    const NpcVisualCall call = FindNpcVisualCall(text);
    // Every new value differs from what ReadNpcLooks gives, so all five arguments are rewritten.
    const TextEdit edit = RewriteNpcLooks(text, call, looks(false, "Hum_Head_Babe8", "FaceBabe_L_Charlotte", "BodyTexBabe_L",
                                                             "-1"),
                                          ReadNpcLooks(text, call));
    QString after = text;
    after.replace(edit.Start, edit.Length, edit.Text);
    // Spacing around the arguments, self, the trailing comment and the second call stay as they
    // were. The new head comes back quoted.
    QCOMPARE(after, QStringLiteral("  B_SetNpcVisual (self, FEMALE,  \"Hum_Head_Babe8\" , FaceBabe_L_Charlotte,BodyTexBabe_L, "
                                   "-1 ); // keep\n  B_SetNpcVisual(self, MALE, \"Second\", F, B, A);"));
    // The edit covers the arguments only: one range for one undo step.
    QCOMPARE(text.mid(edit.Start, 4), QStringLiteral("MALE"));
    // The range stops before the space and bracket after the armour, so that padding is kept.
    QCOMPARE(text.mid(edit.Start + edit.Length, 2), QStringLiteral(" )"));
}

void NpcVisualCallTest::onlyChangedLooksAreWritten()
{
    const QString text = QStringLiteral("B_SetNpcVisual(self, Male, HEADVAR, Face_N_Normal01, BODYTEX_N, ItAr_MIL_L);");
    const NpcVisualCall call = FindNpcVisualCall(text);
    const NpcLooks read = ReadNpcLooks(text, call);
    // Applies the edit for looks l, compared against before, to a copy of text.
    const auto written = [&](const NpcLooks& l, const NpcLooks& before) {
        const TextEdit edit = RewriteNpcLooks(text, call, l, before);
        return QString(text).replace(edit.Start, edit.Length, edit.Text);
    };
    // As the pickers show the call: the body picker holds BodyTex_N for BODYTEX_N.
    NpcLooks shown = read;
    shown.BodyTex = QStringLiteral("BodyTex_N");
    // Nothing differs from before, so BODYTEX_N stays even though the picker shows BodyTex_N.
    QCOMPARE(written(shown, shown), text);

    NpcLooks face = shown;
    // Only the face argument is replaced, and its non-ASCII letter goes in unchanged.
    face.Face = QStringLiteral("Face_N_Tough_Lee_\u00E4hnlich");
    QCOMPARE(written(face, shown),
             QStringLiteral("B_SetNpcVisual(self, Male, HEADVAR, Face_N_Tough_Lee_\u00E4hnlich, BODYTEX_N, ItAr_MIL_L);"));

    NpcLooks head = shown;
    head.Head = QStringLiteral("Hum_Head_Bald");
    // A changed head replaces the constant HEADVAR with a quoted string.
    QCOMPARE(written(head, shown),
             QStringLiteral("B_SetNpcVisual(self, Male, \"Hum_Head_Bald\", Face_N_Normal01, BODYTEX_N, ItAr_MIL_L);"));

    // A woman now: the gender and the body texture of her gender change, the rest stays.
    NpcLooks woman = shown;
    woman.Male = false;
    woman.BodyTex = QStringLiteral("BodyTexBabe_N");
    // The gender is written as FEMALE in capitals, although the call spelled Male.
    QCOMPARE(written(woman, shown),
             QStringLiteral("B_SetNpcVisual(self, FEMALE, HEADVAR, Face_N_Normal01, BodyTexBabe_N, ItAr_MIL_L);"));

    // Without looks of its own to compare with, the call's values count.
    QCOMPARE(written(read, read), text);
    // Compared with the call's own values, BodyTex_N differs from BODYTEX_N, so the body argument
    // is written.
    QCOMPARE(written(shown, read),
             QStringLiteral("B_SetNpcVisual(self, Male, HEADVAR, Face_N_Normal01, BodyTex_N, ItAr_MIL_L);"));
}

void NpcVisualCallTest::clipboardForms()
{
    const NpcLooks l = looks(true, "Hum_Head_Fighter", "Face_N_Normal01", "BodyTex_N", "ItAr_MIL_L");
    // The one-line form has no spaces after the commas.
    QCOMPARE(NpcVisualCallLines(l, true),
             QStringList{QStringLiteral("B_SetNpcVisual(self,MALE,\"Hum_Head_Fighter\",Face_N_Normal01,BodyTex_N,ItAr_MIL_L);")});
    // The five-line form breaks after the gender and after each later argument, keeps each comma
    // on its own line and ends with );.
    QCOMPARE(NpcVisualCallLines(l, false),
             (QStringList{QStringLiteral("B_SetNpcVisual(self,MALE,"), QStringLiteral("\"Hum_Head_Fighter\","),
                          QStringLiteral("Face_N_Normal01,"), QStringLiteral("BodyTex_N,"), QStringLiteral("ItAr_MIL_L);")}));
}

QTEST_APPLESS_MAIN(NpcVisualCallTest)
#include "tst_npc_visual_call.moc"
