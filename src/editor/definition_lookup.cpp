/*
 * Finds a declared name only as a whole word, ignoring case, so that it is not matched inside a
 * longer identifier.
 */
#include "editor/definition_lookup.h"

#include "analysis/daedalus_text.h"

namespace vx {

int FindWholeWordIgnoringCase(const QString& text, const QString& word, int from)
{
    if (word.isEmpty())
        return -1;
    qsizetype pos = text.indexOf(word, from, Qt::CaseInsensitive);
    while (pos >= 0) {
        const qsizetype end = pos + word.size();
        const bool freeLeft = pos == 0 || !isDaedalusWordChar(text.at(pos - 1).unicode());
        const bool freeRight = end >= text.size() || !isDaedalusWordChar(text.at(end).unicode());
        if (freeLeft && freeRight)
            return int(pos);
        // Searching again from pos + 1 lets an overlapping later occurrence still be found.
        pos = text.indexOf(word, pos + 1, Qt::CaseInsensitive);
    }
    return -1;
}

}  // namespace vx
