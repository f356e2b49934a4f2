/*
 * Holds the fixed lists that NPC looks are drawn or picked from (faces per gender and skin kind,
 * heads, armors, walking styles, body textures) and maps between skin kinds, body texture names
 * and the body picker's items. Skin kind is used as an index into the body texture arrays and the
 * preview letters, so their order is tied to the skin kind numbering. The Get functions draw one
 * entry with a RandomSource. The preview functions build picture paths under the program folder
 * and fall back to a -1 picture per kind and gender.
 */
#include "generators/npc/npc_looks.h"

#include "platform/random_source.h"

#include <QFileInfo>

namespace vx {

namespace {

// Reads each literal as UTF-8, because one face name carries escaped UTF-8 bytes.
QStringList list(std::initializer_list<const char*> names)
{
    QStringList l;
    l.reserve(qsizetype(names.size()));
    for (const char* n : names)
        l.append(QString::fromUtf8(n));
    return l;
}

// A shared empty list, so lookups of unknown kinds can still return a reference that stays valid.
const QStringList& empty()
{
    static const QStringList l;
    return l;
}

// Each list is built on its first call and kept for the run, so the references handed out stay
// valid.
const QStringList& facesMaleB()
{
    static const QStringList l = list(
        {"Face_B_Cavalorn", "Face_B_CorAngar", "Face_B_Gorn", "Face_B_Normal01", "Face_B_Normal_Kharim",
         "Face_B_Normal_Kirgo", "Face_B_Normal_Orik", "Face_B_Normal_Sharky", "Face_B_Saturas", "Face_B_Thorus",
         "Face_B_ToughBald", "Face_B_Tough_Pacho", "Face_B_Tough_Silas"});
    return l;
}

const QStringList& facesMaleL()
{
    static const QStringList l = list(
        {"Face_L_Diego", "Face_L_Ian", "Face_L_Jackal", "Face_L_NormalBart01", "Face_L_NormalBart02",
         "Face_L_NormalBart_Rufus", "Face_L_Normal_GorNaBar", "Face_L_Ratford", "Face_L_Scatty", "Face_L_Tough01",
         "Face_L_Tough02", "Face_L_ToughBald01", "Face_L_ToughBart_Quentin", "Face_L_Tough_Santino"});
    return l;
}

const QStringList& facesMaleN()
{
    static const QStringList l = list(
        {"Face_N_Bartholo", "Face_N_Bloodwyn", "Face_N_Bullit", "Face_N_Cipher_neu", "Face_N_CoolPock",
         "Face_N_Corristo", "Face_N_Drax", "Face_N_Fingers", "Face_N_Fortuno", "Face_N_Gomez",
         "Face_N_Homer", "Face_N_Horatio", "Face_N_ImportantGrey", "Face_N_ImportantOld", "Face_N_Important_Arto",
         "Face_N_Lares", "Face_N_Lee", "Face_N_Lefty", "Face_N_MadPsi", "Face_N_Milten",
         "Face_N_Mordrag", "Face_N_Mud", "Face_N_Normal01", "Face_N_Normal02", "Face_N_Normal03",
         "Face_N_Normal04", "Face_N_Normal05", "Face_N_Normal06", "Face_N_Normal07", "Face_N_Normal08",
         "Face_N_Normal14", "Face_N_Normal16", "Face_N_Normal17", "Face_N_Normal18", "Face_N_Normal19",
         "Face_N_Normal20", "Face_N_NormalBart01", "Face_N_NormalBart02", "Face_N_NormalBart03", "Face_N_NormalBart04",
         "Face_N_NormalBart05", "Face_N_NormalBart06", "Face_N_NormalBart08", "Face_N_NormalBart09",
         "Face_N_NormalBart10", "Face_N_NormalBart11", "Face_N_NormalBart12", "Face_N_NormalBart16",
         "Face_N_NormalBart17", "Face_N_NormalBart20", "Face_N_NormalBart21", "Face_N_NormalBart22",
         "Face_N_NormalBart_Dexter", "Face_N_NormalBart_Dusty", "Face_N_NormalBart_Graham", "Face_N_NormalBart_Grim",
         "Face_N_NormalBart_Huno", "Face_N_NormalBart_Senyan", "Face_N_NormalBart_Swiney", "Face_N_Normal_Blade",
         "Face_N_Normal_Cord", "Face_N_Normal_Erpresser", "Face_N_Normal_Olli_Kahn", "Face_N_Normal_Sly",
         "Face_N_Normal_Spassvogel", "Face_N_Normal_Stone", "Face_N_OldBald_Jeremiah", "Face_N_Pirat01",
         "Face_N_Player", "Face_N_Raven", "Face_N_Ricelord", "Face_N_Richter", "Face_N_Scar", "Face_N_Snaf",
         "Face_N_Torlof", "Face_N_ToughBart01", "Face_N_Tough_Lee_\xC3\xA4hnlich", "Face_N_Tough_Okyl",
         "Face_N_Tough_Skip", "Face_N_Weak04", "Face_N_Weak05", "Face_N_Weak12", "Face_N_Weak_Asghan",
         "Face_N_Weak_BaalNetbek", "Face_N_Weak_Cipher_alt", "Face_N_Weak_Herek", "Face_N_Weak_Markus_Kark",
         "Face_N_Weak_Orry", "Face_N_Weak_Ulbert", "Face_N_Whistler", "Face_N_Wolf", "Face_N_Xardas",
         "Face_N_YBerion", "Face_N_ZombieMud"});
    return l;
}

const QStringList& facesMaleP()
{
    static const QStringList l = list(
        {"Face_P_Gilbert", "Face_P_Greg", "Face_P_Lester", "Face_P_Normal01", "Face_P_Normal02", "Face_P_Normal03",
         "Face_P_NormalBald", "Face_P_NormalBart01", "Face_P_NormalBart_Cronos", "Face_P_NormalBart_Nefarius",
         "Face_P_NormalBart_Riordian", "Face_P_Normal_Fletcher", "Face_P_OldMan_Gravo", "Face_P_ToughBald",
         "Face_P_ToughBald_Nek", "Face_P_Tough_Drago", "Face_P_Tough_Rodriguez", "Face_P_Tough_Torrez",
         "Face_P_Weak_Cutter", "Face_P_Weak_Ulf_Wohlers"});
    return l;
}

const QStringList& facesFemaleB()
{
    static const QStringList l = list({"FaceBabe_B_RedLocks", "FaceBabe_B_RedLocks2"});
    return l;
}

const QStringList& facesFemaleL()
{
    static const QStringList l = list({"FaceBabe_L_Charlotte", "FaceBabe_L_Charlotte2"});
    return l;
}

const QStringList& facesFemaleN()
{
    static const QStringList l = list(
        {"FaceBabe_N_Anne", "FaceBabe_N_BauBlonde", "FaceBabe_N_BlackHair", "FaceBabe_N_Blondie",
         "FaceBabe_N_BlondTattoo", "FaceBabe_N_Brown", "FaceBabe_N_GreyCloth", "FaceBabe_N_HairAndCloth",
         "FaceBabe_N_Hure", "FaceBabe_N_Lilo", "FaceBabe_N_MidBauBlonde", "FaceBabe_N_OldBlonde",
         "FaceBabe_N_OldBrown", "FaceBabe_N_PinkHair", "FaceBabe_N_VlkBlonde", "FaceBabe_N_WhiteCloth",
         "FaceBabe_N_YoungBlonde"});
    return l;
}

const QStringList& facesFemaleP()
{
    static const QStringList l = list({"FaceBabe_P_MidBlonde"});
    return l;
}

// The gender subfolder of every preview path.
QString genderFolder(bool IsMale) { return IsMale ? QStringLiteral("MA") : QStringLiteral("FE"); }

// Paths are relative to the program folder and end with '/'; an unknown kind gives an empty text.
QString kindFolder(Preview Kind)
{
    switch (Kind) {
    case Preview::Armor: return QStringLiteral("gfx/objects/armor/");
    case Preview::Face: return QStringLiteral("gfx/objects/faces/");
    case Preview::Head: return QStringLiteral("gfx/objects/headmeshes/");
    }
    return {};
}

}  // namespace

const QStringList& WalkingStyles()
{
    static const QStringList l = list({"Humans_Arrogance.mds", "Humans_Mage.mds", "Humans_Relaxed.mds",
                                       "Humans_Tired.mds", "Humans_Militia.mds"});
    return l;
}

// The picker lists differ from the random ones only in the casing of one male head.
const QStringList& HeadsForPicker(bool IsMale)
{
    static const QStringList male = list({"Hum_Head_Bald", "Hum_Head_FatBald", "Hum_Head_Fighter", "Hum_Head_Pony",
                                          "Hum_Head_Psionic", "Hum_Head_Thief"});
    static const QStringList female =
        list({"Hum_Head_Babe", "Hum_Head_Babe1", "Hum_Head_Babe2", "Hum_Head_Babe3", "Hum_Head_Babe4",
              "Hum_Head_Babe5", "Hum_Head_Babe6", "Hum_Head_Babe7", "Hum_Head_Babe8", "Hum_Head_BabeHair"});
    return IsMale ? male : female;
}

const QStringList& HeadsForRandom(bool IsMale)
{
    // The random chooser writes this one head with a small h, as it always has.
    static const QStringList male = list({"Hum_Head_Bald", "Hum_Head_FatBald", "Hum_Head_Fighter", "hum_Head_Pony",
                                          "Hum_Head_Psionic", "Hum_Head_Thief"});
    // Women share the picker's list itself; only the male list differs.
    return IsMale ? male : HeadsForPicker(false);
}

const QStringList& Armors(bool IsMale)
{
    static const QStringList male = list(
        {"ItAr_Barkeeper", "ItAr_BAU_L", "ItAr_BAU_M", "ItAr_BDT_H", "ItAr_BDT_M", "ItAr_Bloodwyn_Addon",
         "ItAr_CorAngar", "ItAr_Dementor", "ItAr_Diego", "ItAr_DJG_Crawler", "ItAr_DJG_H", "ItAr_DJG_L",
         "ItAr_DJG_M", "ItAr_Fake_RANGER", "ItAr_Fell", "ItAr_FireArmor_Addon", "ItAr_Governor", "ItAr_Judge",
         "ItAr_KDF_H", "ItAr_KDF_L", "ItAr_KDW_H", "ItAr_KDW_L_Addon", "ITAR_KDW_N_MOD", "ItAr_Leather_L",
         "ItAr_Lester", "ItAr_MayaZombie_Addon", "ItAr_MIL_L", "ItAr_MIL_M", "ItAr_NOV_L", "ItAr_OldTrousers",
         "ItAr_OreBaron_Addon", "ItAr_PAL_H", "ItAr_PAL_M", "ItAr_PAL_Skel2", "ItAr_PIR_H_Addon",
         "ItAr_PIR_L_Addon", "ItAr_PIR_M_Addon", "ItAr_Prisoner", "ItAr_RANGER_Addon", "ItAr_Raven_Addon",
         "ItAr_SLD_H", "ItAr_SLD_L", "ItAr_SLD_M", "ItAr_Smith", "ItAr_Thorus_Addon", "ItAr_VLK_H", "ItAr_VLK_L",
         "ItAr_VLK_M", "ItAr_Xardas"});
    static const QStringList female = list({"ItAr_BauBabe_L", "ItAr_BauBabe_M", "ItAr_DJG_Babe", "ItAr_VlkBabe_H",
                                            "ItAr_VlkBabe_L", "ItAr_VlkBabe_M"});
    return IsMale ? male : female;
}

// Kind TF has no faces of its own and takes those of N, as does a woman's S; a man's S reaches the
// default and gets the empty list, which SkinKindForGender avoids by turning it into N.
const QStringList& Faces(bool IsMale, int SkinKind)
{
    if (IsMale) {
        switch (SkinKind) {
        case FaceB: return facesMaleB();
        case FaceL: return facesMaleL();
        case FaceN: return facesMaleN();
        case FaceP: return facesMaleP();
        case FaceTF: return facesMaleN();
        default: return empty();
        }
    }
    switch (SkinKind) {
    case FaceB: return facesFemaleB();
    case FaceL: return facesFemaleL();
    case FaceN: return facesFemaleN();
    case FaceP: return facesFemaleP();
    case FaceTF:
    case FaceS: return facesFemaleN();
    default: return empty();
    }
}

// One kind indexes both arrays, so kind 2 gives BodyTex_N or BodyTexBabe_N; the fifth entry
// differs by gender (T or F), and only women have a sixth.
QString BodyTexture(bool IsMale, int SkinKind)
{
    static const char* const male[] = {"BodyTex_B", "BodyTex_L", "BodyTex_N", "BodyTex_P", "BodyTex_T"};
    static const char* const female[] = {"BodyTexBabe_B", "BodyTexBabe_L", "BodyTexBabe_N",
                                         "BodyTexBabe_P", "BodyTexBabe_F", "BodyTexBabe_S"};
    if (SkinKind < 0 || SkinKind >= (IsMale ? SkinKindsMale : SkinKindsFemale))
        return {};
    return QLatin1String(IsMale ? male[SkinKind] : female[SkinKind]);
}

// Only the four kinds both genders share; a picker position equals the skin kind.
const QStringList& BodyPickerItems()
{
    static const QStringList l = list({"BodyTex_B", "BodyTex_L", "BodyTex_N", "BodyTex_P"});
    return l;
}

// A picker item becomes the gender's texture of that kind, so BodyTex_L for a woman gives
// BodyTexBabe_L; any other text passes through unchanged.
QString BodyTextureOfPicker(bool IsMale, const QString& PickerText)
{
    const int kind = int(BodyPickerItems().indexOf(PickerText));
    return kind >= 0 ? BodyTexture(IsMale, kind) : PickerText;
}

// Compares case-insensitively against both genders; kinds beyond the male array give an empty male
// texture, which is skipped so it cannot match.
int SkinKindOfBodyTexture(const QString& BodyTex)
{
    for (int kind = 0; kind < SkinKindsFemale; ++kind)
        for (const bool male : {true, false})
            if (!BodyTexture(male, kind).isEmpty() && BodyTex.compare(BodyTexture(male, kind), Qt::CaseInsensitive) == 0)
                return kind;
    return -1;
}

int SkinKindForGender(bool IsMale, int SkinKind)
{
    // A man has no kind S; its faces are those of kind N.
    return IsMale && SkinKind == FaceS ? FaceN : SkinKind;
}

QString BodyTextureForGender(bool IsMale, const QString& BodyTex)
{
    const int kind = SkinKindOfBodyTexture(BodyTex);
    // Texture names not found pass through unchanged; known ones are rebuilt for the gender after
    // SkinKindForGender.
    return kind < 0 ? BodyTex : BodyTexture(IsMale, SkinKindForGender(IsMale, kind));
}

int BodyPickerIndex(const QString& BodyTex)
{
    const int kind = SkinKindOfBodyTexture(BodyTex);
    // Kinds past the picker's four items, such as T, F or S, give -1, as does an unknown texture.
    return kind < BodyPickerItems().size() ? kind : -1;
}

QString GetHumanStyle(RandomSource& R) { return WalkingStyles().at(R.next(int(WalkingStyles().size()))); }

QString GetArmor(RandomSource& R, bool IsMale)
{
    const QStringList& l = Armors(IsMale);
    return l.at(R.next(int(l.size())));
}

QString GetHumanHead(RandomSource& R, bool IsMale)
{
    const QStringList& l = HeadsForRandom(IsMale);
    return l.at(R.next(int(l.size())));
}

// A kind without faces gives an empty name rather than drawing from an empty list.
QString GetFace(RandomSource& R, bool IsMale, int SkinKind)
{
    const QStringList& l = Faces(IsMale, SkinKind);
    if (l.isEmpty())
        return {};
    return l.at(qBound(0, R.next(int(l.size())), int(l.size()) - 1));
}

// Face previews add the skin letter: a face of a man, kind 2, position 3 gives
// gfx/objects/faces/MA/N/3.jpg. Kinds beyond P have no letter and give an empty path.
QString PreviewPicture(Preview Kind, bool IsMale, int SkinKind, int Position)
{
    QString path = kindFolder(Kind) + genderFolder(IsMale) + QLatin1Char('/');
    if (Kind == Preview::Face) {
        static const char letters[] = {'B', 'L', 'N', 'P'};
        if (SkinKind < 0 || SkinKind > FaceP)
            return {};
        path += QLatin1Char(letters[SkinKind]);
        path += QLatin1Char('/');
    }
    return path + QString::number(Position) + QStringLiteral(".jpg");
}

// The -1 picture stands in for a kind and gender whenever no picture of their own exists.
QString PreviewFallback(Preview Kind, bool IsMale)
{
    return kindFolder(Kind) + genderFolder(IsMale) + QStringLiteral("/-1.jpg");
}

// A negative position goes straight to the fallback; if neither file exists the result is empty,
// so the caller shows nothing.
QString ResolvePreview(const QString& ProgramFolder, Preview Kind, bool IsMale, int SkinKind, int Position)
{
    if (Position >= 0) {
        const QString own = PreviewPicture(Kind, IsMale, SkinKind, Position);
        if (!own.isEmpty() && QFileInfo(ProgramFolder + own).isFile())
            return ProgramFolder + own;
    }
    const QString fallback = ProgramFolder + PreviewFallback(Kind, IsMale);
    return QFileInfo(fallback).isFile() ? fallback : QString();
}

}  // namespace vx
