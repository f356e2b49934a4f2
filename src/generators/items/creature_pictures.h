#pragma once
// The creature page's subtype lists and the picture of each kind and subtype, kept below the
// program folder in gfx/objects/animals/.

#include <QString>
#include <QStringList>

namespace vx {

// The folder of the creature pictures, relative to the program folder.
inline const QString CreaturePictureFolder = QStringLiteral("gfx/objects/animals/");
// The picture shown when a kind has none.
inline const QString CreatureFallbackPicture = QStringLiteral("0.jpg");

// The subtype list of a kind (never empty).
QStringList creatureSubtypes(int Kind);

// The picture file of a kind and subtype: the list name, "_<n>" for subtype n above 0, ".jpg".
QString creaturePictureName(int Kind, int Subtype);

// Every picture file the page can ask for, the fallback included.
QStringList allCreaturePictureNames();

}  // namespace vx
