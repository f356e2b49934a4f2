/*
 * Checks the NPC look tables and the choosers built on them: the fixed size of each list, exact
 * spellings at chosen positions, and that every identifier is a bare script word. It also checks
 * that each random chooser asks for exactly its list's size and returns the entry at the drawn
 * index, and how body textures and preview picture paths are resolved. The choosers are driven by
 * ScriptedRandomSource, which hands out its queued values in order and records every range asked
 * for, so one test both picks an entry and confirms which list was drawn from. Preview tests build
 * a temporary folder of empty picture files and compare ResolvePreview's path against it.
 */
#include "generators/npc/npc_looks.h"
#include "support/fake_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

// The looks tables (sizes and the spellings scripts depend on), the random choosers and the
// preview pictures with their fallbacks.
class NpcLooksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tablesHaveTheirSizes();
    void spellingsAreKept();
    void identifiersAreScriptWords();
    void choosersDrawFromTheirLists();
    void bodyTexturesBelongToTheGender();
    void previewPicturesAndFallbacks_data();
    void previewPicturesAndFallbacks();
};

void NpcLooksTest::tablesHaveTheirSizes()
{
    QCOMPARE(WalkingStyles().size(), 5);
    QCOMPARE(HeadsForPicker(true).size(), 6);
    QCOMPARE(HeadsForRandom(true).size(), 6);
    QCOMPARE(HeadsForPicker(false).size(), 10);
    QCOMPARE(Armors(true).size(), 49);
    QCOMPARE(Armors(false).size(), 6);
    // Each skin kind of a gender has its own face list; a man has no FaceS faces, so that kind
    // yields an empty list.
    const QList<QPair<int, int>> male{{FaceB, 13}, {FaceL, 14}, {FaceN, 94}, {FaceP, 20}, {FaceTF, 94}, {FaceS, 0}};
    for (const auto& [kind, size] : male)
        QCOMPARE(Faces(true, kind).size(), size);
    // Kind 6 lies past the female kinds and yields an empty list, not the faces of another kind.
    const QList<QPair<int, int>> female{{FaceB, 2}, {FaceL, 2}, {FaceN, 17}, {FaceP, 1}, {FaceTF, 17}, {FaceS, 17}, {6, 0}};
    for (const auto& [kind, size] : female)
        QCOMPARE(Faces(false, kind).size(), size);
    QCOMPARE(BodyPickerItems(), (QStringList{QStringLiteral("BodyTex_B"), QStringLiteral("BodyTex_L"),
                                             QStringLiteral("BodyTex_N"), QStringLiteral("BodyTex_P")}));
    // DefaultMaleArmor and DefaultFemaleArmor are indices into the gender's armour list, pinned
    // here to the entries they must name.
    QCOMPARE(Armors(true).at(DefaultMaleArmor), QStringLiteral("ItAr_MIL_L"));
    QCOMPARE(Armors(false).at(DefaultFemaleArmor), QStringLiteral("ItAr_BauBabe_L"));
    // No list repeats an entry (a repeat would shift every later picture).
    for (const QStringList* l : {&Armors(true), &Armors(false), &Faces(true, FaceN), &Faces(true, FaceP),
                                 &Faces(false, FaceN), &HeadsForPicker(false)})
        QCOMPARE(QSet<QString>(l->begin(), l->end()).size(), l->size());
}

void NpcLooksTest::spellingsAreKept()
{
    // The picker and random head lists spell the head at index 3 with a different first letter;
    // each list keeps its own spelling.
    QCOMPARE(HeadsForPicker(true).at(3), QStringLiteral("Hum_Head_Pony"));
    QCOMPARE(HeadsForRandom(true).at(3), QStringLiteral("hum_Head_Pony"));
    QCOMPARE(Armors(true).at(22), QStringLiteral("ITAR_KDW_N_MOD"));
    QCOMPARE(Faces(true, FaceN).at(76), QStringLiteral("Face_N_Tough_Lee_\u00E4hnlich"));
    QCOMPARE(Faces(true, FaceN).at(62), QStringLiteral("Face_N_Normal_Olli_Kahn"));
    QCOMPARE(Faces(true, FaceN).at(86), QStringLiteral("Face_N_Weak_Markus_Kark"));
    QCOMPARE(Faces(true, FaceP).at(19), QStringLiteral("Face_P_Weak_Ulf_Wohlers"));
    QCOMPARE(Faces(true, FaceN).at(40), QStringLiteral("Face_N_NormalBart05"));
    QCOMPARE(Faces(true, FaceN).last(), QStringLiteral("Face_N_ZombieMud"));
}

void NpcLooksTest::identifiersAreScriptWords()
{
    // Every identifier is a bare word of the script (the walking styles are file names).
    const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_\u00E4]*$"));
    QStringList all = Armors(true) + Armors(false) + HeadsForPicker(true) + HeadsForPicker(false) + BodyPickerItems();
    // The loop runs over the female skin kinds for both genders; a kind a gender lacks gives an
    // empty list and adds nothing.
    for (int k = 0; k < SkinKindsFemale; ++k)
        all += Faces(true, k) + Faces(false, k);
    for (const QString& id : all)
        QVERIFY2(word.match(id).hasMatch(), qPrintable(id));
}

