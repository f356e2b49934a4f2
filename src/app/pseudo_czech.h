#pragma once
// The pseudo-Czech letters: the games' fonts lack ten Czech letters, so Czech texts are written
// with substitutes the fonts can show ("ř" as "â", "ě" as "ę", ...). The spell checker reads
// such texts back in plain Czech, and the letter-conversion tool uses the same pairs.

#include <QString>
#include <QStringView>

namespace vx {

// Replaces the ten Czech letters by their substitutes (toPseudo) or the substitutes by the
// Czech letters (!toPseudo); every other character stays as it is.
QString QuintrelConvertTo(QStringView what, bool toPseudo);

}  // namespace vx
