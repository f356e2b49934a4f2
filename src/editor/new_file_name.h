#pragma once
// The name of a new tab, as typed into the New File window or taken from the language file.
// It names a file in the program folder, so it must not lead out of it.

#include <QString>

namespace vx {

// False for a name holding "/", "\" or "..", and for an empty name.
bool isPlainNewFileName(const QString& name);

// The default name: `languageText` + ".d" when that is a plain name, else "NewFile.d".
QString defaultNewFileName(const QString& languageText);

}  // namespace vx