void NpcLooksTest::choosersDrawFromTheirLists()
{
    ScriptedRandomSource R;
    // Each value picks an index of the next list: 4 of 5 walking styles, 48 of 49 male armours, 5
    // of 6 female armours, 3 of 6 random male heads, 9 of 10 female heads, 93 of 94 male FaceTF
    // faces and 0 of the single female FaceP face.
    R.values = {4, 48, 5, 3, 9, 93, 0};
    QCOMPARE(GetHumanStyle(R), QStringLiteral("Humans_Militia.mds"));
    QCOMPARE(GetArmor(R, true), QStringLiteral("ItAr_Xardas"));
    QCOMPARE(GetArmor(R, false), QStringLiteral("ItAr_VlkBabe_M"));
    // The random chooser reads HeadsForRandom, so index 3 gives the lowercase spelling rather than
    // the picker's.
    QCOMPARE(GetHumanHead(R, true), QStringLiteral("hum_Head_Pony"));
    QCOMPARE(GetHumanHead(R, false), QStringLiteral("Hum_Head_BabeHair"));
    QCOMPARE(GetFace(R, true, FaceTF), QStringLiteral("Face_N_ZombieMud"));
    QCOMPARE(GetFace(R, false, FaceP), QStringLiteral("FaceBabe_P_MidBlonde"));
    // The recorded ranges equal the sizes of the lists drawn from, in call order.
    QCOMPARE(R.ranges, (QList<int>{5, 49, 6, 6, 10, 94, 1}));
    // A kind the gender does not use draws nothing and names no face.
    QCOMPARE(GetFace(R, true, FaceS), QString());
    QCOMPARE(R.ranges.size(), 7);
}

void NpcLooksTest::bodyTexturesBelongToTheGender()
{
    // A man has no body texture for kind 5, so the sixth expected entry is empty; a woman has one
    // for each of the six kinds.
    const QStringList male{QStringLiteral("BodyTex_B"), QStringLiteral("BodyTex_L"), QStringLiteral("BodyTex_N"),
                           QStringLiteral("BodyTex_P"), QStringLiteral("BodyTex_T"), QString()};
    const QStringList female{QStringLiteral("BodyTexBabe_B"), QStringLiteral("BodyTexBabe_L"),
                             QStringLiteral("BodyTexBabe_N"), QStringLiteral("BodyTexBabe_P"),
                             QStringLiteral("BodyTexBabe_F"), QStringLiteral("BodyTexBabe_S")};
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(GetBodyTex(true, k), male.at(k));
        QCOMPARE(GetBodyTex(false, k), female.at(k));
    }
    // A negative kind gives an empty name rather than indexing the table.
    QCOMPARE(GetBodyTex(false, -1), QString());
}

void NpcLooksTest::previewPicturesAndFallbacks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("male");
    QTest::addColumn<int>("skin");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");  // relative to the program folder; empty: an empty picture
    const int armor = int(Preview::Armor), face = int(Preview::Face), head = int(Preview::Head);
    // Armour paths carry only the gender folder and the position, with no skin-kind folder.
    QTest::newRow("armour present") << armor << true << 0 << 26 << QStringLiteral("gfx/objects/armor/MA/26.jpg");
    // A position with no picture falls back to -1.jpg in the same gender folder.
    QTest::newRow("armour missing: fallback") << armor << true << 0 << 27 << QStringLiteral("gfx/objects/armor/MA/-1.jpg");
    // Face paths add a folder for the skin kind, here P.
    QTest::newRow("female face P") << face << false << int(FaceP) << 0 << QStringLiteral("gfx/objects/faces/FE/P/0.jpg");
    // The face fallback lies in the gender folder, not the skin-kind folder; N/40.jpg exists only
    // as a directory, so it does not count as a picture.
    QTest::newRow("male face N 40 missing: gender fallback") << face << true << int(FaceN) << 40
                                                             << QStringLiteral("gfx/objects/faces/MA/-1.jpg");
    // A skin kind of -1 names no face folder, so the gender fallback is shown.
    QTest::newRow("no body picked: fallback") << face << true << -1 << 0 << QStringLiteral("gfx/objects/faces/MA/-1.jpg");
    // Position -1 names the fallback picture itself.
    QTest::newRow("no entry: fallback") << head << true << 0 << -1 << QStringLiteral("gfx/objects/headmeshes/MA/-1.jpg");
    // No FE/-1.jpg is created, so a female head without a picture resolves to an empty string.
    QTest::newRow("female head, no fallback") << head << false << 0 << 4 << QString();
    QTest::newRow("female head present") << head << false << 0 << 3 << QStringLiteral("gfx/objects/headmeshes/FE/3.jpg");
}

void NpcLooksTest::previewPicturesAndFallbacks()
{
    QFETCH(int, kind);
    QFETCH(bool, male);
    QFETCH(int, skin);
    QFETCH(int, position);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    // The root ends with a slash because the expected path is formed by plain concatenation with
    // it.
    const QString root = dir.path() + QLatin1Char('/');
    for (const char* f : {"gfx/objects/armor/MA/26.jpg", "gfx/objects/armor/MA/-1.jpg", "gfx/objects/faces/FE/P/0.jpg",
                          "gfx/objects/faces/MA/-1.jpg", "gfx/objects/headmeshes/MA/-1.jpg",
                          "gfx/objects/headmeshes/FE/3.jpg"}) {
        const QString path = root + QLatin1String(f);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Opening for writing creates an empty file; only its existence matters to ResolvePreview.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A folder named like a picture is no picture.
    QDir().mkpath(root + QStringLiteral("gfx/objects/faces/MA/N/40.jpg"));
    const QString got = ResolvePreview(root, Preview(kind), male, skin, position);
    // An empty expected value means ResolvePreview must return a null QString, not the bare root.
    QCOMPARE(got, shown.isEmpty() ? QString() : root + shown);
}

QTEST_MAIN(NpcLooksTest)
#include "tst_npc_looks.moc"
