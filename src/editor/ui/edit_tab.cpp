/*
 * Holds the global list of tab records and three linear lookups over it.
 */
#include "editor/ui/edit_tab.h"

QList<TEdit> Edits;

int CountModifiedTabs()
{
    int n = 0;
    for (const TEdit& e : Edits)
        n += e.Changed ? 1 : 0;
    return n;
}

int IndexOfTabId(quint64 Id)
{
    for (int i = 0; i < Edits.size(); ++i) {
        if (Edits[i].Id == Id)
            return i;
    }
    return -1;
}

int IndexOfTabPath(const QString& FileNamePath)
{
    for (int i = 0; i < Edits.size(); ++i) {
        // Compared as one exact, case-sensitive string; the first match wins.
        if (Edits[i].FilePath + Edits[i].FileName == FileNamePath)
            return i;
    }
    return -1;
}
