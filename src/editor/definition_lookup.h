#pragma once
// Finds the name of a declaration in the text of the file that declares it.

#include <QString>

namespace vx {

// Character offset of the first whole-word occurrence of `word` (letter case ignored), or -1.
// Words are delimited by the script language's word rule (isDaedalusWordChar).
int FindWholeWordIgnoringCase(const QString& text, const QString& word, int from = 0);

}  // namespace vx
