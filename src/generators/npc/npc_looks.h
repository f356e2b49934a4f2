#pragma once
// The game's identifiers that decide how a human NPC looks (walking style, head mesh, face
// texture, body texture, armour), the random choosers of the NPC generator and the paths of
// the preview pictures of the pickers. Every identifier is written into scripts exactly as
// listed here, letter case included.

#include <QString>
#include <QStringList>

namespace vx {

class RandomSource;

// Skin kinds: they select a body texture and a face list. Male NPCs use 0..4, female 0..5.
constexpr int FaceB = 0;
constexpr int FaceL = 1;
constexpr int FaceN = 2;
constexpr int FaceP = 3;
constexpr int FaceTF = 4;
constexpr int FaceS = 5;
constexpr int SkinKindsMale = 5;
constexpr int SkinKindsFemale = 6;

const QStringList& WalkingStyles();               // 5
const QStringList& HeadsForPicker(bool IsMale);   // 6 male (Hum_Head_Pony), 10 female
const QStringList& HeadsForRandom(bool IsMale);   // as the picker, but male position 3 is hum_Head_Pony
const QStringList& Armors(bool IsMale);           // 49 male, 6 female
// The face list of a gender and skin kind; empty for a kind the gender does not use.
const QStringList& Faces(bool IsMale, int SkinKind);
// The body texture of a gender and skin kind; empty for a kind the gender does not use.
QString BodyTexture(bool IsMale, int SkinKind);
// The items of the body pickers: BodyTex_B, BodyTex_L, BodyTex_N, BodyTex_P (index = skin kind).
const QStringList& BodyPickerItems();
// The body texture a body picker's text stands for: an item names a skin kind, and the
// texture is that kind's of the NPC's gender (BodyTex_N gives BodyTexBabe_N for a woman);
// any other text is used as it stands.
QString BodyTextureOfPicker(bool IsMale, const QString& PickerText);
// The picker item of a body texture of either gender, in any letter case (BodyTexBabe_L and
// BODYTEX_L give 1); -1 for a texture the picker does not offer.
int BodyPickerIndex(const QString& BodyTex);
// The skin kind of a body texture of either gender, in any letter case (BodyTex_T and
// BodyTexBabe_F give 4, BodyTexBabe_S 5); -1 for any other text.
int SkinKindOfBodyTexture(const QString& BodyTex);
// The kind a gender uses for a skin kind: a man has no kind S, whose faces are those of N.
int SkinKindForGender(bool IsMale, int SkinKind);
// The body texture follows the gender by its skin kind: the texture of the same kind for the
// other gender (BodyTex_T <-> BodyTexBabe_F, BodyTexBabe_S -> BodyTex_N); any other text
// stays as it is.
QString BodyTextureForGender(bool IsMale, const QString& BodyTex);
// Start positions of the page's boxes: male armour ItAr_MIL_L, body picker BodyTex_N.
constexpr int DefaultMaleArmor = 26;
constexpr int DefaultFemaleArmor = 0;
constexpr int DefaultBodyPicker = FaceN;

// --- random choosers (R(n) draws from 0 to n - 1) ---
QString GetHumanStyle(RandomSource& R);
QString GetArmor(RandomSource& R, bool IsMale);
QString GetHumanHead(RandomSource& R, bool IsMale);
QString GetFace(RandomSource& R, bool IsMale, int SkinKind);
// Draws nothing: the body texture belongs to the same skin kind as the face.
inline QString GetBodyTex(bool IsMale, int SkinKind) { return BodyTexture(IsMale, SkinKind); }

// --- preview pictures below the program folder ---
enum class Preview { Armor, Face, Head };

// "gfx/objects/armor/MA/3.jpg", "gfx/objects/faces/FE/P/0.jpg", "gfx/objects/headmeshes/MA/2.jpg"
// (relative to the program folder); empty for a skin kind without a face folder.
QString PreviewPicture(Preview Kind, bool IsMale, int SkinKind, int Position);
// The fallback of the gender's folder: "gfx/objects/faces/MA/-1.jpg" and the like.
QString PreviewFallback(Preview Kind, bool IsMale);
// The picture to show: the entry's own file when it exists, else the fallback when that
// exists, else empty (an empty picture). A negative position goes straight to the fallback.
QString ResolvePreview(const QString& ProgramFolder, Preview Kind, bool IsMale, int SkinKind, int Position);

}  // namespace vx
