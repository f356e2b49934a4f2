#pragma once
// The pseudo-Czech letters of the game fonts: the fonts of the games have no Czech letters
// with a caron on e, n, r, t and d, so Czech texts write those ten letters with letters the
// fonts do have. One function converts between the two forms; the letter-conversion tool,
// the bridge to it and the spell checker all use it.
//
//   Czech  ě Ě ň Ň ř Ř ť Ť ď Ď
//   game   ę Ę ŕ Ŕ â Â ă Ă ë Ë
//
// Every other character (surrogate pairs and line ends included) stays as it is. Only the
// precomposed letters are converted.

#include <QString>

namespace vx {

// Czech -> game form when `ToPseudo`, game form -> Czech otherwise.
QString QuintrelConvertTo(const QString& What, bool ToPseudo);

}  // namespace vx
